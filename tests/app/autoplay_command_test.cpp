// `jumpup sim --autoplay`: the bot's command line, its output and its exit status.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sim_process.h"

namespace ju::test {
namespace {

// Runs the built executable through the shell and checks the bot's text, error stream and exit
// status. Each test makes its own SimFolder and hands it to autoplay(), which sends both streams
// to files there and reads them back into an AutoplayRun. A later run in the same folder
// overwrites those files, so tests compare the returned strings. Two tests cover play in the
// contest and runner modes, and the last covers refused options.
struct AutoplayRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs `jumpup sim ARGS` in the folder (its tmp/ as TMPDIR); the output is text, not a trace.
AutoplayRun autoplay(const SimFolder& folder, const std::vector<std::string>& args) {
    // JUMPUP_EXE must be a string literal, as it is joined to its neighbours at compile time.
    // Single quotes keep spaces in paths and arguments intact, so neither may contain a single
    // quote itself.
    std::string command = "TMPDIR='" + (folder / "tmp").string() + "' '" JUMPUP_EXE "' sim";
    for (const auto& a : args) command += " '" + a + "'";
    command += " >'" + (folder / "out.txt").string() + "' 2>'" + (folder / "err.txt").string() + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: an exit with 2 has to be unpacked to
    // give 2. Anything but a normal exit becomes -1, which no test here expects.
    return AutoplayRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(folder / "out.txt"),
                       readFile(folder / "err.txt")};
}

TEST(AutoplayCommand, TheSameSeedPrintsTheSameTextAndEveryTryIsScored) {
    SimFolder folder;
    const AutoplayRun a = autoplay(folder, {"--autoplay", "2", "--seed", "1"});
    const AutoplayRun b = autoplay(folder, {"--autoplay", "2", "--seed", "1"});
    // Seed and skill both change here, so the differing text does not tell which of them caused
    // it.
    const AutoplayRun other = autoplay(folder, {"--autoplay", "2", "--seed", "2", "--skill", "0.3"});
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
    EXPECT_NE(a.out, other.out);
    EXPECT_NE(a.out.find("match 1, level 1\n"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("  level 1 try 4: you "), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("summary: "), std::string::npos);
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_TRUE(a.err.empty()) << a.err;
    EXPECT_NE(a.out.find("match 2, level "), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("summary: 2 matches, "), std::string::npos) << a.out;
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));  // the hermetic data folder is gone
}

TEST(AutoplayCommand, TheRunnerModePrintsOneLinePerRunAndTheSameTextForTheSameSeed) {
    SimFolder folder;
    const AutoplayRun a = autoplay(folder, {"--autoplay", "3", "--mode", "runner", "--seed", "4"});
    const AutoplayRun b = autoplay(folder, {"--autoplay", "3", "--mode", "runner", "--seed", "4"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_TRUE(a.err.empty()) << a.err;
    EXPECT_EQ(a.out, b.out);
    std::istringstream lines(a.out);
    std::vector<std::string> read;
    for (std::string line; std::getline(lines, line);) read.push_back(line);
    // Three runs and one summary make four lines. This has to be an ASSERT, because read[0] to
    // read[3] are indexed below.
    ASSERT_EQ(read.size(), 4u) << a.out;
    for (int i = 0; i < 3; ++i) {
        const std::string& line = read[static_cast<size_t>(i)];
        // rfind with position 0 can match only at the start, so this is a prefix test: for i = 0
        // the line must begin "run 1: distance ".
        EXPECT_EQ(line.rfind("run " + std::to_string(i + 1) + ": distance ", 0), 0u) << line;
        EXPECT_NE(line.find(" m, score "), std::string::npos) << line;
        EXPECT_NE(line.find(", coins "), std::string::npos) << line;
        EXPECT_NE(line.find(", hit a "), std::string::npos) << line;
    }
    EXPECT_EQ(read[3].rfind("summary: 3 runs, distance ", 0), 0u) << read[3];
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
}

TEST(AutoplayCommand, BadOptionsAreRefusedBeforeAnythingPlays) {
    SimFolder folder;
    // The skills 1.5 and -0.1 fall on either side of the allowed range.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--autoplay", "0"}, "at least 1"},
        {{"--autoplay", "1", "--skill", "1.5"}, "--skill must be between 0 and 1"},
        {{"--autoplay", "1", "--skill", "-0.1"}, "--skill must be between 0 and 1"},
        {{"--skill", "0.5", folder.script("s.txt", "at 0 end\n")}, "--skill is for --autoplay"},
        {{"--autoplay", "1", folder.script("t.txt", "at 0 end\n")}, "takes no SCRIPT"},
        {{"--autoplay", "1", "--mode", "tetris"}, "--mode: tetris not in {contest,runner}"},  // as play says it
        {{"--mode", "runner", folder.script("u.txt", "at 0 end\n")}, "--mode is for --autoplay"},
    };
    for (const auto& [args, message] : cases) {
        const AutoplayRun r = autoplay(folder, args);
        // Status 2 marks a usage error, and the empty output shows that no match was reported
        // before the refusal.
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_TRUE(r.out.empty()) << message;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace ju::test
