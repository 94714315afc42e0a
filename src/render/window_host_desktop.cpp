// The window on a desktop: an X or Wayland display, the desktop's opener for web addresses, and
// a loop of its own paced by vsync or, where the driver does not honour it, by a timer at the
// game's frame rate.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/time.h"
#include "render/gl.h"
#include "render/window_host.h"

namespace ju::render {

namespace {

class DesktopHost final : public WindowHost {
public:
    bool hasDisplay() const override { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }
    void openingSize(int&, int&) const override {}

    /// Opens a web address with the desktop's opener, started directly with the address as its
    /// one argument (no shell reads it). Openers that have finished are reaped on the next call.
    void openUrl(const std::string& url) override {
        for (auto it = m_openers.begin(); it != m_openers.end();)
            it = waitpid(*it, nullptr, WNOHANG) != 0 ? m_openers.erase(it) : it + 1;
        std::string program = "xdg-open";
        std::string address = url;
        char* argv[] = {program.data(), address.data(), nullptr};
        pid_t pid = 0;
        const int failed = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
        if (failed != 0) {
            std::fprintf(stderr, "jumpup: could not start xdg-open for %s: %s\n", url.c_str(), std::strerror(failed));
            return;
        }
        m_openers.push_back(pid);
    }

    void logRenderer() const override {
        std::fprintf(stderr, "jumpup play: GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }

    bool followSize(SDL_Window*) override { return false; }
    UiBox safeArea(Vec2 area, const CanvasFit&, int, int, int) override { return UiBox{Vec2{0.0f}, area}; }
    void setInput(InputBridge*) override {}
    void placeTextFields(const InputBridge&, const CanvasFit&, Vec2) override {}

    int run(std::unique_ptr<HostedSession> session) override {
        const bool paced = session->paced();
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 next = SDL_GetPerformanceCounter();
        while (session->frame()) {
            if (!paced) continue;
            // vsync does the pacing where the driver honours it and a frame was presented; this
            // keeps the game's frame rate where it does not
            next += frequency / GameTime::k_framesPerSecond;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (now < next)
                SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
            else if (now - next > frequency / 4)
                next = now;  // fell behind: do not race to catch up
        }
        return session->close();
    }

private:
    std::vector<pid_t> m_openers;  ///< started and not yet reaped
};

}  // namespace

WindowHost& windowHost() {
    static DesktopHost host;
    return host;
}

}  // namespace ju::render
