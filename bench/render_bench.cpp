// One frame of the contest at 720x1280: the game's CPU time per frame without drawing, and the
// frame time with drawing on whatever GL the machine has (Mesa's llvmpipe on CI). Both play the
// stage mid-match: the countdown running, the character walking at the stair. Run with
// --benchmark_repetitions=N --benchmark_report_aggregates_only=true for the median.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "platform/object.h"
#include "render/frame_view.h"
#include "scenes/game_scenes.h"

namespace {

/// The contest stage a second into a match, the pad held forward.
void startMatch(ju::Engine& engine) {
    ju::registerGameScenes(engine);
    engine.prefs().setString("PlayerNameUpdate", "Alex");
    engine.loadScene("TopDownScene");
    engine.applyPendingSceneChanges();
    engine.runFrames(10);
    if (ju::Object* start = engine.findObject("StartingButtonPass"))
        if (auto* button = start->getComponent<ju::Button>()) button->click();
    engine.service<ju::TouchInput>().setAxis("Vertical", 0.3f);
    engine.runFrames(60);
}

void BM_GameFrameWithoutDrawing(benchmark::State& state) {
    ju::Engine engine(ju::EngineConfig{60, 7});
    engine.log().setEcho(false);
    startMatch(engine);
    for (auto _ : state) engine.runFrame();
}
BENCHMARK(BM_GameFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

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
    for (auto _ : state) {
        engine.runFrame();
        view.draw(engine);
    }
}
BENCHMARK(BM_DrawnFrame720x1280)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
