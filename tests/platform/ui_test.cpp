// The UI model: layout on the reference canvas, and what labels, images, fields, sliders and
// 3D text report and do.

#include <gtest/gtest.h>

#include "ui_test_helpers.h"

namespace ju::test {
namespace {

// The expected numbers follow from a 720x1280 reference canvas with y growing upwards. Each box is
// worked out from its parent's box: the anchors pick a point or a span in it, anchoredPosition
// shifts that, and sizeDelta is added to the span. Changing Fixed or Stretched therefore changes
// the expected boxes of their children too.
TEST(UiLayout, RectanglesFollowAnchorsPivotsAndParents) {
    HeadlessWorld world;
    Object *fixed = nullptr, *stretched = nullptr, *inner = nullptr, *corner = nullptr, *plain = nullptr;
    world.load("S", [&](Scene& s) {
        Object& canvas = makeCanvas(s, "Canvas");
        fixed = &s.createObject("Fixed", &canvas);
        // The pivot is in the middle here, so the position is that of the box's centre: (360, 640)
        // lowered by 200 is (360, 440), and half of 300x100 to each side gives x 210..510, y
        // 390..490.
        fixed->addComponent<UiRect>().place(Vec2{0.5f}, Vec2{0.0f, -200.0f}, Vec2{300.0f, 100.0f});
        stretched = &s.createObject("Stretched", &canvas);
        stretched->addComponent<UiRect>().stretch(20.0f);
        // A box anchored to the top-right corner of its parent, pivot at its own top-right.
        corner = &s.createObject("Corner", stretched);
        UiRect& c = corner->addComponent<UiRect>();
        // The anchor point is Stretched's top-right corner, (700, 1260). Ten units inwards puts
        // this box's own corner at (690, 1250), and 50x40 back from there gives the min of (640,
        // 1210).
        c.anchorMin = c.anchorMax = c.pivot = Vec2{1.0f};
        c.anchoredPosition = Vec2{-10.0f, -10.0f};
        c.sizeDelta = Vec2{50.0f, 40.0f};
        // Stretched horizontally over the left half of the fixed box, 20 units high at its bottom.
        inner = &s.createObject("Inner", fixed);
        UiRect& i = inner->addComponent<UiRect>();
        // Anchors that differ in x make a span: 0 to 0.5 of Fixed's 300 units is x 210..360, and a
        // sizeDelta of 0 adds nothing to it. In y they meet at 390, so 20 is the whole height, and
        // the pivot at 0 makes it grow upwards to 410.
        i.anchorMin = Vec2{0.0f, 0.0f};
        i.anchorMax = Vec2{0.5f, 0.0f};
        i.pivot = Vec2{0.5f, 0.0f};
        i.sizeDelta = Vec2{0.0f, 20.0f};
        plain = &s.createObject("Plain", fixed);  // no rectangle of its own: fills its parent
    });
    struct Case {
        Object* object;
        UiBox expected;
    };
    const Case cases[] = {
        {fixed, {{210.0f, 390.0f}, {510.0f, 490.0f}}},    {stretched, {{20.0f, 20.0f}, {700.0f, 1260.0f}}},
        {corner, {{640.0f, 1210.0f}, {690.0f, 1250.0f}}}, {inner, {{210.0f, 390.0f}, {360.0f, 410.0f}}},
        {plain, {{210.0f, 390.0f}, {510.0f, 490.0f}}},
    };
    for (const Case& c : cases) {
        const UiBox box = uiBox(*c.object);
        EXPECT_EQ(box.min, c.expected.min) << c.object->name();
        EXPECT_EQ(box.max, c.expected.max) << c.object->name();
    }
    // The canvas is found from two levels down, by way of Fixed.
    EXPECT_EQ(canvasOf(*inner), world.engine.findObject("Canvas")->getComponent<Canvas>());
}

// A box stretched over the canvas gets the whole screen, while one anchored to a point is measured
// from the safe part. Title and Board hang on Dimmer rather than on the canvas, so a parent that
// covers the screen must pass the safe part on to its children instead of its own rectangle.
TEST(UiLayout, ATallScreenIsCoveredByWhatStretchesWhileFixedBoxesKeepClearOfItsNotchAndHomeBar) {
    HeadlessWorld world;
    // a 9:19.5 phone: 1560 units high, 90 of them under the notch, 50 over the home bar
    world.engine.service<UiScreen>().set(Vec2{720.0f, 1560.0f}, UiBox{Vec2{0.0f, 50.0f}, Vec2{720.0f, 1470.0f}});
    Object *dimmer = nullptr, *title = nullptr, *board = nullptr, *bottom = nullptr, *onBoard = nullptr;
    world.load("S", [&](Scene& s) {
        Object& canvas = makeCanvas(s, "Canvas");
        dimmer = &s.createObject("Dimmer", &canvas);
        dimmer->addComponent<UiRect>().stretch();
        title = &s.createObject("Title", dimmer);
        // The centre lies 50 below the safe top of 1470, which gives y 1370..1470. Measured from
        // Dimmer's own top it would be 1460..1560, behind the notch.
        title->addComponent<UiRect>().place(Vec2{0.5f, 1.0f}, Vec2{0.0f, -50.0f}, Vec2{600.0f, 100.0f});
        board = &s.createObject("Board", dimmer);
        board->addComponent<UiRect>().place(Vec2{0.5f}, Vec2{0.0f}, Vec2{600.0f, 400.0f});
        bottom = &s.createObject("Bottom", &canvas);
        bottom->addComponent<UiRect>().place(Vec2{0.5f, 0.0f}, Vec2{0.0f, 60.0f}, Vec2{300.0f, 120.0f});
        // inside a box that does not cover the screen, the box's own rectangle counts
        onBoard = &s.createObject("OnBoard", board);
        // Board's top edge is at 960, so the centre is at 940 and the box covers y 920..960.
        onBoard->addComponent<UiRect>().place(Vec2{0.5f, 1.0f}, Vec2{0.0f, -20.0f}, Vec2{100.0f, 40.0f});
    });
    struct Case {
        Object* object;
        UiBox expected;
    };
    const Case cases[] = {
        {dimmer, {{0.0f, 0.0f}, {720.0f, 1560.0f}}},     // the whole screen, notch and home bar included
        {title, {{60.0f, 1370.0f}, {660.0f, 1470.0f}}},  // under the notch
        {board, {{60.0f, 560.0f}, {660.0f, 960.0f}}},    // in the middle of the safe part
        {bottom, {{210.0f, 50.0f}, {510.0f, 170.0f}}},   // above the home bar
        {onBoard, {{310.0f, 920.0f}, {410.0f, 960.0f}}},
    };
    for (const Case& c : cases) {
        const UiBox box = uiBox(*c.object);
        EXPECT_EQ(box.min, c.expected.min) << c.object->name();
        EXPECT_EQ(box.max, c.expected.max) << c.object->name();
    }
}

// Lengths count characters, not bytes: é takes two bytes in UTF-8 and each of the Japanese
// characters three, so a cut by bytes could end inside one. A count past the end gives the whole
// text, and 0 gives an empty one.
TEST(UiText, CharacterCountsAndPrefixesKeepWholeCharacters) {
    EXPECT_EQ(utf8Length("élodie"), 6u);
    EXPECT_EQ(utf8Prefix("élodie", 1), "é");
    EXPECT_EQ(utf8Prefix("abc", 5), "abc");
    EXPECT_EQ(utf8Prefix("abc", 0), "");
    EXPECT_EQ(utf8Prefix("日本語", 2), "日本");
}

// The observer is in place before the scene loads, yet the first text expected is 550: the "0" the
// label is made with is not reported, only later sets are. Labels, 3D texts and fields share one
// report, in the order of the calls.
TEST(UiElements, TextsAndColoursAreReportedOnEverySet) {
    HeadlessWorld world;
    UiObserver observer;
    world.engine.setObserver(&observer);
    Label* label = nullptr;
    Image* image = nullptr;
    Text3D* text3d = nullptr;
    InputField* field = nullptr;
    world.load("S", [&](Scene& s) {
        Object& canvas = makeCanvas(s, "Canvas");
        label = &s.createObject("Score", &canvas).addComponent<Label>("0");
        image = &s.createObject("Bulb", &canvas).addComponent<Image>();
        field = &s.createObject("Name", &canvas).addComponent<InputField>();
        text3d = &s.createObject("RivalName").addComponent<Text3D>();
    });
    label->setText("550");
    label->setText("550");  // unchanged, still a set
    text3d->setText("Rival");
    field->setText("Alex");
    image->setColor(Vec4{1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(observer.texts, (std::vector<std::string>{"Score=550", "Score=550", "RivalName=Rival", "Name=Alex"}));
    ASSERT_EQ(observer.colors.size(), 1u);
    // UiObserver writes only x and w, with the six decimals of std::to_string, so the full colour
    // is compared on the image itself.
    EXPECT_EQ(observer.colors[0], "Bulb=1.000000,0.500000");
    EXPECT_EQ(image->color(), (Vec4{1.0f, 0.0f, 0.0f, 0.5f}));
    // The observer is declared after the world and so is destroyed first. Clearing it keeps the
    // engine from holding a pointer to a dead object while the world is torn down.
    world.engine.setObserver(nullptr);
}

// The text is cut before it is compared with the old one, and both callbacks receive the cut text.
TEST(UiElements, TypingIsCutToTheCharacterLimitAndEndsTheEdit) {
    HeadlessWorld world;
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
    world.load("S", [&](Scene& s) {
        field = &s.createObject("Name", &makeCanvas(s, "Canvas")).addComponent<InputField>();
        // The limit is in characters: "élod" fits although it is five bytes long.
        field->characterLimit = 4;
        field->onValueChanged.bind("Changed", [&](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.bind("Ended", [&](const std::string& t) { ends.push_back(t); });
    });
    EXPECT_TRUE(field->type("élodie"));
    EXPECT_EQ(field->text(), "élod");
    EXPECT_TRUE(field->type("élod"));  // same text: no change, but the edit still ends
    EXPECT_TRUE(field->type(""));
    // Three edits make two changes, because the second one leaves the text as it was, but each of
    // the three ends with a report. Emptying the field counts as a change.
    EXPECT_EQ(changes, (std::vector<std::string>{"élod", ""}));
    EXPECT_EQ(ends, (std::vector<std::string>{"élod", "élod", ""}));

    field->setText("a much longer name");  // code is not limited
    EXPECT_EQ(field->text(), "a much longer name");
    field->interactable = false;
    EXPECT_FALSE(field->type("x"));
    // Interactable again, so that the inactive object alone is the reason for the next refusal.
    field->interactable = true;
    field->object().setActive(false);
    EXPECT_FALSE(field->type("x"));
    EXPECT_EQ(field->text(), "a much longer name");
}

TEST(UiElements, SliderClampsAndReportsOnlyChanges) {
    HeadlessWorld world;
    Slider* slider = nullptr;
    std::vector<float> values;
    world.load("S", [&](Scene& s) {
        slider = &s.createObject("Volume", &makeCanvas(s, "Canvas")).addComponent<Slider>();
        slider->onValueChanged.bind("SetVolume", [&](float v) { values.push_back(v); });
    });
    slider->setValue(0.25f);
    slider->setValue(0.25f);
    slider->setValue(7.0f);
    slider->setValue(-1.0f);
    // The second 0.25 equals the value already held and stays silent. 7 is reported as 1 and -1 as
    // 0: the callback gets the clamped value, not the one passed in.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f, 0.0f}));
}

TEST(UiElements, ButtonFindsItsFirstChildLabelAndClicksOnlyWhenInteractable) {
    HeadlessWorld world;
    int clicks = 0;
    Button* button = nullptr;
    world.load("S", [&](Scene& s) {
        Object& canvas = makeCanvas(s, "Canvas");
        button = &makeButton(s, "Play", canvas, Vec2{360.0f, 640.0f}, Vec2{200.0f, 80.0f}, &clicks);
        s.createObject("Caption", &button->object()).addComponent<Label>("Play");
        s.createObject("Icon", &button->object()).addComponent<Label>("Other");
    });
    ASSERT_NE(button->label(), nullptr);
    EXPECT_EQ(button->label()->text(), "Play");
    // The operation name comes from makeButton, which binds "Press" followed by the object's name.
    EXPECT_TRUE(button->boundTo("PressPlay"));
    EXPECT_FALSE(button->boundTo("PressOther"));
    button->click();
    button->interactable = false;
    button->click();
    // Switched back on so that only the inactive object can stop the last click. Of the three
    // clicks just the first is counted.
    button->interactable = true;
    button->object().setActive(false);
    button->click();
    EXPECT_EQ(clicks, 1);
}

// All rows are placed on the same spot with heights of 100, 120 and 140, so their stacking can
// come only from the layout, which moves them but keeps their sizes.
TEST(VerticalLayoutTest, ActiveRowsStackFromTheTopInSiblingOrder) {
    HeadlessWorld world;
    Object* rows[3] = {};
    VerticalLayout* layout = nullptr;
    world.load("Layout", [&](Scene& scene) {
        Object& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>();
        Object& list = scene.createObject("List", &canvas);
        list.addComponent<UiRect>().place(Vec2(0.5f), Vec2(0.0f), Vec2(400.0f, 600.0f));
        layout = &list.addComponent<VerticalLayout>();
        layout->spacing = 10.0f;
        layout->padding = 5.0f;
        for (int i = 0; i < 3; ++i) {
            rows[i] = &scene.createObject("Row" + std::to_string(i), &list);
            rows[i]->addComponent<UiRect>().place(Vec2(0.5f), Vec2(0.0f),
                                                  Vec2(300.0f, 100.0f + 20.0f * static_cast<float>(i)));
        }
    });
    rows[1]->setActive(false);                // a hidden row takes no place
    rows[2]->transform().setSiblingIndex(0);  // moved to the top
    world.step();
    // The list is 600 high and centred at 640, so its top edge is at 940. Row2 starts 5 below it
    // and covers 935 down to 795; after the spacing of 10, Row0 starts at 785.
    const float top = 640.0f + 300.0f;  // the list's top edge on the canvas
    EXPECT_FLOAT_EQ(uiBox(*rows[2]).max.y, top - 5.0f);
    EXPECT_FLOAT_EQ(uiBox(*rows[2]).min.y, top - 5.0f - 140.0f);
    EXPECT_FLOAT_EQ(uiBox(*rows[0]).max.y, top - 5.0f - 140.0f - 10.0f);
    EXPECT_FLOAT_EQ(uiBox(*rows[0]).center().x, 360.0f);
    // Moving Row2 to index 0 pushes Row0 to 1, and the layout's work leaves that order alone.
    EXPECT_EQ(rows[2]->transform().siblingIndex(), 0);
    EXPECT_EQ(rows[0]->transform().siblingIndex(), 1);
}

}  // namespace
}  // namespace ju::test
