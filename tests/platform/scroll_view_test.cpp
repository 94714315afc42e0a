// Scroll views: rows dragged up and down and kept in range, a press on a row's button that turns
// into a drag lets the button go without a click, and rows outside the window cannot be hit.

#include <string>

#include <gtest/gtest.h>

#include "platform/scroll_view.h"
#include "ui_test_helpers.h"

namespace ju::test {
namespace {

class ScrollViewTest : public ::testing::Test {
protected:
    // A 400 x 300 window centred at (360, 640) holding ten 100-unit rows 10 apart, each with a
    // button: 10 x 110 - 10 = 1090 units of rows, 790 beyond the window.
    ScrollViewTest() {
        world.load("List", [this](Scene& s) {
            Object& canvas = makeCanvas(s, "Canvas");
            Object& window = s.createObject("Window", &canvas);
            window.addComponent<UiRect>().place(Vec2{0.0f}, Vec2{360.0f, 640.0f}, Vec2{400.0f, 300.0f});
            window.addComponent<Image>();
            view = &window.addComponent<ScrollView>();
            Object& content = s.createObject("Content", &window);
            auto& rect = content.addComponent<UiRect>();
            rect.anchorMin = Vec2{0.0f, 1.0f};
            rect.anchorMax = Vec2{1.0f, 1.0f};
            rect.pivot = Vec2{0.5f, 1.0f};
            rect.sizeDelta = Vec2{0.0f, 300.0f};
            content.addComponent<VerticalLayout>().spacing = 10.0f;
            view->content = &content;
            for (int i = 0; i < 10; ++i) {
                Object& row = s.createObject("Row" + std::to_string(i), &content);
                row.addComponent<UiRect>().sizeDelta = Vec2{380.0f, 100.0f};
                row.addComponent<Image>();
                buttons[i] = &makeButton(s, "Buy" + std::to_string(i), row, Vec2{300.0f, 50.0f}, Vec2{120.0f, 80.0f},
                                         &clicks[i]);
            }
        });
        world.step();
    }
    UiEvents& events() { return world.engine.service<UiEvents>(); }
    Vec2 centreOf(int row) const { return uiBox(buttons[row]->object()).center(); }
    /// a finger pressed at `from`, moved in five even steps by `by`, frame by frame, and lifted
    void drag(Vec2 from, Vec2 by) {
        events().pointerDown(1, from);
        for (int i = 1; i <= 5; ++i) {
            events().pointerMove(1, from + by * (static_cast<float>(i) / 5.0f));
            world.step();
        }
        events().pointerUp(1, from + by);
        world.step();
    }

    HeadlessWorld world;
    ScrollView* view = nullptr;
    Button* buttons[10] = {};
    int clicks[10] = {};
};

TEST_F(ScrollViewTest, DraggingMovesTheRowsWithinTheirRange) {
    EXPECT_FLOAT_EQ(view->contentHeight(), 1090.0f);
    EXPECT_FLOAT_EQ(view->maxOffset(), 790.0f);
    EXPECT_FLOAT_EQ(uiBox(*buttons[0]->object().parent()).max.y, 790.0f) << "the first row starts at the window's top";

    // Up by 200 from the window's own background: the rows follow the finger.
    drag(Vec2{200.0f, 520.0f}, Vec2{0.0f, 200.0f});
    EXPECT_FLOAT_EQ(view->offset(), 200.0f);
    EXPECT_FLOAT_EQ(uiBox(*buttons[0]->object().parent()).max.y, 990.0f);

    // Far past the end, then far past the start: held at each end.
    drag(Vec2{200.0f, 520.0f}, Vec2{0.0f, 5000.0f});
    EXPECT_FLOAT_EQ(view->offset(), 790.0f);
    EXPECT_LE(uiBox(*buttons[9]->object().parent()).min.y, 490.0f + 0.01f) << "the last row is in the window";
    drag(Vec2{200.0f, 760.0f}, Vec2{0.0f, -5000.0f});
    EXPECT_FLOAT_EQ(view->offset(), 0.0f);

    // Rows that are taken away shorten the range at the next frame.
    for (int i = 4; i < 10; ++i) buttons[i]->object().parent()->setActive(false);
    view->setOffset(300.0f);
    world.step();
    EXPECT_FLOAT_EQ(view->maxOffset(), 130.0f);
    EXPECT_FLOAT_EQ(view->offset(), 130.0f);
}

TEST_F(ScrollViewTest, APressThatBecomesADragClicksNothing) {
    // A still press on a row's button clicks it.
    events().pointerDown(1, centreOf(0));
    world.step();
    events().pointerUp(1, centreOf(0));
    EXPECT_EQ(clicks[0], 1);

    // A short wobble is still a press; a stroke past the threshold hands the finger to the rows.
    events().pointerDown(1, centreOf(1));
    events().pointerMove(1, centreOf(1) + Vec2{0.0f, 5.0f});
    EXPECT_TRUE(buttons[1]->pressed());
    events().pointerMove(1, centreOf(1) + Vec2{0.0f, 60.0f});
    EXPECT_FALSE(buttons[1]->pressed()) << "the button is let go";
    EXPECT_EQ(events().pressObject(1), &view->object());
    const Vec2 lifted = centreOf(1);  // the button moved with the rows, under the finger
    events().pointerUp(1, lifted);
    EXPECT_EQ(clicks[1], 0) << "a drag is not a click";
    EXPECT_GT(view->offset(), 0.0f);

    // A sideways stroke stays with the button.
    const float before = view->offset();
    events().pointerDown(1, centreOf(2));
    events().pointerMove(1, centreOf(2) + Vec2{30.0f, 2.0f});
    EXPECT_EQ(events().pressObject(1), &buttons[2]->object());
    events().pointerUp(1, centreOf(2));
    EXPECT_FLOAT_EQ(view->offset(), before);
}

TEST_F(ScrollViewTest, APressOnANameFieldOrItsRowIsTheFieldsOwn) {
    // Row 0 becomes a name row: its field sits left of the button, and the row stands for it.
    Scene& scene = *world.engine.activeScene();
    Object& row = *buttons[0]->object().parent();
    Object& fieldObject = makePanel(scene, "Name", row, Vec2{110.0f, 50.0f}, Vec2{180.0f, 60.0f});
    InputField& field = fieldObject.addComponent<InputField>();
    row.addComponent<InputFieldArea>().field = &field;
    world.step();
    const Vec2 onField = uiBox(fieldObject).center();
    const Vec2 onRow = uiBox(row).min + Vec2{6.0f, 6.0f};
    ASSERT_EQ(events().raycast(onRow), &row);

    const struct {
        const char* what;
        Vec2 at;
        Object* press;
    } presses[] = {{"the field", onField, &fieldObject}, {"the row around it", onRow, &row}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        events().pointerDown(1, p.at);
        EXPECT_EQ(events().pressObject(1), p.press) << "the press went to the rows' scroll view";
        EXPECT_EQ(pressedField(*events().pressObject(1)), &field);
        events().pointerUp(1, p.at);
    }
    EXPECT_EQ(pressedField(buttons[1]->object()), nullptr);

    // A stroke up from the field still scrolls the rows.
    events().pointerDown(1, onField);
    events().pointerMove(1, onField + Vec2{0.0f, 60.0f});
    EXPECT_EQ(events().pressObject(1), &view->object());
    events().pointerUp(1, onField + Vec2{0.0f, 60.0f});
    EXPECT_GT(view->offset(), 0.0f);
}

TEST_F(ScrollViewTest, RowsOutsideTheWindowCannotBeHit) {
    // Row 5's button lies below the window at the start: a press there lands on whatever is
    // under the window (nothing here), not on the hidden button.
    const Vec2 hidden = centreOf(5);
    ASSERT_LT(hidden.y, 490.0f);
    EXPECT_EQ(events().raycast(hidden), nullptr);
    events().pointerDown(1, hidden);
    events().pointerUp(1, hidden);
    EXPECT_EQ(clicks[5], 0);

    UiBox clip;
    ASSERT_TRUE(scrollClipBox(buttons[5]->object(), clip));
    EXPECT_FLOAT_EQ(clip.min.y, 490.0f);
    EXPECT_FLOAT_EQ(clip.max.y, 790.0f);
    EXPECT_FALSE(scrollClipBox(view->object(), clip)) << "the window itself is not clipped";

    // Scrolled into the window, it presses.
    view->setOffset(450.0f);
    const Vec2 shown = centreOf(5);
    ASSERT_GT(shown.y, 490.0f);
    events().pointerDown(1, shown);
    events().pointerUp(1, shown);
    EXPECT_EQ(clicks[5], 1);
}

}  // namespace
}  // namespace ju::test
