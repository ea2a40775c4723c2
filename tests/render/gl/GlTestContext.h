#pragma once
// Test helper: one hidden SDL window with a GL 3.3 core context for the whole test program.
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine::test {

class GlTestContext {
public:
    // Made on first use.
    static GlTestContext& get();
    ~GlTestContext();

    // No display at all (SDL video cannot start or no window can be made): windowed tests skip.
    bool noDisplay() const { return m_noDisplay; }
    // A display, but no GL 3.3 core context: windowed tests fail with this message.
    bool ready() const { return m_context != nullptr; }
    const std::string& problem() const { return m_problem; }

    glm::ivec2 drawableSize() const;
    void makeCurrent();
    // Leaves no context current (as after a context loss).
    void releaseCurrent();
    // A second, independent context on the same window, made current: GL 3.3 core, or
    // GLES 3.0 when asked (nullptr on failure; the first context is then current again).
    void* makeSecondContext(bool gles = false);
    void destroySecondContext(void* context);

private:
    GlTestContext();
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_noDisplay = false;
    std::string m_problem;
};

} // namespace engine::test
