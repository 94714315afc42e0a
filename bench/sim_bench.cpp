// Game seconds the scenario player simulates per wall second: ten minutes of a scene with no
// input, the trace written to /dev/null.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data_folder.h"
#include "platform/scenario.h"
#include "scenes/game_scenes.h"

namespace {

// Must equal the time of the script's end command below, since the rate is worked out from this
// constant and not from what a run reports.
constexpr double k_gameSeconds = 600.0;

void simulateIdle(benchmark::State& state, const std::string& sceneName) {
    const ju::ScenarioParse parsed = ju::parseScenario("scene " + sceneName + "\nat 600 end\n");
    const ju::GameEntry game = ju::scenes::contestGame();
    std::ofstream devNull("/dev/null", std::ios::binary);
    const ju::ScratchFolder folder("jumpup-bench");
    if (!parsed.ok() || folder.path().empty()) {
        state.SkipWithError("cannot set the run up");
        return;
    }
    ju::ScenarioOptions options;
    // Made once, outside the timed loop, so all the iterations share one data folder.
    options.dataFolder = folder.path();
    for (auto _ : state) {
        const ju::ScenarioOutcome outcome = ju::runScenario(parsed.script, options, game, devNull);
        if (outcome.status != ju::ScenarioOutcome::Status::Completed) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    // Each iteration counts as 600 game seconds: 5 of them give 3000, which the rate counter
    // divides by the elapsed time.
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(k_gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// Real time makes the rate divide by wall seconds; without it the library would divide by CPU
// time.
BENCHMARK_CAPTURE(simulateIdle, UiDemo, std::string("UiDemo"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(simulateIdle, TopDownScene, std::string("TopDownScene"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
