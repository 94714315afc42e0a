// The start gate and the countdown: nothing runs before the start button, a try not started in
// six seconds is burned, a release freezes the countdown, the rival is released by its own.

#include "contest_fixture.h"
#include "results/result_page_fills.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;

namespace ju::test {
namespace {

class Countdown : public ContestStage {};

TEST_F(Countdown, NothingCountsDownBeforeTheStartButton) {
    const std::string before = text("Timertextpass");
    world.simulate(10.0);
    EXPECT_EQ(text("Timertextpass"), before);
    EXPECT_EQ(contest->UserTryCount, 0);
    EXPECT_EQ(contest->AiRealseGate, 0);
}

TEST_F(Countdown, StartButtonHidesItselfAndReportsTheGameStart) {
    std::vector<std::string> events;
    struct Listener : AnalyticsListener {
        std::vector<std::string>* out;
        void onAnalytics(std::string_view name, const nlohmann::json& fields) override {
            out->push_back(std::string(name) + fields.dump());
        }
    } listener;
    listener.out = &events;
    world.engine.analytics().setListener(&listener);
    pressStart();
    world.engine.analytics().setListener(nullptr);
    EXPECT_FALSE(shown("StartingButtonPass"));
    EXPECT_TRUE(shown("JumpTextPass"));
    EXPECT_FALSE(shown("MoveTextPass"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "game_started{}");  // no level name, no properties
}

TEST_F(Countdown, AJumpBeforeTheStartButtonTakesTheButtonAwayAndReportsTheStartOnce) {
    int starts = 0;
    struct Listener : AnalyticsListener {
        int* starts;
        void onAnalytics(std::string_view name, const nlohmann::json&) override { *starts += name == "game_started"; }
    } listener;
    listener.starts = &starts;
    world.engine.analytics().setListener(&listener);
    axis(1.0f);
    holdJumpKey(true);
    world.simulate(0.25);
    EXPECT_TRUE(shown("StartingButtonPass"));  // the jump is under way, the key still held
    holdJumpKey(false);
    world.simulate(0.1);
    EXPECT_FALSE(shown("StartingButtonPass"));
    EXPECT_EQ(starts, 1);
    world.simulate(3.0);
    axis(0.0f);
    EXPECT_EQ(contest->UserWinCounterPass, 1);  // the try played
    world.simulate(6.0);                        // the reset, and the next try's countdown
    world.engine.analytics().setListener(nullptr);
    EXPECT_FALSE(shown("StartingButtonPass"));
    EXPECT_EQ(starts, 1);
    EXPECT_LT(contest->TimerCount, 6);
}

TEST_F(Countdown, ATryNotStartedInSixSecondsIsBurnedThenResetAfterThreePointTwo) {
    pressStart();
    std::vector<std::string> shownTexts;
    for (int s = 1; s <= 5; ++s) {
        world.simulate(1.0);
        shownTexts.push_back(text("Timertextpass"));
    }
    EXPECT_EQ(shownTexts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    world.simulate(1.0);
    EXPECT_EQ(text("Timertextpass"), "0");
    EXPECT_EQ(contest->UserTryCount, 1);
    EXPECT_TRUE(shown("TimesUpPanelPass"));
    EXPECT_TRUE(shown("userTryBulbsSet[0]"));
    EXPECT_EQ(find("userTryBulbsSet[0]").getComponent<Image>()->color(), k_timeoutColour);
    EXPECT_FALSE(shown("GreenBulbsSetUser[0]"));
    EXPECT_FALSE(shown("RedBulbsSetUser[0]"));
    world.simulate(2.0);
    EXPECT_EQ(text("Timertextpass"), "0");  // the tick goes on below zero, the display stays at 0
    EXPECT_EQ(contest->UserTryCount, 1);    // later timeouts of the same try do nothing
    world.simulate(1.3);
    EXPECT_FALSE(shown("TimesUpPanelPass"));
    EXPECT_EQ(contest->TimerCount, 6);
    world.simulate(1.0);
    EXPECT_EQ(text("Timertextpass"), "5");
}

TEST_F(Countdown, FourTimeoutsEndTheMatchWithThePanelOffAtOnce) {
    ResultPageFills fills(sounds);
    world.engine.setObserver(&fills);
    pressStart();
    for (int t = 1; t <= 4; ++t) world.simulate(6.0 + (t < 4 ? 3.2 : 0.05));
    EXPECT_EQ(contest->UserTryCount, 4);
    EXPECT_EQ(fills.count, 1);
    EXPECT_EQ(text("AllGreenBonustext"), "0");
    EXPECT_FALSE(shown("TimesUpPanelPass"));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shown("userTryBulbsSet[" + std::to_string(i) + "]"));
    EXPECT_EQ(store().getInt("UserWinCountsPassFinal"), 0);
}

TEST_F(Countdown, AReleaseInTheLastSecondBurnsNoTry) {
    pressStart();
    // After the rival's own release (at 2 or 3 s) has written its 0 at 5.6 s, or before it
    // writes it at 6.6 s: the last tick, at 6 s, is the one under test.
    world.simulate(5.7);
    store().setInt("StartedGameGateDone", 1);  // what the jump key's release writes
    world.simulate(3.0);
    EXPECT_EQ(contest->UserTryCount, 0);
    EXPECT_FALSE(shown("TimesUpPanelPass"));
    EXPECT_EQ(text("Timertextpass"), "0");  // the tick under way still counted down once more
    EXPECT_EQ(contest->TimerCount, 0);
}

// A jump key released in the last second, with the rival released by its countdown before: by the
// pick 4 at 2 s (its sequence ends at 5.6 s, maybe after the release) or by the pick 3 at 3 s
// (ending at 6.6 s). Either way the release stands: the 6 s tick burns nothing and the jump in
// the air is scored as the first try, not the second.
struct LastSecondRelease {
    int pick;
    double releaseAt;
};

class LastSecondReleases : public Countdown, public ::testing::WithParamInterface<LastSecondRelease> {};

TEST_P(LastSecondReleases, TheReleaseStandsAndTheJumpScoresAsThisTry) {
    contest->randompickAistart = GetParam().pick;
    pressStart();
    world.simulate(GetParam().releaseAt - 0.1);
    holdJumpKey(true);
    world.simulate(0.1);
    holdJumpKey(false);
    bool panelSeen = false;
    while (world.now() < 7.0) {
        world.step();
        panelSeen = panelSeen || shown("TimesUpPanelPass");
    }
    EXPECT_EQ(store().getInt("StartedGameGateDone"), 1);
    EXPECT_EQ(contest->UserTryCount, 0);
    EXPECT_FALSE(panelSeen);
    EXPECT_FALSE(shown("userTryBulbsSet[0]"));
    cleanTry();
    EXPECT_EQ(contest->UserTryCount, 1);
    EXPECT_TRUE(shown("GreenBulbsSetUser[0]"));
    EXPECT_NE(find("userTryBulbsSet[0]").getComponent<Image>()->color(), k_timeoutColour);
    EXPECT_FALSE(shown("userTryBulbsSet[1]"));
}

INSTANTIATE_TEST_SUITE_P(BothPicks, LastSecondReleases,
                         ::testing::Values(LastSecondRelease{4, 5.1}, LastSecondRelease{4, 5.45},
                                           LastSecondRelease{4, 5.58}, LastSecondRelease{3, 5.1},
                                           LastSecondRelease{3, 5.9}));

TEST_F(Countdown, TheRivalIsReleasedWhenItsCountdownMeetsThePick) {
    const int pick = contest->randompickAistart;
    pressStart();
    world.simulate(6.0 - pick - 0.05);
    EXPECT_EQ(contest->AiRealseGate, 0);
    world.simulate(0.1);
    EXPECT_EQ(contest->AiRealseGate, 1);
    EXPECT_EQ(text("AITimertextpass"), std::to_string(pick));
    EXPECT_TRUE(contest->randompickAistart == 3 || contest->randompickAistart == 4);
}

}  // namespace
}  // namespace ju::test
