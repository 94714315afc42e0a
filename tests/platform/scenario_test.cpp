// The scenario player and its trace: when commands run, what they do, how a run ends, what a
// dump holds, and that the same run gives the same bytes.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless_session.h"
#include "platform/scenario.h"
#include "platform/scenario_player.h"
#include "platform/touch_input.h"
#include "platform/trace.h"
#include "temp_folder.h"
#include "ui_test_helpers.h"

namespace ju::test {
namespace {

using nlohmann::json;

/// A game component of the test stage: reads the store at start, counts clicks, notes touches.
class StageProbe final : public ComponentOf<StageProbe> {
public:
    // Dumps list the component's fields under this name, so the lookups of components/StageProbe
    // in the tests depend on it.
    static constexpr const char* k_className = "StageProbe";
    Object* twin = nullptr;
    float ratio = 0.1f;
    Vec3 spot{1.5f, -2.0f, 0.0f};
    std::vector<int32_t> numbers{1, 2};
    // Copied from the store in onStart, so a dump shows whether the script's presets were already
    // there by then.
    int32_t presetSeen = 0;
    int32_t clicks = 0;
    int32_t draw = 0;
    std::vector<std::string> touches;
    std::vector<std::string> jumpKey;
    float horizontal = 0.0f;
    bool focused = true;
    // Jump key state of the previous frame, used to notice changes. It is working state and is
    // left out of visitFields, so dumps do not show it.
    bool held = false;

    // Dumps get the component's values through this visit, so a new field that a test wants to
    // read from a dump must be added here.
    void visitFields(FieldVisitor& v) override {
        JU_FIELD(v, twin);
        JU_FIELD(v, ratio);
        JU_FIELD(v, spot);
        JU_FIELD(v, numbers);
        JU_FIELD(v, presetSeen);
        JU_FIELD(v, clicks);
        JU_FIELD(v, draw);
        JU_FIELD(v, touches);
        JU_FIELD(v, jumpKey);
        JU_FIELD(v, horizontal);
        JU_FIELD(v, focused);
    }
    void onStart() override {
        presetSeen = engine().prefs().getInt("Preset");
        // One draw from the engine's generator makes the seed visible in the dump: runs with equal
        // seeds must agree on it.
        draw = engine().random().rangeInt(0, 1000000);
        // A time scale of zero freezes game time while frames go on, which gives the tests a
        // paused game.
        if (engine().prefs().getInt("Pause") == 1) engine().time().setTimeScale(0.0f);
    }
    // Runs once a frame and copies the input state into fields. Touches are noted on each frame
    // they exist, but the jump key just when its state changes, both with the frame number, so
    // tests can tell exactly when input arrived.
    void onFrame() override {
        auto& input = engine().service<TouchInput>();
        horizontal = input.axis("Horizontal");
        focused = engine().app().focused();
        if (input.jumpKeyHeld() != held) {
            held = input.jumpKeyHeld();
            jumpKey.push_back(std::string(held ? "held@" : "released@") + std::to_string(engine().time().frameCount()));
        }
        // Indexed by the numeric value of the touch phase, so the words must stay in the order of
        // that enum.
        static const char* const phases[] = {"began", "moved", "stationary", "ended"};
        for (int i = 0; i < input.touchCount(); ++i)
            touches.push_back(std::string(phases[static_cast<int>(input.touch(i).phase)]) + "@" +
                              std::to_string(engine().time().frameCount()));
    }
};

// Builds the scene used by the player tests. Two objects share the name Twin and the probe points
// at the second, so a dump has to number them to tell them apart. The click handlers hold
// references to scene objects and are therefore valid just as long as the scene is.
void buildStage(Scene& s) {
    StageProbe& probe = s.createObject("Probe").addComponent<StageProbe>();
    s.createObject("Twin");
    probe.twin = &s.createObject("Twin");
    Object& canvas = makeCanvas(s, "Canvas");
    Object& play = makePanel(s, "Play", canvas, Vec2{360.0f, 1000.0f}, Vec2{200.0f, 100.0f});
    // The bound name gives scripts a second way to reach the button: "click Play" names the object
    // and "click PlayFunc" the function. Saving the count makes each click appear in the trace as
    // a store record.
    play.addComponent<Button>().onClick.bind("PlayFunc", [&probe] {
        ++probe.clicks;
        probe.engine().prefs().setInt("Clicks", probe.clicks);
    });
    Object& key = makePanel(s, "JumpKey", canvas, Vec2{600.0f, 200.0f}, Vec2{160.0f});
    key.addComponent<JumpKeyControl>();
    Object& hide = makePanel(s, "HideKeyButton", canvas, Vec2{360.0f, 600.0f}, Vec2{200.0f, 100.0f});
    hide.addComponent<Button>().onClick.bind("HideKey", [&key] { key.setActive(false); });
    Object& cover = makePanel(s, "Cover", canvas, Vec2{360.0f, 1000.0f}, Vec2{720.0f, 200.0f});
    // Cover lies over the whole of Play. While inactive it takes no clicks, and dumps list it with
    // active false.
    cover.setActive(false);
}

// The trace is kept twice: as raw text, for comparing bytes and number formatting, and as one
// parsed value per line, for looking up fields.
struct Played {
    ScenarioOutcome outcome;
    std::string text;
    std::vector<json> records;
    /// records of one kind
    std::vector<json> of(const std::string& ev) const {
        // Matching records are copied in trace order, so an index into the result is the n-th
        // record of that kind.
        std::vector<json> out;
        for (const json& r : records)
            if (r["ev"] == ev) out.push_back(r);
        return out;
    }
};

// Plays a script on the stage through runScenario. Parse errors fail the calling test, so scripts
// that are meant to be wrong need another route.
Played run(const std::string& script, ScenarioOptions options = {}) {
    TempFolder folder;
    // A folder chosen by the caller is kept; otherwise the run gets a temporary one that lives
    // until this function returns.
    if (options.dataFolder.empty()) options.dataFolder = folder.path();
    const ScenarioParse parsed = parseScenario(script);
    EXPECT_TRUE(parsed.ok());
    std::ostringstream out;
    const GameEntry game{[](Engine& e) { e.registerScene("Stage", buildStage); }, "Stage"};
    Played r;
    r.outcome = runScenario(parsed.script, options, game, out);
    r.text = out.str();
    std::istringstream lines(r.text);
    // The trace holds one JSON value per line. A line that is not valid JSON makes parse throw,
    // which fails the test.
    for (std::string line; std::getline(lines, line);) r.records.push_back(json::parse(line));
    return r;
}

TEST(ScenarioPlayer, CommandsRunOnTheFirstFrameAtOrPastTheirTimeInScriptOrder) {
    const Played r = run("at 0 dump\nat 0.1 click Play\nat 0.1 click PlayFunc\nat 0.105 dump\nat 0.5 end\n");
    const auto inputs = r.of("input");
    // Five echoes, since dump and end are echoed like the clicks.
    ASSERT_EQ(inputs.size(), 5u);
    EXPECT_EQ(inputs[0]["f"], 0);
    EXPECT_EQ(inputs[1]["f"], 6);  // 0.1 s is exactly frame 6 at 60 fps
    EXPECT_EQ(inputs[1]["line"], 2);
    EXPECT_EQ(inputs[2]["f"], 6);
    EXPECT_EQ(inputs[2]["line"], 3);
    EXPECT_EQ(inputs[3]["f"], 7);  // 0.105 s: the next frame
    // Each click's effect follows its own echo.
    const auto stores = r.of("store");
    // Two clicks in one frame are both counted, so the second store record holds 2.
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[1]["value"], 2);

    // At 50 frames a second, 0.1 s is frame 5. 0.11 s would be frame 5.5, so that command waits
    // for frame 6.
    ScenarioOptions fifty;
    fifty.framesPerSecond = 50;
    const Played slow = run("at 0.1 dump\nat 0.11 end\n", fifty);
    EXPECT_EQ(slow.of("input")[0]["f"], 5);
    EXPECT_EQ(slow.of("input")[1]["f"], 6);
}

// At 60 frames a second the end command runs in frame 60. Its echo is the second to last record
// and the dump closes the trace.
TEST(ScenarioPlayer, AnEndStopsAfterItsFrameWithAFinalDump) {
    const Played r = run("at 1 end\n");
    ASSERT_EQ(r.outcome.status, ScenarioOutcome::Status::Completed);
    const json& last = r.records.back();
    EXPECT_EQ(last["ev"], "dump");
    EXPECT_EQ(last["f"], 60);
    EXPECT_EQ(r.records[r.records.size() - 2]["cmd"], "end");
}

// The last command is at 0.5, so the run stops at 1.5. An empty script counts from zero and stops
// at 1.0.
TEST(ScenarioPlayer, WithoutEndARunLastsOneSecondPastItsLastCommand) {
    const Played r = run("at 0.5 dump\n");
    EXPECT_EQ(r.records.back()["ev"], "dump");
    EXPECT_EQ(r.records.back()["u"], 1.5);
    EXPECT_EQ(r.records.back()["t"], 1.5);
    const Played empty = run("");
    EXPECT_EQ(empty.records.back()["u"], 1.0);
}

// Scaled time stays at 0 here, so a run that waited for it would not finish.
TEST(ScenarioPlayer, APausedGameEndsOnUnscaledTime) {
    const Played r = run("store int Pause 1\nat 0.5 dump\n");
    EXPECT_EQ(r.records.back()["u"], 1.5);
    EXPECT_EQ(r.records.back()["t"], 0);
}

// The two store records come ahead of the scene record, and the probe finds 7 when it starts. A
// preset written after the load could come too late for components that read the store in onStart.
TEST(ScenarioPlayer, StoreDirectivesAreInPlaceBeforeTheFirstScene) {
    const Played r = run("store int Preset 7\nstore string Name  Ann\nat 0 end\n");
    ASSERT_GE(r.records.size(), 3u);
    EXPECT_EQ(r.records[0]["ev"], "store");
    EXPECT_EQ(r.records[1]["value"], " Ann");
    EXPECT_EQ(r.records[2]["ev"], "scene");
    EXPECT_EQ(r.records.back()["components"]["StageProbe"]["presetSeen"], 7);
}

TEST(ScenarioPlayer, ADumpListsTheStoreTheObjectsAndEveryGameComponentsFields) {
    const Played r = run("store float Volume 0.1\nat 0 end\n");
    const json& dump = r.records.back();
    EXPECT_EQ(dump["scene"], "Stage");
    EXPECT_EQ(dump["store"]["Volume"]["type"], "float");
    // JSON numbers are read as doubles, and the double 0.1 is not equal to 0.1f, so the value is
    // converted back to float before comparing.
    EXPECT_EQ(dump["store"]["Volume"]["value"].get<float>(), 0.1f);  // reads back as the same float
    EXPECT_TRUE(dump["objects"].contains("Twin#2"));
    EXPECT_EQ(dump["objects"]["Cover"]["active"], false);
    const json& probe = dump["components"]["StageProbe"];
    EXPECT_EQ(probe["twin"], "Twin#2");
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(probe["numbers"], (json{1, 2}));
    EXPECT_EQ(probe["spot"], (json{1.5, -2.0, 0.0}));
    // Only game components: the canvas, images and buttons are not listed.
    EXPECT_EQ(dump["components"].size(), 1u);
    // Floats are their shortest text; keys come sorted.
    EXPECT_NE(r.text.find("\"ratio\":0.1,"), std::string::npos);
    EXPECT_NE(r.text.find("{\"type\":\"float\",\"value\":0.1}"), std::string::npos);
}

// A target that does not exist is a miss, not a failure: it is echoed with hit false and the
// script goes on to its end.
TEST(ScenarioPlayer, AClickLandsOnWhateverCoversTheButton) {
    const Played r = run("at 0 click PlayFunc\nat 0 click Missing\nat 0.5 end\n", {});
    const auto inputs = r.of("input");
    EXPECT_EQ(inputs[0]["hit"], true);
    EXPECT_EQ(inputs[0]["target"], "Play");
    EXPECT_EQ(inputs[1]["hit"], false);
    EXPECT_EQ(r.records.back()["components"]["StageProbe"]["clicks"], 1);
}

// Hiding the key in frame 6 releases it though the finger is still down. The lift at 0.2 s, frame
// 12, then adds no entry to jumpKey, and neither does the press at 0.3 s.
TEST(ScenarioPlayer, HidingTheHeldJumpKeyReleasesItAndTheLaterLiftDoesNothing) {
    const Played r = run("at 0 jump down\nat 0.1 click HideKey\nat 0.2 jump up\nat 0.3 jump down\nat 0.4 end\n");
    EXPECT_EQ(r.records.back()["components"]["StageProbe"]["jumpKey"], (json{"held@0", "released@6"}));
    const auto inputs = r.of("input");
    EXPECT_EQ(inputs[0]["target"], "JumpKey");
    EXPECT_EQ(inputs[2]["hit"], true);   // the finger was still down, though it reached nothing
    EXPECT_EQ(inputs[3]["hit"], false);  // no active jump key to press
}

// The command at 0.1 s starts in frame 6 and the gesture takes one frame for each step, so it
// outlasts the frame of its command.
TEST(ScenarioPlayer, ASwipeIsDownMoveAndUpOnThreeFrames) {
    const Played r = run("at 0.1 swipe right\nat 0.5 end\n");
    const json& touches = r.records.back()["components"]["StageProbe"]["touches"];
    EXPECT_EQ(touches, (json{"began@6", "moved@7", "ended@8"}));
}

TEST(ScenarioPlayer, TheSameRunGivesTheSameBytesAndTheSeedOptionWins) {
    const std::string script = "seed 5\nat 0 click Play\nat 0.3 swipe up\nat 0.6 dump\n";
    const Played a = run(script);
    const Played b = run(script);
    EXPECT_EQ(a.text, b.text);
    ScenarioOptions other;
    // Set in the options, 6 takes the place of the script's seed 5, and the probe's draw changes
    // with it.
    other.seed = 6;
    const Played c = run(script, other);
    EXPECT_NE(a.records.back()["components"]["StageProbe"]["draw"],
              c.records.back()["components"]["StageProbe"]["draw"]);
    ScenarioOptions same;
    same.seed = 5;
    // This script says 9 and the option says 5, yet the bytes must equal those of the first run.
    // The trace therefore cannot contain the script's own seed line.
    EXPECT_EQ(run("seed 9\nat 0 click Play\nat 0.3 swipe up\nat 0.6 dump\n", same).text, a.text);
}

TEST(ScenarioPlayer, AnUnknownStartSceneIsAScriptErrorAndNothingRuns) {
    TempFolder folder;
    ScenarioOptions options;
    // Names a subfolder that does not exist yet, so the check at the end can tell whether the run
    // created it.
    options.dataFolder = folder / "data";
    const ScenarioParse parsed = parseScenario("seed 1\nscene Nowhere\nat 0 end\n");
    std::ostringstream out;
    const GameEntry game{[](Engine& e) { e.registerScene("Stage", buildStage); }, "Stage"};
    const ScenarioOutcome outcome = runScenario(parsed.script, options, game, out);
    ASSERT_EQ(outcome.status, ScenarioOutcome::Status::ScriptError);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.errors[0].line, 2);
    EXPECT_TRUE(out.str().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

/// The stage played by the player alone, as the window plays a script: the dump at the end and
/// the frames it took.
struct PlayedBare {
    json dump;
    int64_t frames = 0;
    std::string trace;
};

// Plays a script without runScenario: it opens the session, presets the store, loads the scene and
// then runs frames. The store must be preset before the first frame, since the probe reads it in
// onStart. The engine seed is fixed at 3, so the traced and untraced plays make the same draw.
PlayedBare playBare(const std::string& text, bool traced) {
    TempFolder folder;
    const ScenarioParse parsed = parseScenario(text);
    EXPECT_TRUE(parsed.ok());
    Engine engine(EngineConfig{GameTime::k_framesPerSecond, 3});
    std::string problem;
    EXPECT_TRUE(openSession(engine, folder.path(), "en_US", {}, problem)) << problem;
    presetStore(engine.prefs(), parsed.script);
    engine.registerScene("Stage", buildStage);
    // The script used here names no scene, so the entry's "Stage" is taken. The entry's
    // registration function is null because the scene has just been registered by hand.
    engine.loadScene(firstSceneOf(parsed.script, GameEntry{nullptr, "Stage"}));
    engine.applyPendingSceneChanges();
    std::ostringstream out;
    TraceWriter trace(engine, out);
    PlayedBare r;
    {
        // The scope ends the player before the dump is taken and the engine is shut down. Without
        // a trace the player gets null and has to play the script just the same.
        ScenarioPlayer player(engine, parsed.script, traced ? &trace : nullptr);
        // At least one frame runs before the first check. The loop then stops after an end
        // command, or once a script without one has settled.
        do engine.runFrame();
        while (!player.ended() && !player.settled());
    }
    // Asked for directly, the dump is returned and not written to the stream, so it is available
    // for the untraced play too while its trace stays empty.
    r.dump = trace.dump();
    r.frames = engine.time().frameCount();
    r.trace = out.str();
    engine.shutdown();
    return r;
}

TEST(ScenarioPlayer, AScriptDrivesTheGameTheSameWithOrWithoutATrace) {
    const std::string script =
        "store int Preset 4\n"
        "at 0 click PlayFunc\nat 0.1 jump down\nat 0.3 jump up\nat 0.4 axis horizontal -0.5\n"
        "at 0.5 swipe left\nat 0.6 focus lost\nat 0.7 click Play\nat 0.8 dump\nat 1 click HideKey\n";
    const PlayedBare traced = playBare(script, true);
    const PlayedBare bare = playBare(script, false);
    // Equal dumps alone would also pass if neither play had done anything, which is why the
    // effects are checked one by one below.
    EXPECT_EQ(traced.dump, bare.dump);
    EXPECT_EQ(traced.frames, bare.frames);
    // Both played every command: the store preset, the clicks, the key, the axis, the swipe and the focus.
    const json& probe = bare.dump["components"]["StageProbe"];
    EXPECT_EQ(probe["presetSeen"], 4);
    // One click goes by function name at 0 s and one by object name at 0.7 s. The second still
    // counts although focus was lost at 0.6 s.
    EXPECT_EQ(probe["clicks"], 2);
    // Pressed at 0.1 s, frame 6, and released at 0.3 s, frame 18. The key is hidden at 1 s, long
    // after its release, so that adds no third entry.
    EXPECT_EQ(probe["jumpKey"], (json{"held@6", "released@18"}));
    EXPECT_EQ(probe["horizontal"], -0.5);
    EXPECT_EQ(probe["focused"], false);
    EXPECT_EQ(bare.dump["objects"]["JumpKey"]["active"], false);
    EXPECT_EQ(bare.frames, 120);  // the last command ran in frame 60: the play settles a second later
    // Only the traced play wrote the echoes and the dump the script asked for.
    EXPECT_TRUE(bare.trace.empty());
    EXPECT_NE(traced.trace.find("\"cmd\":\"swipe\""), std::string::npos);
    EXPECT_NE(traced.trace.find("\"ev\":\"dump\""), std::string::npos);
}

// Widened to double, 0.1f is 0.10000000149011612, yet it must be written as 0.1: a value that is
// exactly a float gets its shortest float text. 1.0 / 60.0 is not a float and keeps full double
// digits. Negative zero keeps its sign, NaN becomes null, and a byte that is not valid UTF-8
// becomes the escaped replacement character while é passes through unchanged.
TEST(TraceJson, NumbersTextAndKeysAreWrittenTheSameWayEverywhere) {
    struct Case {
        json value;
        const char* text;
    };
    const Case cases[] = {
        {static_cast<double>(0.1f), "0.1"},
        {static_cast<double>(1.0f / 3.0f), "0.33333334"},
        {1.0 / 60.0, "0.016666666666666666"},  // a double that is not a float keeps its digits
        {static_cast<double>(-0.0f), "-0"},
        {std::nan(""), "null"},
        {550, "550"},
        {"line\nbreak \"q\" \x01", "\"line\\nbreak \\\"q\\\" \\u0001\""},
        {"bad \xff byte é", "\"bad \\ufffd byte é\""},
        {json{{"b", 1}, {"a", true}}, "{\"a\":true,\"b\":1}"},
    };
    for (const Case& c : cases) EXPECT_EQ(toJsonLine(c.value), c.text);
}

}  // namespace
}  // namespace ju::test
