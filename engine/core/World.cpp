/*
 * Owns the object tree, switches scenes and drives each frame through the phases of kFrameOrder.
 * Removal has two stages: markRemoved ends an object's activity at once and notes it in
 * m_removedSince, and flushRemovals later takes it out of the lists and frees it, so pointers held
 * during a phase stay valid until that flush. Scene loads asked for during a frame or an open
 * build scope wait in m_pendingScene, which the Cleanup phase or the closing scope picks up.
 * m_objects owns the objects in id order, while m_roots and the child lists only point to them.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

namespace engine {

World::World() {
    m_doomed.reserve(kDoomedRoom);
    m_removedSince.reserve(kDoomedRoom);
    m_flushing.reserve(kDoomedRoom);
}

World::~World() {
    // Components may reach the world (and its systems) while they are destroyed: free the
    // objects first, the systems after them.
    for (auto* r : std::vector<SceneObject*>(m_roots)) markRemoved(*r);
    // markRemoved has already told the components and systems of the removal. The scheduler and
    // the runner are emptied next, while the objects still exist.
    m_scheduler.clear();
    m_routines.clear();
    m_roots.clear();
    m_objects.clear();
    m_services.dropSystems();
}

// ---------------------------------------------------------------- scenes

void World::registerScene(const std::string& name, SceneBuilder builder) { m_scenes[name] = std::move(builder); }

void World::loadScene(const std::string& name) {
    if (!m_scenes.count(name)) {
        log().warning("scene \"" + name + "\" is not registered; load ignored");
        return;
    }
    // Only one name is held, so a later request replaces an earlier one that is still waiting.
    if (m_inFrame || m_scheduler.building())
        m_pendingScene = name;
    else
        performSceneLoad(name);
}

void World::performSceneLoad(const std::string& requested) {
    const std::string name = requested; // may be m_pendingScene itself
    m_pendingScene.clear();
    // Only the roots' m_keep is looked at: a kept root keeps its whole tree, and a child's own
    // flag does not save it. The loop walks a copy, so it does not depend on m_roots staying
    // unchanged during the calls.
    for (auto* r : std::vector<SceneObject*>(m_roots))
        if (!r->m_keep) markRemoved(*r);
    flushRemovals();
    m_activeScene = name;
    ++m_sceneLoads;
    // Closes when this function returns, after the builder is done. If the builder asked for
    // another scene, the scope's destructor then loads that one.
    BuildScope scope(*this);
    m_scenes.at(name)(*this);
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    // Ids only grow and new objects go to the end, which keeps m_objects sorted by id. The binary
    // searches in takeOutFew depend on that.
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, m_nextId++, std::move(name)));
    SceneObject& ref = *obj;
    m_objects.push_back(std::move(obj));
    // With a removed parent the new object becomes a root, as it would otherwise hang in a list
    // about to be dropped.
    if (parent && !parent->removed()) {
        ref.m_parent = parent;
        parent->m_children.push_back(&ref);
        ref.m_activeInHierarchy = parent->activeInHierarchy();
    } else {
        m_roots.push_back(&ref);
    }
    return ref;
}

SceneObject& World::clone(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                          SceneObject* parent) {
    // Stays open until the return, so the components' onCreate finds the root already under its
    // parent and in its final pose.
    BuildScope scope(*this);
    SceneObject& root = t.build(*this);
    if (parent) root.setParent(parent, false);
    root.setPosition(position);
    root.setRotation(rotation);
    return root;
}

void World::remove(SceneObject& object) { markRemoved(object); }

void World::markRemoved(SceneObject& o) {
    if (o.m_removed) return;
    const bool wasActive = o.activeInHierarchy();
    // Goes by index and reads the size on each turn, so a component list that grows during
    // becameDead does not upset the loop.
    if (wasActive)
        for (std::size_t i = 0; i < o.m_components.size(); ++i) becameDead(*o.m_components[i]);
    o.m_removed = true;
    *o.m_anchor = nullptr;
    for (auto& c : o.m_components) c->stopAllRoutines();
    // Children are finished before their parent is noted: removing A with a child B leaves B, then
    // A, in m_removedSince. The child and root lists are not touched until the flush.
    for (auto* ch : o.m_children) markRemoved(*ch);
    for (auto& s : m_services.systems()) s->objectRemoved(*this, o);
    m_removedSince.push_back(&o);
}

// Removed objects stay in m_objects until the next flush, so its size would count too many.
std::size_t World::objectCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return !o->m_removed; }));
}

namespace {

bool isRemoved(const SceneObject* o) { return o->removed(); }

// A list that keeps its room between flushes, unless a scene load made it thousands long.
template <class T>
void keepRoom(std::vector<T>& list, std::size_t room) {
    list.clear();
    if (list.capacity() > room) {
        list.shrink_to_fit();
        list.reserve(room);
    }
}

} // namespace

void World::flushRemovals() {
    if (m_removedSince.empty()) return;
    // Destroying components may remove further objects (or create new ones): those wait in
    // m_removedSince for the next flush. The dead are taken out of every list first (the lists
    // keep their order), then let go.
    std::vector<SceneObject*>& gone = m_flushing;
    // The swap leaves m_removedSince empty but with room, ready for removals made while this flush
    // destroys objects.
    gone.swap(m_removedSince);
    std::vector<std::unique_ptr<SceneObject>> doomed = std::move(m_doomed);
    // A few: each found by a binary search. Many: one walk through everything is cheaper.
    if (gone.size() * 8 < m_objects.size())
        takeOutFew(gone, doomed);
    else
        takeOutAll(doomed);
    // The plain pointers are cleared before the objects they point to are freed.
    keepRoom(gone, kDoomedRoom);
    keepRoom(doomed, kDoomedRoom);  // lets them go; the room of a scene load's thousands is not kept
    m_doomed = std::move(doomed);
}

void World::takeOutAll(std::vector<std::unique_ptr<SceneObject>>& doomed) {
    // Comes first, while the removed objects are still alive to be looked at.
    m_scheduler.forgetRemoved();
    std::erase_if(m_roots, isRemoved);
    for (auto& o : m_objects)
        if (!o->m_removed && !o->m_children.empty()) std::erase_if(o->m_children, isRemoved);
    // Closes the gaps in one pass, keeping the order. With the second and fourth of five removed,
    // the third moves to index 1, the fifth to index 2, and everything from index 3 on is erased.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i]->m_removed)
            doomed.push_back(std::move(m_objects[i]));
        else if (kept++ != i)
            m_objects[kept - 1] = std::move(m_objects[i]);
    }
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(kept), m_objects.end());
}

// Used when the removed are fewer than one in eight: 12 of 100 come here (96 < 100), 13 go to
// takeOutAll (104). The list must not be empty, since gone.front() is read; flushRemovals returns
// early in that case.
void World::takeOutFew(std::vector<SceneObject*>& gone, std::vector<std::unique_ptr<SceneObject>>& doomed) {
    m_scheduler.forgetRemovedOf(gone);
    // Only the lists that hold a removed object change: its parent's (as it is now: it may have
    // been moved since it was removed), or the roots. A removed parent's list goes with it.
    bool rootGone = false;
    for (SceneObject* o : gone) {
        if (!o->m_parent)
            rootGone = true;
        else if (!o->m_parent->m_removed)
            std::erase_if(o->m_parent->m_children, isRemoved);
    }
    if (rootGone) std::erase_if(m_roots, isRemoved);
    // Out of m_objects in order: the ones between two removed ones move down as a block.
    std::sort(gone.begin(), gone.end(), [](const SceneObject* a, const SceneObject* b) { return a->m_id < b->m_id; });
    const auto byId = [](const std::unique_ptr<SceneObject>& o, std::uint64_t id) { return o->m_id < id; };
    // For ids 1 to 8 with 3 and 6 removed, both start at index 2. Ids 4 and 5 move down to indices
    // 2 and 3, then 7 and 8 to 4 and 5, and the tail from index 6 is erased.
    auto write = std::lower_bound(m_objects.begin(), m_objects.end(), gone.front()->m_id, byId);
    auto read = write;
    for (SceneObject* o : gone) {
        // Searches from read onwards only: slots before it may have been moved from, and byId
        // would follow their null pointers. Sorting gone by id makes this possible.
        const auto at = std::lower_bound(read, m_objects.end(), o->m_id, byId);
        assert(at != m_objects.end() && at->get() == o);
        write = std::move(read, at, write);
        doomed.push_back(std::move(*at));
        read = at + 1;
    }
    write = std::move(read, m_objects.end(), write);
    m_objects.erase(write, m_objects.end());
}

namespace {
template <class Pred>
SceneObject* findFirst(const std::vector<SceneObject*>& roots, Pred&& pred) {
    SceneObject* found = nullptr;
    for (auto* r : roots) {
        // The visit is not cut short, so the test on found is what keeps the first match. Later
        // roots are skipped once there is one.
        r->visit([&](const SceneObject& o) {
            if (!found && pred(o)) found = const_cast<SceneObject*>(&o);
        });
        if (found) break;
    }
    return found;
}
template <class Pred>
std::vector<SceneObject*> findEvery(const std::vector<SceneObject*>& roots, Pred&& pred) {
    std::vector<SceneObject*> out;
    for (auto* r : roots)
        r->visit([&](const SceneObject& o) {
            if (pred(o)) out.push_back(const_cast<SceneObject*>(&o));
        });
    return out;
}
} // namespace

SceneObject* World::find(std::string_view name) const {
    return findFirst(m_roots, [&](const SceneObject& o) { return o.name() == name; });
}
SceneObject* World::findWithTag(std::string_view tag) const {
    return findFirst(m_roots, [&](const SceneObject& o) { return o.tag() == tag; });
}
std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    return findEvery(m_roots, [&](const SceneObject& o) { return o.tag() == tag; });
}
std::vector<SceneObject*> World::findAllNamed(std::string_view name) const {
    return findEvery(m_roots, [&](const SceneObject& o) { return o.name() == name; });
}

// ---------------------------------------------------------------- builds

World::BuildScope::BuildScope(World& w) : m_world(w) { m_world.m_scheduler.openBuild(); }

World::BuildScope::~BuildScope() {
    if (!m_world.m_scheduler.closeBuild()) return;
    // Inside a frame the request is left for the Cleanup phase, so objects are not swept away in
    // the middle of a phase.
    if (!m_world.m_pendingScene.empty() && !m_world.m_inFrame) m_world.performSceneLoad(m_world.m_pendingScene);
}

// ---------------------------------------------------------------- the frame

void World::captureScreen(const std::filesystem::path& file, bool inBackground) {
    m_pendingCaptures.emplace_back(file, inBackground);
    // Noted when asked for, whether or not a system later manages to write the file.
    m_capturesRequested.push_back(file);
    // Every load of the game scene asks for one: a long session keeps only the latest.
    if (m_capturesRequested.size() > kKeptCaptureRequests) m_capturesRequested.erase(m_capturesRequested.begin());
}

void World::finishCaptures() {
    for (auto& s : m_services.systems()) s->finishCaptures(*this);
}

void World::runFrame(float unscaledSeconds) {
    // Set back to false in the Cleanup phase rather than here, because a scene load there must
    // already count as outside the frame.
    m_inFrame = true;
    const FrameTiming timing = m_loop.beginFrame(time(), unscaledSeconds);
    for (FramePhase phase : kFrameOrder) {
        m_phase = phase;
        runPhase(phase, timing);
    }
    m_phase = FramePhase::Idle;
}

void World::runPhase(FramePhase phase, const FrameTiming& timing) {
    const auto& systems = m_services.systems();
    Time& t = time();
    switch (phase) {
    case FramePhase::Idle:
        break;
    case FramePhase::Input:
        input().beginFrame();
        if (m_resumeQueued) {
            // Cleared before the call, so a resume queued while components handle this one is kept
            // for the next frame.
            m_resumeQueued = false;
            m_scheduler.resume();
        }
        for (auto& s : systems) s->beginFrame(*this);
        break;
    case FramePhase::FixedSteps:
        for (int step = 0; step < timing.steps; ++step) {
            // Repeated for every step, so components added during one step are started before the
            // next.
            m_scheduler.runPendingStarts();
            // While this is set, deltaTime() gives the step length to components and systems
            // alike.
            t.m_inPhysicsStep = true;
            m_scheduler.run(FramePhase::FixedSteps);
            for (auto& s : systems) s->physicsStep(*this, t.fixedDeltaTime());
            t.m_inPhysicsStep = false;
            ++m_physicsSteps;
            flushRemovals();
        }
        break;
    case FramePhase::Pointer:
        // Needed here as well, since a frame may have no physics step at all.
        m_scheduler.runPendingStarts();
        for (auto& s : systems) s->pointerEvents(*this);
        break;
    case FramePhase::Update:
        m_scheduler.run(FramePhase::Update);
        break;
    case FramePhase::Routines:
        m_routines.run(Wait::NextFrame, t.frameCount(), t.m_delta, phase);
        break;
    case FramePhase::Render:
        for (auto& s : systems) s->render(*this);
        break;
    case FramePhase::EndOfFrame:
        // Runs ahead of the captures, so one asked for by an end-of-frame routine is still taken
        // in this frame, after Render.
        m_routines.run(Wait::EndOfFrame, t.frameCount(), t.m_delta, phase);
        for (const auto& [file, inBackground] : m_pendingCaptures) {
            bool written = false;
            // The first system that reports success ends the search.
            for (auto& s : systems)
                if ((written = inBackground ? s->captureInBackground(*this, file) : s->capture(*this, file))) break;
            if (!written) log().info("screen capture " + file.string() + " skipped: no renderer can capture");
        }
        // Captures that no system could write are dropped too, not tried again next frame.
        m_pendingCaptures.clear();
        break;
    case FramePhase::Cleanup:
        flushRemovals();
        // Must come before the load: the build scope in performSceneLoad follows up a further
        // scene request only when no frame is running.
        m_inFrame = false;
        if (!m_pendingScene.empty()) performSceneLoad(m_pendingScene);
        break;
    }
}

void World::trimMemory() {
    std::size_t bytes = 0;
    for (auto& system : m_services.systems()) bytes += system->trimMemory(*this);
    for (auto& trim : m_memoryTrims) bytes += trim();
    // Whole KiB, rounded down: 1536 bytes are logged as 1.
    log().info("Memory: short; " + std::to_string(bytes / 1024) + " KiB let go, made again when needed");
}

} // namespace engine
