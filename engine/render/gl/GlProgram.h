#pragma once
// A linked GLSL program. Sources are written without a #version line; the one header for the
// current context (desktop GL 3.3 core or GLES 3.0) is prepended here, so the same shader text
// serves both.
#include <string>
#include <string_view>

#include "engine/render/gl/GlApi.h"

namespace engine {

class Log;

// "#version 330 core" on desktop GL, "#version 300 es" with highp floats and ints on GLES.
std::string glslHeader(bool gles);

class GlProgram {
public:
    // Compiles and links; on failure logs the compiler's message and stays invalid.
    GlProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, Log& log);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return m_program != 0; }
    GLuint id() const { return m_program; }
    // Location of a uniform; -1 (which GL ignores) when the compiler dropped it.
    GLint uniform(const char* name) const { return glGetUniformLocation(m_program, name); }
    // The context is gone: forget the program without deleting it.
    void abandon() { m_program = 0; }

private:
    GLuint m_program = 0;
};

} // namespace engine
