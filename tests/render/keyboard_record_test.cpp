// Keys press the on-screen control they stand for, as a finger would, and what the player did is
// written as a scenario script that the headless runner plays to the same store.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "headless_world.h"
#include "platform/app_setup.h"
#include "platform/object.h"
#include "platform/scenario.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "render/input_bridge.h"
#include "render/session_recorder.h"
#include "runner/data/player_data.h"
#include "runner/run/character_input_controller.h"
#include "scenes/game_scenes.h"
#include "sdl_events.h"
#include "temp_folder.h"

namespace {

using ju::render::InputBridge;
using ju::test::keyEvent;

// Feeds key events through an InputBridge into a headless game and checks the outcome in game
// objects, services and stored data. A queued key has no effect by itself: the world must step or
// simulate before a result is checked. KeyboardStage also records the session, so one test can
// replay its script in a second data folder and compare the two stores, while another checks that
// a key for a hidden button records no click. The runner and caret tests build their own worlds
// and attach no recorder.
class KeyboardStage : public ::testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-built
        // stage.
        ASSERT_TRUE(ju::openDataFolder(world.engine, folder / "window", &problem)) << problem;
        world.engine.prefs().setString("PlayerNameUpdate", "Alex");
        ju::scenes::registerGameScenes(world.engine);
        // Opened before the scene loads, so the recording covers the stage from its start. The 7
        // repeats the second argument that world is built with.
        ASSERT_TRUE(recorder.open(folder / "session.txt", world.engine, 7, "TopDownScene", &problem)) << problem;
        input.setRecorder(&recorder);
        world.engine.loadScene("TopDownScene");
        world.engine.applyPendingSceneChanges();
        world.step();
    }
    void key(SDL_Keycode k, bool down) { input.queue(keyEvent(k, down)); }
    // The object must exist, since a missing name would dereference null here.
    bool shown(const char* name) { return world.engine.findObject(name)->activeInHierarchy(); }

    // Members are destroyed in reverse order: input goes before the recorder and engine it was
    // given, and the folder goes last.
    ju::test::TempFolder folder;
    ju::test::HeadlessWorld world{60, 7};
    ju::render::SessionRecorder recorder;
    InputBridge input{world.engine};
};

TEST_F(KeyboardStage, KeysPlayACleanTryThatTheHeadlessRunnerReplays) {
    key(SDLK_RETURN, true);  // the start button, pressed at its centre
    world.step();
    key(SDLK_RETURN, false);
    world.simulate(0.5);
    EXPECT_FALSE(shown("StartingButtonPass")) << "Enter did not press the start button";

    // Both keys are queued before one step, so they arrive in the same frame. Space is let go
    // after about 0.3 s, while Up stays held for the 2 s that follow.
    key(SDLK_UP, true);  // the pad pushed forward
    key(SDLK_SPACE, true);
    world.step();
    EXPECT_EQ(world.engine.service<ju::TouchInput>().axis("Vertical"), 1.0f);
    EXPECT_TRUE(world.engine.service<ju::TouchInput>().jumpKeyHeld());
    world.simulate(0.3);
    key(SDLK_SPACE, false);
    world.simulate(2.0);
    key(SDLK_UP, false);
    world.simulate(1.0);
    EXPECT_EQ(world.engine.service<ju::TouchInput>().axis("Vertical"), 0.0f);
    EXPECT_TRUE(shown("GreenBulbsSetUser[0]")) << "the held jump did not clear the stair";
    // The script and the preferences are read back from disk below, so the recorder is closed and
    // the preferences are flushed first.
    recorder.close();
    world.engine.prefs().flush();

    std::ifstream in(folder / "session.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    EXPECT_NE(script.find("click StartingButtonPass"), std::string::npos) << script;
    EXPECT_NE(script.find("jump down"), std::string::npos) << script;
    EXPECT_NE(script.find("axis vertical 1"), std::string::npos) << script;

    // The recording names the scene the session began on, the stage, which `jumpup sim` opens.
    EXPECT_NE(script.find("\nscene TopDownScene\n"), std::string::npos) << script;
    const ju::ScenarioParse parsed = ju::parseScenario(script);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().line << ": " << parsed.errors.front().message;
    ju::ScenarioOptions options;
    // A folder of its own keeps the replay from reading or overwriting the session's store.
    options.dataFolder = folder / "replay";
    std::ostringstream trace;
    const ju::ScenarioOutcome outcome = ju::runScenario(parsed.script, options, ju::scenes::contestGame(), trace);
    ASSERT_EQ(outcome.status, ju::ScenarioOutcome::Status::Completed) << outcome.failure;

    // A file that cannot be opened reads as an empty string. The check that the window's store is
    // not empty therefore matters: without it, two missing files would compare equal.
    auto read = [](const std::filesystem::path& file) {
        std::ifstream f(file);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    const std::string window = read(folder / "window" / "prefs.json");
    EXPECT_FALSE(window.empty());
    EXPECT_EQ(read(folder / "replay" / "prefs.json"), window) << "the replay's store differs from the session's";
}

TEST_F(KeyboardStage, AKeyForAHiddenControlDoesNothing) {
    // J stands for the jump button, which only shows once a jump is under way.
    ASSERT_FALSE(shown("JumpButtonPass"));
    // Asks the bridge directly first, then takes the route through a real key press and release.
    EXPECT_FALSE(input.pressButton({"CallingJumpButtonFunc"}, 150));
    key(SDLK_j, true);
    world.step();
    key(SDLK_j, false);
    world.step();
    recorder.close();
    std::ifstream in(folder / "session.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("click"), std::string::npos) << text.str();
}

}  // namespace

namespace {

/// The runner from its first scene, played by keys alone: Enter through the terms, the start
/// button and the loadout's run button; the arrows swipe, Esc pauses and resumes.
TEST(RunnerKeys, EnterStartsArrowsSwipeAndEscPausesTheRun) {
    ju::test::TempFolder folder;
    ju::test::HeadlessWorld world{60, 3};
    std::string problem;
    ASSERT_TRUE(ju::openDataFolder(world.engine, folder / "data", &problem)) << problem;
    world.engine.app().setStreamingAssetsPath(std::string(JUMPUP_SOURCE_DIR) + "/content/streaming");
    ju::scenes::registerGameScenes(world.engine);
    InputBridge input{world.engine};
    world.engine.loadScene(ju::scenes::runnerFirstSceneName());
    world.engine.applyPendingSceneChanges();
    world.step();
    // The press gets a step of its own, and the release is taken up during the 0.3 s that follow.
    auto tap = [&](SDL_Keycode k) {
        input.queue(keyEvent(k, true));
        world.step();
        input.queue(keyEvent(k, false));
        world.simulate(0.3);
    };
    // Unlike the fixture's helper, this one counts an object that does not exist as not shown.
    auto shown = [&](const char* name) {
        const ju::Object* o = world.engine.findObject(name);
        return o && o->activeInHierarchy();
    };
    tap(SDLK_RETURN);  // the terms
    // a player who holds one power-up
    ju::runner::PlayerData::Create(world.engine);
    ju::runner::PlayerData::instance(world.engine).consumables[ju::runner::ConsumableType::INVINCIBILITY] = 1;
    tap(SDLK_RETURN);  // the start button
    world.simulate(2.0);
    ASSERT_TRUE(world.engine.findScene("main")) << "Enter did not start the runner";
    ASSERT_TRUE(shown("inventoryCanvas"));
    // the power-up chosen for the run, as a finger would choose it
    auto& ui = world.engine.service<ju::UiEvents>();
    // Down and up use the same pointer number and the same point, so the pair counts as a click on
    // the button.
    const ju::Vec2 next = ju::uiBox(*world.engine.findObject("PowerupNextButton")).center();
    ui.pointerDown(1, next);
    ui.pointerUp(1, next);
    tap(SDLK_RETURN);  // Run!
    ASSERT_TRUE(shown("GameCanvas")) << "Enter did not start the run";
    world.simulate(4.0);  // past the countdown

    auto* runner = world.engine.findObject("characterController")->getComponent<ju::runner::CharacterInputController>();
    // The lane goes 1, 0, 1: the left arrow takes one off and D adds it back, so each key is seen
    // to change something.
    ASSERT_EQ(runner->currentLane(), 1);
    tap(SDLK_LEFT);
    EXPECT_EQ(runner->currentLane(), 0) << "the left arrow did not swipe left";
    tap(SDLK_d);
    EXPECT_EQ(runner->currentLane(), 1) << "D did not swipe right";

    // Fatal on purpose: if nothing were held, the empty inventory after Space would prove nothing.
    ASSERT_TRUE(runner->inventory) << "the chosen power-up is not held";
    tap(SDLK_SPACE);
    EXPECT_FALSE(runner->inventory) << "Space did not use the held power-up";

    tap(SDLK_ESCAPE);
    EXPECT_TRUE(shown("pauseMenu")) << "Esc did not pause";
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(shown("pauseMenu")) << "Esc did not resume";
}

TEST(TypingCaret, BlinksHalfASecondOnAndOffAtAnyFrameRate) {
    for (const int fps : {30, 60, 144}) {
        ju::test::HeadlessWorld world{fps, 1};
        InputBridge input{world.engine};
        world.engine.registerScene("Empty", [](ju::Scene&) {});
        world.engine.loadScene("Empty");
        world.engine.applyPendingSceneChanges();
        struct Case {
            double at;  ///< game time (s)
            bool on;
        };
        // The caret changes every 0.5 s of game time: 0.2 falls in the first half second (on), 0.7
        // in the second (off), 1.2 in the third (on) and 1.9 in the fourth (off). Each time lies
        // at least 0.1 s from a change, three frames at 30 fps, so frame rounding cannot flip the
        // result. The times must ascend, because one world runs through them all.
        for (const Case& c : {Case{0.2, true}, Case{0.7, false}, Case{1.2, true}, Case{1.9, false}}) {
            world.engine.runUntil(c.at);
            EXPECT_EQ(input.editState().caretOn, c.on) << fps << " fps at " << c.at << " s";
        }
    }
}

}  // namespace
