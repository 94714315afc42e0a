#include "boundaries/include_rules.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "boundaries/source_scan.h"

namespace ju::test {

namespace fs = std::filesystem;

const std::vector<IncludeRule>& layerIncludeRules() {
    static const std::vector<IncludeRule> rules = {
        {"platform", {}},
        {"character", {"platform"}},
        {"results", {"platform"}},
        {"contest", {"platform", "character", "results"}},
        {"hazards", {"platform"}},
        {"flow", {"platform"}},
        // the runner's layers, each on the ones before it: records, the run, the power-ups that
        // act on it, the content loader that knows every kind, widgets, the states, and the
        // screens that hand the display back to a state
        {"runner/data", {"platform"}},
        {"runner/run", {"platform", "runner/data"}},
        {"runner/powerups", {"platform", "runner/data", "runner/run"}},
        {"runner/content", {"platform", "runner/data", "runner/run", "runner/powerups"}},
        {"runner/ui", {"platform", "runner/data", "runner/run", "runner/powerups", "runner/content"}},
        {"runner/states", {"platform", "runner/data", "runner/run", "runner/powerups", "runner/content", "runner/ui"}},
        {"runner/screens",
         {"platform", "runner/data", "runner/run", "runner/powerups", "runner/content", "runner/ui", "runner/states"}},
        // files at the runner's top may use the whole mode
        {"runner", {"platform", "runner"}},
        {"scenes", {"platform", "character", "contest", "results", "hazards", "flow", "runner"}},
        {"render", {"platform"}},
        // the bots play above the game: they may read every game folder, and none reads them
        {"bots", {"platform", "character", "contest", "results", "hazards", "flow", "runner"}},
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
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());

    // the row of a path below root: the longest row folder it lies in, or none
    auto rowOf = [&rules](std::string_view path) -> const IncludeRule* {
        const IncludeRule* best = nullptr;
        for (const IncludeRule& r : rules) {
            const bool inside = path.size() > r.folder.size() && path.compare(0, r.folder.size(), r.folder) == 0 &&
                                path[r.folder.size()] == '/';
            if (inside && (!best || r.folder.size() > best->folder.size())) best = &r;
        }
        return best;
    };
    auto hasSubRows = [&rules](std::string_view folder) {
        return std::any_of(rules.begin(), rules.end(), [folder](const IncludeRule& r) {
            return r.folder.size() > folder.size() && r.folder.compare(0, folder.size(), folder) == 0 &&
                   r.folder[folder.size()] == '/';
        });
    };
    auto allows = [](const IncludeRule& rule, std::string_view layer) {
        if (layer == rule.folder) return true;
        return std::any_of(rule.mayInclude.begin(), rule.mayInclude.end(), [layer](std::string_view allowed) {
            return layer == allowed || (layer.size() > allowed.size() &&
                                        layer.compare(0, allowed.size(), allowed) == 0 && layer[allowed.size()] == '/');
        });
    };

    std::vector<IncludeViolation> out;
    for (const std::string& folder : folders) {
        const bool known =
            std::any_of(rules.begin(), rules.end(), [&](const IncludeRule& r) { return r.folder == folder; }) ||
            hasSubRows(folder);
        if (!known) {
            out.push_back({folder, 0, folder});
            continue;
        }
        // a folder split into layers gives every sub-folder a row of its own
        if (hasSubRows(folder))
            for (const auto& entry : fs::directory_iterator(root / folder)) {
                if (!entry.is_directory()) continue;
                const std::string sub = folder + "/" + entry.path().filename().string();
                if (std::none_of(rules.begin(), rules.end(), [&](const IncludeRule& r) { return r.folder == sub; }))
                    out.push_back({sub, 0, sub});
            }
        for (const fs::path& file : sourceFiles(root / folder)) {
            const std::string relative = fs::relative(file, root).generic_string();
            const IncludeRule* rule = rowOf(relative);
            if (!rule) continue;  // a sub-folder with no row, reported above
            std::ifstream in(file);
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                ++number;
                const std::string name = quotedInclude(text);
                const size_t slash = name.find('/');
                if (slash == std::string::npos || !folders.count(name.substr(0, slash))) continue;
                const IncludeRule* target = rowOf(name);
                const std::string layer = target ? std::string(target->folder) : name.substr(0, slash);
                if (allows(*rule, layer)) continue;
                out.push_back({relative, number, layer});
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const IncludeViolation& a, const IncludeViolation& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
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
