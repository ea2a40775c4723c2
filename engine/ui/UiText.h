#pragma once
// UTF-8 text laid out in its object's rect with the UI system's font stack. The layout is made
// at window resolution (style sizes times the canvas scale) so glyphs stay sharp, and is redone
// only when the text, the style, the rect's pixel size, the font stack or its atlas changed (an
// atlas that grew or was repacked may have moved earlier glyphs).
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class UiText : public Component {
public:
    const std::string& text() const { return m_text; }
    void setText(std::string utf8);
    // Sizes in canvas units (at canvas scale 1 they are pixels).
    const TextStyle& style() const { return m_style; }
    void setStyle(const TextStyle& style);
    glm::vec4 colour() const { return m_colour; }
    void setColour(glm::vec4 c) { m_colour = c; }
    // An outline of `width` canvas units round every glyph and a drop shadow `shadowOffset`
    // below and to the side of it (canvas units, y up), both drawn under the glyphs in
    // `edgeColour`, so the text reads on any background. A transparent colour draws neither.
    struct Edge {
        glm::vec4 colour{0, 0, 0, 0};
        float width = 0;
        glm::vec2 shadowOffset{0, 0};
    };
    const Edge& edge() const { return m_edge; }
    void setEdge(const Edge& e) { m_edge = e; }
    // For a text an animation shows larger than its size (a pop): its glyphs are made at
    // `largest` times the size and drawn smaller, so that at its largest their edges are as
    // sharp as a text of that size, not a magnified one whose soft rim spills over its outline.
    // 1 (the default) makes them at the size; values below 1 count as 1.
    float detail() const { return m_detail; }
    void setDetail(float largest);
    // Texts let pointers through unless asked.
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool t) { m_raycastTarget = t; }

    // The layout for the object's current rect, brought up to date first. Glyph rectangles are
    // in window pixels relative to the rect's top-left; empty without a UI system or fonts.
    const TextLayoutResult& layout();
    // Shorthands on layout(): lines used, the font size after shrink-to-fit (canvas units), and
    // whether the text fits its rect.
    int lineCount() { return layout().lines; }
    float usedSize();
    bool fits() { return layout().fits; }

    // Brings the layout up to date for a placement and font stack; true when it was redone.
    // Called by the UI system while it builds the draw list.
    bool refresh(const UiPlacement& place, const std::shared_ptr<FontStack>& fonts);
    // The layout as last made, without bringing it up to date.
    const TextLayoutResult& currentLayout() const { return m_layout; }
    // The scale the current layout was made at: the canvas scale times the detail.
    float layoutScale() const { return m_layoutScale; }

private:
    std::string m_text;
    TextStyle m_style;
    glm::vec4 m_colour{1, 1, 1, 1};
    Edge m_edge;
    float m_detail = 1;
    bool m_raycastTarget = false;

    // What the current layout was made from.
    TextLayoutResult m_layout;
    bool m_dirty = true;
    glm::vec2 m_layoutBox{-1, -1};
    float m_layoutScale = 0;
    const FontStack* m_layoutFonts = nullptr;
    const Image* m_layoutAtlas = nullptr;
    glm::ivec2 m_layoutAtlasSize{0, 0};
    std::uint64_t m_layoutAtlasVersion = 0;
    bool m_warnedNoFonts = false;
};

} // namespace engine
