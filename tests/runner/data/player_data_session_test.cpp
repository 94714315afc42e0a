// One launch of the runner's player data: the file is read once however often the screens ask,
// a mission pays once, a file of a version the game does not write is kept aside, and a file
// that cannot be read is never overwritten.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "runner/data/player_data.h"
#include "save_bytes.h"
#include "save_fixture.h"
#include "test_disk.h"

namespace ju::runner {
namespace {

using test::Bytes;
using test::recordAtVersion;
using test::RecordFields;
using test::SaveFileTest;

TEST_F(SaveFileTest, CreateReadsTheFileOnceAndKeepsUnsavedChoices) {
    writeSave(recordAtVersion(11));
    PlayerData& data = create();
    const MissionBase* row = data.missions[0].get();  // as a missions row holds it
    data.usedCharacter = 0;
    data.usedTheme = 0;
    data.coins += 30;
    data.masterVolume = -4.0f;
    RecordFields other;
    other.coins = 5;
    writeSave(other.bytes());  // changed behind the game's back: not read again in this launch

    for (int call = 0; call < 3; ++call) PlayerData::Create(engine());  // shop, music player, terms screen
    EXPECT_EQ(&PlayerData::instance(engine()), &data);
    EXPECT_EQ(data.missions[0].get(), row) << "the row still points at a held mission";
    EXPECT_EQ(data.usedCharacter, 0);
    EXPECT_EQ(data.usedTheme, 0);
    EXPECT_EQ(data.coins, 150);
    EXPECT_EQ(data.masterVolume, -4.0f);
    EXPECT_EQ(fileBytes(saveFile()), other.bytes());

    // Another file is read at once; coming back to the first reads it again.
    const auto slot = folder / "slot.bin";
    ju::test::writeText(slot, recordAtVersion(10));
    PlayerData::Create(engine(), slot);
    EXPECT_EQ(data.saveFile, slot.string());
    EXPECT_EQ(data.rank, 3);
    EXPECT_EQ(data.characters[1], "Rubbish Raccoon");
    PlayerData::Create(engine());
    EXPECT_EQ(data.coins, 5);

    // What the launch chose and saved is what the next launch reads.
    data.usedTheme = 0;
    ASSERT_TRUE(data.Save());
    relaunch();
    EXPECT_EQ(create().usedTheme, 0);
    EXPECT_EQ(PlayerData::instance(engine()).coins, 5);
}

TEST_F(SaveFileTest, AMissionPaysOnceAndAStrangerPaysNothing) {
    PlayerData& data = create();
    data.premium = 10;
    MissionBase& claimed = *data.missions[0];
    const int32_t reward = claimed.reward;
    data.ClaimMission(claimed);
    EXPECT_EQ(data.premium, 10 + reward);
    const std::string afterFirst = fileBytes(saveFile());
    EXPECT_EQ(parseFile().premium, 10 + reward);

    // A second tap with the same row, and a mission just like a held one but not held.
    auto lookalike = MissionBase::GetNewMissionFromType(data.missions[0]->GetMissionType());
    lookalike->max = data.missions[0]->max;
    lookalike->reward = data.missions[0]->reward;
    for (MissionBase* stray : {&claimed, lookalike.get()}) data.ClaimMission(*stray);
    EXPECT_EQ(data.premium, 10 + reward);
    EXPECT_EQ(data.missions.size(), 2u);
    EXPECT_EQ(log().count(LogLevel::Warning, "not held"), 2);
    EXPECT_EQ(fileBytes(saveFile()), afterFirst) << "nothing saved for a claim that paid nothing";

    // The currency stops at the largest amount rather than wrapping round.
    data.premium = std::numeric_limits<int32_t>::max() - 1;
    data.missions[0]->reward = 4;
    data.ClaimMission(*data.missions[0]);
    EXPECT_EQ(parseFile().premium, std::numeric_limits<int32_t>::max());
}

TEST_F(SaveFileTest, AFileOfAVersionTheGameDoesNotWriteIsCopiedAsideFirst) {
    RecordFields later;
    later.version = 12;
    struct Case {
        const char* name;
        std::string bytes;
        const char* copy;
        bool readAs11;
    };
    const Case cases[] = {
        {"later version", later.bytes() + "fields of the future", "save.bin.v12", true},
        {"version 5", recordAtVersion(5), "save.bin.v5", false},
        {"all zero", std::string(64, '\0'), "save.bin.v0", false},
        {"all 0xFF", std::string(64, '\xFF'), "save.bin.v-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firstLaunch();
        writeSave(c.bytes);
        PlayerData& data = create();
        EXPECT_EQ(fileBytes(folder / c.copy), c.bytes);
        EXPECT_EQ(log().count(LogLevel::Warning, std::string("'") + (folder / c.copy).string() + "'"), 1);
        EXPECT_EQ(log().count(LogLevel::Error), 0);
        if (c.readAs11) {
            EXPECT_EQ(data.coins, 120);
            EXPECT_EQ(fileBytes(saveFile()), c.bytes) << "rewritten as 11 at the next save only";
            ASSERT_TRUE(data.Save());
            EXPECT_EQ(parseFile().version, 11);
        } else {
            expectNewPlayer(data);
            EXPECT_EQ(parseFile().version, 11);
        }
        EXPECT_EQ(fileBytes(folder / c.copy), c.bytes) << "the copy outlives the save";
    }

    // The same later file at the next launches is kept once; another one beside it.
    firstLaunch();
    writeSave(later.bytes());
    for (int launch = 0; launch < 2; ++launch) {
        relaunch();
        create();
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "save.bin.v12.1"));
    later.coins = 1;
    writeSave(later.bytes());
    relaunch();
    create();
    EXPECT_EQ(fileBytes(folder / "save.bin.v12"), RecordFields{12}.bytes());
    EXPECT_EQ(fileBytes(folder / "save.bin.v12.1"), later.bytes());
}

// The app found the folder owned by another game: the save is read but never written.
TEST_F(SaveFileTest, ASaveInAFolderAnotherGameOwnsIsReadAndNeverWritten) {
    writeSave(RecordFields{}.bytes());
    engine().app().refuseWrites("the data folder is in use by another game");
    PlayerData& data = create();
    EXPECT_EQ(data.coins, 120);
    data.Add(ConsumableType::EXTRALIFE);
    EXPECT_FALSE(data.Save());
    EXPECT_EQ(fileBytes(saveFile()), RecordFields{}.bytes());
    EXPECT_EQ(log().count(LogLevel::Error), 0) << "the app said so once for the whole folder";
    EXPECT_EQ(engine().app().writeFailures(), 2);
}

TEST_F(SaveFileTest, AnOldFileThatCannotBeCopiedIsNeverReplaced) {
    writeSave(recordAtVersion(5));
    const auto disk = ju::test::TestDisk::failing("save.bin.v5", EIO);  // the copy cannot be written
    PlayerData& data = create();
    expectNewPlayer(data);
    EXPECT_EQ(log().count(LogLevel::Warning, "no copy could be kept"), 1);
    EXPECT_FALSE(data.Save());
    data.Add(ConsumableType::EXTRALIFE);
    EXPECT_EQ(fileBytes(saveFile()), recordAtVersion(5));
    EXPECT_EQ(log().count(LogLevel::Error), 1) << "one refusal logged, the later ones quiet";
}

TEST_F(SaveFileTest, AFileThatCannotBeReadIsNeverOverwritten) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder",
         [](const std::filesystem::path& file) {
             std::filesystem::create_directory(file);
             ju::test::writeText(file / "keep", "mine");
         },
         "folder"},
        {"no permission",
         [](const std::filesystem::path& file) {
             ju::test::writeText(file, "old progress");
             ::chmod(file.c_str(), 0);
         },
         "ermission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firstLaunch();
        c.make(saveFile());
        if (std::string(c.name) == "no permission" && ::geteuid() == 0) continue;  // root reads it anyway
        PlayerData& data = create();
        expectNewPlayer(data);
        EXPECT_EQ(log().count(LogLevel::Warning, saveFile().string()), 1);
        EXPECT_EQ(log().count(LogLevel::Error), 0) << "nothing refused yet";

        data.Add(ConsumableType::EXTRALIFE);
        data.coins = 40;
        EXPECT_FALSE(data.Save());
        data.Consume(ConsumableType::EXTRALIFE);
        EXPECT_EQ(data.coins, 40) << "the game plays on in memory";
        ASSERT_EQ(log().count(LogLevel::Error), 1) << "only the first refusal is logged";
        EXPECT_EQ(log().count(LogLevel::Error, saveFile().string()), 1);
        EXPECT_EQ(log().count(LogLevel::Error, c.reason), 1);
        EXPECT_FALSE(data.savesRefused().empty());
        if (std::filesystem::is_directory(saveFile())) {
            EXPECT_EQ(fileBytes(saveFile() / "keep"), "mine");
        } else {
            ::chmod(saveFile().c_str(), 0600);
            EXPECT_EQ(fileBytes(saveFile()), "old progress");
        }
    }
}

}  // namespace
}  // namespace ju::runner
