#include "platform/fileio.h"

#include <gtest/gtest.h>

#include <functional>

#include "temp_folder.h"

namespace ju {
namespace {

using test::TempFolder;
using test::writeText;

TEST(FileIoTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempFolder dir;
    const auto file = dir / "save.json";
    writeText(file, "old contents that are longer than the new");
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
        {"temporary name is taken by a folder",
         [&] {
             writeText(file, "old");
             std::filesystem::create_directory(dir / "save.json.tmp");
         },
         file, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        std::filesystem::remove_all(dir / "save.json.tmp");
        c.arrange();

        std::string error;
        EXPECT_FALSE(writeFileAtomically(file, "new", &error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(readWholeFile(c.untouched), c.untouchedBytes);
        EXPECT_FALSE(std::filesystem::is_regular_file(dir / "save.json.tmp")) << "temporary left behind";
    }
}

TEST(FileIoTest, AtomicWriteIntoMissingFolderFails) {
    TempFolder dir;
    const auto file = dir / "missing" / "save.json";
    std::string error;
    EXPECT_FALSE(writeFileAtomically(file, "x", &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(FileIoTest, MoveAsideNumbersLaterCopiesAndKeepsEarlierOnes) {
    TempFolder dir;
    const auto file = dir / "prefs.json";
    const char* expectedNames[] = {"prefs.json.damaged", "prefs.json.damaged.1", "prefs.json.damaged.2"};
    for (int i = 0; i < 3; ++i) {
        writeText(file, "copy " + std::to_string(i));
        EXPECT_EQ(moveAside(file, ".damaged"), dir / expectedNames[i]);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readWholeFile(dir / expectedNames[i]), "copy " + std::to_string(i));

    EXPECT_EQ(moveAside(dir / "absent.json", ".damaged"), std::filesystem::path());
}

TEST(FileIoTest, ReadWholeFileOfMissingFileOrFolderIsNothing) {
    TempFolder dir;
    EXPECT_EQ(readWholeFile(dir / "absent"), std::nullopt);
    EXPECT_EQ(readWholeFile(dir.path()), std::nullopt);
    writeText(dir / "empty", "");
    EXPECT_EQ(readWholeFile(dir / "empty"), std::string());
}

}  // namespace
}  // namespace ju
