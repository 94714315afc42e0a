// The user's tries as the gates report them: clean tries, falls, the fall check's window, the
// SuperHero rule, and the try reset.

#include "contest/unused_types.h"
#include "contest_fixture.h"
#include "results/result_page_fills.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;

namespace ju::test {
namespace {

// Adds nothing to ContestStage; the separate type gives these tests a suite name of their own.
class UserTries : public ContestStage {};

TEST_F(UserTries, StartUpResetsTheMatchAndNamesTheRival) {
    for (const char* set : {"GreenBulbsSetUser", "RedBulbsSetUser", "GreenBulbsSetAI", "RedBulbsSetAI"})
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown(std::string(set) + "[" + std::to_string(i) + "]"));
    for (const char* key : {"GameOverGate", "StartedGameGateDone", "UserWinCountsPassFinal", "AIWinCountsPassFinal",
                            "HitSoundGate", "FailedHittedForSoundsPass", "SuperHeroBonusGate"}) {
        // Presence is checked apart from the value, because start-up has to write each key and not
        // just leave it unset.
        EXPECT_TRUE(store().has(key)) << key;
        EXPECT_EQ(store().getInt(key), 0) << key;
    }
    // The pick is drawn at random, so either value is accepted.
    EXPECT_TRUE(contest->randompickAistart == 3 || contest->randompickAistart == 4);
    // The match starts from 6 points, which is the odd 6 at the end of totals such as 2206.
    EXPECT_FLOAT_EQ(contest->UserMissionScoreTotal, 6.0f);
    ASSERT_EQ(contest->names.size(), 125u);
    EXPECT_EQ(contest->names[60], "O\u2019Connell");
    // The list holds at least one name twice, so a name does not identify a single index.
    EXPECT_EQ(contest->names[28], contest->names[35]);
    // The rival's name is random too, so the test checks that it comes from the list and that both
    // labels show the same one.
    const std::string name = find("AiNameRollertextPass").getComponent<Text3D>()->text();
    EXPECT_NE(std::find(contest->names.begin(), contest->names.end(), name), contest->names.end());
    EXPECT_EQ(text("AINameTextUpperPass"), name);
    EXPECT_EQ(text("PassingMyNameTxt"), "");  // no name stored yet
    EXPECT_FALSE(shown("JumpButtonPass"));
    EXPECT_TRUE(shown("PuchUpButtonPass"));
}

TEST_F(UserTries, FourCleanTriesScoreEverythingAndCallTheResultPageOnce) {
    ResultPageFills fills(sounds);
    world.engine.setObserver(&fills);
    pressStart();
    for (int t = 1; t <= 4; ++t) {
        cleanTry();
        EXPECT_TRUE(shown("GreenBulbsSetUser[" + std::to_string(t - 1) + "]"));
        EXPECT_TRUE(shown("userTryBulbsSet[" + std::to_string(t - 1) + "]"));
        EXPECT_TRUE(shown("WinCameraPass"));
        EXPECT_TRUE(animBool("mainCharacter", "DoneJumpGate"));
        // The fourth try ends the match, so only the first three are followed by a wait for the
        // reset.
        if (t < 4) waitForReset();
    }
    EXPECT_EQ(store().getInt("UserWinCountsPassFinal"), 4);
    // Each clean try adds 550 to the starting 6: 6 + 4 * 550 = 2206. The other two totals grow by
    // 100 and 150 a clean try, giving 400 and 600.
    EXPECT_FLOAT_EQ(store().getFloat("UserMissionTotalScore"), 2206.0f);
    EXPECT_FLOAT_EQ(store().getFloat("SuperHeroTotalPass"), 400.0f);
    EXPECT_FLOAT_EQ(store().getFloat("AllgreenBonusTotal"), 600.0f);
    EXPECT_EQ(store().getInt("SuperHeroBonusGate"), 1);
    EXPECT_EQ(sounds.count("cheer"), 3);  // tries 1 to 3 only
    EXPECT_EQ(sounds.count("slam"), 0);
    EXPECT_EQ(fills.count, 1);
    // The result page groups thousands with a comma, while the stored score is a plain float.
    EXPECT_EQ(text("userMissionScoreText"), "2,206");
}

// One match as a string of tries, with the gate and the three totals expected once the last try is
// scored.
struct SuperHeroRow {
    const char* tries;  // C clean, F fall, in try order
    int gate;
    float superHero, allGreen, points;
};

class SuperHeroRule : public ContestStage, public ::testing::WithParamInterface<SuperHeroRow> {};

// Plays the row's tries in order through the fixture's cleanTry and fallTry, then reads the stored
// results. The fill count of 1 shows that the result page is filled once whatever the mix of
// tries.
TEST_P(SuperHeroRule, GateAndTotalsAtTheEndOfTheMatch) {
    const SuperHeroRow& row = GetParam();
    ResultPageFills fills(sounds);
    world.engine.setObserver(&fills);
    pressStart();
    for (const char* c = row.tries; *c; ++c) {
        if (*c == 'C')
            cleanTry();
        else
            fallTry();
        // c[1] is the terminating null on the last try, so "CCFF" waits three times and the totals
        // are read straight after the fourth try.
        if (c[1]) waitForReset();
    }
    EXPECT_EQ(store().getInt("SuperHeroBonusGate"), row.gate);
    EXPECT_FLOAT_EQ(store().getFloat("SuperHeroTotalPass"), row.superHero);
    EXPECT_FLOAT_EQ(store().getFloat("AllgreenBonusTotal"), row.allGreen);
    EXPECT_FLOAT_EQ(store().getFloat("UserMissionTotalScore"), row.points);
    EXPECT_EQ(fills.count, 1);
}

// The totals depend only on how many tries were clean: CCFF, CFFC and CFCF all give 200, 300 and 6
// + 2 * 550 = 1106. The gate also depends on order: in these rows it is 1 when the last try is
// clean or when three are, so CFFC opens it and CFCF does not. Without a clean try even the
// starting 6 points are gone, and FFFF ends at 0.
INSTANTIATE_TEST_SUITE_P(Table, SuperHeroRule,
                         ::testing::Values(SuperHeroRow{"CCCC", 1, 400, 600, 2206},
                                           SuperHeroRow{"CCCF", 1, 300, 450, 1656},
                                           SuperHeroRow{"CCFF", 0, 200, 300, 1106},
                                           SuperHeroRow{"CFFC", 1, 200, 300, 1106},
                                           SuperHeroRow{"CFCF", 0, 200, 300, 1106},
                                           SuperHeroRow{"FFFC", 1, 100, 150, 556}, SuperHeroRow{"FFFF", 0, 0, 0, 0}));

TEST_F(UserTries, AFallLightsTheRedBulbShowsTheDummyAndSlamsOnce) {
    pressStart();
    // The front contact comes first and would give the front fall; the later Stair contacts
    // replace it, so the checks below expect DeadBackGate and not DeadFrontGate.
    enter("StairFront");
    enter("Stair");  // a second contact within the check's window decides the direction
    enter("Stair");
    EXPECT_EQ(contest->UserTryCount, 0);  // not confirmed yet
    // Long enough for the pending fall check to run, which is what counts the try and swaps the
    // character for the dummy.
    world.simulate(0.1);
    EXPECT_EQ(contest->UserTryCount, 1);
    EXPECT_TRUE(shown("RedBulbsSetUser[0]"));
    EXPECT_FALSE(shown("GreenBulbsSetUser[0]"));
    EXPECT_TRUE(animBool("DummyAnimCharacter", "DeadBackGate"));
    EXPECT_FALSE(animBool("DummyAnimCharacter", "DeadFrontGate"));
    EXPECT_TRUE(shown("DummyCharacter"));
    EXPECT_FALSE(shown("mainCharacter"));
    EXPECT_FALSE(shown("PassingTestObj"));
    EXPECT_EQ(store().getInt("FailedHittedForSoundsPass"), 1);
    // Three contacts were reported, yet the slam and the yell each sound once for the whole fall.
    EXPECT_EQ(sounds.count("slam"), 1);
    EXPECT_EQ(sounds.count("yell"), 1);
    // The dummy stands where the character first touched the stair (it has not moved since).
    EXPECT_LT(
        glm::length(find("DummyCharacter").transform().position() - find("OriginalCharacter").transform().position()),
        1e-4f);
    // The finish after a fall scores nothing more and only cheers the model.
    enter("WonGate");
    EXPECT_EQ(contest->UserTryCount, 1);
    EXPECT_TRUE(animBool("mainCharacter", "DoneJumpGate"));
}

// Order matters here: the stair contact starts a delayed check, and the pass volume reached before
// it runs withdraws the fall.
TEST_F(UserTries, AStairContactCancelledByThePassVolumeWithinTheCheckIsClean) {
    pressStart();
    enter("Stair");
    // A single step leaves the check still pending when the pass volume is entered.
    world.step();
    enter("Midgate");
    world.simulate(0.1);
    EXPECT_EQ(contest->UserTryCount, 0);  // the fall check found the mark cleared
    EXPECT_TRUE(shown("WindetectorPAss"));
    // Crossing the pass volume alone scores nothing; the finish is what counts the try as won.
    enter("WonGate");
    EXPECT_EQ(contest->UserWinCounterPass, 1);
    // The slam belongs to the contact and not to the confirmed fall, so it is heard even though
    // this try ends clean.
    EXPECT_EQ(sounds.count("slam"), 1);
    EXPECT_FALSE(shown("DummyCharacter"));
    // A stair contact after the pass volume starts no second check: nothing more is scored.
    enter("Stair");
    world.simulate(0.2);
    EXPECT_EQ(contest->UserTryCount, 1);
}

TEST_F(UserTries, TheTryResetPutsTheStageBackAndReArmsTheCountdown) {
    pressStart();
    // Moves the character off its mark first, so that the try ends somewhere other than the start
    // position.
    axis(-1.0f);
    world.simulate(0.5);  // the character walks back off its mark, away from the stair
    axis(0.0f);
    fallTry();
    EXPECT_NE(find("OriginalCharacter").transform().position(), contest->OriginalCharPos);
    world.simulate(3.2);
    EXPECT_TRUE(shown("mainCharacter"));
    EXPECT_FALSE(shown("DummyCharacter"));
    EXPECT_FALSE(shown("WinCameraPass"));
    EXPECT_TRUE(shown("PuchUpButtonPass"));
    EXPECT_TRUE(shown("JumpTextPass"));
    EXPECT_FALSE(animBool("DummyAnimCharacter", "DeadBackGate"));
    EXPECT_EQ(store().getInt("FailedHittedForSoundsPass"), 0);
    // Back at the full 6 with no tick taken yet, so the next second must bring the display to 5.
    EXPECT_EQ(contest->TimerCount, 6);
    EXPECT_EQ(contest->Functiongate, 1);
    // the countdown runs again without the start button
    world.simulate(1.0);
    EXPECT_EQ(text("Timertextpass"), "5");
    // Bulbs and counts of the match are kept.
    EXPECT_TRUE(shown("RedBulbsSetUser[0]"));
    EXPECT_EQ(contest->UserTryCount, 1);
}

// The pass volume sets HitButWinGatePass and an unrelated volume clears it again; neither one
// counts a try.
TEST_F(UserTries, OtherVolumesOnlyClearThePassFlag) {
    pressStart();
    enter("Midgate");
    EXPECT_TRUE(contest->HitButWinGatePass);
    enter("Other");
    EXPECT_FALSE(contest->HitButWinGatePass);
    EXPECT_EQ(contest->UserTryCount, 0);
}

TEST_F(UserTries, WhileTheMatchIsOverTheResetLeavesTheStageAlone) {
    pressStart();
    fallTry();
    // The gate is set after the fall but before its reset is due, so the reset already under way
    // has to notice it when it fires.
    store().setInt("GameOverGate", 1);
    // Slightly past the 3.2 s reset delay, so the reset has had its turn before the stage is
    // checked.
    world.simulate(3.3);
    EXPECT_TRUE(shown("DummyCharacter"));  // not put back
    EXPECT_FALSE(shown("mainCharacter"));
    EXPECT_EQ(contest->TimerFuncGate, 0);
    EXPECT_FALSE(shown("TimesUpPanelPass"));
}

}  // namespace
}  // namespace ju::test

namespace ju::test {
namespace {

// Reopening the unnamed namespace in the same source file reaches the same UserTries type, so this
// test joins the suite above. The capture is created before the press so that it sees the error
// logged for the level.
TEST_F(UserTries, ThePressOnTheExampleColliderAsksForANonexistentLevelAndNothingChanges) {
    LogCapture capture(world.engine.log());
    Object& prop = world.engine.activeScene()->createObject("ExampleProp");
    auto& example = prop.addComponent<ExampleClass>();
    example.OnMouseDown();
    // Gives the engine a frame to act on the level request before the scene is checked; the
    // current scene and its GameController must still be there.
    world.step();
    EXPECT_EQ(capture.count(LogLevel::Error, "SomeLevel"), 1);
    EXPECT_EQ(world.engine.activeScene()->name(), "TopDownScene");
    EXPECT_NE(world.engine.findObject("GameController"), nullptr);
}

}  // namespace
}  // namespace ju::test
