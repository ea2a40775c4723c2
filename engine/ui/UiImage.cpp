/*
 * Works out an image's final tint and, when the aspect is preserved, the centred part of its rect
 * that is drawn.
 */
#include "engine/ui/UiImage.h"

#include <cmath>

namespace engine {

glm::vec4 UiImage::finalColour(float groupAlpha) const {
    glm::vec4 c = m_colour * m_stateTint;
    c.a *= groupAlpha;
    return c;
}

UiRect UiImage::drawnRect(const UiRect& objectRect) const {
    if (!m_preserveAspect || !m_sprite) return objectRect;
    // A sprite mirrored through its uvs has uvMax below uvMin; abs keeps its pixel size positive.
    const glm::vec2 uvSize = glm::abs(m_sprite.uvMax - m_sprite.uvMin);
    const glm::vec2 spritePixels = glm::vec2(m_sprite.image->width, m_sprite.image->height) * uvSize;
    const glm::vec2 box = objectRect.size();
    if (!(spritePixels.x > 0 && spritePixels.y > 0 && box.x > 0 && box.y > 0)) return objectRect;
    const float spriteAspect = spritePixels.x / spritePixels.y;
    glm::vec2 drawn = box;
    // A 200x100 sprite in a 300x100 box: 3 > 2, so the width drops to 200.
    if (box.x / box.y > spriteAspect) drawn.x = box.y * spriteAspect; // too wide: bars left and right
    else drawn.y = box.x / spriteAspect;                              // too tall: bars above and below
    const glm::vec2 c = objectRect.center();
    return {c - drawn * 0.5f, c + drawn * 0.5f};
}

} // namespace engine
