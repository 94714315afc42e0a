/*
 * Resets the stored level and two flags, then starts the contest scene's background load; the
 * writes come first so that the contest finds level 1.
 */
#include "flow/game_starter.h"

#include "platform/engine.h"

namespace ju::flow {

void GameStarter::onStart() {
    ju::Prefs& store = engine().prefs();
    store.setInt("CurrentLevelSave", 1);
    store.setInt("FailedHittedForSoundsPass", 0);
    store.setInt("GameFirstStartEvryTimeGate", 0);
    GameReloadeFunc();
}

void GameStarter::GameReloadeFunc() {
    engine().prefs().setInt("CurrentLevelSave", 1);
    engine().loadSceneAsync("TopDownScene");
}

}  // namespace ju::flow
