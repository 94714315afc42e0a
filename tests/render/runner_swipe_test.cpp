// Swipes in the window: a finger's swipe, as a phone's browser or a touch screen delivers it
// (a touch down, several small moves, a lift), does exactly what the arrow key does. Two runs
// from the same seed reach the same frame of a run; one presses the key, the other swipes, and
// the runner's model must take the same path frame by frame. A recorded finger session plays
// again headless with the same jumps and slides at the same times.

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_world.h"
#include "platform/app_setup.h"
#include "platform/object.h"
#include "platform/scenario.h"
#include "platform/trace.h"
#include "platform/ui.h"
#include "render/input_bridge.h"
#include "render/session_recorder.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/track_manager.h"
#include "scenes/game_scenes.h"
#include "sdl_events.h"
#include "temp_folder.h"

namespace {

using ju::render::InputBridge;
using ju::test::keyEvent;

/// a finger event at a fraction of the window (x from the left, y from the top)
SDL_Event fingerEvent(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

/// what the runner's model does in one frame
struct Frame {
    ju::Vec3 position;
    bool jumping;
    bool sliding;
    int lane;
    bool operator==(const Frame&) const = default;
};

std::string describe(const Frame& f) {
    char s[128];
    std::snprintf(s, sizeof s, "(%.4f, %.4f, %.4f) jumping %d sliding %d lane %d", static_cast<double>(f.position.x),
                  static_cast<double>(f.position.y), static_cast<double>(f.position.z), f.jumping, f.sliding, f.lane);
    return s;
}

/// One runner in the window's input path, brought to the same moment of a run by the same keys.
class WindowRun {
public:
    /// with `recording`, the session is recorded there and traced into `trace`
    explicit WindowRun(const std::filesystem::path& recording = {}) {
        std::string problem;
        EXPECT_TRUE(ju::openDataFolder(world.engine, folder / "data", &problem)) << problem;
        world.engine.app().setStreamingAssetsPath(std::string(JUMPUP_SOURCE_DIR) + "/content/streaming");
        ju::scenes::registerGameScenes(world.engine);
        if (!recording.empty()) {
            EXPECT_TRUE(recorder.open(recording, world.engine, 11, ju::scenes::runnerFirstSceneName(), &problem))
                << problem;
            input.setRecorder(&recorder);
            tracer.attach();
        }
        world.engine.loadScene(ju::scenes::runnerFirstSceneName());
        world.engine.applyPendingSceneChanges();
        world.step();
        for (int i = 0; i < 3; ++i) {  // the terms, the start button, Run!
            tap(SDLK_RETURN);
            world.simulate(2.0);
        }
        world.simulate(2.5);  // past the countdown
        ju::Object* o = world.engine.findObject("characterController");
        runner = o ? o->getComponent<ju::runner::CharacterInputController>() : nullptr;
    }
    void tap(SDL_Keycode k) {
        input.queue(keyEvent(k, true));
        world.step();
        input.queue(keyEvent(k, false));
    }
    Frame frame() const {
        return Frame{runner->characterCollider->transform().localPosition(), runner->isJumping(), runner->isSliding(),
                     runner->currentLane()};
    }
    /// the frames of the next seconds, starting with this one's
    std::vector<Frame> record(int frames) {
        std::vector<Frame> out;
        for (int i = 0; i < frames; ++i) {
            world.step();
            out.push_back(frame());
        }
        return out;
    }

    ju::test::TempFolder folder;
    ju::test::HeadlessWorld world{60, 11};
    ju::render::SessionRecorder recorder;
    std::ostringstream trace;
    ju::TraceWriter tracer{world.engine, trace};
    InputBridge input{world.engine};
    ju::runner::CharacterInputController* runner = nullptr;
};

/// the character's jumps and slides in a trace, by unscaled time: what a replay must repeat
std::vector<std::string> jumpsAndSlides(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"ev\":\"anim\"") == std::string::npos) continue;
        if (line.find("\"param\":\"Jumping\"") == std::string::npos &&
            line.find("\"param\":\"Sliding\"") == std::string::npos)
            continue;
        // compared by their times; the frame numbers are left out
        const size_t f = line.find("\"f\":");
        if (f != std::string::npos) line.erase(f, line.find(',', f) + 1 - f);
        out.push_back(line);
    }
    return out;
}

TEST(SwipeRecording, AFingersSwipesAreRecordedSoTheHeadlessReplayJumpsAndSlidesInTheSameFrames) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    ju::test::TempFolder out;
    WindowRun session(out / "session.txt");
    ASSERT_TRUE(session.runner && session.runner->trackManager->isMoving()) << "the run did not start";
    struct Swipe {
        float dx, dy;  ///< the whole travel (fractions of the window, y down)
        int moves;
    };
    // up slowly, left quickly, then down, a second apart
    for (const Swipe& w : {Swipe{0.0f, -0.2f, 6}, Swipe{-0.3f, 0.0f, 2}, Swipe{0.0f, 0.25f, 3}}) {
        session.input.queue(fingerEvent(SDL_FINGERDOWN, 0.5f, 0.6f));
        session.world.step();
        for (int i = 1; i <= w.moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(w.moves);
            session.input.queue(fingerEvent(SDL_FINGERMOTION, 0.5f + w.dx * t, 0.6f + w.dy * t));
            session.world.step();
        }
        session.input.queue(fingerEvent(SDL_FINGERUP, 0.5f + w.dx, 0.6f + w.dy));
        session.world.simulate(1.0);
    }
    EXPECT_EQ(session.runner->currentLane(), 0) << "the swipe left did not change lane";
    session.recorder.close();
    session.tracer.detach();
    std::ifstream in(out / "session.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    for (const char* line : {"swipe up", "swipe left", "swipe down"})
        EXPECT_NE(script.find(line), std::string::npos) << "no " << line << " in the recording:\n" << script;

    const ju::ScenarioParse parsed = ju::parseScenario(script);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().line << ": " << parsed.errors.front().message << "\n" << script;
    ju::ScenarioOptions options;
    options.dataFolder = out / "replay";
    options.streamingAssets = std::string(JUMPUP_SOURCE_DIR) + "/content/streaming";
    std::ostringstream replay;
    const ju::ScenarioOutcome outcome = ju::runScenario(parsed.script, options, ju::scenes::runnerGame(), replay);
    ASSERT_EQ(outcome.status, ju::ScenarioOutcome::Status::Completed) << outcome.failure;
    const std::vector<std::string> played = jumpsAndSlides(session.trace.str());
    ASSERT_GE(played.size(), 3u) << "the session neither jumped nor slid";
    EXPECT_EQ(jumpsAndSlides(replay.str()), played) << "the replay's jumps and slides differ";
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

struct SwipeCase {
    const char* name;
    SDL_Keycode key;
    float dx, dy;  ///< the finger's whole travel (fractions of the window, y down)
    int moves;     ///< the moves it takes, one a frame
};

class SwipeLikeKey : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeLikeKey, TheRunnerTakesTheKeysPathFrameByFrame) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    const SwipeCase& c = GetParam();
    WindowRun byKey;
    WindowRun byFinger;
    ASSERT_TRUE(byKey.runner && byFinger.runner);
    ASSERT_TRUE(byKey.runner->trackManager->isMoving()) << "the run did not start";
    ASSERT_EQ(byKey.frame(), byFinger.frame()) << "the two runs differ before the swipe";

    // The key: pressed in one frame, let go in the next.
    byKey.input.queue(keyEvent(c.key, true));
    std::vector<Frame> key = byKey.record(1);
    byKey.input.queue(keyEvent(c.key, false));

    // The finger: down low on the screen, then its moves, one a frame, then the lift.
    const float x0 = 0.4f, y0 = 0.7f;
    byFinger.input.queue(fingerEvent(SDL_FINGERDOWN, x0, y0));
    std::vector<Frame> finger = byFinger.record(1);
    for (int i = 1; i <= c.moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(c.moves);
        byFinger.input.queue(fingerEvent(SDL_FINGERMOTION, x0 + c.dx * t, y0 + c.dy * t));
        finger.push_back(byFinger.record(1).front());
    }
    byFinger.input.queue(fingerEvent(SDL_FINGERUP, x0 + c.dx, y0 + c.dy));

    // Compare from the frame each made its move, over a second and a half.
    constexpr int k_frames = 90;
    const std::vector<Frame> keyRest = byKey.record(k_frames);
    key.insert(key.end(), keyRest.begin(), keyRest.end());
    const std::vector<Frame> fingerRest = byFinger.record(k_frames);
    finger.insert(finger.end(), fingerRest.begin(), fingerRest.end());

    auto acted = [&](const std::vector<Frame>& frames) {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].jumping || frames[i].sliding || frames[i].lane != 1) return i;
        }
        return frames.size();
    };
    const size_t keyAt = acted(key), fingerAt = acted(finger);
    ASSERT_LT(keyAt, key.size()) << c.name << ": the key did nothing";
    ASSERT_LT(fingerAt, finger.size()) << c.name << ": the swipe did nothing";
    // The swipe acts in the frame its finger has moved far enough, so the two start apart by
    // the frames the key's own scripted finger takes; the paths must match from there.
    float peakKey = 0.0f;
    for (size_t i = 0; keyAt + i < key.size() && fingerAt + i < finger.size(); ++i) {
        const Frame& k = key[keyAt + i];
        const Frame& f = finger[fingerAt + i];
        peakKey = std::max(peakKey, k.position.y);
        // The track runs on under both, so only the model's own place and state are compared.
        ASSERT_NEAR(k.position.x, f.position.x, 1e-4f)
            << c.name << ", frame " << i << ": key " << describe(k) << ", swipe " << describe(f);
        ASSERT_NEAR(k.position.y, f.position.y, 1e-4f)
            << c.name << ", frame " << i << ": key " << describe(k) << ", swipe " << describe(f);
        ASSERT_EQ(k.jumping, f.jumping) << c.name << ", frame " << i;
        ASSERT_EQ(k.sliding, f.sliding) << c.name << ", frame " << i;
        ASSERT_EQ(k.lane, f.lane) << c.name << ", frame " << i;
    }
    if (c.key == SDLK_UP) {
        EXPECT_GT(peakKey, 1.0f) << "the key's jump itself did not rise to its height";
    }
}

INSTANTIATE_TEST_SUITE_P(Swipes, SwipeLikeKey,
                         ::testing::Values(SwipeCase{"a quick swipe up", SDLK_UP, 0.0f, -0.25f, 2},
                                           SwipeCase{"a slow swipe up in six moves", SDLK_UP, 0.01f, -0.2f, 6},
                                           SwipeCase{"a swipe down", SDLK_DOWN, 0.0f, 0.25f, 3},
                                           SwipeCase{"a swipe left", SDLK_LEFT, -0.3f, 0.02f, 3}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
