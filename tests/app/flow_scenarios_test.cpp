// The scene flow played by `jumpup sim` from the app's first scene, as a player meets it.

#include <gtest/gtest.h>

#include <string>

#include "platform/time.h"
#include "sim_process.h"

namespace ju::test {
namespace {

using nlohmann::json;

/// game time of the first record of that kind whose field has the value, or -1
double when(const SimRun& r, const std::string& ev, const std::string& field, const json& value,
            const std::string& key = "value", const json& keyValue = nullptr) {
    for (const auto& rec : r.of(ev))
        if (rec[field] == value && (keyValue.is_null() || rec[key] == keyValue)) return rec["t"].get<double>();
    return -1.0;
}

TEST(FlowScenarios, FirstStartFromLaunchToContest) {
    SimFolder folder;
    const SimRun r = folder.sim({scenarioPath("flow_launch_to_contest.txt"), "--data-dir", (folder / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    constexpr double k_frame = 1.0 / ju::GameTime::k_framesPerSecond;

    const auto scenes = r.of("scene");
    ASSERT_EQ(scenes.size(), 4u);
    EXPECT_EQ(scenes[0]["name"], "Launch");
    EXPECT_EQ(scenes[1]["name"], "MainMenu");
    EXPECT_EQ(scenes[2]["name"], "StartingLoad");
    EXPECT_EQ(scenes[3]["name"], "TopDownScene");
    // The fade shows after one second; the menu is asked for after two and opens a frame later.
    EXPECT_NEAR(when(r, "active", "obj", "FadOutWindowPass"), 1.0, 1e-9);
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 2.0 + k_frame, 1e-9);
    // The first start opens the settings page and names the player, before any input.
    EXPECT_NEAR(when(r, "active", "obj", "SettingsPanelPass", "value", true), 2.0 + k_frame, 1e-9);
    EXPECT_NEAR(when(r, "store", "key", "PlayerNameUpdate", "value", "You"), 2.0 + k_frame, 1e-9);
    EXPECT_NEAR(when(r, "store", "key", "PlayerNameUpdate", "value", "Alex"), 2.6, 1e-9);

    // Loading labels 1, 2, 3, 1 a second apart from the press at 3 s, then the loader after 3.5 s.
    EXPECT_NEAR(when(r, "active", "obj", "LoadigPanel", "value", true), 3.0, 1e-9);
    EXPECT_NEAR(when(r, "active", "obj", "Loadingtxt2", "value", true), 4.0, 1e-9);
    EXPECT_NEAR(when(r, "active", "obj", "Loadingtxt3", "value", true), 5.0, 1e-9);
    EXPECT_NEAR(when(r, "active", "obj", "Loadingtxt1", "value", true), 6.0, 1e-9);
    EXPECT_NEAR(scenes[2]["t"].get<double>(), 6.5 + k_frame, 1e-9);
    EXPECT_NEAR(when(r, "store", "key", "CurrentLevelSave", "value", 1), 6.5 + k_frame, 1e-9);
    EXPECT_NEAR(scenes[3]["t"].get<double>(), 6.5 + 2 * k_frame, 1e-9);

    const json dump = r.dumps().front();
    EXPECT_EQ(dump["scene"], "TopDownScene");
    EXPECT_EQ(dump["store"]["CurrentLevelSave"]["value"], 1);
    EXPECT_EQ(dump["store"]["PlayerNameUpdate"]["value"], "Alex");
    EXPECT_EQ(dump["store"]["FirstTimeNameUpdateGate"]["value"], 1);
}

TEST(FlowScenarios, TheNextStartKeepsTheSavedName) {
    SimFolder folder;
    const std::string data = (folder / "data").string();
    ASSERT_EQ(folder.sim({scenarioPath("flow_launch_to_contest.txt"), "--data-dir", data}).status, 0);
    const SimRun next = folder.sim({scenarioPath("flow_next_start.txt"), "--data-dir", data});
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(when(next, "active", "obj", "SettingsPanelPass"), -1.0);  // the page stays closed
    EXPECT_EQ(when(next, "store", "key", "PlayerNameUpdate"), -1.0);
    EXPECT_EQ(when(next, "store", "key", "FirstTimeNameUpdateGate"), -1.0);
    const json dump = next.dumps().front();
    EXPECT_EQ(dump["scene"], "MainMenu");
    EXPECT_EQ(dump["store"]["PlayerNameUpdate"]["value"], "Alex");
    EXPECT_EQ(dump["objects"]["SettingsPanelPass"]["active"], false);
}

TEST(FlowScenarios, TheNameIsCapitalisedByTheLocaleGivenOnTheCommandLine) {
    SimFolder folder;
    const std::string script = folder.script("name.txt",
                                             "at 2.5 type PassingNameTextInput istanbul\n"
                                             "at 2.6 click PlayerNameUpdateButtonFunc\n"
                                             "at 2.7 end\n");
    const SimRun turkish = folder.sim({script, "--locale", "tr_TR"});
    const SimRun english = folder.sim({script});
    ASSERT_EQ(turkish.status, 0) << turkish.err;
    ASSERT_EQ(english.status, 0) << english.err;
    EXPECT_EQ(turkish.records.back()["store"]["PlayerNameUpdate"]["value"], "İstanbul");
    EXPECT_EQ(english.records.back()["store"]["PlayerNameUpdate"]["value"], "Istanbul");
}

}  // namespace
}  // namespace ju::test
