// The result page on the contest stage: the labels at the call, the black flash, the verdict and
// its views, the next-level and restart loadings with their reports, and the reload.

#include <climits>

#include <nlohmann/json.hpp>

#include "contest/contest_fixture.h"
#include "results/result_page_fills.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;

namespace ju::test {
namespace {

/// The game-finished reports, as the analytics hear them.
class FinishedReports : public AnalyticsListener {
public:
    void onAnalytics(std::string_view name, const nlohmann::json& fields) override {
        if (name == "game_finished") reports.push_back(fields);
    }
    std::vector<nlohmann::json> reports;
};

class ResultPage : public ContestStage {
protected:
    void SetUp() override {
        ContestStage::SetUp();
        // The reload scene belongs to the scene flow; a stand-in shows the page asked for it.
        if (!world.engine.hasScene("GameReloader"))
            world.engine.registerScene("GameReloader", [](Scene& s) { s.createObject("ReloaderStandIn"); });
        world.engine.analytics().setListener(&finished);
    }
    void TearDown() override {
        world.engine.analytics().setListener(nullptr);
        ContestStage::TearDown();
    }
    /// the match as the store tells it when the page is called
    void storeMatch(int userWins, int rivalWins, float userPoints = 0.0f, float rivalPoints = 0.0f) {
        store().setInt("UserWinCountsPassFinal", userWins);
        store().setInt("AIWinCountsPassFinal", rivalWins);
        store().setFloat("UserMissionTotalScore", userPoints);
        store().setFloat("AIMissionTotalScore", rivalPoints);
    }
    void click(const std::string& operation) { clickBound(world.engine, operation); }
    bool reloaded() {
        const Scene* s = world.engine.activeScene();
        return s && s->name() == "GameReloader";
    }
    /// calls the page and waits out the verdict
    void decide() {
        result->CallingResultPageFunc();
        world.simulate(3.25);
    }

    FinishedReports finished;
};

struct VerdictRow {
    int user, rival;
    bool win;
};

class Verdict : public ResultPage, public ::testing::WithParamInterface<VerdictRow> {};

TEST_P(Verdict, FlashThenTheWinOrLossView) {
    const VerdictRow row = GetParam();
    store().setInt("CurrentLevelSave", 3);
    storeMatch(row.user, row.rival);
    result->CallingResultPageFunc();
    world.simulate(2.95);
    EXPECT_FALSE(shown("BlackBackImgPass"));
    EXPECT_TRUE(shown("PlaybuttonsSetPass"));
    world.simulate(0.1);
    EXPECT_TRUE(shown("BlackBackImgPass"));  // the flash, before the verdict
    EXPECT_EQ(store().getInt("GameOverGate"), 0);
    world.simulate(0.2);
    EXPECT_FALSE(shown("BlackBackImgPass"));

    EXPECT_EQ(shown("WinnerCameraResult"), row.win);
    EXPECT_EQ(shown("WinButtonSetPass"), row.win);
    EXPECT_EQ(shown("FailCameraResult"), !row.win);
    EXPECT_EQ(shown("FailedButtonSetPass"), !row.win);
    EXPECT_EQ(shown("mainCharacter"), !row.win);  // the winner view shows the trophy instead
    for (const char* hidden : {"CammeraPass", "WinCameraPass", "PlaybuttonsSetPass", "TopBarPassing"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(sounds.count("cheer"), row.win ? 1 : 0);
    EXPECT_EQ(sounds.count("groan"), row.win ? 0 : 1);
    EXPECT_EQ(store().getInt("CurrentLevelSave"), row.win ? 3 : 1);  // a loss goes back before any press
    EXPECT_EQ(store().getInt("GameOverGate"), 1);
    EXPECT_EQ(store().getInt("UserWinCountsPassFinal"), 0);
    EXPECT_EQ(store().getInt("AIWinCountsPassFinal"), 0);
    EXPECT_TRUE(finished.reports.empty());  // nothing is reported before a button
}

INSTANTIATE_TEST_SUITE_P(Counts, Verdict,
                         ::testing::Values(VerdictRow{2, 2, true}, VerdictRow{0, 0, true}, VerdictRow{4, 3, true},
                                           VerdictRow{1, 2, false}, VerdictRow{0, 1, false}));

TEST_F(ResultPage, LabelsShowTheTotalsAtTheCall) {
    store().setInt("SuperHeroBonusGate", 1);
    store().setFloat("SuperHeroTotalPass", 300.0f);
    store().setFloat("AllgreenBonusTotal", 450.0f);
    storeMatch(3, 1, 1656.0f, 1106.0f);
    result->CallingResultPageFunc();
    EXPECT_EQ(text("userMissionScoreText"), "1,656");
    EXPECT_EQ(text("AIMissionScoreText"), "1,106");
    EXPECT_EQ(text("SuperHeroBonustext"), "300");
    EXPECT_EQ(text("AllGreenBonustext"), "450");

    // Without the bonus the SuperHero label keeps what it had; All-green always shows its total.
    store().setInt("SuperHeroBonusGate", 0);
    store().setFloat("SuperHeroTotalPass", 0.0f);
    store().setFloat("AllgreenBonusTotal", 0.0f);
    storeMatch(0, 0, 6.0f, 2206.4f);
    result->CallingResultPageFunc();
    EXPECT_EQ(text("SuperHeroBonustext"), "300");
    EXPECT_EQ(text("AllGreenBonustext"), "0");
    EXPECT_EQ(text("userMissionScoreText"), "6");
    EXPECT_EQ(text("AIMissionScoreText"), "2,206");
}

TEST_F(ResultPage, LabelsFollowTheDeviceLocale) {
    world.engine.app().setLocale("de_DE");
    storeMatch(4, 0, 2206.0f, 1100.0f);
    store().setInt("SuperHeroBonusGate", 1);
    store().setFloat("SuperHeroTotalPass", 1400.0f);
    store().setFloat("AllgreenBonusTotal", 1500.0f);
    result->CallingResultPageFunc();
    EXPECT_EQ(text("userMissionScoreText"), "2.206");
    EXPECT_EQ(text("AIMissionScoreText"), "1.100");
    EXPECT_EQ(text("SuperHeroBonustext"), "1.400");
    EXPECT_EQ(text("AllGreenBonustext"), "1500");  // the plain format never groups
}

TEST_F(ResultPage, ASecondCallRestartsTheWaitAndMakesOneVerdict) {
    ResultPageFills fills(sounds);
    world.engine.setObserver(&fills);
    storeMatch(2, 1, 1100.0f, 550.0f);
    result->CallingResultPageFunc();
    world.simulate(2.0);
    store().setFloat("UserMissionTotalScore", 1650.0f);
    result->CallingResultPageFunc();
    EXPECT_EQ(fills.count, 2);
    EXPECT_EQ(text("userMissionScoreText"), "1,650");  // refilled from the store
    world.simulate(1.3);                               // 3.3 s after the first call
    EXPECT_EQ(store().getInt("GameOverGate"), 0);
    EXPECT_FALSE(shown("WinButtonSetPass"));
    world.simulate(2.0);  // 3.3 s after the second
    EXPECT_TRUE(shown("WinButtonSetPass"));
    world.simulate(4.0);
    EXPECT_EQ(sounds.count("cheer"), 1);
}

TEST_F(ResultPage, ARivalTryScoredAfterTheCallTurnsTheVerdictButNotThePage) {
    storeMatch(2, 1, 1100.0f, 550.0f);
    result->CallingResultPageFunc();
    world.simulate(1.0);
    storeMatch(2, 3, 1100.0f, 1650.0f);  // the rival's late tries land
    world.simulate(2.3);
    EXPECT_TRUE(shown("FailedButtonSetPass"));
    EXPECT_EQ(text("AIMissionScoreText"), "550");
    click("RestartButtonBeforeCall");
    ASSERT_EQ(finished.reports.size(), 1u);
    EXPECT_EQ(finished.reports[0]["completed"], true);
    EXPECT_EQ(finished.reports[0]["score"], 550);  // the points the page shows
}

struct NextRow {
    int level, next;
};

class NextLevel : public ResultPage, public ::testing::WithParamInterface<NextRow> {};

TEST_P(NextLevel, LoadingLabelsThenOneLevelUpAndTheReload) {
    store().setInt("CurrentLevelSave", GetParam().level);
    storeMatch(3, 1, 1656.0f, 550.0f);
    decide();
    click("NextButtonBeforeCall");
    ASSERT_EQ(finished.reports.size(), 1u);
    EXPECT_EQ(finished.reports[0]["score"], 550);
    EXPECT_FALSE(finished.reports[0].contains("level"));
    // The labels cycle 1, 2, 3, 1 a second apart, and the page leaves half a second later.
    const char* const expected[] = {"Loadingtxt1", "Loadingtxt2", "Loadingtxt3", "Loadingtxt1"};
    world.simulate(0.4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(shown("LoadigPanel"));
        int shownCount = 0;
        for (const char* l : {"Loadingtxt1", "Loadingtxt2", "Loadingtxt3"}) shownCount += shown(l) ? 1 : 0;
        EXPECT_EQ(shownCount, 1);
        EXPECT_TRUE(shown(expected[i])) << expected[i];
        if (i < 3) world.simulate(1.0);
    }
    EXPECT_EQ(store().getInt("CurrentLevelSave"), GetParam().level);  // 3.4 s in
    world.simulate(0.2);
    EXPECT_EQ(store().getInt("CurrentLevelSave"), GetParam().next);
    world.simulate(0.1);
    EXPECT_TRUE(reloaded());
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevel,
                         ::testing::Values(NextRow{1, 2}, NextRow{6, 7}, NextRow{7, 8}, NextRow{INT32_MAX, INT32_MAX}));

TEST_F(ResultPage, RestartAfterALossKeepsLevelOneAndClearsTheGameOverGate) {
    store().setInt("CurrentLevelSave", 4);
    storeMatch(1, 2, 550.0f, 1100.0f);
    decide();
    EXPECT_EQ(store().getInt("CurrentLevelSave"), 1);
    click("RestartButtonBeforeCall");
    world.simulate(2.9);
    EXPECT_EQ(store().getInt("GameOverGate"), 1);
    EXPECT_TRUE(shown("Loadingtxt3"));
    world.simulate(0.2);  // 3 s in all, half a second sooner than the next level
    EXPECT_EQ(store().getInt("GameOverGate"), 0);
    EXPECT_EQ(store().getInt("CurrentLevelSave"), 1);
    world.simulate(0.1);
    EXPECT_TRUE(reloaded());
    ASSERT_EQ(finished.reports.size(), 1u);
    EXPECT_EQ(finished.reports[0]["score"], 1100);
}

TEST_F(ResultPage, EachPressReportsAndRestartsItsLoading) {
    storeMatch(3, 1, 1656.0f, 550.0f);
    decide();
    click("NextButtonBeforeCall");
    world.simulate(2.0);
    click("NextButtonBeforeCall");  // the loading starts over from its first label
    EXPECT_EQ(finished.reports.size(), 2u);
    world.simulate(3.0);
    EXPECT_FALSE(reloaded());
    EXPECT_EQ(store().getInt("CurrentLevelSave"), 0);
    world.simulate(0.6);
    EXPECT_EQ(store().getInt("CurrentLevelSave"), 1);  // one step up, not two
    world.simulate(0.1);
    EXPECT_TRUE(reloaded());
}

TEST_F(ResultPage, AFullMatchOfCleanTriesEndsOnTheWinPage) {
    pressStart();
    for (int t = 1; t <= 4; ++t) {
        cleanTry();
        if (t < 4) waitForReset();
    }
    EXPECT_EQ(text("userMissionScoreText"), "2,206");
    EXPECT_EQ(text("SuperHeroBonustext"), "400");
    EXPECT_EQ(text("AllGreenBonustext"), "600");
    world.simulate(3.3);
    EXPECT_TRUE(shown("WinButtonSetPass"));
    EXPECT_EQ(store().getInt("GameOverGate"), 1);
    // The try reset stops once the match is decided: the controls stay away.
    world.simulate(8.0);
    EXPECT_FALSE(shown("PlaybuttonsSetPass"));
    EXPECT_FALSE(shown("TimesUpPanelPass"));
}

}  // namespace
}  // namespace ju::test
