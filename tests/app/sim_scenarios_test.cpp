// The example scenarios under content/scenarios/, each with what it shows.

#include <gtest/gtest.h>

#include "sim_process.h"

namespace ju::test {
namespace {

using nlohmann::json;

TEST(SimScenarios, DemoButtonsAndCover) {
    SimFolder folder;
    const SimRun r = folder.sim({scenarioPath("demo_buttons_and_cover.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto inputs = r.of("input");
    ASSERT_EQ(inputs.size(), 13u);
    EXPECT_EQ(inputs[0]["target"], "PlayButton");
    EXPECT_EQ(inputs[1]["target"], "CoverButton");  // found by its bound operation
    EXPECT_EQ(inputs[2]["target"], "Cover");        // the play button is covered
    EXPECT_EQ(inputs[3]["target"], "Cover");        // and so is the jump key
    EXPECT_EQ(inputs[7]["target"], "JumpKey");
    EXPECT_EQ(inputs[11]["hit"], false);

    const json middle = r.dumps().front();
    EXPECT_EQ(middle["components"]["UiDemoScreen"]["clicks"], 2);
    EXPECT_EQ(middle["components"]["UiDemoScreen"]["jumpPresses"], 1);
    EXPECT_EQ(middle["objects"]["Cover"]["active"], false);
    // Each click lit one more bulb; the second bulb's name carries its number.
    const auto colors = r.of("color");
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_EQ(colors[1]["obj"], "Bulb");
    EXPECT_EQ(colors[3]["obj"], "Bulb#2");

    const auto analytics = r.of("analytics");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0]["name"], "game_finished");
    EXPECT_EQ(analytics[0]["score"], 2);
    const auto scenes = r.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_GT(scenes[1]["f"], analytics[0]["f"]);  // the background load completes on a later frame

    // The reloaded screen starts afresh; the store keeps the count.
    const json& last = r.records.back();
    EXPECT_EQ(last["ev"], "dump");
    EXPECT_EQ(last["u"], 3);
    EXPECT_EQ(last["components"]["UiDemoScreen"]["clicks"], 0);
    EXPECT_EQ(last["store"]["DemoClicks"]["value"], 2);
}

TEST(SimScenarios, DemoTypingAndControls) {
    SimFolder folder;
    const SimRun r = folder.sim({scenarioPath("demo_typing_and_controls.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto texts = r.of("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["value"], "Élodie-Marie");  // twelve characters: the field's limit
    EXPECT_EQ(texts[1]["value"], "");
    const auto logs = r.of("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["level"], "warning");
    EXPECT_NE(logs[0]["message"].get<std::string>().find("name is empty"), std::string::npos);

    const json dump = r.dumps().front();
    const json& screen = dump["components"]["UiDemoScreen"];
    EXPECT_EQ(dump["store"]["DemoPlayerName"]["value"], "Élodie-Marie");
    EXPECT_EQ(screen["jumpPresses"], 1);
    EXPECT_EQ(screen["jumpHeld"], false);
    EXPECT_EQ(screen["lastSwipe"], "left");
    EXPECT_EQ(screen["focused"], false);
    // One second at full right, one second half down, at 2 units/s.
    const json& marker = dump["objects"]["Marker"]["pos"];
    EXPECT_NEAR(marker[0].get<double>(), 2.0, 1e-4);
    EXPECT_NEAR(marker[2].get<double>(), -1.0, 1e-4);

    const json& last = r.records.back();
    EXPECT_EQ(last["u"], 5.5);  // no end: one second after the last command
    EXPECT_EQ(last["components"]["UiDemoScreen"]["focused"], true);
}

}  // namespace
}  // namespace ju::test
