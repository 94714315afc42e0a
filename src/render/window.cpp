// The game window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is all there
// is), one engine frame of 1/60 s per drawn frame, the frame order of engine.h with the window's
// events in the input slot and the drawing in the render slot.

#include <SDL.h>
#include <SDL_ttf.h>
#include "render/gl.h"

#include <algorithm>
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
#include "platform/scenario_player.h"
#include "platform/scenario_script.h"
#include "platform/ui.h"
#include "render/draw_list.h"
#include "render/frame_renderer.h"
#include "render/input_bridge.h"
#include "render/inspector.h"
#include "render/play.h"
#include "render/screenshot.h"
#include "render/sdl_audio.h"
#include "render/session_recorder.h"
#include "render/window_host.h"
#include "render/window_present.h"

namespace ju {

namespace {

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
    /// the window's back buffer keeps the last frame: changed parts are drawn again in it
    void setTargetKeeps(bool keeps) { m_targetKeeps = keeps; }
    /// whether the last frame was drawn, and so wants presenting
    bool drew() const { return m_drew; }
    /// whether it was drawn because what it shows changed (not because a draw was asked for)
    bool changed() const { return m_changed; }
    void onRender() override {
        if (m_engine.time().time() + 1e-9 < m_skipUntil) {
            m_drew = m_changed = false;
            return;
        }
        const render::EditState edit = m_input.editState();
        render::planFrame(m_engine, m_fit, m_plan);
        render::gatherDrawList(m_engine, m_plan, edit, m_list);
        render::fingerprint(m_list, m_fingerprint);
        // The inspector's overlay follows the pointer and live fields: it redraws every frame.
        m_changed = m_fingerprint.value != m_lastFingerprint.value;
        const bool whole = m_forced || m_inspector.shown() || m_inspectorWasShown;
        m_drew = whole || m_changed;
        m_inspectorWasShown = m_inspector.shown();
        m_forced = false;
        if (!m_drew) return;
        // Where only some shapes moved, only the area they cover is drawn again.
        render::PixelRect area;
        const bool part = !whole && render::changedArea(m_lastFingerprint, m_fingerprint, area);
        m_renderer.draw(m_engine, m_list, part ? &area : nullptr, m_targetKeeps);
        std::swap(m_fingerprint, m_lastFingerprint);
        m_inspector.draw(m_engine);
    }

private:
    Engine& m_engine;
    render::FrameRenderer& m_renderer;
    render::Inspector& m_inspector;
    render::InputBridge& m_input;
    render::CanvasFit m_fit;
    render::FramePlan m_plan;
    render::DrawList m_list;
    /// this frame's fingerprint and the last drawn one's
    render::FrameFingerprint m_fingerprint, m_lastFingerprint;
    bool m_forced = true;
    bool m_drew = false;
    bool m_changed = false;
    bool m_inspectorWasShown = false;
    bool m_targetKeeps = false;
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

/// One session in the window, held on the heap: the host runs it a frame at a time, in a loop of
/// its own (the desktop) or from the browser's frame callback, where nothing on the stack
/// outlives a frame.
class PlaySession final : public render::HostedSession {
public:
    PlaySession(const PlayOptions& options, const GameEntry& game, render::WindowHost& host)
        : o(options), m_game(game), m_host(host) {}
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;
    ~PlaySession() override {
        // last made, first gone; SDL itself after everything that used it
        m_audio.reset();
        m_slot.reset();
        m_host.setInput(nullptr);
        m_input.reset();
        m_player.reset();
        m_inspector.reset();
        m_renderer.reset();
        m_recorder.reset();
        m_engine.reset();
        m_scratch.reset();
        m_window.reset();
        if (m_sdlStarted) {
            if (TTF_WasInit()) TTF_Quit();
            SDL_Quit();
        }
    }

    /// Opens the window and the game: k_playOk, or the status to return (said on standard error).
    int open();
    bool frame() override;
    int close() override;
    bool paced() const override { return m_paced; }
    bool pictured() const override { return m_shotTaken; }
    bool ended() const override { return m_engine && m_engine->app().quitRequested(); }

private:
    void report();
    /// milliseconds from a reading of SDL's counter to now
    double msSince(Uint64 from) const {
        return 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - from) / static_cast<double>(m_frequency);
    }

    const PlayOptions o;
    const GameEntry m_game;
    render::WindowHost& m_host;
    bool m_scripted = false;
    bool m_screenshot = false;
    bool m_paced = false;
    ScenarioScript m_script;
    bool m_sdlStarted = false;
    std::unique_ptr<GlWindow> m_window;
    std::unique_ptr<ScratchFolder> m_scratch;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<render::SessionRecorder> m_recorder;
    std::unique_ptr<render::FrameRenderer> m_renderer;
    render::WindowPresenter m_presenter;
    std::unique_ptr<render::Inspector> m_inspector;
    std::unique_ptr<ScenarioPlayer> m_player;  ///< the script's, when one plays
    std::unique_ptr<render::InputBridge> m_input;
    std::unique_ptr<RenderSlot> m_slot;
    std::unique_ptr<render::SdlAudio> m_audio;
    uint64_t m_seed = 0;
    Uint64 m_frequency = 1;
    int64_t m_framesRun = 0;
    bool m_shotTaken = false;
    bool m_running = true;
    int m_status = k_playOk;
    /// --frame-times: each frame's time (ms), from its events to its picture finished on the GPU
    std::vector<double> m_frameMs;
    /// --frame-times: each frame's time (ms) until its drawing was handed to GL, before the GPU's part
    std::vector<double> m_submitMs;
};

/// --frame-times leaves out the first frames: shader compiles, first uploads
constexpr int64_t k_warmFrames = 10;

int PlaySession::open() {
    m_scripted = !o.scriptFile.empty();
    m_screenshot = !o.screenshotFile.empty();
    if (m_scripted && !readScript(o.scriptFile, m_script)) return k_playUsageError;
    if (m_scripted && m_screenshot && o.screenshotAt > scenarioEndTime(m_script)) {
        std::fprintf(stderr, "jumpup play: --at %g is past the end of the script '%s' at %g s\n", o.screenshotAt,
                     o.scriptFile.string().c_str(), scenarioEndTime(m_script));
        return k_playUsageError;
    }
    if (o.frameTimes && !m_scripted) {
        std::fprintf(stderr, "jumpup play: --frame-times needs --script FILE (the frames it times)\n");
        return k_playUsageError;
    }

    // Without a display SDL would fall back to its invisible offscreen driver: a window nobody
    // sees is only worth it for a screenshot or for timing frames.
    const bool headlessUse = m_screenshot || o.frameTimes;
    const bool display = m_host.hasDisplay();
    if (!display && !headlessUse) return noDisplay();
    if (!display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!headlessUse) return noDisplay();
        // The display would not open: a screenshot can still be drawn offscreen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "jumpup play: cannot start SDL: %s\n", SDL_GetError());
            return k_playFailed;
        }
    }
    m_sdlStarted = true;
    if (isHeadlessDriver(SDL_GetCurrentVideoDriver()) && !headlessUse) return noDisplay();
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "jumpup play: cannot start SDL_ttf: %s\n", TTF_GetError());
        return k_playFailed;
    }

    m_window = std::make_unique<GlWindow>();
    GlWindow& w = *m_window;
    std::string error;
    PlayOptions sized = o;
    m_host.openingSize(sized.width, sized.height);
    if (!openWindow(w, sized, &error)) {
        std::fprintf(stderr, "jumpup play: %s\n", error.c_str());
        return k_playFailed;
    }
    // vsync paces real play; scripted runs go as fast as they can, game time is fixed anyway
    m_paced = !m_screenshot && !o.frameTimes && o.maxFrames == 0;
    SDL_GL_SetSwapInterval(m_paced ? 1 : 0);

    // ---- the engine, as `jumpup sim` sets it up ----
    std::optional<uint64_t> seed = o.seed;
    if (!seed && m_script.seed) seed = m_script.seed;
    if (!seed) seed = m_scripted ? 0 : std::random_device{}();
    m_seed = *seed;
    m_engine = std::make_unique<Engine>(EngineConfig{GameTime::k_framesPerSecond, m_seed});
    Engine& engine = *m_engine;
    fs::path dataFolder;
    if (o.dataDir) {
        dataFolder = *o.dataDir;
    } else if (m_scripted || m_screenshot) {
        m_scratch = std::make_unique<ScratchFolder>("jumpup-play");
        dataFolder = m_scratch->path();
    } else {
        dataFolder = resolveDataFolder(std::nullopt);
    }
    if (!openSession(engine, dataFolder, o.locale, o.streamingAssets, error, SharedDataFolder::PlayInMemory)) {
        std::fprintf(stderr, "jumpup play: %s\n", error.c_str());
        return k_playFailed;
    }
    // A scripted or pictured session opens no browser; the game's request shows in the log only.
    if (!m_scripted && !m_screenshot)
        engine.app().setUrlOpener([&host = m_host](const std::string& url) { host.openUrl(url); });
    presetStore(engine.prefs(), m_script);
    if (m_game.registerScenes) m_game.registerScenes(engine);
    const std::string first = firstSceneOf(m_script, m_game);
    if (!engine.hasScene(first)) {
        std::fprintf(stderr, "jumpup play: the first scene '%s' is not registered\n", first.c_str());
        return k_playFailed;
    }

    m_recorder = std::make_unique<render::SessionRecorder>();
    if (!o.recordFile.empty() && !m_recorder->open(o.recordFile, engine, m_seed, first, &error)) {
        std::fprintf(stderr, "jumpup play: %s\n", error.c_str());
        return k_playFailed;
    }

    m_renderer = std::make_unique<render::FrameRenderer>();
    if (!m_renderer->init(w.dialect, JUMPUP_FONT, &error)) {
        std::fprintf(stderr, "jumpup play: %s\n", error.c_str());
        return k_playFailed;
    }
    m_inspector = std::make_unique<render::Inspector>();
    m_inspector->init(w.window, w.context, w.dialect == GlslDialect::Core330 ? "#version 330 core" : "#version 300 es");
    // the script's commands come first in the input slot, the window's own events after them
    if (m_scripted) m_player = std::make_unique<ScenarioPlayer>(engine, m_script);
    m_input = std::make_unique<render::InputBridge>(engine);
    m_host.setInput(m_input.get());
    if (m_recorder->isOpen()) m_input->setRecorder(m_recorder.get());
    m_slot = std::make_unique<RenderSlot>(engine, *m_renderer, *m_inspector, *m_input);
    m_presenter.begin(w.window);
    m_slot->setTargetKeeps(m_presenter.keepsBackBuffer());
    if (m_screenshot) m_slot->skipUntil(o.screenshotAt);

    engine.loadScene(first);
    engine.applyPendingSceneChanges();
    m_audio = std::make_unique<render::SdlAudio>(engine);
    if (!m_screenshot && !o.frameTimes) m_audio->open(o.mute);

    m_frequency = SDL_GetPerformanceFrequency();
    if (o.frameTimes) {
        m_frameMs.reserve(
            static_cast<size_t>(std::min(scenarioEndTime(m_script), 3600.0) * GameTime::k_framesPerSecond) + 16);
        m_submitMs.reserve(m_frameMs.capacity());
        m_host.logRenderer();
    }
    return k_playOk;
}

bool PlaySession::frame() {
    if (!m_running) return false;
    Engine& engine = *m_engine;
    GlWindow& w = *m_window;
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const bool timed = o.frameTimes && ++m_framesRun > k_warmFrames;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) m_running = false;
        // A window shown again, resized or uncovered may have lost what was drawn in it.
        if (e.type == SDL_WINDOWEVENT) m_slot->forceDraw();
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
            m_inspector->toggle();
            continue;
        }
        if (m_inspector->takes(e)) continue;
        if (!m_screenshot) m_input->queue(e);
    }
    if (!m_running) return false;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (m_host.followSize(w.window)) m_slot->forceDraw();
    SDL_GL_GetDrawableSize(w.window, &pw, &ph);
    SDL_GetWindowSize(w.window, &ww, &wh);
    // The UI takes the screen's shape: 720 wide, as high as the screen makes it.
    const Vec2 area = render::uiAreaFor(pw, ph);
    const render::CanvasFit fit = render::CanvasFit::of(pw, ph, area);
    engine.service<UiScreen>().set(area, m_host.safeArea(area, fit, ww, wh, ph));
    m_slot->setFit(fit);
    m_input->setFit(fit);
    const Vec2 pixelRatio(ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f,
                          wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f);
    m_input->setPixelRatio(pixelRatio);

    // the picture is read back from the frame just drawn; timed frames are all drawn
    if (m_screenshot || o.frameTimes) m_slot->forceDraw();
    engine.runFrame();
    if (!m_screenshot) m_host.placeTextFields(*m_input, fit, pixelRatio);

    if (m_screenshot && engine.time().time() + 1e-9 >= o.screenshotAt) {
        m_shotTaken = true;
        std::string error;
        if (!render::writeScreenshot(o.screenshotFile, pw, ph, &error)) {
            std::fprintf(stderr, "jumpup play: %s\n", error.c_str());
            m_status = k_playFailed;
        }
        m_running = false;
    }
    // A frame that showed nothing new is not presented: the last one stays on screen, and the
    // host keeps the pace with vsync not there to do it.
    const bool presented = m_slot->drew();
    if (presented) {
        // A timed frame counts until its picture is finished, not only handed to the driver:
        // reading a pixel back waits for it everywhere (a browser's finish() need not).
        if (o.frameTimes) {
            if (timed) m_submitMs.push_back(msSince(frameStart));
            unsigned char pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
        m_presenter.present(m_renderer->lastDrawnArea());
        if (o.stats) {
            ++o.stats->drawnFrames;
            if (m_slot->changed()) o.stats->changedFrames.push_back(engine.time().frameCount());
        }
    }
    if (timed) m_frameMs.push_back(msSince(frameStart));
    if (o.stats) ++o.stats->frames;
    if (engine.app().quitRequested() || (m_player && m_player->ended())) m_running = false;
    if (o.maxFrames > 0 && engine.time().frameCount() + 1 >= o.maxFrames) m_running = false;
    return m_running;
}

/// the median of a list of times (ms); 0 for none
double median(std::vector<double> ms) {
    if (ms.empty()) return 0.0;
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
    return ms[ms.size() / 2];
}

void PlaySession::report() {
    if (m_frameMs.empty()) {
        std::fprintf(stderr, "jumpup play: no frames timed (the script ended within %lld frames)\n",
                     static_cast<long long>(k_warmFrames));
        return;
    }
    std::vector<double> sorted = m_frameMs;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
    };
    double sum = 0.0;
    for (double ms : sorted) sum += ms;
    std::fprintf(stderr,
                 "jumpup play: frame times over %zu frames: median %.3f ms, mean %.3f ms, p90 %.3f ms, p99 %.3f ms; "
                 "handed to GL after a median %.3f ms\n",
                 sorted.size(), at(0.5), sum / static_cast<double>(sorted.size()), at(0.9), at(0.99),
                 median(m_submitMs));
}

int PlaySession::close() {
    if (o.frameTimes) report();
    m_recorder->close();
    m_engine->shutdown();
    if (m_screenshot && !m_shotTaken && m_status == k_playOk) {
        // A pause in the script can keep game time short of --at until the script ends.
        std::fprintf(stderr, "jumpup play: the play ended at game time %g s, before --at %g: no screenshot written\n",
                     m_engine->time().time(), o.screenshotAt);
        m_status = k_playFailed;
    }
    return m_status;
}

}  // namespace

int playGame(const PlayOptions& o, const GameEntry& game) {
    render::WindowHost& host = render::windowHost();
    auto session = std::make_unique<PlaySession>(o, game, host);
    if (const int status = session->open(); status != k_playOk) return status;
    return host.run(std::move(session));
}

}  // namespace ju
