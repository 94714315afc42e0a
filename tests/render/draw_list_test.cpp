// The window draws a frame again only when its fingerprint changes, and the fingerprint is taken
// from the very list the painter draws: whatever the list says is drawn must count, or a change
// of it would leave a stale picture on screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render/draw_list.h"

namespace {

using ju::Vec2;
using ju::Vec3;
using ju::Vec4;
using ju::render::DrawList;
using ju::render::FrameFingerprint;

/// A frame with one item of every kind, and the texts its items point to.
struct Frame {
    // The list's items hold pointers to these four strings, so a Frame has to outlive any use of
    // its list. A copied Frame would still point to the texts of its source, which is why each
    // test builds its frames in place. Changing a string here changes what is drawn while the
    // pointer in the list stays the same.
    std::string name = "Rival";
    std::string sprite = "icon_coin";
    std::string typed = "Ale";
    std::string label = "PLAY";
    DrawList list;

    // Everything that can be shown is switched on, so that a change to it is a change of something
    // drawn. The flags left alone, such as worldHidden, notice and timeShows, are the ones the
    // changes below turn on.
    Frame() {
        list.world.shown = true;
        list.world.viewProjection = ju::Mat4(1.0f);
        list.world.focal = 500.0f;
        list.world.toLight = Vec3(0.0f, 1.0f, 0.0f);
        // Two shapes, so that one can change or go while the other stays. Their bounds lie apart,
        // (0, 0) to (5, 5) and (10, 10) to (15, 15), which lets a joined area show whether the
        // wrong shape got into it.
        for (int i = 0; i < 2; ++i) {
            ju::render::ShapeDraw s;
            s.world[3] = Vec4(static_cast<float>(i), 0.0f, 5.0f, 1.0f);
            s.bounds = {Vec2(10.0f * static_cast<float>(i)), Vec2(10.0f * static_cast<float>(i) + 5.0f)};
            list.shapes.push_back(s);
        }
        list.texts.push_back({Vec3(0.0f, 2.0f, 0.0f), &name, Vec4(1.0f), 0.5f});
        list.specks.push_back({Vec3(1.0f), 0.1f, Vec4(1.0f)});
        list.namePanels.push_back({Vec2(0.0f), Vec2(100.0f)});
        list.panels.push_back({Vec2(0.0f), Vec2(720.0f, 200.0f), {}});
        // One canvas object is picture, button, slider, field and label at once, so a single item
        // serves every canvas row of the table.
        ju::render::UiDraw ui;
        ui.box = {Vec2(100.0f), Vec2(300.0f, 180.0f)};
        ui.image = true;
        ui.sprite = &sprite;
        ui.button = true;
        ui.slider = true;
        ui.sliderValue = 0.5f;
        ui.field = true;
        ui.fieldText = &typed;
        ui.editing = true;
        ui.caretOn = true;
        ui.label = true;
        ui.labelText = &label;
        ui.fontSize = 40.0f;
        list.ui.push_back(ui);
    }
    // Each call fills a fresh fingerprint from the list as it stands, so one taken earlier is not
    // touched by later changes to the frame.
    FrameFingerprint fingerprint() const {
        FrameFingerprint f;
        ju::render::fingerprint(list, f);
        return f;
    }
};

// Each row makes one change to a frame that is otherwise equal to the first. Whoever adds
// something drawn to the list should add a row here, as a field without one could drop out of the
// fingerprint unnoticed. The text rows change only the string behind the pointer, so they fail if
// the address is counted in place of the characters.
TEST(DrawList, ChangingAnythingDrawnChangesTheFingerprint) {
    const struct {
        const char* what;
        std::function<void(Frame&)> change;
    } changes[] = {
        // the frame
        {"framebuffer width", [](Frame& f) { f.list.fit.width = 360; }},
        {"framebuffer height", [](Frame& f) { f.list.fit.height = 640; }},
        {"canvas scale", [](Frame& f) { f.list.fit.scale = 0.5f; }},
        {"canvas origin", [](Frame& f) { f.list.fit.origin.y = 20.0f; }},
        {"world hidden", [](Frame& f) { f.list.worldHidden = true; }},
        {"world held", [](Frame& f) { f.list.worldHeld = true; }},
        {"notice", [](Frame& f) { f.list.notice = true; }},
        {"solid panel", [](Frame& f) { f.list.panels[0].size.y = 210.0f; }},
        // the world's view and looks
        {"no camera", [](Frame& f) { f.list.world.shown = false; }},
        {"clear colour", [](Frame& f) { f.list.world.clearColor.y = 0.5f; }},
        {"view", [](Frame& f) { f.list.world.viewProjection[3][0] = 0.25f; }},
        {"eye", [](Frame& f) { f.list.world.eye.z = -3.0f; }},
        {"ahead", [](Frame& f) { f.list.world.ahead = Vec2(1.0f, 0.0f); }},
        {"focal", [](Frame& f) { f.list.world.focal = 600.0f; }},
        {"light", [](Frame& f) { f.list.world.toLight = Vec3(1.0f, 0.0f, 0.0f); }},
        {"fog", [](Frame& f) { f.list.world.fog = true; }},
        {"fog colour", [](Frame& f) { f.list.world.fogColour.x = 0.9f; }},
        {"curve", [](Frame& f) { f.list.world.curve = 0.002f; }},
        {"blink", [](Frame& f) { f.list.world.blink = 0.5f; }},
        // a shape
        {"shape moved", [](Frame& f) { f.list.shapes[1].world[3].x = 1.5f; }},
        {"shape kind", [](Frame& f) { f.list.shapes[1].kind = ju::ShapeKind::Sphere; }},
        {"shape size", [](Frame& f) { f.list.shapes[1].size.y = 2.0f; }},
        {"shape offset", [](Frame& f) { f.list.shapes[1].offset.x = 0.1f; }},
        {"shape colour", [](Frame& f) { f.list.shapes[1].color.w = 0.5f; }},
        {"shape blinking", [](Frame& f) { f.list.shapes[1].blinking = true; }},
        {"shape gone", [](Frame& f) { f.list.shapes.pop_back(); }},
        // a text in the world
        {"text moved", [](Frame& f) { f.list.texts[0].at.y = 2.5f; }},
        {"text changed", [](Frame& f) { f.name = "Rivals"; }},
        {"text colour", [](Frame& f) { f.list.texts[0].color.z = 0.0f; }},
        {"text size", [](Frame& f) { f.list.texts[0].fontSize = 0.6f; }},
        {"panel the names avoid", [](Frame& f) { f.list.namePanels[0].max.x = 120.0f; }},
        // specks and time
        {"speck moved", [](Frame& f) { f.list.specks[0].position.x = 1.1f; }},
        {"speck size", [](Frame& f) { f.list.specks[0].size = 0.2f; }},
        {"speck colour", [](Frame& f) { f.list.specks[0].color.x = 0.2f; }},
        {"time shows", [](Frame& f) { f.list.timeShows = true; }},
        // a canvas object
        {"ui fit", [](Frame& f) { f.list.ui[0].fit.scale = 1.2f; }},
        {"ui clip",
         [](Frame& f) {
             f.list.ui[0].clip = {true, 0, 0, 10, 10};
         }},
        {"ui box", [](Frame& f) { f.list.ui[0].box.max.x = 310.0f; }},
        {"picture gone", [](Frame& f) { f.list.ui[0].image = false; }},
        {"picture colour", [](Frame& f) { f.list.ui[0].imageColor.y = 0.3f; }},
        {"sprite", [](Frame& f) { f.sprite = "icon_heart"; }},
        {"button gone", [](Frame& f) { f.list.ui[0].button = false; }},
        {"button pressed", [](Frame& f) { f.list.ui[0].pressed = true; }},
        {"button dimmed", [](Frame& f) { f.list.ui[0].dimmed = true; }},
        {"slider value", [](Frame& f) { f.list.ui[0].sliderValue = 0.75f; }},
        {"field text", [](Frame& f) { f.typed = "Alex"; }},
        {"field typed into", [](Frame& f) { f.list.ui[0].editing = false; }},
        {"caret", [](Frame& f) { f.list.ui[0].caretOn = false; }},
        {"label text", [](Frame& f) { f.label = "PLAY!"; }},
        {"label colour", [](Frame& f) { f.list.ui[0].labelColor.x = 0.0f; }},
        {"label size", [](Frame& f) { f.list.ui[0].fontSize = 44.0f; }},
        {"label sunk", [](Frame& f) { f.list.ui[0].labelSunk = true; }},
        {"ui object gone", [](Frame& f) { f.list.ui.clear(); }},
    };
    const uint64_t before = Frame().fingerprint().value;
    for (const auto& c : changes) {
        // A new frame for each row keeps the changes from adding up; otherwise one counted change
        // would hide all the uncounted ones after it.
        Frame frame;
        c.change(frame);
        EXPECT_NE(frame.fingerprint().value, before) << c.what << " is drawn but not counted";
    }
    // the same list twice gives the same fingerprint
    EXPECT_EQ(Frame().fingerprint().value, before);
}

// changedArea compares two fingerprints and says whether drawing a part of the frame is enough. It
// gives true with the area filled in when shapes alone have changed in place. False covers two
// cases, nothing changed and too much changed, so the caller has to tell them apart by comparing
// the fingerprints.
TEST(DrawList, OnlyTheShapesThatChangedAreDrawnAgainAndOnlyWhereTheyWereAndAre) {
    const Frame still;
    const FrameFingerprint before = still.fingerprint();
    ju::render::PixelRect area;

    Frame moved;
    moved.list.shapes[1].world[3].x = 2.0f;
    // The bounds are set by hand along with the position, since nothing in this test projects the
    // shape to the screen. The new ones are flatter than the old, so the joined area must take its
    // edges from both.
    moved.list.shapes[1].bounds = {Vec2(30.0f, 12.0f), Vec2(40.0f, 14.0f)};
    // An assertion that stops the test, because the area means something only after a true result.
    ASSERT_TRUE(ju::render::changedArea(before, moved.fingerprint(), area));
    // the shape's old bounds and its new ones, joined; the shape that stayed is not in it
    EXPECT_EQ(area.min, Vec2(10.0f, 10.0f));
    // The right edge, 40, comes from the new bounds and the top value, 15, from the old ones. Had
    // the shape that stayed been joined in, the min would be (0, 0).
    EXPECT_EQ(area.max, Vec2(40.0f, 15.0f));

    // nothing changed: nothing to draw in part
    EXPECT_FALSE(ju::render::changedArea(before, still.fingerprint(), area));
    // Each of these changes can affect the picture outside the bounds of a single shape, or leaves
    // no shape to pair with the earlier one, so a partial drawing is refused.
    const struct {
        const char* what;
        std::function<void(Frame&)> change;
    } wholeChanges[] = {
        {"a canvas object", [](Frame& f) { f.list.ui[0].sliderValue = 0.1f; }},
        {"the camera", [](Frame& f) { f.list.world.eye.x = 1.0f; }},
        {"a text in the world", [](Frame& f) { f.list.texts[0].at.x = 1.0f; }},
        {"time",
         [](Frame& f) {
             // The recoloured shape alone would allow a partial drawing. With time showing as
             // well, the answer must still be false.
             f.list.timeShows = true;
             f.list.shapes[1].color.x = 0.5f;
         }},
        {"a shape gone", [](Frame& f) { f.list.shapes.pop_back(); }},
    };
    // The area still holds the numbers of the earlier success and is not read here; only the
    // result counts.
    for (const auto& c : wholeChanges) {
        Frame frame;
        c.change(frame);
        EXPECT_FALSE(ju::render::changedArea(before, frame.fingerprint(), area)) << c.what << " is drawn in part";
    }
}

}  // namespace
