#include "render/label_placement.h"

#include <algorithm>
#include <cmath>

namespace ju::render {

namespace {
/// room kept between a label and the window's edge or a panel (pixels)
constexpr float k_margin = 4.0f;

PixelRect around(Vec2 centre, Vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

void clampInto(Vec2& centre, Vec2 size, Vec2 screen) {
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = size[axis] * 0.5f + k_margin, hi = screen[axis] - size[axis] * 0.5f - k_margin;
        centre[axis] = lo > hi ? screen[axis] * 0.5f : std::clamp(centre[axis], lo, hi);
    }
}

bool fits(Vec2 centre, Vec2 size, Vec2 screen) {
    const PixelRect r = around(centre, size);
    return r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= screen.x && r.max.y <= screen.y;
}
}  // namespace

bool placeLabel(Vec2& centre, Vec2 size, Vec2 screen, const std::vector<PixelRect>& panels) {
    if (centre.x < -size.x || centre.x > screen.x + size.x || centre.y < -size.y || centre.y > screen.y + size.y)
        return false;
    clampInto(centre, size, screen);
    // Each pass clears the label of every panel it sits on; a move off one panel can land it on
    // another, so a few passes settle it.
    for (size_t pass = 0; pass <= panels.size(); ++pass) {
        bool moved = false;
        for (const PixelRect& p : panels) {
            if (!around(centre, size).overlaps(p)) continue;
            const Vec2 candidates[] = {{centre.x, p.min.y - size.y * 0.5f - k_margin},
                                       {centre.x, p.max.y + size.y * 0.5f + k_margin},
                                       {p.min.x - size.x * 0.5f - k_margin, centre.y},
                                       {p.max.x + size.x * 0.5f + k_margin, centre.y}};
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
