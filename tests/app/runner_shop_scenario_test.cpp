// The runner's shop scenario under content/scenarios/, played by `jumpup sim` on its prepared save:
// a run to the game over, the name typed and shown on the full leaderboard, a power-up bought in
// the shop opened from the game over, and a second run that starts holding it; then what the save
// file keeps, and the same trace on a second play.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sim_process.h"

namespace ju::test {
namespace {

using nlohmann::json;

/// true when, at game time t, some object whose name starts with `prefix` shows `value` (its
/// last text set by then)
bool someShows(const SimRun& r, const std::string& prefix, const std::string& value, double t) {
    std::map<std::string, std::string> last;
    for (const auto& e : r.of("text"))
        if (e["t"].get<double>() <= t && e["obj"].get<std::string>().rfind(prefix, 0) == 0) last[e["obj"]] = e["value"];
    for (const auto& [object, text] : last)
        if (text == value) return true;
    return false;
}

TEST(RunnerShopScenario, AGameOverLeaderboardThenAPowerUpBoughtAndTakenIntoTheNextRun) {
    SimFolder folder;
    const std::string data = copyOfScenarioData(folder, "runner_shop_second_run", "data");
    const SimRun r = folder.sim({scenarioPath("runner_shop_second_run.txt"), "--data-dir", data});
    ASSERT_EQ(r.status, 0) << r.err;
    auto stack = [](const json& d) { return d["components"]["GameManager"]["m_StateStack"]; };
    auto coins = [](const json& d) { return d["components"]["GameManager"]["playerData.coins"].get<int>(); };
    EXPECT_EQ(stack(r.dumpAt(3)), json::array({"Loadout"}));

    // The game over's full leaderboard shows the typed name on the player's row.
    const json& board = r.dumpAt(37);
    EXPECT_EQ(stack(board), json::array({"GameOver"}));
    EXPECT_EQ(board["objects"]["fullLeaderboard"]["active"], true);
    EXPECT_TRUE(someShows(r, "playerName", "Robin", 37));
    const int earned = coins(board);
    EXPECT_GT(earned, 2000) << "the run's coins are in the purse";

    // The shop over the game over: its first row, the coin magnet, bought for 750.
    const json& shop = r.dumpAt(39);
    EXPECT_EQ(shop["objects"]["ShopUI"]["active"], true);
    EXPECT_TRUE(someShows(r, "CoinCounter", std::to_string(earned), 39));
    const json& bought = r.dumpAt(40);
    EXPECT_EQ(coins(bought), earned - 750);
    EXPECT_TRUE(someShows(r, "Count", "1", 40)) << "the row shows the magnet held";

    // Back at the loadout the magnet is chosen, and the second run starts holding it.
    const json& chosen = r.dumpAt(42.5);
    EXPECT_EQ(stack(chosen), json::array({"Loadout"}));
    EXPECT_EQ(chosen["components"]["LoadoutState"]["m_PowerupToUse"], 1) << "the coin magnet";
    const json& second = r.dumpAt(44);
    EXPECT_EQ(stack(second), json::array({"Game"}));
    EXPECT_EQ(second["components"]["CharacterInputController"]["m_CurrentLife"], 3);
    EXPECT_NE(second["components"]["CharacterInputController"]["inventory"], nullptr);

    const SimRun saved = folder.jumpup({"save", "load", data + "/save.bin"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const json save = json::parse(saved.out);
    EXPECT_EQ(save["coins"], earned - 750);
    EXPECT_EQ(save["highscores"][0]["name"], "Robin");
    EXPECT_EQ(save["highscores"][1], json::parse(R"({"name":"Sam","score":40})"));
    const json held = save["consumables"];
    EXPECT_TRUE(held.empty() || held.value("1", 0) == 0) << "the magnet went into the second run: " << held;

    const SimRun again = folder.sim({scenarioPath("runner_shop_second_run.txt"), "--data-dir",
                                     copyOfScenarioData(folder, "runner_shop_second_run", "again")});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.out == r.out) << "the same trace, byte for byte";
}

}  // namespace
}  // namespace ju::test
