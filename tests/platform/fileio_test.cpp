/*
 * Runs the file helpers against real files in temporary folders and checks both what they return
 * and what they leave on disk. A test puts files, folders or links in place, calls a helper, then
 * reads the folder back, because a lost old file or a stray leftover is as wrong as a bad return
 * value. The table-driven write test reuses one folder, so it has to clear its two names before
 * arranging the next case.
 */
#include "platform/fileio.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "temp_folder.h"

namespace ju {
namespace {

using test::TempFolder;
using test::writeText;

TEST(FileIoTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempFolder dir;
    const auto file = dir / "save.json";
    // The old text is longer than the new, so a write over it without truncation would leave a
    // tail and fail the comparison below.
    writeText(file, "old contents that are longer than the new");
    // The length is given because the text holds a null: 3 + 1 + 5 + 1 = 10 bytes. Built from the
    // pointer alone, the string would end after "new".
    const std::string bytes("new\0bytes\n", 10);

    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, bytes, &error)) << error;
    EXPECT_EQ(readWholeFile(file), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "save.json.tmp"));
}

// Each obstacle fails for root too, where a read-only folder would not.
TEST(FileIoTest, FailedAtomicWriteKeepsTheOldFile) {
    TempFolder dir;
    const auto file = dir / "save.json";

    struct Case {
        const char* name;
        // Runs after both names have been cleared. The lambdas hold file and dir by reference, so
        // the table must not outlive them.
        std::function<void()> arrange;
        std::filesystem::path untouched;  ///< what must still be there afterwards
        std::string untouchedBytes;
    };
    const Case cases[] = {
        {"target is a non-empty folder",
         [&] {
             // POSIX does not let a file be renamed over a folder, and the file inside shows
             // whether the folder was emptied to make room.
             std::filesystem::create_directory(file);
             writeText(file / "inside.txt", "keep me");
         },
         file / "inside.txt", "keep me"},
        {"temporary name is taken by a folder",
         [&] {
             writeText(file, "old");
             std::filesystem::create_directory(dir / "save.json.tmp");
         },
         file, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all takes a file, a folder with contents or an absent path alike, so it suits
        // what either case leaves behind as well as the first pass.
        std::filesystem::remove_all(file);
        std::filesystem::remove_all(dir / "save.json.tmp");
        c.arrange();

        std::string error;
        EXPECT_FALSE(writeFileAtomically(file, "new", &error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(readWholeFile(c.untouched), c.untouchedBytes);
        // Asks for a regular file rather than for existence, since in the second case the obstacle
        // folder still bears this name and is meant to stay.
        EXPECT_FALSE(std::filesystem::is_regular_file(dir / "save.json.tmp")) << "temporary left behind";
    }
}

TEST(FileIoTest, AtomicWriteIntoMissingFolderFails) {
    TempFolder dir;
    const auto file = dir / "missing" / "save.json";
    std::string error;
    EXPECT_FALSE(writeFileAtomically(file, "x", &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // The write must not create the parent folder on its own.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(FileIoTest, MoveAsideNumbersLaterCopiesAndKeepsEarlierOnes) {
    TempFolder dir;
    const auto file = dir / "prefs.json";
    const char* expectedNames[] = {"prefs.json.damaged", "prefs.json.damaged.1", "prefs.json.damaged.2"};
    for (int i = 0; i < 3; ++i) {
        // The previous pass moved the file away, so it is written anew, with its own number as
        // text to tell the copies apart.
        writeText(file, "copy " + std::to_string(i));
        EXPECT_EQ(moveAside(file, ".damaged"), dir / expectedNames[i]);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Read back after the last move, so that a later move which overwrote an earlier copy would
    // show.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readWholeFile(dir / expectedNames[i]), "copy " + std::to_string(i));

    // With nothing to move the result is an empty path, not an error.
    EXPECT_EQ(moveAside(dir / "absent.json", ".damaged"), std::filesystem::path());
}

// With every numbered name taken the newest copy still gets a name of its own, and no earlier
// copy is touched.
TEST(FileIoTest, MoveAsideNeverReplacesACopyWhenTheNumbersRunOut) {
    TempFolder dir;
    const auto file = dir / "prefs.json";
    writeText(dir / "prefs.json.damaged", "copy");
    // Together with the plain name this takes 1001 names, from ".damaged" to ".damaged.1000".
    for (int n = 1; n <= 1000; ++n) writeText(dir / ("prefs.json.damaged." + std::to_string(n)), "copy");

    std::set<std::filesystem::path> aside;
    // Two moves in quick succession: a name made from a coarse clock alone would come out the same
    // twice.
    for (const char* newest : {"newest", "newer still"}) {
        writeText(file, newest);
        const std::filesystem::path kept = moveAside(file, ".damaged");
        ASSERT_FALSE(kept.empty());
        EXPECT_TRUE(aside.insert(kept).second) << kept << " was used twice";
        // rfind from position 0 tests the start of the name. Taken names such as ".2" and ".20"
        // have this start too; reading the old copies back at the end rules those out.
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
    // This device never reports an end, so reading until the end would not finish. The link also
    // shows that the type is judged by what a link leads to.
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    std::filesystem::create_symlink(dir / "plain", dir / "link");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");

    struct Case {
        const char* name;
        Status status;
        const char* problem;  ///< a part of the message
    };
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
        // An empty problem is found in any string, so the rows that succeed ask nothing of the
        // message.
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
        EXPECT_EQ(read.bytes, c.status == Status::Read ? "bytes" : "");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));

    // Sparse files: the cap is checked before a byte is read.
    for (const DataFileKind kind :
         {DataFileKind::Preferences, DataFileKind::Save, DataFileKind::Script, DataFileKind::Bundle}) {
        const size_t cap = dataFileCap(kind);
        SCOPED_TRACE(cap);
        const auto file = dir / "big";
        writeText(file, "");
        // Grows the empty file to exactly the cap, which is still allowed; one byte more, below,
        // is refused and yields no bytes.
        std::filesystem::resize_file(file, cap);
        const DataFileRead whole = readDataFile(file, kind);
        EXPECT_EQ(whole.status, Status::Read);
        EXPECT_EQ(whole.bytes.size(), cap);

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
    // An empty file gives an empty string, which callers can tell apart from the nullopt of a file
    // that could not be read.
    EXPECT_EQ(readWholeFile(dir / "empty"), std::string());
}

}  // namespace
}  // namespace ju
