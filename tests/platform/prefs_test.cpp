/*
 * Checks a typed key-value store first in memory and then against its JSON file. The memory tests
 * set values and read them back by kind, through a listener, or by iterating. The file tests share
 * a fixture that gives each one its own log, log capture and folder. They follow one path: open
 * the store, set values, save through flush or tick, then open a second store on the same file to
 * see what reached the disk. Open comes before the sets that matter, because it replaces what the
 * store held, and failures are judged by counting captured error records.
 */
#include "platform/prefs.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/fileio.h"
#include "platform/log.h"
#include "temp_folder.h"

namespace ju {
namespace {

using test::TempFolder;
using test::writeText;

// Float comparison treats -0.0f and 0.0f as equal, so the round trip is compared by bit pattern,
// where a lost sign would show.
uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

// The key arrives as a view, so it is copied into an owned string that can still be read once the
// call is over. All three typed reads are stored whatever the kind; check kind first and then use
// the field that belongs to it.
struct RecordingListener final : PrefsListener {
    struct Write {
        std::string key;
        PrefsKind kind;
        int32_t i;
        float f;
        std::string s;
    };
    void onPrefsWrite(std::string_view key, const PrefsValue& value) override {
        writes.push_back({std::string(key), value.kind(), value.asInt(), value.asFloat(), value.asString()});
    }
    std::vector<Write> writes;
};

// The store is const here, so reading cannot require a mutable one. Size is checked after the
// reads: a lookup that inserted defaults, as operator[] on a map does, would leave an entry
// behind.
TEST(PrefsStoreTest, AbsentKeysReadAsDefaultsWithoutBeingStored) {
    const Prefs prefs;
    EXPECT_EQ(prefs.getInt("missing"), 0);
    EXPECT_EQ(prefs.getFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.getString("missing"), "");
    EXPECT_FALSE(prefs.has("missing"));
    EXPECT_EQ(prefs.size(), 0u);
}

// There is no conversion even between the number kinds: 7 read as a float gives 0 and not 7, and
// 2.5 read as an int gives 0 and not 2. By value alone, a wrong-kind read looks just like an
// absent key.
TEST(PrefsStoreTest, KeyOfAnotherKindReadsAsDefault) {
    Prefs prefs;
    prefs.setInt("i", 7);
    prefs.setFloat("f", 2.5f);
    prefs.setString("s", "12");
    EXPECT_EQ(prefs.getFloat("i"), 0.0f);
    EXPECT_EQ(prefs.getString("i"), "");
    EXPECT_EQ(prefs.getInt("f"), 0);
    EXPECT_EQ(prefs.getString("f"), "");
    EXPECT_EQ(prefs.getInt("s"), 0) << "text is never parsed as a number";
    EXPECT_EQ(prefs.getFloat("s"), 0.0f);
}

// A key has one slot shared by all kinds. With a separate table for each kind, getInt would still
// give 3 after the string was set, and the four writes would not end with a size of 1.
TEST(PrefsStoreTest, SetReplacesValueOfAnyKind) {
    Prefs prefs;
    prefs.setInt("k", 3);
    prefs.setString("k", "three");
    EXPECT_EQ(prefs.getString("k"), "three");
    EXPECT_EQ(prefs.getInt("k"), 0);
    prefs.setFloat("k", 3.5f);
    EXPECT_EQ(prefs.getFloat("k"), 3.5f);
    EXPECT_EQ(prefs.getString("k"), "");
    prefs.setInt("k", -4);
    EXPECT_EQ(prefs.getInt("k"), -4);
    EXPECT_EQ(prefs.size(), 1u);
}

// Five values are set but four are recorded, because the listener is detached before the last one.
// The repeated 2 counts as a write of its own.
TEST(PrefsStoreTest, ListenerSeesEveryWriteIncludingUnchangedValues) {
    Prefs prefs;
    RecordingListener listener;
    prefs.setListener(&listener);
    prefs.setInt("level", 2);
    prefs.setInt("level", 2);
    prefs.setFloat("volume", 0.5f);
    prefs.setString("level", "two");
    prefs.setListener(nullptr);
    prefs.setInt("unheard", 1);

    // A fatal check, since the lines below index up to writes[3].
    ASSERT_EQ(listener.writes.size(), 4u);
    EXPECT_EQ(listener.writes[0].key, "level");
    EXPECT_EQ(listener.writes[0].i, 2);
    EXPECT_EQ(listener.writes[1].key, "level");
    EXPECT_EQ(listener.writes[1].kind, PrefsKind::Int);
    EXPECT_EQ(listener.writes[2].kind, PrefsKind::Float);
    EXPECT_EQ(listener.writes[2].f, 0.5f);
    EXPECT_EQ(listener.writes[3].kind, PrefsKind::String);
    EXPECT_EQ(listener.writes[3].s, "two");
}

// Keys go in as b, a, c, so a store that merely kept insertion order would fail.
TEST(PrefsStoreTest, ForEachVisitsEntriesSortedByKey) {
    Prefs prefs;
    prefs.setInt("b", 1);
    prefs.setString("a", "x");
    prefs.setFloat("c", 1.0f);
    std::vector<std::pair<std::string, PrefsKind>> seen;
    prefs.forEach([&](std::string_view key, const PrefsValue& value) { seen.emplace_back(key, value.kind()); });
    const std::vector<std::pair<std::string, PrefsKind>> expected{
        {"a", PrefsKind::String}, {"b", PrefsKind::Int}, {"c", PrefsKind::Float}};
    EXPECT_EQ(seen, expected);
}

// Member order matters: capture is built on log and file is built from dir, so each must come
// after the member it uses. GoogleTest creates a new fixture for each test, so no records or files
// carry over.
class PrefsFileTest : public ::testing::Test {
protected:
    Log log;
    LogCapture capture{log};
    TempFolder dir;
    std::filesystem::path file = dir / "prefs.json";
};

// JSON has no number for infinity or NaN, so these values also test how the store writes what JSON
// cannot express. NaN is kept out of the bit comparison and needs only to come back as some NaN.
TEST_F(PrefsFileTest, StoreSurvivesRestartBitExactly) {
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const std::string text = "Élodie — ünïcödé 日本語 🎮 \"quoted\"\n";
    {
        // The writing store is gone before the file is opened again, so the values below can come
        // from nowhere but the disk.
        Prefs prefs;
        ASSERT_TRUE(prefs.open(file, log));
        for (size_t i = 0; i < std::size(floats); ++i) prefs.setFloat("f" + std::to_string(i), floats[i]);
        prefs.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.setInt("min", std::numeric_limits<int32_t>::min());
        prefs.setInt("max", std::numeric_limits<int32_t>::max());
        prefs.setString("name", text);
        prefs.setString("empty", "");
        prefs.setString("clé ✓", "key in UTF-8");
        prefs.flush();
        EXPECT_FALSE(prefs.dirty());
    }
    Prefs reloaded;
    ASSERT_TRUE(reloaded.open(file, log));
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(bits(reloaded.getFloat("f" + std::to_string(i))), bits(floats[i])) << "float " << i;
    EXPECT_TRUE(std::isnan(reloaded.getFloat("nan")));
    EXPECT_EQ(reloaded.getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reloaded.getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(reloaded.getString("name"), text);
    // An absent key also reads as "", so has() is what shows that the empty string was really
    // saved.
    EXPECT_TRUE(reloaded.has("empty"));
    EXPECT_EQ(reloaded.getString("clé ✓"), "key in UTF-8");
    // Loading must not count as a change, or a store that was merely opened would be due for a
    // write.
    EXPECT_FALSE(reloaded.dirty());
    EXPECT_TRUE(capture.records().empty());
}

TEST_F(PrefsFileTest, MissingFileStartsEmptyAndCleanStoreWritesNothing) {
    Prefs prefs;
    prefs.setInt("before", 1);
    EXPECT_TRUE(prefs.open(file, log));
    EXPECT_EQ(prefs.size(), 0u) << "the file, not memory, is what the store holds after opening";
    // This flush would create the file if the value set before opening still counted as an unsaved
    // change.
    prefs.flush();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(capture.records().empty());
}

// Only real changes need the disk; a flip of the sign of zero is a real change.
TEST_F(PrefsFileTest, RewritingTheSameValueLeavesTheStoreClean) {
    Prefs prefs;
    prefs.open(file, log);
    prefs.setFloat("volume", 0.0f);
    prefs.setString("name", "a");
    prefs.flush();
    // Setting an equal value still reaches a listener, but it does not make the store dirty.
    prefs.setFloat("volume", 0.0f);
    prefs.setString("name", "a");
    EXPECT_FALSE(prefs.dirty());
    // -0.0f == 0.0f is true, so a change test built on plain float comparison would miss this
    // write and lose the sign on reload.
    prefs.setFloat("volume", -0.0f);
    EXPECT_TRUE(prefs.dirty());
    prefs.flush();

    Prefs reloaded;
    reloaded.open(file, log);
    EXPECT_TRUE(std::signbit(reloaded.getFloat("volume")));
}

// One bad entry rejects the whole file: in the last case "a" is valid and "z" is not, yet the
// store ends up with no entries at all.
TEST_F(PrefsFileTest, DamagedFileIsKeptAsideAndStoreStartsEmpty) {
    // The first case needs its explicit length of 10 (three raw bytes and seven letters), because
    // a plain C string would end at the leading zero byte. Among the numbers, 3000000000 is above
    // the int32 maximum of 2147483647, and 1e300 is far above the largest float, about 3.4e38.
    const std::string bad[] = {
        std::string("\x00\xff\x13garbage", 10),
        "",
        "{\"a\": {\"type\": \"int\", \"value\": 1}",  // cut short
        "[1, 2, 3]",
        "{\"a\": 3}",
        "{\"a\": {\"type\": \"int\"}}",
        "{\"a\": {\"value\": 1}}",
        "{\"a\": {\"type\": \"bool\", \"value\": true}}",
        "{\"a\": {\"type\": \"int\", \"value\": \"1\"}}",
        "{\"a\": {\"type\": \"int\", \"value\": 1.5}}",
        "{\"a\": {\"type\": \"int\", \"value\": 3000000000}}",
        "{\"a\": {\"type\": \"float\", \"value\": 1e300}}",
        "{\"a\": {\"type\": \"float\", \"value\": \"fast\"}}",
        "{\"a\": {\"type\": \"string\", \"value\": 5}}",
        "{\"a\": {\"type\": \"int\", \"value\": 1}, \"z\": {\"type\": \"string\", \"value\": null}}",
    };
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(bytes);
        // Clears the copy set aside by the previous pass, so that the file found below must come
        // from this one. On the first pass there is nothing to remove, which is not an error.
        std::filesystem::remove(dir / "prefs.json.damaged");
        capture.clear();
        writeText(file, bytes);

        Prefs prefs;
        EXPECT_FALSE(prefs.open(file, log));
        EXPECT_EQ(prefs.size(), 0u);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(readWholeFile(dir / "prefs.json.damaged"), bytes);
        EXPECT_EQ(capture.count(LogLevel::Error, file.string()), 1);

        // The game goes on: the next save is a good file again.
        prefs.setInt("after", 5);
        // The damaged file has been moved away, so its old name is free for a new one.
        prefs.flush();
        Prefs reloaded;
        EXPECT_TRUE(reloaded.open(file, log));
        EXPECT_EQ(reloaded.getInt("after"), 5);
    }
}

TEST_F(PrefsFileTest, FileOverTheCapIsDamagedWithoutBeingRead) {
    writeText(file, "");
    // Growing the file fills it with zero bytes and needs no 4 MiB buffer here. The cap is 4 *
    // 1024 * 1024 = 4194304, so one byte more gives the 4194305 in the message.
    std::filesystem::resize_file(file, dataFileCap(DataFileKind::Preferences) + 1);
    Prefs prefs;
    EXPECT_FALSE(prefs.open(file, log));
    EXPECT_EQ(prefs.size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The full size shows that the file was moved whole and not cut down to the cap.
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.json.damaged"), dataFileCap(DataFileKind::Preferences) + 1);
    EXPECT_EQ(capture.count(LogLevel::Error, "is 4194305 bytes, more than the 4 MiB a preferences file"), 1);
}

// A folder or a FIFO in the file's place is not the game's to move or replace: the store starts
// empty, says so, and the thing stays where it is.
TEST_F(PrefsFileTest, SpecialFileInItsPlaceIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* problem;
    };
    // Each thing is created by its lambda inside the loop, after the previous one is removed,
    // since all three use the same path. The ASSERT in the FIFO case leaves just the lambda, not
    // the test.
    const Case cases[] = {
        {"folder", [&] { std::filesystem::create_directory(file); }, "is a folder"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is a FIFO"},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For a symbolic link this deletes the link itself and not the device it points to.
        std::filesystem::remove_all(file);
        capture.clear();
        c.make();
        // symlink_status does not follow links, so the third case records a link. The check after
        // the flushes then shows that the link itself is still there.
        const auto type = std::filesystem::symlink_status(file).type();

        Prefs prefs;
        EXPECT_FALSE(prefs.open(file, log));
        EXPECT_EQ(prefs.size(), 0u);
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.damaged"));
        EXPECT_EQ(capture.count(LogLevel::Error, "'" + file.string() + "' " + c.problem), 1);

        // Nor is it replaced: the session's preferences live in memory only.
        for (int i = 0; i < 3; ++i) {
            // The value differs on each pass, so there is something new to save each time, yet the
            // three flushes must produce one message between them.
            prefs.setInt("GameOverGate", i);
            prefs.flush();
        }
        EXPECT_EQ(prefs.getInt("GameOverGate"), 2);
        EXPECT_TRUE(prefs.writeFailing());
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
        EXPECT_EQ(capture.count(LogLevel::Error, "preferences not saved in this session"), 1);
    }
}

TEST_F(PrefsFileTest, DamageMessageSaysWhichKeyIsWrong) {
    writeText(file, R"({"volume": {"type": "float", "value": "loud"}})");
    Prefs prefs;
    prefs.open(file, log);
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_NE(capture.records()[0].message.find("'volume'"), std::string::npos) << capture.records()[0].message;
}

TEST_F(PrefsFileTest, TickWritesAtMostOnceASecondWhileDirty) {
    Prefs prefs;
    prefs.open(file, log);
    // Reads the file through a second store with a log of its own, so nothing it reports reaches
    // the captured log. The result is 0 when the file or the key is absent.
    auto onDisk = [&] {
        Prefs reader;
        Log quiet;
        reader.open(file, quiet);
        return reader.getInt("score");
    };

    // This first tick starts the interval: 10.5 is half a second into it and 11.0 completes it.
    prefs.tick(10.0);
    prefs.setInt("score", 1);
    prefs.tick(10.5);
    EXPECT_FALSE(std::filesystem::exists(file)) << "written before a second had passed";
    prefs.tick(11.0);
    EXPECT_EQ(onDisk(), 1);
    EXPECT_FALSE(prefs.dirty());

    // The last write was at 11.0, so the next is due at 12.0. The 2 is replaced by 3 before then
    // and does not reach the file.
    prefs.setInt("score", 2);
    prefs.tick(11.2);
    prefs.setInt("score", 3);
    prefs.tick(11.9);
    EXPECT_EQ(onDisk(), 1);
    prefs.tick(12.0);
    EXPECT_EQ(onDisk(), 3);

    // A clean store never touches the disk, however long the game runs.
    std::filesystem::remove(file);
    for (double t = 12.0; t < 20.0; t += 0.25) prefs.tick(t);
    EXPECT_FALSE(std::filesystem::exists(file));

    // An explicit flush restarts the second.
    prefs.setInt("score", 4);
    prefs.flush();
    // Had the interval still counted from the write at 12.0, the tick at 20.5 would have saved
    // this 5 at once.
    prefs.setInt("score", 5);
    prefs.tick(20.5);
    EXPECT_EQ(onDisk(), 4);
    prefs.tick(21.0);
    EXPECT_EQ(onDisk(), 5);
}

TEST_F(PrefsFileTest, FailedWriteLogsOnceAndStaysDirtyUntilItSucceeds) {
    Prefs prefs;
    prefs.open(file, log);
    prefs.setInt("score", 9);
    // The folder appears after open, so opening succeeds and it is the saving that fails. The file
    // inside keeps the folder from being removed as an empty one.
    std::filesystem::create_directory(file);
    writeText(file / "blocker", "x");

    prefs.flush();
    prefs.tick(0.0);
    prefs.tick(1.0);
    prefs.tick(2.0);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(capture.count(LogLevel::Error, file.string()), 1);

    std::filesystem::remove_all(file);
    // No value is set again here: the score of 9 is saved because the failed attempts left the
    // store dirty.
    prefs.tick(3.0);
    EXPECT_FALSE(prefs.dirty());
    Prefs reloaded;
    reloaded.open(file, log);
    EXPECT_EQ(reloaded.getInt("score"), 9);
}

}  // namespace
}  // namespace ju
