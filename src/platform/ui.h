#pragma once
// The UI model: canvases, rectangles laid out on the 720x1280 reference canvas, and the
// elements the screens are made of (labels, images, buttons, input fields, sliders), plus text
// placed in the 3D scene. Nothing here draws: the window reads these components to draw them,
// and headless runs hit-test the very rectangles the window shows.
//
// Canvas units: (0, 0) is the bottom-left corner of the reference canvas, (720, 1280) the
// top-right one; Y is up, as everywhere in the game. The window scales the canvas to its size.
// A window of another shape gives the canvas the screen's own shape instead (UiScreen): 720
// wide, as high as the screen makes it; headless runs keep 720x1280.
//
// Draw order, which is also the order in which the pointer finds things: canvases by sort
// order, then the hierarchy (a parent before its children, earlier siblings before later ones);
// what is drawn last is on top and receives the pointer first.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/field.h"
#include "platform/math.h"
#include "platform/ui_events.h"

namespace ju {

/// width of the UI area the screens are laid out on (canvas units): a screen taller than 9:16
/// keeps it and grows taller, a wider one keeps the design height and grows wider
inline constexpr float k_canvasWidth = 720.0f;
/// the height the screens are designed for (canvas units); the height in use is the one UiScreen
/// gives for the screen's shape, this one on a 9:16 screen and headless
inline constexpr float k_designHeight = 1280.0f;
/// size of the reference canvas (canvas units)
inline constexpr Vec2 k_canvasSize{k_canvasWidth, k_designHeight};

/// An axis-aligned rectangle in canvas units.
struct UiBox {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    /// edges included, so a rectangle's corner is inside it
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// The UI area the canvases cover: 720 units wide, as high as the screen's shape makes it (1280 on
/// a 9:16 screen and headless), and the part of it clear of a phone's notch and home bar.
/// Everything a canvas holds lays out in the whole area, except that a fixed-size box whose
/// parent covers the whole area (a control anchored to the top, the bottom or the middle) keeps
/// to the safe part: panels, overlays and dimmers that stretch over their parent cover it all.
class UiScreen final : public Service {
public:
    explicit UiScreen(Engine&) {}
    /// called by the window before a frame, when the screen's shape or its safe insets change
    void set(Vec2 size, UiBox safe) {
        m_size = size;
        m_safe = safe;
    }
    /// the whole area, from (0, 0) (canvas units)
    UiBox area() const { return UiBox{Vec2{0.0f}, m_size}; }
    /// the part clear of the notch and the home bar (canvas units)
    const UiBox& safe() const { return m_safe; }

private:
    Vec2 m_size = k_canvasSize;
    UiBox m_safe{Vec2{0.0f}, k_canvasSize};
};

/// Named operations bound by the scene to a UI event (a button's click, a field's end of edit).
/// The name is the bound operation's, so tools can find a control by what it does.
template <class... Args>
class UiSignal {
public:
    struct Listener {
        std::string operation;
        std::function<void(Args...)> call;
    };

    void bind(std::string operation, std::function<void(Args...)> call) {
        m_listeners.push_back(Listener{std::move(operation), std::move(call)});
    }
    void clear() { m_listeners.clear(); }
    bool boundTo(std::string_view operation) const {
        for (const auto& l : m_listeners)
            if (l.operation == operation) return true;
        return false;
    }
    const std::vector<Listener>& listeners() const { return m_listeners; }
    /// Calls every listener in binding order. A listener may rebind or clear the signal: the
    /// listeners bound when the event happened are the ones called.
    void invoke(Args... args) const {
        if (m_listeners.empty()) return;
        const std::vector<Listener> snapshot = m_listeners;
        for (const auto& l : snapshot)
            if (l.call) l.call(args...);
    }

private:
    std::vector<Listener> m_listeners;
};

/// Root of a UI tree: its rectangle is the whole reference canvas.
class Canvas final : public ComponentOf<Canvas> {
public:
    static constexpr const char* k_className = "Canvas";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override { JU_FIELD(v, sortOrder); }

    /// canvases with a higher order are drawn later, on top of lower ones
    int32_t sortOrder = 0;
};

/// Where a UI object sits inside its parent's rectangle, with anchors as fractions of the
/// parent rectangle: a fixed-size box when both anchors are equal, a box that stretches with
/// the parent when they differ. An object without one fills its parent.
class UiRect final : public ComponentOf<UiRect> {
public:
    static constexpr const char* k_className = "UiRect";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    /// lower-left and upper-right anchors (fractions of the parent rectangle)
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    /// the point of this rectangle that anchoredPosition places (fractions of its own size)
    Vec2 pivot{0.5f};
    /// offset of the pivot from the anchors' reference point (canvas units)
    Vec2 anchoredPosition{0.0f};
    /// size beyond the anchors' span (canvas units): the full size when the anchors are equal
    Vec2 sizeDelta{100.0f};

    /// A fixed-size box: `anchor` in the parent (fractions), pivot at the box centre,
    /// `offset` from the anchor, `size` in canvas units.
    UiRect& place(Vec2 anchor, Vec2 offset, Vec2 size);
    /// fills the parent, less `inset` on every side (canvas units)
    UiRect& stretch(float inset = 0.0f);
    /// this object's rectangle on the canvas, from the parent chain
    UiBox box() const;
};

/// The rectangle of any object on the canvas: a canvas covers all of it, a UiRect places itself
/// in its parent's rectangle, any other object takes its parent's (the whole canvas at the root).
UiBox uiBox(const Object& object);
/// the nearest canvas at or above the object, or nullptr when it is not on a canvas
Canvas* canvasOf(const Object& object);

/// How an object's own scale shows on the canvas: the object is drawn, with what it holds,
/// scaled by `factor` about `pivot` (its rectangle's pivot, canvas units). A scale that differs
/// on the two axes shows at the smaller one, so text keeps its proportions.
struct UiScale {
    float factor = 1.0f;
    Vec2 pivot{0.0f};
    /// scaled to nothing: neither drawn nor hit, nor anything it holds
    bool vanished() const { return factor <= 0.001f; }
    Vec2 apply(Vec2 p) const { return pivot + (p - pivot) * factor; }
};
UiScale uiScale(const Object& object);
/// The rectangle the object is drawn in, and so where the pointer finds it: its uiBox scaled by
/// its own scale and then by each parent's, up to its canvas. False when one of them scales it
/// to nothing (`box` is then left as it was).
bool drawnUiBox(const Object& object, UiBox& box);
/// Where a finger presses the object and the rectangle its controls read the finger in: the one
/// it is drawn in, or its unscaled one when it is scaled to nothing (a press there finds whatever
/// lies there instead).
UiBox shownUiBox(const Object& object);

/// Something drawn on a canvas that the pointer can hit: images and labels.
class Graphic {
public:
    virtual ~Graphic() = default;
    virtual Component& asComponent() = 0;
    /// the pointer stops here (a cover panel blocks what lies under it)
    bool raycastTarget = true;

protected:
    void joinUiEvents(Component& self);
    void leaveUiEvents(Component& self);
};

/// A coloured rectangle, with an optional sprite.
class Image final : public ComponentOf<Image>, public Graphic {
public:
    static constexpr const char* k_className = "Image";
    Image() = default;
    explicit Image(Vec4 color) : m_color(color) {}
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;
    Component& asComponent() override { return *this; }
    void onActivate() override { joinUiEvents(*this); }
    void onDeactivate() override { leaveUiEvents(*this); }

    const Vec4& color() const { return m_color; }
    /// sets the tint (r, g, b, a in 0..1); every set is reported to the engine observer
    void setColor(const Vec4& color);

    /// name of the sprite drawn in the rectangle; empty draws a plain rectangle
    std::string sprite;

private:
    Vec4 m_color{1.0f};
};

/// A line of text on a canvas. Labels let the pointer through unless told otherwise.
class Label final : public ComponentOf<Label>, public Graphic {
public:
    static constexpr const char* k_className = "Label";
    Label() { raycastTarget = false; }
    explicit Label(std::string text) : Label() { m_text = std::move(text); }
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;
    Component& asComponent() override { return *this; }
    void onActivate() override { joinUiEvents(*this); }
    void onDeactivate() override { leaveUiEvents(*this); }

    const std::string& text() const { return m_text; }
    /// every set is reported to the engine observer, also when the text is unchanged
    void setText(std::string_view text);

    Vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    /// glyph height (canvas units)
    float fontSize = 32.0f;

private:
    std::string m_text;
};

/// A pressable control. The click reaches the bound operations when the button is active and
/// interactable; a button that is not interactable still takes the pointer, so nothing under
/// it is pressed.
class Button final : public ComponentOf<Button>, public PointerHandler {
public:
    static constexpr const char* k_className = "Button";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override { JU_FIELD(v, interactable); }
    void onDeactivate() override { m_pressed = false; }

    bool handles(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEvent& event) override;

    /// the label of the first child, when that child carries one
    Label* label() const;
    /// presses the button from code: the click handlers run when it is active and interactable
    void click();
    /// true between a pointer down on it and that pointer's release
    bool pressed() const { return m_pressed; }
    /// true when some listener is bound under that operation name
    bool boundTo(std::string_view operation) const { return onClick.boundTo(operation); }

    bool interactable = true;
    UiSignal<> onClick;

private:
    bool m_pressed = false;
};

/// A one-line text field. Typing is limited to `characterLimit` characters (0: no limit);
/// text set by code is taken whole. A press on the field is its own, even inside a scroll view's
/// rows: the field takes the down, so the window focuses it for typing (the scroll view still
/// takes the pointer over once it is dragged up or down).
class InputField final : public ComponentOf<InputField>, public PointerHandler {
public:
    static constexpr const char* k_className = "InputField";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    bool handles(PointerEventKind kind) const override {
        return kind == PointerEventKind::Down || kind == PointerEventKind::Click;
    }
    void onPointer(PointerEventKind, const PointerEvent&) override {}

    const std::string& text() const { return m_text; }
    /// Sets the text as code does: reported to the engine observer on every set; the
    /// value-changed handlers run when the text changed.
    void setText(std::string_view text);
    /// What a user's typing does: the text is replaced by `typed` cut to the character limit
    /// (counted in characters, not bytes), then the edit ends (end-edit handlers run).
    /// Does nothing and returns false when the field is inactive or not interactable.
    bool type(std::string_view typed);

    /// most characters typing can enter; 0 for no limit
    int32_t characterLimit = 0;
    bool interactable = true;
    UiSignal<const std::string&> onValueChanged;
    UiSignal<const std::string&> onEndEdit;

private:
    std::string m_text;
};

/// A larger place that stands for an input field (the row a name field sits on): a press on it
/// is taken here, as a press on the field itself would be, and the window focuses `field`.
class InputFieldArea final : public ComponentOf<InputFieldArea>, public PointerHandler {
public:
    static constexpr const char* k_className = "InputFieldArea";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override { JU_FIELD(v, field); }

    bool handles(PointerEventKind kind) const override {
        return kind == PointerEventKind::Down || kind == PointerEventKind::Click;
    }
    void onPointer(PointerEventKind, const PointerEvent&) override {}

    /// the field a press here focuses (scene-assigned)
    InputField* field = nullptr;
};

/// the field a press on this object focuses: its own, or the one an InputFieldArea stands for
InputField* pressedField(Object& object);

/// A horizontal slider from 0 (left) to 1 (right); a pointer pressed or dragged on it moves it.
class Slider final : public ComponentOf<Slider>, public PointerHandler {
public:
    static constexpr const char* k_className = "Slider";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    bool handles(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEvent& event) override;

    float value() const { return m_value; }
    /// clamps to [0, 1]; the change handlers run when the value changed
    void setValue(float value);

    bool interactable = true;
    UiSignal<float> onValueChanged;

private:
    float m_value = 0.0f;
};

/// Stacks its active children that carry a UiRect from the top of its rectangle down, each
/// centred, in sibling order, `spacing` apart: rows made at run time (leaderboard entries,
/// missions) line up without a place of their own. Placed again after every frame's late hooks.
class VerticalLayout final : public ComponentOf<VerticalLayout> {
public:
    static constexpr const char* k_className = "VerticalLayout";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override {
        JU_FIELD(v, spacing);
        JU_FIELD(v, padding);
    }
    /// called by the loop every frame after sequences and animation
    void onLateFrame() override { layout(); }
    /// places the children now
    void layout();

    /// gap between neighbouring rows (canvas units)
    float spacing = 0.0f;
    /// gap above the first row (canvas units)
    float padding = 0.0f;
};

/// Text placed in the 3D scene at its object's transform (the rival's name over the stage).
class Text3D final : public ComponentOf<Text3D> {
public:
    static constexpr const char* k_className = "Text3D";
    Text3D() = default;
    explicit Text3D(std::string text) : m_text(std::move(text)) {}
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    const std::string& text() const { return m_text; }
    /// every set is reported to the engine observer, also when the text is unchanged
    void setText(std::string_view text);

    Vec4 color{1.0f};
    /// glyph height (world units)
    float fontSize = 1.0f;
    /// where the text sits from its object's position, in world axes (units): a name over a
    /// figure whose object stands at its feet
    Vec3 offset{0.0f};

private:
    std::string m_text;
};

/// One step of a loading overlay's label roll, its labels shown one at a time a second apart:
/// step 1 shows the second, step 2 the third, step 3 the first again. The loading screens call
/// it between their waits.
void rollLoadingLabels(int step, Object& first, Object& second, Object& third);

/// Number of characters (UTF-8 code points) in the text.
size_t utf8Length(std::string_view text);
/// The first `count` characters of the text (whole UTF-8 sequences only).
std::string_view utf8Prefix(std::string_view text, size_t count);

}  // namespace ju
