// The save file in the wrong shape: larger than a save may be, or something that is not a file
// at all in its place.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "headless_world.h"
#include "platform/fileio.h"
#include "platform/scene.h"
#include "runner/data/player_data.h"
#include "save_bytes.h"
#include "save_fixture.h"
#include "temp_folder.h"

namespace ju::runner {
namespace {

using SaveFileLimitsTest = test::SaveFileTest;

// A valid record padded past the cap: the reader never sees it, the file is kept aside whole.
TEST_F(SaveFileLimitsTest, ASaveOverTheCapIsDamagedAndKeptAside) {
    const size_t size = dataFileCap(DataFileKind::Save) + 1;
    ju::test::writeText(saveFile(), test::recordAtVersion(11));
    std::filesystem::resize_file(saveFile(), size);

    PlayerData& data = create();
    EXPECT_EQ(data.coins, 0) << "nothing read from the oversized file";
    EXPECT_EQ(data.characters, std::vector<std::string>{"Alley Tom"});
    EXPECT_EQ(std::filesystem::file_size(withSuffix(saveFile(), ".damaged")), size);
    EXPECT_LT(std::filesystem::file_size(saveFile()), 1024u) << "a new save replaces it";
    ASSERT_EQ(log().count(LogLevel::Error), 1);
    EXPECT_TRUE(
        log().contains("'" + saveFile().string() + "' is 4194305 bytes, more than the 4 MiB a save file may hold"))
        << log().records()[0].message;
}

TEST_F(SaveFileLimitsTest, SomethingThatIsNotAFileIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* problem;
    };
    const Case cases[] = {
        {"folder", [&] { std::filesystem::create_directory(saveFile()); }, "is a folder"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(saveFile().c_str(), 0600), 0); }, "is a FIFO"},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/zero", saveFile()); }, "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(saveFile());
        relaunch();
        c.make();
        const auto type = std::filesystem::symlink_status(saveFile()).type();

        PlayerData& data = create();
        EXPECT_EQ(data.characters, std::vector<std::string>{"Alley Tom"}) << "a new player in memory";
        EXPECT_EQ(data.missions.size(), 2u);
        EXPECT_EQ(std::filesystem::symlink_status(saveFile()).type(), type);
        EXPECT_FALSE(std::filesystem::exists(withSuffix(saveFile(), ".damaged")));
        ASSERT_EQ(log().count(LogLevel::Warning), 1);
        EXPECT_TRUE(log().contains("'" + saveFile().string() + "' (it " + c.problem)) << log().records()[0].message;
    }
}

// Every game over copies the last name into the high scores. Started from a save just under the
// cap whose name is far longer than anyone can type, runs after runs must never write a file the
// next launch would set aside.
TEST_F(SaveFileLimitsTest, ASaveGrownOverManyRunsIsAlwaysReadBack) {
    test::RecordFields fields;
    fields.previousName = std::string(dataFileCap(DataFileKind::Save) - 200, 'n');
    writeSave(fields.bytes());
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        relaunch();
        PlayerData& data = create();
        ASSERT_EQ(data.coins, 120 + run) << "the last run's save was read";
        data.coins += 1;
        data.InsertScore(1000 + run, data.previousName);  // the game over's record
        ASSERT_TRUE(data.Save());
        EXPECT_EQ(log().count(LogLevel::Error), 0);
        EXPECT_LT(std::filesystem::file_size(saveFile()), 1024u);
    }
    const PlayerData::Record record = parseFile();
    ASSERT_EQ(record.highscores.size(), PlayerData::k_MaxHighscores);
    for (const HighscoreEntry& entry : record.highscores) EXPECT_EQ(entry.name, std::string(16, 'n'));
    EXPECT_EQ(record.previousName, std::string(16, 'n'));
    EXPECT_FALSE(std::filesystem::exists(withSuffix(saveFile(), ".damaged")));
}

TEST_F(SaveFileLimitsTest, ARecordOverTheCapIsNotWrittenAndSaysSo) {
    PlayerData& data = create();
    const std::string before = fileBytes(saveFile());
    // Typed names are cut, but owned names are kept whole; enough of them pass the cap.
    data.characterAccessories.assign(5, std::string(dataFileCap(DataFileKind::Save) / 4, 'a'));
    EXPECT_FALSE(data.Save());
    EXPECT_EQ(fileBytes(saveFile()), before);
    EXPECT_EQ(log().count(LogLevel::Error, "more than the 4 MiB a save file may hold"), 1);
    EXPECT_EQ(engine().app().writeFailures(), 1);
}

// Names of several bytes a character are cut between characters, never inside one.
TEST_F(SaveFileLimitsTest, TypedNamesAreCutToWholeCharacters) {
    PlayerData& data = create();
    data.previousName = std::string(20, 'a') + "\xc3\xa9";
    data.InsertScore(10, std::string(15, 'b') + "\xc3\xa9\xc3\xa9");
    ASSERT_TRUE(data.Save());
    const PlayerData::Record record = parseFile();
    EXPECT_EQ(record.previousName, std::string(16, 'a'));
    ASSERT_EQ(record.highscores.size(), 1u);
    EXPECT_EQ(record.highscores[0].name, std::string(15, 'b') + "\xc3\xa9");
}

}  // namespace
}  // namespace ju::runner
