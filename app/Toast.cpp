/*
 * Holds one message with the time it was shown, and while it is visible adds a rounded panel and
 * the laid-out glyphs to a 2D draw list. A new message replaces the old one and restarts its time.
 * The caller passes the time in, so showing and drawing have to use the same clock.
 */
#include "app/Toast.h"

#include <algorithm>

#include "engine/ui/TextLayout.h"

namespace app {

void Toast::show(const std::string& text, double now) {
    m_text = text;
    m_from = now;
}

void Toast::draw(engine::DrawList2D& list, glm::ivec2 viewport, double now) const {
    if (!visible(now) || !m_fonts || viewport.x <= 0 || viewport.y <= 0) return;
    // Sized by the shorter side, so it reads the same in portrait and landscape; as tall as its
    // lines, near the top, where the screens keep their titles clear.
    const float unit = static_cast<float>(std::min(viewport.x, viewport.y));
    const float pad = unit * 0.025f;
    // At 1080 x 1920 the unit is 1080 and the padding 27, so the text box is 972 - 54 = 918 wide
    // and 151.2 high.
    const glm::vec2 textBox{static_cast<float>(viewport.x) * 0.9f - 2 * pad, unit * 0.14f};
    engine::TextStyle style;
    style.size = unit * 0.035f;
    style.vAlign = engine::VAlign::Top;
    style.shrinkToFit = true;
    style.minSize = std::max(8.0f, unit * 0.015f);
    const engine::TextLayoutResult layout = m_fonts->layout(m_text, textBox, style);
    const auto* atlas = m_fonts->atlas().get();

    // The width is fixed, while the height follows the laid-out lines up to the text box's height.
    const glm::vec2 box{textBox.x + 2 * pad, std::min(layout.extent.y, textBox.y) + 2 * pad};
    const glm::vec2 topLeft{(static_cast<float>(viewport.x) - box.x) * 0.5f, static_cast<float>(viewport.y) * 0.03f};
    engine::Quad2D back;
    back.corners[0] = topLeft;
    back.corners[1] = topLeft + glm::vec2(box.x, 0);
    back.corners[2] = topLeft + box;
    back.corners[3] = topLeft + glm::vec2(0, box.y);
    back.colour = {0.05f, 0.06f, 0.1f, 0.85f};
    back.size = box;
    back.cornerRadius = pad;
    // Added before the glyphs, so the text comes after its background in the list.
    list.quads.push_back(back);

    if (!atlas) return;
    // Glyph positions count from the text box's corner, which lies one padding inside the panel.
    const glm::vec2 origin = topLeft + glm::vec2(pad);
    for (const engine::PlacedGlyph& g : layout.glyphs) {
        engine::Quad2D q;
        q.corners[0] = origin + g.min;
        q.corners[1] = origin + glm::vec2(g.max.x, g.min.y);
        q.corners[2] = origin + g.max;
        q.corners[3] = origin + glm::vec2(g.min.x, g.max.y);
        q.uv[0] = g.uvMin;
        q.uv[1] = {g.uvMax.x, g.uvMin.y};
        q.uv[2] = g.uvMax;
        q.uv[3] = {g.uvMin.x, g.uvMax.y};
        q.texture = atlas;
        q.alphaOnly = true;
        q.size = g.max - g.min;
        list.quads.push_back(q);
    }
}

} // namespace app
