// The contest scenarios under content/scenarios/, played by the jumpup executable.

#include <gtest/gtest.h>

#include "sim_process.h"

namespace ju::test {
namespace {

using nlohmann::json;

TEST(SimContest, CleanTryThenFall) {
    SimFolder folder;
    const SimRun r = folder.sim({scenarioPath("contest_clean_then_fall.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 3u);  // two asked for and the final one

    // After the first try: one clean try, 556 points stored, the green bulb and the win camera.
    const json& first = dumps[0];
    EXPECT_EQ(first["components"]["playerColidcheck"]["UserWinCounterPass"], 1);
    EXPECT_EQ(first["store"]["UserMissionTotalScore"]["value"], 556);
    EXPECT_EQ(first["objects"]["GreenBulbsSetUser[0]"]["active"], true);
    EXPECT_EQ(first["objects"]["WinCameraPass"]["active"], true);

    // After the second: a fall against the stair, the red bulb.
    const json& second = dumps[1];
    EXPECT_EQ(second["components"]["playerColidcheck"]["UserTryCount"], 2);
    EXPECT_EQ(second["components"]["playerColidcheck"]["UserWinCounterPass"], 1);
    EXPECT_EQ(second["objects"]["RedBulbsSetUser[1]"]["active"], true);
    EXPECT_EQ(second["store"]["FailedHittedForSoundsPass"]["value"], 1);

    // The gates the character went through, in order.
    std::vector<std::string> tags;
    for (const auto& t : r.of("trigger")) tags.push_back(t["tag"]);
    ASSERT_GE(tags.size(), 3u);
    EXPECT_EQ(tags[0], "Midgate");
    EXPECT_EQ(tags[1], "WonGate");
    EXPECT_EQ(tags[2], "StairFront");  // the short hop peaks below the top
    const auto names = r.of("text");
    EXPECT_EQ(names[0]["obj"], "PassingMyNameTxt");
    EXPECT_EQ(names[0]["value"], "Alex");

    // The same script and seed give the same trace, byte for byte.
    const SimRun again = folder.sim({scenarioPath("contest_clean_then_fall.txt")});
    EXPECT_EQ(again.out, r.out);
}

}  // namespace
}  // namespace ju::test
