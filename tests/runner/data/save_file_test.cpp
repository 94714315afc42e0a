// The runner's save file: every version of the format, damaged files, failed writes and the
// operations that change the player data.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/fileio.h"
#include "platform/random.h"
#include "runner/data/player_data.h"
#include "save_bytes.h"
#include "save_fixture.h"
#include "test_disk.h"

namespace ju::runner {
namespace {

using test::Bytes;
using test::recordAtVersion;
using test::SaveFileTest;

// Puts save files in place, launches the player data on them and compares what ends up in memory,
// on disk and in the log. Bytes come from recordAtVersion() or are spelled out with Bytes,
// writeSave() stores them, create() loads them, and parseFile() or fileBytes() looks at the disk
// again. A launch reads its file only once, so a test that swaps the file calls relaunch() or
// firstLaunch() before the next create(). Add(), Consume() and ClaimMission() save by themselves,
// while fields set directly reach the disk at the next save.
TEST_F(SaveFileTest, EveryVersionReadsItsFieldsAndKeepsTheRest) {
    for (int v = 1; v <= 11; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        relaunch();
        const std::string bytes = recordAtVersion(v);
        writeSave(bytes);
        PlayerData& data = create();
        if (v <= 5) {
            // Too old: replaced by a new save, written at the current version.
            expectNewPlayer(data);
            EXPECT_EQ(parseFile().version, 11);
            // Records of versions 3 to 5 do hold Ann's and Bob's scores, so an empty table shows
            // that nothing was carried over.
            EXPECT_TRUE(data.highscores.empty());
            EXPECT_EQ(log().count(LogLevel::Error), 0);
            continue;
        }
        EXPECT_EQ(fileBytes(saveFile()), bytes) << "reading never rewrites the file";
        EXPECT_EQ(data.coins, 120);
        EXPECT_EQ(data.consumables, (std::map<ConsumableType, int32_t>{{ConsumableType::COIN_MAG, 2},
                                                                       {ConsumableType::INVINCIBILITY, 1}}));
        // The old spelling is corrected when a record of version 10 or lower is read; a version 11
        // record keeps the name as stored.
        const std::string second = v <= 10 ? "Rubbish Raccoon" : "Rubbish Racoon";
        EXPECT_EQ(data.characters, (std::vector<std::string>{"Alley Tom", second}));
        EXPECT_EQ(data.characterAccessories, std::vector<std::string>{"Racoon Cap"}) << "only characters are renamed";
        EXPECT_EQ(data.usedCharacter, 1);
        EXPECT_EQ(data.themes, (std::vector<std::string>{"Day", "NightTime"}));
        EXPECT_EQ(data.usedTheme, 1);
        EXPECT_EQ(data.premium, 7);
        ASSERT_EQ(data.highscores.size(), 2u);
        EXPECT_EQ(data.highscores[0].name, "Ann");
        EXPECT_EQ(data.highscores[1].score, 300);
        ASSERT_EQ(data.missions.size(), 2u);
        EXPECT_EQ(data.missions[0]->GetMissionType(), MissionType::PICKUP);
        EXPECT_EQ(data.missions[0]->progress, 250.0f);
        EXPECT_EQ(data.missions[0]->max, 1000.0f);
        EXPECT_EQ(data.missions[1]->GetMissionType(), MissionType::SLIDING);
        EXPECT_EQ(data.missions[1]->progress, 12.5f);
        EXPECT_EQ(data.missions[1]->reward, 2);
        // From here on a field that the version lacks must hold its default. Version 6 is the only
        // one checked here without a name, and versions 6 to 8 have no volumes.
        EXPECT_EQ(data.previousName, v >= 7 ? "Zo\xC3\xAB" : "Alley Tom");
        EXPECT_EQ(data.licenceAccepted, v >= 8);
        EXPECT_EQ(data.masterVolume, v >= 9 ? 0.5f : PlayerData::k_VolumeNotSet);
        EXPECT_EQ(data.masterSFXVolume, v >= 9 ? -80.0f : PlayerData::k_VolumeNotSet);
        EXPECT_EQ(data.ftueLevel, v >= 10 ? 2 : 0);
        EXPECT_EQ(data.rank, v >= 10 ? 3 : 0);
        EXPECT_EQ(log().count(LogLevel::Error), 0);
    }
}

TEST_F(SaveFileTest, BytesAfterTheRecordAreIgnored) {
    // The record ends with rank, so reading rank correctly shows that the extra bytes neither
    // shift a field nor count as damage.
    writeSave(recordAtVersion(11) + "trailing rubbish");
    EXPECT_EQ(create().rank, 3);
    EXPECT_EQ(log().count(LogLevel::Error), 0);
}

TEST_F(SaveFileTest, MissingFileStartsANewSaveOnDisk) {
    PlayerData& data = create();
    expectNewPlayer(data);
    EXPECT_EQ(data.saveFile, (folder.path().string() + "/save.bin"));
    const auto record = parseFile();
    EXPECT_EQ(record.version, 11);
    EXPECT_EQ(record.characters, std::vector<std::string>{"Alley Tom"});
    EXPECT_EQ(record.missions.size(), 2u);
}

TEST_F(SaveFileTest, ANewSaveReadsBackWithTheSameValues) {
    PlayerData& data = create();
    data.coins = 4321;
    data.premium = 17;
    data.consumables[ConsumableType::EXTRALIFE] = 3;
    data.AddCharacter("Rubbish Raccoon");
    data.AddAccessory("Raccoon Safety");
    data.AddTheme("NightTime");
    data.usedCharacter = 1;
    data.usedTheme = 1;
    // Set to something other than -1, so that finding -1 after the relaunch proves the choice was
    // not stored.
    data.usedAccessory = 0;
    data.InsertScore(800, "Kim");
    data.previousName = "Kim";
    data.licenceAccepted = true;
    data.masterVolume = -3.25f;
    data.musicVolume = 0.0f;
    data.masterSFXVolume = -80.0f;
    data.ftueLevel = 2;
    data.rank = 5;
    data.missions[0]->progress = 1.5f;
    ASSERT_TRUE(data.Save());
    // Comparing whole records covers the fields that are not checked one by one below.
    const std::string saved = data.Serialize();
    // Noted before the relaunch because the test does not choose which kinds of mission a new save
    // gets.
    const auto missionType = data.missions[1]->GetMissionType();

    relaunch();
    PlayerData& back = create();
    EXPECT_EQ(back.Serialize(), saved);
    EXPECT_EQ(back.usedAccessory, -1) << "not stored";
    EXPECT_EQ(back.previousName, "Kim");
    EXPECT_EQ(back.masterVolume, -3.25f);
    EXPECT_EQ(back.missions[0]->progress, 1.5f);
    EXPECT_EQ(back.missions[1]->GetMissionType(), missionType);
}

TEST_F(SaveFileTest, DamagedFilesAreMovedAsideAndANewSaveBegins) {
    const std::string v11 = recordAtVersion(11);
    const std::string head = Bytes().i32(11).i32(5).i32(0).data;  // version, coins, no power-ups: 12 bytes
    // The count and first type alone would match too early, since the power-ups also begin with 2
    // and 1. Adding the progress of 250 finds the missions.
    const size_t missionsAt = v11.find(Bytes().i32(2).i32(1).f32(250).data);
    ASSERT_NE(missionsAt, std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
        size_t offset;
    };
    // Each offset is where the faulty field starts, not where the bytes run out. For the negative
    // count: 12 bytes of head, 4 of character count, 10 for the name with its length byte, 4 for
    // the used character and 4 for the accessory count put the theme count at 34. The truncated
    // record keeps one byte of rank, so its offset is that of rank, four before the full end.
    const Case cases[] = {
        {"shorter than a version", "\x0b\x00", 0},
        {"truncated in the last field", v11.substr(0, v11.size() - 3), v11.size() - 4},
        {"character count past the end", head + Bytes().i32(1000).str("Alley Tom").data, 12},
        {"negative count", head + Bytes().i32(1).str("Alley Tom").i32(0).i32(0).i32(-1).data, 34},
        {"string length over 5 varint bytes", head + Bytes().i32(1).raw("\x80\x80\x80\x80\x80\x01").data, 16},
        {"string length past the end", head + Bytes().i32(1).raw("\x32").raw("ab").data, 16},
        {"negative power-up count", Bytes().i32(11).i32(5).i32(-3).data, 8},
        {"mission count past the end", v11.substr(0, missionsAt) + Bytes().i32(50).data, missionsAt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects its copy under the plain .damaged name; one left by the case before
        // would push it to .damaged.1.
        firstLaunch();
        writeSave(c.bytes);
        PlayerData& data = create();
        expectNewPlayer(data);
        // The record cut short in its last field has valid scores ahead of the fault, and even
        // those must be dropped: a record is taken whole or not at all.
        EXPECT_TRUE(data.highscores.empty()) << "nothing half-read from the damaged file";
        EXPECT_EQ(data.rank, 0);
        EXPECT_EQ(fileBytes(withSuffix(saveFile(), ".damaged")), c.bytes);
        EXPECT_EQ(parseFile().version, 11);
        ASSERT_EQ(log().count(LogLevel::Error), 1);
        EXPECT_TRUE(log().contains(saveFile().string()));
        // The colon keeps a short offset from matching the start of a longer one, such as 12 in
        // 125.
        EXPECT_TRUE(log().contains("byte " + std::to_string(c.offset) + ":")) << log().records()[0].message;
    }
}

TEST_F(SaveFileTest, ASecondDamagedFileKeepsTheFirst) {
    writeSave("bad");
    create();
    // Without a new launch the second create() would not look at the file again.
    relaunch();
    writeSave("worse");
    create();
    EXPECT_EQ(fileBytes(withSuffix(saveFile(), ".damaged")), "bad");
    EXPECT_EQ(fileBytes(withSuffix(saveFile(), ".damaged.1")), "worse");
}

TEST_F(SaveFileTest, AMissionOfAnUnknownKindIsDroppedAndTheRestKept) {
    // The unknown mission comes first on purpose: its three values must still be read past, or the
    // pickup behind it would start at the wrong byte and lose its progress of 40.
    const std::string v11 = recordAtVersion(11);
    // Replace the test record's missions with an unknown kind and a pickup.
    const std::string missions = Bytes().i32(2).i32(9).f32(1).f32(2).i32(3).i32(1).f32(40).f32(1000).i32(1).data;
    const std::string oldMissions =
        Bytes().i32(2).i32(1).f32(250).f32(1000).i32(1).i32(3).f32(12.5f).f32(30).i32(2).data;
    const size_t at = v11.find(oldMissions);
    // The old missions must match recordAtVersion() byte for byte; if that record changes, the
    // test stops here rather than splicing at a wrong place.
    ASSERT_NE(at, std::string::npos);
    writeSave(v11.substr(0, at) + missions + v11.substr(at + oldMissions.size()));
    PlayerData& data = create();
    EXPECT_EQ(data.coins, 120);
    EXPECT_EQ(data.rank, 3);
    ASSERT_EQ(data.missions.size(), 2u) << "the one kept, then topped up";
    EXPECT_EQ(data.missions[0]->GetMissionType(), MissionType::PICKUP);
    EXPECT_EQ(data.missions[0]->progress, 40.0f);
    EXPECT_EQ(log().count(LogLevel::Warning, "unknown type 9"), 1);
    // An unknown kind costs only that mission and a warning; the file does not count as damaged.
    EXPECT_FALSE(std::filesystem::exists(withSuffix(saveFile(), ".damaged")));
}

TEST_F(SaveFileTest, AFailedSaveLeavesTheOldFileAndNamesIt) {
    PlayerData& data = create();
    const std::string before = fileBytes(saveFile());
    // The disk starts failing only after create() has written a first save, so there is an old
    // file to preserve.
    const auto disk = ju::test::TestDisk::failing("save.bin", ENOSPC);
    // Add() saves on its own, so the failure shows up in the log and not as a result here.
    data.Add(ConsumableType::COIN_MAG);
    EXPECT_EQ(fileBytes(saveFile()), before);
    EXPECT_EQ(log().count(LogLevel::Error, saveFile().string()), 1);
    EXPECT_EQ(data.consumables[ConsumableType::COIN_MAG], 1) << "the game goes on with the change";
}

TEST_F(SaveFileTest, AddAndConsumeCountAndSave) {
    PlayerData& data = create();
    data.Add(ConsumableType::EXTRALIFE);
    data.Add(ConsumableType::EXTRALIFE);
    EXPECT_EQ(parseFile().consumables.at(ConsumableType::EXTRALIFE), 2);
    data.Consume(ConsumableType::EXTRALIFE);
    data.Consume(ConsumableType::EXTRALIFE);
    EXPECT_FALSE(data.consumables.contains(ConsumableType::EXTRALIFE)) << "the entry goes at 0";
    EXPECT_TRUE(parseFile().consumables.empty());

    // With the file gone, any save would bring it back, which makes an unwanted write visible.
    std::filesystem::remove(saveFile());
    data.Consume(ConsumableType::COIN_MAG);
    EXPECT_FALSE(std::filesystem::exists(saveFile())) << "consuming what is not owned writes nothing";
}

TEST_F(SaveFileTest, ClaimingAMissionPaysReplacesAndSaves) {
    PlayerData& data = create();
    MissionBase& first = *data.missions[0];
    // Reward and second mission are noted before the claim, because claiming takes the first
    // mission out, moves the other up to index 0 and adds a new one behind it.
    const int reward = first.reward;
    const MissionBase* second = data.missions[1].get();
    data.ClaimMission(first);
    EXPECT_EQ(data.premium, reward);
    ASSERT_EQ(data.missions.size(), 2u);
    EXPECT_EQ(data.missions[0].get(), second);
    EXPECT_EQ(parseFile().premium, reward);
}

TEST_F(SaveFileTest, HighScoresStayBestFirstAndTopTen) {
    PlayerData& data = create();
    for (int score : {500, 900, 100, 700, 300, 1000, 200, 800, 400, 600})
        data.InsertScore(score, "p" + std::to_string(score));
    ASSERT_EQ(data.highscores.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(data.highscores[i].score, 1000 - 100 * static_cast<int>(i));

    struct Place {
        int score;
        int place;
    };
    // A place counts from 0. 950 comes after 1000 only, so it gets 1; 100 shares the place of the
    // equal entry, 9; 50 is below all ten and gets 10, one past the table.
    for (const Place& p : {Place{1100, 0}, Place{950, 1}, Place{50, 10}, Place{100, 9}})
        EXPECT_EQ(data.GetScorePlace(p.score), p.place) << p.score;

    data.InsertScore(700, "tie");  // next to the equal entry
    EXPECT_EQ(data.highscores.size(), 10u) << "the eleventh drops the lowest";
    EXPECT_EQ(data.highscores.back().score, 200);
    const auto tie =
        std::find_if(data.highscores.begin(), data.highscores.end(), [](auto& e) { return e.name == "tie"; });
    ASSERT_NE(tie, data.highscores.end());
    const auto index = tie - data.highscores.begin();
    // Either side of the equal entry is accepted. The 700 stood at index 3, so the tie lands at 3
    // or 4 and both neighbours exist.
    EXPECT_TRUE(data.highscores[index - 1].name == "p700" || data.highscores[index + 1].name == "p700");
    data.InsertScore(10, "last");
    EXPECT_EQ(data.highscores.back().score, 200) << "a score below the table stays out";
}

TEST_F(SaveFileTest, KillingASaveMidwayLeavesAWholeOldOrNewRecord) {
    PlayerData& data = create();
    data.coins = 0;
    // The accessory's length is tied to the coins as coins % 300, starting at 0 and 0. This first
    // save also gives a valid record to find if a child dies before finishing its own.
    data.characterAccessories.assign(1, std::string());
    ASSERT_TRUE(data.Save());
    Random delays(2024);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child works on its own copy of the player data and never leaves this loop, so it
        // cannot run on into the rest of the test; only the kill ends it.
        if (child == 0) {
            for (int32_t i = 1;; ++i) {
                data.coins = i;
                data.characterAccessories.assign(1, std::string(static_cast<size_t>(i % 300), 'x'));
                data.Save();
            }
        }
        ::usleep(static_cast<useconds_t>(delays.rangeInt(200, 8000)));
        ::kill(child, SIGKILL);
        // The child must be gone before the file is read, or it could still be saving during the
        // checks.
        int status = 0;
        ::waitpid(child, &status, 0);
        PlayerData::ReadError error;
        const auto record = PlayerData::Parse(fileBytes(saveFile()), error, nullptr);
        ASSERT_TRUE(record) << "round " << round << ": " << error.what << " at " << error.offset;
        EXPECT_EQ(record->version, 11);
        ASSERT_EQ(record->characterAccessories.size(), 1u);
        // With 301 coins the name must have 1 letter. Any other length would mean that the file
        // mixes fields of two saves.
        EXPECT_EQ(record->characterAccessories[0].size(), static_cast<size_t>(record->coins % 300))
            << "one save's fields, not two";
        EXPECT_EQ(record->missions.size(), 2u);
    }
}

}  // namespace
}  // namespace ju::runner
