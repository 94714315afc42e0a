#pragma once
// Start-up steps every host of the game shares (the scenario runner, the window).

#include <filesystem>
#include <string>

namespace ju {

class Engine;

/// Called by the host at start-up, before the first scene: makes the data folder when missing,
/// keeps the preferences store ("prefs.json") and the analytics file in it, and hands it to the
/// game as the persistent-data folder. False, with `error` naming the folder and the reason,
/// when the folder cannot be made; the engine is then left as it was.
bool openDataFolder(Engine& engine, const std::filesystem::path& folder, std::string* error);

}  // namespace ju
