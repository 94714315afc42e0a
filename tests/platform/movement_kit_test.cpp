/*
 * Tests the ground mover, the ceiling detector and the touch input source in headless worlds. The
 * mover stands on a small stage at a chosen height and is probed either by hand or by a driver
 * component within a physics step. The detector is handed made-up contacts directly, and the input
 * source is read after values are set on the engine's touch service, so neither of those needs a
 * frame to run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "headless_world.h"
#include "platform/movement.h"
#include "platform/touch_input.h"

namespace ju::test {
namespace {

/// Flat ground with its top at y = 0, a trigger volume hovering just above it, and a body with
/// a ground mover whose feet are at `feetY`.
struct MoverStage {
    // At 50 frames per second a physics step lasts 0.02 s, the figure the expected velocities and
    // distances below are worked out from.
    HeadlessWorld world{50};
    GroundMover* mover = nullptr;
    explicit MoverStage(float feetY) {
        world.load("S", [&](Scene& s) {
            Object& ground = s.createObject("Ground");
            ground.transform().setPosition({0.0f, -0.5f, 0.0f});
            ground.addComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
            Object& mist = s.createObject("Mist");
            mist.transform().setPosition({0.0f, 0.3f, 0.0f});
            auto& volume = mist.addComponent<BoxCollider>();
            volume.size = {4.0f, 0.2f, 4.0f};
            // The volume spans y = 0.2 to 0.4, between the body and the ground. A probe that
            // counted triggers would stop at its top instead of at y = 0.
            volume.isTrigger = true;
            Object& body = s.createObject("Body");
            body.transform().setPosition({0.0f, feetY, 0.0f});
            mover = &body.addComponent<GroundMover>();
        });
        // The first frame starts the components without a physics step, so the feet are still at
        // feetY when a test begins.
        world.step();
    }
};

TEST(GroundMover, SizesItsColliderAndSetsUpItsBody) {
    MoverStage stage(0.0f);
    auto* capsule = dynamic_cast<CapsuleCollider*>(stage.mover->collider());
    ASSERT_NE(capsule, nullptr);
    // Height 2 with a quarter kept free for steps: the capsule spans 0.5 to 2 above the feet.
    EXPECT_FLOAT_EQ(capsule->height, 1.5f);
    EXPECT_FLOAT_EQ(capsule->radius, 0.5f);
    // The centre lies midway between the capsule's ends: (0.5 + 2) / 2 = 1.25. The resting
    // distance checked below is the same figure.
    EXPECT_EQ(capsule->center, Vec3(0.0f, 1.25f, 0.0f));
    ASSERT_NE(stage.mover->rigidbody(), nullptr);
    EXPECT_FALSE(stage.mover->rigidbody()->useGravity);
    EXPECT_TRUE(stage.mover->rigidbody()->freezeRotation);
    EXPECT_FLOAT_EQ(stage.mover->stepHeight(), 0.5f);
    EXPECT_FLOAT_EQ(stage.mover->restingDistance(), 1.25f);
}

TEST(GroundMover, TheProbeReachesJustBelowTheRestingHeightOrAStepFurther) {
    struct Case {
        const char* what;
        float feetY;
        bool extended;
        bool grounded;
    };
    // The rows bracket both limits: the normal probe gives up somewhere between 0.02 and 0.2 above
    // the ground, the extended one between 0.52 and 0.6, a little past the step height of 0.5.
    const Case cases[] = {
        {"standing", 0.0f, false, true},
        {"a hair above", 0.02f, false, true},
        {"one jump step above (0.2)", 0.2f, false, false},
        {"one jump step above, extended", 0.2f, true, true},
        {"a full step height above, extended", 0.52f, true, true},
        {"beyond a step height, extended", 0.6f, true, false},
        {"sunk into the ground", -0.3f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each row, so no ground found by an earlier probe can carry over.
        MoverStage stage(c.feetY);
        stage.mover->setExtendedSensorRange(c.extended);
        stage.mover->checkForGround();
        ASSERT_EQ(stage.mover->isGrounded(), c.grounded);
        if (!c.grounded) {
            EXPECT_EQ(stage.mover->adjustmentVelocity(), Vec3(0.0f));
            continue;
        }
        // The probe passes through the trigger volume and the body's own collider to the ground.
        EXPECT_EQ(stage.mover->groundCollider()->object().name(), "Ground");
        EXPECT_EQ(stage.mover->groundNormal(), k_up);
        // The adjustment covers the whole gap in one step of 0.02 s: feet at 0.2 give -10 units/s,
        // feet sunk to -0.3 give +15.
        EXPECT_NEAR(stage.mover->adjustmentVelocity().y, -c.feetY / 0.02f, 1e-3f);
    }
}

/// Stand-in for the controller: probes, then hands over a sideways walk.
class Driver : public ComponentOf<Driver> {
public:
    static constexpr const char* k_className = "Driver";
    GroundMover* mover = nullptr;
    void onPhysicsStep() override {
        // The probe comes first because the velocity handed over next has no vertical part; the
        // correction that lowers the feet comes from what the probe found.
        mover->checkForGround();
        mover->setVelocity({1.0f, 0.0f, 0.0f});
    }
};

TEST(GroundMover, TheAdjustmentBringsTheFeetOntoTheGroundInOneStep) {
    MoverStage stage(0.013f);
    auto& driver = stage.mover->object().addComponent<Driver>();
    // Must be set before the next frame, as the driver uses the pointer without a null check.
    driver.mover = stage.mover;
    stage.world.step();  // starts the driver, then one physics step
    const Vec3 feet = stage.mover->transform().position();
    // From 0.013 up, the adjustment is -0.013 / 0.02 = -0.65 units/s, which one step turns into
    // exactly the missing height. The sideways walk of 1 unit/s gives 0.02 in the same step.
    EXPECT_NEAR(feet.y, 0.0f, 1e-6f);
    EXPECT_NEAR(feet.x, 0.02f, 1e-6f);
}

TEST(CeilingDetector, CountsContactsFromAboveWithinItsAngle) {
    HeadlessWorld world;
    CeilingDetector* detector = nullptr;
    world.load("S", [&](Scene& s) { detector = &s.createObject("Head").addComponent<CeilingDetector>(); });
    auto touch = [&](float degreesFromDown) {
        Collision c;
        c.contactCount = 1;
        const float r = glm::radians(degreesFromDown);
        // The normal points from the obstacle to the head: 0 degrees is straight down from a
        // ceiling, 90 is a wall and 180 is a floor.
        c.contacts[0].normal = {std::sin(r), -std::cos(r), 0.0f};
        detector->onCollision(c);
    };
    struct Case {
        float degrees;
        bool ceiling;
    };
    for (const Case& c :
         {Case{0.0f, true}, Case{9.9f, true}, Case{10.5f, false}, Case{90.0f, false}, Case{180.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        // A hit stays set until it is reset, so without this the rows after the first would all
        // read as a ceiling.
        detector->resetFlags();
        touch(c.degrees);
        EXPECT_EQ(detector->hitCeiling(), c.ceiling);
    }
    touch(0.0f);
    touch(90.0f);  // a later side contact does not clear it
    EXPECT_TRUE(detector->hitCeiling());
    detector->resetFlags();
    EXPECT_FALSE(detector->hitCeiling());
}

TEST(CharacterInput, TheTouchSourceReadsTheAxesAndTheJumpKey) {
    HeadlessWorld world;
    TouchCharacterInput* source = nullptr;
    world.load("S", [&](Scene& s) { source = &s.createObject("Character").addComponent<TouchCharacterInput>(); });
    auto& touch = world.engine.service<TouchInput>();
    touch.setAxis("Horizontal", -0.5f);
    touch.setAxis("Vertical", 1.0f);
    touch.setJumpKeyHeld(true);
    // Read without running a frame, so the source must pass on the service's present values, not a
    // copy taken once per frame.
    EXPECT_EQ(source->horizontalInput(), -0.5f);
    EXPECT_EQ(source->verticalInput(), 1.0f);
    EXPECT_TRUE(source->isJumpKeyPressed());
    touch.setJumpKeyHeld(false);
    EXPECT_FALSE(source->isJumpKeyPressed());
}

}  // namespace
}  // namespace ju::test
