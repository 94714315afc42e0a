// The window in a browser's page: the canvas takes the page's viewport, the phone's notch and
// home bar are kept clear, links open in a new tab, the page's own text inputs stand over the
// name fields (a phone opens its keyboard only for those), and the browser calls one frame a
// display frame; when the session is over the page keeps its last frame and says so.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "render/input_bridge.h"
#include "render/window_host.h"

namespace ju::render {

namespace {

/// Opens a web address in a new tab of the browser the game runs in.
EM_JS(void, openInBrowserTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
// The page's viewport in CSS pixels: the window follows it through resizes and rotations (SDL
// sizes the canvas's pixels from the window, times the device's pixel ratio).
EM_JS(int, viewportWidth, (), { return window.innerWidth | 0; });
EM_JS(int, viewportHeight, (), { return window.innerHeight | 0; });
// What the phone keeps for its notch, rounded corners and home bar on each side (CSS px, from the
// page's env(safe-area-inset-*); 0 where there is none): 0 top, 1 right, 2 bottom, 3 left.
EM_JS(float, safeInset, (int side), {
    let probe = document.getElementById('safe-area-probe');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'safe-area-probe';
        probe.style.cssText =
            'position:fixed;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
    }
    const style = getComputedStyle(probe);
    const name = [ 'paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft' ][side];
    return parseFloat(style[name]) || 0;
});
// The page's title says when the session has stopped with its last frame on the canvas (the
// pictured one for --screenshot), for whoever watches the page. A page cannot close itself:
// when the game has quit, the page says that the game has ended in the canvas's place.
EM_JS(void, markFinished, (bool pictured, bool ended), {
    document.title = pictured ? 'JumpUp: pictured' : ended ? 'JumpUp: ended' : 'JumpUp: stopped';
    if (ended && Module['onEnded']) Module['onEnded']();
    if (Module['onPictured']) Module['onPictured']();
});
// The name fields on screen, for the page's own text inputs over them (index.html): a JSON list of
// {field, x, y, w, h (CSS px from the canvas's top-left), limit, text, editing}.
EM_JS(void, placePageTextFields, (const char* json), {
    if (Module['placeTextFields']) Module['placeTextFields'](JSON.parse(UTF8ToString(json)));
});
// The GPU the page draws with, as far as the browser tells (for frame times).
EM_JS(void, logPageRenderer, (), {
    const info = GLctx.getExtension('WEBGL_debug_renderer_info');
    err('jumpup play: GL renderer: ' + GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
});

/// the viewport, when the page has one worth the name
bool viewport(int& width, int& height) {
    width = viewportWidth();
    height = viewportHeight();
    return width >= 64 && height >= 64;
}

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

/// the name fields as the page places its inputs: CSS px from the canvas's top-left
std::string textFieldsJson(const InputBridge& input, const CanvasFit& fit, Vec2 pixelRatio) {
    std::string json = "[";
    for (const TextFieldPlace& p : input.textFieldPlaces()) {
        const float left = (fit.origin.x + p.box.min.x * fit.scale) / pixelRatio.x;
        const float top = (static_cast<float>(fit.height) - fit.origin.y - p.box.max.y * fit.scale) / pixelRatio.y;
        char numbers[160];
        std::snprintf(numbers, sizeof numbers,
                      "{\"field\":%llu,\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,\"limit\":%d,",
                      static_cast<unsigned long long>(p.field), static_cast<double>(left), static_cast<double>(top),
                      static_cast<double>(p.box.size().x * fit.scale / pixelRatio.x),
                      static_cast<double>(p.box.size().y * fit.scale / pixelRatio.y), p.limit);
        if (json.size() > 1) json += ',';
        json += numbers;
        json += "\"editing\":";
        json += p.editing ? "true" : "false";
        json += ",\"text\":";
        appendJsonString(json, p.text);
        json += '}';
    }
    return json + "]";
}

class WebHost final : public WindowHost {
public:
    /// the running session's input, for the page's text inputs
    InputBridge* input = nullptr;

    bool hasDisplay() const override { return true; }  // the page's canvas

    // The page is the window: the game takes the whole viewport, whatever the options say.
    void openingSize(int& width, int& height) const override {
        int w = 0, h = 0;
        if (!viewport(w, h)) return;
        width = w;
        height = h;
    }

    void openUrl(const std::string& url) override { openInBrowserTab(url.c_str()); }
    void logRenderer() const override { logPageRenderer(); }

    bool followSize(SDL_Window* window) override {
        int ww = 0, wh = 0, vw = 0, vh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        if (!viewport(vw, vh) || (vw == ww && vh == wh)) return false;
        SDL_SetWindowSize(window, vw, vh);
        return true;
    }

    UiBox safeArea(Vec2 area, const CanvasFit& fit, int windowWidth, int windowHeight, int pixelHeight) override {
        UiBox safe{Vec2{0.0f}, area};
        // the page's safe insets, CSS px to canvas units, inside what the area shows of the screen
        const float unit =
            (windowHeight > 0 ? static_cast<float>(pixelHeight) / static_cast<float>(windowHeight) : 1.0f) / fit.scale;
        // read again only when the page changes size (a rotation moves the notch): the read costs
        // the page a style pass
        if (windowWidth != m_insetsFor[0] || windowHeight != m_insetsFor[1]) {
            m_insetsFor[0] = windowWidth;
            m_insetsFor[1] = windowHeight;
            for (int side = 0; side < 4; ++side) m_insets[side] = safeInset(side);
        }
        const float top = m_insets[0] * unit - fit.origin.y / fit.scale;
        const float right = m_insets[1] * unit - fit.origin.x / fit.scale;
        const float bottom = m_insets[2] * unit - fit.origin.y / fit.scale;
        const float left = m_insets[3] * unit - fit.origin.x / fit.scale;
        safe.min += Vec2{std::max(left, 0.0f), std::max(bottom, 0.0f)};
        safe.max -= Vec2{std::max(right, 0.0f), std::max(top, 0.0f)};
        return safe;
    }

    void setInput(InputBridge* bridge) override {
        input = bridge;
        m_textFields = "[]";
    }

    // The page keeps a text input over each name field on screen; it hears of them when they change.
    void placeTextFields(const InputBridge& bridge, const CanvasFit& fit, Vec2 pixelRatio) override {
        std::string fields = textFieldsJson(bridge, fit, pixelRatio);
        if (fields == m_textFields) return;
        m_textFields = std::move(fields);
        placePageTextFields(m_textFields.c_str());
    }

    int run(std::unique_ptr<HostedSession> session) override {
        // The browser calls the session once a display frame (real play), or as soon as it can
        // (scripted and timed runs); run returns and the page's runtime lives on.
        const bool paced = session->paced();
        emscripten_set_main_loop_arg(runFrame, session.release(), 0, 0);
        if (!paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
        return 0;
    }

private:
    /// The browser's frame callback runs one frame; the session ends where a loop would have.
    static void runFrame(void* arg) {
        auto* session = static_cast<HostedSession*>(arg);
        if (session->frame()) return;
        emscripten_cancel_main_loop();
        const bool pictured = session->pictured();
        const bool ended = session->ended();
        session->close();
        // A page keeps the last frame on its canvas (the browser takes the picture): the window
        // stays open, and the page is told the frame is there, or that the game has ended.
        markFinished(pictured, ended);
    }

    std::string m_textFields = "[]";               ///< the name fields as the page last heard of them
    float m_insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};  ///< the page's safe insets (CSS px): top, right, bottom, left
    int m_insetsFor[2] = {-1, -1};                 ///< the window size they were read at
};

WebHost& webHost() {
    static WebHost host;
    return host;
}

}  // namespace

WindowHost& windowHost() { return webHost(); }

}  // namespace ju::render

// The page's text inputs over the name fields call these from their own events (index.html).
extern "C" {
EMSCRIPTEN_KEEPALIVE void jumpup_field_focus(double field) {
    if (ju::render::InputBridge* input = ju::render::webHost().input)
        input->queueFieldFocus(static_cast<uint64_t>(field));
}
EMSCRIPTEN_KEEPALIVE void jumpup_field_text(const char* text) {
    if (ju::render::InputBridge* input = ju::render::webHost().input; input && text) input->queueFieldText(text);
}
EMSCRIPTEN_KEEPALIVE void jumpup_field_end(int keep) {
    if (ju::render::InputBridge* input = ju::render::webHost().input) input->queueFieldEnd(keep != 0);
}
}
