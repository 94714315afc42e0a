#include "render/window_present.h"

#include <cstring>

#include "render/gl.h"

namespace ju::render {

bool isSoftwareRenderer(const char* renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

void WindowPresenter::begin(SDL_Window* window) {
    m_window = window;
    m_copySubBuffer = nullptr;
    // The GLX calls are looked up through SDL's GL loader, so nothing links X or GLX itself; a
    // window that is not X's (Wayland, a browser's canvas) keeps its swaps, and an X window's
    // context that is not GLX (EGL) has no current GLX display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    using GetDisplay = void* (*)();
    using GetDrawable = unsigned long (*)();
    using QueryExtensions = const char* (*)(void* display, int screen);
    const auto getDisplay = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const auto getDrawable = reinterpret_cast<GetDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto queryExtensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!getDisplay || !getDrawable || !queryExtensions) return;
    m_display = getDisplay();
    m_drawable = getDrawable();
    if (!m_display || !m_drawable) return;
    const int screen = 0;  // SDL's X11 windows are made on the default screen of their display
    const char* extensions = queryExtensions(m_display, screen);
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return;
    // The copy is not paced by vsync, so it is taken only where the screen is drawn in software
    // (there a whole-window copy is the dearest part of a still screen's frame and no display
    // refresh paces the swap anyway); a GPU keeps its vsynced swaps, which cost it next to nothing.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !isSoftwareRenderer(renderer)) return;
    m_copySubBuffer = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
}

void WindowPresenter::present(const PixelClip& area) {
    if (!m_copySubBuffer) {
        SDL_GL_SwapWindow(m_window);
        return;
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    const bool resized = width != m_width || height != m_height;
    m_width = width;
    m_height = height;
    // The copy is not paced by vsync as a swap is; the window's own pacing keeps 60 a second.
    if (area.on && !resized)
        m_copySubBuffer(m_display, m_drawable, area.x, area.y, area.w, area.h);
    else
        m_copySubBuffer(m_display, m_drawable, 0, 0, width, height);
}

}  // namespace ju::render
