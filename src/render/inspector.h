#pragma once
// The F1 overlay: every loaded scene's objects as a tree with their active flags, and every
// component's fields as the engine's field reflection lists them, read and written live.

#include <SDL.h>

namespace ju {
class Engine;
}

namespace ju::render {

class Inspector {
public:
    Inspector() = default;
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    /// sets up ImGui for the window's GL context; `glslVersion` is the backend's version line
    bool init(SDL_Window* window, SDL_GLContext context, const char* glslVersion);
    void toggle() { m_shown = !m_shown; }
    bool shown() const { return m_shown; }
    /// true when ImGui wants this event for itself (the pointer is over the overlay)
    bool takes(const SDL_Event& event);
    /// draws the overlay over the frame when shown
    void draw(Engine& engine);

private:
    bool m_ready = false;
    bool m_shown = false;
};

}  // namespace ju::render
