/*
 * Builds GL programs from a dialect header and two shader bodies, and holds the GLSL source for
 * the scene and for the canvases. The bodies carry no version line, so the same text serves
 * desktop GL and ES once the header is put in front. Building compiles the vertex stage, then the
 * fragment stage, then links; the first failure stops it and reports through the error string. A
 * program object owns one GL id, passes it on when moved and deletes it at its end.
 */
#include "render/gl_program.h"

#include <vector>

namespace ju::render {

// The version line must open the source, so nothing may be put before this header. ES fragment
// shaders have no default precision for floats, which is why that dialect sets one here; desktop
// GLSL needs none.
std::string_view glslHeader(GlslDialect dialect) {
    switch (dialect) {
        case GlslDialect::Core330: return "#version 330 core\n";
        case GlslDialect::Es300: return "#version 300 es\nprecision mediump float;\n";
    }
    return "";
}

namespace {

// Returns a shader the caller must delete, or 0 with the driver's log in the error string when one
// was given. A failed shader is deleted here, so a 0 leaves nothing to clean up.
GLuint compile(GLenum kind, std::string_view header, std::string_view body, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    const char* parts[2] = {header.data(), body.data()};
    // The lengths are passed because a string_view need not end in a zero byte; GL joins the two
    // parts into one source.
    const GLint lengths[2] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the log still reads as an empty string when the driver reports
    // a length of 0.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::GlProgram(GlslDialect dialect, std::string_view vertex, std::string_view fragment, std::string* error) {
    const std::string_view header = glslHeader(dialect);
    const GLuint vs = compile(GL_VERTEX_SHADER, header, vertex, error);
    if (!vs) return;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header, fragment, error);
    if (!fs) {
        // The vertex shader has already compiled at this point and would leak if only the fragment
        // stage failed.
        glDeleteShader(vs);
        return;
    }
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    glLinkProgram(m_id);
    // Deleting an attached shader only marks it: it lives on until the program lets go of it, so
    // the link result is unaffected and the program's deletion frees both.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(m_id, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        glDeleteProgram(m_id);
        // Zero marks the object as holding no program, so the destructor does not delete the id a
        // second time.
        m_id = 0;
    }
}

// Needs the context that made the program to be current still, so programs must go before their
// context does.
GlProgram::~GlProgram() {
    if (m_id) glDeleteProgram(m_id);
}

// The old program is deleted before the other's id is taken, and the other is left with 0 so that
// one id never has two owners. Without the self check, moving an object onto itself would delete
// its own program.
GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (m_id) glDeleteProgram(m_id);
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

// ---- the scene: one directional light, a sky-tinted ambient term, per-object colour ----

const char* const k_sceneVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
// Each drawn copy of a mesh brings its own placement (and the matrix that turns its normals),
// colour and flash (0..1 toward white: a blinking shape's flash), so one draw puts down every
// shape made of that mesh.
layout(location = 2) in mat4 a_model;
layout(location = 6) in vec4 a_color;
layout(location = 7) in float a_flash;
layout(location = 8) in mat3 a_normalMatrix;
uniform mat4 u_viewProjection;
// The world bends down away from the eye by u_curve x (distance ahead)^2; 0 keeps it flat.
uniform float u_curve;
uniform vec3 u_eye;
uniform vec2 u_ahead;  // the eye's forward on the ground, unit length
out vec3 v_normal;
out float v_height;
out float v_distance;
flat out vec4 v_color;
flat out float v_flash;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_normal = normalize(a_normalMatrix * a_normal);
    v_height = world.y;
    v_color = a_color;
    v_flash = a_flash;
    vec3 d = world.xyz - u_eye;
    v_distance = length(d);
    float ahead = max(dot(d.xz, u_ahead), 0.0);
    world.y -= u_curve * ahead * ahead;
    gl_Position = u_viewProjection * world;
}
)";

// The normal is normalised again because interpolation shortens it. Ambient runs from 0.26 facing
// down to 0.50 facing up; a face turned up to a light straight overhead reaches 0.50 + 0.62 =
// 1.12. Ground darkening is 0.9 at height 0 and gone from 0.5 up, and it applies to unlit copies
// too. Height and distance come from before the world's bend, so bending changes neither darkening
// nor fog. Fog is 0 up to 25 units, half at 72.5 and full from 120; it is mixed in after the
// flash, so flashing shapes fade with distance as well.
const char* const k_sceneFragmentShader = R"(
in vec3 v_normal;
in float v_height;
in float v_distance;
flat in vec4 v_color;
flat in float v_flash;
uniform vec3 u_toLight;
uniform float u_unlit;
uniform vec4 u_fog;  // rgb: the fog colour, a: 1 with fog, 0 without
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_toLight), 0.0);
    // half-sky ambient: faces turned up catch more of the sky than faces turned down
    float ambient = 0.38 + 0.12 * n.y;
    float light = mix(ambient + 0.62 * diffuse, 1.0, u_unlit);
    // a touch of contact darkening near the floor so figures read as standing on it
    float ground = mix(0.9, 1.0, clamp(v_height * 2.0, 0.0, 1.0));
    vec3 rgb = mix(v_color.rgb * light * ground, vec3(1.0), v_flash);
    // distance fog: clear near the eye, the fog colour far down the track
    float fog = u_fog.a * clamp((v_distance - 25.0) / 95.0, 0.0, 1.0);
    o_color = vec4(mix(rgb, u_fog.rgb, fog), v_color.a);
}
)";

// ---- the canvas: rectangles, procedural sprites and text, all from one quad ----

const char* const k_uiVertexShader = R"(
layout(location = 0) in vec2 a_corner;
uniform vec4 u_rect;  // x, y, width, height in pixels from the bottom-left
uniform vec2 u_viewport;
// -1 the nearest, 1 the farthest; 0 for the canvases, which draw without a depth test. The sky
// lies behind everything and a solid panel's mask in front of everything.
uniform float u_depth;
out vec2 v_uv;
void main() {
    v_uv = a_corner;
    vec2 p = u_rect.xy + a_corner * u_rect.zw;
    gl_Position = vec4(p / u_viewport * 2.0 - 1.0, u_depth, 1.0);
}
)";

const char* const k_uiFragmentShader = R"(
in vec2 v_uv;
uniform vec4 u_color;
uniform vec4 u_color2;  // the top colour of a gradient
uniform int u_shape;
uniform vec2 u_size;  // rectangle size in pixels, to keep shapes round and edges one pixel soft
uniform sampler2D u_texture;
out vec4 o_color;

float segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float fill(float d, float px) { return clamp(0.5 - d / px, 0.0, 1.0); }

void main() {
    float px = 2.0 / max(min(u_size.x, u_size.y), 1.0);
    vec2 p = v_uv * 2.0 - 1.0;  // -1..1 across the rectangle
    vec2 q = p * u_size / min(u_size.x, u_size.y);  // square units: the short side spans -1..1
    float r = length(q);
    vec3 rgb = u_color.rgb;
    float alpha = 1.0;
    if (u_shape == 1) {  // text: the texture's alpha, tinted
        alpha = texture(u_texture, vec2(v_uv.x, 1.0 - v_uv.y)).a;
    } else if (u_shape == 2) {  // rounded rectangle (panels, buttons)
        vec2 hs = u_size * 0.5;
        float radius = min(min(hs.x, hs.y) * 0.35, 24.0);
        vec2 d = abs(p * hs) - (hs - radius);
        float dist = length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - radius;
        alpha = clamp(0.5 - dist, 0.0, 1.0);
        rgb *= 1.0 - 0.12 * (1.0 - v_uv.y);  // a soft bottom shade
    } else if (u_shape == 3) {  // empty slot: a dark disc with a rim
        alpha = fill(r - 1.0, px);
        rgb = mix(rgb, rgb * 1.6, fill(abs(r - 0.9) - 0.06, px));
    } else if (u_shape == 4) {  // ring
        alpha = fill(abs(r - 0.9) - 0.08, px);
    } else if (u_shape == 5 || u_shape == 6) {  // lit bulb with a white check or cross
        alpha = fill(r - 1.0, px);
        rgb *= 1.0 + 0.25 * clamp(0.6 - length(q - vec2(-0.35, 0.35)), 0.0, 1.0);
        float mark = u_shape == 5 ? min(segment(q, vec2(-0.48, 0.02), vec2(-0.14, -0.34)),
                                        segment(q, vec2(-0.14, -0.34), vec2(0.5, 0.34)))
                                  : min(segment(q, vec2(-0.4, -0.4), vec2(0.4, 0.4)),
                                        segment(q, vec2(-0.4, 0.4), vec2(0.4, -0.4)));
        rgb = mix(rgb, vec3(1.0), fill(mark - 0.14, px));
    } else if (u_shape == 7) {  // movement pad: a disc with a rim, a cross of arrows and a knob
        alpha = fill(r - 1.0, px) * 0.85;
        float rim = fill(abs(r - 0.94) - 0.04, px);
        float knob = fill(r - 0.3, px);
        vec2 a = abs(q);
        float arrows = (a.x < 0.1 && a.y > 0.45 && a.y < 0.8) || (a.y < 0.1 && a.x > 0.45 && a.x < 0.8) ? 1.0 : 0.0;
        rgb = mix(rgb, vec3(1.0), max(max(rim, knob * 0.8), arrows * 0.7));
    } else if (u_shape == 8) {  // jump key: a disc with an upward chevron above its label
        alpha = fill(r - 1.0, px);
        float chevron = min(segment(q, vec2(-0.35, 0.38), vec2(0.0, 0.68)), segment(q, vec2(0.0, 0.68), vec2(0.35, 0.38)));
        rgb = mix(rgb * (1.0 - 0.18 * r), vec3(1.0), max(fill(chevron - 0.07, px), fill(abs(r - 0.93) - 0.04, px)));
    } else if (u_shape == 9) {  // coin: a gold disc with a raised rim and a shine
        alpha = fill(r - 1.0, px);
        rgb *= 0.82 + 0.3 * fill(abs(r - 0.78) - 0.07, px);
        rgb = mix(rgb, vec3(1.0), 0.55 * fill(length(q - vec2(-0.32, 0.34)) - 0.18, px));
    } else if (u_shape == 10) {  // premium gem: a cut diamond with a lighter top facet
        float d = abs(q.x) + abs(q.y * 0.8);
        alpha = fill(d - 0.95, px);
        rgb *= q.y > 0.15 ? 1.25 : (q.x < 0.0 ? 0.95 : 0.8);
    } else if (u_shape == 12) {  // heart: its distance from two lobes over a point, with a shine
        vec2 h = vec2(abs(q.x), q.y) * 0.62 + vec2(0.0, 0.55);
        float d;
        if (h.x + h.y > 1.0) {
            d = length(h - vec2(0.25, 0.75)) - 0.3535534;
        } else {
            vec2 a = h - vec2(0.0, 1.0);
            vec2 b = h - 0.5 * max(h.x + h.y, 0.0);
            d = sqrt(min(dot(a, a), dot(b, b))) * sign(h.x - h.y);
        }
        alpha = fill(d / 0.62, px);
        rgb = mix(rgb, vec3(1.0), 0.45 * fill(length(q - vec2(-0.4, 0.35)) - 0.14, px));
    } else if (u_shape == 13) {  // gradient: u_color at the bottom to u_color2 at the top, eased in
        rgb = mix(u_color.rgb, u_color2.rgb, v_uv.y * v_uv.y);
    } else if (u_shape == 14) {  // picture: the texture as it is, alpha and all (the world held behind a shade)
        vec4 t = texture(u_texture, v_uv);
        rgb = t.rgb;
        alpha = t.a;
    } else if (u_shape == 11) {  // item icon: a round tile with a soft inner ring (its letter is drawn over it)
        alpha = fill(r - 1.0, px);
        rgb = mix(rgb * (1.0 - 0.2 * r), vec3(1.0), 0.5 * fill(abs(r - 0.86) - 0.04, px));
    }
    o_color = vec4(rgb, u_color.a * alpha);
}
)";

}  // namespace ju::render
