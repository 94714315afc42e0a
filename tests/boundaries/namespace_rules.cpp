#include "boundaries/namespace_rules.h"

#include <regex>
#include <sstream>

#include "boundaries/source_scan.h"

namespace ju::test {

namespace fs = std::filesystem;

const std::vector<std::string_view>& gameNamespaceFolders() {
    static const std::vector<std::string_view> folders = {"character", "contest", "flow",  "hazards",
                                                          "results",   "runner",  "scenes"};
    return folders;
}

std::vector<NamespaceProblem> checkNamespaces(const fs::path& root, const std::vector<std::string_view>& folders) {
    // `using namespace x;` and `using x::y;`, not `using A = B;`
    static const std::regex k_using(R"(^\s*using\s+(namespace\s+[\w:]+|[\w:]*::\w+)\s*;)");
    std::vector<NamespaceProblem> out;
    for (std::string_view folder : folders) {
        if (!fs::is_directory(root / folder)) continue;
        const std::regex own("namespace\\s+ju::" + std::string(folder) + "(::\\w+)*\\s*\\{");
        for (const fs::path& file : sourceFiles(root / folder)) {
            const std::string text = readSource(file);
            const std::string relative = fs::relative(file, root).generic_string();
            if (!std::regex_search(text, own))
                out.push_back({relative, 0, "nothing in namespace ju::" + std::string(folder)});
            if (file.extension() != ".h") continue;
            std::istringstream lines(text);
            std::string line;
            for (int number = 1; std::getline(lines, line); ++number)
                if (std::regex_search(line, k_using))
                    out.push_back({relative, number, "a using-directive or using-declaration in a header"});
        }
    }
    return out;
}

std::string describe(const std::vector<NamespaceProblem>& problems) {
    std::string text;
    for (const NamespaceProblem& p : problems) text += p.file + ":" + std::to_string(p.line) + ": " + p.what + "\n";
    return text;
}

}  // namespace ju::test
