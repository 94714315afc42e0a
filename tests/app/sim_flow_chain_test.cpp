// Whole chains of scenes played by the jumpup executable: two matches from the app's first
// scene, and a loss followed by the restart button.

#include <gtest/gtest.h>

#include "sim_process.h"

namespace ju::test {
namespace {

using nlohmann::json;

std::vector<std::string> sceneNames(const SimRun& r) {
    std::vector<std::string> names;
    for (const auto& s : r.of("scene")) names.push_back(s["name"]);
    return names;
}

TEST(SimFlowChain, FromTheFirstSceneToASecondMatchAtLevelTwo) {
    SimFolder folder;
    const SimRun r = folder.sim({scenarioPath("flow_two_matches.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sceneNames(r), (std::vector<std::string>{"Launch", "MainMenu", "StartingLoad", "TopDownScene",
                                                       "GameReloader", "TopDownScene"}));
    const auto dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 4u);
    // The first match: four clean tries, a win.
    EXPECT_EQ(dumps[0]["components"]["playerColidcheck"]["UserWinCounterPass"], 4);
    EXPECT_EQ(dumps[0]["store"]["GameOverGate"]["value"], 1);
    EXPECT_EQ(dumps[0]["store"]["CurrentLevelSave"]["value"], 1);
    // The second match: level 2, a fresh contest with nothing counted yet.
    EXPECT_EQ(dumps[1]["store"]["CurrentLevelSave"]["value"], 2);
    EXPECT_EQ(dumps[1]["components"]["playerColidcheck"]["UserTryCount"], 0);
    EXPECT_EQ(dumps[1]["store"]["GameOverGate"]["value"], 0);

    // The user's holes come on with the second contest's first frame, the rival's 2 s later.
    double secondContest = -1, userHoles = -1, rivalHoles = -1;
    for (const auto& rec : r.records) {
        if (rec["ev"] == "scene" && rec["name"] == "TopDownScene") secondContest = rec["t"];
        if (rec["ev"] == "anim" && rec["value"] == true && secondContest >= 0) {
            if (rec["param"] == "HoleUpandDownGateUser" && userHoles < 0 && rec["t"] >= secondContest)
                userHoles = rec["t"];
            if (rec["param"] == "HoleUpandDownGateAI" && rivalHoles < 0 && rec["t"] >= secondContest)
                rivalHoles = rec["t"];
        }
    }
    ASSERT_GE(userHoles, 0.0);
    ASSERT_GE(rivalHoles, 0.0);
    EXPECT_NEAR(userHoles, secondContest, 0.02);
    EXPECT_NEAR(rivalHoles - userHoles, 2.0, 0.02);
    const auto finished = r.of("analytics");
    int reports = 0;
    for (const auto& a : finished) reports += a["name"] == "game_finished" ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST(SimFlowChain, ALossThenRestartKeepsLevelOneAndReportsOnce) {
    SimFolder folder;
    const SimRun r = folder.sim({scenarioPath("flow_loss_and_restart.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 3u);
    const json& lost = dumps[0];
    ASSERT_EQ(lost["components"]["playerColidcheck"]["UserWinCounterPass"], 0);
    ASSERT_GT(lost["components"]["playerColidcheck"]["AIWinCounterPass"], 0) << "this seed's rival must win a try";
    EXPECT_EQ(lost["store"]["CurrentLevelSave"]["value"], 1);  // before any button is pressed
    EXPECT_EQ(lost["store"]["GameOverGate"]["value"], 1);

    // The restart: 3 s of labels, then the reload into a fresh contest at level 1.
    double pressed = -1, reload = -1;
    for (const auto& rec : r.records) {
        if (rec["ev"] == "input" && rec["cmd"] == "click") pressed = rec["t"];
        if (rec["ev"] == "scene" && rec["name"] == "GameReloader") reload = rec["t"];
    }
    ASSERT_GE(reload, 0.0);
    EXPECT_NEAR(reload - pressed, 3.0, 0.05);
    const json& after = dumps[1];
    EXPECT_EQ(after["store"]["GameOverGate"]["value"], 0);
    EXPECT_EQ(after["store"]["CurrentLevelSave"]["value"], 1);
    EXPECT_EQ(after["components"]["playerColidcheck"]["UserTryCount"], 0);
    int reports = 0;
    for (const auto& a : r.of("analytics")) {
        if (a["name"] != "game_finished") continue;
        ++reports;
        EXPECT_EQ(a["completed"], true);
        EXPECT_EQ(a["score"], lost["store"]["AIMissionTotalScore"]["value"]);
    }
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace ju::test
