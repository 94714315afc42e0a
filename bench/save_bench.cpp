// What a save costs a frame: the preferences store and the runner's save written every frame (a
// worst case; the game saves at a scene change, a purchase or a game over), on this machine's
// disk, with the file writer in the frame (no thread: the browser's way) and on its own thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/app_setup.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "runner/data/player_data.h"

namespace {

void BM_FrameWithSaves(benchmark::State& state) {
    const bool threaded = state.range(0) != 0;
    const bool saving = state.range(1) != 0;
    // Under the build folder's disk rather than /tmp, which may live in memory.
    ju::ScratchFolder folder("jumpup-save-bench");
    ju::Engine engine(ju::EngineConfig{ju::GameTime::k_framesPerSecond, 7});
    engine.log().setEcho(false);
    std::string error;
    if (folder.path().empty() || !ju::openDataFolder(engine, folder.path(), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (threaded) engine.fileWriter().startThread();
    ju::runner::PlayerData& data = ju::runner::PlayerData::Bind(engine, folder.path() / "save.bin");
    data.NewSave();
    std::vector<double> ms;
    ms.reserve(200000);
    int32_t frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (saving) {
            engine.prefs().setInt("frame", ++frame);
            engine.prefs().flush();
            data.coins = frame;
            data.Save();
        }
        engine.runFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    engine.shutdown();
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}
BENCHMARK(BM_FrameWithSaves)
    ->ArgNames({"thread", "saves"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
