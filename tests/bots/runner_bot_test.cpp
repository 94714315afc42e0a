// The runner's autoplay bot on the shipped scenes: a more skilled bot runs further.

#include <gtest/gtest.h>

#include <sstream>

#include "bots/runner_bot.h"
#include "platform/engine.h"
#include "scenes/game_scenes.h"
#include "temp_folder.h"

namespace ju::bots {
namespace {

double meanDistance(float skill, uint64_t seed, int runs) {
    ju::test::TempFolder data;
    HeadlessSession game{ju::scenes::runnerLoadoutGame(),
                         data.path(),
                         "en_US",
                         60,
                         seed,
                         std::string(JUMPUP_SOURCE_DIR) + "/content/streaming"};
    RunnerAutoplaySettings settings;
    settings.runs = runs;
    settings.skill = skill;
    std::ostringstream out;
    const RunnerAutoplayResult result = playRunnerAutoplay(game, settings, out);
    EXPECT_TRUE(result.completed) << result.error;
    EXPECT_EQ(result.totals.runs, runs);
    return result.totals.runs > 0 ? result.totals.distance / result.totals.runs : 0.0;
}

TEST(RunnerAutoplay, AMoreSkilledBotRunsFurtherOnAverage) {
    // Ten runs a side on two seeds; measured, the skilled bot runs about twice as far, so a
    // third further on every seed leaves room for the draws.
    for (uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        const double beginner = meanDistance(0.1f, seed, 10);
        const double expert = meanDistance(1.0f, seed, 10);
        EXPECT_GT(beginner, 20.0) << "the beginner runs at all";
        EXPECT_GT(expert, beginner * 1.3);
    }
}

// A game started without its content: the loadout says so on its run button and the bot stops
// at that, in the first seconds, instead of waiting out its step limit.
TEST(RunnerAutoplay, WithoutContentTheLoadoutSaysSoAndTheBotStopsAtOnce) {
    ju::test::TempFolder data;
    const HeadlessSession game{ju::scenes::runnerLoadoutGame(), data.path(), "en_US",
                               GameTime::k_framesPerSecond,     1,           {}};
    RunnerAutoplaySettings settings;
    settings.runs = 1;
    std::ostringstream out;
    const RunnerAutoplayResult result = playRunnerAutoplay(game, settings, out);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.totals.runs, 0);
    EXPECT_NE(result.error.find("Content not found"), std::string::npos) << result.error;
    EXPECT_LT(result.gameSeconds, 5.0) << result.error;
}

TEST(RunnerAutoplay, ASessionLimitEndsItAfterTheRunThatCrossesItAndEveryRunIsReported) {
    ju::test::TempFolder data;
    HeadlessSession game{ju::scenes::runnerLoadoutGame(),
                         data.path(),
                         "en_US",
                         60,
                         3,
                         std::string(JUMPUP_SOURCE_DIR) + "/content/streaming"};
    RunnerAutoplaySettings settings;
    settings.runs = 1000;
    settings.sessionLimit = 120.0;
    std::vector<std::pair<int, double>> reported;  // runs so far, game time then
    settings.afterRun = [&](int runs, Engine& engine) { reported.emplace_back(runs, engine.time().time()); };
    std::ostringstream out;
    const RunnerAutoplayResult result = playRunnerAutoplay(game, settings, out);
    ASSERT_TRUE(result.completed) << result.error;
    ASSERT_GE(result.totals.runs, 2) << "two minutes hold more than one run of this bot";
    ASSERT_EQ(reported.size(), static_cast<size_t>(result.totals.runs));
    for (size_t i = 0; i < reported.size(); ++i) EXPECT_EQ(reported[i].first, static_cast<int>(i) + 1);
    EXPECT_LT(reported[reported.size() - 2].second, 120.0) << "no run after the one that crossed the limit";
    EXPECT_GE(result.gameSeconds, 120.0);
    // Each run is read off its game over: what it scored and the obstacle it ran into last.
    EXPECT_GT(result.totals.score, 0);
    EXPECT_EQ(result.totals.causes.count("unknown"), 0u) << runnerSummaryLine(result.totals);
}

}  // namespace
}  // namespace ju::bots
