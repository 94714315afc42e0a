// The AI rival: the outcome draw, the timed steps of a try, scoring of the first four tries only.

#include <map>
#include <set>

#include "contest_fixture.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;

namespace ju::test {
namespace {

// Gives these tests their own suite name; gtest builds a new fixture per test, so each starts from
// a freshly loaded stage with seed 1.
class Rival : public ContestStage {};

TEST_F(Rival, TheDrawFollowsTheRankTable) {
    // Seeded, 30,000 draws; the clean rate's standard error is about 0.003, so 0.01 is over 3 sigma.
    const std::map<int, std::set<int>> allowed = {
        {1, {5, 6, 7}},       {2, {4, 5, 6, 7}},       {3, {1, 2, 3, 4, 5, 6, 7}},
        {4, {1, 2, 3, 4, 5}}, {5, {2, 3, 4, 5, 6, 7}}, {6, {1, 2, 3, 4, 5, 6}}};
    std::set<std::pair<int, int>> seen;
    int clean = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        ContestTestAccess::drawRivalTry(*contest);
        const int rank = contest->AIRandomPlayerRank, id = contest->AIRandomID;
        // Must stop the test on an unknown rank, because the at(rank) lookup below would throw.
        ASSERT_TRUE(allowed.count(rank)) << rank;
        ASSERT_TRUE(allowed.at(rank).count(id)) << rank << "/" << id;
        seen.insert({rank, id});
        const bool isClean = id >= 5;
        EXPECT_EQ(contest->AIFailedGate, isClean ? 1 : 0);
        EXPECT_EQ(contest->AIWinorFailGate, contest->AIFailedGate);
        EXPECT_EQ(contest->BackDeathGateAI + contest->FrontDeathGateAI, 1);
        // Ids 1 and 2 take the back flag and 3 to 7 the front one, so a clean draw (5 to 7)
        // carries the front flag too.
        EXPECT_EQ(contest->BackDeathGateAI, id <= 2 ? 1 : 0);
        clean += isClean ? 1 : 0;
    }
    size_t pairs = 0;
    for (const auto& [rank, ids] : allowed) pairs += ids.size();
    // Every drawn pair was checked against the table above, so equal sizes mean that all
    // 3+4+7+5+6+6 = 31 pairs came up.
    EXPECT_EQ(seen.size(), pairs);
    // With ranks equally likely and ids even within a rank, the clean shares are 1, 3/4, 3/7, 1/5,
    // 1/2 and 1/3; their mean is 1349/2520, about 0.535.
    EXPECT_NEAR(static_cast<double>(clean) / draws, 1349.0 / 2520.0, 0.01);
}

TEST_F(Rival, OneTryFromReleaseToReset) {
    ContestTestAccess::releaseRival(*contest);
    // Read once here, as the bulb, score and win checks below depend on which way this try was
    // drawn.
    const bool clean = contest->AIFailedGate == 1;
    EXPECT_EQ(contest->AiRealseGate, 1);
    EXPECT_TRUE(shown("AIWrapPass"));
    world.simulate(0.034);  // past 0.008 s, before 0.017 s + a frame
    // The waits add up: 3.234 s here, then 3.684, 3.884 and 5.384 s, each landing between two
    // timed steps.
    world.simulate(3.2);    // about 3.167 s: the fall parameter
    EXPECT_TRUE(animBool("AICharacterPass", contest->BackDeathGateAI ? "BackDeathGate" : "FrontDeathGate"));
    EXPECT_FALSE(animBool("AICharacterPass", "AiRotateGate"));
    world.simulate(0.45);  // 3.6 s: released again possible
    EXPECT_EQ(contest->AiRealseGate, 0);
    EXPECT_EQ(contest->AITryCount, 0);
    world.simulate(0.2);  // 3.8 s: scored
    EXPECT_EQ(contest->AITryCount, 1);
    EXPECT_TRUE(shown("AITryBulbsSet[0]"));
    EXPECT_EQ(shown("GreenBulbsSetAI[0]"), clean);
    EXPECT_EQ(shown("RedBulbsSetAI[0]"), !clean);
    // After a miss the stored total reads 0, whereas the controller's own field is expected to
    // hold 6 with no wins.
    EXPECT_FLOAT_EQ(store().getFloat("AIMissionTotalScore"), clean ? 556.0f : 0.0f);
    EXPECT_EQ(store().getInt("AIWinCountsPassFinal"), clean ? 1 : 0);
    world.simulate(1.5);  // about 5.167 s: back on its mark
    EXPECT_EQ(contest->TimerCountTwo, 6);
    for (int p = 1; p <= 5; ++p) EXPECT_FALSE(animBool("AIWrapPass", "Pattern" + std::to_string(p) + "Gate"));
    EXPECT_FALSE(animBool("AICharacterPass", "BackDeathGate"));
    EXPECT_FALSE(animBool("AICharacterPass", "FrontDeathGate"));
    EXPECT_EQ(find("AIWrapPass").transform().position(), contest->AICharWrapPose);
}

TEST_F(Rival, AReleaseWhileATryIsUnderWayChangesNothing) {
    ContestTestAccess::releaseRival(*contest);
    const int pick = contest->randompickAistart;
    const int rank = contest->AIRandomPlayerRank, id = contest->AIRandomID;
    // One second is well inside the try, which blocks a new release until about 3.6 s.
    world.simulate(1.0);
    for (int i = 0; i < 20; ++i) contest->AiStartingOutsideFunc();  // a pick that does change would show
    EXPECT_EQ(contest->randompickAistart, pick);
    EXPECT_EQ(contest->AIRandomPlayerRank, rank);
    EXPECT_EQ(contest->AIRandomID, id);
}

TEST_F(Rival, OnlyTheFirstFourTriesCount) {
    auto litGreens = [&] {
        int lit = 0;
        for (int i = 0; i < 4; ++i) lit += shown("GreenBulbsSetAI[" + std::to_string(i) + "]") ? 1 : 0;
        return lit;
    };
    for (int t = 0; t < 4; ++t) {
        ContestTestAccess::releaseRival(*contest);
        // Outlasts the reset at about 5.167 s, so the next release starts a new try instead of
        // being ignored.
        world.simulate(5.3);
    }
    const float points = contest->AIMissionScoreTotal;
    const int wins = contest->AIWinCounterPass;
    // The base of 6 counts once, not per try: two wins give 6 + 1100 = 1106.
    EXPECT_EQ(points, 6.0f + 550.0f * static_cast<float>(wins));
    EXPECT_EQ(litGreens(), wins);
    // Force a clean fifth try: it must still change nothing.
    do {
        ContestTestAccess::releaseRival(*contest);
        // The try count keeps rising past four, so the cap of 40 ends the loop if no clean try
        // comes.
        world.simulate(5.3);
    } while (contest->AIWinorFailGate != 1 && contest->AITryCount < 40);
    // Tells a clean exit from one at the cap; after misses alone, unchanged totals would prove
    // nothing.
    EXPECT_EQ(contest->AIWinorFailGate, 1);
    EXPECT_GE(contest->AITryCount, 5);
    EXPECT_EQ(contest->AIMissionScoreTotal, points);
    EXPECT_EQ(contest->AIWinCounterPass, wins);
    EXPECT_EQ(store().getInt("AIWinCountsPassFinal"), wins);
    EXPECT_EQ(litGreens(), wins);
}

}  // namespace
}  // namespace ju::test
