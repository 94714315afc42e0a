// The runner's autoplay bot on the shipped scenes: a more skilled bot runs further.

#include <gtest/gtest.h>

#include <sstream>

#include "runner/autoplay.h"
#include "scenes/game_scenes.h"
#include "temp_folder.h"

namespace ju::runner {
namespace {

double meanDistance(float skill, uint64_t seed, int runs) {
    ju::test::TempFolder data;
    HeadlessGame game{ju::scenes::registerGameScenes, "main", data.path(), "en_US", 60, seed,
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

}  // namespace
}  // namespace ju::runner
