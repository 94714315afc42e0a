#include "flow/game_reloader.h"

#include "platform/engine.h"

void GameReloader::onStart() { GameReloadeFunc(); }

void GameReloader::GameReloadeFunc() { engine().loadSceneAsync("TopDownScene"); }
