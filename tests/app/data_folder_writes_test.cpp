// What the tools do when the data folder holds something planted under a name the game writes
// (a FIFO, a link out of the folder, a folder), and when another game owns the folder.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "sim_process.h"
#include "temp_folder.h"

namespace ju::test {
namespace {

namespace fs = std::filesystem;

enum class Kind { Fifo, LinkOut, DanglingLinkOut, Folder };

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Fifo: return "a FIFO";
        case Kind::LinkOut: return "a link to a file outside";
        case Kind::DanglingLinkOut: return "a link to a missing file outside";
        case Kind::Folder: return "a folder";
    }
    return "";
}

/// What a bot run does with something planted under one name.
enum class Outcome {
    Kept,     ///< exit 0: the game writes around it or replaces its link
    Refused,  ///< exit 1, saying what was not saved
    Removed,  ///< exit 0, and it was taken away at start as a leftover temporary of ours
};

struct Case {
    const char* name;  ///< the name in the data folder
    const char* mode;  ///< the bot that writes it
    std::function<Outcome(Kind)> outcome;
};

TEST(DataFolderWrites, NothingPlantedUnderAWrittenNameStallsTheGameOrIsWrittenThrough) {
    const auto always = [](Outcome o) { return [o](Kind) { return o; }; };
    // A FIFO or a folder where a kept file goes is not the game's to replace: that file is not
    // saved. A link is read through (outside bytes that are no file of ours count as damaged and
    // the link is set aside) and replaced, never written through.
    const auto keptFile = [](Kind kind) {
        return kind == Kind::Fifo || kind == Kind::Folder ? Outcome::Refused : Outcome::Kept;
    };
    const auto temporary = [](Kind kind) { return kind == Kind::Folder ? Outcome::Kept : Outcome::Removed; };
    const Case cases[] = {
        {"analytics.jsonl", "contest", always(Outcome::Refused)},
        {"prefs.json", "contest", keptFile},
        {"save.bin", "runner", keptFile},
        {"prefs.json.tmp", "contest", temporary},
        {"save.bin.tmp", "runner", temporary},
        {".jumpup-write-check", "contest", always(Outcome::Kept)},
        {".jumpup-lock", "contest", always(Outcome::Kept)},
    };
    SimFolder folder;
    const fs::path outside = folder / "outside";
    const fs::path missing = folder / "missing-outside";
    for (const Case& c : cases) {
        for (Kind kind : {Kind::Fifo, Kind::LinkOut, Kind::DanglingLinkOut, Kind::Folder}) {
            SCOPED_TRACE(std::string(c.name) + " is " + kindName(kind));
            const fs::path data = folder / "data";
            fs::remove_all(data);
            fs::create_directory(data);
            writeText(outside, "the user's own file\n");
            fs::remove(missing);
            const fs::path planted = data / c.name;
            switch (kind) {
                case Kind::Fifo: ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0); break;
                case Kind::LinkOut: fs::create_symlink(outside, planted); break;
                case Kind::DanglingLinkOut: fs::create_symlink(missing, planted); break;
                case Kind::Folder: fs::create_directory(planted); break;
            }

            const SimRun r =
                folder.jumpup({"sim", "--autoplay", "1", "--mode", c.mode, "--data-dir", data.string()}, 60);
            const Outcome expected = c.outcome(kind);
            ASSERT_NE(r.status, 137) << "the game stalled";
            EXPECT_EQ(r.status, expected == Outcome::Refused ? 1 : 0) << r.err;
            EXPECT_NE(r.out.find("summary:"), std::string::npos) << "the bot played on";
            EXPECT_EQ(readFile(outside), "the user's own file\n") << "written through a link";
            EXPECT_FALSE(fs::exists(missing)) << "made through a link";
            if (expected == Outcome::Refused) {
                EXPECT_NE(r.err.find("could not be written"), std::string::npos) << r.err;
            }
            if (expected == Outcome::Removed) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(planted)));
            }
            if (kind == Kind::Fifo && expected != Outcome::Removed) {
                EXPECT_TRUE(fs::is_fifo(planted));
            }
            if (kind == Kind::Folder) {
                EXPECT_TRUE(fs::is_directory(planted));
            }
        }
    }
}

TEST(DataFolderWrites, TheWriteCheckLeavesAUsersFileOfItsNameAlone) {
    SimFolder folder;
    const fs::path data = folder / "data";
    fs::create_directory(data);
    writeText(data / ".jumpup-write-check", "mine");
    const SimRun r = folder.jumpup({"sim", "--autoplay", "1", "--data-dir", data.string()}, 60);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(data / ".jumpup-write-check"), "mine");
}

TEST(DataFolderWrites, ToolsOnAFolderAnotherGameOwnsStopWithOneLineNamingIt) {
    SimFolder folder;
    const fs::path data = folder / "data";
    fs::create_directory(data);
    const SimRun first = folder.jumpup({"save", "new", (data / "save.bin").string()});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string before = readFile(data / "save.bin");

    DataFolderLock other;
    std::string problem;
    ASSERT_EQ(other.acquire(data, &problem), DataFolderLock::Result::Owned) << problem;
    const std::string script = folder.script("s.txt", "at 0.5 dump\nat 1 end\n");
    const std::vector<std::vector<std::string>> commands = {
        {"sim", script, "--data-dir", data.string()},
        {"sim", "--autoplay", "1", "--data-dir", data.string()},
        {"sim", "--autoplay", "1", "--mode", "runner", "--data-dir", data.string()},
        {"save", "new", (data / "save.bin").string()},
        {"save", "load", (data / "save.bin").string()},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
        const SimRun r = folder.jumpup(args, 60);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("the data folder '" + data.string() + "' is in use by another game"), std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "") << "nothing played or printed";
    }
    EXPECT_EQ(readFile(data / "save.bin"), before);

    other.release();
    EXPECT_EQ(folder.jumpup({"save", "load", (data / "save.bin").string()}).status, 0) << "free again";
}

}  // namespace
}  // namespace ju::test
