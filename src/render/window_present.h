#pragma once
// How a drawn frame reaches the window. A swap leaves the next back buffer's content unknown, so
// a frame that differs from the last only in part must still be drawn whole somewhere and copied
// whole to the window. Where the display lets us copy a part of the back buffer to the screen
// and leaves the back buffer as it was (an X server's GLX with sub-buffer copies, which Mesa's
// software rasteriser has), the back buffer always holds the last frame: a frame changed in part
// is drawn again there only where it changed, and only that area is handed over.

#include <SDL.h>

#include "render/frame_plan.h"

namespace ju::render {

/// whether a GL_RENDERER string names a rasteriser that draws in software (Mesa's llvmpipe, ...)
bool isSoftwareRenderer(const char* renderer);

class WindowPresenter {
public:
    /// Finds how the window's context presents. Called by the window once, after its GL context
    /// is made current.
    void begin(SDL_Window* window);
    /// whether the back buffer keeps the last frame drawn into it (so a part can be redrawn there)
    bool keepsBackBuffer() const { return m_copySubBuffer != nullptr; }
    /// Puts the frame just drawn on screen: only `area` of it when on and the back buffer is
    /// kept, the whole frame otherwise. Called by the window after each frame it drew.
    void present(const PixelClip& area);

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    SDL_Window* m_window = nullptr;
    CopySubBuffer m_copySubBuffer = nullptr;
    void* m_display = nullptr;
    unsigned long m_drawable = 0;
    int m_width = 0, m_height = 0;  ///< the drawable's size at the last present (pixels)
};

}  // namespace ju::render
