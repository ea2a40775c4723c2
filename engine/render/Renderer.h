#pragma once
// What game and UI code see of a renderer, whichever backend runs: the GL one or the headless one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"

namespace engine {

class SceneObject;
class World;

// Appends screen-space quads for this frame; viewport is the drawable size in pixels.
using OverlayProvider = std::function<void(DrawList2D&, glm::ivec2 viewport)>;

class Renderer : public EngineSystem {
public:
    using OverlayId = std::uint64_t;

    // Registers a provider called every frame, in registration order; its quads are drawn over
    // the 3D scene. An empty provider is ignored.
    OverlayId addOverlay(OverlayProvider provider);
    // Unregisters it; safe from inside a provider and for ids already removed.
    void removeOverlay(OverlayId id);
    std::size_t overlayCount() const;

    // Drawable size in pixels, set by the window owner (on start and on every resize).
    virtual void setViewportSize(glm::ivec2 size);
    glm::ivec2 viewportSize() const { return m_viewport; }

    // Renders the active parts of subject's subtree alone, seen from the pose with this vertical
    // field of view, onto the background, into a new w x h image (for shop pictures).
    virtual std::shared_ptr<Image> renderToImage(World& world, SceneObject& subject, const CameraPose& pose,
                                                 float fieldOfView, int width, int height,
                                                 glm::vec4 background) = 0;

    // Whether renderToImage draws the subject; the headless renderer only fills the background,
    // so callers can hand out a small stand-in instead of building what would not be seen.
    virtual bool drawsPictures() const { return true; }

    // The start-up picture: the window filled with one colour, drawn as soon as the window is up
    // and before anything of the game is loaded, so that a player sees the game at once instead
    // of an empty window. It is not a frame (framesRendered() leaves it out); the window's owner
    // swaps it.
    void drawStartPicture(glm::vec4 colour);
    // The colour of the start-up picture, once one was drawn.
    std::optional<glm::vec4> startPicture() const { return m_startPicture; }

    // Frames drawn so far.
    std::uint64_t framesRendered() const { return m_frames; }
    // The overlay quads of the last frame, in draw order.
    const DrawList2D& lastOverlay() const { return m_overlay; }

protected:
    // Clears the overlay list and lets every provider fill it.
    const DrawList2D& collectOverlays();
    void countFrame() { ++m_frames; }
    // Fills the whole viewport with the colour (the start-up picture); nothing else is drawn.
    // A renderer without a window (the headless one) has nothing to fill.
    virtual void fillWindow(glm::vec4 colour) { (void)colour; }

private:
    struct Entry {
        OverlayId id;
        OverlayProvider provider;
    };
    std::vector<Entry> m_overlays;
    OverlayId m_nextId = 1;
    bool m_collecting = false;
    DrawList2D m_overlay;
    glm::ivec2 m_viewport{0, 0};
    std::uint64_t m_frames = 0;
    std::optional<glm::vec4> m_startPicture;
};

} // namespace engine
