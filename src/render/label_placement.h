#pragma once
// Where a name over a figure goes on screen: wholly inside the window and clear of the panels
// drawn over the stage, so it is never cut at an edge or hidden under the top bar.

#include <vector>

#include "platform/math.h"

namespace ju::render {

/// a rectangle in window pixels (from the bottom-left)
struct PixelRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    bool overlaps(const PixelRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

/// Moves a label of `size` centred at `centre` fully onto a `screen` of that size and out of the
/// `panels`, by the shortest move that clears each, keeping a gap of a share of its height to the
/// edges and the panels so a name pushed aside stays readable. Returns false when the label's point lies
/// further off screen than the label is wide or tall: such a label is not shown at all.
bool placeLabel(Vec2& centre, Vec2 size, Vec2 screen, const std::vector<PixelRect>& panels);

}  // namespace ju::render
