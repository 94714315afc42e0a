#pragma once
// The contest stage loaded in a headless engine, as the window's input and sound tests want it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_world.h"
#include "platform/app_setup.h"
#include "scenes/game_scenes.h"

namespace ju::test {

/// opens a data folder there, names the player and loads the contest with its start button up
inline void loadContestStage(HeadlessWorld& world, const std::filesystem::path& dataFolder) {
    std::string problem;
    ASSERT_TRUE(openDataFolder(world.engine, dataFolder, &problem)) << problem;
    world.engine.prefs().setString("PlayerNameUpdate", "Alex");
    ju::scenes::registerGameScenes(world.engine);
    world.engine.loadScene("TopDownScene");
    world.engine.applyPendingSceneChanges();
}

}  // namespace ju::test
