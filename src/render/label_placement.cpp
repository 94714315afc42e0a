#include "render/label_placement.h"

#include <algorithm>
#include <cmath>

namespace ju::render {

namespace {
/// Room kept between a label and the window's edge or a panel: a share of the label's height,
/// so a name pushed against the edge or the top bar still reads as a name and not as part of
/// the frame, and never less than a few pixels.
constexpr float k_gapOfHeight = 0.4f;
constexpr float k_minGap = 4.0f;  ///< (pixels)

float gapFor(Vec2 size) { return std::max(k_minGap, size.y * k_gapOfHeight); }

PixelRect around(Vec2 centre, Vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

void clampInto(Vec2& centre, Vec2 size, Vec2 screen) {
    const float gap = gapFor(size);
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = size[axis] * 0.5f + gap, hi = screen[axis] - size[axis] * 0.5f - gap;
        centre[axis] = lo > hi ? screen[axis] * 0.5f : std::clamp(centre[axis], lo, hi);
    }
}

/// wholly on screen with the gap to every edge
bool fits(Vec2 centre, Vec2 size, Vec2 screen) {
    const PixelRect r = around(centre, size);
    const float gap = gapFor(size) - 0.01f;  // a label clamped against an edge sits exactly at the gap
    return r.min.x >= gap && r.min.y >= gap && r.max.x <= screen.x - gap && r.max.y <= screen.y - gap;
}
}  // namespace

bool placeLabel(Vec2& centre, Vec2 size, Vec2 screen, const std::vector<PixelRect>& panels) {
    if (centre.x < -size.x || centre.x > screen.x + size.x || centre.y < -size.y || centre.y > screen.y + size.y)
        return false;
    clampInto(centre, size, screen);
    const float gap = gapFor(size);
    // Each pass clears the label of every panel it sits on; a move off one panel can land it on
    // another, so a few passes settle it.
    for (size_t pass = 0; pass <= panels.size(); ++pass) {
        bool moved = false;
        for (const PixelRect& p : panels) {
            if (!around(centre, size + Vec2((gap - 0.01f) * 2.0f)).overlaps(p)) continue;
            const Vec2 candidates[] = {{centre.x, p.min.y - size.y * 0.5f - gap},
                                       {centre.x, p.max.y + size.y * 0.5f + gap},
                                       {p.min.x - size.x * 0.5f - gap, centre.y},
                                       {p.max.x + size.x * 0.5f + gap, centre.y}};
            const Vec2* best = nullptr;
            float shortest = 0.0f;
            for (const Vec2& c : candidates) {
                const float d = glm::length(c - centre);
                if (fits(c, size, screen) && (!best || d < shortest)) {
                    best = &c;
                    shortest = d;
                }
            }
            if (!best) continue;  // nowhere to go: it stays under this panel
            centre = *best;
            moved = true;
        }
        if (!moved) break;
    }
    return true;
}

}  // namespace ju::render
