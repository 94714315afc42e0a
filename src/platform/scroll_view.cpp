#include "platform/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"

namespace ju {

void ScrollView::visitFields(FieldVisitor& v) {
    JU_FIELD(v, content);
    JU_FIELD(v, dragThreshold);
}

bool ScrollView::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Drag || kind == PointerEventKind::Up;
}

void ScrollView::onPointer(PointerEventKind kind, const PointerEvent& event) {
    // Rows move up with a finger moving up (canvas Y is up), as a sheet of paper would.
    if (kind == PointerEventKind::Drag) setOffset(offset() + event.delta.y);
}

bool ScrollView::claimsDrag(Vec2 travel) const {
    // Only an upward or downward stroke scrolls; a sideways one stays with the row it began on.
    return std::abs(travel.y) >= dragThreshold && std::abs(travel.y) >= std::abs(travel.x);
}

void ScrollView::onLateFrame() {
    if (!content) return;
    // The rows may have been rebuilt this frame: stack them before measuring.
    if (auto* layout = content->getComponent<VerticalLayout>(); layout && layout->isActive()) layout->layout();
    setOffset(offset());
}

float ScrollView::offset() const {
    const UiRect* rect = content ? content->getComponent<UiRect>() : nullptr;
    return rect ? rect->anchoredPosition.y : 0.0f;
}

void ScrollView::setOffset(float value) {
    UiRect* rect = content ? content->getComponent<UiRect>() : nullptr;
    if (!rect) return;
    rect->anchoredPosition.y = std::clamp(value, 0.0f, maxOffset());
}

float ScrollView::contentHeight() const {
    if (!content) return 0.0f;
    const float top = uiBox(*content).max.y;
    float bottom = top;
    for (const Transform* child : content->transform().children()) {
        const Object& row = child->object();
        if (!row.activeSelf() || !row.getComponent<UiRect>()) continue;
        bottom = std::min(bottom, uiBox(row).min.y);
    }
    float padding = 0.0f;
    if (const auto* layout = content->getComponent<VerticalLayout>()) padding = layout->padding;
    // as much room under the last row as the layout leaves above the first
    return top - bottom + (bottom < top ? padding : 0.0f);
}

float ScrollView::maxOffset() const { return std::max(0.0f, contentHeight() - uiBox(object()).size().y); }

bool insideScrollClips(const Object& object, Vec2 point) {
    for (const Object* o = object.parent(); o; o = o->parent()) {
        const ScrollView* view = o->getComponent<ScrollView>();
        if (!view || !view->isActive()) continue;
        UiBox window;
        if (!drawnUiBox(*o, window) || !window.contains(point)) return false;
    }
    return true;
}

bool scrollClipBox(const Object& object, UiBox& clip) {
    bool clipped = false;
    for (const Object* o = object.parent(); o; o = o->parent()) {
        const ScrollView* view = o->getComponent<ScrollView>();
        if (!view || !view->isActive()) continue;
        UiBox window;
        if (!drawnUiBox(*o, window)) window = UiBox{};  // scaled to nothing: nothing shows through it
        if (!clipped) {
            clip = window;
            clipped = true;
        } else {
            clip.min = glm::max(clip.min, window.min);
            clip.max = glm::min(clip.max, window.max);
        }
    }
    if (clipped) clip.max = glm::max(clip.max, clip.min);
    return clipped;
}

}  // namespace ju
