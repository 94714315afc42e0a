// Every try ends: the jumps that reach neither a stair volume nor the finish (steered over a
// side wall, made in place, carried past the stair's top by the boost) are scored as falls
// through the contest's own fall, and the stage is reset for the next try as after any fall.

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "contest_fixture.h"
#include "scenes/top_down_layout.h"

namespace ju::test {
namespace {

struct StrayJump {
    const char* name;
    /// the player's inputs from the first press of the jump key on
    std::function<void(class EveryTryEnds&)> play;
    bool leavesTheStage;  ///< true: scored at once; false: it comes to rest first
};

void PrintTo(const StrayJump& jump, std::ostream* os) { *os << jump.name; }

class EveryTryEnds : public ContestStage, public ::testing::WithParamInterface<StrayJump> {
public:
    void steer(float horizontal, float vertical) {
        input.queue([this, horizontal, vertical] {
            auto& touch = world.engine.service<TouchInput>();
            touch.setAxis("Horizontal", horizontal);
            touch.setAxis("Vertical", vertical);
        });
    }
    void jump(double hold) {
        holdJumpKey(true);
        world.simulate(hold);
        holdJumpKey(false);
        world.step();
    }
    void boost() { EXPECT_EQ(tap("CallingJumpButtonFunc"), "JumpButtonPass"); }
    using ContestStage::world;
};

const StrayJump k_strayJumps[] = {
    {"SteeredOverTheSideWall",
     [](EveryTryEnds& t) {
         t.steer(-1.0f, 0.0f);
         t.jump(0.3);
     },
     true},
    {"InPlace", [](EveryTryEnds& t) { t.jump(0.3); }, false},
    {"BoostedPastTheStairsTopShortOfThePassLine",
     [](EveryTryEnds& t) {
         // Straight up, the boost at the top of the rise, then drifting forward in the air: it
         // comes down just behind the stair, before the pass line.
         t.jump(0.2);
         t.world.simulate(0.3);
         t.boost();
         t.world.simulate(0.1);
         t.steer(0.0f, 1.0f);
         t.world.simulate(1.1);
         t.steer(0.0f, 0.0f);
     },
     false},
};

TEST_P(EveryTryEnds, AsAFallWithItsBulbSoundPointsAndReset) {
    pressStart();
    const StrayJump& c = GetParam();
    c.play(*this);
    const double released = world.now();
    bool hinted = false;
    double restingSince = -1.0;
    while (contest->UserTryCount == 0 && world.now() < released + 12.0) {
        world.step();
        hinted = hinted || shown("MoveTextPass");
        const bool still = walker->IsGrounded() && glm::length(walker->GetVelocity()) < 0.1f;
        if (!still) restingSince = -1.0;
        if (still && restingSince < 0.0) restingSince = world.now();
    }
    ASSERT_EQ(contest->UserTryCount, 1) << "the try was never scored";
    const double scored = world.now();
    steer(0.0f, 0.0f);
    const Vec3 feet = find("OriginalCharacter").transform().position();

    // the fall, as on the stair: red bulb, slam once, no points, the fallen figure for the character
    EXPECT_EQ(contest->UserWinCounterPass, 0);
    EXPECT_TRUE(shown("userTryBulbsSet[0]"));
    EXPECT_TRUE(shown("RedBulbsSetUser[0]"));
    EXPECT_FALSE(shown("GreenBulbsSetUser[0]"));
    EXPECT_EQ(store().getInt("FailedHittedForSoundsPass"), 1);
    EXPECT_FLOAT_EQ(store().getFloat("UserMissionTotalScore"), 0.0f);  // never written by a fall
    EXPECT_EQ(sounds.count("slam"), 1);
    EXPECT_EQ(sounds.count("yell"), 1);
    EXPECT_TRUE(shown("DummyCharacter"));
    EXPECT_FALSE(shown("mainCharacter"));

    if (c.leavesTheStage) {
        // Scored on the way down beside the lane, long before anything could stand still.
        EXPECT_LT(scored - released, 1.5);
        EXPECT_LT(feet.x, scenes::stage::k_userLaneX - scenes::stage::k_laneWidth * 0.5f);
        // the fallen figure lies on the lane's floor by the wall it went over
        const Vec3 figure = find("DummyCharacter").transform().position();
        EXPECT_NEAR(
            figure.x,
            scenes::stage::k_userLaneX - scenes::stage::k_laneWidth * 0.5f + scenes::stage::k_bodyThickness * 0.5f,
            1e-4f);
        EXPECT_NEAR(figure.y, 0.0f, 1e-4f);
    } else {
        // The steering hint came up while it stood; 3 s after it, and the fall check's
        // 0.06 s, the try is scored where it stood.
        EXPECT_TRUE(hinted);
        ASSERT_GE(restingSince, 0.0);
        EXPECT_NEAR(scored - restingSince, 0.4 + 3.0 + 0.06, 0.1);
        EXPECT_LT(glm::length(find("DummyCharacter").transform().position() - feet), 1e-4f);
    }

    // 3.2 s later the try reset: back on the mark, standing still, the countdown from 6 again
    world.simulate(3.25);
    EXPECT_TRUE(shown("mainCharacter"));
    EXPECT_FALSE(shown("DummyCharacter"));
    EXPECT_EQ(contest->TimerCount, 6);
    world.simulate(0.5);
    const Vec3 back = find("OriginalCharacter").transform().position();
    EXPECT_LT(glm::length(back - contest->OriginalCharPos), 0.05f) << back.x << " " << back.y << " " << back.z;
    EXPECT_EQ(contest->UserTryCount, 1);
}

INSTANTIATE_TEST_SUITE_P(ThreeWaysIn, EveryTryEnds, ::testing::ValuesIn(k_strayJumps),
                         [](const ::testing::TestParamInfo<StrayJump>& info) { return std::string(info.param.name); });

class StrayTries : public ContestStage {};

TEST_F(StrayTries, WalkingOnAfterTheHintStillEndsTheTryAtTheStair) {
    // A jump in place, the hint, and the player walks into the stair: the stair scores the fall
    // and the rest check scores nothing more.
    pressStart();
    holdJumpKey(true);
    world.simulate(0.3);
    holdJumpKey(false);
    // The jump shows the hint at its take-off and takes it away before its landing; back on the
    // mark, the hint comes again.
    world.simulate(1.8);
    ASSERT_FALSE(shown("MoveTextPass"));
    for (const double until = world.now() + 1.0; !shown("MoveTextPass") && world.now() < until;) world.step();
    ASSERT_TRUE(shown("MoveTextPass"));
    ASSERT_TRUE(walker->IsGrounded());
    axis(1.0f);
    world.simulate(2.0);
    axis(0.0f);
    EXPECT_EQ(contest->UserTryCount, 1);
    EXPECT_TRUE(animBool("DummyAnimCharacter", "DeadFrontGate"));
    world.simulate(3.0);
    EXPECT_EQ(contest->UserTryCount, 1);
    EXPECT_EQ(sounds.count("slam"), 1);
}

TEST_F(StrayTries, ABoostEarlyInTheRiseSailsHighOverThePassLineAndIsClean) {
    // The boost's impulse on top of the jump's carries the character far higher than a plain
    // jump: the pass volume still reaches it there.
    pressStart();
    axis(1.0f);
    holdJumpKey(true);
    world.simulate(0.06);
    holdJumpKey(false);
    world.simulate(0.24);
    ASSERT_EQ(tap("CallingJumpButtonFunc"), "JumpButtonPass");
    double peak = 0.0;
    for (const double until = world.now() + 5.0; contest->UserTryCount == 0 && world.now() < until;) {
        world.step();
        peak = std::max(peak, static_cast<double>(find("OriginalCharacter").transform().position().y));
    }
    axis(0.0f);
    EXPECT_GT(peak, 14.0);
    EXPECT_EQ(contest->UserTryCount, 1);
    EXPECT_EQ(contest->UserWinCounterPass, 1);
}

TEST_F(StrayTries, ACleanTryAndATimeoutAreLeftAlone) {
    // A clean jump that stands on the finish after its landing, then a try burned by the
    // countdown with the character standing on its mark: neither is scored again.
    pressStart();
    axis(1.0f);
    holdJumpKey(true);
    world.simulate(0.25);
    holdJumpKey(false);
    world.simulate(2.5);
    axis(0.0f);
    ASSERT_EQ(contest->UserWinCounterPass, 1);
    world.simulate(5.0);  // the reset comes, then the countdown runs out standing still
    world.simulate(5.0);
    EXPECT_EQ(contest->UserTryCount, 2);
    EXPECT_EQ(sounds.count("slam"), 0);
    EXPECT_FALSE(shown("RedBulbsSetUser[1]"));
}

}  // namespace
}  // namespace ju::test
