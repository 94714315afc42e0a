#pragma once
// The touch-input layer: on-screen controls that give the game two movement axes
// ("Horizontal", "Vertical") and the held jump key, plus raw touches for swipes.
// Fed by the scenario player and by the window; read by the character input sources.
//
// Every touch is also a pointer of the UI event system, so a finger presses buttons, covers
// block it, and the on-screen controls below hear it as pointer events.

#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/math.h"
#include "platform/swipe_direction.h"
#include "platform/ui_events.h"

namespace ju {

enum class TouchPhase {
    Began,       ///< the finger went down this frame
    Moved,       ///< the finger moved this frame
    Stationary,  ///< the finger is down and did not move this frame
    Ended,       ///< the finger was lifted this frame
};

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// where the finger is (canvas units, origin bottom-left)
    Vec2 position{0.0f};
    /// movement during this frame (canvas units)
    Vec2 deltaPosition{0.0f};
};

class TouchInput : public Service {
public:
    explicit TouchInput(Engine& engine);

    // ---- axes and the jump key ----
    /// value of a movement axis in [-1, 1]; unknown names read 0
    float axis(std::string_view name) const;
    /// sets a movement axis (the movement control, the keyboard, a script); clamped to [-1, 1]
    void setAxis(std::string_view name, float value);
    /// true while the jump key's control is held
    bool jumpKeyHeld() const { return m_jumpHeld; }
    /// presses or lifts the jump key directly (tests, the keyboard; the hold control goes through this too)
    void setJumpKeyHeld(bool held) { m_jumpHeld = held; }

    // ---- touches: the window and the scenario player feed them, in the input slot ----
    /// A finger goes down; returns the UI object it landed on (what received the down), or nullptr.
    Object* beginTouch(int fingerId, Vec2 position);
    void moveTouch(int fingerId, Vec2 position);
    void endTouch(int fingerId, Vec2 position);
    /// touches down this frame, those lifted this frame included
    int touchCount() const;
    /// the index-th of those, in the order the fingers went down
    Touch touch(int index) const;

    // ---- swipes the game read: the window records them as the swipes a script makes ----
    struct ReadSwipe {
        int fingerId = 0;
        const char* direction = "";  ///< "left", "right", "up" or "down", as a script says it
    };
    /// called by game code in the frame a finger's swipe made it act
    void noteSwipe(int fingerId, const char* direction);
    /// the swipes read in this frame
    const std::vector<ReadSwipe>& swipesRead() const;

private:
    struct Finger {
        int id = 0;
        Vec2 position{0.0f};
        Vec2 frameStart{0.0f};  ///< where it was when this frame began
        int64_t beganFrame = 0;
        int64_t movedFrame = -1;
        int64_t endedFrame = -1;  ///< -1 while down
        int64_t lastFeedFrame = 0;
    };
    int64_t frame() const { return m_engine.time().frameCount(); }
    Finger* findDown(int fingerId);
    /// once a frame, before anything reads or feeds the touches: drops the fingers lifted in
    /// earlier frames, so every finger kept is one of this frame's touches
    void forgetLifted() const;
    void touchFrame(Finger& f);

    Engine& m_engine;
    float m_horizontal = 0.0f;
    float m_vertical = 0.0f;
    bool m_jumpHeld = false;
    // Mutable: the first read of a frame drops the fingers lifted before it.
    /// this frame's touches, in the order the fingers went down
    mutable std::vector<Finger> m_fingers;
    /// finger id to its place in m_fingers, for the fingers still down: a frame with thousands
    /// of touches costs each one the same
    mutable std::unordered_map<int, size_t> m_down;
    mutable int64_t m_forgotten = -1;             ///< the frame forgetLifted last ran in
    mutable std::vector<ReadSwipe> m_swipesRead;  ///< this frame's (cleared with the lifted fingers)
};

/// The finger travel of a scripted swipe: a third of the screen's width or height, as the
/// scenario player and the window's arrow keys swipe.
Vec2 swipeTravel(SwipeDirection direction);

/// Scripted swipes, as the scenario player and the window's arrow keys make them: a fresh
/// finger goes down at the screen's centre, moves the swipe's travel on the next frame and lifts
/// on the one after. Any number in one frame costs each the same.
class ScriptedSwipes {
public:
    /// puts the finger down now; called in the input slot
    void start(TouchInput& touch, int fingerId, SwipeDirection direction, int64_t frame);
    /// called in every frame's input slot before new swipes start: the lifts of earlier swipes,
    /// then the moves of later ones, as the fingers would make them
    void run(TouchInput& touch, int64_t frame);
    /// true while a swipe has a move or a lift to come
    bool busy() const { return !m_moves.empty() || !m_lifts.empty(); }

private:
    struct Step {
        int64_t frame;
        int finger;
        Vec2 position;
    };
    // Each in frame order.
    std::deque<Step> m_moves;
    std::deque<Step> m_lifts;
};

/// An on-screen control held by one pointer: from a pointer down on it until that pointer is
/// lifted (wherever it is lifted), or until the control goes inactive, which counts as a release.
template <class Self>
class HeldPointerControl : public ComponentOf<Self>, public PointerHandler {
public:
    HeldPointerControl() = default;
    /// a copy is not held, whatever the original is
    HeldPointerControl(const HeldPointerControl& other) : ComponentOf<Self>(other) {}
    bool isGameComponent() const override { return false; }
    void onDeactivate() override { release(); }

    /// true while a pointer holds the control
    bool held() const { return m_pointer >= 0; }

protected:
    /// the pointer now holds the control (in place of any other)
    void grab(int pointer) { m_pointer = pointer; }
    bool heldBy(int pointer) const { return m_pointer >= 0 && pointer == m_pointer; }
    /// lets go; onRelease runs when a pointer held the control
    void release() {
        if (m_pointer < 0) return;
        m_pointer = -1;
        onRelease();
    }
    /// called once per hold, when it ends
    virtual void onRelease() = 0;

private:
    int m_pointer = -1;
};

/// The on-screen movement control: a pad whose centre is rest; a finger pressed or dragged on it
/// sets both axes from its offset from the centre (the pad's edge is 1). Lifting the finger, or
/// the control going inactive, brings the axes back to 0.
class MovementControl final : public HeldPointerControl<MovementControl> {
public:
    static constexpr const char* k_className = "MovementControl";
    bool handles(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEvent& event) override;

private:
    void onRelease() override;
};

/// The jump key's on-screen control: while held, the touch input's jump key is held.
class JumpKeyControl final : public HeldPointerControl<JumpKeyControl> {
public:
    static constexpr const char* k_className = "JumpKeyControl";
    bool handles(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEvent& event) override;

private:
    void onRelease() override;
};

}  // namespace ju
