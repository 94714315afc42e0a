#pragma once
// A fingerprint of everything a frame would draw: camera, shapes, 3D texts and the canvases with
// the text being typed, as its plan shows them (frame_plan.h): a world hidden or held still
// behind the canvases counts for nothing, nor do the canvases' objects painted over. The window
// draws again only when it differs from the last drawn frame, so a screen at rest costs a walk
// over its objects instead of a full redraw.

#include <cstdint>
#include <vector>

#include "render/label_placement.h"

namespace ju {
class Engine;
class Object;
}  // namespace ju

namespace ju::render {

struct EditState;
struct FramePlan;

/// A frame's fingerprint, kept to tell where the next frame differs from it.
struct FrameSignature {
    /// everything the frame shows
    uint64_t value = 0;
    /// all of it but the world's shapes: the canvases, the camera, the sky and the world's
    /// global values, which change the whole picture
    uint64_t whole = 0;
    /// every change of the world shows inside the bounds of the shapes that changed: no shape
    /// turns with time alone and no specks fly
    bool shapesOnly = true;
    /// one of the world's shapes in view, in the order the objects were made
    struct Shape {
        const Object* object;
        uint64_t value;
        PixelRect bounds;  ///< where on screen it can show (pixels from the bottom-left)
    };
    std::vector<Shape> shapes;
};

/// called by the window once per engine frame with that frame's plan, before it decides
/// whether to draw; fills `signature`, reusing its list
void frameSignature(Engine& engine, const FramePlan& plan, const EditState& edit, FrameSignature& signature);

/// Where `now` differs from `before` when only some of the world's shapes moved, changed or
/// went (their old and new bounds, joined): false when the frame must be drawn whole.
bool changedArea(const FrameSignature& before, const FrameSignature& now, PixelRect& area);

}  // namespace ju::render
