#pragma once
// What a frame draws, as plain data: gathered once a frame from the scenes and the frame's plan
// (frame_plan.h), fingerprinted to tell whether the screen changed and where, then painted by
// the frame renderer, which draws nothing that is not in the list. So whatever a frame shows
// counts toward its fingerprint, and a screen left alone costs one gathering instead of a
// redraw.
//
// The list points into the scenes and the typing (its texts and sprite names) and is good for
// the frame it was gathered in.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui.h"
#include "platform/view.h"
#include "render/frame_plan.h"
#include "render/label_placement.h"
#include "render/particle_field.h"

namespace ju {
class Engine;
class Object;
class InputField;
class Camera;
}  // namespace ju

namespace ju::render {

/// What the window tells the painter about text being typed.
struct EditState {
    const InputField* field = nullptr;  ///< the field being typed into, or nullptr
    std::string text;                   ///< what has been typed so far
    bool caretOn = true;
};

/// the camera that draws the scene: of the active ones the highest priority, the first made on a tie
Camera* drawingCamera(Engine& engine);
/// its view and projection for a framebuffer of that fit
Mat4 cameraViewProjection(const Camera& camera, const CanvasFit& fit);

/// The world as the drawing camera sees it, with the scene's global looks.
struct WorldView {
    bool shown = false;              ///< a camera draws it; the rest of the world is gathered only then
    const Object* camera = nullptr;  ///< the camera's object (not drawn: which one drew)
    Vec4 clearColor{0.12f, 0.13f, 0.17f, 1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 eye{0.0f};
    Vec2 ahead{0.0f, 1.0f};  ///< the camera's forward across the ground, normalised
    float focal = 1.0f;      ///< pixels per unit at a distance of one unit
    Vec3 toLight{0.0f, 1.0f, 0.0f};
    bool fog = false;
    Vec3 fogColour{0.5f};
    float curve = 0.0f;  ///< the world's bend (1/units)
    float blink = 0.0f;  ///< the blinking shapes' flash, 0..1
};

/// One shape in the camera's sight.
struct ShapeDraw {
    const Object* object = nullptr;  ///< which shape it is from one frame to the next
    ShapeKind kind = ShapeKind::Box;
    Mat4 world{1.0f};  ///< its object's transform, turned by its spin at this frame's time
    Vec3 size{1.0f};
    Vec3 offset{0.0f};
    Vec4 color{1.0f};
    bool blinking = false;
    // worked out from the above
    float distance = 0.0f;  ///< from the eye to its centre: see-through shapes are drawn farthest first
    PixelRect bounds;       ///< where on screen it can show (pixels from the bottom-left)
};

/// A text placed in the world, drawn facing the screen.
struct TextDraw {
    Vec3 at{0.0f};  ///< world position
    const std::string* text = nullptr;
    Vec4 color{1.0f};
    float fontSize = 1.0f;  ///< units
};

/// One canvas object as it is drawn: its picture, control and text.
struct UiDraw {
    const Object* object = nullptr;
    CanvasFit fit;
    PixelClip clip;
    UiBox box;
    bool image = false;
    Vec4 imageColor{1.0f};
    const std::string* sprite = nullptr;
    bool button = false;  ///< an active button: drawn raised with a shadow, sunk while pressed
    bool pressed = false;
    bool dimmed = false;  ///< a button that takes no press
    bool slider = false;
    float sliderValue = 0.0f;
    bool field = false;
    const std::string* fieldText = nullptr;  ///< what the field shows: the typed text while typed into
    bool editing = false;
    bool caretOn = false;  ///< the caret of the field being typed into, as it blinks
    bool label = false;
    const std::string* labelText = nullptr;
    Vec4 labelColor{1.0f};
    float fontSize = 0.0f;
    bool labelSunk = false;  ///< under a pressed button: sunk with it
};

struct DrawList {
    CanvasFit fit;  ///< the framebuffer's size and where the canvas sits in it
    /// a full-screen solid picture hides the whole world; a shade holds it still behind it,
    /// drawn as it was when the shade came (the world is not gathered in either case)
    bool worldHidden = false;
    bool worldHeld = false;
    WorldView world;
    std::vector<ShapeDraw> shapes;  ///< in the order their objects were made
    std::vector<TextDraw> texts;
    std::vector<Particle> specks;
    /// the panels over the stage the world's names keep clear of
    std::vector<PixelRect> namePanels;
    /// the solid panels the world is not drawn under
    std::vector<SolidPanel> panels;
    /// the frame's game time shows: a shape spins or specks fly
    bool timeShows = false;
    float time = 0.0f;       ///< game time (s)
    std::vector<UiDraw> ui;  ///< in draw order
    /// the line across the top of everything while another game owns the data folder
    bool notice = false;
};

/// Gathers what the frame of that plan draws into `list`, reusing its lists.
void gatherDrawList(Engine& engine, const FramePlan& plan, const EditState& edit, DrawList& list);
/// Gathers the world alone, as a frame without canvases would show it (a shaded world's picture).
void gatherWorld(Engine& engine, const CanvasFit& fit, DrawList& list);

/// A frame's fingerprint, kept to tell where the next frame differs from it.
struct FrameFingerprint {
    /// everything the frame shows
    uint64_t value = 0;
    /// all of it but the world's shapes: the canvases, the camera, the texts, the specks and the
    /// world's global looks, which change the whole picture
    uint64_t whole = 0;
    /// every change of the world shows inside the bounds of the shapes that changed: no shape
    /// turns with time alone and no specks fly
    bool shapesOnly = true;
    struct Shape {
        const Object* object;
        uint64_t value;
        PixelRect bounds;
    };
    std::vector<Shape> shapes;
};

/// the fingerprint of everything in the list, reusing `out`'s list
void fingerprint(const DrawList& list, FrameFingerprint& out);

/// Where `now` differs from `before` when only some of the world's shapes moved, changed or
/// went (their old and new bounds, joined): false when the frame must be drawn whole.
bool changedArea(const FrameFingerprint& before, const FrameFingerprint& now, PixelRect& area);

}  // namespace ju::render
