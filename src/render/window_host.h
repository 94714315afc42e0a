#pragma once
// What differs between the game window on the desktop and in a browser's page, behind one small
// interface: whether there is a display, the window's size and safe area, opening a web address,
// the page's own text inputs over the name fields, and how the session's frames are driven (the
// desktop's loop paced by vsync or a timer; the browser's display frames). One host a process,
// of the platform the game was built for (window_host_desktop.cpp, window_host_web.cpp).

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/ui.h"
#include "render/frame_plan.h"

namespace ju::render {

class InputBridge;

/// One session in the window, as the host drives it a frame at a time.
class HostedSession {
public:
    virtual ~HostedSession() = default;
    /// One turn of the loop: events, the engine's frame, the drawing. False once the session is
    /// over (window closed, script ended, screenshot taken).
    virtual bool frame() = 0;
    /// real play at the display's pace, not a scripted or measured run
    virtual bool paced() const = 0;
    /// the pictured frame is on the screen
    virtual bool pictured() const = 0;
    /// the game itself asked to quit (the terms refused): the play is over for good
    virtual bool ended() const = 0;
    /// Ends the session: the recording closed, the engine shut down; the status to return.
    virtual int close() = 0;
};

class WindowHost {
public:
    virtual ~WindowHost() = default;

    /// whether there is somewhere to show a window (a display, the page's canvas)
    virtual bool hasDisplay() const = 0;
    /// the window's size when it opens, from the one asked for (pixels)
    virtual void openingSize(int& width, int& height) const = 0;
    /// opens a web address for the game (its links)
    virtual void openUrl(const std::string& url) = 0;
    /// says on standard error which GPU draws (for frame times)
    virtual void logRenderer() const = 0;
    /// Before each frame: keeps the window at the size the host gives it; true when it changed
    /// it (what was drawn is gone).
    virtual bool followSize(SDL_Window* window) = 0;
    /// The part of the UI area (canvas units) clear of the screen's notch, rounded corners and
    /// home bar, for a window of that size (points) and drawable height (pixels) under that fit.
    virtual UiBox safeArea(Vec2 area, const CanvasFit& fit, int windowWidth, int windowHeight, int pixelHeight) = 0;
    /// the session's input, for text typed outside the window (nullptr when the session ends)
    virtual void setInput(InputBridge* input) = 0;
    /// After each engine frame of real play: where the name fields on screen are now.
    virtual void placeTextFields(const InputBridge& input, const CanvasFit& fit, Vec2 pixelRatio) = 0;
    /// Runs the session's frames until it is over and closes it. The desktop runs them in a loop
    /// of its own and returns the session's status; the browser runs one a display frame (or as
    /// soon as it can, for scripted runs) and returns at once, its page living on.
    virtual int run(std::unique_ptr<HostedSession> session) = 0;
};

/// the host of the platform the game was built for
WindowHost& windowHost();

}  // namespace ju::render
