#pragma once
// The window knows keys, pointers and the engine's own components, never the game's names: the
// operations a scene binds to its controls belong to the scene, which tells the window what a
// key presses (platform/key_map.h). Read from the sources, so a game name creeping back into
// src/render/ fails a test.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ju::test {

/// A string literal of the window that names one of the game's operations.
struct WindowNameUse {
    std::string file;  ///< relative to the scanned root
    int line = 0;      ///< 1-based
    std::string name;
    bool operator==(const WindowNameUse&) const = default;
};

/// The game's operations under `root` (one folder per layer, the window's and the engine's
/// left out): every capitalised method a game header declares returning void, and every name bound
/// with `.bind("...")` or listed in a key table.
std::set<std::string> gameOperationNames(const std::filesystem::path& root);

/// every string literal in `root`/render that is one of `operations`
std::vector<WindowNameUse> windowGameNames(const std::filesystem::path& root, const std::set<std::string>& operations);

/// one line per use: "file:line: \"name\"", for a failing test's message
std::string describe(const std::vector<WindowNameUse>& uses);

}  // namespace ju::test
