// A whole contest match played by script up to the result page and its next-level button.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim_process.h"

namespace ju::test {
namespace {

using nlohmann::json;

TEST(SimResultPage, AFullMatchOnLevelTwoEndsOnThePageAndLoadsOn) {
    SimFolder folder;
    const SimRun r = folder.sim({scenarioPath("contest_match_to_result_page.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 4u);

    // Level 2: the user's holes at once, the rival's two seconds later.
    std::vector<std::pair<std::string, double>> hazards;
    for (const auto& a : r.of("anim"))
        if (a["param"].get<std::string>().rfind("HoleUpandDown", 0) == 0) hazards.emplace_back(a["param"], a["t"]);
    ASSERT_EQ(hazards.size(), 2u);
    EXPECT_EQ(hazards[0], (std::pair<std::string, double>{"HoleUpandDownGateUser", 0.0}));
    EXPECT_EQ(hazards[1].first, "HoleUpandDownGateAI");
    EXPECT_DOUBLE_EQ(hazards[1].second, 2.0);

    // The four tries scored: three clean, the short hop down on the stair, groaned over once.
    const json& played = dumps[0];
    EXPECT_EQ(played["components"]["playerColidcheck"]["UserTryCount"], 4);
    EXPECT_EQ(played["components"]["playerColidcheck"]["UserWinCounterPass"], 3);
    EXPECT_EQ(played["objects"]["RedBulbsSetUser[1]"]["active"], true);
    int groans = 0;
    for (const auto& a : r.of("audio")) groans += a["clip"] == "groan" ? 1 : 0;
    EXPECT_EQ(groans, 1);  // the fall, and no loss page

    // The labels at the call, in the app's locale.
    std::map<std::string, std::string> labels;
    for (const auto& t : r.of("text")) labels[t["obj"]] = t["value"];
    EXPECT_EQ(labels["userMissionScoreText"], "1,656");
    EXPECT_EQ(labels["SuperHeroBonustext"], "300");
    EXPECT_EQ(labels["AllGreenBonustext"], "450");

    // The page decides on the counts it reads then; equal counts are a win.
    const json& page = dumps[1];
    const json& counts = page["components"]["ResultPageScript"];
    EXPECT_GE(counts["UserWinCounterPass"].get<int>(), counts["AIWinCounterPass"].get<int>());
    EXPECT_EQ(page["objects"]["WinButtonSetPass"]["active"], true);
    EXPECT_EQ(page["objects"]["FailedButtonSetPass"]["active"], false);
    EXPECT_EQ(page["objects"]["mainCharacter"]["active"], false);
    EXPECT_EQ(page["store"]["GameOverGate"]["value"], 1);
    EXPECT_EQ(page["store"]["CurrentLevelSave"]["value"], 2);

    // The next-level button reports the rival's points as the page shows them, then loads.
    const auto reports = r.of("analytics");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1]["name"], "game_finished");
    EXPECT_EQ(reports[1]["completed"], true);
    EXPECT_EQ(reports[1]["score"], 1106);
    EXPECT_EQ(labels["AIMissionScoreText"], "1,106");
    const json& loading = dumps[2];
    EXPECT_EQ(loading["objects"]["LoadigPanel"]["active"], true);
    EXPECT_EQ(loading["objects"]["Loadingtxt1"]["active"], true);  // the fourth label, half a second to go
    EXPECT_EQ(loading["objects"]["Loadingtxt3"]["active"], false);

    const SimRun again = folder.sim({scenarioPath("contest_match_to_result_page.txt")});
    EXPECT_EQ(again.out, r.out);
}

}  // namespace
}  // namespace ju::test
