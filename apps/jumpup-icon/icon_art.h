#pragma once
// The game's icon, drawn in code at any size: a blue figure leaping up an orange stair under a
// pale sky, on a rounded square. Shapes are distance fields in a unit square, so every size is
// drawn from the same art; strokes never get thinner than about one and a half pixels, so the
// figure still reads at 16 px.

#include <cstdint>
#include <vector>

namespace ju::icon {

/// smallest and largest edge the tool draws (pixels)
constexpr int k_minSize = 16;
constexpr int k_maxSize = 4096;

/// one RGBA pixel, straight (not premultiplied) alpha
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// what a pixel of the art shows, for callers that check the picture's layout
enum class Region {
    Outside,  ///< past the rounded corners: transparent
    Sky,      ///< the background
    Stair,    ///< a step's face or its lit top
    Figure,   ///< the jumping figure
};

/// the region at a point of the unit square (x right, y down, both 0..1), with strokes as
/// thick as they are drawn at `size` pixels
Region regionAt(double x, double y, int size);

/// the icon as size x size RGBA pixels, rows top-down; empty when size is out of range
std::vector<Rgba> drawIcon(int size);

}  // namespace ju::icon
