/*
 * Builds a GL program from two shader bodies: each gets the header for the current context, is
 * compiled, and the pair is linked. The id is stored only after the link succeeds, so a failure at
 * any step leaves the object invalid, with the driver's message in the log. A context must be
 * current during construction, and during destruction too unless abandon() was called first.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminating null, so 1 means an empty message and 0 means no log at
    // all.
    if (length <= 1) return "(no message)";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint compile(GLenum type, const std::string& source, std::string_view name, Log& log) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log.error("Renderer: " + std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                  " shader does not compile: " + infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::string glslHeader(bool gles) {
    // highp: glyph and scene texture coordinates, the overlay's pixel distances (up to the
    // window's size) and world positions need more than half floats; ES 3.0 guarantees highp in
    // fragment shaders. Samplers keep their default (lowp) precision, enough for 8-bit texels.
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

GlProgram::GlProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, Log& log) {
    const std::string header = glslHeader(!gl::isDesktop());
    GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertexBody), name, log);
    GLuint fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), name, log);
    // Both stages are compiled before this test, so errors in both reach the log in one run.
    // glDeleteShader ignores 0, so the stage that did compile is freed without asking which it
    // was.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs); // flagged; freed with the program
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        log.error("Renderer: " + std::string(name) + " shaders do not link: " + infoLog(program, true));
        glDeleteProgram(program);
        return;
    }
    m_program = program;
}

GlProgram::~GlProgram() {
    // After abandon() the id is 0 and no GL call is made.
    if (m_program) glDeleteProgram(m_program);
}

} // namespace engine
