/*
 * Moves a button focus with the keys, using the UI nodes of the current frame. Each update gathers
 * the buttons that can be reached, keeps or replaces the focused one, applies the arrow keys by
 * on-screen geometry and then lets Enter press the result. Between frames only the focused object
 * and the ring flag carry over; the candidates point into the node list and last for one update.
 * appendRing draws from the same kind of node list and changes no state.
 */
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Ring thickness in canvas units: a bright band with a dark rim outside it, visible on any colour.
constexpr float kRingWidth = 8;
constexpr float kRimWidth = 4;
// From the button outwards: gap 6, band 8, rim 4, so the rim ends 18 canvas units outside the
// button.
constexpr float kRingGap = 6;

// Starts at the parent, so an object is not inside its own list. The walk ends at the first
// canvas, which keeps a list outside a nested canvas from counting.
ScrollList* scrollListAbove(const SceneObject* o) {
    for (const SceneObject* p = o->parent(); p; p = p->parent()) {
        if (auto* list = p->getComponent<ScrollList>(); list && list->enabled()) return list;
        if (p->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// Unlike the list search this starts at the object itself, and it passes over disabled buttons to
// an enabled one further up.
Button* nearestButton(SceneObject* o) {
    for (; o; o = o->parent()) {
        if (auto* b = o->getComponent<Button>(); b && b->enabled()) return b;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// The window rect of a scroll list's viewport, from the nodes.
const UiNode* nodeOf(const std::vector<UiNode>& nodes, const SceneObject* o) {
    for (const UiNode& n : nodes)
        if (n.object == o) return &n;
    return nullptr;
}

} // namespace

int UiFocus::neighbour(const std::vector<UiRect>& rects, int from, Direction d) {
    if (from < 0 || from >= static_cast<int>(rects.size())) return -1;
    const UiRect& a = rects[static_cast<std::size_t>(from)];
    const bool horizontal = d == Direction::Left || d == Direction::Right;
    // Window y grows downwards, so Down is the positive direction. With the sign applied, a larger
    // distance is further along the way for all four directions.
    const float sign = d == Direction::Right || d == Direction::Down ? 1.0f : -1.0f;
    const int along = horizontal ? 0 : 1, across = horizontal ? 1 : 0;
    // Those in line with it (overlapping, or touching, sideways) come first; among the rest the
    // sideways gap counts twice.
    int best = -1, bestInLine = -1;
    float bestScore = std::numeric_limits<float>::infinity(), bestInLineDistance = bestScore;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const UiRect& b = rects[i];
        const float distance = (b.center()[along] - a.center()[along]) * sign;
        // Half a pixel of slack keeps rounding from making buttons of one row count as above or
        // below each other; it also drops everything behind.
        if (distance <= 0.5f) continue;
        // Zero when the two overlap or touch sideways, otherwise the space between their facing
        // edges.
        const float gap = std::max({0.0f, b.min[across] - a.max[across], a.min[across] - b.max[across]});
        if (gap == 0 && distance < bestInLineDistance) {
            bestInLineDistance = distance;
            bestInLine = static_cast<int>(i);
        }
        // A rect 100 along with a gap of 30 scores 160 and loses to one 120 along with a gap of
        // 10, which scores 140. The strict comparison keeps the earlier one on a tie.
        const float score = distance + 2 * gap;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return bestInLine >= 0 ? bestInLine : best;
}

std::vector<UiFocus::Candidate> UiFocus::candidates(World& world, const std::vector<UiNode>& nodes) const {
    std::vector<Candidate> out;
    const glm::vec2 screen = glm::vec2(world.app().screenSize());
    auto reaches = [&](glm::vec2 at, const SceneObject& target) {
        SceneObject* hit = UiSystem::hitTestNodes(nodes, at);
        return hit && (hit == &target || hit->isDescendantOf(target));
    };
    for (const UiNode& n : nodes) {
        Button* b = n.object->getComponent<Button>();
        if (!b || !b->enabled() || !b->interactable() || !b->focusable()) continue;
        const UiRect bounds = n.place.windowBounds();
        const glm::vec2 c = bounds.center();
        if (ScrollList* list = scrollListAbove(n.object)) {
            // Scrolled out of view still counts, as long as the list itself can be reached.
            const UiNode* view = nodeOf(nodes, &list->object());
            if (!view) continue;
            // A tap on this centre would land outside the clip, so the centre of the viewport is
            // tested instead. A dialog covering that point rules out the list's hidden buttons
            // too.
            if (n.clipped && !n.clip.contains(c)) {
                if (!reaches(view->place.windowBounds().center(), list->object())) continue;
                out.push_back({&n, b, bounds});
                continue;
            }
        }
        if (!(c.x >= 0 && c.y >= 0 && c.x < screen.x && c.y < screen.y)) continue;
        SceneObject* hit = UiSystem::hitTestNodes(nodes, c);
        // The topmost hit may be a label or image inside the button, so the hit is traced up to
        // its button before comparing.
        if (!hit || nearestButton(hit) != b) continue;
        out.push_back({&n, b, bounds});
    }
    return out;
}

void UiFocus::scrollIntoView(const UiNode& node) {
    ScrollList* list = scrollListAbove(node.object);
    if (!list || !node.clipped) return;
    const UiRect r = node.place.windowBounds();
    const float scale = node.place.canvasScale > 0 ? node.place.canvasScale : 1;
    // Window y grows downwards; a positive scroll moves the content up.
    const float height = r.size().y / scale;
    if (r.min.y < node.clip.min.y) {
        // Negative, since the content has to move down. Window pixels are divided by the canvas
        // scale because the list scrolls in canvas units.
        list->scrollBy(-(node.clip.min.y - r.min.y) / scale);
        // Within a row of the top: all the way, so the list's head shows too.
        if (list->scrollPosition() < height) list->setScrollPosition(0);
    } else if (r.max.y > node.clip.max.y) {
        list->scrollBy((r.max.y - node.clip.max.y) / scale);
        // The same at the lower end: with a row 80 high, maxScroll 500 and position 450, the
        // remaining 50 is less than a row, so the list goes to 500.
        if (list->maxScroll() - list->scrollPosition() < height) list->setScrollPosition(list->maxScroll());
    }
}

void UiFocus::update(World& world, const std::vector<UiNode>& nodes) {
    const Input& in = world.input();
    for (const PointerEvent& e : in.pointerEvents())
        if (e.type == PointerEvent::Type::Down) m_ringShown = false;
    // Comes after the pointer check, so a press hides the ring even while suspended; the focused
    // object stays as it was.
    if (m_suspended) return;

    const std::vector<Candidate> all = candidates(world, nodes);
    int current = -1;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].node->object == m_focused.get()) current = static_cast<int>(i);
    // The focused button went away or was covered: a preferred one on show, else the first.
    if (current < 0 && !all.empty()) {
        current = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].button->focusPreferred()) {
                current = static_cast<int>(i);
                break;
            }
    }
    m_focused = current < 0 ? ObjectRef() : ObjectRef(all[static_cast<std::size_t>(current)].node->object);
    if (current < 0) return;

    struct Move { Key key; Direction d; };
    static constexpr Move kMoves[] = {{Key::Left, Direction::Left}, {Key::Right, Direction::Right},
                                      {Key::Up, Direction::Up}, {Key::Down, Direction::Down}};
    // Arrow keys pressed in the same frame are handled in table order, each starting from the
    // button the previous one reached.
    for (const Move& m : kMoves) {
        if (!in.keyDown(m.key)) continue;
        // The first key press only shows where the focus is.
        if (!m_ringShown) {
            m_ringShown = true;
            continue;
        }
        // Inside a scroll list the focus goes on through the list's own rows first (also those
        // scrolled away, which may lie beyond what is below the list on screen), then leaves it.
        const ScrollList* list = scrollListAbove(all[static_cast<std::size_t>(current)].node->object);
        int next = -1;
        // Pass 0 looks only at buttons of the same list, pass 1 at all of them. Without a list
        // pass 0 is skipped, and a hit in pass 0 ends the loop.
        for (int pass = list ? 0 : 1; pass < 2 && next < 0; ++pass) {
            std::vector<UiRect> rects;
            std::vector<int> index;
            int from = -1;
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (pass == 0 && scrollListAbove(all[i].node->object) != list) continue;
                if (static_cast<int>(i) == current) from = static_cast<int>(rects.size());
                rects.push_back(all[i].bounds);
                // neighbour answers with a position in the filtered rects; index maps it back to a
                // position in all.
                index.push_back(static_cast<int>(i));
            }
            const int found = neighbour(rects, from, m.d);
            if (found >= 0) next = index[static_cast<std::size_t>(found)];
        }
        if (next < 0) continue;
        current = next;
        m_focused = all[static_cast<std::size_t>(next)].node->object;
        scrollIntoView(*all[static_cast<std::size_t>(next)].node);
    }
    // Enter acts even when the ring was hidden, unlike the first arrow key, and it presses the
    // button an arrow reached in this same frame.
    if (in.keyDown(Key::Enter)) {
        m_ringShown = true;
        // As a tap: down and up over the button, in this frame.
        Button* b = all[static_cast<std::size_t>(current)].button;
        scrollIntoView(*all[static_cast<std::size_t>(current)].node);
        b->pointerDown(kPointer);
        b->pointerUp(kPointer, true);
    }
}

void UiFocus::appendRing(const std::vector<UiNode>& nodes, DrawList2D& list) const {
    if (!ringShown()) return;
    const UiNode* n = nodeOf(nodes, m_focused.get());
    if (!n) return;
    const float s = n->place.canvasScale > 0 ? n->place.canvasScale : 1;
    UiRect r = n->place.windowBounds();
    // A button partly scrolled away gets a ring around its visible part; one fully outside the
    // clip leaves an empty rect and no ring.
    if (n->clipped) r = r.intersect(n->clip);
    if (r.empty()) return;
    auto frame = [&](float inset, float width, glm::vec4 colour) {
        const glm::vec2 lo = r.min - glm::vec2(inset), hi = r.max + glm::vec2(inset);
        // The top and bottom bars take the full width and the side bars fit between them. No
        // corner is covered twice, which would show as darker spots in the translucent rim.
        const UiRect bars[4] = {{lo, {hi.x, lo.y + width}}, {{lo.x, hi.y - width}, hi},
                                {{lo.x, lo.y + width}, {lo.x + width, hi.y - width}},
                                {{hi.x - width, lo.y + width}, {hi.x, hi.y - width}}};
        for (const UiRect& b : bars) {
            Quad2D q;
            q.corners[0] = b.min;
            q.corners[1] = {b.max.x, b.min.y};
            q.corners[2] = b.max;
            q.corners[3] = {b.min.x, b.max.y};
            q.colour = colour;
            q.size = b.size();
            list.quads.push_back(q);
        }
    };
    // At scale 1 the rim covers 14 to 18 units outside the button and the band 6 to 14, so they
    // meet without overlapping.
    frame((kRingGap + kRingWidth + kRimWidth) * s, kRimWidth * s, {0, 0, 0, 0.6f});
    frame((kRingGap + kRingWidth) * s, kRingWidth * s, m_ringColour);
}

} // namespace engine
