#pragma once
// A window onto a column of rows taller than itself (the shop's items, the missions, the
// leaderboard): a finger or the mouse dragged on it, or on a row in it, moves the rows up and
// down, never past the first or the last one. What lies outside the window is neither drawn nor
// hit by the pointer.
//
// The rows sit in `content`, a child whose UiRect is anchored to the top of the window; its
// VerticalLayout (when it has one) stacks them. A pointer that goes down on a button in a row
// still presses that button; once it has travelled `dragThreshold` the scroll view takes it
// over (the button is let go without a click) and drags the rows.

#include "platform/component.h"
#include "platform/field.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "platform/ui_events.h"

namespace ju {

class ScrollView final : public ComponentOf<ScrollView>, public PointerHandler {
public:
    static constexpr const char* k_className = "ScrollView";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    // ---- settings ----
    /// the child that carries the rows (scene-assigned)
    Object* content = nullptr;
    /// how far a pointer pressed on a row travels before the rows follow it (canvas units)
    float dragThreshold = 12.0f;

    bool handles(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEvent& event) override;
    bool claimsDrag(Vec2 travel) const override;

    /// called by the loop every frame after sequences: rows laid out, the offset kept in range
    void onLateFrame() override;

    /// how far the rows are moved up from the top (canvas units), 0 to maxOffset()
    float offset() const;
    /// moves the rows, kept between the top and the last row
    void setOffset(float offset);
    /// how far the rows can move: their height beyond the window's (canvas units), 0 when they fit
    float maxOffset() const;
    /// height of the rows from the content's top to the bottom of the lowest one (canvas units)
    float contentHeight() const;
};

/// true when no scroll view above the object has the point outside its window
bool insideScrollClips(const Object& object, Vec2 point);
/// The part of the canvas an object may be drawn in: its scroll views' windows intersected.
/// False when no scroll view lies above it (nothing clips it).
bool scrollClipBox(const Object& object, UiBox& clip);

}  // namespace ju
