#pragma once
// The boot of a headless session (a fresh engine's data folder, locale, content and first
// scene), shared by `jumpup sim`, the bots and the window's own first steps.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/app_setup.h"
#include "platform/game_entry.h"
#include "platform/time.h"

namespace ju {

class Engine;

/// A headless session: the game it plays, and where and how.
struct HeadlessSession {
    GameEntry game;
    std::filesystem::path dataFolder;
    std::string locale = "en_US";
    int framesPerSecond = GameTime::k_framesPerSecond;
    /// seeds the engine; a bot's own draws come from a generator seeded from it too
    uint64_t seed = 0;
    /// the content installed beside the game (empty: none)
    std::filesystem::path streamingAssets;
};

/// The first steps of every session's boot (the window's, `jumpup sim`'s, the bots'), before
/// its scenes: opens the data folder (made when missing), sets the device locale and the folder
/// of the content the game ships (empty: none). False, with `error` saying why, when the folder
/// cannot be opened (or another game owns it and `shared` is Refuse).
bool openSession(Engine& engine, const std::filesystem::path& dataFolder, const std::string& locale,
                 const std::filesystem::path& streamingAssets, std::string& error,
                 SharedDataFolder shared = SharedDataFolder::Refuse);

/// Called once on an engine made with the game's frame rate and seed, before its first frame:
/// opens the data folder, sets the locale and the content folder, registers the scenes and
/// loads the first one. False, with `error` saying why, when the folder cannot be made or the
/// first scene is not registered.
bool startHeadlessSession(Engine& engine, const HeadlessSession& session, std::string& error);

}  // namespace ju
