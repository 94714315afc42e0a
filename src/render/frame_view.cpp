/*
 * Draws engine frames into a hidden OpenGL window and lets the caller read the pixels back.
 * Opening must succeed before any draw, since it makes the context, the renderer and the fitted
 * size that the draws use. One kind of draw always renders; the other plans the frame, gathers its
 * draw list and compares fingerprints, and renders only on a difference. Both end with glFinish
 * and nothing here swaps buffers, so the pixels are read from where they were drawn.
 */
#include "render/frame_view.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include "render/gl.h"

#include <cstdlib>

#include "render/draw_list.h"
#include "render/frame_plan.h"
#include "render/frame_renderer.h"

namespace ju::render {

struct FrameView::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<FrameRenderer> renderer;
    CanvasFit fit;
    FramePlan plan;
    EditState edit;  ///< nothing is typed in a view
    DrawList list;
    FrameFingerprint fingerprint, lastFingerprint;
    bool drawn = false;  ///< lastFingerprint is a drawn frame's
    int64_t partDraws = 0;
    bool inPlace = false;
    bool sdl = false;
    ~State() {
        // The renderer's GL objects can only be deleted while their context lives, so it goes
        // first, then the context, the window and at last the libraries.
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdl) {
            TTF_Quit();
            SDL_Quit();
        }
    }
};

FrameView::FrameView() : m_state(std::make_unique<State>()) {}
FrameView::~FrameView() = default;

bool FrameView::open(int width, int height, std::string* error) {
    // SDL picks its video driver inside SDL_Init, so the hint has to be set before it.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    m_state->sdl = true;
    // Context attributes count only for windows and contexts created after them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m_state->window = SDL_CreateWindow("JumpUp", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_state->window) m_state->context = SDL_GL_CreateContext(m_state->window);
    if (!m_state->context) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    m_state->renderer = std::make_unique<FrameRenderer>();
    if (!m_state->renderer->init(GlslDialect::Core330, JUMPUP_FONT, error)) return false;
    m_state->fit = CanvasFit::of(width, height);
    return true;
}

void FrameView::draw(Engine& engine) {
    m_state->renderer->draw(engine, m_state->fit, EditState{});
    glFinish();
}

bool FrameView::drawIfChanged(Engine& engine) {
    State& s = *m_state;
    planFrame(engine, s.fit, s.plan);
    gatherDrawList(engine, s.plan, s.edit, s.list);
    fingerprint(s.list, s.fingerprint);
    if (s.drawn && s.fingerprint.value == s.lastFingerprint.value) return false;
    PixelRect area;
    // Without an earlier drawn frame there is nothing to compare with, so the first frame is drawn
    // whole; so is one whose difference is not confined to shapes.
    const bool part = s.drawn && changedArea(s.lastFingerprint, s.fingerprint, area);
    s.renderer->draw(engine, s.list, part ? &area : nullptr, s.inPlace);
    if (s.renderer->lastDrawnInPart()) ++s.partDraws;
    // Swapping instead of copying keeps both lists' storage; the older fingerprint is overwritten
    // by the next call.
    std::swap(s.fingerprint, s.lastFingerprint);
    s.drawn = true;
    glFinish();
    return true;
}

void FrameView::setDrawInPlace(bool inPlace) { m_state->inPlace = inPlace; }

int64_t FrameView::partDraws() const { return m_state->partDraws; }

std::vector<unsigned char> FrameView::pixels() const {
    std::vector<unsigned char> rgba(static_cast<size_t>(m_state->fit.width) * static_cast<size_t>(m_state->fit.height) *
                                    4);
    // Rows are packed without padding, to match a buffer of exactly width x height x 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_state->fit.width, m_state->fit.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

int64_t FrameView::lastTriangles() const { return m_state->renderer ? m_state->renderer->lastTriangleCount() : 0; }

}  // namespace ju::render
