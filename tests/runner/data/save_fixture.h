#pragma once
// The runner's player data on a headless engine over a fresh data folder; relaunch() starts the
// game again on the same folder, as a player does.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless_world.h"
#include "platform/fileio.h"
#include "platform/scene.h"
#include "runner/data/player_data.h"
#include "temp_folder.h"

namespace ju::runner::test {

class SaveFileTest : public ::testing::Test {
protected:
    SaveFileTest() { relaunch(); }
    /// the game launched anew: a fresh engine over the same data folder
    void relaunch() {
        m_log.reset();
        m_world = std::make_unique<ju::test::HeadlessWorld>(60, 7);
        engine().app().setPersistentDataPath(folder.path());
        m_world->load("Main", [](Scene&) {});
        m_log = std::make_unique<LogCapture>(engine().log());
    }
    /// a first launch: the data folder emptied, then a fresh engine
    void firstLaunch() {
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        relaunch();
    }
    Engine& engine() { return m_world->engine; }
    LogCapture& log() { return *m_log; }

    std::filesystem::path saveFile() const { return folder / "save.bin"; }
    void writeSave(const std::string& bytes) const { ju::test::writeText(saveFile(), bytes); }
    std::string fileBytes(const std::filesystem::path& p) const { return readWholeFile(p).value_or("<missing>"); }
    PlayerData& create() {
        PlayerData::Create(engine());
        return PlayerData::instance(engine());
    }
    PlayerData::Record parseFile() const {
        PlayerData::ReadError error;
        auto record = PlayerData::Parse(fileBytes(saveFile()), error, nullptr);
        EXPECT_TRUE(record) << error.what << " at " << error.offset;
        return record ? std::move(*record) : PlayerData::Record{};
    }
    static void expectNewPlayer(const PlayerData& data) {
        EXPECT_EQ(data.characters, std::vector<std::string>{"Alley Tom"});
        EXPECT_EQ(data.themes, std::vector<std::string>{"Day"});
        EXPECT_EQ(data.coins, 0);
        EXPECT_EQ(data.premium, 0);
        EXPECT_TRUE(data.consumables.empty());
        EXPECT_EQ(data.missions.size(), 2u);
    }

    ju::test::TempFolder folder;
    std::unique_ptr<ju::test::HeadlessWorld> m_world;
    std::unique_ptr<LogCapture> m_log;
};

}  // namespace ju::runner::test
