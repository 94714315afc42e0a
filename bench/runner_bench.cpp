// One runner frame at full speed, headless (no drawing): the track, the runner, its collider
// and physics on the shipped content, with the track manager's invincible switch on so the run
// never stops. Counters: allocations in frames that placed no segment or cloud.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "runner/run/consumable.h"
#include "runner/run/run_scene.h"

#include "platform/audio.h"
#include "platform/count_allocations.h"
#include "platform/data_folder.h"
#include "platform/physics.h"

using ju::test::g_allocations;

namespace {

void BM_RunnerFrameAtFullSpeed(benchmark::State& state) {
    const ju::ScratchFolder scratch("jumpup-runner-bench");
    const std::filesystem::path& folder = scratch.path();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        ju::Engine engine(ju::EngineConfig{ju::GameTime::k_framesPerSecond, 1});
        ju::runner::test::RunScene run;
        std::string error;
        if (!run.load(engine, std::string(JUMPUP_SOURCE_DIR) + "/content/streaming", folder, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        ju::runner::test::SilentSpeaker speaker;
        engine.service<ju::AudioSystem>().setBackend(&speaker);
        run.track->invincible = true;
        run.track->Begin();
        while (!run.track->isMoving()) engine.runFrame();
        run.track->setSpeed(run.track->maxSpeed);
        // Every kind of power-up started once: its first start makes its effect, once per run;
        // nothing here ends them, so later pickups only restart the running ones.
        for (int32_t t = 0; t < static_cast<int32_t>(ju::runner::ConsumableType::MAX_COUNT); ++t)
            if (auto* original =
                    ju::runner::ConsumableDatabase::GetConsumbale(engine, static_cast<ju::runner::ConsumableType>(t))) {
                ju::Object& copy = engine.instantiateInactive(original->object());
                copy.setActive(true);
                run.controller->UseConsumable(copy.getComponent<ju::runner::Consumable>());
            }
        engine.runUntil(engine.time().time() + 120.0);  // two minutes in: the pool and the buffers have settled

        long quietAllocations = 0;
        long quietFrames = 0;
        long frames = 0;
        for (auto _ : state) {
            const auto* last = run.track->segments().back();
            const size_t clouds = run.clouds->children().size();
            const long before = g_allocations.load(std::memory_order_relaxed);
            engine.runFrame();
            const long allocated = g_allocations.load(std::memory_order_relaxed) - before;
            if (run.track->segments().back() == last && run.clouds->children().size() == clouds) {
                quietAllocations += allocated;
                ++quietFrames;
            }
            ++frames;
        }
        state.counters["quiet_frames"] = static_cast<double>(quietFrames);
        state.counters["allocs_per_quiet_frame"] =
            quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
        state.counters["game_s_per_wall_s"] = benchmark::Counter(
            static_cast<double>(frames) / ju::GameTime::k_framesPerSecond, benchmark::Counter::kIsRate);
        state.counters["speed"] = run.track->speed();
        state.counters["components"] = static_cast<double>(engine.components().size());
        state.counters["colliders"] =
            static_cast<double>(engine.service<ju::Physics>().worldOf(run.track->object()).colliderCount());
        engine.service<ju::AudioSystem>().setBackend(nullptr);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RunnerFrameAtFullSpeed)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
