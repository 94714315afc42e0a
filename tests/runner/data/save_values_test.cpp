// Values in a save file that the game cannot play on: each is mended as it is read, named once in
// the log with the file and the field, and the mended value is what the next save writes.

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "runner/data/player_data.h"
#include "save_bytes.h"
#include "save_fixture.h"

namespace ju::runner {
namespace {

using test::RecordFields;
using test::SaveFileTest;

// Two tests feed damaged save files through the real load path. RecordFields supplies a good
// record, a test spoils parts of it, writeSave() puts its bytes on disk and create() loads them
// into PlayerData. The first test runs a table of single faults, each on a relaunched engine, then
// saves and parses the file back to see what was stored. The second puts five faults in one file
// and looks only at the loaded data and the log.
constexpr float k_NaN = std::numeric_limits<float>::quiet_NaN();
// Used with both signs: as a mission target, and negated as the music volume.
constexpr float k_Inf = std::numeric_limits<float>::infinity();
constexpr int32_t k_Huge = std::numeric_limits<int32_t>::max();

// One row of the table. A row must break exactly one field, because the loop accepts a single log
// record for the whole load.
struct BadValue {
    const char* name;
    std::function<void(RecordFields&)> spoil;
    const char* field;                              ///< named in the one warning
    std::function<void(const SaveRecord&)> expect;  ///< on the mended data as saved
};

// Shared by the rows that spoil mission 0. With that entry gone, the sliding mission moves from
// index 1 to index 0 and keeps its stored progress. The size check comes first because a failed
// ASSERT leaves this function before the list is indexed; the calling test itself carries on.
void expectMissionDropped(const SaveRecord& saved) {
    // The bad first mission went; the sliding one stays and a new one tops the list up.
    ASSERT_EQ(saved.missions.size(), 2u);
    EXPECT_EQ(saved.missions[0].type, 3);
    EXPECT_EQ(saved.missions[0].progress, 12.5f);
}

TEST_F(SaveFileTest, ValuesTheGameCannotPlayOnAreMendedNamedAndSaved) {
    const BadValue cases[] = {
        {"character index past the list", [](RecordFields& r) { r.usedCharacter = 2; }, "'usedCharacter'",
         [](const SaveRecord& s) { EXPECT_EQ(s.usedCharacter, 0); }},
        {"negative character index", [](RecordFields& r) { r.usedCharacter = -1; }, "'usedCharacter'",
         [](const SaveRecord& s) { EXPECT_EQ(s.usedCharacter, 0); }},
        {"theme index past the list", [](RecordFields& r) { r.usedTheme = 7; }, "'usedTheme'",
         [](const SaveRecord& s) { EXPECT_EQ(s.usedTheme, 0); }},
        {"no characters",
         [](RecordFields& r) {
             // The mended list holds one name, so 0 is the only index that fits it. Any other
             // index would be a second fault with its own warning, and the row would fail the
             // check for one record. The row without themes does the same.
             r.characters.clear();
             r.usedCharacter = 0;
         },
         "'characters'", [](const SaveRecord& s) { EXPECT_EQ(s.characters, std::vector<std::string>{"Alley Tom"}); }},
        {"no themes",
         [](RecordFields& r) {
             r.themes.clear();
             r.usedTheme = 0;
         },
         "'themes'", [](const SaveRecord& s) { EXPECT_EQ(s.themes, std::vector<std::string>{"Day"}); }},
        {"negative rank", [](RecordFields& r) { r.rank = -3; }, "'rank'",
         [](const SaveRecord& s) { EXPECT_EQ(s.rank, 0); }},
        {"negative tutorial level", [](RecordFields& r) { r.ftueLevel = -1; }, "'ftueLevel'",
         [](const SaveRecord& s) { EXPECT_EQ(s.ftueLevel, 0); }},
        {"mission target 0", [](RecordFields& r) { r.missions[0].max = 0; }, "'missions' entry 0",
         expectMissionDropped},
        {"negative mission target", [](RecordFields& r) { r.missions[0].max = -5; }, "'missions' entry 0",
         expectMissionDropped},
        {"infinite mission target", [](RecordFields& r) { r.missions[0].max = k_Inf; }, "'missions' entry 0",
         expectMissionDropped},
        {"mission progress not a number", [](RecordFields& r) { r.missions[0].progress = k_NaN; }, "'missions' entry 0",
         expectMissionDropped},
        {"negative reward", [](RecordFields& r) { r.missions[0].reward = -1; }, "'missions' entry 0",
         expectMissionDropped},
        {"huge reward", [](RecordFields& r) { r.missions[0].reward = k_Huge; }, "'missions' entry 0",
         expectMissionDropped},
        {"volume not a number", [](RecordFields& r) { r.volumes[0] = k_NaN; }, "'masterVolume'",
         [](const SaveRecord& s) { EXPECT_EQ(s.masterVolume, PlayerData::k_VolumeNotSet); }},
        {"infinite volume", [](RecordFields& r) { r.volumes[1] = -k_Inf; }, "'musicVolume'",
         [](const SaveRecord& s) { EXPECT_EQ(s.musicVolume, PlayerData::k_VolumeNotSet); }},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine comes with a new log capture, so the record counted below belongs to this
        // row and not to an earlier one.
        relaunch();
        RecordFields fields;
        c.spoil(fields);
        writeSave(fields.bytes());
        PlayerData& data = create();

        // ASSERT rather than EXPECT, since records()[0] is read next. A failure here ends the
        // test, and the rows after it do not run.
        ASSERT_EQ(log().records().size(), 1u);
        const std::string& message = log().records()[0].message;
        EXPECT_EQ(log().records()[0].level, LogLevel::Warning);
        EXPECT_NE(message.find(saveFile().string()), std::string::npos) << message;
        // The quotes are part of the match: for the rank row the text sought is "field 'rank'", so
        // a longer name that merely starts the same way does not pass.
        EXPECT_NE(message.find(std::string("field ") + c.field), std::string::npos) << message;
        // This has to come before Save(), which rewrites the file. Up to here the mended value
        // lives in memory alone.
        EXPECT_EQ(fileBytes(saveFile()), fields.bytes()) << "reading alone writes nothing";

        ASSERT_TRUE(data.Save());
        const SaveRecord saved = parseFile();
        c.expect(saved);
        EXPECT_EQ(saved.coins, 120) << "the rest of the file is kept";
        EXPECT_EQ(saved.premium, 7);
        // The std::string makes this compare text; two plain char pointers would compare
        // addresses. Only the row that empties the list ends with one name, the default character,
        // while the others keep the two that were stored.
        EXPECT_EQ(saved.characters.size(), c.field == std::string("'characters'") ? 1u : 2u) << "names stay as stored";
    }
}

// Faults must not hide one another: a warning for one field may not stop the checks of the fields
// after it.
TEST_F(SaveFileTest, EveryBadValueOfOneFileIsNamedOnce) {
    RecordFields fields;
    fields.themes.clear();
    fields.usedTheme = 4;  // past the list even once it holds "Day"
    fields.rank = -1;
    // Both entries are bad, and each is named by its place in the file, so the second is still
    // entry 1 after the first has been dropped.
    fields.missions = {{0, 0, -1, 1}, {4, k_NaN, 5, 1}};
    writeSave(fields.bytes());
    PlayerData& data = create();
    EXPECT_EQ(data.themes, std::vector<std::string>{"Day"});
    EXPECT_EQ(data.usedTheme, 0);
    EXPECT_EQ(data.rank, 0);
    EXPECT_EQ(data.missions.size(), 2u) << "both dropped, two new ones drawn";
    for (const char* field :
         {"field 'themes'", "field 'usedTheme'", "field 'rank'", "'missions' entry 0", "'missions' entry 1"})
        EXPECT_EQ(log().count(LogLevel::Warning, field), 1) << field;
    // Together with the counts of one above, a total of five shows that nothing else was logged at
    // any level.
    EXPECT_EQ(log().records().size(), 5u);
}

}  // namespace
}  // namespace ju::runner
