#include "render/frame_renderer.h"
#include "render/label_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/render_settings.h"
#include "platform/view.h"

namespace ju::render {

namespace {

constexpr float k_pi = 3.14159265358979f;
/// the canvas shader's shape that shades from its colour at the bottom to u_color2 at the top
constexpr int k_gradientShape = 13;
/// the canvas shader's shape that copies a texture as it is
constexpr int k_pictureShape = 14;
/// the canvas shader's shapes: 0 (a plain rectangle) to the picture
constexpr int k_shapeCount = k_pictureShape + 1;
/// The smallest text the game writes (canvas units): 14 CSS px on a phone 390 px wide, where the
/// 720 units across are 390 px; on a larger screen it grows with everything else.
constexpr float k_minTextSize = 26.0f;

void push(std::vector<float>& v, Vec3 p, Vec3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

/// A unit cube centred on the origin, its faces cut into cells: `cells` along x, y and z. The
/// world's bend moves vertices, so a long block of track needs points along its length to
/// follow the curve; across it, a straight edge bends as little as the block is wide.
std::vector<float> boxVertices(glm::ivec3 cells = glm::ivec3(1)) {
    std::vector<float> v;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        const Vec3 a = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 b = glm::cross(n, a);
        const Vec3 c = n * 0.5f;
        // the cells along a face's two sides are those of the axes the sides lie along
        const auto cellsAlong = [&](const Vec3& side) {
            return std::abs(side.x) > 0.5f ? cells.x : std::abs(side.y) > 0.5f ? cells.y : cells.z;
        };
        const int na = cellsAlong(a), nb = cellsAlong(b);
        const float stepA = 1.0f / static_cast<float>(na), stepB = 1.0f / static_cast<float>(nb);
        for (int i = 0; i < na; ++i)
            for (int j = 0; j < nb; ++j) {
                const float u0 = -0.5f + stepA * static_cast<float>(i), u1 = u0 + stepA;
                const float w0 = -0.5f + stepB * static_cast<float>(j), w1 = w0 + stepB;
                const Vec3 corners[4] = {c + a * u0 + b * w0, c + a * u1 + b * w0, c + a * u1 + b * w1,
                                         c + a * u0 + b * w1};
                for (int k : {0, 1, 2, 0, 2, 3}) push(v, corners[k], n);
            }
    }
    return v;
}

/// a sphere of diameter 1
std::vector<float> sphereVertices(int rings = 10, int segments = 16) {
    std::vector<float> v;
    auto at = [&](int r, int s) {
        const float theta = k_pi * static_cast<float>(r) / static_cast<float>(rings);
        const float phi = 2.0f * k_pi * static_cast<float>(s) / static_cast<float>(segments);
        return Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 q[4] = {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)};
            for (int i : {0, 1, 2, 0, 2, 3}) push(v, q[i] * 0.5f, q[i]);
        }
    return v;
}

/// an open cylinder of diameter 1 and height 1 along Y (the capsule's middle)
std::vector<float> cylinderVertices(bool capped = false, int segments = 24) {
    std::vector<float> v;
    for (int s = 0; s < segments && capped; ++s) {
        const float a0 = 2.0f * k_pi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * k_pi * static_cast<float>(s + 1) / static_cast<float>(segments);
        for (float y : {-0.5f, 0.5f}) {
            push(v, Vec3(0, y, 0), Vec3(0, y * 2.0f, 0));
            push(v, Vec3(std::cos(a0) * 0.5f, y, std::sin(a0) * 0.5f), Vec3(0, y * 2.0f, 0));
            push(v, Vec3(std::cos(a1) * 0.5f, y, std::sin(a1) * 0.5f), Vec3(0, y * 2.0f, 0));
        }
    }
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * k_pi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * k_pi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vec3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
        const Vec3 p[4] = {n0 * 0.5f + Vec3(0, -0.5f, 0), n0 * 0.5f + Vec3(0, 0.5f, 0), n1 * 0.5f + Vec3(0, 0.5f, 0),
                           n1 * 0.5f + Vec3(0, -0.5f, 0)};
        const Vec3 n[4] = {n0, n0, n1, n1};
        for (int i : {0, 1, 2, 0, 2, 3}) push(v, p[i], n[i]);
    }
    return v;
}

/// the discs' sides, finest first
constexpr int k_discSides[4] = {24, 12, 8, 6};
/// the spheres' rings and sides, finest first
constexpr int k_sphereRings[4] = {10, 8, 6, 4};
constexpr int k_sphereSides[4] = {16, 12, 10, 8};
/// the cells a long box is cut into along its length while the world bends
constexpr int k_longBoxCells = 4;

/// a unit square in XZ facing +Y, as a grid of cells (see boxVertices)
std::vector<float> planeVertices(int cells = 8) {
    std::vector<float> v;
    const float step = 1.0f / static_cast<float>(cells);
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const float x0 = -0.5f + step * static_cast<float>(i), x1 = x0 + step;
            const float z0 = -0.5f + step * static_cast<float>(j), z1 = z0 + step;
            const Vec3 p[4] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
            for (int k : {0, 1, 2, 0, 2, 3}) push(v, p[k], Vec3(0, 1, 0));
        }
    return v;
}

/// The distinct vertices of a triangle list of (position, normal) sixes, in the order first met,
/// and the list's corners as indices into them: the same triangles in the same order.
void shareVertices(const std::vector<float>& interleaved, std::vector<float>& vertices,
                   std::vector<uint32_t>& indices) {
    using Key = std::array<uint32_t, 6>;  // the floats' bits: a vertex is shared only when exactly the same
    std::map<Key, uint32_t> seen;
    vertices.clear();
    indices.clear();
    for (size_t at = 0; at + 6 <= interleaved.size(); at += 6) {
        Key key;
        std::memcpy(key.data(), &interleaved[at], sizeof key);
        auto [it, added] = seen.emplace(key, static_cast<uint32_t>(vertices.size() / 6));
        if (added)
            vertices.insert(vertices.end(), interleaved.begin() + static_cast<std::ptrdiff_t>(at),
                            interleaved.begin() + static_cast<std::ptrdiff_t>(at + 6));
        indices.push_back(it->second);
    }
}

Vec4 scaled(const Vec4& c, float f) { return Vec4(Vec3(c) * f, c.w); }

/// "icon_magnet" -> "M": the letter an item icon shows; the power-ups whose letter would say
/// nothing, or the same as another's, show what they do
std::string iconLetter(const std::string& sprite) {
    if (sprite == "icon_multiplier") return "x2";
    if (sprite == "icon_extra_life") return "+1";
    if (sprite == "icon_no_item") return "-";
    const size_t at = sprite.find('_');
    const char c = at == std::string::npos || at + 1 >= sprite.size() ? '?' : sprite[at + 1];
    return std::string(1, static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
}

/// a tile colour of its own for every icon name, bright enough under a white letter
Vec4 iconColour(const std::string& sprite) {
    uint32_t h = 2166136261u;
    for (char c : sprite) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    const int sector = static_cast<int>(hue);
    const Vec3 rgb = sector == 0   ? Vec3(1, x, 0)
                     : sector == 1 ? Vec3(x, 1, 0)
                     : sector == 2 ? Vec3(0, 1, x)
                     : sector == 3 ? Vec3(0, x, 1)
                     : sector == 4 ? Vec3(x, 0, 1)
                                   : Vec3(1, 0, x);
    return Vec4(glm::mix(Vec3(0.25f), rgb, 0.6f) * 0.9f, 1.0f);
}

/// an item's picture drawn as a lettered tile: the named icons that have shapes of their own are not
bool isIcon(const std::string& sprite) {
    return sprite.rfind("icon_", 0) == 0 && sprite != "icon_coin" && sprite != "icon_premium" && sprite != "icon_heart";
}

/// a sphere's diameters: size.x alone makes a ball, all three an egg or a cloud
Vec3 sphereExtents(const Vec3& s) { return s.y > 0.0f && s.z > 0.0f ? s : Vec3(s.x); }

}  // namespace

int spriteShape(const std::string& sprite, bool onButton) {
    if (sprite.empty()) return onButton ? 2 : 0;
    if (sprite == "bulb_slot") return 3;
    if (sprite == "bulb_ring") return 4;
    if (sprite == "bulb_check") return 5;
    if (sprite == "bulb_cross") return 6;
    if (sprite == "pad") return 7;
    if (sprite == "jump_key") return 8;
    if (sprite == "icon_coin") return 9;
    if (sprite == "icon_premium") return 10;
    if (sprite == "icon_heart") return 12;
    if (isIcon(sprite)) return 11;
    return 2;
}

FrameRenderer::~FrameRenderer() {
    for (Mesh* m :
         {&m_box, &m_spheres[0], &m_spheres[1], &m_spheres[2], &m_spheres[3], &m_cylinder, &m_discs[0], &m_discs[1],
          &m_discs[2], &m_discs[3], &m_plane, &m_longBoxes[0], &m_longBoxes[1], &m_longBoxes[2], &m_gridPlane}) {
        if (m->vbo) glDeleteBuffers(1, &m->vbo);
        if (m->ebo) glDeleteBuffers(1, &m->ebo);
        if (m->vao) glDeleteVertexArrays(1, &m->vao);
    }
    m_held.release();
    m_kept.release();
    if (m_instanceVbo) glDeleteBuffers(1, &m_instanceVbo);
    if (m_quadVbo) glDeleteBuffers(1, &m_quadVbo);
    if (m_quadVao) glDeleteVertexArrays(1, &m_quadVao);
}

FrameRenderer::Mesh FrameRenderer::makeMesh(const std::vector<float>& interleaved) {
    // Triangles share corners: each distinct vertex is kept once and the triangles index it, so
    // the vertex shader runs once a corner rather than once a triangle's corner.
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    shareVertices(interleaved, vertices, indices);
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    // the copies' attributes: the model matrix's four columns, the colour, the flash, the normal
    // matrix's three columns; where
    // they are read from is set for each batch (drawBatches)
    for (GLuint a = 2; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    m.count = static_cast<GLsizei>(indices.size());
    glBindVertexArray(0);
    return m;
}

bool FrameRenderer::init(GlslDialect dialect, const std::string& fontFile, std::string* error) {
    m_scene = GlProgram(dialect, k_sceneVertexShader, k_sceneFragmentShader, error);
    if (!m_scene) return false;
    // the canvas programs: one a shape, the shape a constant in place of the uniform; last the
    // general one
    const std::string general = k_uiFragmentShader;
    const std::string shapeUniform = "uniform int u_shape;";
    const size_t shapeAt = general.find(shapeUniform);
    if (shapeAt == std::string::npos) {
        if (error) *error = "the canvas shader has no u_shape";
        return false;
    }
    m_uiPrograms.clear();
    m_uiPrograms.resize(k_shapeCount + 1);
    for (int shape = 0; shape <= k_shapeCount; ++shape) {
        std::string source = general;
        if (shape < k_shapeCount)
            source.replace(shapeAt, shapeUniform.size(), "const int u_shape = " + std::to_string(shape) + ";");
        UiProgram& ui = m_uiPrograms[static_cast<size_t>(shape)];
        ui.program = GlProgram(dialect, k_uiVertexShader, source, error);
        if (!ui.program) return false;
        ui.rect = ui.program.uniform("u_rect");
        ui.viewport = ui.program.uniform("u_viewport");
        ui.color = ui.program.uniform("u_color");
        ui.color2 = ui.program.uniform("u_color2");
        ui.shape = ui.program.uniform("u_shape");
        ui.size = ui.program.uniform("u_size");
        ui.depth = ui.program.uniform("u_depth");
        // text is read from texture unit 0
        glUseProgram(ui.program.id());
        glUniform1i(ui.program.uniform("u_texture"), 0);
    }
    glUseProgram(0);
    if (!m_text.open(fontFile, error)) return false;
    m_uViewProjection = m_scene.uniform("u_viewProjection");
    m_uToLight = m_scene.uniform("u_toLight");
    m_uUnlit = m_scene.uniform("u_unlit");
    m_uCurve = m_scene.uniform("u_curve");
    m_uEye = m_scene.uniform("u_eye");
    m_uAhead = m_scene.uniform("u_ahead");
    m_uFog = m_scene.uniform("u_fog");
    glGenBuffers(1, &m_instanceVbo);

    m_box = makeMesh(boxVertices());
    for (int axis = 0; axis < 3; ++axis) {
        glm::ivec3 cells(1);
        cells[axis] = k_longBoxCells;
        m_longBoxes[axis] = makeMesh(boxVertices(cells));
    }
    m_gridPlane = makeMesh(planeVertices());
    for (size_t i = 0; i < std::size(m_spheres); ++i)
        m_spheres[i] = makeMesh(sphereVertices(k_sphereRings[i], k_sphereSides[i]));
    m_cylinder = makeMesh(cylinderVertices());
    for (size_t i = 0; i < std::size(m_discs); ++i) m_discs[i] = makeMesh(cylinderVertices(true, k_discSides[i]));
    m_plane = makeMesh(planeVertices(1));
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &m_quadVao);
    glGenBuffers(1, &m_quadVbo);
    glBindVertexArray(m_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void FrameRenderer::draw(Engine& engine, const CanvasFit& fit, const EditState& edit) {
    planFrame(engine, fit, m_plan);
    gatherDrawList(engine, m_plan, edit, m_list);
    draw(engine, m_list);
}

void FrameRenderer::draw(Engine& engine, const DrawList& list, const PixelRect* changed, bool targetKeeps) {
    const CanvasFit& fit = list.fit;
    m_lastInPart = false;
    m_lastArea = PixelClip{};
    if (targetKeeps) {
        // No picture of our own: the target holds the last frame, so no whole copy either.
        m_kept.valid = false;
        m_lastInPart = changed && m_targetWidth == fit.width && m_targetHeight == fit.height;
        if (m_lastInPart) m_area = clipTo(PixelClip{}, *changed);
        drawFrame(engine, list);
        m_lastArea = m_area;
        m_area = PixelClip{};
        clip(PixelClip{});
        m_targetWidth = fit.width;
        m_targetHeight = fit.height;
        return;
    }
    m_targetWidth = m_targetHeight = 0;
    if (!changed) {
        m_kept.valid = false;
        drawFrame(engine, list);
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const bool partial = m_kept.valid && m_kept.width == fit.width && m_kept.height == fit.height;
    if (!m_kept.bind(fit.width, fit.height)) {
        drawFrame(engine, list);
        return;
    }
    if (partial) m_area = clipTo(PixelClip{}, *changed);
    m_lastInPart = partial;
    drawFrame(engine, list);
    m_area = PixelClip{};
    clip(PixelClip{});
    m_kept.valid = true;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, fit.width, fit.height, 0, 0, fit.width, fit.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

bool FrameRenderer::Offscreen::bind(int w, int h) {
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &colour);
        glGenRenderbuffers(1, &depth);
    }
    if (width != w || height != h) {
        valid = false;
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // read back texel for pixel: no filtering blurs the picture
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        width = w;
        height = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width = height = 0;
    valid = false;
    return false;
}

void FrameRenderer::Offscreen::release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteTextures(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    framebuffer = colour = depth = 0;
}

void FrameRenderer::drawFrame(Engine& engine, const DrawList& list) {
    m_uiCurrent = nullptr;  // whatever drew since the last frame may have changed the program
    m_clip = PixelClip{};
    glDisable(GL_SCISSOR_TEST);
    clip(PixelClip{});  // the area drawn again, when only a part is
    glViewport(0, 0, list.fit.width, list.fit.height);
    m_viewport = Vec2(static_cast<float>(list.fit.width), static_cast<float>(list.fit.height));
    m_lastShapes = 0;
    m_lastTriangles = 0;
    if (list.worldHidden) {
        // Painted over whole: only cleared. A world held before the cover came stays held for
        // when it goes (a shop opened from behind a shade and closed again).
        const Camera* camera = drawingCamera(engine);
        m_lastCamera = camera ? &camera->object() : nullptr;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (list.worldHeld) {
        drawHeldWorld(engine, list);
    } else {
        m_held.valid = false;
        drawScene(list, list.panels);
    }
    drawCanvases(list);
    // Nothing of this session is kept while another game owns the data folder: the player sees
    // it on every frame, over everything.
    if (list.notice) drawNotice(list.fit, "Another game is using this data folder: nothing is saved");
    m_text.endFrame();
}

void FrameRenderer::drawNotice(const CanvasFit& fit, const std::string& line) {
    const UiBox strip{Vec2(0.0f, k_canvasSize.y - 44.0f), k_canvasSize};
    quad(fit, strip, Vec4(0.55f, 0.08f, 0.08f, 0.92f), 0);
    const UiBox inset{strip.min + Vec2(12.0f, 0.0f), strip.max - Vec2(12.0f, 0.0f)};
    text(fit, inset, line, 24.0f, Vec4(1.0f), false);
}

void FrameRenderer::drawHeldWorld(Engine& engine, const DrawList& list) {
    if (!m_held.valid || m_held.width != list.fit.width || m_held.height != list.fit.height) {
        // the world the shade came over, as it is now
        gatherWorld(engine, list.fit, m_heldList);
        m_heldList.fit = list.fit;
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        if (!m_held.bind(list.fit.width, list.fit.height)) {
            // no picture to keep: the world is drawn as it is, frame by frame
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            drawScene(m_heldList, {});
            return;
        }
        drawScene(m_heldList, {});
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        m_held.valid = true;
    }
    // copied pixel for pixel, alpha and all, as if drawn here
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    quadPixels(0.0f, 0.0f, m_viewport.x, m_viewport.y, Vec4(1.0f), k_pictureShape, m_held.colour);
    glEnable(GL_BLEND);
}

void FrameRenderer::addMesh(const Mesh& mesh, const Mat4& model, const Vec4& color, float flash) {
    const Instance instance{model, color, flash, glm::transpose(glm::inverse(glm::mat3(model)))};
    if (m_pass == Pass::Opaque)
        mesh.opaque.push_back(instance);
    else
        appendInstance(mesh, instance);
}

void FrameRenderer::appendInstance(const Mesh& mesh, const Instance& instance) {
    if (m_batches.empty() || m_batches.back().mesh != &mesh || m_batches.back().pass != m_pass)
        m_batches.push_back({&mesh, m_instances.size(), 0, m_pass});
    m_instances.push_back(instance);
    ++m_batches.back().count;
}

void FrameRenderer::drawBatches() {
    if (m_batches.empty()) {
        glDepthMask(GL_FALSE);
        drawSky();
        return;
    }
    // the model matrix's 16 floats, the colour's 4, the flash and the normal matrix's 9, packed
    static_assert(sizeof(Instance) == 30 * sizeof(float), "a copy's attributes are read as 30 floats");
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(Instance)), m_instances.data(),
                 GL_STREAM_DRAW);
    Pass pass = Pass::Opaque;
    bool skyDrawn = false;
    for (const Batch& b : m_batches) {
        if (b.pass != pass) {
            if (pass == Pass::Opaque) {
                glDepthMask(GL_FALSE);
                drawSky();
                skyDrawn = true;
            }
            if (b.pass == Pass::Specks) glUniform1f(m_uUnlit, 1.0f);
            pass = b.pass;
        }
        m_lastTriangles += static_cast<int64_t>(b.mesh->triangles()) * b.count;
        glBindVertexArray(b.mesh->vao);
        const auto at = [&](size_t offset) {
            return reinterpret_cast<const void*>(b.first * sizeof(Instance) + offset);
        };
        constexpr GLsizei stride = sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride, at(column * sizeof(Vec4)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(16 * sizeof(float)));
        glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride, at(20 * sizeof(float)));
        for (GLuint column = 0; column < 3; ++column)
            glVertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, stride, at((21 + 3 * column) * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, b.count);
    }
    if (pass == Pass::Specks) glUniform1f(m_uUnlit, 0.0f);
    if (!skyDrawn) {
        glDepthMask(GL_FALSE);
        drawSky();
    }
}

bool FrameRenderer::bent(const Vec3& size) const {
    // A shape short enough bends as a whole well enough; a long one needs points along it.
    return m_curve != 0.0f && std::max({size.x, size.y, size.z}) > 2.5f;
}

const FrameRenderer::Mesh& FrameRenderer::boxMesh(const Mat4& model) const {
    // The model's columns are the unit box's edges in the world. The world bends with the
    // distance ahead of the eye, so the box is cut along the edge that reaches farthest ahead:
    // a block of track along its length, a wide strip of ground across the track along its depth.
    const auto reach = [&](int axis) { return std::abs(glm::dot(Vec2(model[axis].x, model[axis].z), m_ahead)); };
    int along = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (reach(axis) > reach(along)) along = axis;
    return m_longBoxes[along];
}

size_t FrameRenderer::roundDetail(const Mat4& model, float radius, const int* sides, size_t levels) const {
    // the radius on screen (pixels), from its distance
    const float distance = (m_viewProjection * model[3]).w;
    if (distance <= radius) return 0;
    const float pixels = radius * m_focal / distance;
    // The fewest sides whose flats fall short of the round edge by under a pixel: a side of
    // 2*pi/n falls r * (1 - cos(pi/n)) short at its middle.
    for (size_t i = levels; i-- > 1;)
        if (pixels * (1.0f - std::cos(k_pi / static_cast<float>(sides[i]))) < 1.0f) return i;
    return 0;
}

const FrameRenderer::Mesh& FrameRenderer::discMesh(const Mat4& model) const {
    const float radius = 0.5f * std::max(glm::length(Vec3(model[0])), glm::length(Vec3(model[2])));
    return m_discs[roundDetail(model, radius, k_discSides, std::size(m_discs))];
}

const FrameRenderer::Mesh& FrameRenderer::sphereMesh(const Mat4& model) const {
    const float radius =
        0.5f * std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    // a ring spans pi / rings of the outline, a side 2 * pi / sides: the coarser of the two counts
    constexpr size_t levels = std::size(k_sphereRings);
    static_assert(levels == sizeof m_spheres / sizeof m_spheres[0], "a mesh for each level");
    std::array<int, levels> sides{};
    for (size_t i = 0; i < levels; ++i) sides[i] = std::min(2 * k_sphereRings[i], k_sphereSides[i]);
    return m_spheres[roundDetail(model, radius, sides.data(), levels)];
}

void FrameRenderer::drawShape(const ShapeDraw& shape) {
    const Mat4& world = shape.world;
    const Mat4 base = glm::translate(world, shape.offset);
    const float flash = shape.blinking ? 0.7f * m_blink : 0.0f;
    const Vec3 s = shape.size;
    const Vec4& c = shape.color;
    ++m_lastShapes;
    switch (shape.kind) {
        case ShapeKind::Box: {
            const Mat4 model = glm::scale(base, s);
            addMesh(bent(s) ? boxMesh(model) : m_box, model, c, flash);
            break;
        }
        case ShapeKind::Sphere: {
            const Mat4 model = glm::scale(base, sphereExtents(s));
            addMesh(sphereMesh(model), model, c, flash);
            break;
        }
        case ShapeKind::Plane:
            addMesh(bent(s) ? m_gridPlane : m_plane, glm::scale(base, Vec3(s.x, 1.0f, s.z)), c, flash);
            break;
        case ShapeKind::Disc: {
            const Mat4 model = glm::scale(base, s);
            addMesh(discMesh(model), model, c, flash);
            break;
        }
        case ShapeKind::Capsule: {
            const float d = s.x;
            const float middle = std::max(s.y - d, 0.0f);
            addMesh(m_cylinder, glm::scale(base, Vec3(d, middle, d)), c, flash);
            for (float end : {-0.5f, 0.5f}) {
                const Mat4 model = glm::scale(glm::translate(base, Vec3(0, end * middle, 0)), Vec3(d));
                addMesh(sphereMesh(model), model, c, flash);
            }
            break;
        }
    }
}

void FrameRenderer::maskPanels(const std::vector<SolidPanel>& panels) {
    if (panels.empty()) return;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    const UiProgram& ui = useUi(0);
    glUniform1f(ui.depth, -1.0f);
    for (const SolidPanel& p : panels) {
        // the very pixels the panel's own quad covers, through the same clip
        clip(p.clip);
        quadPixels(p.at.x, p.at.y, p.size.x, p.size.y, Vec4(1.0f), 0);
    }
    clip(PixelClip{});
    glUniform1f(ui.depth, 0.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
}

void FrameRenderer::drawSky() {
    // The sky: from a deeper shade of the camera's clear colour at the top to a pale haze at the
    // horizon, one quad shaded smoothly between them, at the far end of the depth so only what
    // nothing covers is shaded.
    const UiProgram& ui = useUi(k_gradientShape);
    const Vec4 top(m_skyTop, 1.0f);
    glUniform4fv(ui.color2, 1, &top[0]);
    glUniform1f(ui.depth, 1.0f);
    quadPixels(0.0f, 0.0f, m_viewport.x, m_viewport.y, Vec4(m_skyHaze, 1.0f), k_gradientShape);
    glUniform1f(ui.depth, 0.0f);
    glUseProgram(m_scene.id());
    m_uiCurrent = nullptr;
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
}

void FrameRenderer::drawScene(const DrawList& list, const std::vector<SolidPanel>& panels) {
    const WorldView& world = list.world;
    m_lastCamera = world.camera;
    const Vec4 clear = world.clearColor;
    const bool fog = world.fog;
    const Vec3 fogColour = world.fogColour;
    m_curve = world.curve;
    m_blink = world.blink;
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_lastShapes = 0;
    if (!world.shown) return;

    // Under fog the horizon is the fog's colour and the sky deepens from it: a day theme's pale
    // blue, a night theme's dark one.
    m_skyTop = fog ? glm::mix(fogColour, fogColour * Vec3(0.45f, 0.55f, 0.8f), 0.8f)
                   : glm::mix(Vec3(clear), Vec3(0.10f, 0.28f, 0.62f), 0.45f);
    m_skyHaze = fog ? fogColour : glm::mix(Vec3(clear), Vec3(1.0f), 0.45f);
    // What the solid panels over the stage cover is painted over whole: it is kept from being
    // drawn at all, in front of everything in the depth.
    maskPanels(panels);

    m_viewProjection = world.viewProjection;
    m_focal = world.focal;
    m_eye = world.eye;
    m_ahead = world.ahead;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // No face culling: planes are seen from both sides, and a camera inside a wall still sees a wall.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_scene.id());
    m_uiCurrent = nullptr;
    glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, &m_viewProjection[0][0]);
    glUniform3fv(m_uToLight, 1, &world.toLight[0]);
    glUniform1f(m_uUnlit, 0.0f);
    glUniform1f(m_uCurve, m_curve);
    glUniform3fv(m_uEye, 1, &m_eye[0]);
    glUniform2fv(m_uAhead, 1, &m_ahead[0]);
    const Vec4 fogUniform(fogColour, fog ? 1.0f : 0.0f);
    glUniform4fv(m_uFog, 1, &fogUniform[0]);

    // Opaque shapes first; see-through ones after them, farthest first and without writing depth,
    // so what stands behind glass still shows through it.
    struct SeeThrough {
        float depth;
        const ShapeDraw* shape;
    };
    std::vector<SeeThrough> seeThrough;
    m_instances.clear();
    m_batches.clear();
    m_pass = Pass::Opaque;
    const Mesh* const meshes[] = {&m_box,       &m_longBoxes[0], &m_longBoxes[1], &m_longBoxes[2], &m_plane,
                                  &m_gridPlane, &m_spheres[0],   &m_spheres[1],   &m_spheres[2],   &m_spheres[3],
                                  &m_cylinder,  &m_discs[0],     &m_discs[1],     &m_discs[2],     &m_discs[3]};
    for (const Mesh* mesh : meshes) mesh->opaque.clear();
    for (const ShapeDraw& shape : list.shapes) {
        if (shape.color.w < 0.999f) {
            seeThrough.push_back({shape.distance, &shape});
            continue;
        }
        drawShape(shape);
    }
    // The opaque shapes hide one another through depth, whatever their order: each mesh's copies
    // go down in one draw.
    for (const Mesh* mesh : meshes)
        for (const Instance& instance : mesh->opaque) appendInstance(*mesh, instance);
    std::sort(seeThrough.begin(), seeThrough.end(),
              [](const SeeThrough& a, const SeeThrough& b) { return a.depth > b.depth; });
    m_pass = Pass::SeeThrough;
    for (const SeeThrough& t : seeThrough) drawShape(*t.shape);
    addSpecks(list.specks);
    drawBatches();
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);

    // 3D texts: screen-facing, sized by their distance, farthest first.
    struct Billboard {
        float depth;
        Vec2 pixel;
        float height;
        const TextDraw* text;
    };
    std::vector<Billboard> boards;
    const float focal = m_focal;
    const CanvasFit& fit = list.fit;
    for (const TextDraw& t : list.texts) {
        const Vec4 clip = m_viewProjection * Vec4(t.at, 1.0f);
        if (clip.w < 0.2f) continue;
        const Vec2 ndc = Vec2(clip) / clip.w;
        const Vec2 pixel = (ndc * 0.5f + 0.5f) * m_viewport;
        boards.push_back({clip.w, pixel, t.fontSize * focal / clip.w, &t});
    }
    std::sort(boards.begin(), boards.end(), [](const Billboard& a, const Billboard& b) { return a.depth > b.depth; });
    for (const Billboard& b : boards) {
        // the names over the figures read on a phone however far the figure stands
        const int smallest = std::max(6, static_cast<int>(std::lround(k_minTextSize * fit.scale)));
        const int px = std::clamp(static_cast<int>(std::lround(b.height)), smallest, std::max(160, smallest));
        const TextTexture& tex = m_text.get(*b.text->text, px);
        if (!tex.texture) continue;
        const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
        Vec2 at = b.pixel;
        if (!placeLabel(at, Vec2(w, h), m_viewport, list.namePanels)) continue;
        // a dark halo first so the text reads on any background
        for (const Vec2 shift : {Vec2(-1.5f, -1.5f), Vec2(1.5f, -1.5f), Vec2(-1.5f, 1.5f), Vec2(1.5f, 1.5f)})
            quadPixels(at.x - w * 0.5f + shift.x, at.y - h * 0.5f + shift.y, w, h, Vec4(0.05f, 0.05f, 0.08f, 0.55f), 1,
                       tex.texture);
        quadPixels(at.x - w * 0.5f, at.y - h * 0.5f, w, h, b.text->color, 1, tex.texture);
    }
}

void FrameRenderer::addSpecks(const std::vector<Particle>& specks) {
    // Unlit specks, seen through one another, in the scene's depth so the track hides them.
    m_pass = Pass::Specks;
    for (const Particle& p : specks)
        addMesh(m_spheres[std::size(m_spheres) - 1], glm::scale(glm::translate(Mat4(1.0f), p.position), Vec3(p.size)),
                p.color, 0.0f);
}

void FrameRenderer::clip(const PixelClip& wanted) {
    PixelClip c = wanted;
    if (m_area.on)
        c = c.on ? clipTo(m_area, PixelRect{Vec2(static_cast<float>(c.x), static_cast<float>(c.y)),
                                            Vec2(static_cast<float>(c.x + c.w), static_cast<float>(c.y + c.h))})
                 : m_area;
    if (c == m_clip) return;
    m_clip = c;
    if (!c.on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(c.x, c.y, c.w, c.h);
}

void FrameRenderer::quadPixels(float x, float y, float w, float h, const Vec4& color, int shape, GLuint texture) {
    if (color.w <= 0.0f || w <= 0.0f || h <= 0.0f) return;
    const UiProgram& ui = useUi(shape);
    glUniform4f(ui.rect, x, y, w, h);
    glUniform2f(ui.size, w, h);
    glUniform4fv(ui.color, 1, &color[0]);
    if (ui.shape >= 0) glUniform1i(ui.shape, shape);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glBindVertexArray(m_quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

FrameRenderer::UiProgram& FrameRenderer::useUi(int shape) {
    const size_t general = m_uiPrograms.size() - 1;
    UiProgram& ui =
        m_uiPrograms[shape >= 0 && static_cast<size_t>(shape) < general ? static_cast<size_t>(shape) : general];
    if (&ui != m_uiCurrent) {
        glUseProgram(ui.program.id());
        m_uiCurrent = &ui;
    }
    if (ui.viewportSet != m_viewport) {
        glUniform2fv(ui.viewport, 1, &m_viewport[0]);
        ui.viewportSet = m_viewport;
    }
    return ui;
}

void FrameRenderer::quad(const CanvasFit& fit, const UiBox& box, const Vec4& color, int shape) {
    const Vec2 p = fit.origin + box.min * fit.scale;
    const Vec2 s = box.size() * fit.scale;
    quadPixels(p.x, p.y, s.x, s.y, color, shape);
}

void FrameRenderer::text(const CanvasFit& fit, const UiBox& box, const std::string& s, float fontSize,
                         const Vec4& color, bool left) {
    if (s.empty()) return;
    const int px = std::max(4, static_cast<int>(std::lround(std::max(fontSize, k_minTextSize) * fit.scale)));
    const TextTexture& tex = m_text.get(s, px);
    if (!tex.texture) return;
    float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
    // A line wider than its box shrinks to fit rather than spill over its neighbours, but never
    // below the smallest text a phone can read: that spills over its box instead.
    const float room = box.size().x * fit.scale;
    if (w > room && room > 0.0f) {
        const float smallest = k_minTextSize * fit.scale / static_cast<float>(px);
        if (room / w < smallest && s.find(' ') != std::string::npos)
            return wrappedText(fit, box, s, std::max(4, static_cast<int>(std::lround(k_minTextSize * fit.scale))),
                               color);
        const float shrink = std::max(room / w, smallest);
        if (shrink < 1.0f) {
            h *= shrink;
            w *= shrink;
        }
    }
    const Vec2 p = fit.origin + box.min * fit.scale;
    const Vec2 size = box.size() * fit.scale;
    const float x = left ? p.x + 12.0f * fit.scale : p.x + (size.x - w) * 0.5f;
    quadPixels(std::round(x), std::round(p.y + (size.y - h) * 0.5f), w, h, color, 1, tex.texture);
}

void FrameRenderer::wrappedText(const CanvasFit& fit, const UiBox& box, const std::string& s, int px,
                                const Vec4& color) {
    // Whole words a line, as many as the box's width takes; the lines centred on the box.
    const float room = box.size().x * fit.scale;
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < s.size()) {
        size_t end = s.find(' ', at);
        if (end == std::string::npos) end = s.size();
        const std::string word = s.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && static_cast<float>(m_text.measure(longer, px)) > room) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    const Vec2 p = fit.origin + box.min * fit.scale;
    const Vec2 size = box.size() * fit.scale;
    const float lineHeight = static_cast<float>(m_text.get(lines.front(), px).height);
    float y = p.y + (size.y + lineHeight * static_cast<float>(lines.size())) * 0.5f;
    for (const std::string& l : lines) {
        y -= lineHeight;
        const TextTexture& tex = m_text.get(l, px);
        if (!tex.texture) continue;
        const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
        quadPixels(std::round(p.x + (size.x - w) * 0.5f), std::round(y), w, h, color, 1, tex.texture);
    }
}

void FrameRenderer::drawCanvases(const DrawList& list) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const UiDraw& item : list.ui) drawUiObject(item);
    clip(PixelClip{});
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void FrameRenderer::drawUiObject(const UiDraw& item) {
    const CanvasFit& fit = item.fit;
    const UiBox& box = item.box;
    clip(item.clip);
    const bool onButton = item.button;
    const bool pressed = item.pressed;

    if (item.image) {
        const std::string& sprite = *item.sprite;
        Vec4 c = item.imageColor;
        if (pressed) c = scaled(c, 0.72f);
        if (item.dimmed) c = Vec4(glm::mix(Vec3(c), Vec3(0.5f), 0.6f), c.w);
        UiBox b = box;
        if (pressed) {  // pressed buttons sink a little
            b.min.y -= 4.0f;
            b.max.y -= 4.0f;
        }
        if (onButton && !pressed)  // a drop shadow under buttons that are up
            quad(fit, UiBox{b.min + Vec2(0, -6), b.max + Vec2(0, -6)}, Vec4(0, 0, 0, 0.25f * c.w),
                 spriteShape(sprite, true));
        if (isIcon(sprite)) {
            // an item's picture: a tile of its own colour with the item's letter
            quad(fit, b, iconColour(sprite) * Vec4(1.0f, 1.0f, 1.0f, c.w), 11);
            text(fit, b, iconLetter(sprite), b.size().y * 0.5f, Vec4(1.0f, 1.0f, 1.0f, c.w), false);
        } else {
            const int shape = spriteShape(sprite, onButton);
            // A white tint shows a coin, gem or heart in its own colour; any other tint colours it.
            if (glm::all(glm::greaterThan(Vec3(c), Vec3(0.98f)))) {
                if (shape == 9) c = Vec4(0.98f, 0.78f, 0.16f, c.w);
                if (shape == 10) c = Vec4(0.62f, 0.36f, 0.92f, c.w);
                if (shape == 12) c = Vec4(0.92f, 0.16f, 0.22f, c.w);
            }
            quad(fit, b, c, shape);
        }
    }
    if (item.slider) {
        const float v = item.sliderValue;
        const float mid = (box.min.y + box.max.y) * 0.5f;
        const UiBox track{{box.min.x, mid - 6.0f}, {box.max.x, mid + 6.0f}};
        quad(fit, track, Vec4(0.2f, 0.22f, 0.28f, 1.0f), 2);
        quad(fit, UiBox{track.min, {box.min.x + (box.max.x - box.min.x) * v, track.max.y}},
             Vec4(0.15f, 0.78f, 0.30f, 1.0f), 2);
        const float knobX = box.min.x + (box.max.x - box.min.x) * v;
        const float r = std::max(box.size().y * 0.5f, 14.0f);
        quad(fit, UiBox{{knobX - r, mid - r}, {knobX + r, mid + r}}, Vec4(1.0f), 3);
    }
    if (item.field) {
        const std::string& shown = *item.fieldText;
        const float size = std::max(std::min(box.size().y * 0.5f, 40.0f), k_minTextSize);
        const Vec4 ink(0.08f, 0.08f, 0.1f, 1.0f);
        text(fit, box, shown, size, ink, true);
        if (item.editing) {
            // the caret sits after what has been typed
            const int px = std::max(4, static_cast<int>(std::lround(size * fit.scale)));
            const float w = shown.empty() ? 0.0f : static_cast<float>(m_text.get(shown, px).width) / fit.scale;
            const float x = std::min(box.min.x + 12.0f + w + 2.0f, box.max.x - 4.0f);
            const float mid = (box.min.y + box.max.y) * 0.5f;
            quad(fit, UiBox{{box.min.x, box.min.y}, {box.max.x, box.min.y + 3.0f}}, Vec4(0.2f, 0.45f, 0.95f, 1.0f), 0);
            if (item.caretOn) quad(fit, UiBox{{x, mid - size * 0.6f}, {x + 3.0f, mid + size * 0.6f}}, ink, 0);
        }
    }
    if (item.label) {
        UiBox b = box;
        if (item.labelSunk) {
            b.min.y -= 4.0f;
            b.max.y -= 4.0f;
        }
        text(fit, b, *item.labelText, item.fontSize, item.labelColor, false);
    }
}

}  // namespace ju::render
