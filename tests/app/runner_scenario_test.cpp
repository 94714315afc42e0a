// The runner's scenario under content/scenarios/, played by `jumpup sim` on its prepared save:
// terms, loadout, a run to its third hit, the second chance bought, the last life lost, the game
// over with a typed name, back to the loadout; then what the save file keeps, and the same trace
// on a second play.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sim_process.h"

namespace ju::test {
namespace {

using nlohmann::json;

// Plays one scripted run on a copy of a prepared save and checks it from two sides: the state
// dumps in the trace, looked up by game time, and the save file read back by `jumpup save load`.
// Score, coins and premium are taken from the game over dump and then used to work out what the
// save must hold. The play writes to its data folder, so the repeat at the end needs a new copy.
std::string copyOfData(const SimFolder& folder, const std::string& name) {
    return copyOfScenarioData(folder, "runner_second_chance", name);
}

const json& dumpAt(const SimRun& r, double t) { return r.dumpAt(t); }

TEST(RunnerScenario, TermsRunSecondChanceGameOverAndTheSaveKeepsWhatWasEarned) {
    SimFolder folder;
    const std::string data = copyOfData(folder, "data");
    const SimRun r = folder.sim({scenarioPath("runner_second_chance.txt"), "--data-dir", data});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto scenes = r.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["name"], "RunnerStart");
    EXPECT_EQ(scenes[1]["name"], "main");

    // These shorten the path into a dump. The dumps are const, and operator[] on a const json
    // requires the key to exist, so a renamed component breaks the lookup itself instead of giving
    // a null to compare.
    auto stack = [](const json& d) { return d["components"]["GameManager"]["m_StateStack"]; };
    auto runner = [](const json& d) { return d["components"]["CharacterInputController"]; };
    auto track = [](const json& d) { return d["components"]["TrackManager"]; };
    EXPECT_EQ(stack(dumpAt(r, 3)), json::array({"Loadout"}));
    const json& running = dumpAt(r, 12);
    EXPECT_EQ(stack(running), json::array({"Game"}));
    EXPECT_EQ(track(running)["m_IsMoving"], true);
    EXPECT_EQ(runner(running)["m_CurrentLane"], 0) << "the third swipe, to the left";

    const json& down = dumpAt(r, 33);
    EXPECT_EQ(runner(down)["m_CurrentLife"], 0);
    EXPECT_EQ(down["objects"]["gameOverPopup"]["active"], true);
    EXPECT_EQ(down["components"]["GameManager"]["playerData.premium"], 5);
    const json& second = dumpAt(r, 35);
    EXPECT_EQ(runner(second)["m_CurrentLife"], 1);
    EXPECT_EQ(track(second)["m_Rerun"], true);
    // Compares the dump at 33 s, with no life left, with the one at 35 s, after the purchase: the
    // run goes on from the same distance and does not start over.
    EXPECT_EQ(track(second)["m_TotalWorldDistance"], track(down)["m_TotalWorldDistance"])
        << "the same place on the track";
    // The second chance costs 3 premium: 5 before, 2 after.
    EXPECT_EQ(second["components"]["GameManager"]["playerData.premium"], 2);

    const json& over = dumpAt(r, 48);
    EXPECT_EQ(stack(over), json::array({"GameOver"}));
    EXPECT_EQ(runner(over)["m_CurrentLife"], 0);
    const int score = track(over)["m_Score"];
    const int coins = runner(over)["m_Coins"];
    const int premium = runner(over)["m_Premium"];
    // 40 is Sam's score in the prepared save. The score must beat it for Robin to stand first in
    // the list expected below.
    EXPECT_GT(score, 40) << "a new high score";
    EXPECT_GT(coins, 0);
    EXPECT_EQ(stack(dumpAt(r, 50)), json::array({"Loadout"}));

    const SimRun saved = folder.jumpup({"save", "load", data + "/save.bin"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const json save = json::parse(saved.out);
    // The prepared save holds 120 coins, so a run that collects 30 must leave 150.
    EXPECT_EQ(save["coins"], 120 + coins);
    // 5 at the start, less 3 for the second chance, plus what the run picked up: with 1 picked up
    // the save holds 3.
    EXPECT_EQ(save["premium"], 5 - 3 + premium);
    EXPECT_EQ(save["highscores"],
              json::parse(R"([{"name":"Robin","score":)" + std::to_string(score) + R"(},{"name":"Sam","score":40}])"));
    EXPECT_EQ(save["previousName"], "Robin");
    EXPECT_EQ(save["licenceAccepted"], true);
    EXPECT_EQ(save["ftueLevel"], 2);

    // The first play changed the save in "data" (coins, premium, high scores), so a repeat there
    // would start from another state. The copy named "again" starts from the prepared one.
    const SimRun again =
        folder.sim({scenarioPath("runner_second_chance.txt"), "--data-dir", copyOfData(folder, "again")});
    ASSERT_EQ(again.status, 0) << again.err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole traces.
    EXPECT_TRUE(again.out == r.out) << "the same trace, byte for byte";
}

}  // namespace
}  // namespace ju::test
