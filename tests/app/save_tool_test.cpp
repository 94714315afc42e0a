// `jumpup save`: the save file read and written as the game does, printed as JSON.

#include <sys/wait.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/fileio.h"
#include "run_tool.h"
#include "runner/data/save_bytes.h"
#include "temp_folder.h"

namespace {

using ju::test::runJumpup;
using ju::test::ToolRun;

// Exceptions are turned off, so text that is not JSON gives a discarded value. The expectation
// then fails and shows what the tool printed, where a throw would hide it.
nlohmann::json parse(const ToolRun& run) {
    auto json = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << run.out;
    return json;
}

// Four bytes, lowest first: 10 becomes 0A 00 00 00 and -1 becomes four FF bytes. The cast to
// unsigned makes the shift bring in zeros for negative numbers too.
std::string i32(int32_t v) {
    std::string s;
    for (int shift = 0; shift < 32; shift += 8)
        s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF));
    return s;
}
// The float's bit pattern, not its rounded value, goes through i32: 3.0f is 0x40400000 and is
// written 00 00 40 40.
std::string f32(float v) { return i32(static_cast<int32_t>(std::bit_cast<uint32_t>(v))); }
// One length byte, then the characters with no ending zero. "Rubbish Racoon" starts with 0E, for
// 14. The size is cut to one byte, so keep test strings short.
std::string str(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

TEST(SaveTool, NewWritesASaveThatLoadReadsBackTheSame) {
    ju::test::TempFolder folder;
    const std::string file = (folder / "slot.bin").string();
    const ToolRun made = runJumpup("save new " + file + " --seed 5");
    ASSERT_EQ(made.status, 0);
    const auto json = parse(made);
    EXPECT_EQ(json["characters"], nlohmann::json::array({"Alley Tom"}));
    EXPECT_EQ(json["themes"], nlohmann::json::array({"Day"}));
    EXPECT_EQ(json["usedAccessory"], -1);
    EXPECT_EQ(json["missions"].size(), 2u);
    EXPECT_TRUE(json["masterVolume"].is_number());
    EXPECT_TRUE(std::filesystem::exists(file));

    const ToolRun loaded = runJumpup("save load " + file);
    ASSERT_EQ(loaded.status, 0);
    // Parsed values are compared here, while the seed check below compares the printed text
    // itself, so the output must not depend on the file's path.
    EXPECT_EQ(parse(loaded), json);
    EXPECT_EQ(runJumpup("save new " + (folder / "other.bin").string() + " --seed 5").out, made.out)
        << "a seed draws the same missions";
}

TEST(SaveTool, LoadPrintsAHandWrittenFileWithShortFloats) {
    ju::test::TempFolder folder;
    const auto file = folder / "save.bin";
    // The fields have no tags, so their order here is the format. A count comes before each list:
    // here 1 consumable, of type 4, held twice.
    std::string bytes = i32(10) + i32(42) + i32(1) + i32(4) + i32(2);  // version 10, coins, life x2
    bytes += i32(1) + str("Rubbish Racoon") + i32(0) + i32(0) + i32(1) + str("Day") + i32(0);
    bytes += i32(3) + i32(1) + str("Ann") + i32(900);     // premium, high scores
    // One mission: type 4, progress 3, target 5, reward 2. The file holds just this one, so the
    // second mission expected below is added by loading.
    bytes += i32(1) + i32(4) + f32(3) + f32(5) + i32(2);  // a multiplier mission
    // The lone byte 1 is the accepted licence. The three floats are volumes, the first read back
    // as masterVolume and the second as musicVolume.
    bytes += str("Ann") + std::string(1, '\1') + f32(0.1f) + f32(std::numeric_limits<float>::quiet_NaN()) + f32(-80);
    bytes += i32(1) + i32(2);
    ju::test::writeText(file, bytes);

    const ToolRun run = runJumpup("save load " + file.string());
    ASSERT_EQ(run.status, 0);
    // Looks at the raw text, because a parsed 0.10000000149 would give the same float. The comma
    // in the pattern proves that no more digits follow.
    EXPECT_NE(run.out.find("\"masterVolume\":0.1,"), std::string::npos) << run.out;
    const auto json = parse(run);
    EXPECT_EQ(json["coins"], 42);
    EXPECT_EQ(json["consumables"], nlohmann::json({{"4", 2}}));
    // The file spells the name with one c and loading gives it back with two.
    EXPECT_EQ(json["characters"][0], "Rubbish Raccoon");
    EXPECT_EQ(json["highscores"], nlohmann::json::array({{{"name", "Ann"}, {"score", 900}}}));
    EXPECT_EQ(json["missions"][0], nlohmann::json({{"type", 4}, {"progress", 3}, {"max", 5}, {"reward", 2}}));
    EXPECT_EQ(json["musicVolume"].get<float>(), std::numeric_limits<float>::lowest())
        << "not a number reads as not set";
    EXPECT_EQ(json["licenceAccepted"], true);
    EXPECT_EQ(json["rank"], 2);
    EXPECT_EQ(json["missions"].size(), 2u) << "topped up to two";
}

TEST(SaveTool, LoadSaysOnStderrWhatItMendedAndPrintsTheMendedData) {
    using ju::runner::test::RecordFields;
    struct Case {
        const char* name;
        // Changes one thing in an otherwise good record, so the warning can be tied to it.
        std::function<void(RecordFields&)> spoil;
        const char* said;  ///< in the warning on stderr
        // Where the mended field is not looked at itself, "coins" is: 120 shows that the rest of
        // the record was kept, 0 that new data took its place.
        const char* key;   ///< in the printed data
        nlohmann::json value;
        const char* kept = nullptr;  ///< the copy kept beside the file
    };
    const Case cases[] = {
        {"character index", [](RecordFields& r) { r.usedCharacter = 9; }, "field 'usedCharacter' is 9", "usedCharacter",
         0},
        {"no characters",
         [](RecordFields& r) {
             r.characters.clear();
             // The index is set to 0 too, so the case turns on the empty list and not on an index
             // left from the default record.
             r.usedCharacter = 0;
         },
         "field 'characters' is empty", "characters", nlohmann::json::array({"Alley Tom"})},
        {"theme index", [](RecordFields& r) { r.usedTheme = -2; }, "field 'usedTheme' is -2", "usedTheme", 0},
        {"no themes",
         [](RecordFields& r) {
             r.themes.clear();
             r.usedTheme = 0;
         },
         "field 'themes' is empty", "themes", nlohmann::json::array({"Day"})},
        {"negative rank", [](RecordFields& r) { r.rank = -7; }, "field 'rank' is -7", "rank", 0},
        {"negative tutorial level", [](RecordFields& r) { r.ftueLevel = -1; }, "field 'ftueLevel' is -1", "ftueLevel",
         0},
        {"volume not a number", [](RecordFields& r) { r.volumes[2] = std::numeric_limits<float>::quiet_NaN(); },
         "field 'masterSFXVolume' is not a number", "masterSFXVolume", std::numeric_limits<float>::lowest()},
        {"mission target", [](RecordFields& r) { r.missions[1].max = 0; },
         "field 'missions' entry 1: its target 'max' is 0", "coins", 120},
        {"mission reward", [](RecordFields& r) { r.missions[0].reward = 2000000000; },
         "field 'missions' entry 0: its 'reward' is 2000000000", "coins", 120},
        {"later version", [](RecordFields& r) { r.version = 12; }, "save.bin.v12'", "coins", 120, "save.bin.v12"},
        {"old version", [](RecordFields& r) { r.version = 0; }, "save.bin.v0'", "coins", 0, "save.bin.v0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a copy kept by one cannot satisfy the check of another.
        ju::test::TempFolder folder;
        const auto file = folder / "save.bin";
        RecordFields fields;
        c.spoil(fields);
        ju::test::writeText(file, fields.bytes());
        const ToolRun run = runJumpup("save load " + file.string(), folder / "stderr.txt");
        ASSERT_EQ(run.status, 0);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
        const auto json = parse(run);
        // The printed short form parses to a double slightly off the float's exact value, so
        // floats are compared as floats.
        if (c.value.is_number_float())
            EXPECT_EQ(json[c.key].get<float>(), c.value.get<float>());
        else
            EXPECT_EQ(json[c.key], c.value);
        EXPECT_EQ(json["missions"].size(), 2u);
        if (c.kept) {
            // The copy must match the bytes written above, with nothing mended in it.
            EXPECT_EQ(ju::readWholeFile(folder / c.kept), fields.bytes());
        }
    }

    // A file that cannot be read: new data printed, the file left alone.
    ju::test::TempFolder folder;
    // A folder under the save's name cannot be read as a file by any user, whatever the
    // permissions.
    std::filesystem::create_directory(folder / "save.bin");
    const ToolRun run = runJumpup("save load " + (folder / "save.bin").string(), folder / "stderr.txt");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("it is a folder"), std::string::npos) << run.err;
    EXPECT_EQ(parse(run)["characters"], nlohmann::json::array({"Alley Tom"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "save.bin"));
}

TEST(SaveTool, ADamagedFileIsMovedAsideAndAFolderThatCannotBeUsedFails) {
    ju::test::TempFolder folder;
    const auto file = folder / "save.bin";
    // Version 11, then a single byte where the four of the coins should be. The length 5 is given
    // because a plain C string would end at the first zero byte.
    ju::test::writeText(file, std::string("\x0b\x00\x00\x00\x01", 5));
    const ToolRun run = runJumpup("save load " + file.string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(parse(run)["coins"], 0);
    EXPECT_EQ(ju::readWholeFile(ju::withSuffix(file, ".damaged")), std::string("\x0b\x00\x00\x00\x01", 5));

    // The parent folders do not exist. Unlike the damaged file, this ends with status 1 and prints
    // no data.
    const ToolRun missing = runJumpup("save load " + (folder / "no" / "such" / "save.bin").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.empty());
}

}  // namespace
