/*
 * Checks the layering of a source tree by reading its text, without a compiler or preprocessor.
 * The table gives each folder the other folders it may include; checkIncludes lists the folders
 * really present, scans their files line by line through quotedInclude, and records each include
 * the table does not allow. describe then turns those records into text for a failing test. Line
 * number 0 is the mark shared by the last two for a folder that has no row.
 */
#include "boundaries/include_rules.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "boundaries/source_scan.h"

namespace ju::test {

namespace fs = std::filesystem;

// A row with an empty list, such as platform, allows no other layer, while a missing row is itself
// reported. A new folder therefore needs a row even if it includes nothing.
const std::vector<IncludeRule>& layerIncludeRules() {
    static const std::vector<IncludeRule> rules = {
        {"platform", {}},
        {"character", {"platform"}},
        {"results", {"platform"}},
        {"contest", {"platform", "character", "results"}},
        {"hazards", {"platform"}},
        {"flow", {"platform"}},
        // runner/{states,track,character,data,ui} include each other as "runner/..."
        {"runner", {"platform"}},
        {"scenes", {"platform", "character", "contest", "results", "hazards", "flow", "runner"}},
        {"render", {"platform"}},
    };
    return rules;
}

namespace {

/// the quoted name of an include directive ("#include", spaces allowed after '#'), or empty
std::string quotedInclude(std::string_view line) {
    // Steps over blanks before and after the '#', so `  #  include "contest/x.h"` gives
    // contest/x.h. A line starting with // stops at this first test.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string_view::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string_view::npos || line[i] != '"') return {};
    const size_t end = line.find('"', i + 1);
    if (end == std::string_view::npos) return {};
    return std::string(line.substr(i + 1, end - i - 1));
}

}  // namespace

std::vector<IncludeViolation> checkIncludes(const fs::path& root, const std::vector<IncludeRule>& rules) {
    std::set<std::string> folders;
    // Directory iteration has no fixed order; the sorted set makes violations come out by folder
    // name. It is filled before any file is read because an include may name a folder that sorts
    // later.
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());

    std::vector<IncludeViolation> out;
    for (const std::string& folder : folders) {
        const auto rule =
            std::find_if(rules.begin(), rules.end(), [&](const IncludeRule& r) { return r.folder == folder; });
        if (rule == rules.end()) {
            // There is no rule to check against, so the folder gets one record and its files are
            // skipped.
            out.push_back({folder, 0, folder});
            continue;
        }
        for (const fs::path& file : sourceFiles(root / folder)) {
            std::ifstream in(file);
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                ++number;
                const std::string name = quotedInclude(text);
                // An empty name, meaning no quoted include, has no slash either, so both cases
                // leave here.
                const size_t slash = name.find('/');
                if (slash == std::string::npos) continue;
                const std::string target = name.substr(0, slash);
                // external/lib.h is passed over unless the root has a folder named external.
                if (target == folder || !folders.count(target)) continue;
                if (std::find(rule->mayInclude.begin(), rule->mayInclude.end(), target) != rule->mayInclude.end())
                    continue;
                // Forward slashes on every platform keep the paths comparable with literal ones.
                out.push_back({fs::relative(file, root).generic_string(), number, target});
            }
        }
    }
    return out;
}

std::string describe(const std::vector<IncludeViolation>& violations) {
    std::string text;
    for (const auto& v : violations) {
        if (v.line == 0)
            text += v.file + "/: a folder the include table has no row for\n";
        else
            text += v.file + ":" + std::to_string(v.line) + ": includes " + v.included + "/\n";
    }
    return text;
}

}  // namespace ju::test
