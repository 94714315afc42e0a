#pragma once
// One namespace rule for the game's code: everything in src/<folder> lives in namespace
// ju::<folder> (the designed class names unchanged inside it), and no header pours names into
// its includers with a using-directive or a using-declaration (an alias, `using A = B;`, is fine).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ju::test {

/// One file that breaks the rule.
struct NamespaceProblem {
    std::string file;  ///< relative to the scanned root
    int line = 0;      ///< 1-based; 0 for a file with no namespace of its folder
    std::string what;
    bool operator==(const NamespaceProblem&) const = default;
};

/// the folders of src/ that hold game code under the rule
const std::vector<std::string_view>& gameNamespaceFolders();

/// every source file under `root`/<folder> for each of `folders` with no `namespace ju::<folder>`,
/// and every using-directive or using-declaration in a header there
std::vector<NamespaceProblem> checkNamespaces(const std::filesystem::path& root,
                                              const std::vector<std::string_view>& folders);

/// one line per problem, for a failing test's message
std::string describe(const std::vector<NamespaceProblem>& problems);

}  // namespace ju::test
