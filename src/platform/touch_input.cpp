/*
 * Keeps the fingers on the screen and two axis values, and turns pointer events on on-screen
 * controls into axis and jump key state. Each touch call first updates the finger list, then
 * passes the event to UiEvents, which does the pointer handling. Reads and writes alike begin by
 * dropping fingers lifted in earlier frames, so no separate per-frame call is needed here.
 * Scripted swipes go through the same begin, move and end calls, spread over frames.
 */
#include "platform/touch_input.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/ui.h"

namespace ju {

TouchInput::TouchInput(Engine& engine) : m_engine(engine) {
    m_fingers.reserve(10);
    m_down.reserve(10);
    m_swipesRead.reserve(4);
}

float TouchInput::axis(std::string_view name) const {
    if (name == "Horizontal") return m_horizontal;
    if (name == "Vertical") return m_vertical;
    return 0.0f;
}

// Values are clamped to [-1, 1] whoever sends them; an unknown axis name is ignored, as it reads 0
// above.
void TouchInput::setAxis(std::string_view name, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    if (name == "Horizontal")
        m_horizontal = value;
    else if (name == "Vertical")
        m_vertical = value;
}

// ---------------------------------------------------------------- touches

void TouchInput::forgetLifted() const {
    // The work is done once per frame, by whichever call comes first. A finger lifted in frame 8
    // is still listed for the rest of frame 8 and goes at the first call in frame 9. Erasing
    // shifts later entries, so the indices in m_down must be rewritten.
    if (m_forgotten == frame()) return;
    m_forgotten = frame();
    m_swipesRead.clear();
    // The fingers still down keep their entries and only learn their new places.
    if (std::erase_if(m_fingers, [&](const Finger& f) { return f.endedFrame >= 0 && f.endedFrame < frame(); }) > 0)
        for (size_t i = 0; i < m_fingers.size(); ++i)
            if (m_fingers[i].endedFrame < 0) m_down[m_fingers[i].id] = i;
}

TouchInput::Finger* TouchInput::findDown(int fingerId) {
    const auto it = m_down.find(fingerId);
    return it == m_down.end() ? nullptr : &m_fingers[it->second];
}

// Must run before the position is overwritten. With moves from 10 to 14 and then to 20 in one
// frame, frameStart stays 10 and the reported delta is 10.
void TouchInput::touchFrame(Finger& f) {
    // The first event of a frame marks where the finger stood when the frame began.
    if (f.lastFeedFrame == frame()) return;
    f.lastFeedFrame = frame();
    f.frameStart = f.position;
}

Object* TouchInput::beginTouch(int fingerId, Vec2 position) {
    forgetLifted();
    // An id that goes down again without a lift is ended first, where it last stood. The ended
    // entry stays for this frame, so the list can hold the same id twice while m_down points to
    // the new one.
    if (Finger* held = findDown(fingerId)) endTouch(fingerId, held->position);
    Finger f;
    f.id = fingerId;
    f.position = f.frameStart = position;
    f.beganFrame = f.lastFeedFrame = frame();
    m_fingers.push_back(f);
    m_down[fingerId] = m_fingers.size() - 1;
    return m_engine.service<UiEvents>().pointerDown(fingerId, position);
}

void TouchInput::moveTouch(int fingerId, Vec2 position) {
    forgetLifted();
    Finger* f = findDown(fingerId);
    if (!f) return;
    touchFrame(*f);
    f->position = position;
    f->movedFrame = frame();
    m_engine.service<UiEvents>().pointerMove(fingerId, position);
}

void TouchInput::endTouch(int fingerId, Vec2 position) {
    forgetLifted();
    Finger* f = findDown(fingerId);
    if (!f) return;
    touchFrame(*f);
    // A lift at a new place counts as movement, so its last stretch still appears in
    // deltaPosition.
    if (position != f->position) f->movedFrame = frame();
    f->position = position;
    f->endedFrame = frame();
    // The finger leaves m_down before the UI hears of the lift, so a later move or end for this id
    // does nothing until it goes down again.
    m_down.erase(fingerId);
    m_engine.service<UiEvents>().pointerUp(fingerId, position);
}

void TouchInput::noteSwipe(int fingerId, const char* direction) {
    forgetLifted();
    m_swipesRead.push_back(ReadSwipe{fingerId, direction});
}

const std::vector<TouchInput::ReadSwipe>& TouchInput::swipesRead() const {
    forgetLifted();
    return m_swipesRead;
}

int TouchInput::touchCount() const {
    forgetLifted();
    return static_cast<int>(m_fingers.size());
}

Touch TouchInput::touch(int index) const {
    forgetLifted();
    if (index < 0 || index >= static_cast<int>(m_fingers.size())) return Touch{};
    const Finger& f = m_fingers[static_cast<size_t>(index)];
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    const int64_t now = frame();
    const bool movedNow = f.movedFrame == now;
    // Without a move this frame, frameStart may date from an earlier one, so the delta is given as
    // zero.
    t.deltaPosition = movedNow ? f.position - f.frameStart : Vec2{0.0f};
    // The order decides when several hold: a finger that goes down and lifts within one frame
    // reports Ended, and one that goes down and moves reports Began with its delta.
    if (f.endedFrame == now)
        t.phase = TouchPhase::Ended;
    else if (f.beganFrame == now)
        t.phase = TouchPhase::Began;
    else if (movedNow)
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

// ---------------------------------------------------------------- on-screen controls

bool MovementControl::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Drag || kind == PointerEventKind::Up;
}

void MovementControl::onPointer(PointerEventKind kind, const PointerEvent& event) {
    if (kind == PointerEventKind::Up) {
        if (heldBy(event.pointerId)) release();
        return;
    }
    if (kind == PointerEventKind::Down) grab(event.pointerId);
    // Pointers that do not hold the pad must not steer it.
    if (!heldBy(event.pointerId)) return;
    const UiBox box = shownUiBox(object());  // the pad's middle and reach as it is drawn
    const Vec2 half = box.size() * 0.5f;
    // A pad drawn with no width or height would divide by zero below; the axes keep their values.
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    // On a pad 200 wide centred at x 150, a finger at 200 gives 0.5; one dragged out to 300 gives
    // 1.5, which setAxis cuts to 1.
    const Vec2 offset = (event.position - box.center()) / half;
    auto& input = engine().service<TouchInput>();
    input.setAxis("Horizontal", offset.x);
    input.setAxis("Vertical", offset.y);
}

void MovementControl::onRelease() {
    // The axes hold their last value until set again, so letting go has to centre them.
    auto& input = engine().service<TouchInput>();
    input.setAxis("Horizontal", 0.0f);
    input.setAxis("Vertical", 0.0f);
}

bool JumpKeyControl::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up;
}

void JumpKeyControl::onPointer(PointerEventKind kind, const PointerEvent& event) {
    if (kind == PointerEventKind::Down) {
        if (held()) return;  // a second finger on a held key changes nothing
        grab(event.pointerId);
        engine().service<TouchInput>().setJumpKeyHeld(true);
    } else if (kind == PointerEventKind::Up && heldBy(event.pointerId)) {
        release();
    }
}

void JumpKeyControl::onRelease() { engine().service<TouchInput>().setJumpKeyHeld(false); }

Vec2 swipeTravel(SwipeDirection direction) {
    const Vec2 size = k_canvasSize;  // touches are measured on the reference canvas
    switch (direction) {
        case SwipeDirection::Left: return {-size.x / 3.0f, 0.0f};
        case SwipeDirection::Right: return {size.x / 3.0f, 0.0f};
        case SwipeDirection::Up: return {0.0f, size.y / 3.0f};
        case SwipeDirection::Down: break;
    }
    // Down ends the switch with a break, so the function returns a value on every path.
    return {0.0f, -size.y / 3.0f};
}

void ScriptedSwipes::start(TouchInput& touch, int fingerId, SwipeDirection direction, int64_t frame) {
    const Vec2 from = k_canvasSize * 0.5f;
    const Vec2 to = from + swipeTravel(direction);
    touch.beginTouch(fingerId, from);
    // A swipe started in frame 10 moves in 11 and lifts in 12, so the press, the stroke and the
    // lift each fall in their own frame.
    m_moves.push_back(Step{frame + 1, fingerId, to});
    m_lifts.push_back(Step{frame + 2, fingerId, to});
}

void ScriptedSwipes::run(TouchInput& touch, int64_t frame) {
    // Only the front is checked, so steps must be queued in frame order. If a call comes late and
    // both steps are due, the lift carries the end position itself and the move then finds no
    // finger down.
    while (!m_lifts.empty() && m_lifts.front().frame <= frame) {
        const Step step = m_lifts.front();
        m_lifts.pop_front();
        touch.endTouch(step.finger, step.position);
    }
    while (!m_moves.empty() && m_moves.front().frame <= frame) {
        const Step step = m_moves.front();
        m_moves.pop_front();
        touch.moveTouch(step.finger, step.position);
    }
}

}  // namespace ju
