#pragma once
// A fingerprint of everything a frame would draw: camera, shapes, 3D texts and the canvases with
// the text being typed. The window draws again only when it differs from the last drawn frame,
// so a screen at rest costs a walk over its objects instead of a full redraw.

#include <cstdint>

namespace ju {
class Engine;
}

namespace ju::render {

struct CanvasFit;
struct EditState;

/// called by the window once per engine frame, before it decides whether to draw
uint64_t frameSignature(Engine& engine, const CanvasFit& fit, const EditState& edit);

}  // namespace ju::render
