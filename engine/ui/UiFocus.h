#pragma once
// Playing without a pointer: a focus that moves between the buttons on show with the arrow keys
// (and so the controller's d-pad) by where they are on screen, and Enter (and so the
// controller's south button) to activate the focused one exactly as a tap on its centre would.
// A button counts when it is active, interactable, focusable and a tap on its centre would reach
// it (nothing covers it), so a dialog's buttons are the only ones while it is up. When the
// focused button goes, the focus moves to a preferred button on show, else the first in draw
// order. Buttons in a scroll list count also when scrolled out of view; from one of them the
// arrows go on through the same list before they leave it, and moving onto one scrolls it into
// view (to the list's end when that is less than a row further).
// A ring is drawn around the focused button once keys are in use; a pointer press hides it.
// Owned and driven by the UI system.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class Button;
class SceneObject;
class World;
struct UiNode;

class UiFocus {
public:
    enum class Direction { Left, Right, Up, Down };
    // The pointer number a focus activation presses with (no finger or mouse has it).
    static constexpr int kPointer = -100;

    // The rect (window bounds) next to rects[from] in the direction, among those whose centre
    // lies beyond from's centre that way: the nearest of those in line with it (overlapping or
    // touching it sideways), else the one with the least distance along the way plus twice the
    // sideways gap. Ties go to the earlier one. -1 when there is none, or `from` is not an
    // index of the list.
    static int neighbour(const std::vector<UiRect>& rects, int from, Direction d);

    // One frame: takes the arrow keys and Enter, keeps the focus on a button that counts.
    void update(World& world, const std::vector<UiNode>& nodes);
    // Adds the ring's quads (on top of everything) when it is shown.
    void appendRing(const std::vector<UiNode>& nodes, DrawList2D& list) const;

    // The focused button's object (null: none on show).
    SceneObject* focused() const { return m_focused.get(); }
    // Whether the ring is drawn.
    bool ringShown() const { return m_ringShown && !m_suspended && m_focused; }
    // While suspended (the arrow keys steer the car) keys do nothing here and no ring shows.
    void setSuspended(bool suspended) { m_suspended = suspended; }
    bool suspended() const { return m_suspended; }
    void setRingColour(glm::vec4 colour) { m_ringColour = colour; }

private:
    struct Candidate {
        const UiNode* node;
        Button* button;
        UiRect bounds;
    };
    std::vector<Candidate> candidates(World& world, const std::vector<UiNode>& nodes) const;
    static void scrollIntoView(const UiNode& node);

    ObjectRef m_focused;
    bool m_ringShown = false;
    bool m_suspended = false;
    glm::vec4 m_ringColour{1.0f, 0.86f, 0.24f, 1.0f};
};

} // namespace engine
