#pragma once
// The layers of src/ and which of them each one may include: read from the `#include "folder/`
// lines of every source file, so a lower layer reaching up into a higher one fails a test
// rather than a review.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ju::test {

/// One folder of src/, or one layer inside a folder ("runner/run"), and the layers its files may
/// include (its own is always allowed; "runner" allows every layer of the runner).
struct IncludeRule {
    std::string_view folder;
    std::vector<std::string_view> mayInclude;
};

/// One include line that breaks the table, or a folder the table does not know.
struct IncludeViolation {
    std::string file;      ///< relative to the scanned root
    int line = 0;          ///< 1-based; 0 for a folder with no row
    std::string included;  ///< the included layer, or the unknown folder itself
    bool operator==(const IncludeViolation&) const = default;
};

/// The game's table: the engine knows no game; game folders know no window or scene content;
/// the runner and the contest know nothing of each other; the character knows only the engine;
/// the runner's layers look only down.
const std::vector<IncludeRule>& layerIncludeRules();

/// Every quoted include under `root` whose first path part names a folder of `root` and whose
/// layer (the longest row its path lies in) the includer's row does not allow, and every folder
/// with no row; a folder split into layers needs a row for each of its sub-folders. Includes that
/// name no folder of `root` (library headers, a file beside the includer) are not checked.
std::vector<IncludeViolation> checkIncludes(const std::filesystem::path& root, const std::vector<IncludeRule>& rules);

/// One line per violation: "file:line: includes folder/", for a failing test's message.
std::string describe(const std::vector<IncludeViolation>& violations);

}  // namespace ju::test
