// Building a bundle template with many children: the tree is made and then handed to the kept
// scene whole. Linear in the children (it was quadratic: 100k children took 2.3 s, 500k 57 s).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/object.h"

namespace {

void BM_KeepAliveWideTree(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<ju::Engine>();
        engine->registerScene("Build", [](ju::Scene&) {});
        engine->loadScene("Build");
        engine->applyPendingSceneChanges();
        ju::Scene& scene = *engine->activeScene();
        for (int i = 0; i < 1000; ++i) scene.createObject("Other");  // objects the scene keeps
        ju::Object& root = scene.createObject("Root");
        for (int i = 0; i < children; ++i) scene.createObject("Child", &root);
        state.ResumeTiming();
        engine->keepAlive(root);
        benchmark::DoNotOptimize(engine->keptScene());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(children);
}
BENCHMARK(BM_KeepAliveWideTree)->RangeMultiplier(5)->Range(4000, 500000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
