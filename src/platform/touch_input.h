#pragma once
// The touch-input layer: on-screen controls that give the game two movement axes
// ("Horizontal", "Vertical") and the held jump key, plus raw touches for swipes.
// Fed by the scenario runner and by the window; read by the character input sources.

#include <string_view>

#include "platform/engine.h"

namespace ju {

class TouchInput : public Service {
public:
    explicit TouchInput(Engine& engine) : m_engine(engine) {}

    /// value of a movement axis in [-1, 1]; unknown names read 0
    float axis(std::string_view name) const;
    /// sets a movement axis (the movement control, the keyboard, a script); clamped to [-1, 1]
    void setAxis(std::string_view name, float value);
    /// true while the jump key's control is held
    bool jumpKeyHeld() const { return m_jumpHeld; }
    /// presses or lifts the jump key directly (tests; the hold control goes through this too)
    void setJumpKeyHeld(bool held) { m_jumpHeld = held; }

private:
    Engine& m_engine;
    float m_horizontal = 0.0f;
    float m_vertical = 0.0f;
    bool m_jumpHeld = false;
};

}  // namespace ju
