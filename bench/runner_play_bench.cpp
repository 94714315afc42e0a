// Headless runner play: the autoplay bot plays runs on the runner's real "main" scene (loadout,
// countdowns, runs with dodges and jumps, deaths, popups, game over, back) at 60 frames per
// second, nothing drawn. The figure is game seconds played per wall second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "bots/runner_bot.h"
#include "platform/data_folder.h"
#include "scenes/game_scenes.h"

namespace {

void BM_RunnerAutoplay(benchmark::State& state) {
    const ju::ScratchFolder scratch("jumpup-runner-play");
    const std::filesystem::path& folder = scratch.path();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ju::bots::RunnerAutoplaySettings settings;
    settings.runs = static_cast<int>(state.range(0));
    settings.skill = 0.7f;
    double gameSeconds = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const ju::HeadlessSession game{
            ju::scenes::runnerLoadoutGame(), folder, "en_US",
            ju::GameTime::k_framesPerSecond, 3,      std::string(JUMPUP_SOURCE_DIR) + "/content/streaming"};
        std::ostringstream out;
        const ju::bots::RunnerAutoplayResult result = ju::bots::playRunnerAutoplay(game, settings, out);
        if (!result.completed) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        gameSeconds += result.gameSeconds;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_session"] =
        state.iterations() ? gameSeconds / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_RunnerAutoplay)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
