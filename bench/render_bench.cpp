// One frame of the contest at 720x1280: the game's CPU time per frame without drawing, and the
// frame time with drawing on whatever GL the machine has (Mesa's llvmpipe on CI). Both play the
// stage mid-match: the countdown running, the character walking at the stair. Run with
// --benchmark_repetitions=N --benchmark_report_aggregates_only=true for the median.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "platform/object.h"
#include "render/frame_view.h"
#include "scenes/game_scenes.h"

namespace {

/// The contest stage a second into a match, the pad held forward.
void startMatch(ju::Engine& engine) {
    ju::scenes::registerGameScenes(engine);
    engine.prefs().setString("PlayerNameUpdate", "Alex");
    engine.loadScene("TopDownScene");
    engine.applyPendingSceneChanges();
    engine.runFrames(10);
    if (ju::Object* start = engine.findObject("StartingButtonPass"))
        if (auto* button = start->getComponent<ju::Button>()) button->click();
    engine.service<ju::TouchInput>().setAxis("Vertical", 0.3f);
    engine.runFrames(60);
}

/// Times each frame of the loop and reports the median and the 99th percentile (ms) as counters,
/// beside the mean the benchmark itself reports: a budget is about the slow frames too.
class FrameTimes {
public:
    explicit FrameTimes(benchmark::State& state) : m_state(state) { m_ms.reserve(100000); }
    ~FrameTimes() {
        if (m_ms.empty()) return;
        std::sort(m_ms.begin(), m_ms.end());
        auto at = [&](double q) { return m_ms[std::min(m_ms.size() - 1, static_cast<size_t>(q * static_cast<double>(m_ms.size())))]; };
        m_state.counters["median_ms"] = at(0.5);
        m_state.counters["p99_ms"] = at(0.99);
    }
    template <class F>
    void time(F&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        m_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

private:
    benchmark::State& m_state;
    std::vector<double> m_ms;
};

void BM_GameFrameWithoutDrawing(benchmark::State& state) {
    ju::Engine engine(ju::EngineConfig{60, 7});
    engine.log().setEcho(false);
    startMatch(engine);
    FrameTimes times(state);
    for (auto _ : state) times.time([&] { engine.runFrame(); });
}
BENCHMARK(BM_GameFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

// The main menu left alone, as a player who has set a name sees it: the game's own CPU time a
// frame, and the share of one core that is at 60 frames a second (the window draws an unchanged
// screen only once, so this is what an idle screen costs it beyond that).
void BM_IdleMainMenuFrameWithoutDrawing(benchmark::State& state) {
    ju::Engine engine(ju::EngineConfig{60, 7});
    engine.log().setEcho(false);
    ju::scenes::registerGameScenes(engine);
    engine.prefs().setString("PlayerNameUpdate", "Alex");
    engine.prefs().setInt("FirstTimeNameUpdateGate", 1);
    engine.loadScene("MainMenu");
    engine.applyPendingSceneChanges();
    engine.runFrames(120);
    const std::clock_t start = std::clock();
    for (auto _ : state) engine.runFrame();
    const double cpuPerFrame = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC /
                               static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["core_percent_at_60fps"] = cpuPerFrame * 60.0 * 100.0;
}
BENCHMARK(BM_IdleMainMenuFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrame720x1280(benchmark::State& state) {
    ju::Engine engine(ju::EngineConfig{60, 7});
    engine.log().setEcho(false);
    ju::render::FrameView view;
    std::string error;
    if (!view.open(720, 1280, &error)) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    startMatch(engine);
    FrameTimes times(state);
    for (auto _ : state) {
        times.time([&] {
            engine.runFrame();
            view.draw(engine);
        });
    }
}
BENCHMARK(BM_DrawnFrame720x1280)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
