// One frame of the contest at 720x1280: the game's CPU time per frame without drawing, and the
// frame time with drawing on whatever GL the machine has (Mesa's llvmpipe on CI). Both play the
// stage mid-match: the countdown running, the character walking at the stair. The runner's pair
// plays its main scene a few seconds into a run at full speed, the runner kept from dying. The
// still screens are reached by the window tests' scripts and left alone, drawn only when they
// change, as the window draws them. Run with --benchmark_repetitions=N
// --benchmark_report_aggregates_only=true for the median.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/headless_session.h"
#include "platform/object.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "render/frame_view.h"
#include "render/scripted_screen.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/track_manager.h"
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

/// The runner's main scene on a fresh save in its own folder (gone with it): left on the loadout
/// once its run button can be pressed, or from that button into a run at full speed, the runner
/// kept from dying.
class RunnerRun {
public:
    explicit RunnerRun(ju::Engine& engine, bool intoRun = true) {
        if (m_folder.path().empty()) {
            m_error = "no temporary folder";
            return;
        }
        const ju::HeadlessSession game{ju::scenes::runnerLoadoutGame(),
                                       m_folder.path(),
                                       "en_US",
                                       60,
                                       7,
                                       std::filesystem::path(JUMPUP_SOURCE_DIR) / "content" / "streaming"};
        if (!ju::startHeadlessSession(engine, game, m_error)) return;
        ju::Button* start = nullptr;
        for (int i = 0; i < 600 && !start; ++i) {
            engine.runFrame();
            for (ju::Object* o : engine.allObjects())
                if (auto* b = o->getComponent<ju::Button>();
                    b && b->isActive() && b->interactable && b->boundTo("StartGame"))
                    start = b;
        }
        if (!start) {
            m_error = "the loadout's run button did not come";
            return;
        }
        if (!intoRun) {
            engine.runFrames(120);
            return;
        }
        start->click();
        ju::runner::TrackManager* track = ju::runner::TrackManager::instance(engine);
        for (int i = 0; i < 600 && track && !track->isMoving(); ++i) engine.runFrame();
        if (!track || !track->isMoving()) {
            m_error = "the run did not start";
            return;
        }
        track->characterController->CheatInvincible(true);
        track->setSpeed(track->maxSpeed);
        engine.runFrames(600);  // the track ahead filled, the coin pool in use
    }
    /// why the run is not under way, empty when it is
    const std::string& error() const { return m_error; }

private:
    ju::ScratchFolder m_folder{"jumpup-bench"};
    std::string m_error;
};

/// Times each frame of the loop and reports the median and the 99th percentile (ms) as counters,
/// beside the mean the benchmark itself reports: a budget is about the slow frames too.
class FrameTimes {
public:
    explicit FrameTimes(benchmark::State& state) : m_state(state) { m_ms.reserve(100000); }
    ~FrameTimes() {
        if (m_ms.empty()) return;
        std::sort(m_ms.begin(), m_ms.end());
        auto at = [&](double q) {
            return m_ms[std::min(m_ms.size() - 1, static_cast<size_t>(q * static_cast<double>(m_ms.size())))];
        };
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

/// Frames of a screen left alone: the CPU time a frame and the share of a core at 60 frames a second.
void idleFrames(benchmark::State& state, ju::Engine& engine) {
    const std::clock_t start = std::clock();
    for (auto _ : state) engine.runFrame();
    const double cpuPerFrame = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC /
                               static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["core_percent_at_60fps"] = cpuPerFrame * ju::GameTime::k_framesPerSecond * 100.0;
}

/// a 720x1280 view on whatever GL there is; false (the benchmark skipped) without one
bool openView(benchmark::State& state, ju::render::FrameView& view) {
    std::string error;
    if (view.open(static_cast<int>(ju::k_canvasWidth), static_cast<int>(ju::k_designHeight), &error)) return true;
    state.SkipWithError(("no GL: " + error).c_str());
    return false;
}

/// frames run and drawn, timed each
void drawnFrames(benchmark::State& state, ju::Engine& engine, ju::render::FrameView& view) {
    {
        FrameTimes times(state);
        for (auto _ : state) {
            times.time([&] {
                engine.runFrame();
                view.draw(engine);
            });
        }
    }
    state.counters["triangles"] = static_cast<double>(view.lastTriangles());
}

void BM_GameFrameWithoutDrawing(benchmark::State& state) {
    ju::Engine engine(ju::EngineConfig{ju::GameTime::k_framesPerSecond, 7});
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
    ju::Engine engine(ju::EngineConfig{ju::GameTime::k_framesPerSecond, 7});
    engine.log().setEcho(false);
    ju::scenes::registerGameScenes(engine);
    engine.prefs().setString("PlayerNameUpdate", "Alex");
    engine.prefs().setInt("FirstTimeNameUpdateGate", 1);
    engine.loadScene("MainMenu");
    engine.applyPendingSceneChanges();
    engine.runFrames(120);
    idleFrames(state, engine);
}
BENCHMARK(BM_IdleMainMenuFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrame720x1280(benchmark::State& state) {
    ju::Engine engine(ju::EngineConfig{ju::GameTime::k_framesPerSecond, 7});
    engine.log().setEcho(false);
    ju::render::FrameView view;
    if (!openView(state, view)) return;
    startMatch(engine);
    drawnFrames(state, engine, view);
}
BENCHMARK(BM_DrawnFrame720x1280)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RunnerGameFrameWithoutDrawing(benchmark::State& state) {
    ju::Engine engine(ju::EngineConfig{ju::GameTime::k_framesPerSecond, 7});
    engine.log().setEcho(false);
    RunnerRun run(engine);
    if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    FrameTimes times(state);
    for (auto _ : state) times.time([&] { engine.runFrame(); });
}
BENCHMARK(BM_RunnerGameFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

// The runner's loadout left alone (the character turning on its pedestal): as the idle main menu.
void BM_IdleRunnerLoadoutFrameWithoutDrawing(benchmark::State& state) {
    ju::Engine engine(ju::EngineConfig{ju::GameTime::k_framesPerSecond, 7});
    engine.log().setEcho(false);
    RunnerRun loadout(engine, false);
    if (!loadout.error().empty()) {
        state.SkipWithError(loadout.error().c_str());
        return;
    }
    idleFrames(state, engine);
}
BENCHMARK(BM_IdleRunnerLoadoutFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

void BM_RunnerDrawnFrame720x1280(benchmark::State& state) {
    ju::Engine engine(ju::EngineConfig{ju::GameTime::k_framesPerSecond, 7});
    engine.log().setEcho(false);
    ju::render::FrameView view;
    if (!openView(state, view)) return;
    RunnerRun run(engine);
    if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    drawnFrames(state, engine, view);
}
BENCHMARK(BM_RunnerDrawnFrame720x1280)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The screens left alone, as the window's scripts reach them: the time (s) each is there from
/// and settled by.
struct StillScreen {
    const char* name;
    const char* script;
    double at;
};
constexpr StillScreen k_stillScreens[] = {
    {"main menu", "main_menu.txt", 3.0},
    {"runner loadout (the character turning)", "runner_loadout_still.txt", 3.5},
    {"runner loadout's missions popup", "runner_loadout_still.txt", 5.0},
    {"shop from the loadout", "runner_loadout_still.txt", 9.0},
    {"run paused", "runner_still_screens.txt", 15.0},
    {"second chance", "runner_still_screens.txt", 37.5},
    {"game over", "runner_still_screens.txt", 40.0},
    {"shop from the game over", "runner_still_screens.txt", 43.5},
    {"contest's win page (the cup turning)", "contest_four_clean.txt", 26.0},
};

// A screen left alone in the window at 720x1280: each frame the game's frame, the fingerprint and,
// when it changed, the drawing, finished on the GPU. The counters: the process's CPU time (its GL
// threads included) as a share of one core at 60 frames a second, and the frames drawn a second.
void BM_StillScreen720x1280(benchmark::State& state) {
    const StillScreen& still = k_stillScreens[static_cast<size_t>(state.range(0))];
    state.SetLabel(still.name);
    ju::render::FrameView view;
    if (!openView(state, view)) return;
    // 0: a changed part drawn into a kept picture copied whole; 1: drawn again in place, as the
    // window does where its back buffer keeps the last frame
    view.setDrawInPlace(state.range(1) != 0);
    ju::test::ScriptedScreen screen(still.script, still.at);
    if (!screen.error().empty()) {
        state.SkipWithError(screen.error().c_str());
        return;
    }
    ju::Engine& engine = screen.engine();
    view.drawIfChanged(engine);
    int64_t drawn = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        engine.runFrame();
        if (view.drawIfChanged(engine)) ++drawn;
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double cpuPerFrame = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / frames;
    state.counters["core_percent_at_60fps"] = cpuPerFrame * ju::GameTime::k_framesPerSecond * 100.0;
    state.counters["drawn_per_s"] = static_cast<double>(drawn) / frames * ju::GameTime::k_framesPerSecond;
    state.counters["triangles"] = static_cast<double>(view.lastTriangles());
}
BENCHMARK(BM_StillScreen720x1280)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(k_stillScreens)) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
