// The contest stage as the player meets it: real jumps under physics from the start mark,
// scored by the four gate volumes.

#include <algorithm>
#include <functional>
#include <vector>

#include "contest_fixture.h"
#include "platform/ui.h"
#include "scenes/top_down_layout.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;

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
    /// Pushes the pad forward `push` seconds after the jump key goes down (before it when
    /// negative), lets the key go after `hold` seconds, and keeps pushing until the try is
    /// scored: a player who aims, jumps and walks on.
    Outcome jumpWithPush(double push, double hold, double limit = 8.0) {
        const int before = contest->UserTryCount;
        const int winsBefore = contest->UserWinCounterPass;
        struct Event {
            double at;
            std::function<void()> act;
        };
        std::vector<Event> events = {{push, [this] { axis(1.0f); }},
                                     {0.0, [this] { holdJumpKey(true); }},
                                     {hold, [this] { holdJumpKey(false); }}};
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
        double t = events.front().at;
        for (const Event& e : events) {
            world.simulate(e.at - t);
            t = e.at;
            e.act();
        }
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

TEST_F(Stage, AShortHoldFallsAgainstTheStair) {
    pressStart();
    EXPECT_EQ(jump(0.04), Outcome::Fall);
    // It peaks below the top and meets the front face on the way down.
    EXPECT_TRUE(animBool("DummyAnimCharacter", "DeadFrontGate"));
    EXPECT_LT(find("DummyCharacter").transform().position().y, scenes::stage::k_stairHeight);
}

TEST_F(Stage, TheUsersNameFollowsTheFallenFigureWhileTheRivalsGoesWithTheSideBar) {
    pressStart();
    Object& you = find("PlayerHeadtxtPass");
    Object& rival = find("AiHeadtxtPass");
    Object& fallen = find("DummyAnimCharacter");
    // every "YOU" shown over the stage, with the point it is drawn at
    auto shownNames = [&] {
        std::vector<Vec3> at;
        for (Object* o : world.engine.allObjects())
            if (const Text3D* t = o->getComponent<Text3D>(); t && o->activeInHierarchy() && t->text() == "YOU")
                at.push_back(o->transform().position() + t->offset);
        return at;
    };
    ASSERT_EQ(jump(0.04), Outcome::Fall);
    // The fallen figure is shown and the character hidden: the name goes with the figure.
    ASSERT_TRUE(fallen.activeInHierarchy());
    ASSERT_FALSE(find("mainCharacter").activeInHierarchy());
    EXPECT_FALSE(you.activeInHierarchy());
    EXPECT_TRUE(rival.activeInHierarchy());
    // Until the try reset the user's name shows once, over whichever figure stands for the
    // character, and the rival's name comes and goes with the side bar, as before a fall.
    int namesNotOne = 0, rivalApartFromBar = 0;
    bool settledChecked = false;
    const double fellAt = world.now();
    for (const double until = world.now() + 3.3; world.now() < until;) {
        world.step();
        const std::vector<Vec3> names = shownNames();
        namesNotOne += names.size() != 1;
        rivalApartFromBar += rival.activeInHierarchy() != find("SideBarPackPass").activeInHierarchy();
        if (!settledChecked && world.now() > fellAt + 1.0 && fallen.activeInHierarchy() && names.size() == 1) {
            // The figure has come down to the ground at the stair's foot; its name sits just
            // above where it lies, not up where the character touched the stair.
            settledChecked = true;
            const Vec3 feet = fallen.transform().position();
            EXPECT_LT(feet.y, 0.5f);
            EXPECT_NEAR(names[0].x, feet.x, 1e-3f);
            EXPECT_NEAR(names[0].z, feet.z, 1e-3f);
            EXPECT_GT(names[0].y, feet.y + 0.5f);
            EXPECT_LT(names[0].y, feet.y + scenes::stage::k_bodyHeight);
        }
    }
    EXPECT_TRUE(settledChecked);
    EXPECT_EQ(namesNotOne, 0);
    EXPECT_EQ(rivalApartFromBar, 0);
    // The reset brings the name back over the character's head on its mark.
    EXPECT_TRUE(you.activeInHierarchy());
    EXPECT_TRUE(rival.activeInHierarchy());
    const Vec3 overHead = you.transform().position() - find("OriginalCharacter").transform().position();
    EXPECT_NEAR(overHead.x, 0.0f, 1e-3f);
    EXPECT_NEAR(overHead.z, 0.0f, 1e-3f);
    EXPECT_GT(overHead.y, scenes::stage::k_bodyHeight);
}

TEST_F(Stage, WalkingWithoutAJumpRunsIntoTheFrontFaceAfterARunUp) {
    pressStart();
    axis(1.0f);
    // A visible run-up: for half a second the character is on its way and nothing is decided.
    world.simulate(0.5);
    EXPECT_EQ(contest->UserTryCount, 0);
    EXPECT_GT(find("OriginalCharacter").transform().position().z, 1.5f);
    world.simulate(1.5);
    axis(0.0f);
    EXPECT_EQ(contest->UserTryCount, 1);
    EXPECT_EQ(contest->UserWinCounterPass, 0);
    EXPECT_TRUE(animBool("DummyAnimCharacter", "DeadFrontGate"));
}

TEST_F(Stage, AfterAFallNeitherTheBoostNorAWalkReachesThePassVolume) {
    // A player who went down keeps pushing forward and presses BOOST, high against the front
    // face and again at its foot; the try stays a fall and the win camera never shows.
    for (double hold : {0.04, 0.09}) {
        SetUp();
        pressStart();
        ASSERT_EQ(jump(hold), Outcome::Fall) << "hold " << hold;
        axis(1.0f);
        bool passed = false;
        auto watch = [&](double seconds) {
            for (double until = world.now() + seconds; world.now() < until;) {
                world.step();
                passed = passed || shown("WinCameraPass") || shown("WindetectorPAss");
            }
        };
        if (shown("JumpButtonPass")) tap("CallingJumpButtonFunc");
        watch(1.0);
        if (shown("JumpButtonPass")) tap("CallingJumpButtonFunc");
        watch(2.0);
        axis(0.0f);
        EXPECT_FALSE(passed) << "hold " << hold;
        EXPECT_EQ(contest->UserWinCounterPass, 0);
    }
}

TEST_F(Stage, ThePushMayComeAnywhereAroundTheJumpKeyAndTheHoldAloneDecides) {
    // Rows: hold times (s); columns: when the pad is pushed forward, relative to the jump key's
    // press (s). C clears the stair, F comes down on it.
    const double pushes[] = {-0.3, -0.25, -0.2, -0.15, -0.1, -0.05, 0.0, 0.05, 0.1, 0.15, 0.2};
    const struct {
        double hold;
        const char* outcomes;
    } rows[] = {
        {0.02, "FFFFFFFFFFF"}, {0.05, "FFFFFFFFFFF"}, {0.09, "FFFFFFFFFFF"},
        {0.20, "CCCCCCCCCCC"}, {0.25, "CCCCCCCCCCC"}, {0.40, "CCCCCCCCCCC"},
    };
    std::string seen;
    int tries = 4;
    for (const auto& row : rows) {
        std::string line;
        for (double push : pushes) {
            if (tries == 4) {  // a match has four tries: play on on a fresh stage
                SetUp();
                pressStart();
                tries = 0;
            } else {
                world.simulate(3.3);  // the try reset
            }
            const Outcome o = jumpWithPush(push, row.hold);
            line += o == Outcome::Clean ? 'C' : o == Outcome::Fall ? 'F' : '-';
            ++tries;
        }
        EXPECT_EQ(line, row.outcomes) << "hold " << row.hold << " s";
        seen += line + "\n";
    }
    SCOPED_TRACE(seen);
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
        if (hold < 0.1) {
            EXPECT_EQ(o, Outcome::Fall) << "hold " << hold << " s";
        }
        if (hold >= 0.2 - 1e-9) {
            EXPECT_EQ(o, Outcome::Clean) << "hold " << hold << " s";
        }
        (o == Outcome::Clean ? clean : falls) += 1;
        ++tries;
        if (tries < 4) expectResetWithin(3.3);
    }
    // Holds under 0.1 s fall and the full rise (0.2 s) clears; in between, from 0.12 s on, the
    // rise is already high enough.
    EXPECT_EQ(clean, 10);
    EXPECT_EQ(falls, 5);
}

}  // namespace
}  // namespace ju::test
