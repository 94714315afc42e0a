// The touch-input layer: the jump key's hold control, the movement control and raw touches.

#include <gtest/gtest.h>

#include "platform/pointer_ids.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "ui_test_helpers.h"

namespace ju::test {
namespace {

constexpr Vec2 k_keyCenter{600.0f, 200.0f};

struct ControlsFixture {
    HeadlessWorld world;
    Object* key = nullptr;
    Object* pad = nullptr;
    Object* cover = nullptr;
    TouchInput& input() { return world.engine.service<TouchInput>(); }
    ControlsFixture() {
        world.load("S", [&](Scene& s) {
            Object& canvas = makeCanvas(s, "Canvas");
            key = &makePanel(s, "JumpKey", canvas, k_keyCenter, Vec2{160.0f});
            key->addComponent<JumpKeyControl>();
            pad = &makePanel(s, "Pad", canvas, Vec2{150.0f, 200.0f}, Vec2{200.0f});
            pad->addComponent<MovementControl>();
            cover = &makePanel(s, "Cover", canvas, Vec2{360.0f, 200.0f}, Vec2{720.0f, 400.0f});
            cover->setActive(false);
        });
    }
};

TEST(JumpKeyControl, HeldFromTheDownUntilThatFingerLifts) {
    ControlsFixture f;
    f.input().beginTouch(1, k_keyCenter);
    EXPECT_TRUE(f.input().jumpKeyHeld());
    f.input().moveTouch(1, Vec2{10.0f, 1000.0f});  // sliding off keeps it held
    f.input().beginTouch(2, k_keyCenter);          // a second finger changes nothing
    f.input().endTouch(2, k_keyCenter);
    EXPECT_TRUE(f.input().jumpKeyHeld());
    f.input().endTouch(1, Vec2{10.0f, 1000.0f});
    EXPECT_FALSE(f.input().jumpKeyHeld());
}

TEST(JumpKeyControl, HidingTheHeldControlIsItsRelease) {
    ControlsFixture f;
    f.input().beginTouch(1, k_keyCenter);
    f.key->setActive(false);
    EXPECT_FALSE(f.input().jumpKeyHeld());
    f.key->setActive(true);
    f.input().endTouch(1, k_keyCenter);  // the later lift does nothing
    EXPECT_FALSE(f.input().jumpKeyHeld());
    f.input().beginTouch(1, k_keyCenter);  // and the control works again
    EXPECT_TRUE(f.input().jumpKeyHeld());
}

TEST(JumpKeyControl, ACoverKeepsTheFingerOffTheKey) {
    ControlsFixture f;
    f.cover->setActive(true);
    EXPECT_EQ(f.input().beginTouch(1, k_keyCenter), f.cover);
    EXPECT_FALSE(f.input().jumpKeyHeld());
}

TEST(MovementControl, AxesFollowTheFingerAndReturnToRest) {
    ControlsFixture f;
    f.input().beginTouch(1, Vec2{200.0f, 200.0f});  // half-way right of the pad's centre
    EXPECT_FLOAT_EQ(f.input().axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(f.input().axis("Vertical"), 0.0f);
    f.input().moveTouch(1, Vec2{0.0f, 600.0f});  // far up-left: clamped to the edge
    EXPECT_FLOAT_EQ(f.input().axis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(f.input().axis("Vertical"), 1.0f);
    f.input().endTouch(1, Vec2{0.0f, 600.0f});
    EXPECT_EQ(f.input().axis("Horizontal"), 0.0f);
    EXPECT_EQ(f.input().axis("Vertical"), 0.0f);

    f.input().beginTouch(1, Vec2{100.0f, 150.0f});
    EXPECT_FLOAT_EQ(f.input().axis("Vertical"), -0.5f);
    f.pad->setActive(false);
    EXPECT_EQ(f.input().axis("Vertical"), 0.0f);
    EXPECT_EQ(f.input().axis("Unknown"), 0.0f);
}

TEST(MovementControl, AScaledPadIsHeldAndReadWhereItIsDrawn) {
    // at half size about its centre the pad shows x 100..200, y 150..250
    ControlsFixture f;
    f.pad->transform().setLocalScale(Vec3(0.5f, 0.5f, 1.0f));
    f.input().beginTouch(1, Vec2{230.0f, 200.0f});  // where only the unscaled pad would be
    EXPECT_EQ(f.input().axis("Horizontal"), 0.0f);
    f.input().endTouch(1, Vec2{230.0f, 200.0f});
    f.input().beginTouch(1, Vec2{175.0f, 225.0f});
    EXPECT_FLOAT_EQ(f.input().axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(f.input().axis("Vertical"), 0.5f);
    f.input().moveTouch(1, Vec2{200.0f, 150.0f});  // the drawn edge is the full push
    EXPECT_FLOAT_EQ(f.input().axis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(f.input().axis("Vertical"), -1.0f);
    f.input().endTouch(1, Vec2{200.0f, 150.0f});
}

TEST(Touches, PhasesAndDeltasFollowTheFramesOfASwipe) {
    HeadlessWorld world;
    world.load("S", [](Scene&) {});
    auto& input = world.engine.service<TouchInput>();
    struct Expect {
        int count;
        TouchPhase phase;
        Vec2 position;
        Vec2 delta;
    };
    auto check = [&](const Expect& e, const char* when) {
        ASSERT_EQ(input.touchCount(), e.count) << when;
        if (e.count == 0) return;
        const Touch t = input.touch(0);
        EXPECT_EQ(t.fingerId, 7) << when;
        EXPECT_EQ(t.phase, e.phase) << when;
        EXPECT_EQ(t.position, e.position) << when;
        EXPECT_EQ(t.deltaPosition, e.delta) << when;
    };
    world.step();
    input.beginTouch(7, Vec2{360.0f, 640.0f});
    check({1, TouchPhase::Began, {360.0f, 640.0f}, {0.0f, 0.0f}}, "down");
    world.step();
    check({1, TouchPhase::Stationary, {360.0f, 640.0f}, {0.0f, 0.0f}}, "held");
    input.moveTouch(7, Vec2{480.0f, 640.0f});
    input.moveTouch(7, Vec2{600.0f, 640.0f});
    check({1, TouchPhase::Moved, {600.0f, 640.0f}, {240.0f, 0.0f}}, "moved twice in a frame");
    world.step();
    input.endTouch(7, Vec2{600.0f, 640.0f});
    check({1, TouchPhase::Ended, {600.0f, 640.0f}, {0.0f, 0.0f}}, "lifted");
    world.step();
    check({0, TouchPhase::Ended, {}, {}}, "gone");
}

// Scripted swipes by the thousand in one frame: every finger moves on the next frame and lifts
// on the one after, each one found by its id while the others come and go around it.
TEST(Touches, ThousandsOfSwipesInOneFrameEachMoveAndLiftOnTime) {
    HeadlessWorld world;
    world.load("S", [](Scene&) {});
    auto& input = world.engine.service<TouchInput>();
    auto& ui = world.engine.service<UiEvents>();
    constexpr int k_swipes = 3000;
    ScriptedSwipes swipes;
    world.step();
    for (int i = 0; i < k_swipes; ++i)
        swipes.start(input, 100 + i, i % 2 ? SwipeDirection::Left : SwipeDirection::Up,
                     world.engine.time().frameCount());
    ASSERT_EQ(input.touchCount(), k_swipes);
    EXPECT_TRUE(ui.isPointerDown(100 + k_swipes - 1));

    const Vec2 centre = k_canvasSize * 0.5f;
    for (const TouchPhase phase : {TouchPhase::Moved, TouchPhase::Ended}) {
        world.step();
        swipes.run(input, world.engine.time().frameCount());
        ASSERT_EQ(input.touchCount(), k_swipes);
        for (int i = 0; i < k_swipes; ++i) {
            const Touch t = input.touch(i);
            ASSERT_EQ(t.fingerId, 100 + i);
            ASSERT_EQ(t.phase, phase);
            ASSERT_EQ(t.position, centre + swipeTravel(i % 2 ? SwipeDirection::Left : SwipeDirection::Up));
        }
    }
    EXPECT_FALSE(swipes.busy());
    EXPECT_FALSE(ui.isPointerDown(100));
    world.step();
    EXPECT_EQ(input.touchCount(), 0);
    // A finger id of a lifted swipe goes down again as a new touch.
    input.beginTouch(100, centre);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(ui.isPointerDown(100));
}

// The game's own table is checked where it is written; this shows the check sees a shared id,
// at a range's end as well as inside it.
TEST(PointerIds, TheCheckFindsTwoUsersOfOneId) {
    using pointer_ids::Range;
    using pointer_ids::rangesApart;
    constexpr Range k_apart[] = {{1, 1}, {2, 9}, {10, 20}};
    constexpr Range k_sharedEnd[] = {{10, 20}, {1, 1}, {20, 30}};
    constexpr Range k_inside[] = {{10, 89}, {100, 100}, {40, 40}};
    EXPECT_TRUE(rangesApart(k_apart));
    EXPECT_FALSE(rangesApart(k_sharedEnd));
    EXPECT_FALSE(rangesApart(k_inside));
}

}  // namespace
}  // namespace ju::test
