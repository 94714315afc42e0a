/*
 * Checks the file functions the game's data rests on: atomic replacement, moving damaged files
 * aside, capped reading, line appending and clearing away leftover temporaries. Each test works in
 * its own TempFolder, sets up a state on disk with writeText or direct system calls, runs one
 * function and then looks at the whole result, including files that must not have changed.
 * TestDisk makes writes to a chosen file fail for as long as it lives, so its scope decides which
 * calls meet the error.
 */
#include "platform/fileio.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <set>

#include "temp_folder.h"
#include "test_disk.h"

namespace ju {
namespace {

using test::TempFolder;
using test::writeText;

// Lists the names directly in the folder, be they files, folders or links, so a forgotten
// temporary shows up as an extra name. A set makes the comparison independent of the order the
// disk gives.
std::set<std::string> entries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(FileIoTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempFolder dir;
    const auto file = dir / "save.json";
    // Longer than the new bytes, so that writing over the old file without cutting it would leave
    // a tail behind.
    writeText(file, "old contents that are longer than the new");
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 3 + 1 + 5 + 1 = 10 bytes.
    const std::string bytes("new\0bytes\n", 10);

    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, bytes, &error)) << error;
    EXPECT_EQ(readWholeFile(file), bytes);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"save.json"});
}

// Each obstacle fails for root too, where a read-only folder would not.
TEST(FileIoTest, FailedAtomicWriteKeepsTheOldFile) {
    TempFolder dir;
    const auto file = dir / "save.json";
    // Lives outside the table so that the fault set up by arrange is still in force during the
    // write.
    std::unique_ptr<test::TestDisk> disk;

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::filesystem::path untouched;  ///< what must still be there afterwards
        std::string untouchedBytes;
    };
    const Case cases[] = {
        {"target is a non-empty folder",
         [&] {
             std::filesystem::create_directory(file);
             writeText(file / "inside.txt", "keep me");
         },
         file / "inside.txt", "keep me"},
        {"the disk is full",
         [&] {
             writeText(file, "old");
             disk = std::make_unique<test::TestDisk>("save.json", ENOSPC);
         },
         file, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a folder under the name that the second one needs for a file.
        std::filesystem::remove_all(file);
        c.arrange();

        std::string error;
        EXPECT_FALSE(writeFileAtomically(file, "new", &error));
        // Ends the fault, if there is one, before the results are read and the next case writes
        // its files.
        disk.reset();
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        // In the first case this is the file inside the folder that stood in the way, in the
        // second the old save itself.
        EXPECT_EQ(readWholeFile(c.untouched), c.untouchedBytes);
        EXPECT_EQ(entries(dir.path()), std::set<std::string>{"save.json"}) << "temporary left behind";
    }
}

TEST(FileIoTest, AtomicWriteIntoMissingFolderFails) {
    TempFolder dir;
    const auto file = dir / "missing" / "save.json";
    std::string error;
    EXPECT_FALSE(writeFileAtomically(file, "x", &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // The writer must not make the missing folder on its own.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(FileIoTest, MoveAsideNumbersLaterCopiesAndKeepsEarlierOnes) {
    TempFolder dir;
    const auto file = dir / "prefs.json";
    // The first copy carries the bare suffix; the numbers begin with the second.
    const char* expectedNames[] = {"prefs.json.damaged", "prefs.json.damaged.1", "prefs.json.damaged.2"};
    for (int i = 0; i < 3; ++i) {
        writeText(file, "copy " + std::to_string(i));
        EXPECT_EQ(moveAside(file, ".damaged"), dir / expectedNames[i]);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readWholeFile(dir / expectedNames[i]), "copy " + std::to_string(i));

    // Nothing to move is answered with an empty path.
    EXPECT_EQ(moveAside(dir / "absent.json", ".damaged"), std::filesystem::path());
}

// With every numbered name taken the newest copy still gets a name of its own, and no earlier
// copy is touched.
TEST(FileIoTest, MoveAsideNeverReplacesACopyWhenTheNumbersRunOut) {
    TempFolder dir;
    const auto file = dir / "prefs.json";
    writeText(dir / "prefs.json.damaged", "copy");
    // Fills the bare name and numbers 1 to 1000, so a plain count has no free name left.
    for (int n = 1; n <= 1000; ++n) writeText(dir / ("prefs.json.damaged." + std::to_string(n)), "copy");

    std::set<std::filesystem::path> aside;
    for (const char* newest : {"newest", "newer still"}) {
        writeText(file, newest);
        const std::filesystem::path kept = moveAside(file, ".damaged");
        ASSERT_FALSE(kept.empty());
        // The two moves follow each other so closely that their time stamps may be the same; the
        // names must differ even then.
        EXPECT_TRUE(aside.insert(kept).second) << kept << " was used twice";
        // rfind with position 0 asks whether the name starts with this text. Numbered copies such
        // as ".2" start so too, but the checks of the contents, here and at the end, rule out that
        // one of them was replaced.
        EXPECT_EQ(kept.filename().string().rfind("prefs.json.damaged.2", 0), 0u) << kept;  // a time stamp
        EXPECT_EQ(readWholeFile(kept), newest);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(readWholeFile(dir / "prefs.json.damaged"), "copy");
    for (int n = 1; n <= 1000; ++n) ASSERT_EQ(readWholeFile(dir / ("prefs.json.damaged." + std::to_string(n))), "copy");
}

// Only regular files are read, and none larger than its kind may hold. A FIFO is refused at
// once: were it opened for reading, this test would wait forever for a writer.
TEST(FileIoTest, DataFilesAreReadOnlyWhenRegularAndWithinTheirCap) {
    TempFolder dir;
    using Status = DataFileRead::Status;
    writeText(dir / "plain", "bytes");
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The link is followed to a device that never runs out of bytes; reading it to the end would
    // not finish.
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    std::filesystem::create_symlink(dir / "plain", dir / "link");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");

    struct Case {
        const char* name;
        Status status;
        const char* problem;  ///< a part of the message
    };
    // The name is also the file's name in the folder. Links are judged by what they lead to:
    // "link" reads like the plain file, and "dangling" counts as missing. The empty problem text
    // of the readable rows matches any message.
    const Case cases[] = {
        {"plain", Status::Read, ""},
        {"link", Status::Read, ""},
        {"absent", Status::Missing, "does not exist"},
        {"dangling", Status::Missing, "does not exist"},
        {"folder", Status::NotAFile, "is a folder"},
        {"fifo", Status::NotAFile, "is a FIFO"},
        {"zero", Status::NotAFile, "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataFileRead read = readDataFile(dir / c.name, DataFileKind::Preferences);
        EXPECT_EQ(read.status, c.status);
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
        EXPECT_EQ(read.bytes, c.status == Status::Read ? "bytes" : "");
    }
    // The refusal leaves the FIFO where it was.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));

    // Sparse files: the cap is checked before a byte is read.
    for (const DataFileKind kind :
         {DataFileKind::Preferences, DataFileKind::Save, DataFileKind::Script, DataFileKind::Bundle}) {
        const size_t cap = dataFileCap(kind);
        SCOPED_TRACE(cap);
        const auto file = dir / "big";
        writeText(file, "");
        // Growing an empty file sets its size without writing the bytes, so even a large cap is
        // cheap to reach.
        std::filesystem::resize_file(file, cap);
        const DataFileRead whole = readDataFile(file, kind);
        EXPECT_EQ(whole.status, Status::Read);
        EXPECT_EQ(whole.bytes.size(), cap);

        // The cap itself is still allowed; a single byte more is refused, and no partial contents
        // are handed back.
        std::filesystem::resize_file(file, cap + 1);
        const DataFileRead over = readDataFile(file, kind);
        EXPECT_EQ(over.status, Status::TooLarge);
        EXPECT_NE(over.problem.find("more than the"), std::string::npos) << over.problem;
        EXPECT_TRUE(over.bytes.empty());
    }
}

TEST(FileIoTest, ReadWholeFileOfMissingFileOrFolderIsNothing) {
    TempFolder dir;
    EXPECT_EQ(readWholeFile(dir / "absent"), std::nullopt);
    EXPECT_EQ(readWholeFile(dir.path()), std::nullopt);
    writeText(dir / "empty", "");
    // An empty file is a successful read of no bytes, which callers can tell from a missing one.
    EXPECT_EQ(readWholeFile(dir / "empty"), std::string());
}

// A kill in the middle of a line, a full disk and the cap: the file only ever holds whole lines.
TEST(FileIoTest, AppendedLinesStayWholeThroughTornTailsFullDisksAndTheCap) {
    TempFolder dir;
    const auto file = dir / "log.jsonl";
    // Small enough that a few short lines reach the cap.
    const LineAppender appender(file, 32);
    std::string error;

    writeText(file, "one\ntorn li");  // a kill mid-line
    ASSERT_TRUE(appender.append("two\n", &error)) << error;
    // The torn tail after the last newline is cut off before the new line goes in; joined to it,
    // the two would have made one broken line.
    EXPECT_EQ(readWholeFile(file), "one\ntwo\n");

    // With no newline anywhere, the whole content counts as a torn tail, and the file starts
    // afresh.
    writeText(file, "no newline at all");
    ASSERT_TRUE(appender.append("two\n", &error)) << error;
    EXPECT_EQ(readWholeFile(file), "two\n");

    {
        // The inner scope takes the fault away again, so the same append can succeed below.
        const test::TestDisk full("log.jsonl", ENOSPC);
        EXPECT_FALSE(appender.append("three\n", &error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    EXPECT_EQ(readWholeFile(file), "two\n") << "nothing of a failed line";
    ASSERT_TRUE(appender.append("three\n", &error)) << error;
    EXPECT_EQ(readWholeFile(file), "two\nthree\n");

    // 10 + 24 bytes pass the cap of 32: the file moves to ".1" and starts again.
    ASSERT_TRUE(appender.append("a line of twenty-four.\n\n", &error)) << error;
    EXPECT_EQ(readWholeFile(withSuffix(file, ".1")), "two\nthree\n");
    EXPECT_EQ(readWholeFile(file), "a line of twenty-four.\n\n");
    // 24 + 11 = 35 bytes pass the cap again. The file moves to ".1" once more and replaces the
    // older one there, so "two" and "three" are gone.
    ASSERT_TRUE(appender.append("0123456789\n", &error)) << error;
    EXPECT_EQ(readWholeFile(withSuffix(file, ".1")), "a line of twenty-four.\n\n") << "only one older file";
    EXPECT_EQ(readWholeFile(file), "0123456789\n");
}

TEST(FileIoTest, OnlyOurOwnLeftoverTemporariesAreRemoved) {
    TempFolder dir;
    struct Entry {
        const char* name;
        bool removed;
    };
    // A name goes when it is one of the given files, perhaps with a version such as ".v12" or
    // ".v12.3", followed by ".tmp" alone or by ".tmp" and two numbers. One number
    // ("save.bin.tmp.1"), a word, or another file's name is left alone. The write check file needs
    // its two numbers as well.
    const Entry entries[] = {
        {"save.bin.tmp", true},
        {"save.bin.tmp.4242.7", true},
        {"save.bin.v12.tmp.4242.8", true},
        {"save.bin.v12.3.tmp.1.1", true},
        {"prefs.json.tmp", true},
        {"prefs.json.tmp.1.99", true},
        {".jumpup-write-check.77.3", true},
        {"save.bin", false},
        {"prefs.json", false},
        {"save.bin.damaged", false},
        {"save.bin.v12", false},
        {"save.bin.tmp.mine", false},
        {"save.bin.tmp.1", false},
        {"save.bin.tmpx", false},
        {"other.tmp", false},
        {"other.tmp.1.2", false},
        {".jumpup-write-check", false},  // a name a user may have chosen
        {"analytics.jsonl", false},
    };
    for (const Entry& e : entries) writeText(dir / e.name, "x");
    std::filesystem::create_directory(dir / "save.bin.tmp.5.5");  // folders are never ours
    std::filesystem::create_symlink("/nonexistent", dir / "prefs.json.tmp.6.6");

    const std::vector<std::string> removed = removeLeftoverTemporaries(dir.path(), {"save.bin", "prefs.json"});
    // The returned list is asked here because exists() follows links: for a link to nothing it
    // says false whether the link is there or not.
    EXPECT_EQ(std::count(removed.begin(), removed.end(), "prefs.json.tmp.6.6"), 1) << "a link goes, not its target";
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(std::filesystem::exists(dir / e.name), !e.removed);
        // The list must agree with the disk: each removed name appears once, and a kept one does
        // not appear.
        EXPECT_EQ(std::count(removed.begin(), removed.end(), e.name), e.removed ? 1 : 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "save.bin.tmp.5.5"));
}

// A stale temporary of another process, a link or a FIFO at the old temporary's name: the
// write goes around them, and none is written through.
TEST(FileIoTest, AtomicWriteNeverOpensANameThatIsTaken) {
    TempFolder dir;
    const auto file = dir / "save.bin";
    writeText(dir / "victim", "keep");
    std::filesystem::create_symlink(dir / "victim", dir / "save.bin.tmp");
    // Has the form of a temporary with its two numbers. Opening a FIFO to write would wait for a
    // reader, so using this name could hang the test.
    ASSERT_EQ(::mkfifo((dir / "save.bin.tmp.1.1").c_str(), 0600), 0);
    std::string error;
    // Several writes in a row, so that each has to find a free name and none trips over the one
    // before.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(writeFileAtomically(file, "new " + std::to_string(i), &error)) << error;
    EXPECT_EQ(readWholeFile(file), "new 2");
    EXPECT_EQ(readWholeFile(dir / "victim"), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "save.bin.tmp"));
    // The link and the FIFO are still there, and the three writes added nothing but the file
    // itself.
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"save.bin", "save.bin.tmp", "save.bin.tmp.1.1", "victim"}));
}

}  // namespace
}  // namespace ju
