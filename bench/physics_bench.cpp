// One physics step of a contest-sized stage: about 40 static boxes, 6 trigger volumes and the
// player character running a circle through them and jumping every second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "character/advanced_walker_controller.h"
#include "platform/engine.h"
#include "platform/movement.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/touch_input.h"

using namespace ju::character;

namespace {

/// Steers the character round a circle and taps the jump key once a second.
class CircleRunner : public ju::ComponentOf<CircleRunner> {
public:
    static constexpr const char* k_className = "CircleRunner";
    int entries = 0;
    void onFrame() override {
        const auto t = static_cast<float>(engine().time().time());
        auto& input = engine().service<ju::TouchInput>();
        input.setAxis("Horizontal", std::cos(t));
        input.setAxis("Vertical", std::sin(t));
        input.setJumpKeyHeld(std::fmod(t, 1.0f) < 0.1f);
    }
    void onTriggerEntry(ju::Collider&) override { ++entries; }
};

ju::Object& box(ju::Scene& s, const std::string& name, const ju::Vec3& at, const ju::Vec3& size, bool trigger) {
    ju::Object& o = s.createObject(name);
    o.transform().setPosition(at);
    auto& c = o.addComponent<ju::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

void BM_PhysicsStepOfAContestStage(benchmark::State& state) {
    // 50 frames per second: every frame runs exactly one physics step.
    ju::Engine engine(ju::EngineConfig{50, 0});
    CircleRunner* runner = nullptr;
    engine.registerScene("Stage", [&](ju::Scene& s) {
        // The character runs a circle of radius 7 round `centre` (7 units/s, turning 1 rad/s).
        const ju::Vec3 centre(5.0f, 0.0f, 7.0f);
        box(s, "Ground", centre + ju::Vec3(0.0f, -0.5f, 0.0f), {60.0f, 1.0f, 60.0f}, false);
        for (int i = 0; i < 39; ++i) {  // blocks in a ring outside the running circle
            const float a = static_cast<float>(i) * 0.161f;
            box(s, "Block" + std::to_string(i), centre + ju::Vec3(12.0f * std::cos(a), 0.5f, 12.0f * std::sin(a)),
                {1.0f, 1.0f + 0.1f * static_cast<float>(i % 5), 1.0f}, false);
        }
        for (int i = 0; i < 6; ++i) {  // gates across the circle
            const float a = static_cast<float>(i) * 1.047f;
            box(s, "Gate" + std::to_string(i), centre + ju::Vec3(7.0f * std::cos(a), 1.0f, 7.0f * std::sin(a)),
                {3.0f, 2.0f, 3.0f}, true);
        }
        ju::Object& c = s.createObject("Character");
        c.transform().setPosition({5.0f, 0.0f, 0.0f});
        c.addComponent<ju::CapsuleCollider>();
        c.addComponent<ju::Rigidbody>();
        c.addComponent<ju::GroundMover>();
        c.addComponent<ju::CeilingDetector>();
        c.addComponent<ju::TouchCharacterInput>();
        c.addComponent<AdvancedWalkerController>();
        runner = &c.addComponent<CircleRunner>();
    });
    engine.loadScene("Stage");
    engine.runFrames(100);  // settled, running
    const int before = runner->entries;
    for (auto _ : state) engine.runFrame();
    // about one a second when the run goes through the gates
    state.counters["entries_per_s"] =
        static_cast<double>(runner->entries - before) / (static_cast<double>(state.iterations()) * 0.02);
}
BENCHMARK(BM_PhysicsStepOfAContestStage);

}  // namespace
