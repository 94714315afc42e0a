#pragma once
// A small stage built in code for the movement tests: boxes for ground, slopes, ceilings and
// edges, and the player character with the movement kit, driven through the touch input.

#include <cmath>
#include <functional>
#include <string>

#include "character/advanced_walker_controller.h"
#include "headless_world.h"
#include "platform/movement.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/touch_input.h"

namespace ju::test {

/// A static box; its top face is at `top`, centred over (x, z).
inline Object& addBox(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                      const Vec3& eulerDegrees = Vec3(0.0f)) {
    Object& o = s.createObject(name);
    o.transform().setPosition(centre);
    o.transform().setEulerAngles(eulerDegrees);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

/// Flat ground whose top face is y = 0 over x and z in [-20, 20].
inline Object& addFlatGround(Scene& s) { return addBox(s, "Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }

/// The character with its kit, feet at `feet`.
inline ju::character::AdvancedWalkerController& addCharacter(Scene& s, const Vec3& feet, bool withInput = true) {
    Object& o = s.createObject("Character");
    o.transform().setPosition(feet);
    o.addComponent<CapsuleCollider>();
    o.addComponent<Rigidbody>();
    o.addComponent<GroundMover>();
    o.addComponent<CeilingDetector>();
    if (withInput) o.addComponent<TouchCharacterInput>();
    return o.addComponent<ju::character::AdvancedWalkerController>();
}

/// The headless world with a stage. Runs at 60 frames per second, so physics steps (50 per
/// second) and frames interleave as they do in the game.
class StageWorld : public HeadlessWorld {
public:
    using Builder = std::function<void(Scene&)>;

    /// builds ground (and whatever `extra` adds) and the character with its feet at `feet`
    ju::character::AdvancedWalkerController& build(const Vec3& feet, const Builder& extra = addDefaultGround,
                                                   bool withInput = true) {
        load("Stage", [&](Scene& s) {
            extra(s);
            walker = &addCharacter(s, feet, withInput);
        });
        step();  // frame 0 creates and starts everything; the first physics step comes next frame
        return *walker;
    }
    static void addDefaultGround(Scene& s) { addFlatGround(s); }

    TouchInput& input() { return engine.service<TouchInput>(); }
    Object& character() { return walker->object(); }
    Vec3 feet() { return character().transform().position(); }

    /// physics steps run so far
    int64_t stepsDone() const { return engine.time().ticks() / engine.time().physicsStepTicks(); }
    /// runs frames until `count` more physics steps have run (and the frame that ran the last one)
    void steps(int count) {
        const int64_t target = stepsDone() + count;
        while (stepsDone() < target) step();
    }
    /// true when the frame `ahead` frames from now runs a physics step
    bool frameSteps(int ahead) const {
        const int64_t t = engine.time().ticks();
        const int64_t f = engine.time().frameTicks();
        const int64_t s = engine.time().physicsStepTicks();
        return (t + f * ahead) / s > (t + f * (ahead - 1)) / s;
    }
    /// runs frames until the next frame runs no physics step
    void untilNextFrameHasNoStep() {
        while (frameSteps(1)) step();
    }
    /// runs one physics step at a time until the predicate holds; false after `limit` steps
    template <class Pred>
    bool stepUntil(Pred&& pred, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            steps(1);
            if (pred()) return true;
        }
        return false;
    }

    ju::character::AdvancedWalkerController* walker = nullptr;
};

}  // namespace ju::test
