// Why the rival's countdown reads differently at 30 frames a second. A wait ends on the first
// frame at or after its due time, and the next wait of the same sequence counts from that frame.
// The rival's try runs four waits in a row (0.008 s, 0.009 s, 3.15 s, then 2 s to its reset):
// the two short ones last a whole frame each, and the 3.15 s one ends on a frame boundary. So
// the reset comes 5.183 s after the release at 60 and 5.175 s at 120 frames a second, just
// before the countdown tick 5.2 s after the release; at 30 it comes 5.233 s after, just past
// that tick, which therefore still counts the old countdown down (-1) and every later countdown
// reads a second behind. Nothing drifts: each frame rate gives its own exact times.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "contest_fixture.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;

namespace ju::test {
namespace {

struct FrameRate {
    int fps;
    double resetAfterRelease;      ///< from the release to the rival's reset (s)
    const char* rivalTimerAtTick;  ///< the rival countdown's text after the tick 5.2 s after the release
};

class RivalResetAtFrameRate : public ::testing::TestWithParam<FrameRate> {};

TEST_P(RivalResetAtFrameRate, LandsOnItsOwnSideOfTheTick) {
    const FrameRate& rate = GetParam();
    HeadlessWorld world(rate.fps, 5);
    ju::scenes::registerTopDownScene(world.engine);
    world.engine.loadScene("TopDownScene");
    world.engine.applyPendingSceneChanges();
    world.step();
    auto* contest = world.engine.findObject("GameController")->getComponent<playerColidcheck>();
    auto* rivalTimer = world.engine.findObject("AITimertextpass")->getComponent<Label>();
    ASSERT_NE(contest, nullptr);

    // The start button arms the countdown: it ticks every second from then on. The rival is
    // released 0.2 s before a tick, where the scripted match releases it, its countdown at 5.
    contest->randompickAistart = -100;  // no tick releases the rival: the test does
    world.engine.findObject("StartingButtonPass")->getComponent<Button>()->click();
    const double start = world.now();
    world.simulate(2.8);
    const double release = world.now();
    ASSERT_NEAR(release, start + 2.8, 1e-9);
    ContestTestAccess::releaseRival(*contest);
    contest->randompickAistart = -100;  // the release drew a new pick
    contest->TimerCountTwo = 5;

    double resetAt = -1.0;
    std::string atTick;
    while (world.now() < release + 5.5) {
        world.step();
        if (resetAt < 0.0 && contest->TimerCountTwo == 6) resetAt = world.now();
        if (std::abs(world.now() - (release + 5.2)) < 1e-9) atTick = rivalTimer->text();
    }
    EXPECT_NEAR(resetAt - release, rate.resetAfterRelease, 1e-9);
    EXPECT_EQ(atTick, rate.rivalTimerAtTick);
}

INSTANTIATE_TEST_SUITE_P(Rates, RivalResetAtFrameRate,
                         ::testing::Values(FrameRate{30, 5.0 + 7.0 / 30.0, "-1"}, FrameRate{60, 5.0 + 11.0 / 60.0, "5"},
                                           FrameRate{120, 5.175, "5"}),
                         [](const ::testing::TestParamInfo<FrameRate>& info) {
                             return std::to_string(info.param.fps) + "fps";
                         });

}  // namespace
}  // namespace ju::test
