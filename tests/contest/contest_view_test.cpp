// The contest's view for a player outside it: the tries it reads are the bulbs lit on the
// stage, for either side, and nothing is read while no stage is loaded.

#include "contest/contest_view.h"
#include "contest_fixture.h"

namespace ju::test {
namespace {

class ContestViewOnStage : public ContestStage {
protected:
    /// the bulbs of a set shown now
    int lit(const std::string& set) {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += shown(set + "[" + std::to_string(i) + "]") ? 1 : 0;
        return n;
    }
};

TEST_F(ContestViewOnStage, ReadsTheTriesBothSidesHaveHadScoredAsTheBulbsShowThem) {
    ASSERT_TRUE(contest::viewContest(world.engine).has_value());
    EXPECT_EQ(contest::viewContest(world.engine)->userTries, 0);

    pressStart();
    cleanTry();
    waitForReset();
    fallTry();
    EXPECT_TRUE(contest::readMatchRecord(store()).userFell);
    const auto afterFall = contest::viewContest(world.engine);
    ASSERT_TRUE(afterFall.has_value());
    EXPECT_EQ(afterFall->userTries, 2);
    EXPECT_EQ(afterFall->userClean, 1);
    EXPECT_EQ(afterFall->userTries, lit("userTryBulbsSet"));
    EXPECT_EQ(afterFall->userClean, lit("GreenBulbsSetUser"));

    waitForReset();
    world.simulate(12.0);  // the rival has had its turns by now, and a try of the user's timed out
    const auto view = contest::viewContest(world.engine);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->userTries, lit("userTryBulbsSet"));
    EXPECT_EQ(view->userClean, lit("GreenBulbsSetUser"));
    ASSERT_GT(view->rivalTries, 0) << "the rival never tried";
    EXPECT_EQ(view->rivalTries, lit("AITryBulbsSet"));
    EXPECT_EQ(view->rivalClean, lit("GreenBulbsSetAI"));
    EXPECT_EQ(view->rivalTries - view->rivalClean, lit("RedBulbsSetAI"));

    const contest::MatchRecord numbers = contest::readMatchRecord(store());
    EXPECT_FLOAT_EQ(numbers.userPoints, store().getFloat("UserMissionTotalScore"));
    EXPECT_GT(numbers.userPoints, 500.0f) << "one clean try scored";
    EXPECT_FLOAT_EQ(numbers.rivalPoints, store().getFloat("AIMissionTotalScore"));
    EXPECT_FALSE(numbers.userFell) << "the try reset clears the fall";
}

TEST(ContestView, WithoutAStageThereIsNoMatchButTheStoreStillHasItsNumbers) {
    HeadlessWorld world(60, 1);
    EXPECT_FALSE(contest::viewContest(world.engine).has_value());
    world.engine.prefs().setInt("CurrentLevelSave", 3);
    world.engine.prefs().setFloat("AIMissionTotalScore", 556.0f);
    const contest::MatchRecord numbers = contest::readMatchRecord(world.engine.prefs());
    EXPECT_EQ(numbers.level, 3);
    EXPECT_FLOAT_EQ(numbers.rivalPoints, 556.0f);
    EXPECT_FLOAT_EQ(numbers.userPoints, 0.0f);
    EXPECT_FALSE(numbers.userFell);
}

}  // namespace
}  // namespace ju::test
