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
    // One byte over the limit: 4 MiB is 4194304 bytes, so the file has 4194305, the number the log
    // message must show.
    const size_t size = dataFileCap(DataFileKind::Save) + 1;
    ju::test::writeText(saveFile(), test::recordAtVersion(11));
    // Growing the file fills it with zero bytes after a complete record, so its size is the only
    // reason to refuse it.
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
    // A plain read would wait on a FIFO that has no writer and would never reach the end of
    // /dev/zero, so the kind of file has to be found out before reading.
    const Case cases[] = {
        {"folder", [&] { std::filesystem::create_directory(saveFile()); }, "is a folder"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(saveFile().c_str(), 0600), 0); }, "is a FIFO"},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/zero", saveFile()); }, "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the link this removes the link itself and not the device it points to.
        std::filesystem::remove_all(saveFile());
        relaunch();
        c.make();
        // symlink_status does not follow links, so the later comparison shows that the link is
        // still a link and was not replaced by a regular file.
        const auto type = std::filesystem::symlink_status(saveFile()).type();

        PlayerData& data = create();
        EXPECT_EQ(data.characters, std::vector<std::string>{"Alley Tom"}) << "a new player in memory";
        EXPECT_EQ(data.missions.size(), 2u);
        EXPECT_EQ(std::filesystem::symlink_status(saveFile()).type(), type);
        EXPECT_FALSE(std::filesystem::exists(withSuffix(saveFile(), ".damaged")));
        // Exactly one warning in each case, which also needs relaunch() to start the log afresh.
        ASSERT_EQ(log().count(LogLevel::Warning), 1);
        EXPECT_TRUE(log().contains("'" + saveFile().string() + "' (it " + c.problem)) << log().records()[0].message;
    }
}

}  // namespace
}  // namespace ju::runner
