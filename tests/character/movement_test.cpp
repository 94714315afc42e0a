/*
 * Steps a character through small stages and checks the walker controller's state, momentum,
 * events and foot position for landing, jumping, walking, slopes, ceilings, reactivation,
 * camera-relative input and missing input. Most tests build a stage, run a few steps so the
 * character settles on the ground, set input and then step on, either a fixed number of times or
 * until a state is reached. Input set between steps takes effect in later ones, so the order of
 * these calls is part of each test. One slope test replaces the ground detection with a fixed
 * normal to reach an exact angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/log.h"
#include "test_stage.h"

using namespace ju::character;

namespace ju::test {
namespace {

// The physics step in seconds. Expected values below are built from it: one step of gravity is 30
// × 0.02 = 0.6 and one of air friction 0.5 × 0.02 = 0.01.
constexpr float k_dt = 0.02f;

Vec3 horizontal(const Vec3& v) { return {v.x, 0.0f, v.z}; }

/// Holds the jump key for a whole jump from standing and returns the peak height above take-off.
float heldJumpPeak(StageWorld& w) {
    const float takeOff = w.feet().y;
    float peak = takeOff;
    w.input().setJumpKeyHeld(true);
    // The character starts out Grounded, so waiting for that state alone would stop before the
    // jump; the wait must first see it off the ground.
    bool airborne = false;
    w.stepUntil([&] {
        peak = std::max(peak, w.feet().y);
        airborne = airborne || !w.walker->IsGrounded();
        return airborne && w.walker->currentControllerState == ControllerState::Grounded;
    });
    // The release and two more steps leave the character ready for a fresh press, so the function
    // can be called again in the same world.
    w.input().setJumpKeyHeld(false);
    w.steps(2);
    return peak - takeOff;
}

TEST(Landing, TheFirstStepOnGroundLandsWithAZeroVector) {
    StageWorld w;
    AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f});
    std::vector<Vec3> lands;
    // The listener has to be in place before the first step, because the landing happens in that
    // step.
    c.OnLand.addListener([&](const Vec3& v) { lands.push_back(v); });
    EXPECT_EQ(c.currentControllerState, ControllerState::Falling);
    w.steps(1);
    EXPECT_EQ(c.currentControllerState, ControllerState::Grounded);
    EXPECT_EQ(lands, (std::vector<Vec3>{Vec3(0.0f)}));
}

TEST(Standing, FeetStayAtOneHeightOverTenThousandSteps) {
    StageWorld w;
    w.build({0.0f, 0.0f, 0.0f});
    w.steps(5);
    // The first steps may still move the feet; after them the height is compared exactly, so even
    // the smallest drift fails.
    const Vec3 settled = w.feet();
    for (int i = 0; i < 10000; ++i) {
        w.steps(1);
        // Stops at the first step that moves the feet instead of repeating the failure for the
        // rest of the loop.
        ASSERT_EQ(w.feet(), settled) << "after " << i << " steps";
    }
    EXPECT_EQ(w.walker->currentControllerState, ControllerState::Grounded);
}

TEST(Jumping, AFullLengthHeldJumpPeaksAboutThreePointSevenAboveTakeOff) {
    StageWorld w;
    AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f});
    w.steps(3);
    std::vector<Vec3> jumps;
    c.OnJump.addListener([&](const Vec3& v) { jumps.push_back(v); });
    const float peak = heldJumpPeak(w);
    // A rough check by hand: 0.2 s at 10 units a second gives 2, and coasting up against gravity
    // of 30 adds 10 × 10 / 60, about 1.67, so some 3.7 in all. The margin allows for the rise
    // being made of whole steps.
    EXPECT_GE(peak, 3.6f);
    EXPECT_LE(peak, 3.8f);
    // Ground lost left the standing momentum at zero; the jump made it up × 10. Holding the key
    // through the landing jumped no second time.
    EXPECT_EQ(jumps, (std::vector<Vec3>{Vec3(0.0f, 10.0f, 0.0f)}));
}

TEST(Jumping, TheHeldJumpPeaksTheSameAfterAThousandSecondsOfPlay) {
    StageWorld w;
    w.build({0.0f, 0.0f, 0.0f});
    w.steps(3);
    const float early = heldJumpPeak(w);
    // The length of the rise must not depend on how long the game has run. Near 1000 a float clock
    // moves in units of about 0.00006 s, enough to push a 0.2 s limit over to another step, hence
    // the exact comparison of the two peaks.
    w.simulate(1000.0);
    const float late = heldJumpPeak(w);
    EXPECT_EQ(early, late);
}

/// Counts the steps that end in Jumping, from the jump start on.
int jumpingSteps(StageWorld& w) {
    // The steps spent Rising after the jump are passed over, and Falling ends the count. The last
    // case below begins in Jumping and expects 0, so the state is judged after a step, not before
    // the first one.
    int count = 0;
    w.stepUntil([&] {
        if (w.walker->currentControllerState == ControllerState::Jumping) ++count;
        return w.walker->currentControllerState == ControllerState::Falling;
    });
    return count;
}

TEST(Jumping, HowLongTheRiseIsHeldDependsOnWhenTheKeyIsLetGo) {
    // The jump-start step counts as one; then one step per 0.02 s while the elapsed time is at
    // most jumpDuration (0.2 s: 10 more steps, the last at exactly 0.2 s).
    struct Case {
        const char* what;
        float jumpDuration;
        int expectedSteps;
    };
    // The start step plus duration / 0.02: 0.2 gives 1 + 10 = 11 and 0.7 gives 1 + 35 = 36. The
    // float 0.7f is slightly less than 0.7, so a bare comparison with 35 × 0.02 could lose the
    // last step.
    const Case held[] = {
        {"held through: exactly jumpDuration keeps Jumping", 0.2f, 11},
        {"a duration whose float lies below its decimal still ends on time", 0.7f, 36},
    };
    for (const Case& c : held) {
        SCOPED_TRACE(c.what);
        StageWorld w;
        w.build({0.0f, 0.0f, 0.0f}).jumpDuration = c.jumpDuration;
        w.steps(2);
        w.input().setJumpKeyHeld(true);
        EXPECT_EQ(jumpingSteps(w), c.expectedSteps);
    }
    {
        SCOPED_TRACE("pressed and released between two physics steps: the full length");
        StageWorld w;
        w.build({0.0f, 0.0f, 0.0f});
        w.steps(2);
        // The next frame runs a step and then sees the press; the one after runs no step and
        // sees the release; the step after that sees both edges.
        while (!w.frameSteps(1) || w.frameSteps(2)) w.step();
        w.input().setJumpKeyHeld(true);
        w.step();
        w.input().setJumpKeyHeld(false);
        w.step();
        // Both edges must still be set: if the release wiped out the press, a quick tap between
        // two physics steps would start no jump.
        EXPECT_TRUE(w.walker->jumpKeyWasPressed && w.walker->jumpKeyWasLetGo);
        // No physics step has run since the press, so the jump has yet to begin.
        EXPECT_EQ(w.walker->currentControllerState, ControllerState::Grounded);
        EXPECT_EQ(jumpingSteps(w), 11);
    }
    {
        SCOPED_TRACE("released right after the jump-start step: Jumping ends at the next step");
        StageWorld w;
        w.build({0.0f, 0.0f, 0.0f});
        w.steps(2);
        // The next frame sees the press; the one after runs the jump-start step and then sees
        // the release, before any further step.
        while (!w.frameSteps(2)) w.step();
        w.input().setJumpKeyHeld(true);
        w.step();
        w.input().setJumpKeyHeld(false);
        w.step();
        // Makes sure the jump has started; a count of 0 would otherwise also fit a jump that did
        // not take place.
        ASSERT_EQ(w.walker->currentControllerState, ControllerState::Jumping);
        EXPECT_EQ(jumpingSteps(w), 0);
    }
}

TEST(Jumping, PressingInTheAirOrWhileSlidingStartsNoJump) {
    {
        SCOPED_TRACE("in the air");
        StageWorld w;
        AdvancedWalkerController& c = w.build({0.0f, 5.0f, 0.0f});
        int jumps = 0;
        c.OnJump.addListener([&](const Vec3&) { ++jumps; });
        w.steps(3);
        ASSERT_EQ(c.currentControllerState, ControllerState::Falling);
        w.input().setJumpKeyHeld(true);
        // Eight steps in all are 0.16 s, in which the character falls less than half a unit of its
        // 5, so it cannot have landed by the check below.
        w.steps(5);
        EXPECT_EQ(c.currentControllerState, ControllerState::Falling);
        EXPECT_EQ(jumps, 0);
    }
    {
        SCOPED_TRACE("sliding");
        StageWorld w;
        AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f});
        // Even flat ground stands at 0 degrees, which is above a limit of -1, so the default stage
        // is enough to make the character slide.
        c.slopeLimit = -1.0f;  // every ground is too steep
        int jumps = 0;
        c.OnJump.addListener([&](const Vec3&) { ++jumps; });
        w.steps(2);
        ASSERT_EQ(c.currentControllerState, ControllerState::Sliding);
        w.input().setJumpKeyHeld(true);
        w.steps(5);
        EXPECT_EQ(c.currentControllerState, ControllerState::Sliding);
        EXPECT_EQ(jumps, 0);
    }
}

TEST(Jumping, AKeyHeldThroughALandingMustBeReleasedAndPressedAgain) {
    StageWorld w;
    AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f});
    int jumps = 0;
    c.OnJump.addListener([&](const Vec3&) { ++jumps; });
    w.steps(2);
    w.input().setJumpKeyHeld(true);
    // Waiting for Rising first makes the next wait mean the landing; Grounded alone would already
    // hold before the jump.
    ASSERT_TRUE(w.stepUntil([&] { return c.currentControllerState == ControllerState::Rising; }));
    ASSERT_TRUE(w.stepUntil([&] { return c.currentControllerState == ControllerState::Grounded; }));
    // The key is still down during these steps, and they must not add a second jump.
    w.steps(10);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(c.currentControllerState, ControllerState::Grounded);
    w.input().setJumpKeyHeld(false);
    // The release needs steps of its own to be noticed. Setting the key up and down again without
    // them would look like one long hold.
    w.steps(2);
    w.input().setJumpKeyHeld(true);
    w.steps(2);
    EXPECT_EQ(jumps, 2);
}

TEST(Walking, InputMovesAtItsShareOfMovementSpeed) {
    struct Case {
        const char* what;
        float h, v;
        float speed;
    };
    // Full speed is 7. The diagonal (1, 1) has length 1.41 and would give about 9.9 if it were not
    // cut; half a stick gives 0.5 × 7 = 3.5.
    const Case cases[] = {
        {"full diagonal is cut to full speed", 1.0f, 1.0f, 7.0f},
        {"half stick gives half speed", 0.5f, 0.0f, 3.5f},
        {"backwards", 0.0f, -1.0f, 7.0f},
        {"no input", 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageWorld w;
        w.build({0.0f, 0.0f, 0.0f});
        w.steps(2);
        w.input().setAxis("Horizontal", c.h);
        w.input().setAxis("Vertical", c.v);
        // Lets the input take hold before the start is noted, so the ten measured steps all run at
        // full pace: 7 × 0.2 s = 1.4 units.
        w.steps(1);
        const Vec3 before = w.feet();
        w.steps(10);
        EXPECT_NEAR(glm::length(w.walker->GetMovementVelocity()), c.speed, 1e-5f);
        EXPECT_NEAR(glm::length(w.feet() - before), c.speed * 10 * k_dt, 1e-4f);
        EXPECT_EQ(w.feet().y, before.y);
    }
}

TEST(Walking, WalkingOffAnEdgeAtFullSpeedCarriesFourPointTwoIntoTheAir) {
    StageWorld w;
    // A ledge whose edge is at x = 0, high above the floor below.
    AdvancedWalkerController& c = w.build({-1.0f, 0.0f, 0.0f}, [](Scene& s) {
        // Centre -10 and width 20 put the ledge from x = -20 to 0, with its top at height 0. The
        // floor's top is at -20, far enough down that it plays no part.
        addBox(s, "Ledge", {-10.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 4.0f});
        addBox(s, "Floor", {0.0f, -20.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    });
    w.steps(2);
    w.input().setAxis("Horizontal", 1.0f);
    ASSERT_TRUE(w.stepUntil([&] { return c.currentControllerState == ControllerState::Falling; }));
    // Ground lost set momentum to 4.2 along the walk; this step's air friction took 0.5 × dt off
    // it and gravity 30 × dt pulled it down; the air movement adds 7 × 0.4.
    EXPECT_NEAR(c.momentum.x, 4.2f - 0.5f * k_dt, 1e-5f);
    // One step of gravity, -0.6: the wait ended on the very step that lost the ground, and the
    // expected values hold for that step alone.
    EXPECT_NEAR(c.momentum.y, -30.0f * k_dt, 1e-5f);
    // Momentum and movement add up to 4.19 + 2.8 = 6.99, so walking off the edge brings no jolt:
    // the 7 of the walk is shared out, less one step of friction.
    EXPECT_NEAR(c.GetVelocity().x, 7.0f - 0.5f * k_dt, 1e-5f);
    EXPECT_NEAR(c.GetMovementVelocity().x, 2.8f, 1e-5f);
}

TEST(Walking, GroundFrictionStopsMomentumWithoutOvershoot) {
    StageWorld w;
    AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f});
    w.steps(2);
    // Set directly and with no input, so the walking movement does not mix with the friction being
    // measured.
    c.SetMomentum({5.0f, 0.0f, 0.0f});
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        w.steps(1);
        xs.push_back(c.momentum.x);
        EXPECT_EQ(c.momentum.y, 0.0f);
    }
    EXPECT_EQ(c.currentControllerState, ControllerState::Grounded);
    // The third step takes only the 1 that is left; a full 2 would turn the momentum round to -1.
    EXPECT_EQ(xs, (std::vector<float>{3.0f, 1.0f, 0.0f, 0.0f}));  // 100 × 0.02 = 2 a step
}

/// A ground mover that reports ground with a given normal under the character.
class FixedGroundMover : public ComponentOf<FixedGroundMover, GroundMover> {
public:
    static constexpr const char* k_className = "FixedGroundMover";
    Vec3 normal{0.0f, 1.0f, 0.0f};
    // Reports ground whatever lies beneath, so no floor is needed and the slope decision depends
    // on the normal alone.
    void checkForGround() override {
        m_grounded = true;
        m_groundNormal = normal;
        m_adjustment = Vec3(0.0f);
    }
};

/// A normal at `degrees` from up whose computed angle is exactly that many degrees.
Vec3 normalAtExactly(float degrees) {
    // Sine and cosine land only near the wanted angle, so the loops below move y one float at a
    // time: a smaller y tilts the normal further from up, a larger one brings it back. The result
    // is therefore not exactly of unit length.
    Vec3 n(std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees)), 0.0f);
    while (angleBetween(n, k_up) < degrees) n.y = std::nextafter(n.y, -1.0f);
    while (angleBetween(n, k_up) > degrees) n.y = std::nextafter(n.y, 2.0f);
    return n;
}

TEST(Slopes, GroundAtExactlyTheSlopeLimitIsWalkableAndSteeperSlides) {
    // The walker built below keeps its own slopeLimit, so this test also relies on that default
    // being 80.
    const Vec3 atLimit = normalAtExactly(80.0f);
    ASSERT_EQ(angleBetween(atLimit, k_up), 80.0f);
    // Neighbouring values of y can give the same computed angle, so it keeps stepping until the
    // angle really changes.
    Vec3 steeper = atLimit;
    while (angleBetween(steeper, k_up) == 80.0f) steeper.y = std::nextafter(steeper.y, -1.0f);
    struct Case {
        const char* what;
        Vec3 normal;
        ControllerState expected;
    };
    const Case cases[] = {
        {"flat", k_up, ControllerState::Grounded},
        {"exactly 80 degrees", atLimit, ControllerState::Grounded},
        {"the next float steeper", steeper, ControllerState::Sliding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessWorld w;
        AdvancedWalkerController* walker = nullptr;
        w.load("S", [&](Scene& s) {
            Object& o = s.createObject("Character");
            o.addComponent<FixedGroundMover>().normal = c.normal;
            o.addComponent<TouchCharacterInput>();
            walker = &o.addComponent<AdvancedWalkerController>();
        });
        // Several physics steps, enough for the walker to leave the Falling state it starts in.
        w.simulate(0.1);
        EXPECT_EQ(walker->currentControllerState, c.expected);
    }
}

TEST(Slopes, OnARealRampTheComputedAngleIsWalkableAndTheCharacterSlidesWhenItIsNot) {
    // A 30 degree ramp rising toward +x, its surface through the origin.
    auto ramp = [](Scene& s) {
        Object& r = addBox(s, "Ramp", {0.0f, 0.0f, 0.0f}, {20.0f, 2.0f, 6.0f}, {0.0f, 0.0f, 30.0f});
        // The box is 2 thick, so moving its centre 1 unit along its own downward direction brings
        // the top surface through the origin, where the character is placed.
        r.transform().setPosition(r.transform().rotation() * Vec3(0.0f, -1.0f, 0.0f));
        addBox(s, "Floor", {0.0f, -12.0f, 0.0f}, {60.0f, 1.0f, 60.0f});
    };
    StageWorld w;
    AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f}, ramp);
    w.steps(3);
    ASSERT_TRUE(c.mover->isGrounded());
    const float angle = angleBetween(c.mover->groundNormal(), k_up);
    EXPECT_NEAR(angle, 30.0f, 1e-3f);
    // Uses the measured angle, which may differ from 30 in its last digits, to put the limit
    // exactly on the slope: an angle equal to the limit must still be walkable.
    c.slopeLimit = angle;
    w.steps(5);
    EXPECT_EQ(c.currentControllerState, ControllerState::Grounded);
    const Vec3 standing = w.feet();
    w.steps(5);
    // Standing on a walkable slope must not creep, so the position is compared exactly.
    EXPECT_EQ(w.feet(), standing);

    // Lowers the limit by one float, the smallest change that makes the same ground too steep.
    c.slopeLimit = std::nextafter(angle, 0.0f);
    w.steps(1);
    EXPECT_EQ(c.currentControllerState, ControllerState::Sliding);
    // Starting from 0 requires the first measured step to be moving already; each later one must
    // beat the step before.
    float lastSpeed = 0.0f;
    for (int i = 0; i < 20; ++i) {
        w.steps(1);
        ASSERT_EQ(c.currentControllerState, ControllerState::Sliding);
        const Vec3 m = c.GetMomentum();
        EXPECT_NEAR(glm::dot(m, c.mover->groundNormal()), 0.0f, 1e-4f);  // along the ground
        EXPECT_LT(m.x, 0.0f);                                            // down the ramp
        EXPECT_GT(glm::length(m), lastSpeed);                            // and faster each step
        lastSpeed = glm::length(m);
    }
    EXPECT_LT(w.feet().x, standing.x);
    EXPECT_LT(w.feet().y, standing.y);
}

TEST(Ceiling, AHitWhileRisingKeepsTheHorizontalMomentumAndDropsTheRest) {
    StageWorld w;
    // The ceiling's underside is 3 units up; the character's head is 2 above its feet.
    AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f}, [](Scene& s) {
        addFlatGround(s);
        // The underside is at 3.5 - 0.5 = 3, one unit above the head. At 10 units a second that is
        // reached in about 0.1 s, half the jump's 0.2 s, so the hit falls within Jumping.
        addBox(s, "Ceiling", {0.0f, 3.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    });
    w.steps(2);
    w.input().setAxis("Horizontal", 1.0f);
    // Gets the character walking before the jump, so there is horizontal momentum for the ceiling
    // to leave alone.
    w.steps(3);
    w.input().setJumpKeyHeld(true);
    ASSERT_TRUE(w.stepUntil([&] { return c.currentControllerState == ControllerState::Jumping; }));
    Vec3 before = c.GetMomentum();
    ASSERT_TRUE(w.stepUntil(
        [&] {
            // Refreshed for as long as the rise lasts, so it ends up as the momentum of the last
            // step before the hit.
            if (c.currentControllerState == ControllerState::Jumping) before = c.GetMomentum();
            return c.currentControllerState != ControllerState::Jumping;
        },
        20));
    EXPECT_EQ(c.currentControllerState, ControllerState::Falling);
    EXPECT_LT(c.secondsSinceJumpStart(), 0.2);  // cut short by the ceiling, not by the time limit
    const Vec3 after = c.GetMomentum();
    // A full-speed walk hands over 4.2, as in the ledge test. At 0.01 a step the air friction of a
    // short rise leaves it above 4.
    EXPECT_GT(glm::length(horizontal(before)), 4.0f);     // the walk carried into the jump
    EXPECT_NEAR(after.x, before.x - 0.5f * k_dt, 1e-5f);  // air friction only
    EXPECT_NEAR(after.y, -30.0f * k_dt, 1e-5f);           // the rise is gone; this step's gravity
    EXPECT_LT(w.feet().y + 2.0f, 3.05f);                  // the head stayed under the ceiling
}

TEST(Lifecycle, DeactivatingAndReactivatingKeepsMomentumStateAndFlags) {
    StageWorld w;
    AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f});
    w.steps(2);
    w.input().setJumpKeyHeld(true);
    // Rising is a telling moment to interrupt: momentum is not zero, the key is down and the jump
    // input is locked, so a reset of any of them would show.
    ASSERT_TRUE(w.stepUntil([&] { return c.currentControllerState == ControllerState::Rising; }));
    const Vec3 momentum = c.momentum;
    w.character().setActive(false);
    // No step runs between switching off and on, so whatever differs afterwards was changed by the
    // switching itself.
    w.character().setActive(true);
    EXPECT_EQ(c.momentum, momentum);
    EXPECT_EQ(c.currentControllerState, ControllerState::Rising);
    EXPECT_TRUE(c.jumpInputIsLocked);
    EXPECT_TRUE(c.jumpKeyIsPressed);
}

TEST(Camera, InputFollowsTheCameraFlattenedOntoTheGround) {
    struct Case {
        const char* what;
        Vec3 cameraEuler;
        Vec3 expectedDirection;  ///< of the movement for vertical input 1
    };
    // A quarter turn sends forward from +z to +x. At 80 degrees down only cos 80, about 0.17, of
    // the view direction is level, so it must be stretched back to full length to give 7. At 90
    // degrees nothing level is left, and the movement is zero.
    const Case cases[] = {
        {"level camera turned a quarter", {0.0f, 90.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"steeply down still moves at full speed", {80.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {"straight down gives no forward axis", {90.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StageWorld w;
        Object* camera = nullptr;
        AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f}, [&](Scene& s) {
            addFlatGround(s);
            camera = &s.createObject("Camera");
            camera->transform().setEulerAngles(k.cameraEuler);
        });
        // The camera object is made by the stage function during build, so it can be handed to the
        // controller only after that call.
        c.cameraTransform = &camera->transform();
        w.steps(2);
        w.input().setAxis("Vertical", 1.0f);
        w.steps(1);
        EXPECT_NEAR(glm::length(c.GetMovementVelocity() - k.expectedDirection * 7.0f), 0.0f, 1e-4f);
    }
}

TEST(Momentum, LocalMomentumIsKeptInTheCharactersSpace) {
    StageWorld w;
    AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f});
    c.useLocalMomentum = true;
    w.character().transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // local +z is world +x
    c.SetMomentum({3.0f, 0.0f, 0.0f});
    // SetMomentum takes a world vector and the field holds it in local space: world (3, 0, 0) is
    // stored as (0, 0, 3), and GetMomentum turns it back.
    EXPECT_NEAR(c.momentum.z, 3.0f, 1e-5f);
    EXPECT_NEAR(glm::length(c.GetMomentum() - Vec3(3.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    c.AddMomentum({0.0f, 0.0f, 1.0f});
    // With the quarter turn local +x points along world -z, so adding 1 along world +z shows up as
    // -1 in local x.
    EXPECT_NEAR(c.momentum.x, -1.0f, 1e-5f);
}

TEST(Input, WithoutAnInputSourceTheCharacterWarnsOnceAndStandsStill) {
    StageWorld w;
    // Must be set up before build, because the warning is expected by the time build returns.
    LogCapture log(w.engine.log());
    AdvancedWalkerController& c = w.build({0.0f, 0.0f, 0.0f}, StageWorld::addDefaultGround, false);
    EXPECT_EQ(log.count(LogLevel::Warning, "No character input script has been attached to this gameobject"), 1);
    // One record in all: the warning comes once and nothing else is logged. The assertion also
    // guards the index into the records below.
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].context, "Character");
    // Moves the stage's input although the character has no source to read it from, so neither the
    // walk nor the jump may come through.
    w.input().setAxis("Horizontal", 1.0f);
    w.input().setJumpKeyHeld(true);
    w.steps(10);
    EXPECT_EQ(w.feet(), Vec3(0.0f));
    EXPECT_FALSE(c.jumpKeyIsPressed);
    EXPECT_EQ(c.currentControllerState, ControllerState::Grounded);
}

}  // namespace
}  // namespace ju::test
