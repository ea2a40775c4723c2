// libepoxy for the GL renderer, opened on the first GL call. Each GL entry point is a function
// pointer variable of libepoxy's (glClear is epoxy_glClear); this program defines its own, each
// first pointing at a forward that opens libepoxy, takes over every pointer's value from the
// library's own and calls on. A GL call not listed here fails to link: add it.
#include <epoxy/gl.h>

#include "engine/desktop/ondemand/ForwardedCall.h"

#define EPOXY_GL_CALLS(X) \
    X(glActiveTexture) \
    X(glAttachShader) \
    X(glBeginQuery) \
    X(glBindBuffer) \
    X(glBindFramebuffer) \
    X(glBindRenderbuffer) \
    X(glBindTexture) \
    X(glBindVertexArray) \
    X(glBlendFuncSeparate) \
    X(glBufferData) \
    X(glBufferSubData) \
    X(glCheckFramebufferStatus) \
    X(glClear) \
    X(glClearColor) \
    X(glCompileShader) \
    X(glCreateProgram) \
    X(glCreateShader) \
    X(glCullFace) \
    X(glDeleteBuffers) \
    X(glDeleteFramebuffers) \
    X(glDeleteProgram) \
    X(glDeleteQueries) \
    X(glDeleteRenderbuffers) \
    X(glDeleteShader) \
    X(glDeleteTextures) \
    X(glDeleteVertexArrays) \
    X(glDepthFunc) \
    X(glDepthMask) \
    X(glDisable) \
    X(glDrawArrays) \
    X(glDrawElementsInstanced) \
    X(glEnable) \
    X(glEnableVertexAttribArray) \
    X(glEndQuery) \
    X(glFramebufferRenderbuffer) \
    X(glFrontFace) \
    X(glGenBuffers) \
    X(glGenFramebuffers) \
    X(glGenQueries) \
    X(glGenRenderbuffers) \
    X(glGenTextures) \
    X(glGenVertexArrays) \
    X(glGetError) \
    X(glGetGraphicsResetStatus) \
    X(glGetGraphicsResetStatusARB) \
    X(glGetGraphicsResetStatusEXT) \
    X(glGetGraphicsResetStatusKHR) \
    X(glGetIntegerv) \
    X(glGetProgramInfoLog) \
    X(glGetProgramiv) \
    X(glGetQueryObjectui64v) \
    X(glGetShaderInfoLog) \
    X(glGetShaderiv) \
    X(glGetString) \
    X(glGetUniformLocation) \
    X(glLinkProgram) \
    X(glPixelStorei) \
    X(glReadPixels) \
    X(glRenderbufferStorage) \
    X(glScissor) \
    X(glShaderSource) \
    X(glTexImage2D) \
    X(glTexParameteri) \
    X(glUniform1f) \
    X(glUniform1i) \
    X(glUniform2f) \
    X(glUniform3fv) \
    X(glUniform4f) \
    X(glUniformMatrix4fv) \
    X(glUseProgram) \
    X(glVertexAttribDivisor) \
    X(glVertexAttribPointer) \
    X(glViewport) \

namespace {

void takeOverPointers();

// The first call through a pointer: every pointer takes libepoxy's value, then this call goes on.
template <auto* Pointer, typename R, typename... A>
R GLAPIENTRY firstCall(A... args) {
    takeOverPointers();
    return (*Pointer)(args...);
}

template <auto* Pointer, typename R, typename... A>
constexpr auto firstCallThrough(R(GLAPIENTRY*)(A...)) {
    return &firstCall<Pointer, R, A...>;
}

} // namespace

#define EPOXY_DEFINE_POINTER(name) \
    decltype(epoxy_##name) epoxy_##name = firstCallThrough<&epoxy_##name>(decltype(epoxy_##name){});
EPOXY_GL_CALLS(EPOXY_DEFINE_POINTER)

namespace {

void takeOverPointers() {
    auto& library = engine::OnDemandLibrary::epoxy();
#define EPOXY_TAKE_OVER(name) \
    epoxy_##name = *static_cast<decltype(epoxy_##name)*>(library.symbol("epoxy_" #name));
    EPOXY_GL_CALLS(EPOXY_TAKE_OVER)
}

} // namespace

#define EPOXY_CALL(ret, name, params, args) QUORVANE_FORWARD(engine::OnDemandLibrary::epoxy(), ret, name, params, args)

EPOXY_CALL(int, epoxy_gl_version, (void), ())
EPOXY_CALL(bool, epoxy_is_desktop_gl, (void), ())
EPOXY_CALL(bool, epoxy_has_gl_extension, (const char* extension), (extension))
