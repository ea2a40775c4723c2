/*
 * Opens one hidden SDL window with a GL 3.3 core context on the first call of get() and keeps both
 * until the program ends. The constructor stops at the first step that fails and records why,
 * which lets tests tell a missing display from a missing context. A test may switch the window to
 * a second context and has to give it back through destroySecondContext(), which makes the first
 * one current again.
 */
#include "GlTestContext.h"

#include <SDL.h>

namespace engine::test {

namespace {

constexpr int WindowWidth = 320;
constexpr int WindowHeight = 240;

// SDL keeps these attributes globally and reads them when a window or context is created, so they
// must be set before either.
void askForCore33(bool gles = false) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

} // namespace

GlTestContext& GlTestContext::get() {
    static GlTestContext context;
    return context;
}

GlTestContext::GlTestContext() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        m_noDisplay = true;
        m_problem = std::string("no display: SDL video does not start (") + SDL_GetError() + ")";
        return;
    }
    askForCore33();
    m_window = SDL_CreateWindow("render tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WindowWidth,
                                WindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m_window) {
        m_noDisplay = true;
        m_problem = std::string("no display: no window can be made (") + SDL_GetError() + ")";
        return;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) m_problem = std::string("no GL 3.3 core context: ") + SDL_GetError();
}

GlTestContext::~GlTestContext() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
}

glm::ivec2 GlTestContext::drawableSize() const {
    glm::ivec2 size{0, 0};
    if (m_window) SDL_GL_GetDrawableSize(m_window, &size.x, &size.y);
    return size;
}

void GlTestContext::makeCurrent() { SDL_GL_MakeCurrent(m_window, m_context); }

void GlTestContext::releaseCurrent() { SDL_GL_MakeCurrent(m_window, nullptr); }

void* GlTestContext::makeSecondContext(bool gles) {
    askForCore33(gles);
    // Without sharing, the second context sees none of the first one's objects, as after a real
    // context loss.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    void* second = SDL_GL_CreateContext(m_window); // made current by SDL
    // Puts the core 3.3 request back, or a GLES request would stay in force for contexts made
    // later.
    askForCore33();
    if (!second) {
        m_problem = SDL_GetError();
        makeCurrent();
    }
    return second;
}

void GlTestContext::destroySecondContext(void* context) {
    if (context) SDL_GL_DeleteContext(context);
    makeCurrent();
}

} // namespace engine::test
