#pragma once
// Every scene of the game, registered by name, and the games a session can play: the window,
// `jumpup sim`, the bots and the benchmarks are handed one of these entries, so all of them play
// the same content.

#include "platform/game_entry.h"

namespace ju {
class Engine;
}

namespace ju::scenes {

/// the jumping contest, from the app's first scene
GameEntry contestGame();
/// the endless runner, from its terms and start button ("RunnerStart")
GameEntry runnerGame();
/// the endless runner from its loadout ("main"), where the runner's bot starts its runs
GameEntry runnerLoadoutGame();

/// registers every scene builder of the game with the engine
void registerGameScenes(Engine& engine);
/// the scene the app opens on (never loaded by name by the game itself)
const char* firstSceneName();
/// the scene the endless runner opens on ("RunnerStart"); nothing of the contest leads there
const char* runnerFirstSceneName();
/// the runner's own scene past its start ("main"): the loadout, the run and the game over
const char* runnerMainSceneName();

/// the scene flow around the contest: "Launch" (the app's first scene), "MainMenu",
/// "StartingLoad" and "GameReloader"
void registerFlowScenes(Engine& engine);
/// the name of the launch scene
const char* launchSceneName();

/// "TopDownScene": the contest stage
void registerTopDownScene(Engine& engine);

/// "shop": the runner's shop, loaded additively over the runner's scene
void registerShopScene(Engine& engine);
/// the runner mode: "RunnerStart" (the terms and the start button) and "main" (the loadout, the
/// run and the game over); nothing in the contest's flow loads them
void registerRunnerScenes(Engine& engine);

/// "UiDemo": a screen of every UI element and on-screen control, for the scenario player's
/// examples and the window's first light
void registerUiDemoScene(Engine& engine);

}  // namespace ju::scenes
