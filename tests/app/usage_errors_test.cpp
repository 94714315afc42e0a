// The jumpup command line as a tool: every usage error of every subcommand exits 2 with one line
// naming what was wrong; unreadable scripts and times past a day are refused, and bad lines are listed twenty at most.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "sim_process.h"

namespace ju::test {
namespace {

// Counts newline characters, so an error message passes as one line only when it ends in a
// newline: the same text unterminated would count 0.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

/// Runs a command line that must be refused: status 2, one line on standard error, nothing on
/// standard output.
SimRun runRefused(SimFolder& folder, const std::vector<std::string>& args) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    SimRun r = folder.jumpup(args);
    EXPECT_EQ(r.status, 2) << shown << r.err;
    EXPECT_EQ(lineCount(r.err), 1) << shown << r.err;
    EXPECT_TRUE(r.out.empty()) << shown << r.out;
    return r;
}

TEST(UsageErrors, EveryUsageErrorExitsTwoWithOneLineNamingTheOption) {
    SimFolder folder;
    const std::string good = folder.script("good.txt", "at 0 end\n");
    struct Case {
        std::vector<std::string> args;
        const char* containing;  ///< the option or argument the line names
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"sim", good, "--fps", "fast"}, "--fps"},
        {{"sim", good, "--seed"}, "--seed"},
        {{"sim", good, "--seed", "-1"}, "--seed: '-1'"},
        {{"sim", good, "--seed", "18446744073709551616"}, "--seed"},
        {{"sim", good, "--seed", "7x"}, "--seed"},
        {{"sim", good, "extra"}, "extra"},
        {{"sim", good, "one", "two"}, "not expected: one two ("},  // in the order typed
        {{"play", "--wobble", "a", "b"}, "jumpup play: The following arguments were not expected: --wobble a b ("},
        {{"sim", good, "--wobble"}, "--wobble"},
        {{"sim", "--autoplay", "two"}, "--autoplay"},
        {{"sim", "--autoplay", "1", "--seed", "-5"}, "--seed"},
        {{"sim", "--autoplay", "1", "--skill", "1.5"}, "--skill"},
        {{"play", "--seed", "-1"}, "--seed"},
        {{"play", "--width", "wide"}, "--width"},
        {{"play", "--mode", "racing"}, "--mode"},
        {{"play", "--screenshot", "shot.png", "--at", "nan"}, "--at"},
        {{"save"}, "subcommand"},
        {{"save", "load"}, "FILE"},
        {{"save", "new", (folder / "s.bin").string(), "--seed", "-2"}, "--seed"},
    };
    for (const Case& c : cases) {
        const SimRun r = runRefused(folder, c.args);
        EXPECT_NE(r.err.find(c.containing), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "s.bin"));
    // Help and version are answers, not errors.
    EXPECT_EQ(folder.jumpup({"sim", "--help"}).status, 0);
    EXPECT_EQ(folder.jumpup({"--version"}).status, 0);
}

// Each option checks its own value as the line is read: the refusal names the option and what it
// takes, and the values at the ends of each range are taken.
TEST(UsageErrors, EachOptionRefusesAValueOutsideWhatItTakes) {
    SimFolder folder;
    const std::string good = folder.script("good.txt", "at 0 end\n");
    const std::string shot = folder.script("shot.txt", "at 1 end\n");
    const std::vector<std::string> pastTheEnd = {
        "--screenshot", (folder / "shot.png").string(), "--at", "3", "--script", shot};
    auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    struct Case {
        std::vector<std::string> args;
        std::string line;    ///< the one line on standard error
        bool start = false;  ///< `line` is only its start
    };
    const Case cases[] = {
        {{"sim", good, "--fps", "0"}, "jumpup sim: --fps must be between 1 and 1000"},
        {{"sim", good, "--fps", "1001"}, "jumpup sim: --fps must be between 1 and 1000"},
        {{"sim", good, "--locale", "en US"}, "jumpup sim: --locale 'en US' is not a locale name such as en_US"},
        {{"sim", good, "--date", "2026-02-30"},
         "jumpup sim: --date '2026-02-30' is not a real date written YYYY-MM-DD"},
        {{"sim", "--autoplay", "0"}, "jumpup sim: --autoplay needs a number of matches of at least 1"},
        {{"sim", "--autoplay", "-3"}, "jumpup sim: --autoplay needs a number of matches of at least 1"},
        {{"sim", "--autoplay", "1", "--skill", "nan"}, "jumpup sim: --skill must be between 0 and 1"},
        {{"sim", "--autoplay", "1", "--skill", "1.01"}, "jumpup sim: --skill must be between 0 and 1"},
        {{"sim", "--autoplay", "1", "--mode", "racing"}, "jumpup sim: --mode: racing not in {contest,runner} (", true},
        {{"play", "--mode", "racing"}, "jumpup play: --mode: racing not in {contest,runner} (", true},
        {{"play", "--width", "63"}, "jumpup play: --width must be between 64 and 16384"},
        {{"play", "--height", "16385"}, "jumpup play: --height must be between 64 and 16384"},
        {{"play", "--at", "-1"}, "jumpup play: --at must be a game time from 0 to 1e14 seconds"},
        {{"play", "--at", "inf"}, "jumpup play: --at must be a game time from 0 to 1e14 seconds"},
        // the ends of a range are taken: the window's own check of the script speaks instead
        {with({"play", "--width", "64", "--height", "16384"}, pastTheEnd), "jumpup play: --at 3 is past the end", true},
    };
    for (const Case& c : cases) {
        const SimRun r = runRefused(folder, c.args);
        EXPECT_EQ(c.start ? r.err.substr(0, c.line.size()) : r.err, c.start ? c.line : c.line + "\n");
    }
    const SimRun fastest = folder.jumpup({"sim", good, "--fps", "1000", "--date", "2028-02-29", "--trace", "-"});
    EXPECT_EQ(fastest.status, 0) << fastest.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
}

// "jumpup --fullscreen" plays as "jumpup play --fullscreen" does: the window's options need no
// subcommand in front of them (these stop before a window opens, on a value or a script).
TEST(UsageErrors, WithoutASubcommandTheWindowsOptionsAreReadAsPlays) {
    SimFolder folder;
    const std::string script = folder.script("shot.txt", "at 1 end\n");
    const std::vector<std::string> shot = {"--screenshot", (folder / "shot.png").string(), "--at", "3", "--script",
                                           script};
    struct Case {
        std::vector<std::string> args;
        const char* line;  ///< the start of the one line on standard error
    };
    const Case cases[] = {
        {{"--width", "wide"}, "jumpup play: Could not convert: --width = wide"},
        {{"--mode", "racing"}, "jumpup play: --mode: racing not in {contest,runner}"},
        {shot, "jumpup play: --at 3 is past the end of the script"},
    };
    for (const Case& c : cases) {
        const SimRun alone = folder.jumpup(c.args);
        std::vector<std::string> withPlay = c.args;
        withPlay.insert(withPlay.begin(), "play");
        const SimRun played = folder.jumpup(withPlay);
        EXPECT_EQ(alone.status, 2) << c.args.front() << ": " << alone.err;
        EXPECT_EQ(alone.err.rfind(c.line, 0), 0u) << alone.err;
        EXPECT_EQ(alone.err, played.err);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
}

TEST(UsageErrors, HelpListsTheSubcommandsByName) {
    SimFolder folder;
    const SimRun r = folder.jumpup({"--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    size_t last = 0;
    // The newline, indent and trailing space match a name only as its own entry in the list, not
    // as a word inside a description. Each search starts from the beginning of the text, so the
    // growing positions are what prove the order.
    for (const char* name : {"\n  content ", "\n  play ", "\n  save ", "\n  sim "}) {
        const size_t at = r.out.find(name);
        ASSERT_NE(at, std::string::npos) << name << " missing from:\n" << r.out;
        EXPECT_GT(at, last) << name << " out of order in:\n" << r.out;
        last = at;
    }
}

TEST(UsageErrors, AScriptThatCannotBeReadIsAnErrorNamingItsPath) {
    SimFolder folder;
    std::filesystem::create_directories(folder / "scripts.d");
    const std::string unreadable = folder.script("locked.txt", "at 0 end\n");
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    // Root can read a file whatever its permission bits. The script has text in it, so a non-empty
    // read means the bits did not hold here and the permission case below would not fail as
    // expected.
    const bool rootReadsAnyway = !readFile(unreadable).empty();
    struct Case {
        std::string path;
        const char* why;
    };
    const std::string fifo = (folder / "pipe.txt").string();
    // Asserted because without the pipe its case would meet a missing path instead. Mode 0600 lets
    // the owner read it, so permissions cannot be the reason for the refusal.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<Case> cases = {{(folder / "scripts.d").string(), "it is a folder"},
                               {fifo, "it is a FIFO"},  // refused without waiting for a writer
                               {(folder / "missing.txt").string(), "it does not exist"}};
    if (!rootReadsAnyway) cases.push_back({unreadable, "Permission denied"});
    for (const Case& c : cases) {
        const SimRun r = folder.sim({c.path});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("'" + c.path + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_TRUE(r.records.empty());
    }
}

TEST(UsageErrors, ATimeBeyondADayIsRefusedWithItsLine) {
    SimFolder folder;
    const std::string script = folder.script("far.txt", "at 1 dump\nat 1e14 end\n");
    const SimRun r = folder.sim({script});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(script + ":2: time 1e14 is later than a script may play (a day, 86400 s)"), std::string::npos)
        << r.err;
    EXPECT_TRUE(r.records.empty());  // nothing ran, not even the first dump
}

TEST(UsageErrors, AScriptOfBadLinesGivesTwentyEscapedLinesAndACount) {
    SimFolder folder;
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "\x1b[2Jwig\agle\r\n";
    const std::string script = folder.script("bad.txt", text);
    const SimRun r = folder.sim({script});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 21) << r.err.substr(0, 400);
    EXPECT_NE(r.err.find(script + ":1: unknown command '\\x1b[2Jwig\\x07gle'"), std::string::npos)
        << r.err.substr(0, 400);
    EXPECT_NE(r.err.find(script + ": 4980 more errors not listed"), std::string::npos) << r.err.substr(0, 2000);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw escape reaches the terminal";
    EXPECT_EQ(r.err.find('\a'), std::string::npos);
}

}  // namespace
}  // namespace ju::test
