/*
 * Caches a text layout and redoes it only when something it was made from has changed. The setters
 * compare first and raise m_dirty on a real change; refresh() tests that flag along with the box,
 * scale, font stack and atlas. layout() runs refresh() with the object's current placement, so
 * reading a size or line count may lay the text out.
 */
#include "engine/ui/UiText.h"

#include <cmath>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// A field left out of this comparison would make setStyle() ignore a change to that field alone.
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.hAlign == b.hAlign && a.vAlign == b.vAlign && a.wrap == b.wrap &&
           a.shrinkToFit == b.shrinkToFit && a.minSize == b.minSize && a.lineSpacing == b.lineSpacing;
}

} // namespace

void UiText::setText(std::string utf8) {
    if (utf8 == m_text) return;
    m_text = std::move(utf8);
    m_dirty = true;
}

void UiText::setStyle(const TextStyle& style) {
    if (sameStyle(style, m_style)) return;
    m_style = style;
    m_dirty = true;
}

const TextLayoutResult& UiText::layout() {
    auto* ui = world().system<UiSystem>();
    static const std::shared_ptr<FontStack> none;
    refresh(RectTransform::placementOf(object()), ui ? ui->fonts() : none);
    return m_layout;
}

float UiText::usedSize() {
    const TextLayoutResult& l = layout();
    return m_layoutScale > 0 ? l.usedSize / m_layoutScale : 0;
}

void UiText::setDetail(float largest) {
    // NaN fails the first test and infinity the second, so both become 1. A stored NaN would never
    // equal itself and would dirty the layout on each call.
    const float d = largest > 1 && std::isfinite(largest) ? largest : 1.0f;
    if (d == m_detail) return;
    m_detail = d;
    m_dirty = true;
}

bool UiText::refresh(const UiPlacement& place, const std::shared_ptr<FontStack>& fonts) {
    if (!fonts) {
        if (!m_warnedNoFonts) {
            world().log().warning("UiText '" + object().name() + "': no font stack set on the UI system; the text is not drawn");
            m_warnedNoFonts = true;
        }
        const bool had = !m_layout.glyphs.empty() || m_layoutFonts;
        m_layout = {};
        m_layoutFonts = nullptr;
        m_dirty = true;
        return had;
    }
    // With canvas scale 2 and detail 1.5 the scale is 3: a 100 by 40 rect gives a 300 by 120 box
    // and size 20 becomes 60, which usedSize() divides back to 20.
    const float scale = place.canvasScale * m_detail;
    const glm::vec2 box = place.rect.size() * scale;
    const Image* atlas = fonts->atlas().get();
    const glm::ivec2 atlasSize = atlas ? glm::ivec2(atlas->width, atlas->height) : glm::ivec2(0);
    const std::uint64_t atlasVersion = atlas ? atlas->version : 0;
    if (!m_dirty && box == m_layoutBox && scale == m_layoutScale && fonts.get() == m_layoutFonts &&
        atlas == m_layoutAtlas && atlasSize == m_layoutAtlasSize && atlasVersion == m_layoutAtlasVersion)
        return false;

    TextStyle pixelStyle = m_style;
    pixelStyle.size *= scale;
    pixelStyle.minSize *= scale;
    m_layout = scale > 0 ? fonts->layout(m_text, box, pixelStyle) : TextLayoutResult{};
    m_layoutBox = box;
    m_layoutScale = scale;
    m_layoutFonts = fonts.get();
    // Laying out may have grown the atlas; remember it as it is now, after this text's glyphs.
    atlas = fonts->atlas().get();
    // Keeping the state from before the layout would make the next call see a mismatch and lay out
    // again.
    m_layoutAtlas = atlas;
    m_layoutAtlasSize = atlas ? glm::ivec2(atlas->width, atlas->height) : glm::ivec2(0);
    m_layoutAtlasVersion = atlas ? atlas->version : 0;
    m_dirty = false;
    return true;
}

} // namespace engine
