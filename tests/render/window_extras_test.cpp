// What the window adds around the game: the F1 inspector drawn over the frames, and sound that
// falls silent, and says so once, when there is no device to play it on or the player mutes it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <stb_image.h>  // its implementation is in screenshot_test.cpp

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "contest_stage.h"
#include "headless_world.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "render/play.h"
#include "render/sdl_audio.h"
#include "scenes/game_scenes.h"
#include "temp_folder.h"

namespace {

bool hasDisplay() { return std::getenv("DISPLAY") != nullptr; }

/// Sets an environment variable for a test's lifetime and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

ju::PlayOptions contestOptions() {
    ju::PlayOptions o;
    o.width = 360;
    o.height = 640;
    o.scriptFile = std::string(JUMPUP_SOURCE_DIR) + "/tests/render/scenarios/contest_before_start.txt";
    o.streamingAssets = std::string(JUMPUP_SOURCE_DIR) + "/content/streaming";
    return o;
}

int play(const ju::PlayOptions& o) { return ju::playGame(o, ju::scenes::contestGame()); }

// ---------------------------------------------------------------- inspector

struct Rgb {
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    int width = 0, height = 0;
};

/// the contest before the start at 0.5 s, with F1 pressed before the first frame when asked
Rgb shot(const std::filesystem::path& file, bool inspector) {
    ju::PlayOptions o = contestOptions();
    o.width = 720;  // tall enough to see the game below the overlay
    o.height = 1280;
    o.screenshotFile = file;
    o.screenshotAt = 0.5;
    o.mute = true;
    if (inspector) {
        // The window reads its events after SDL is up; what is queued before stays queued.
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_Event f1{};
        f1.type = SDL_KEYDOWN;
        f1.key.keysym.sym = SDLK_F1;
        EXPECT_EQ(SDL_PushEvent(&f1), 1) << SDL_GetError();
    }
    EXPECT_EQ(play(o), ju::k_playOk);
    Rgb p;
    int channels = 0;
    p.pixels.reset(stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3));
    return p;
}

TEST(Inspector, F1DrawsTheOverlayOverTheFramesAndLeavesTheRestAlone) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    const Rgb plain = shot(folder / "plain.png", false);
    const Rgb open = shot(folder / "inspector.png", true);
    ASSERT_TRUE(plain.pixels && open.pixels);
    ASSERT_EQ(plain.width, open.width);
    ASSERT_EQ(plain.height, open.height);
    // The overlay opens at the top-left (10, 10) and is 460 x 640 at most: pixels there change,
    // the frame below its bottom edge is the game's own, drawn as without the overlay.
    int changedUnder = 0, changedBelow = 0, below = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * plain.width + x) * 3;
            const bool changed = std::abs(plain.pixels.get()[i] - open.pixels.get()[i]) +
                                     std::abs(plain.pixels.get()[i + 1] - open.pixels.get()[i + 1]) +
                                     std::abs(plain.pixels.get()[i + 2] - open.pixels.get()[i + 2]) >
                                 24;
            if (x >= 12 && x < 300 && y >= 12 && y < 300) changedUnder += changed;
            if (y >= 660) {
                ++below;
                changedBelow += changed;
            }
        }
    EXPECT_GT(changedUnder, 288 * 288 / 2) << "the inspector did not draw over the frame";
    ASSERT_GT(below, 0) << "the window is too short to see below the overlay";
    EXPECT_EQ(changedBelow, 0) << "the overlay disturbed the game's own drawing";
}

// ---------------------------------------------------------------- sound

struct SoundCase {
    const char* name;
    const char* driver;  ///< SDL_AUDIODRIVER
    bool mute;
    bool audible;      ///< a device is open and playing
    int noSoundLines;  ///< log lines saying the game is silent for want of a device
};

class Sound : public ::testing::TestWithParam<SoundCase> {};

// The contest started and played for a few seconds: its sounds go to the device, or to nothing.
TEST_P(Sound, TheContestPlaysWithOrWithoutADevice) {
    const SoundCase& c = GetParam();
    ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    ju::test::TempFolder folder;
    ju::test::HeadlessWorld world{60, 7};
    ju::LogCapture log(world.engine.log());
    ju::test::loadContestStage(world, folder / "data");
    ASSERT_FALSE(HasFatalFailure());
    {
        ju::render::SdlAudio audio(world.engine);
        EXPECT_EQ(audio.open(c.mute), c.audible);
        EXPECT_EQ(audio.audible(), c.audible);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, c.audible) << "the audio subsystem is left as it should not be";

        // Start, then hold the jump key: the game makes its sounds.
        auto& touch = world.engine.service<ju::TouchInput>();
        world.step();
        const ju::Vec2 start = ju::uiBox(*world.engine.findObject("StartingButtonPass")).center();
        touch.beginTouch(1, start);
        touch.endTouch(1, start);
        world.simulate(0.5);
        ASSERT_FALSE(world.engine.findObject("StartingButtonPass")->activeInHierarchy());
        const ju::Vec2 jump = ju::uiBox(*world.engine.findObject("PuchUpButtonPass")).center();
        touch.beginTouch(2, jump);
        world.simulate(0.4);
        touch.endTouch(2, jump);
        world.simulate(2.5);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closing the sound left SDL's audio running";
    EXPECT_EQ(log.count(ju::LogLevel::Warning, "no sound device"), c.noSoundLines);
    EXPECT_EQ(log.count(ju::LogLevel::Error), 0);
    EXPECT_EQ(log.count(ju::LogLevel::Warning), c.noSoundLines) << "the silent game complained about more";
}

INSTANTIATE_TEST_SUITE_P(Devices, Sound,
                         ::testing::Values(SoundCase{"Dummy", "dummy", false, true, 0},
                                           // a name no SDL knows: the device cannot open
                                           SoundCase{"NoSuchDriver", "no-such-driver", false, false, 1},
                                           // muted: not even tried, so nothing to report
                                           SoundCase{"Muted", "no-such-driver", true, false, 0}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// The whole window without a device: it plays its frames and says once that it is silent.
TEST(Sound, TheWindowRunsSilentlyWithoutADevice) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    ju::PlayOptions o = contestOptions();
    o.scriptFile.clear();
    ju::test::TempFolder folder;
    o.dataDir = folder.path();
    o.maxFrames = 30;
    ::testing::internal::CaptureStderr();
    const int status = play(o);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, ju::k_playOk) << err;
    size_t lines = 0;
    for (size_t at = err.find("no sound device"); at != std::string::npos; at = err.find("no sound device", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << err;
}

// ---------------------------------------------------------------- frame times

// --frame-times draws and times every frame of its script after the first ten, and reports them
// at the script's end; without a script there is nothing to time.
TEST(FrameTimes, EveryFrameOfTheScriptIsDrawnTimedAndReported) {
    ju::PlayOptions o = contestOptions();  // 2 s of script: 120 frames
    o.frameTimes = true;
    o.mute = true;
    ju::PlayStats stats;
    o.stats = &stats;
    ::testing::internal::CaptureStderr();
    const int status = play(o);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, ju::k_playOk) << err;
    EXPECT_EQ(stats.drawnFrames, stats.frames) << "a timed frame that is not drawn times nothing";
    EXPECT_GE(stats.frames, 119);
    const size_t at = err.find("frame times over ");
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(std::stol(err.substr(at + 17)), stats.frames - 10) << err;
    EXPECT_NE(err.find("GL renderer: "), std::string::npos) << err;

    o.scriptFile.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(play(o), ju::k_playUsageError);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("--frame-times needs --script"), std::string::npos);
}

}  // namespace

// ---------------------------------------------------------------- quitting

// Refusing the runner's terms quits the game for real: the window's play ends in the frame of
// the press, with status 0, and nothing more of the script is played.
TEST(Quit, RefusingTheTermsEndsThePlayAtOnceWithStatusZero) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    ju::PlayOptions o;
    o.width = 360;
    o.height = 640;
    o.mute = true;
    o.dataDir = folder.path();
    o.scriptFile = std::string(JUMPUP_SOURCE_DIR) + "/tests/render/scenarios/runner_refuse_terms.txt";
    o.streamingAssets = std::string(JUMPUP_SOURCE_DIR) + "/content/streaming";
    ju::PlayStats stats;
    o.stats = &stats;
    const int status = ju::playGame(o, ju::scenes::runnerGame());
    EXPECT_EQ(status, ju::k_playOk);
    // the press lands in the frame at 0.5 s (the 31st); the script runs on to 30 s otherwise
    EXPECT_GE(stats.frames, 30);
    EXPECT_LE(stats.frames, 32);
}
