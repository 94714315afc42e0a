// What the tools' exit status and messages say when the data folder takes no file, and when the
// locale is one the game does not know.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim_process.h"

namespace ju::test {
namespace {

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// /proc/self is a folder no one, root included, can make a file in.
TEST(ExitStatus, ADataFolderThatTakesNoFileStopsSimAndSaveWithOneLineNamingIt) {
    SimFolder folder;
    const std::string script = folder.script("s.txt", "at 0.5 dump\nat 1 end\n");
    const std::string locked = "/proc/self";
    const std::vector<std::vector<std::string>> commands = {
        {"sim", script, "--data-dir", locked},
        {"sim", "--autoplay", "1", "--data-dir", locked},
        {"save", "new", locked + "/save.bin"},
        {"save", "load", locked + "/save.bin"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const SimRun r = folder.jumpup(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("the data folder '" + locked + "' cannot be written"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "nothing played or printed";
    }
}

TEST(ExitStatus, AnUnknownLocalePlaysAsEnUsWithOneWarning) {
    SimFolder folder;
    const std::string script = scenarioPath("contest_match_to_result_page.txt");
    const SimRun usual = folder.sim({script, "--locale", "en_US"});
    ASSERT_EQ(usual.status, 0) << usual.err;
    ASSERT_EQ(usual.err, "");
    for (const char* locale : {"zz", "C", "xx_YY"}) {
        SCOPED_TRACE(locale);
        const SimRun r = folder.sim({script, "--locale", locale});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(std::string("warning: the locale '") + locale + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("using en_US"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, usual.out) << "the scores grouped as in en_US";
    }
}

// The window is never opened for these: the script is read first.
TEST(ExitStatus, AScreenshotPastTheScriptsEndIsAUsageError) {
    SimFolder folder;
    struct Case {
        std::string script;
        const char* at;
        const char* end;  ///< the end the message names
    };
    const Case cases[] = {
        {"at 1 dump\nat 5 end\n", "5.5", "at 5 s"},
        {"at 1 dump\nat 2 dump\n", "3.25", "at 3 s"},  // no end: one second past the last command
        {"seed 3\n", "1.5", "at 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string script = folder.script("shot.txt", c.script);
        const SimRun r =
            folder.jumpup({"play", "--screenshot", (folder / "shot.png").string(), "--at", c.at, "--script", script});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(std::string("--at ") + c.at + " is past the end of the script '" + script + "' " + c.end),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
    }
}

}  // namespace
}  // namespace ju::test
