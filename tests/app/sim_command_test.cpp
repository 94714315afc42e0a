// `jumpup sim` as a command: exit statuses, messages, options, data folders and determinism.

#include <gtest/gtest.h>

#include "sim_process.h"

namespace ju::test {
namespace {

// Treats `jumpup sim` as a shell user would: scripts are written into a SimFolder, the command is
// run, and its status, messages, trace and leftover files are checked. Mistakes in the script or
// options must end with status 2, a failure to write the trace with 1. Later tests run the command
// several times in one folder to compare traces and to see what a data folder carries from one
// launch to the next.
TEST(SimCommand, ScriptErrorsAreReportedWithTheirLinesAndNothingRuns) {
    SimFolder folder;
    const std::string script = folder.script("bad.txt", "seed 1\nat 1 dump\nat 0.5 click A\nat 2 hop\n");
    const SimRun r = folder.sim({script, "--data-dir", (folder / "data").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find(script + ":3: time goes back"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(script + ":4: unknown command 'hop'"), std::string::npos) << r.err;
    // The script is checked before the data folder is made, so a refused run leaves no trace of
    // itself on disk.
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));

    const SimRun scene = folder.sim({folder.script("scene.txt", "\nscene Atlantis\n")});
    EXPECT_EQ(scene.status, 2);
    EXPECT_NE(scene.err.find("scene.txt:2: unknown scene 'Atlantis'"), std::string::npos) << scene.err;

    struct Case {
        std::vector<std::string> options;
        const char* containing;
    };
    // 2025 is not a leap year, so the date has the right form but does not exist.
    const Case cases[] = {
        {{"--date", "2025-02-29"}, "--date"},
        {{"--fps", "0"}, "--fps"},
        {{"--locale", "en US"}, "--locale"},
    };
    // The script itself is valid, so status 2 can come only from the option added to it.
    const std::string good = folder.script("good.txt", "at 0 end\n");
    for (const Case& c : cases) {
        std::vector<std::string> args{good};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const SimRun bad = folder.sim(args);
        EXPECT_EQ(bad.status, 2) << c.containing;
        EXPECT_NE(bad.err.find(c.containing), std::string::npos) << bad.err;
    }
    EXPECT_EQ(folder.sim({(folder / "missing.txt").string()}).status, 2);
}

TEST(SimCommand, AnUnwritableTraceIsAnInternalFailure) {
    SimFolder folder;
    // The folders above the trace file do not exist, so it cannot be opened.
    const SimRun r =
        folder.sim({folder.script("s.txt", "at 0 end\n"), "--trace", (folder / "no/such/dir/t.jsonl").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write the trace"), std::string::npos);
}

TEST(SimCommand, TheSameScriptGivesTheSameTraceByteForByte) {
    SimFolder folder;
    const std::string script = scenarioPath("demo_buttons_and_cover.txt");
    const SimRun first = folder.sim({script, "--trace", (folder / "a.jsonl").string(), "--seed", "3"});
    const SimRun second = folder.sim({script, "--trace", (folder / "b.jsonl").string(), "--seed", "3"});
    const SimRun toStdout = folder.sim({script, "--trace", "-", "--seed", "3"});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(first.out.empty());
    const std::string a = readFile(folder / "a.jsonl");
    // Two empty files would also compare equal, so the trace must have content before the
    // comparison means anything.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, readFile(folder / "b.jsonl"));
    EXPECT_EQ(a, toStdout.out);
}

TEST(SimCommand, ADataFolderIsKeptAcrossRunsAndTheTemporaryOneIsRemoved) {
    SimFolder folder;
    const std::string data = (folder / "data").string();
    const SimRun typed =
        folder.sim({folder.script("type.txt", "scene UiDemo\nat 0 type NameField Ann\n"), "--data-dir", data});
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "prefs.json"));
    // A second launch on the same folder finds what the first one stored.
    const SimRun again = folder.sim({folder.script("look.txt", "at 0 end\n"), "--data-dir", data});
    ASSERT_EQ(again.status, 0) << again.err;
    // The last record of the trace carries the store as it stood at the end. This script types
    // nothing, so "Ann" can come only from the first launch.
    EXPECT_EQ(again.records.back()["store"]["DemoPlayerName"]["value"], "Ann");

    // Without --data-dir the run starts empty and leaves nothing behind.
    const SimRun hermetic = folder.sim({folder.script("look2.txt", "at 0 end\n")});
    ASSERT_EQ(hermetic.status, 0) << hermetic.err;
    // The run with --data-dir stored a name in this same SimFolder, so an empty store shows that
    // the run without the option does not pick up that data.
    EXPECT_TRUE(hermetic.records.back()["store"].empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
}

}  // namespace
}  // namespace ju::test
