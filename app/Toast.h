#pragma once
// A short notice over the game (the desktop's answer to a share), drawn by the renderer after
// the UI: a dark rounded box near the top of the window with one or two lines of text. It is
// no scene object, so the game's finds, taps and state never see it.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/DrawList2D.h"

namespace engine { class FontStack; }

namespace app {

class Toast {
public:
    static constexpr double kSeconds = 4;

    explicit Toast(std::shared_ptr<engine::FontStack> fonts) : m_fonts(std::move(fonts)) {}

    // Shows the text from `now` (unscaled seconds) for kSeconds, replacing what was shown.
    void show(const std::string& text, double now);
    bool visible(double now) const { return !m_text.empty() && now >= m_from && now < m_from + kSeconds; }
    const std::string& text() const { return m_text; }

    // Adds the box and the glyphs to the list while the notice is visible.
    void draw(engine::DrawList2D& list, glm::ivec2 viewport, double now) const;

private:
    std::shared_ptr<engine::FontStack> m_fonts;
    std::string m_text;
    double m_from = 0;
};

} // namespace app
