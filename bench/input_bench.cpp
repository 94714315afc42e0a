// Inputs in one frame: a script that swipes, or presses and lifts the jump key, N times at the
// same moment, played by the scenario player on the contest stage (trace to /dev/null). The
// time per input must not grow with N: the complexity line should read O(N).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data_folder.h"
#include "platform/scenario.h"
#include "scenes/game_scenes.h"

namespace {

void playInOneFrame(benchmark::State& state, const std::string& lines) {
    std::string text = "seed 1\nscene TopDownScene\n";
    for (int64_t i = 0; i < state.range(0); ++i) text += lines;
    text += "at 1 end\n";
    const ju::ScenarioParse parsed = ju::parseScenario(text);
    const ju::GameEntry game = ju::scenes::contestGame();
    std::ofstream devNull("/dev/null", std::ios::binary);
    const ju::ScratchFolder folder("jumpup-bench");
    if (!parsed.ok() || folder.path().empty()) {
        state.SkipWithError("cannot set the run up");
        return;
    }
    ju::ScenarioOptions options;
    options.dataFolder = folder.path();
    for (auto _ : state) {
        if (ju::runScenario(parsed.script, options, game, devNull).status != ju::ScenarioOutcome::Status::Completed) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SwipesInOneFrame(benchmark::State& state) { playInOneFrame(state, "at 0.5 swipe left\n"); }
BENCHMARK(BM_SwipesInOneFrame)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_JumpPressesInOneFrame(benchmark::State& state) { playInOneFrame(state, "at 0.5 jump down\nat 0.5 jump up\n"); }
BENCHMARK(BM_JumpPressesInOneFrame)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
