#pragma once
// What a frame shows, worked out once from the scenes before the frame's draw list is gathered
// from it (draw_list.h): the canvases' objects in the order they are drawn, and what the
// canvases do to the world behind them.
//
// - A full-screen picture drawn in one solid colour (a shop's backdrop, a menu's background)
//   hides everything drawn before it: the world and the canvases' objects under it stay out of
//   the draw list, so they are neither fingerprinted nor drawn.
// - A full-screen shade over the world (a game over, a second chance, a pause) makes the screen
//   modal: the world behind it holds still, drawn once when the shade comes and shown as that
//   picture until the shade goes, whatever turns or walks in it meanwhile.
// - Solid panels over the world keep it from being drawn where they lie.

#include <cstddef>
#include <vector>

#include "platform/math.h"
#include "platform/ui.h"
#include "render/label_placement.h"

namespace ju {
class Engine;
class Object;
struct UiBox;
}  // namespace ju

namespace ju::render {

/// Where the reference canvas sits in the window: scaled to fit, centred, aspect kept.
struct CanvasFit {
    float scale = 1.0f;  ///< pixels per canvas unit
    Vec2 origin{0.0f};   ///< pixel position of the canvas's bottom-left corner (from bottom-left)
    int width = static_cast<int>(k_canvasWidth);  ///< framebuffer (pixels)
    int height = static_cast<int>(k_designHeight);

    /// the UI area (canvas units) fitted into a framebuffer, centred: the reference canvas, or the
    /// area of the screen's own shape (uiAreaFor)
    static CanvasFit of(int width, int height, Vec2 area = k_canvasSize);
    /// a framebuffer pixel (from the top-left, as SDL reports pointers) to canvas units
    Vec2 toCanvas(float x, float yFromTop) const;
};

/// The UI area of a framebuffer's shape: on a screen taller than 9:16, 720 wide and as high as the
/// shape makes it (up to 9:21, 1680); on a wider one, 1280 high and as wide as the shape makes it
/// (up to 3:4, 960). Beyond those the area is fitted in with bands beside or above it.
Vec2 uiAreaFor(int width, int height);

/// The rectangle drawing is clipped to (pixels from the bottom-left), when `on`.
struct PixelClip {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelClip& o) const {
        return on == o.on && (!on || (x == o.x && y == o.y && w == o.w && h == o.h));
    }
    bool operator!=(const PixelClip& o) const { return !(*this == o); }
};

/// One canvas object as it is drawn: under its scaled parents' fit and its scroll views' clip.
struct UiItem {
    Object* object = nullptr;
    CanvasFit fit;
    PixelClip clip;
};

/// A solid panel over the world: the world need not be drawn under it.
struct SolidPanel {
    Vec2 at{0.0f};    ///< its quad's corner, as the painter puts it (pixels from the bottom-left)
    Vec2 size{0.0f};  ///< pixels
    PixelClip clip;
};

/// a shade at least this opaque over the whole screen makes it modal (alpha)
inline constexpr float k_modalShade = 0.8f;

struct FramePlan {
    CanvasFit fit;
    /// the active canvases' objects in draw order
    std::vector<UiItem> items;
    /// the first of `items` that shows: the last full-screen solid picture, or 0
    size_t firstShown = 0;
    /// a full-screen solid picture hides the whole world
    bool worldHidden = false;
    /// a full-screen shade lies over the world: it holds still behind it
    bool worldHeld = false;
    /// solid panels over the world, where it is not drawn
    std::vector<SolidPanel> panels;
    /// the active canvases in draw order (kept to reuse the list)
    std::vector<Object*> canvases;
};

/// Works out the frame's plan into `plan`, reusing its lists. Called once a frame, just before
/// the frame's draw list is gathered from it: by the window, and by the frame renderer and the
/// frame view for the frames they draw themselves.
void planFrame(Engine& engine, const CanvasFit& fit, FramePlan& plan);

/// the pixels of a canvas box under a fit
PixelRect pixelRect(const CanvasFit& fit, const UiBox& box);
/// the clip of that box's pixels, cut to the clip already on
PixelClip clipTo(const PixelClip& outer, const PixelRect& rect);

}  // namespace ju::render
