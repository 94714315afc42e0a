#pragma once
// Start-up steps every host of the game shares (the scenario player, the window).

#include <filesystem>
#include <string>

namespace ju {

class Engine;

/// What a host does when another game already owns the data folder.
enum class SharedDataFolder {
    Refuse,        ///< the tools: openDataFolder fails, naming the folder
    PlayInMemory,  ///< the window: the game plays on, nothing is written to the folder
};

/// Called by the host at start-up, before the first scene: makes the data folder when missing,
/// takes its lock (one game per folder), removes what killed writes of ours left there, keeps the
/// preferences store ("prefs.json") and the analytics file in it, and hands it to the game as
/// the persistent-data folder. False, with `error` naming the folder and the reason, when the
/// folder cannot be made, or when another game owns it and `shared` is Refuse; the engine is then
/// left as it was. With PlayInMemory a folder owned by another game logs one error, reads the
/// preferences, and refuses every write of this session (Application::writesRefused).
bool openDataFolder(Engine& engine, const std::filesystem::path& folder, std::string* error,
                    SharedDataFolder shared = SharedDataFolder::Refuse);

/// What this session failed to write to the data folder (or was refused): "the preferences",
/// "analytics", "the runner's save", joined with ", "; empty when everything was written. The
/// tools exit with a failure when it is not empty.
std::string unsavedData(Engine& engine);

}  // namespace ju
