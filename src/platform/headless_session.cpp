/*
 * Boots an engine in two stages: the common one opens the data folder, then sets the locale and
 * content folder; the headless one adds the game's scenes and enters the first. A failing step
 * ends the boot and leaves its reason in error.
 */
#include "platform/headless_session.h"

#include "platform/app_setup.h"
#include "platform/engine.h"

namespace ju {

bool openSession(Engine& engine, const std::filesystem::path& dataFolder, const std::string& locale,
                 const std::filesystem::path& streamingAssets, std::string& error, SharedDataFolder shared) {
    // The folder comes first, so a refused one returns before the writer thread starts.
    if (!openDataFolder(engine, dataFolder, &error, shared)) return false;
    // Saves go to the disk off the game thread: no frame waits on an fsync.
    engine.fileWriter().startThread();
    engine.app().setLocale(locale);
    if (!streamingAssets.empty()) engine.app().setStreamingAssetsPath(streamingAssets);
    return true;
}

bool startHeadlessSession(Engine& engine, const HeadlessSession& session, std::string& error) {
    if (!openSession(engine, session.dataFolder, session.locale, session.streamingAssets, error)) return false;
    const GameEntry& game = session.game;
    if (game.registerScenes) game.registerScenes(engine);
    if (!engine.hasScene(game.firstScene)) {
        error = "the first scene '" + game.firstScene + "' is not registered";
        return false;
    }
    engine.loadScene(game.firstScene);
    engine.applyPendingSceneChanges();
    return true;
}

}  // namespace ju
