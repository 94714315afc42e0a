#include "platform/file_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/app_setup.h"
#include "platform/engine.h"
#include "platform/fileio.h"
#include "platform/log.h"
#include "temp_folder.h"
#include "test_disk.h"

namespace ju {
namespace {

using test::TempFolder;
using test::TestDisk;

// The disk stops answering while the game saves every frame: the frames go on, the saves of one
// file wait as one write of the newest bytes, and quitting waits until they are on the disk.
TEST(FileWriterTest, FramesDoNotWaitForASlowDiskAndQuitWaitsForTheWriter) {
    TempFolder dir;
    Engine engine;
    std::string error;
    ASSERT_TRUE(openDataFolder(engine, dir.path(), &error)) << error;
    engine.fileWriter().startThread();
    TestDisk disk("", 0);
    disk.hold();

    for (int frame = 0; frame < 120; ++frame) {
        engine.prefs().setInt("frame", frame);
        engine.prefs().flush();  // a save every frame, as a scene change would make
        engine.runFrame();
        // The writer takes the first save into the stuck disk before the game goes on.
        if (frame == 0) disk.waitForWrites(1);
        ASSERT_EQ(disk.writes(), 1) << "frame " << frame;
    }
    EXPECT_FALSE(readWholeFile(dir / "prefs.json").has_value()) << "nothing reached the disk yet";
    disk.release();
    engine.shutdown();
    EXPECT_FALSE(disk.timedOut()) << "a frame waited for the disk";
    EXPECT_EQ(disk.writes(), 2) << "the stuck save, then one of the newest bytes";
    Prefs reread;
    Log log;
    reread.open(dir / "prefs.json", log);
    EXPECT_EQ(reread.getInt("frame"), 119);
}

TEST(FileWriterTest, SavesOfOneFrameAreOneWriteAndFilesGoInTheirOrder) {
    TempFolder dir;
    FileWriter writer;
    writer.startThread();
    std::vector<std::string> outcomes;
    const int a = writer.open(dir / "a", [&](const WriteOutcome& o) { outcomes.push_back(o.ok ? "a" : o.error); });
    const int b = writer.open(dir / "b", [&](const WriteOutcome& o) { outcomes.push_back(o.ok ? "b" : o.error); });
    const TestDisk disk("", 0);
    for (int i = 0; i < 5; ++i) {
        writer.write(b, "b" + std::to_string(i));
        writer.write(a, "a" + std::to_string(i));
    }
    writer.endFrame();
    writer.finish();
    EXPECT_EQ(disk.writes(), 2);
    EXPECT_EQ(readWholeFile(dir / "a"), "a4");
    EXPECT_EQ(readWholeFile(dir / "b"), "b4");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"a", "b"})) << "delivered by slot, on this thread";
}

TEST(FileWriterTest, AFailedWriteReachesItsOwnerAndWithoutAThreadAtOnce) {
    TempFolder dir;
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "writer thread" : "no thread");
        FileWriter writer;
        if (threaded) writer.startThread();
        std::vector<WriteOutcome> outcomes;
        const int slot = writer.open(dir / "save.bin", [&](const WriteOutcome& o) { outcomes.push_back(o); });
        {
            const TestDisk full("save.bin", ENOSPC);
            EXPECT_EQ(writer.write(slot, "x"), threaded) << "handed over, or written now";
            EXPECT_EQ(outcomes.size(), threaded ? 0u : 1u);
            writer.finish();
        }
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_FALSE(outcomes[0].ok);
        EXPECT_NE(outcomes[0].error.find((dir / "save.bin").string()), std::string::npos) << outcomes[0].error;
        EXPECT_FALSE(readWholeFile(dir / "save.bin").has_value());
    }
}

}  // namespace
}  // namespace ju
