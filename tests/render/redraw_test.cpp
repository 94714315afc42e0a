// The window draws a frame only when it shows something new: a screen at rest is drawn once,
// a jump in the air is drawn whenever it moves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render/play.h"
#include "scenes/game_scenes.h"

namespace {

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
        status = ju::playGame(o, ju::PlayGame{ju::scenes::registerGameScenes, ju::scenes::firstSceneName()});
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

}  // namespace
