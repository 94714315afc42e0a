// Per-frame engine code allocates nothing once a scene has settled.

#include <gtest/gtest.h>

#include "count_allocations.h"
#include "headless_world.h"

namespace ju::test {
namespace {

// Exercises a moving transform and the three kinds of wait, so that their per-frame cost falls
// inside the measured stretch.
class Waiter : public ComponentOf<Waiter> {
public:
    static constexpr const char* k_className = "Waiter";
    int wakes = 0;
    void onStart() override { startSequence("loop", loop()); }
    void onPhysicsStep() override { transform().translate({0.0f, 0.0f, 0.01f}); }
    Sequence loop() {
        for (;;) {
            co_await wait(0.25);
            ++wakes;
            co_await nextFrame();
            // Already true when reached, since the counter was raised above.
            co_await until([this] { return wakes > 0; });
        }
    }
};

TEST(SteadyState, FramesAllocateNothingOnceSettled) {
#ifndef JUMPUP_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocation counting is off under the address sanitizer";
#endif
    HeadlessWorld world;
    std::vector<Waiter*> waiters;
    world.load("S", [&](Scene& s) {
        for (int i = 0; i < 200; ++i) waiters.push_back(&s.createObject("W").addComponent<Waiter>());
    });
    // A warm-up second, so that allocations made while starting and settling fall before the first
    // reading.
    world.simulate(1.0);
    const long before = g_allocations.load();
    world.simulate(5.0);
    EXPECT_EQ(g_allocations.load() - before, 0);
    // Guards against an idle pass: a loop takes roughly 16 frames, so 360 frames give over 20
    // wakes.
    EXPECT_GT(waiters.front()->wakes, 15);
}

}  // namespace
}  // namespace ju::test
