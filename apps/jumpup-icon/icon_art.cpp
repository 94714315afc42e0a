#include "icon_art.h"

#include <algorithm>
#include <cmath>

namespace ju::icon {

namespace {

struct Vec {
    double x, y;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double length(Vec a) { return std::sqrt(dot(a, a)); }

/// signed distance to a rectangle centred at c with half extents h, corners rounded by r
double roundedBox(Vec p, Vec c, Vec h, double r) {
    const Vec q{std::abs(p.x - c.x) - h.x + r, std::abs(p.y - c.y) - h.y + r};
    const Vec outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
    return length(outside) + std::min(std::max(q.x, q.y), 0.0) - r;
}

/// signed distance to a stroke from a to b of half width w, round ends
double capsule(Vec p, Vec a, Vec b, double w) {
    const Vec pa = p - a, ba = b - a;
    const double t = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length({pa.x - ba.x * t, pa.y - ba.y * t}) - w;
}

/// half width of a stroke: its share of the square, never under 0.75 px at this size
double strokeHalfWidth(double share, int size) { return std::max(share, 0.75 / size); }

// Three steps rising to the right; each is a box from its top edge to the bottom of the square.
struct Step {
    double left, top;
};
constexpr Step k_steps[] = {{0.20, 0.80}, {0.46, 0.62}, {0.72, 0.44}};
/// the lit band on top of each step (share of the square)
constexpr double k_stepLip = 0.05;

bool insideStair(Vec p) {
    for (const Step& s : k_steps)
        if (p.x >= s.left && p.y >= s.top) return true;
    return false;
}

bool onStepLip(Vec p) {
    for (const Step& s : k_steps)
        if (p.x >= s.left && p.y >= s.top && p.y < s.top + k_stepLip) return true;
    return false;
}

/// distance to the figure: head, body, arms flung up, legs tucked mid-leap over the middle step
double figureDistance(Vec p, int size) {
    const double limb = strokeHalfWidth(0.045, size);
    const double body = strokeHalfWidth(0.07, size);
    const Vec neck{0.44, 0.31}, hip{0.50, 0.49};
    double d = length(p - Vec{0.45, 0.17}) - std::max(0.08, 1.6 / size);
    d = std::min(d, capsule(p, neck, hip, body));
    // arms flung wide and up, clear of the head
    d = std::min(d, capsule(p, {0.44, 0.33}, {0.25, 0.23}, limb));
    d = std::min(d, capsule(p, {0.45, 0.33}, {0.65, 0.22}, limb));
    // the leading leg reaches for the step above, the trailing one kicks back
    d = std::min(d, capsule(p, hip, {0.63, 0.50}, limb));
    d = std::min(d, capsule(p, {0.63, 0.50}, {0.66, 0.60}, limb));
    d = std::min(d, capsule(p, hip, {0.42, 0.61}, limb));
    d = std::min(d, capsule(p, {0.42, 0.61}, {0.29, 0.61}, limb));
    return d;
}

/// the rounded square the icon sits on
double backgroundDistance(Vec p) { return roundedBox(p, {0.5, 0.5}, {0.5, 0.5}, 0.18); }

Rgba colourAt(Vec p, int size) {
    switch (regionAt(p.x, p.y, size)) {
        case Region::Outside: return {0, 0, 0, 0};
        case Region::Figure: return {30, 79, 194, 255};
        case Region::Stair: return onStepLip(p) ? Rgba{255, 186, 92, 255} : Rgba{232, 124, 30, 255};
        case Region::Sky: {
            // brighter towards the ground, like the stage's sky
            const double t = std::clamp(p.y, 0.0, 1.0);
            auto mix = [t](double top, double bottom) {
                return static_cast<uint8_t>(std::lround(top + (bottom - top) * t));
            };
            return {mix(128, 220), mix(186, 236), mix(250, 255), 255};
        }
    }
    return {};
}

}  // namespace

Region regionAt(double x, double y, int size) {
    const Vec p{x, y};
    if (backgroundDistance(p) > 0) return Region::Outside;
    if (figureDistance(p, size) <= 0) return Region::Figure;
    if (insideStair(p)) return Region::Stair;
    return Region::Sky;
}

std::vector<Rgba> drawIcon(int size) {
    if (size < k_minSize || size > k_maxSize) return {};
    // 4x4 samples a pixel smooth the edges; colours average over the covered samples only, so
    // the rounded corners fade out in alpha without darkening
    constexpr int k_grid = 4;
    std::vector<Rgba> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < k_grid; ++sy) {
                for (int sx = 0; sx < k_grid; ++sx) {
                    const Vec p{(px + (sx + 0.5) / k_grid) / size, (py + (sy + 0.5) / k_grid) / size};
                    const Rgba c = colourAt(p, size);
                    if (c.a == 0) continue;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++covered;
                }
            }
            Rgba& out = pixels[static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)];
            if (covered == 0) continue;
            out = {static_cast<uint8_t>(std::lround(r / covered)), static_cast<uint8_t>(std::lround(g / covered)),
                   static_cast<uint8_t>(std::lround(b / covered)),
                   static_cast<uint8_t>(std::lround(255.0 * covered / (k_grid * k_grid)))};
        }
    }
    return pixels;
}

}  // namespace ju::icon
