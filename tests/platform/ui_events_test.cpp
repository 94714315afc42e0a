// The UI event system: where downs, ups, clicks, enters and exits land.

#include <gtest/gtest.h>

#include "ui_test_helpers.h"

namespace ju::test {
namespace {

using Journal = std::vector<std::string>;

constexpr Vec2 k_center{360.0f, 640.0f};
constexpr Vec2 k_buttonSize{200.0f, 100.0f};

struct CoverFixture {
    HeadlessWorld world;
    int clicks = 0;
    Button* button = nullptr;
    Object* cover = nullptr;
    UiEvents& events() { return world.engine.service<UiEvents>(); }
    void tap(Vec2 p, int id = 1) {
        events().pointerDown(id, p);
        events().pointerUp(id, p);
    }
    CoverFixture() {
        world.load("S", [&](Scene& s) {
            Object& canvas = makeCanvas(s, "Canvas");
            button = &makeButton(s, "Play", canvas, k_center, k_buttonSize, &clicks);
            cover = &makePanel(s, "Cover", canvas, k_center, Vec2{720.0f, 300.0f});
        });
    }
};

TEST(UiEvents, ACoverTakesThePressOfWhatLiesUnderIt) {
    CoverFixture f;
    EXPECT_EQ(f.events().pointerDown(1, k_center), f.cover);
    f.events().pointerUp(1, k_center);
    EXPECT_EQ(f.clicks, 0);

    f.cover->setActive(false);
    EXPECT_EQ(f.events().pointerDown(1, k_center), &f.button->object());
    EXPECT_TRUE(f.button->pressed());
    f.events().pointerUp(1, k_center);
    EXPECT_FALSE(f.button->pressed());
    EXPECT_EQ(f.clicks, 1);

    // A cover that lets the pointer through blocks nothing; nor does a tap beside the button click it.
    f.cover->setActive(true);
    f.cover->getComponent<Image>()->raycastTarget = false;
    f.tap(k_center);
    f.tap(k_center + Vec2{0.0f, 51.0f});
    EXPECT_EQ(f.clicks, 2);
}

TEST(UiEvents, ABlockedButtonThatIsNotInteractableStillTakesThePointer) {
    HeadlessWorld world;
    int under = 0, over = 0;
    Button* top = nullptr;
    world.load("S", [&](Scene& s) {
        Object& canvas = makeCanvas(s, "Canvas");
        makeButton(s, "Under", canvas, k_center, k_buttonSize, &under);
        top = &makeButton(s, "Over", canvas, k_center, k_buttonSize, &over);
    });
    top->interactable = false;
    auto& events = world.engine.service<UiEvents>();
    events.pointerDown(1, k_center);
    events.pointerUp(1, k_center);
    EXPECT_EQ(under + over, 0);
}

TEST(UiEvents, DrawOrderIsCanvasOrderThenHierarchy) {
    HeadlessWorld world;
    Object *low = nullptr, *lowChild = nullptr, *lowLater = nullptr, *high = nullptr;
    Object* highCanvas = nullptr;
    world.load("S", [&](Scene& s) {
        // The higher canvas is made first: creation order does not decide, the sort order does.
        highCanvas = &makeCanvas(s, "HighCanvas", 5);
        high = &makePanel(s, "High", *highCanvas, Vec2{100.0f, 100.0f}, Vec2{50.0f});
        Object& lowCanvas = makeCanvas(s, "LowCanvas", 0);
        low = &makePanel(s, "Low", lowCanvas, k_center, Vec2{300.0f});
        lowChild = &makePanel(s, "LowChild", *low, Vec2{150.0f}, Vec2{50.0f});  // at the parent's centre
        lowLater = &makePanel(s, "LowLater", lowCanvas, k_center + Vec2{100.0f, 0.0f}, Vec2{50.0f});
        makePanel(s, "Under", lowCanvas, Vec2{100.0f, 100.0f}, Vec2{50.0f});
    });
    auto& events = world.engine.service<UiEvents>();
    EXPECT_EQ(events.raycast(k_center), lowChild);                       // a child over its parent
    EXPECT_EQ(events.raycast(k_center + Vec2{100.0f, 0.0f}), lowLater);  // a later sibling over an earlier one's tree
    EXPECT_EQ(events.raycast(k_center + Vec2{-100.0f, 0.0f}), low);
    EXPECT_EQ(events.raycast(Vec2{100.0f, 100.0f}), high);
    highCanvas->setActive(false);
    EXPECT_EQ(events.raycast(Vec2{100.0f, 100.0f}), world.engine.findObject("Under"));
    EXPECT_EQ(events.raycast(Vec2{700.0f, 1200.0f}), nullptr);
}

TEST(UiEvents, UpAndClickGoToWhatTookTheDown) {
    CoverFixture f;
    int other = 0;
    f.cover->setActive(false);
    Object& canvas = *f.world.engine.findObject("Canvas");
    makeButton(*f.world.engine.activeScene(), "Other", canvas, Vec2{360.0f, 200.0f}, k_buttonSize, &other);
    // Down on Play, lifted over Other: Play is released without a click, Other hears nothing.
    f.events().pointerDown(1, k_center);
    f.events().pointerMove(1, Vec2{360.0f, 200.0f});
    EXPECT_EQ(f.events().pressObject(1), &f.button->object());
    f.events().pointerUp(1, Vec2{360.0f, 200.0f});
    EXPECT_FALSE(f.button->pressed());
    EXPECT_EQ(f.clicks + other, 0);
    // Down on Play, slid off and back on: the click counts.
    f.events().pointerDown(1, k_center);
    f.events().pointerMove(1, Vec2{360.0f, 200.0f});
    f.events().pointerMove(1, k_center);
    f.events().pointerUp(1, k_center);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_FALSE(f.events().isPointerDown(1));
}

TEST(UiEvents, AChildLabelPassesThePressToItsButton) {
    CoverFixture f;
    f.cover->setActive(false);
    Label& caption =
        f.world.engine.activeScene()->createObject("Caption", &f.button->object()).addComponent<Label>("Play");
    caption.raycastTarget = true;
    EXPECT_EQ(f.events().raycast(k_center), &caption.object());
    f.tap(k_center);
    EXPECT_EQ(f.clicks, 1);
}

TEST(UiEvents, EnterAndExitFollowTheFingerAndALiftedFingerLeaves) {
    HeadlessWorld world;
    Journal journal;
    Object* control = nullptr;
    world.load("S", [&](Scene& s) {
        Object& canvas = makeCanvas(s, "Canvas");
        control = &makePanel(s, "Control", canvas, k_center, k_buttonSize);
        control->addComponent<PointerProbe>(&journal, "control");
        makePanel(s, "Icon", *control, Vec2{100.0f, 50.0f}, Vec2{20.0f});  // a child at its centre
    });
    auto& events = world.engine.service<UiEvents>();
    events.pointerDown(1, k_center);
    events.pointerMove(1, k_center + Vec2{30.0f, 0.0f});  // off the icon, still on the control
    events.pointerMove(1, Vec2{10.0f, 10.0f});            // off the control
    events.pointerUp(1, Vec2{10.0f, 10.0f});
    EXPECT_EQ(journal, (Journal{"control:enter", "control:down", "control:exit", "control:up"}));

    journal.clear();
    events.pointerDown(2, k_center);
    events.pointerUp(2, k_center);
    EXPECT_EQ(journal, (Journal{"control:enter", "control:down", "control:up", "control:click", "control:exit"}));

    // A panel that appears over a still finger sends the exit in the next frame's input slot.
    journal.clear();
    events.pointerDown(3, k_center);
    makePanel(*world.engine.activeScene(), "Popup", *world.engine.findObject("Canvas"), k_center, Vec2{400.0f});
    world.step();
    EXPECT_EQ(journal, (Journal{"control:enter", "control:down", "control:exit"}));
}

TEST(UiEvents, APressedObjectDestroyedMeanwhileHearsNothing) {
    CoverFixture f;
    f.cover->setActive(false);
    f.events().pointerDown(1, k_center);
    f.button->object().destroy();
    f.world.step();  // the destroy happens at the end of the frame
    f.events().pointerUp(1, k_center);
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.events().pressObject(1), nullptr);
}

TEST(UiEvents, SendGoesStraightToTheFirstObjectThatHandlesTheKind) {
    HeadlessWorld world;
    Journal journal;
    Object* icon = nullptr;
    world.load("S", [&](Scene& s) {
        Object& canvas = makeCanvas(s, "Canvas");
        Object& control = makePanel(s, "Control", canvas, k_center, k_buttonSize);
        control.addComponent<PointerProbe>(&journal, "control");
        icon = &makePanel(s, "Icon", control, Vec2{100.0f, 50.0f}, Vec2{20.0f});
        // A cover does not matter to a direct send.
        makePanel(s, "Cover", canvas, k_center, Vec2{720.0f});
    });
    auto& events = world.engine.service<UiEvents>();
    EXPECT_EQ(events.send(*icon, PointerEventKind::Exit, PointerEvent{}), icon->parent());
    EXPECT_EQ(events.send(*world.engine.findObject("Cover"), PointerEventKind::Down, PointerEvent{}), nullptr);
    EXPECT_EQ(journal, (Journal{"control:exit"}));
}

TEST(UiEvents, ASliderFollowsTheFingerThatPressedIt) {
    HeadlessWorld world;
    Slider* slider = nullptr;
    world.load("S", [&](Scene& s) {
        Object& o = makePanel(s, "Volume", makeCanvas(s, "Canvas"), k_center, Vec2{400.0f, 40.0f});
        slider = &o.addComponent<Slider>();
    });
    auto& events = world.engine.service<UiEvents>();
    events.pointerDown(1, Vec2{260.0f, 640.0f});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    events.pointerMove(1, Vec2{900.0f, 0.0f});  // dragged far off: still this slider's pointer
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    events.pointerUp(1, Vec2{900.0f, 0.0f});
    // At half size about its middle the track shows x 260..460: a press there reads that track.
    slider->object().transform().setLocalScale(Vec3(0.5f, 0.5f, 1.0f));
    events.pointerDown(1, Vec2{310.0f, 640.0f});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    events.pointerUp(1, Vec2{310.0f, 640.0f});
}

TEST(UiEvents, AScaledButtonIsPressedWhereItIsDrawn) {
    // Play is 200x100 at the canvas centre, so unscaled it covers x 260..460, y 590..690. Each row
    // scales it (or the group holding it, which fills the canvas) about the pivot and presses once.
    const struct {
        const char* what;
        float scale;
        Vec2 pivot;
        float groupScale;
        Vec2 at;
        bool hit;
    } cases[] = {
        {"half: the middle", 0.5f, {0.5f, 0.5f}, 1.0f, {360, 640}, true},
        {"half: inside the drawn corner", 0.5f, {0.5f, 0.5f}, 1.0f, {408, 663}, true},
        {"half: only where it would be unscaled", 0.5f, {0.5f, 0.5f}, 1.0f, {430, 640}, false},
        {"half: above the drawn edge", 0.5f, {0.5f, 0.5f}, 1.0f, {360, 680}, false},
        {"double: beyond the unscaled corner", 2.0f, {0.5f, 0.5f}, 1.0f, {550, 730}, true},
        {"double: past the drawn edge", 2.0f, {0.5f, 0.5f}, 1.0f, {570, 640}, false},
        // about its lower-left corner the half-size button keeps that corner: x 260..360, y 590..640
        {"half from the corner: near the corner", 0.5f, {0.0f, 0.0f}, 1.0f, {270, 600}, true},
        {"half from the corner: its unscaled middle", 0.5f, {0.0f, 0.0f}, 1.0f, {400, 660}, false},
        // a group at half size about the canvas centre takes the button with it: x 310..410
        {"in a half group: inside", 1.0f, {0.5f, 0.5f}, 0.5f, {405, 660}, true},
        {"in a half group: outside", 1.0f, {0.5f, 0.5f}, 0.5f, {440, 640}, false},
        {"doubled in a half group: back to full size", 2.0f, {0.5f, 0.5f}, 0.5f, {455, 685}, true},
        {"scaled to nothing", 0.0f, {0.5f, 0.5f}, 1.0f, {360, 640}, false},
        {"in a group scaled to nothing", 1.0f, {0.5f, 0.5f}, 0.0f, {360, 640}, false},
    };
    for (const auto& c : cases) {
        HeadlessWorld world;
        int clicks = 0;
        Button* play = nullptr;
        world.load("S", [&](Scene& s) {
            Object& group = s.createObject("Group", &makeCanvas(s, "Canvas"));
            group.addComponent<UiRect>().stretch();
            group.transform().setLocalScale(Vec3(c.groupScale, c.groupScale, 1.0f));
            play = &makeButton(s, "Play", group, k_center, k_buttonSize, &clicks);
        });
        UiRect& rect = *play->object().getComponent<UiRect>();
        rect.anchoredPosition += (c.pivot - rect.pivot) * k_buttonSize;  // the same unscaled box
        rect.pivot = c.pivot;
        play->object().transform().setLocalScale(Vec3(c.scale, c.scale, 1.0f));
        auto& events = world.engine.service<UiEvents>();
        EXPECT_EQ(events.pointerDown(1, c.at), c.hit ? &play->object() : nullptr) << c.what;
        events.pointerUp(1, c.at);
        EXPECT_EQ(clicks, c.hit ? 1 : 0) << c.what;
    }
}

}  // namespace
}  // namespace ju::test
