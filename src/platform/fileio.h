#pragma once
// Small file helpers shared by everything the game keeps on disk (preferences, the runner's
// save file). A kept file is never half-written: it is replaced by writing a new one beside it
// and renaming that over the old one; a file that cannot be read is moved aside, never deleted.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ju {

/// Replaces `file` with `bytes`: writes `file` + ".tmp" in the same folder, flushes it to the disk,
/// renames it over `file` and flushes the folder. On failure the old file is left as it was, the
/// temporary is removed, and `error` (when given) names the file and what went wrong.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

/// Renames `file` to `file` + `suffix` (e.g. "prefs.json.damaged"), adding ".1", ".2", ... when that
/// name is taken, so an earlier damaged copy is kept too. Returns the new path, empty on failure.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string_view suffix);

/// The whole content of `file`, or nothing when it is missing or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

/// `file` with `suffix` appended to its last component ("a/prefs.json" + ".tmp" = "a/prefs.json.tmp").
std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix);

}  // namespace ju
