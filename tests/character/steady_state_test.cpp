// The character's physics steps allocate nothing once the stage has settled: probes, the
// movement pipeline, Bullet's step, trigger entries and contacts all reuse what they have.

#include <cmath>

#include <gtest/gtest.h>

#include "count_allocations.h"
#include "test_stage.h"

using namespace ju::character;

namespace ju::test {
namespace {

/// Runs the character round a circle of radius 7 and taps the jump key once a second.
class CircleRunner : public ComponentOf<CircleRunner> {
public:
    static constexpr const char* k_className = "CircleRunner";
    int entries = 0;
    int contacts = 0;
    void onFrame() override {
        const auto t = static_cast<float>(engine().time().time());
        auto& input = engine().service<TouchInput>();
        input.setAxis("Horizontal", std::cos(t));
        input.setAxis("Vertical", std::sin(t));
        input.setJumpKeyHeld(std::fmod(t, 1.0f) < 0.1f);
    }
    void onTriggerEntry(Collider&) override { ++entries; }
    void onCollision(const Collision&) override { ++contacts; }
};

TEST(SteadyState, PhysicsStepsAllocateNothingOnceSettled) {
#ifndef JUMPUP_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under the address sanitizer";
#endif
    StageWorld w;
    CircleRunner* runner = nullptr;
    w.build({5.0f, 0.0f, 0.0f}, [&](Scene& s) {
        const Vec3 centre(5.0f, 0.0f, 7.0f);  // of the circle the character runs
        addBox(s, "Ground", centre + Vec3(0.0f, -0.5f, 0.0f), {60.0f, 1.0f, 60.0f});
        addBox(s, "Post", centre + Vec3(0.0f, 1.0f, -7.0f), {0.5f, 2.0f, 3.0f});  // in the way
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * 1.047f;
            Object& gate = addBox(s, "Gate", centre + Vec3(7.0f * std::cos(a), 1.0f, 7.0f * std::sin(a)), {3, 2, 3});
            gate.getComponent<BoxCollider>()->isTrigger = true;
        }
    });
    runner = &w.character().addComponent<CircleRunner>();
    w.simulate(5.0);
    const int entriesBefore = runner->entries;
    const int contactsBefore = runner->contacts;
    const long before = g_allocations.load();
    w.simulate(20.0);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(runner->entries, entriesBefore);    // the run went through gates
    EXPECT_GT(runner->contacts, contactsBefore);  // and brushed the post
}

}  // namespace
}  // namespace ju::test
