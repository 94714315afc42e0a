/*
 * Works out where UI objects lie on the canvas and turns pointer events and typing into control
 * state and bound operations. Layout is pulled, not stored: a rectangle asks for its parent's,
 * which asks for its own parent's, up to a canvas or the root, so a changed anchor shows at the
 * next query. Scale is a second pass over that result, used for the drawn rectangle and for the
 * slider's reading of the finger. Setters store the new value first, then tell the engine observer
 * or the listeners, which therefore see the updated component.
 */
#include "platform/ui.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/object.h"

namespace ju {

namespace {

/// Vec2 fields go through the reflection as 3-vectors with z = 0.
void visitVec2(FieldVisitor& v, std::string_view name, Vec2& value) {
    // The copy goes both ways, so a visitor that writes fields changes the Vec2 too; whatever it
    // puts in z is dropped.
    Vec3 wide{value.x, value.y, 0.0f};
    v.field(name, wide);
    value = Vec2{wide.x, wide.y};
}

}  // namespace

// ---------------------------------------------------------------- layout

void UiRect::visitFields(FieldVisitor& v) {
    visitVec2(v, "anchorMin", anchorMin);
    visitVec2(v, "anchorMax", anchorMax);
    visitVec2(v, "pivot", pivot);
    visitVec2(v, "anchoredPosition", anchoredPosition);
    visitVec2(v, "sizeDelta", sizeDelta);
}

UiRect& UiRect::place(Vec2 anchor, Vec2 offset, Vec2 size) {
    anchorMin = anchorMax = anchor;
    pivot = Vec2{0.5f};
    anchoredPosition = offset;
    sizeDelta = size;
    return *this;
}

// The size delta takes the inset off both sides, and the centred pivot splits it evenly: inset 20
// in a parent 720 wide gives 680, from 20 to 700.
UiRect& UiRect::stretch(float inset) {
    anchorMin = Vec2{0.0f};
    anchorMax = Vec2{1.0f};
    pivot = Vec2{0.5f};
    anchoredPosition = Vec2{0.0f};
    sizeDelta = Vec2{-2.0f * inset};
    return *this;
}

namespace {
UiBox screenArea(const Object& object) { return object.engine().service<UiScreen>().area(); }

UiBox parentBox(const Object& object) {
    const Object* parent = object.parent();
    return parent ? uiBox(*parent) : screenArea(object);
}
}  // namespace

// Only the exact full-stretch anchors skip the safe part: a bar anchored (0, 1) to (1, 1) still
// moves into it when its parent covers the screen.
UiBox UiRect::box() const {
    UiBox parent = parentBox(object());
    // A fixed-size box on something that covers the whole screen keeps clear of the notch and
    // the home bar; what stretches over it covers the screen with it.
    if (anchorMin != Vec2{0.0f} || anchorMax != Vec2{1.0f}) {
        const UiScreen& screen = object().engine().service<UiScreen>();
        const UiBox area = screen.area();
        if (parent.min == area.min && parent.max == area.max) parent = screen.safe();
    }
    const Vec2 parentSize = parent.size();
    const Vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    // The pivot also picks the reference point within the anchors' span. In a parent from (0, 0)
    // to (720, 1280), anchors (0.5, 1), a centred pivot, offset (0, -100) and size (200, 80) put
    // the pivot at (360, 1180) and the box from (260, 1140) to (460, 1220).
    const Vec2 reference = parent.min + (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize;
    const Vec2 pivotPoint = reference + anchoredPosition;
    UiBox box;
    box.min = pivotPoint - pivot * size;
    box.max = box.min + size;
    return box;
}

// The canvas test comes first, so a canvas covers the screen even when it also carries a UiRect,
// and the climb through the parents ends there.
UiBox uiBox(const Object& object) {
    if (object.getComponent<Canvas>()) return screenArea(object);
    if (const UiRect* rect = object.getComponent<UiRect>()) return rect->box();
    return parentBox(object);
}

Canvas* canvasOf(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        if (Canvas* canvas = o->getComponent<Canvas>()) return canvas;
    return nullptr;
}

// Unscaled objects return early, without the walk up the parents that uiBox needs. Scale (2, 1.5)
// gives factor 1.5; z plays no part.
UiScale uiScale(const Object& object) {
    const Vec3 ls = object.transform().localScale();
    if (ls.x == 1.0f && ls.y == 1.0f) return {};
    const UiBox box = uiBox(object);
    const UiRect* rect = object.getComponent<UiRect>();
    return UiScale{std::min(ls.x, ls.y), rect ? box.min + rect->pivot * box.size() : box.center()};
}

// Scales apply from the object outwards, each about a pivot in unscaled layout units, so the order
// matters. A span of 100 to 200 halved about 150 becomes 125 to 175; a parent doubling about 0
// then makes it 250 to 350. Negative factors count as vanished, so min and max never swap.
bool drawnUiBox(const Object& object, UiBox& box) {
    UiBox drawn = uiBox(object);
    for (const Object* o = &object; o; o = o->parent()) {
        const UiScale s = uiScale(*o);
        if (s.vanished()) return false;
        drawn = UiBox{s.apply(drawn.min), s.apply(drawn.max)};
        if (o->getComponent<Canvas>()) break;  // what holds a canvas is not drawn with it
    }
    box = drawn;
    return true;
}

UiBox shownUiBox(const Object& object) {
    // Filled beforehand because drawnUiBox leaves it untouched on failure; that is why its result
    // can be ignored.
    UiBox box = uiBox(object);
    drawnUiBox(object, box);
    return box;
}

// Offsets are negative because Y is up. With padding 10, spacing 5 and heights 80 and 60, the
// rows' tops lie 10 and 95 below the top edge. Skipped children leave no gap, and each row keeps
// its own sizeDelta.
void VerticalLayout::layout() {
    float top = padding;
    for (Transform* child : object().transform().children()) {
        Object& row = child->object();
        UiRect* rect = row.getComponent<UiRect>();
        if (!rect || !row.activeSelf()) continue;
        const float height = rect->sizeDelta.y;
        rect->anchorMin = rect->anchorMax = Vec2{0.5f, 1.0f};
        rect->pivot = Vec2{0.5f, 1.0f};
        rect->anchoredPosition = Vec2{0.0f, -top};
        top += height + spacing;
    }
}

// ---------------------------------------------------------------- graphics

void Graphic::joinUiEvents(Component& self) { self.engine().service<UiEvents>().addGraphic(*this); }

void Graphic::leaveUiEvents(Component& self) {
    // Looked up without requiring it, so deactivation still works when the service is absent.
    if (UiEvents* events = self.engine().findService<UiEvents>()) events->removeGraphic(*this);
}

void Image::visitFields(FieldVisitor& v) {
    // Visits the member directly, so a visitor's write does not pass through setColor and is not
    // reported.
    visit(v, "color", m_color);
    JU_FIELD(v, sprite);
    JU_FIELD(v, raycastTarget);
}

void Image::setColor(const Vec4& color) {
    m_color = color;
    engine().observer().onColor(object(), m_color);
}

void Label::visitFields(FieldVisitor& v) {
    visit(v, "text", m_text);
    JU_FIELD(v, color);
    JU_FIELD(v, fontSize);
    JU_FIELD(v, raycastTarget);
}

void Label::setText(std::string_view text) {
    m_text.assign(text);
    engine().observer().onText(object(), m_text);
}

void Text3D::visitFields(FieldVisitor& v) {
    visit(v, "text", m_text);
    JU_FIELD(v, color);
    JU_FIELD(v, fontSize);
    JU_FIELD(v, offset);
}

void Text3D::setText(std::string_view text) {
    m_text.assign(text);
    engine().observer().onText(object(), m_text);
}

// ---------------------------------------------------------------- controls

bool Button::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Click;
}

// The pressed state follows the pointer even when the button is not interactable; only click()
// checks that.
void Button::onPointer(PointerEventKind kind, const PointerEvent&) {
    switch (kind) {
        case PointerEventKind::Down: m_pressed = true; break;
        case PointerEventKind::Up: m_pressed = false; break;
        case PointerEventKind::Click: click(); break;
        case PointerEventKind::Enter:
        case PointerEventKind::Exit:
        case PointerEventKind::Drag: break;
    }
}

Label* Button::label() const {
    const auto& children = transform().children();
    return children.empty() ? nullptr : children.front()->object().getComponent<Label>();
}

void Button::click() {
    if (!isActive() || !interactable) return;
    onClick.invoke();
}

void InputField::visitFields(FieldVisitor& v) {
    visit(v, "text", m_text);
    JU_FIELD(v, characterLimit);
    JU_FIELD(v, interactable);
}

void InputField::setText(std::string_view text) {
    // Must be compared before the assignment, which would make both texts equal.
    const bool changed = text != m_text;
    m_text.assign(text);
    engine().observer().onText(object(), m_text);
    // Listeners receive a reference to m_text, so if one sets the text again, those after it see
    // the newer text.
    if (changed) onValueChanged.invoke(m_text);
}

// End-edit handlers run even when the text is unchanged, and after any value-changed handlers, so
// they get the text those left behind.
bool InputField::type(std::string_view typed) {
    if (!isActive() || !interactable) return false;
    if (characterLimit > 0) typed = utf8Prefix(typed, static_cast<size_t>(characterLimit));
    setText(typed);
    onEndEdit.invoke(m_text);
    return true;
}

// The object's own field wins and is returned without an activity check; an area counts only while
// active, and may have no field assigned.
InputField* pressedField(Object& object) {
    if (auto* field = object.getComponent<InputField>()) return field;
    const auto* area = object.getComponent<InputFieldArea>();
    return area && area->isActive() ? area->field : nullptr;
}

void Slider::visitFields(FieldVisitor& v) {
    visit(v, "value", m_value);
    JU_FIELD(v, interactable);
}

bool Slider::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Drag;
}

void Slider::onPointer(PointerEventKind kind, const PointerEvent& event) {
    if (!interactable || (kind != PointerEventKind::Down && kind != PointerEventKind::Drag)) return;
    const UiBox box = shownUiBox(object());  // the track as it is drawn
    const float width = box.size().x;
    if (width <= 0.0f) return;
    // On a track from 200 to 600, a finger at 300 gives 0.25; one dragged to 700 gives 1.25, which
    // setValue clamps to 1.
    setValue((event.position.x - box.min.x) / width);
}

void Slider::setValue(float value) {
    // Clamping before the comparison keeps a drag beyond the track's end from running the handlers
    // again.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == m_value) return;
    m_value = value;
    onValueChanged.invoke(m_value);
}

// ---------------------------------------------------------------- text helpers

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t utf8Length(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if (!isContinuation(c)) ++count;
    return count;
}

// Cuts where the character after the last wanted one starts, so a sequence is never split: "aéb"
// with count 2 keeps 3 bytes. The result views the caller's text, which must outlive it.
std::string_view utf8Prefix(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(text[i]))) continue;
        if (seen == count) return text.substr(0, i);
        ++seen;
    }
    return text;
}

void rollLoadingLabels(int step, Object& first, Object& second, Object& third) {
    // The order of the calls is the designed one: each change reaches the trace in this order.
    switch (step) {
        // The third label is not touched here, so it must already be off, as step 3 leaves it.
        case 1:
            second.setActive(true);
            first.setActive(false);
            break;
        case 2:
            first.setActive(false);
            second.setActive(false);
            third.setActive(true);
            break;
        case 3:
            first.setActive(true);
            second.setActive(false);
            third.setActive(false);
            break;
        default: break;
    }
}

}  // namespace ju
