// One headless frame of a busy scene: 1,000 objects, 1,000 components, 1,000 waiting sequences.

#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/object.h"

namespace {

class Ticker : public ju::ComponentOf<Ticker> {
public:
    static constexpr const char* k_className = "Ticker";
    int frames = 0;
    int wakes = 0;
    void onFrame() override { ++frames; }
    void onStart() override { startSequence("loop", loop()); }
    ju::Sequence loop() {
        for (;;) {
            co_await ju::wait(0.5 + 0.001 * (frames % 7));
            ++wakes;
        }
    }
};

void BM_HeadlessFrame1000(benchmark::State& state) {
    ju::Engine engine;
    engine.registerScene("Busy", [](ju::Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            ju::Object& o = s.createObject("Obj" + std::to_string(i));
            o.addComponent<Ticker>();
        }
    });
    engine.loadScene("Busy");
    engine.runFrames(120);  // warm up: every sequence has been through a few waits
    for (auto _ : state) engine.runFrame();
    state.counters["sequences"] = static_cast<double>(engine.scheduler().liveCount());
}
BENCHMARK(BM_HeadlessFrame1000)->Unit(benchmark::kMicrosecond);

}  // namespace
