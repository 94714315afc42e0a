// The window draws a frame only when it shows something new: a screen at rest is drawn once,
// a jump in the air is drawn whenever it moves, and a screen that holds still (a pause, a
// second chance, a game over, a shop, a popup over the turning character) is not drawn again
// once it has settled, whatever moves in the world behind it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/play.h"
#include "scenes/game_scenes.h"

namespace {

/// the frames in [first, last] drawn because what they showed changed
std::vector<int64_t> changedBetween(const ju::PlayStats& s, int64_t first, int64_t last) {
    std::vector<int64_t> frames;
    for (int64_t f : s.changedFrames)
        if (f >= first && f <= last) frames.push_back(f);
    return frames;
}

std::string listed(const std::vector<int64_t>& frames) {
    std::string text;
    for (int64_t f : frames) text += " " + std::to_string(f);
    return text.empty() ? " none" : text;
}

ju::PlayStats play(const char* script, int64_t frames) {
    ju::PlayStats stats;
    ju::PlayOptions o;
    o.width = 360;
    o.height = 640;
    o.mute = true;
    o.scriptFile = std::string(JUMPUP_SOURCE_DIR) + "/tests/render/scenarios/" + script;
    o.streamingAssets = std::string(JUMPUP_SOURCE_DIR) + "/content/streaming";
    o.maxFrames = frames;
    o.stats = &stats;
    // A loaded virtual display now and then refuses SDL a window; it takes the next attempt.
    int status = ju::k_playNoDisplay;
    for (int attempt = 0; attempt < 3 && status == ju::k_playNoDisplay; ++attempt) {
        stats = ju::PlayStats{};
        status = ju::playGame(o, ju::scenes::contestGame());
    }
    EXPECT_EQ(status, ju::k_playOk);
    return stats;
}

TEST(Redraw, AScreenAtRestIsDrawnOnce) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    // The contest before its start button is pressed: nothing moves, nothing counts down.
    const ju::PlayStats s = play("contest_before_start.txt", 90);
    EXPECT_GE(s.frames, 89);
    EXPECT_GE(s.drawnFrames, 1);
    // the window's own events (shown, exposed, focus) each ask for one more, whenever they come
    EXPECT_LE(s.drawnFrames, 10);
}

TEST(Redraw, AJumpIsDrawnWheneverItMoves) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    // The jump key goes down at 1 s (frame 60); from then on the character, the camera and the
    // bars move. The character moves in physics steps, 50 a second against 60 frames: one frame
    // in six shows the same picture as the one before, and only that one may be skipped.
    const ju::PlayStats s = play("contest_clean_try.txt", 150);
    EXPECT_GE(s.frames, 149);
    EXPECT_GE(s.drawnFrames, 90 * 5 / 6);
    EXPECT_LE(s.drawnFrames, 150);
}

/// A screen that stays up from one frame to another, and the frames it may take to settle (a
/// press seen, a scene loaded); after that it must not be drawn again.
struct StillScreen {
    const char* name;
    int64_t shown, until;
};

void expectStill(const ju::PlayStats& s, const std::vector<StillScreen>& screens) {
    // a pressed button rises again and a loaded scene shows its first frames within half a second
    constexpr int64_t k_settle = 30;
    for (const StillScreen& screen : screens) {
        const std::vector<int64_t> drawn = changedBetween(s, screen.shown + k_settle, screen.until);
        EXPECT_TRUE(drawn.empty()) << screen.name << " was drawn again after settling, at frames" << listed(drawn);
        // and it was drawn when it came
        EXPECT_FALSE(changedBetween(s, screen.shown - 1, screen.shown + k_settle).empty()) << screen.name;
    }
}

TEST(Redraw, TheRunnersStillScreensAreNotDrawnAgainOnceSettled) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    // Frames from the script's trace: the pause at 840, the second chance offered at 2174 with
    // coins spinning and rats patrolling behind its shade, the game over at 2340 and its shop at
    // 2521; the run goes on in between and is drawn all the time.
    const ju::PlayStats run = play("runner_still_screens.txt", 2760);
    expectStill(run, {{"the pause", 840, 1019},
                      {"the second chance", 2174, 2339},
                      {"the game over", 2340, 2519},
                      {"the shop from the game over", 2521, 2759}});
    EXPECT_GE(changedBetween(run, 1100, 1700).size(), 500u) << "the run is drawn as it moves";

    // The loadout's character turns on its pedestal, drawn all the time, but not under the
    // missions popup's shade (from frame 240) nor under the shop (from 481).
    const ju::PlayStats loadout = play("runner_loadout_still.txt", 720);
    expectStill(loadout, {{"the missions popup", 240, 419}, {"the shop from the loadout", 481, 719}});
    EXPECT_GE(changedBetween(loadout, 425, 475).size(), 45u) << "the turning character is drawn as it turns";
}

TEST(Redraw, TheMainMenuIsNotDrawnAgainOnceSettled) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    // The launch fade hands over to the menu at frame 121; its name field is not being typed
    // into, so no caret blinks in it.
    const ju::PlayStats s = play("main_menu.txt", 480);
    expectStill(s, {{"the main menu", 121, 479}});
}

}  // namespace
