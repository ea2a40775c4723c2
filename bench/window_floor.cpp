// The floor under the game's windowed start and memory: what any SDL2 and OpenGL program pays
// on this machine before it does anything of its own. It opens a window as the game's
// DesktopWindow does (540 x 960, resizable, high-DPI, a robust forward-compatible 3.3 core context
// with 24 depth and 8 stencil bits, no sRGB surface), compiles and links one trivial shader
// pair, draws one triangle, swaps once and exits. scripts/bench launches it in turn with the game
// and prints the game's start and peak memory as this floor plus the game's own cost.
//
//   window_floor            exit 0 after the frame was shown; 1, with the reason, when it was not
//
// It links SDL2 and libepoxy only: none of the game, so nothing of the game's start is in it.
#include <cstdio>

#include <SDL.h>
#include <epoxy/gl.h>

namespace {

constexpr const char* kVertex = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(0.0, 0.5));
void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(1.0, 0.6, 0.2, 1.0); }
)";

int fail(const char* what) {
    std::fprintf(stderr, "window_floor: %s (%s)\n", what, SDL_GetError());
    return 1;
}

GLuint compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    return ok ? s : 0;
}

// Everything between SDL's start and its end; the window and context go before SDL_Quit.
int drawOneFrame(SDL_Window* window) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG | SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        // As the game does when the driver has no robust context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
        gl = SDL_GL_CreateContext(window);
    }
    if (!gl) return fail("no OpenGL 3.3 core context");
    SDL_GL_SetSwapInterval(0);
    // One pump, as the game's first frame does: the window is mapped and its events read.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    int result = 0;
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment);
    const GLuint program = glCreateProgram();
    GLint linked = 0;
    if (vs && fs) {
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
    }
    if (linked) {
        GLuint vao = 0;
        glGenVertexArrays(1, &vao); // a core context draws nothing without one
        glBindVertexArray(vao);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
        glFinish(); // shown, not only queued
        glDeleteVertexArrays(1, &vao);
    } else {
        std::fprintf(stderr, "window_floor: the trivial shader pair did not compile or link\n");
        result = 1;
    }
    glDeleteProgram(program);
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    SDL_GL_DeleteContext(gl);
    return result;
}

} // namespace

int main(int, char**) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("no display");
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    int result = 1;
    if (window) {
        result = drawOneFrame(window);
        SDL_DestroyWindow(window);
    } else {
        fail("no window");
    }
    SDL_Quit();
    return result;
}
