// The contest stage as the player meets it: real jumps under physics from the start mark,
// scored by the four gate volumes.

#include "contest_fixture.h"

namespace ju::test {
namespace {

class Stage : public ContestStage {
protected:
    enum class Outcome { Clean, Fall, None };

    /// Presses the jump key with the vertical axis at 1, lets go after `hold` seconds, keeps
    /// the axis until the try is scored (at most `limit` seconds), then lets the pad go.
    Outcome jump(double hold, double limit = 6.0) {
        const int before = contest->UserTryCount;
        const int winsBefore = contest->UserWinCounterPass;
        axis(1.0f);
        holdJumpKey(true);
        world.simulate(hold);
        holdJumpKey(false);
        const double until = world.now() + limit;
        while (contest->UserTryCount == before && world.now() < until) world.step();
        axis(0.0f);
        if (contest->UserTryCount == before) return Outcome::None;
        return contest->UserWinCounterPass > winsBefore ? Outcome::Clean : Outcome::Fall;
    }
    /// the try has been reset: the character is back on its mark and the countdown re-armed
    void expectResetWithin(double seconds) {
        world.simulate(seconds);
        EXPECT_TRUE(shown("mainCharacter"));
        EXPECT_LT(glm::length(find("OriginalCharacter").transform().position() - contest->OriginalCharPos), 0.05f);
        EXPECT_EQ(contest->TimerCount, 6);
    }
};

TEST_F(Stage, AFullHoldClearsTheStair) {
    pressStart();
    EXPECT_EQ(jump(0.25), Outcome::Clean);
    EXPECT_FALSE(shown("PassingTestObjTwo"));  // the pass line was crossed
    EXPECT_TRUE(shown("PassingTestObj"));      // the stair was never touched
    EXPECT_EQ(sounds.count("slam"), 0);
}

TEST_F(Stage, TheFullHoldClearsWhereverThePressFallsBetweenPhysicsSteps) {
    // Frames (1/60 s) and physics steps (1/50 s) line up again every six frames.
    for (int phase = 0; phase < 6; ++phase) {
        SetUp();
        pressStart();
        world.engine.runFrames(phase);
        EXPECT_EQ(jump(0.25), Outcome::Clean) << "phase " << phase;
    }
}

TEST_F(Stage, AShortHoldComesDownOnTheStair) {
    pressStart();
    EXPECT_EQ(jump(0.04), Outcome::Fall);
    EXPECT_TRUE(animBool("DummyAnimCharacter", "DeadBackGate"));  // on the stair itself
}

TEST_F(Stage, WalkingWithoutAJumpRunsIntoTheFrontFace) {
    pressStart();
    axis(1.0f);
    world.simulate(1.5);
    axis(0.0f);
    EXPECT_EQ(contest->UserTryCount, 1);
    EXPECT_EQ(contest->UserWinCounterPass, 0);
    EXPECT_TRUE(animBool("DummyAnimCharacter", "DeadFrontGate"));
}

TEST_F(Stage, EveryHoldTimeEndsScoredAndIsResetAfterThreePointTwo) {
    // From one physics step to 0.3 s; each try is a fresh match on the same stage (the match
    // ends after four tries), so the sweep reloads the scene every four holds.
    int clean = 0, falls = 0;
    int tries = 0;
    for (double hold = 0.02; hold <= 0.3001; hold += 0.02) {
        if (tries == 4) {
            SetUp();
            tries = 0;
        }
        if (tries == 0) pressStart();
        const Outcome o = jump(hold);
        ASSERT_NE(o, Outcome::None) << "hold " << hold << " s was never scored";
        (o == Outcome::Clean ? clean : falls) += 1;
        ++tries;
        if (tries < 4) expectResetWithin(3.3);
    }
    // Holds below the full rise come down on the stair; the full rise (0.2 s) clears it.
    EXPECT_EQ(clean, 6);
    EXPECT_EQ(falls, 9);
}

}  // namespace
}  // namespace ju::test
