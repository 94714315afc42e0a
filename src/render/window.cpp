// The game window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is all there
// is), one engine frame of 1/60 s per drawn frame, the frame order of engine.h with the window's
// events in the input slot and the drawing in the render slot.

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>
#include "render/gl.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include "platform/app_setup.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/headless_session.h"
#include "platform/scenario_script.h"
#include "render/frame_renderer.h"
#include "render/frame_signature.h"
#include "render/input_bridge.h"
#include "render/inspector.h"
#include "render/play.h"
#include "render/screenshot.h"
#include "render/sdl_audio.h"
#include "render/session_recorder.h"

namespace ju {

namespace {

#ifdef __EMSCRIPTEN__
/// Opens a web address in a new tab of the browser the game runs in.
EM_JS(void, openInBrowserTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
void openInBrowser(const std::string& url) { openInBrowserTab(url.c_str()); }

// The page's viewport in CSS pixels: the window follows it through resizes and rotations (SDL
// sizes the canvas's pixels from the window, times the device's pixel ratio).
EM_JS(int, viewportWidth, (), { return window.innerWidth | 0; });
EM_JS(int, viewportHeight, (), { return window.innerHeight | 0; });
// Hands the thread back to the browser until its next display frame, so it can composite what
// was drawn and deliver events; the game's loop carries on from here (Asyncify).
EM_ASYNC_JS(void, waitForDisplayFrame, (),
            { await new Promise(function(resolve) { requestAnimationFrame(resolve); }); });
// Lets the browser run its other tasks (events, drawing the page) and comes straight back: a
// message to ourselves, which browsers do not hold back as they hold back nested timeouts.
EM_ASYNC_JS(void, yieldToBrowser, (), {
    await new Promise(function(resolve) {
        const channel = new MessageChannel();
        channel.port1.onmessage = function() { resolve(); };
        channel.port2.postMessage(0);
    });
});
// The page's title says when a pictured frame is on the canvas, for whoever watches the page.
EM_JS(void, markPictured, (double at), {
    document.title = 'JumpUp: frame at ' + at + ' s';
    if (Module['onPictured']) Module['onPictured'](at);
});
#else
/// Opens a web address with the desktop's opener, started directly with the address as its one
/// argument (no shell reads it). Openers that have finished are reaped on the next call.
void openInBrowser(const std::string& url) {
    static std::vector<pid_t> running;
    for (auto it = running.begin(); it != running.end();)
        it = waitpid(*it, nullptr, WNOHANG) != 0 ? running.erase(it) : it + 1;
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
    if (failed != 0) {
        std::fprintf(stderr, "jumpup: could not start xdg-open for %s: %s\n", url.c_str(), std::strerror(failed));
        return;
    }
    running.push_back(pid);
}
#endif

namespace fs = std::filesystem;
using render::GlslDialect;

/// Draws in the loop's render slot, when the frame differs from the last one drawn.
class RenderSlot final : public Subsystem {
public:
    RenderSlot(Engine& engine, render::FrameRenderer& renderer, render::Inspector& inspector,
               render::InputBridge& input)
        : m_engine(engine), m_renderer(renderer), m_inspector(inspector), m_input(input) {
        engine.addSubsystem(this);
    }
    ~RenderSlot() override { m_engine.removeSubsystem(this); }
    RenderSlot(const RenderSlot&) = delete;
    RenderSlot& operator=(const RenderSlot&) = delete;

    void setFit(const render::CanvasFit& fit) { m_fit = fit; }
    /// draws nothing before this game time (s): a screenshot only needs its own frame drawn
    void skipUntil(double gameTime) { m_skipUntil = gameTime; }
    /// the next frame is drawn whatever it shows (a screenshot, a window that was uncovered)
    void forceDraw() { m_forced = true; }
    /// whether the last frame was drawn, and so wants presenting
    bool drew() const { return m_drew; }
    void onRender() override {
        if (m_engine.time().time() + 1e-9 < m_skipUntil) {
            m_drew = false;
            return;
        }
        const render::EditState edit = m_input.editState();
        const uint64_t signature = render::frameSignature(m_engine, m_fit, edit);
        // The inspector's overlay follows the pointer and live fields: it redraws every frame.
        m_drew = m_forced || m_inspector.shown() || m_inspectorWasShown || signature != m_lastSignature;
        m_inspectorWasShown = m_inspector.shown();
        m_forced = false;
        if (!m_drew) return;
        m_lastSignature = signature;
        m_renderer.draw(m_engine, m_fit, edit);
        m_inspector.draw(m_engine);
    }

private:
    Engine& m_engine;
    render::FrameRenderer& m_renderer;
    render::Inspector& m_inspector;
    render::InputBridge& m_input;
    render::CanvasFit m_fit;
    uint64_t m_lastSignature = 0;
    bool m_forced = true;
    bool m_drew = false;
    bool m_inspectorWasShown = false;
    double m_skipUntil = 0.0;
};

bool isHeadlessDriver(const char* driver) {
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

int noDisplay() {
    std::fprintf(stderr,
                 "jumpup play: no display to open a window on; `jumpup sim --autoplay` plays the game headless\n");
    return k_playNoDisplay;
}

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlslDialect dialect = GlslDialect::Core330;
    ~GlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

bool openWindow(GlWindow& w, const PlayOptions& o, std::string* error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = o.width, height = o.height;
    // A portrait window taller than the screen is scaled down to fit it, aspect kept.
    SDL_Rect usable;
    if (!o.fullscreen && o.screenshotFile.empty() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        height > usable.h) {
        width = width * usable.h * 95 / 100 / height;
        height = usable.h * 95 / 100;
    }
    const struct {
        int profile, major, minor;
        GlslDialect dialect;
    } attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, GlslDialect::Core330},
                    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, GlslDialect::Es300}};
    for (const auto& a : attempts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        w.window = SDL_CreateWindow("JumpUp", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!w.window) break;
        w.context = SDL_GL_CreateContext(w.window);
        if (w.context) {
            w.dialect = a.dialect;
            return true;
        }
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
    }
    if (error) *error = std::string("cannot open an OpenGL 3.3 or ES 3.0 window: ") + SDL_GetError();
    return false;
}

bool readScript(const fs::path& file, ScenarioScript& script) {
    ScenarioParse parsed = readScenarioFile(file);
    for (const ScenarioError& e : parsed.errors) {
        if (e.line > 0)
            std::fprintf(stderr, "%s:%d: %s\n", file.string().c_str(), e.line, e.message.c_str());
        else
            std::fprintf(stderr, "jumpup play: %s\n", e.message.c_str());
    }
    if (!parsed.ok()) return false;
    script = std::move(parsed.script);
    return true;
}

void presetStore(Prefs& prefs, const ScenarioStore& store) {
    switch (store.kind) {
        case PrefsKind::Int: prefs.setInt(store.key, store.intValue); break;
        case PrefsKind::Float: prefs.setFloat(store.key, store.floatValue); break;
        case PrefsKind::String: prefs.setString(store.key, store.stringValue); break;
    }
}

}  // namespace

int playGame(const PlayOptions& o, const PlayGame& game) {
    const bool scripted = !o.scriptFile.empty();
    const bool screenshot = !o.screenshotFile.empty();
    ScenarioScript script;
    if (scripted && !readScript(o.scriptFile, script)) return k_playNoDisplay;
    if (scripted && screenshot && o.screenshotAt > scenarioEndTime(script)) {
        std::fprintf(stderr, "jumpup play: --at %g is past the end of the script '%s' at %g s\n", o.screenshotAt,
                     o.scriptFile.string().c_str(), scenarioEndTime(script));
        return k_playNoDisplay;
    }
    if (o.width < 64 || o.height < 64 || o.width > 16384 || o.height > 16384) {
        std::fprintf(stderr, "jumpup play: --width and --height must be between 64 and 16384\n");
        return k_playNoDisplay;
    }

    // Without a display SDL would fall back to its invisible offscreen driver: a window nobody
    // sees is only worth it for a screenshot.
#ifdef __EMSCRIPTEN__
    const bool display = true;  // the page's canvas
#else
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
    if (!display && !screenshot) return noDisplay();
    if (!display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!screenshot) return noDisplay();
        // The display would not open: a screenshot can still be drawn offscreen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "jumpup play: cannot start SDL: %s\n", SDL_GetError());
            return k_playFailed;
        }
    }
    struct SdlQuit {
        ~SdlQuit() {
            if (TTF_WasInit()) TTF_Quit();
            SDL_Quit();
        }
    } sdlQuit;
    if (isHeadlessDriver(SDL_GetCurrentVideoDriver()) && !screenshot) return noDisplay();
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "jumpup play: cannot start SDL_ttf: %s\n", TTF_GetError());
        return k_playFailed;
    }

    GlWindow w;
    std::string error;
#ifdef __EMSCRIPTEN__
    // The page is the window: the game takes the whole viewport, whatever the options say.
    PlayOptions sized = o;
    if (viewportWidth() >= 64 && viewportHeight() >= 64) {
        sized.width = viewportWidth();
        sized.height = viewportHeight();
    }
    if (!openWindow(w, sized, &error)) {
#else
    if (!openWindow(w, o, &error)) {
#endif
        std::fprintf(stderr, "jumpup play: %s\n", error.c_str());
        return k_playFailed;
    }
    // vsync paces real play; scripted runs go as fast as they can, game time is fixed anyway
    const bool paced = !screenshot && o.maxFrames == 0;
    SDL_GL_SetSwapInterval(paced ? 1 : 0);

    // ---- the engine, as `jumpup sim` sets it up ----
    std::optional<uint64_t> seed = o.seed;
    if (!seed && script.seed) seed = script.seed;
    if (!seed) seed = scripted ? 0 : std::random_device{}();
    Engine engine(EngineConfig{60, *seed});
    std::unique_ptr<ScratchFolder> scratch;
    fs::path dataFolder;
    if (o.dataDir) {
        dataFolder = *o.dataDir;
    } else if (scripted || screenshot) {
        scratch = std::make_unique<ScratchFolder>("jumpup-play");
        dataFolder = scratch->path();
    } else {
        dataFolder = resolveDataFolder(std::nullopt);
    }
    if (!openSession(engine, dataFolder, o.locale, o.streamingAssets, error)) {
        std::fprintf(stderr, "jumpup play: %s\n", error.c_str());
        return k_playFailed;
    }
    // A scripted or pictured session opens no browser; the game's request shows in the log only.
    if (!scripted && !screenshot) engine.app().setUrlOpener(openInBrowser);
    for (const ScenarioStore& store : script.stores) presetStore(engine.prefs(), store);
    if (game.registerScenes) game.registerScenes(engine);
    const std::string first = script.scene.value_or(game.firstScene);
    if (!engine.hasScene(first)) {
        std::fprintf(stderr, "jumpup play: the first scene '%s' is not registered\n", first.c_str());
        return k_playFailed;
    }

    render::SessionRecorder recorder;
    if (!o.recordFile.empty() && !recorder.open(o.recordFile, engine, *seed, &error)) {
        std::fprintf(stderr, "jumpup play: %s\n", error.c_str());
        return k_playFailed;
    }

    render::FrameRenderer renderer;
    if (!renderer.init(w.dialect, JUMPUP_FONT, &error)) {
        std::fprintf(stderr, "jumpup play: %s\n", error.c_str());
        return k_playFailed;
    }
    render::Inspector inspector;
    inspector.init(w.window, w.context, w.dialect == GlslDialect::Core330 ? "#version 330 core" : "#version 300 es");
    render::InputBridge input(engine);
    if (recorder.isOpen()) input.setRecorder(&recorder);
    if (scripted) input.setScript(&script);
    RenderSlot slot(engine, renderer, inspector, input);
    if (screenshot) slot.skipUntil(o.screenshotAt);

    engine.loadScene(first);
    engine.applyPendingSceneChanges();
    render::SdlAudio audio(engine);
    if (!screenshot) audio.open(o.mute);

    const Uint64 frequency = SDL_GetPerformanceFrequency();
#ifndef __EMSCRIPTEN__
    Uint64 nextFrame = SDL_GetPerformanceCounter();
#endif
    // The cost of a frame up to a pictured one, the first ten (shader compiles, first uploads)
    // left out: the browser build always logs it, the desktop with JUMPUP_FRAME_TIME=1.
    constexpr int64_t k_warmFrames = 10;
    Uint64 timedFrom = 0;
    bool running = true;
    bool shotTaken = false;
    int status = k_playOk;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            // A window shown again, resized or uncovered may have lost what was drawn in it.
            if (e.type == SDL_WINDOWEVENT) slot.forceDraw();
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
                inspector.toggle();
                continue;
            }
            if (inspector.takes(e)) continue;
            if (!screenshot) input.queue(e);
        }
        if (!running) break;
        int pw = 0, ph = 0, ww = 0, wh = 0;
#ifdef __EMSCRIPTEN__
        SDL_GetWindowSize(w.window, &ww, &wh);
        if (viewportWidth() >= 64 && viewportHeight() >= 64 && (viewportWidth() != ww || viewportHeight() != wh)) {
            SDL_SetWindowSize(w.window, viewportWidth(), viewportHeight());
            slot.forceDraw();
        }
#endif
        SDL_GL_GetDrawableSize(w.window, &pw, &ph);
        SDL_GetWindowSize(w.window, &ww, &wh);
        const render::CanvasFit fit = render::CanvasFit::of(pw, ph);
        slot.setFit(fit);
        input.setFit(fit);
        input.setPixelRatio(Vec2(ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f,
                                 wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f));

        // the picture is read back from the frame just drawn
        if (screenshot) slot.forceDraw();
        engine.runFrame();

        if (engine.time().frameCount() == k_warmFrames) timedFrom = SDL_GetPerformanceCounter();
        if (screenshot && engine.time().time() + 1e-9 >= o.screenshotAt) {
            shotTaken = true;
            const int64_t timed = engine.time().frameCount() - k_warmFrames;
#ifndef __EMSCRIPTEN__
            if (std::getenv("JUMPUP_FRAME_TIME"))
#endif
                if (timed > 0 && timedFrom != 0)
                    std::fprintf(stderr, "jumpup play: %.3f ms a frame over %lld frames\n",
                                 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - timedFrom) /
                                     static_cast<double>(frequency) / static_cast<double>(timed),
                                 static_cast<long long>(timed));
            if (!render::writeScreenshot(o.screenshotFile, pw, ph, &error)) {
                std::fprintf(stderr, "jumpup play: %s\n", error.c_str());
                status = k_playFailed;
            }
            running = false;
#ifdef __EMSCRIPTEN__
            // A page keeps the pictured frame on its canvas (the browser takes the picture):
            // the game stops there instead of closing the window.
            markPictured(o.screenshotAt);
            for (;;) emscripten_sleep(1000);
#endif
        }
        // A frame that showed nothing new is not presented: the last one stays on screen, and
        // the loop below keeps the pace with vsync not there to do it.
        const bool presented = slot.drew();
        if (presented) {
            SDL_GL_SwapWindow(w.window);
            if (o.stats) ++o.stats->drawnFrames;
        }
        if (o.stats) ++o.stats->frames;
        if (engine.app().quitRequested() || input.scriptEnded()) running = false;
        if (o.maxFrames > 0 && engine.time().frameCount() + 1 >= o.maxFrames) running = false;
#ifdef __EMSCRIPTEN__
        // The browser's display frames pace real play; a scripted run only lets the page breathe.
        if (paced)
            waitForDisplayFrame();
        else
            yieldToBrowser();
#else
        if (paced) {
            // vsync does the pacing where the driver honours it and a frame was presented; this
            // keeps 60 frames a second where it does not
            nextFrame += frequency / 60;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (now < nextFrame)
                SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / frequency));
            else if (now - nextFrame > frequency / 4)
                nextFrame = now;  // fell behind: do not race to catch up
        }
#endif
    }
    recorder.close();
    engine.shutdown();
    if (screenshot && !shotTaken && status == k_playOk) {
        // A pause in the script can keep game time short of --at until the script ends.
        std::fprintf(stderr, "jumpup play: the play ended at game time %g s, before --at %g: no screenshot written\n",
                     engine.time().time(), o.screenshotAt);
        status = k_playFailed;
    }
    return status;
}

}  // namespace ju
