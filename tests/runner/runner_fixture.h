#pragma once
// A headless engine for the runner's screens: a data folder of its own for the save file, the
// shipped content as streaming assets, and one loaded scene built by the test.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "headless_world.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/player_data.h"
#include "temp_folder.h"

namespace ju::runner::test {

class RunnerWorld {
public:
    RunnerWorld() {
        world.engine.app().setPersistentDataPath(data.path());
        world.engine.app().setStreamingAssetsPath(std::string(JUMPUP_SOURCE_DIR) + "/content/streaming");
    }
    RunnerWorld(const RunnerWorld&) = delete;
    RunnerWorld& operator=(const RunnerWorld&) = delete;

    /// loads a scene made by `build` (an empty one when none is given)
    Scene& load(
        SceneBuilder build = [](Scene&) {}, const std::string& name = "Runner") {
        return world.load(name, std::move(build));
    }
    Engine& engine() { return world.engine; }
    /// the player data read from (or made in) the data folder; the catalogue load it starts
    /// runs on an object kept across scene loads, so a scene is loaded first
    PlayerData& playerData() {
        if (!world.engine.activeScene()) load();
        if (!PlayerData::exists(world.engine)) AssetBundlesDatabaseHandler::CreatePlayerData(world.engine);
        return PlayerData::instance(world.engine);
    }
    /// the save file as a fresh read sees it
    PlayerData::Record savedRecord() {
        PlayerData::ReadError error;
        std::ifstream file(data / "save.bin", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        auto record = PlayerData::Parse(bytes, error, nullptr);
        EXPECT_TRUE(record) << error.what;
        return record ? *record : PlayerData::Record{};
    }

    ju::test::TempFolder data;
    ju::test::HeadlessWorld world;
    LogCapture log{world.engine.log()};
};

}  // namespace ju::runner::test
