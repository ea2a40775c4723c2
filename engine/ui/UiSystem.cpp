/*
 * Flattens the canvases of a world into one list of nodes in draw order, parents before their
 * children, and uses that order for both input and drawing. Hit tests walk the list backwards, so
 * the topmost object wins; buildDrawList walks it forwards and appends quads. Placement, group
 * alpha, hit blocking and clipping are passed down during the walk, so a node needs no look at its
 * ancestors later. Pointer events keep one state per pointer between down and up, and the focus is
 * updated after them, on nodes collected afresh.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

// Disabled components are skipped, so an object whose only target is disabled lets the pointer
// through to what lies below.
bool isRaycastTarget(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<const UiImage*>(c.get()); img && img->raycastTarget()) return true;
        if (auto* txt = dynamic_cast<const UiText*>(c.get()); txt && txt->raycastTarget()) return true;
    }
    return false;
}

// The nearest enabled T at or above the object, not looking past its canvas.
template <class T>
T* nearest(SceneObject* o) {
    // A disabled T does not end the search: a label in a disabled button inside an enabled one
    // finds the outer button. The canvas object itself is still examined before the loop stops
    // there.
    for (; o; o = o->parent()) {
        if (auto* t = o->getComponent<T>(); t && t->enabled()) return t;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

} // namespace

// ---- Tree

namespace {

int depthOf(const SceneObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

std::size_t siblingIndex(const SceneObject& o, const World& world) {
    const std::vector<SceneObject*>& siblings = o.parent() ? o.parent()->children() : world.roots();
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), &o) - siblings.begin());
}

// Whether a comes before b in hierarchy pre-order (roots in creation order).
bool comesBefore(const SceneObject* a, const SceneObject* b, const World& world) {
    // An object never comes before itself; sortSmall relies on such a strict order to leave equal
    // entries alone.
    if (a == b) return false;
    int da = depthOf(a), db = depthOf(b);
    // Lifts the deeper object to the other's depth. Meeting the other on the way means it is an
    // ancestor, and pre-order puts an ancestor first.
    for (; da > db; --da)
        if ((a = a->parent()) == b) return false; // a is under b
    for (; db > da; --db)
        if ((b = b->parent()) == a) return true;  // b is under a
    // Both are now at the same depth and distinct, so climbing in step ends at two siblings; two
    // roots both have a null parent, which ends the loop at the latest there.
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return siblingIndex(*a, world) < siblingIndex(*b, world);
}

// Insertion sort: stable, allocates nothing, and the lists are a handful of canvases.
template <class Less>
void sortSmall(std::vector<Canvas*>& v, Less&& less) {
    // Each entry moves left past the ones it is strictly less than: sort orders 2, 0, 1 become 0,
    // 2, 1 and then 0, 1, 2.
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

} // namespace

// The returned list is a member that the next call overwrites, so a caller must be done with it
// before asking again.
const std::vector<Canvas*>& UiSystem::canvasesInDrawOrder(World& world) const {
    const CanvasList& listed = world.perWorld<CanvasList>();
    // The ancestor checks and the pre-order sort run again only when the set of canvases, the
    // hierarchy or the world itself has changed; the versions of two worlds could be equal, hence
    // the pointer.
    if (listed.version() != m_canvasesVersion || world.hierarchyVersion() != m_hierarchyVersion || &world != m_orderedWorld) {
        m_canvasesVersion = listed.version();
        m_hierarchyVersion = world.hierarchyVersion();
        m_orderedWorld = &world;
        m_inHierarchyOrder.clear();
        for (Canvas* c : listed.canvases()) {
            bool nested = false; // a canvas inside another is drawn as part of it
            for (const SceneObject* p = c->object().parent(); p && !nested; p = p->parent())
                nested = p->getComponent<Canvas>() != nullptr;
            if (!nested) m_inHierarchyOrder.push_back(c);
        }
        sortSmall(m_inHierarchyOrder,
                  [&](const Canvas* a, const Canvas* b) { return comesBefore(&a->object(), &b->object(), world); });
    }
    // Sort orders may change at any time; ties keep hierarchy order.
    m_inDrawOrder = m_inHierarchyOrder;
    // Starts from the hierarchy order on each call, not from the last result, so ties do not
    // depend on earlier sort orders: A, B, C with orders 1, 0, 1 give B, A, C.
    sortSmall(m_inDrawOrder, [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return m_inDrawOrder;
}

std::vector<UiNode> UiSystem::collect(World& world) const {
    std::vector<UiNode> out;
    collectInto(world, out);
    return out;
}

void UiSystem::collectInto(World& world, std::vector<UiNode>& out) const { collectInto(world, out, nullptr); }

// When kept is given, its entry i describes out[i] afterwards. It must be the same list from frame
// to frame to save any work, and the resize drops what a longer earlier walk left behind.
void UiSystem::collectInto(World& world, std::vector<UiNode>& out, std::vector<Facets>* kept) const {
    out.clear();
    for (Canvas* c : canvasesInDrawOrder(world)) visit(c->object(), c->placement(), UiNode{}, out, kept);
    if (kept) kept->resize(out.size());
}

namespace {

// The components a facet's bits cover.
constexpr std::size_t kMarked = 64;

// Tested with dynamic_cast, so classes derived from a T count as well.
template <class... T>
bool isOneOf(const Component* c) {
    return ((dynamic_cast<const T*>(c) != nullptr) || ...);
}

// Calls f, in component order, with the index of each component of the kinds T...: those the
// facets' bits mark, then any past the ones the bits cover, found by casts.
template <class... T, class F>
void eachOf(std::uint64_t bits, const std::vector<std::unique_ptr<Component>>& components, F&& f) {
    // Each round hands on the lowest set bit and clears it: bits 1010 (binary) call f(1), then
    // f(3). Indices from kMarked up have no bit and are looked at one by one.
    for (; bits; bits &= bits - 1) f(static_cast<std::size_t>(std::countr_zero(bits)));
    for (std::size_t k = kMarked; k < components.size(); ++k)
        if (isOneOf<T...>(components[k].get())) f(k);
}

} // namespace

// An entry is tied to its place in the walk. When an object appears or goes earlier in the list,
// those after it shift, their ids no longer match and their entries are refilled.
bool UiSystem::Facets::holds(const SceneObject& o) const { return id == o.id() && components == o.components().size(); }

// Records which components are there, not whether they are enabled; callers check enabled() on
// each use, so switching one on or off needs no new facets.
UiSystem::Facets UiSystem::facetsOf(const SceneObject& o) {
    Facets f;
    f.id = o.id();
    f.components = o.components().size();
    f.canvas = o.getComponent<Canvas>();
    f.rect = o.getComponent<RectTransform>();
    f.scroll = o.getComponent<ScrollList>();
    // Stops at kMarked because a 64-bit mask has no bit for a later index, and shifting by 64 or
    // more is undefined.
    for (std::size_t k = 0; k < std::min<std::size_t>(f.components, kMarked); ++k) {
        const Component* c = o.components()[k].get();
        const std::uint64_t bit = std::uint64_t{1} << k;
        if (isOneOf<UiGroup>(c)) f.groups |= bit;
        if (isOneOf<UiImage>(c)) f.images |= bit;
        if (isOneOf<UiText>(c)) f.texts |= bit;
    }
    return f;
}

// The node comes by value: what this object changes in it reaches its own subtree through the
// recursion, but not its siblings.
void UiSystem::visit(const SceneObject& o, const UiPlacement& parent, UiNode node, std::vector<UiNode>& out,
                     std::vector<Facets>* kept) const {
    if (o.removed() || !o.activeInHierarchy()) return;
    // The index this object's node will get, which is also its slot in kept. Objects that return
    // before the push use up no slot.
    const std::size_t at = out.size();
    const bool known = kept && at < kept->size() && (*kept)[at].holds(o);
    const Facets found = known ? (*kept)[at] : facetsOf(o);
    // A canvas wins over a RectTransform on the same object and ignores the parent placement. A
    // disabled one hides its whole subtree.
    if (found.canvas) {
        if (!found.canvas->enabled()) return;
        node.place = found.canvas->placement();
    } else if (found.rect) {
        node.place = found.rect->placeIn(parent);
    } else {
        node.place = parent;
    }
    // Done before the push, so a group affects its own object too. Alphas multiply (0.5 inside 0.5
    // gives 0.25), and once a group lets hits through, no group below can block them again.
    eachOf<UiGroup>(found.groups, o.components(), [&](std::size_t k) {
        if (auto* g = static_cast<const UiGroup*>(o.components()[k].get()); g->enabled()) {
            node.alpha *= g->alpha();
            node.raycastable = node.raycastable && g->blocksRaycasts();
        }
    });
    node.object = const_cast<SceneObject*>(&o);
    // Pushed before the clip is narrowed below: the viewport's own image is cut by outer lists,
    // not by its own.
    out.push_back(node);
    if (kept && !known) {
        if (at == kept->size())
            kept->push_back(found);
        else
            (*kept)[at] = found;
    }

    if (const ScrollList* list = found.scroll; list && list->enabled()) {
        const UiRect view = node.place.windowBounds();
        // A list inside a list shows only where both views overlap. The view is the axis-aligned
        // bounds in the window, so a rotated viewport clips to the box around it.
        node.clip = node.clipped ? node.clip.intersect(view) : view;
        node.clipped = true;
        if (node.clip.empty()) return; // nothing under it can show or be hit
    }
    for (const SceneObject* child : o.children()) visit(*child, node.place, node, out, kept);
}

SceneObject* UiSystem::hitTest(World& world, glm::vec2 at) const { return hitTestNodes(collect(world), at); }

SceneObject* UiSystem::hitTestNodes(const std::vector<UiNode>& nodes, glm::vec2 at) {
    // The last node is drawn on top, so the first match from the end is what the user sees at that
    // point.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->raycastable || (it->clipped && !it->clip.contains(at))) continue;
        if (isRaycastTarget(*it->object) && it->place.containsWindowPoint(at)) return it->object;
    }
    return nullptr;
}

// ---- Pointers

Button* UiSystem::pressedBy(int pointer) const {
    // An entry in the map is not enough: the button must still exist and itself report that this
    // pointer holds it.
    auto it = m_pointers.find(pointer);
    if (it == m_pointers.end()) return nullptr;
    Button* b = it->second.button.get();
    return b && b->heldBy(pointer) ? b : nullptr;
}

bool UiSystem::dragging(int pointer) const {
    auto it = m_pointers.find(pointer);
    return it != m_pointers.end() && it->second.dragging;
}

void UiSystem::pointerEvents(World& world) {
    // A copy: handlers may queue input or start a scene load while we go through the events.
    const std::vector<PointerEvent> events = world.input().pointerEvents();
    for (const PointerEvent& e : events) {
        switch (e.type) {
        case PointerEvent::Type::Down: pointerDown(world, e.pointer, e.position); break;
        case PointerEvent::Type::Move: pointerMove(e.pointer, e.position); break;
        case PointerEvent::Type::Up: pointerUp(world, e.pointer, e.position); break;
        case PointerEvent::Type::Wheel: wheel(world, e.position, e.wheel); break;
        }
    }
    // Into a kept list, so that a frame of the screens allocates nothing for the focus.
    if (m_focus.suspended()) m_focusNodes.clear();
    else collectInto(world, m_focusNodes, &m_focusFacets);
    // Called when suspended too, with an empty node list. Otherwise the nodes were collected after
    // the events, so the focus sees what their handlers changed.
    m_focus.update(world, m_focusNodes);
}

void UiSystem::pointerDown(World& world, int pointer, glm::vec2 at) {
    // A second down without an up (the up was lost): end the first press without a click.
    if (auto it = m_pointers.find(pointer); it != m_pointers.end()) {
        Button* old = it->second.button.get();
        // The button was copied out first, as erasing destroys the state; the entry is gone before
        // the cancel can run handlers.
        m_pointers.erase(it);
        if (old) old->cancelPress(pointer);
    }
    PointerState st;
    st.downAt = st.lastAt = at;
    if (SceneObject* hit = hitTest(world, at)) {
        // Button and list are looked up separately from the same hit, so a press on a button in a
        // list can still become either a click or a drag.
        st.button = nearest<Button>(hit);
        st.scroll = nearest<ScrollList>(hit);
    }
    m_pointers[pointer] = st;
    if (Button* b = st.button.get()) b->pointerDown(pointer); // a non-interactable one ignores it
}

void UiSystem::pointerMove(int pointer, glm::vec2 at) {
    auto it = m_pointers.find(pointer);
    if (it == m_pointers.end()) return; // hover: nothing to do
    PointerState& st = it->second;
    // The first step counts from the down point, so the distance within the threshold is not lost:
    // with threshold 12, down at y 100, moves to 108 and 115 drag by 15 at once, and a further
    // move to 120 by 5.
    const glm::vec2 from = st.dragging ? st.lastAt : st.downAt;
    // Kept up to date even while the list is disabled, so a drag that resumes does not jump.
    st.lastAt = at;
    ScrollList* list = st.scroll.get();
    if (!list || !list->isActiveAndEnabled()) return;
    if (!st.dragging) {
        if (glm::distance(at, st.downAt) <= list->dragThreshold()) return;
        st.dragging = true;
        // The drag takes the press over: the button under the pointer will not click.
        Button* b = st.button.get();
        // With the button cleared, the later up finds nothing to click.
        st.button = {};
        if (b) b->cancelPress(pointer); // st may be stale after the handlers
        list = nullptr;
        // The cancel's handlers may have removed this pointer's entry or the list, so both are
        // fetched again.
        if (auto again = m_pointers.find(pointer); again != m_pointers.end()) list = again->second.scroll.get();
        if (!list) return;
    }
    list->dragBy(at - from);
}

void UiSystem::pointerUp(World& world, int pointer, glm::vec2 at) {
    auto it = m_pointers.find(pointer);
    if (it == m_pointers.end()) return;
    Button* b = it->second.button.get();
    // Removed before the button is told, so the pointer already counts as released when click
    // handlers run.
    m_pointers.erase(it);
    if (!b || !b->heldBy(pointer)) return;
    SceneObject* hit = hitTest(world, at);
    // The click needs the release to land on the same button; a hit on its label or icon counts,
    // because nearest climbs to it.
    b->pointerUp(pointer, hit && nearest<Button>(hit) == b);
}

void UiSystem::wheel(World& world, glm::vec2 at, float steps) {
    if (!std::isfinite(steps) || steps == 0) return;
    SceneObject* hit = hitTest(world, at);
    // Only the innermost enabled list under the pointer scrolls; one already at its limit does not
    // pass the steps on to an outer list.
    if (ScrollList* list = hit ? nearest<ScrollList>(hit) : nullptr) list->wheel(steps);
}

// ---- Drawing

void UiSystem::buildDrawList(World& world, DrawList2D& list) {
    list.clear();
    std::vector<UiNode>& nodes = m_nodes;
    // Nodes and facets share indices from here on. The texts gathered below also point into nodes,
    // so that list must not change until the frame is built.
    collectInto(world, nodes, &m_nodeFacets);

    const glm::ivec2 screen = world.app().screenSize();
    if (screen.x <= 0 || screen.y <= 0) {
        if (!m_warnedEmptyWindow)
            world.log().warning("UI: the window has no area (" + std::to_string(screen.x) + " x " +
                                std::to_string(screen.y) + "); nothing is drawn");
        m_warnedEmptyWindow = true;
        return;
    }
    // Rearms the warning, so each spell without area is reported once, not every frame.
    m_warnedEmptyWindow = false;

    // Bring every text up to date first: laying one out can grow the shared atlas and move
    // the glyphs of texts laid out before it, which then need another pass.
    std::vector<std::pair<const UiNode*, UiText*>>& texts = m_texts;
    texts.clear();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& n = nodes[i];
        const auto& components = n.object->components();
        eachOf<UiText>(m_nodeFacets[i].texts, components, [&](std::size_t k) {
            if (auto* t = static_cast<UiText*>(components[k].get()); t->enabled()) texts.push_back({&n, t});
        });
    }
    if (!m_fonts) {
        if (!texts.empty() && !m_warnedNoFonts)
            world.log().warning("UI: no font stack set; texts are not drawn");
        m_warnedNoFonts = !texts.empty() || m_warnedNoFonts;
    } else {
        // Ends at the first pass that changes nothing; the cap of three bounds the work of a
        // frame.
        for (int pass = 0; pass < 3; ++pass) {
            // In the loop below refresh stands before the "or", so every text is refreshed even
            // after one has reported a change.
            bool changed = false;
            for (auto& [n, t] : texts) changed = t->refresh(n->place, m_fonts) || changed;
            if (!changed) break;
        }
    }

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& n = nodes[i];
        const Facets& f = m_nodeFacets[i];
        const auto& components = n.object->components();
        // Images and texts go through one call to keep their component order: a text added after
        // an image on the same object is drawn over it.
        eachOf<UiImage, UiText>(f.images | f.texts, components, [&](std::size_t k) {
            const Component* c = components[k].get();
            if (!c->enabled()) return;
            // The bits answer only for indices below kMarked; a larger shift would be undefined,
            // so later components are cast instead.
            const bool image = k < kMarked ? (f.images >> k & 1) != 0 : isOneOf<UiImage>(c);
            if (image) addImage(n, *static_cast<const UiImage*>(c), list);
            else if (m_fonts) addText(n, *static_cast<const UiText*>(c), list);
        });
    }
    // Appended last, so the ring lies over every canvas.
    m_focus.appendRing(nodes, list);
}

namespace {

void setClip(Quad2D& q, const UiNode& n) {
    if (!n.clipped) return;
    q.clipMin = n.clip.min;
    q.clipMax = n.clip.max;
}

} // namespace

void UiSystem::addImage(const UiNode& n, const UiImage& image, DrawList2D& list) const {
    const glm::vec4 colour = image.finalColour(n.alpha);
    const UiRect r = image.drawnRect(n.place.rect);
    // Written as a negated comparison so that a NaN alpha is skipped too. An empty rect must go as
    // well, since the radius below divides by its size.
    if (!(colour.a > 0) || r.empty()) return;

    Quad2D q;
    const auto corners = n.place.windowCorners(r);
    std::copy(corners.begin(), corners.end(), q.corners);
    if (const Sprite& s = image.sprite()) {
        q.texture = s.image.get();
        // The uv corners follow the order of windowCorners: top-left, top-right, bottom-right,
        // bottom-left.
        q.uv[0] = s.uvMin;
        q.uv[1] = {s.uvMax.x, s.uvMin.y};
        q.uv[2] = s.uvMax;
        q.uv[3] = {s.uvMin.x, s.uvMax.y};
    }
    q.colour = colour;
    // Edge lengths measured in the window, so rotation leaves them alone and scale is included.
    q.size = {glm::distance(corners[0], corners[1]), glm::distance(corners[0], corners[3])};
    if (image.cornerRadius() > 0) {
        const glm::vec2 local = r.size();
        // The smaller of the two scales serves an unevenly scaled rect. The cap is half the
        // shorter side: a 200 x 100 rect at scale 2 measures 400 x 200 pixels, so a radius of 80
        // units becomes 160 and is cut to 100.
        const float pixelsPerUnit = std::min(q.size.x / local.x, q.size.y / local.y);
        q.cornerRadius = std::min(image.cornerRadius() * pixelsPerUnit, std::min(q.size.x, q.size.y) * 0.5f);
    }
    setClip(q, n);
    list.quads.push_back(q);
}

void UiSystem::addText(const UiNode& n, const UiText& text, DrawList2D& list) const {
    // Needs m_fonts to be set; buildDrawList checks that before calling.
    const Image* atlas = m_fonts->atlas().get();
    const float s = text.layoutScale();
    glm::vec4 colour = text.colour();
    colour.a *= n.alpha;
    // The scale is divided by below, so zero must stop here. A fully transparent text also loses
    // its shadow and outline.
    if (!atlas || !(s > 0) || !(colour.a > 0)) return;

    // Glyph boxes are in window pixels from the rect's top-left, y down; back to UI units.
    const UiRect& r = n.place.rect;
    auto glyphs = [&](glm::vec2 offset, glm::vec4 c) {
        for (const PlacedGlyph& g : text.currentLayout().glyphs) {
            // Flips y and undoes the layout scale: with s = 2 and a rect from (-50, -20) to (50,
            // 20), a glyph from (10, 4) to (30, 24) lands at x -45 to -35 and y 8 to 18.
            const UiRect local{{r.min.x + g.min.x / s + offset.x, r.max.y - g.max.y / s + offset.y},
                               {r.min.x + g.max.x / s + offset.x, r.max.y - g.min.y / s + offset.y}};
            Quad2D q;
            const auto corners = n.place.windowCorners(local);
            std::copy(corners.begin(), corners.end(), q.corners);
            q.uv[0] = g.uvMin;
            q.uv[1] = {g.uvMax.x, g.uvMin.y};
            q.uv[2] = g.uvMax;
            q.uv[3] = {g.uvMin.x, g.uvMax.y};
            q.colour = c;
            q.texture = atlas;
            // The atlas gives only coverage; the colour comes from the quad.
            q.alphaOnly = true;
            q.size = g.max - g.min;
            setClip(q, n);
            list.quads.push_back(q);
        }
    };
    // The edge first, under the glyphs: the shadow, then the outline as the glyphs moved round
    // a circle (eight places; at the sizes outlines are used, the gaps between them are well
    // under a pixel).
    const UiText::Edge& edge = text.edge();
    glm::vec4 edgeColour = edge.colour;
    edgeColour.a *= n.alpha;
    if (edgeColour.a > 0) {
        // The offset is in UI units with y up, so a negative y drops the shadow below the text.
        if (edge.shadowOffset != glm::vec2(0)) glyphs(edge.shadowOffset, edgeColour);
        if (edge.width > 0)
            for (int i = 0; i < 8; ++i) {
                // Steps of 45 degrees: i = 0 moves the glyphs right by the width, i = 2 straight
                // up. With a shadow as well, each glyph costs ten quads.
                const float a = static_cast<float>(i) * 0.785398163f;
                glyphs(edge.width * glm::vec2(std::cos(a), std::sin(a)), edgeColour);
            }
    }
    glyphs({0, 0}, colour);
}

} // namespace engine
