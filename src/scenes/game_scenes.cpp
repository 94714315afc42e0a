/*
 * Pairs one registration function with three opening scenes, so the game entries differ only in
 * where they start.
 */
#include "scenes/game_scenes.h"

#include "runner/data/scene_names.h"

namespace ju::scenes {

void registerGameScenes(Engine& engine) {
    // Scenes join here as their content lands.
    registerUiDemoScene(engine);
    registerTopDownScene(engine);
    registerFlowScenes(engine);
    registerShopScene(engine);
    registerRunnerScenes(engine);
}

const char* firstSceneName() { return launchSceneName(); }

// Spelled out here, so it must match the name registerRunnerScenes registers.
const char* runnerFirstSceneName() { return "RunnerStart"; }

const char* runnerMainSceneName() { return runner::k_mainSceneName; }

// Passes the function uncalled; building an entry registers nothing.
GameEntry contestGame() { return GameEntry{registerGameScenes, firstSceneName()}; }

GameEntry runnerGame() { return GameEntry{registerGameScenes, runnerFirstSceneName()}; }

GameEntry runnerLoadoutGame() { return GameEntry{registerGameScenes, runnerMainSceneName()}; }

}  // namespace ju::scenes
