#pragma once
// Shader programs. Every shader is written once in the subset that GLSL 3.30 core and GLSL ES 3.00
// share; only the version header in front of it differs, so the phone build compiles the same text.

#include "render/gl.h"

#include <string>
#include <string_view>

namespace ju::render {

enum class GlslDialect {
    Core330,  ///< desktop OpenGL 3.3 core
    Es300,    ///< OpenGL ES 3.0
};

/// the version line (and default precision) each dialect needs in front of a shader
std::string_view glslHeader(GlslDialect dialect);

/// A linked program; empty (id 0) when compiling or linking failed, with the log in `error`.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(GlslDialect dialect, std::string_view vertex, std::string_view fragment, std::string* error);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept : m_id(other.m_id) { other.m_id = 0; }
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    GLint uniform(const char* name) const { return glGetUniformLocation(m_id, name); }

private:
    GLuint m_id = 0;
};

// The game's shader sources (without version headers), kept here so tests can compile them
// in both dialects.
extern const char* const k_sceneVertexShader;
extern const char* const k_sceneFragmentShader;
extern const char* const k_uiVertexShader;
extern const char* const k_uiFragmentShader;

}  // namespace ju::render
