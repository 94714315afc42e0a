// Where jumpup finds its content: `--content DIR` on any command, else $JUMPUP_CONTENT, else the
// installed or source tree's; without any, one line names every place and the tools fail.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "run_tool.h"
#include "temp_folder.h"

namespace {

const std::string k_content = std::string(JUMPUP_SOURCE_DIR) + "/content";

TEST(ContentLookup, AChosenFolderOrTheEnvironmentIsUsedByEveryCommand) {
    ju::test::TempFolder folder;
    const std::string bundles = "'" + k_content + "/streaming/AssetBundles/Linux'";
    // before the subcommand, after it (on a nested one), and from the environment
    for (const std::string& arguments :
         {"--content '" + k_content + "' content check", "content check --content '" + k_content + "'"}) {
        const ju::test::ToolRun run = ju::test::runJumpup(arguments, folder / "err.txt");
        EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
        EXPECT_NE(run.out.find(bundles), std::string::npos) << arguments << ": " << run.out;
    }
    ::setenv("JUMPUP_CONTENT", k_content.c_str(), 1);
    const ju::test::ToolRun run = ju::test::runJumpup("content check", folder / "err.txt");
    ::unsetenv("JUMPUP_CONTENT");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(bundles), std::string::npos) << run.out;
}

// A folder without the content: sim (a script, the contest bot, the runner bot) and content check
// stop with status 1 and the one line; a chosen folder is the only place looked at.
TEST(ContentLookup, AFolderWithoutTheContentFailsWithOneLineNamingIt) {
    ju::test::TempFolder folder;
    const auto err = folder / "err.txt";
    const std::string empty = (folder / "empty").string();
    std::filesystem::create_directories(empty);
    const std::string script = std::string(JUMPUP_SOURCE_DIR) + "/content/scenarios/contest_clean_then_fall.txt";
    for (const std::string& command : {std::string("sim --autoplay 1 --mode runner"), std::string("sim --autoplay 1"),
                                       "sim '" + script + "'", std::string("content check")}) {
        const ju::test::ToolRun run = ju::test::runJumpup("--content '" + empty + "' " + command, err);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_NE(run.err.find("cannot find the game's content"), std::string::npos) << command << ": " << run.err;
        EXPECT_NE(run.err.find("--content '" + empty + "'"), std::string::npos) << command << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_EQ(run.err.find(k_content + "'"), std::string::npos) << "the source tree is not tried: " << run.err;
    }
}

}  // namespace
