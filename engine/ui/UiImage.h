#pragma once
// A rectangle filling its object's rect: a sprite or a plain colour, tinted, optionally with
// rounded corners. By default it takes pointer hits (raycastTarget).
#include <utility>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class UiImage : public Component {
public:
    // No sprite: a plain rectangle of the colour.
    const Sprite& sprite() const { return m_sprite; }
    void setSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    // Multiplies the sprite (RGBA, 0..1).
    glm::vec4 colour() const { return m_colour; }
    void setColour(glm::vec4 c) { m_colour = c; }
    // Corner radius in canvas units; negative values count as 0.
    float cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(float r) { m_cornerRadius = r > 0 ? r : 0; }
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool t) { m_raycastTarget = t; }
    // Shrinks the drawn rect to the sprite's aspect ratio, centred (hits still use the full rect).
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool p) { m_preserveAspect = p; }
    // A second tint owned by a Button on the object (normal / pressed / disabled), kept apart
    // from the colour so that the game can still set the colour freely.
    glm::vec4 stateTint() const { return m_stateTint; }
    void setStateTint(glm::vec4 t) { m_stateTint = t; }

    // Colour, state tint and a group alpha combined.
    glm::vec4 finalColour(float groupAlpha) const;
    // The rect actually drawn for the object's rect (differs only with preserveAspect).
    UiRect drawnRect(const UiRect& objectRect) const;

private:
    Sprite m_sprite;
    glm::vec4 m_colour{1, 1, 1, 1};
    glm::vec4 m_stateTint{1, 1, 1, 1};
    float m_cornerRadius = 0;
    bool m_raycastTarget = true;
    bool m_preserveAspect = false;
};

} // namespace engine
