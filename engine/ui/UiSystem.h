#pragma once
// The UI system: holds the font stack, turns the frame's pointer events into button presses,
// releases, clicks and scroll drags, and builds the 2D draw list of every canvas.
//
// Draw order is hierarchy pre-order under each canvas (later on top); canvases go by sort
// order, then hierarchy order. Hits pick the top-most active raycast target in that order: an
// inactive object hides its whole subtree, a UiGroup that does not block raycasts lets hits
// through its subtree, and scroll lists clip their children for hits as for drawing. A hit
// goes to the nearest Button (and the nearest ScrollList) at or above the object that was hit.
#include <cstdint>
#include <map>
#include <utility>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class Button;
class Canvas;
class RectTransform;
class ScrollList;
class SceneObject;
class UiImage;
class UiText;
class World;

// One active UI object as the system sees it this frame.
struct UiNode {
    SceneObject* object = nullptr;
    UiPlacement place;
    float alpha = 1;            // product of the enabled UiGroup alphas on the way down
    bool raycastable = true;    // no UiGroup on the way lets hits through
    bool clipped = false;       // under a scroll list: only `clip` shows and takes hits
    UiRect clip;                // window pixels (min top-left)
};

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(std::shared_ptr<FontStack> fonts = nullptr) : m_fonts(std::move(fonts)) {}

    // The font stack texts are laid out with (nullptr: texts are not drawn, one log line).
    const std::shared_ptr<FontStack>& fonts() const { return m_fonts; }
    void setFonts(std::shared_ptr<FontStack> fonts) { m_fonts = std::move(fonts); }

    // Dispatches the frame's pointer events (window pixels) to buttons and scroll lists, then
    // moves and activates the focus with the frame's keys.
    void pointerEvents(World& world) override;
    // The font stack's atlas back to its first size.
    std::size_t trimMemory(World&) override { return m_fonts ? m_fonts->trimMemory() : 0; }

    // Replaces the list's contents with the quads of every active image and text, in draw order.
    // Glyphs are alpha-only quads on the font stack's atlas.
    void buildDrawList(World& world, DrawList2D& list);
    // The top-most active raycast target under a window pixel, or nullptr.
    SceneObject* hitTest(World& world, glm::vec2 windowPixel) const;
    // The same among nodes collected this frame.
    static SceneObject* hitTestNodes(const std::vector<UiNode>& nodes, glm::vec2 windowPixel);
    // The keyboard and controller focus (see UiFocus).
    UiFocus& focus() { return m_focus; }
    const UiFocus& focus() const { return m_focus; }
    // Every active object under an enabled canvas, in draw order, with its placement.
    std::vector<UiNode> collect(World& world) const;
    // The same into a list it clears first (a reused one allocates nothing once grown).
    void collectInto(World& world, std::vector<UiNode>& out) const;

    // The button a pointer is pressing (nullptr: none, or the pointer is up).
    Button* pressedBy(int pointer) const;
    // Whether the pointer is down and dragging a scroll list.
    bool dragging(int pointer) const;

private:
    struct PointerState {
        Ref<Button> button;         // read as null once the object is removed
        Ref<ScrollList> scroll;
        glm::vec2 downAt{0, 0};
        glm::vec2 lastAt{0, 0};
        bool dragging = false;
    };

    void pointerDown(World& world, int pointer, glm::vec2 at);
    void pointerMove(int pointer, glm::vec2 at);
    void pointerUp(World& world, int pointer, glm::vec2 at);
    void wheel(World& world, glm::vec2 at, float steps);
    // The live top-level canvases (not inside another) by sort order, ties in hierarchy order.
    // The hierarchy order is worked out again only when the world's canvases or hierarchy changed.
    const std::vector<Canvas*>& canvasesInDrawOrder(World& world) const;
    // What the walk needs of an object's components, found by casts once and kept for the next
    // walks while the object (by id: ids are never reused) has as many components (they are
    // only ever added). Whether each is enabled is read at every walk.
    struct Facets {
        std::uint64_t id = 0;
        std::size_t components = 0;
        const Canvas* canvas = nullptr;
        const RectTransform* rect = nullptr;
        const ScrollList* scroll = nullptr;
        // By component index, for the first 64: which are groups, images and texts (any after
        // those are found by casts at each walk).
        std::uint64_t groups = 0, images = 0, texts = 0;
        bool holds(const SceneObject& o) const;
    };
    static Facets facetsOf(const SceneObject& o);
    // The walk; with `kept`, the facets of the last walk into the same list, by place in it,
    // are used where they still hold, and the list ends up holding those of `out`'s nodes.
    void collectInto(World& world, std::vector<UiNode>& out, std::vector<Facets>* kept) const;
    void visit(const SceneObject& o, const UiPlacement& parent, UiNode inherited, std::vector<UiNode>& out,
               std::vector<Facets>* kept) const;
    void addImage(const UiNode& node, const UiImage& image, DrawList2D& list) const;
    void addText(const UiNode& node, const UiText& text, DrawList2D& list) const;

    std::shared_ptr<FontStack> m_fonts;
    std::map<int, PointerState> m_pointers;
    UiFocus m_focus;
    bool m_warnedNoFonts = false;
    bool m_warnedEmptyWindow = false;

    // Reused every frame, so that a steady frame allocates nothing.
    mutable std::vector<Canvas*> m_inHierarchyOrder;
    mutable std::vector<Canvas*> m_inDrawOrder;
    mutable std::uint64_t m_canvasesVersion = ~std::uint64_t{0};
    mutable std::uint64_t m_hierarchyVersion = ~std::uint64_t{0};
    mutable const World* m_orderedWorld = nullptr;
    std::vector<UiNode> m_nodes;       // the draw list's
    std::vector<UiNode> m_focusNodes;  // the focus's, in the update
    std::vector<Facets> m_nodeFacets;  // of m_nodes, by place
    std::vector<Facets> m_focusFacets; // of m_focusNodes, by place
    std::vector<std::pair<const UiNode*, UiText*>> m_texts;
};

} // namespace engine
