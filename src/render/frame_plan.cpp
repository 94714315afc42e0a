#include "render/frame_plan.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"

namespace ju::render {

namespace {

/// the object's picture drawn as one plain rectangle of its colour (no sprite, not a button's)
const Image* plainPicture(const Object& object) {
    const Image* image = object.getComponent<Image>();
    if (!image || !image->isActive() || !image->sprite.empty()) return nullptr;
    if (const Button* b = object.getComponent<Button>(); b && b->isActive()) return nullptr;  // rounded, and it sinks
    return image;
}

/// whether the rectangle, under the clip, covers every pixel of the framebuffer
bool coversScreen(const PixelRect& r, const PixelClip& clip, const CanvasFit& fit) {
    // a quad covers the pixels whose centres it holds
    const bool whole = r.min.x < 0.5f && r.min.y < 0.5f && r.max.x > static_cast<float>(fit.width) - 0.5f &&
                       r.max.y > static_cast<float>(fit.height) - 0.5f;
    const bool unclipped =
        !clip.on || (clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= fit.width && clip.y + clip.h >= fit.height);
    return whole && unclipped;
}

void gather(Object& object, const CanvasFit& parentFit, const PixelClip& clip, std::vector<UiItem>& items) {
    if (!object.activeInHierarchy()) return;
    // A scaled object (a countdown number that grows) is drawn, with what it holds, scaled about
    // its pivot; one scaled to nothing is not drawn. The pointer finds it in the same scaled
    // rectangle (drawnUiBox).
    CanvasFit fit = parentFit;
    if (const UiScale s = uiScale(object); s.factor != 1.0f) {
        if (s.vanished()) return;
        fit.scale = parentFit.scale * s.factor;
        fit.origin = parentFit.origin + s.pivot * parentFit.scale * (1.0f - s.factor);
    }
    items.push_back({&object, fit, clip});
    // A scroll view shows its rows only inside its window.
    PixelClip inner = clip;
    if (const ScrollView* view = object.getComponent<ScrollView>(); view && view->isActive()) {
        const UiBox box = uiBox(object);
        inner = clipTo(clip, pixelRect(fit, box));
    }
    for (Transform* child : object.transform().children()) gather(child->object(), fit, inner, items);
}

}  // namespace

CanvasFit CanvasFit::of(int width, int height, Vec2 area) {
    CanvasFit f;
    f.width = std::max(width, 1);
    f.height = std::max(height, 1);
    f.scale = std::min(static_cast<float>(f.width) / area.x, static_cast<float>(f.height) / area.y);
    f.origin = (Vec2(static_cast<float>(f.width), static_cast<float>(f.height)) - area * f.scale) * 0.5f;
    return f;
}

Vec2 uiAreaFor(int width, int height) {
    if (width <= 0 || height <= 0) return k_canvasSize;
    const float tall = static_cast<float>(height) / static_cast<float>(width);
    // Taller than 9:16: 720 wide, as high as the screen (to 9:21). Wider: the screens' columns
    // are laid out for 1280 units of height, so the area keeps that and grows wider (to 3:4).
    if (tall >= k_designHeight / k_canvasWidth)
        return Vec2{k_canvasWidth, std::min(k_canvasWidth * tall, k_canvasWidth * 21.0f / 9.0f)};
    return Vec2{std::min(k_designHeight / tall, k_designHeight * 3.0f / 4.0f), k_designHeight};
}

Vec2 CanvasFit::toCanvas(float x, float yFromTop) const {
    return (Vec2(x, static_cast<float>(height) - yFromTop) - origin) / scale;
}

PixelRect pixelRect(const CanvasFit& fit, const UiBox& box) {
    return {fit.origin + box.min * fit.scale, fit.origin + box.max * fit.scale};
}

PixelClip clipTo(const PixelClip& outer, const PixelRect& rect) {
    const Vec2 lo = glm::floor(rect.min);
    const Vec2 hi = glm::ceil(rect.max);
    int x0 = static_cast<int>(lo.x), y0 = static_cast<int>(lo.y);
    int x1 = static_cast<int>(hi.x), y1 = static_cast<int>(hi.y);
    if (outer.on) {
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    return PixelClip{true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void planFrame(Engine& engine, const CanvasFit& fit, FramePlan& plan) {
    plan.fit = fit;
    plan.items.clear();
    plan.panels.clear();
    plan.firstShown = 0;
    plan.worldHidden = false;
    plan.worldHeld = false;

    // the canvases in draw order: a higher sort order later, the first made first on a tie
    std::vector<Object*>& canvases = plan.canvases;
    canvases.clear();
    for (Object* o : engine.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const Canvas* c = o->getComponent<Canvas>();
        if (c && c->isActive()) canvases.push_back(o);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Object* a, const Object* b) {
        return a->getComponent<Canvas>()->sortOrder < b->getComponent<Canvas>()->sortOrder;
    });
    for (Object* canvas : canvases) gather(*canvas, fit, PixelClip{}, plan.items);

    for (size_t i = 0; i < plan.items.size(); ++i) {
        const UiItem& item = plan.items[i];
        const Image* image = plainPicture(*item.object);
        if (!image) continue;
        const float alpha = image->color().w;
        if (alpha < k_modalShade) continue;
        const UiBox box = uiBox(*item.object);
        const PixelRect rect = pixelRect(item.fit, box);
        const bool solid = alpha >= 1.0f;
        if (coversScreen(rect, item.clip, fit)) {
            if (solid) {
                // what lies under it is painted over whole
                plan.firstShown = i;
                plan.worldHidden = true;
                plan.panels.clear();
            } else {
                plan.worldHeld = true;
            }
        } else if (solid) {
            // where the painter puts the panel's quad, worked out as it does
            plan.panels.push_back({item.fit.origin + box.min * item.fit.scale, box.size() * item.fit.scale, item.clip});
        }
    }
    // a hidden world is not held: it is not shown at all
    if (plan.worldHidden) plan.worldHeld = false;
    // The world held behind a shade is kept as a picture that the panels may stop covering
    // while it is shown: it is drawn whole.
    if (plan.worldHeld) plan.panels.clear();
}

}  // namespace ju::render
