/*
 * Starts the contest scene's background load as soon as the component starts.
 */
#include "flow/game_reloader.h"

#include "platform/engine.h"

namespace ju::flow {

void GameReloader::onStart() { GameReloadeFunc(); }

void GameReloader::GameReloadeFunc() { engine().loadSceneAsync("TopDownScene"); }

}  // namespace ju::flow
