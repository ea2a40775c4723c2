#include "engine/core/World.h"

#include <algorithm>
#include <typeinfo>

namespace engine {

World::World()
    : m_random(std::make_unique<SeededRandom>(1)),
      m_prefs(std::make_unique<MemoryPreferences>()),
      m_clock(std::make_unique<SystemClock>()),
      m_app(std::make_unique<RecordingApplication>()),
      m_java(std::make_unique<RecordingJavaBridge>()),
      m_ads(std::make_unique<RecordingAdService>()) {}

World::~World() {
    // Components may reach the world (and its systems) while they are destroyed: free the
    // objects first, the systems after them.
    for (auto* r : std::vector<SceneObject*>(m_roots)) markRemoved(*r);
    m_updaters.clear();
    m_physicsSteppers.clear();
    m_pendingStarts.clear();
    m_deferredCreates.clear();
    m_all.clear();
    m_routines.clear();
    m_roots.clear();
    m_objects.clear();
    m_systems.clear();
}

// ---------------------------------------------------------------- scenes

void World::registerScene(const std::string& name, SceneBuilder builder) { m_scenes[name] = std::move(builder); }

void World::loadScene(const std::string& name) {
    if (!m_scenes.count(name)) {
        m_log.warning("scene \"" + name + "\" is not registered; load ignored");
        return;
    }
    if (m_inFrame || m_buildDepth > 0)
        m_pendingScene = name;
    else
        performSceneLoad(name);
}

void World::performSceneLoad(const std::string& requested) {
    const std::string name = requested; // may be m_pendingScene itself
    m_pendingScene.clear();
    for (auto* r : std::vector<SceneObject*>(m_roots))
        if (!r->m_keep) markRemoved(*r);
    flushRemovals();
    m_activeScene = name;
    ++m_sceneLoads;
    BuildScope scope(*this);
    m_scenes.at(name)(*this);
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, m_nextId++, std::move(name)));
    SceneObject& ref = *obj;
    m_objects.push_back(std::move(obj));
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
    if (wasActive)
        for (std::size_t i = 0; i < o.m_components.size(); ++i) becameDead(*o.m_components[i]);
    o.m_removed = true;
    *o.m_anchor = nullptr;
    for (auto& c : o.m_components) c->stopAllRoutines();
    for (auto* ch : o.m_children) markRemoved(*ch);
    for (auto& s : m_systems) s->objectRemoved(*this, o);
    m_removalsPending = true;
}

std::size_t World::objectCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return !o->m_removed; }));
}

void World::flushRemovals() {
    if (!m_removalsPending) return;
    m_removalsPending = false;
    auto dead = [](Component* c) { return c == nullptr || c->m_object->m_removed; };
    std::erase_if(m_updaters, dead);
    std::erase_if(m_physicsSteppers, dead);
    std::erase_if(m_pendingStarts, dead);
    std::erase_if(m_deferredCreates, dead);
    std::erase_if(m_all, dead);
    std::erase_if(m_roots, [](SceneObject* o) { return o->m_removed; });
    for (auto& o : m_objects)
        if (!o->m_removed && !o->m_children.empty())
            std::erase_if(o->m_children, [](SceneObject* ch) { return ch->m_removed; });
    // Destroying components may remove further objects (or create new ones): take the dead ones
    // out first, then let them go.
    std::vector<std::unique_ptr<SceneObject>> doomed;
    auto it = std::stable_partition(m_objects.begin(), m_objects.end(), [](const auto& o) { return !o->m_removed; });
    std::move(it, m_objects.end(), std::back_inserter(doomed));
    m_objects.erase(it, m_objects.end());
    doomed.clear();
    std::erase_if(m_routines, [](const std::weak_ptr<Routine>& r) { return r.expired(); });
}

namespace {
template <class Pred>
SceneObject* findFirst(const std::vector<SceneObject*>& roots, Pred&& pred) {
    SceneObject* found = nullptr;
    for (auto* r : roots) {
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

// ---------------------------------------------------------------- lifecycle

World::BuildScope::BuildScope(World& w) : m_world(w) { ++m_world.m_buildDepth; }

World::BuildScope::~BuildScope() {
    if (--m_world.m_buildDepth > 0) return;
    // onCreate of everything built, in creation order; creates may build more (nested scopes).
    for (std::size_t i = 0; i < m_world.m_deferredCreates.size(); ++i) {
        Component* c = m_world.m_deferredCreates[i];
        if (c->m_object->activeInHierarchy()) m_world.runCreate(*c);
    }
    m_world.m_deferredCreates.clear();
    if (!m_world.m_pendingScene.empty() && !m_world.m_inFrame) m_world.performSceneLoad(m_world.m_pendingScene);
}

void World::componentAttached(Component& c) {
    if (!c.m_object->activeInHierarchy()) return; // created when its object is first activated
    if (m_buildDepth > 0)
        m_deferredCreates.push_back(&c);
    else
        runCreate(c);
}

void World::runCreate(Component& c) {
    if (c.m_created || c.m_object->m_removed) return;
    if (m_buildDepth > 0) {
        m_deferredCreates.push_back(&c);
        return;
    }
    c.m_created = true;
    // Only created components are visited by the frame: the many parts that stay inactive in a
    // scene (the models a car does not show) cost nothing.
    m_all.push_back(&c);
    m_updaters.push_back(&c);
    m_physicsSteppers.push_back(&c);
    guarded(c, "onCreate", [&] { c.onCreate(); });
    if (c.isActiveAndEnabled()) becameLive(c);
}

void World::becameLive(Component& c) {
    if (!c.m_created || c.m_live || c.m_object->m_removed) return;
    c.m_live = true;
    if (!c.m_started) m_pendingStarts.push_back(&c);
    guarded(c, "onActivate", [&] { c.onActivate(); });
}

void World::becameDead(Component& c) {
    if (!c.m_live) return;
    c.m_live = false;
    guarded(c, "onDeactivate", [&] { c.onDeactivate(); });
}

void World::ensureStarted(Component& c) {
    if (c.m_started || !c.isActiveAndEnabled()) return;
    c.m_started = true;
    guarded(c, "onStart", [&] { c.onStart(); });
}

void World::runPendingStarts() {
    // Starts may add components (and so more pending starts): read by index.
    for (std::size_t i = 0; i < m_pendingStarts.size(); ++i) {
        Component* c = m_pendingStarts[i];
        if (!c->m_object->m_removed) ensureStarted(*c);
    }
    // Those not started (inactive or disabled meanwhile) are queued again when they go live.
    m_pendingStarts.clear();
}

void World::reportFault(Component& c, const char* what, const char* message) {
    m_log.error(std::string("component ") + typeid(c).name() + " on \"" + c.object().name() + "\" failed in " +
                what + ": " + message);
}

// ---------------------------------------------------------------- routines

void World::resumeRoutine(Routine& r) {
    try {
        r.resume();
    } catch (const std::exception& e) {
        m_log.error(std::string("routine failed: ") + e.what());
    } catch (...) {
        m_log.error("routine failed: unknown exception");
    }
}

void World::registerRoutine(const std::shared_ptr<Routine>& r) {
    resumeRoutine(*r);
    if (r->done()) return;
    const auto frame = m_time.m_frameCount;
    r->readyFrame = (r->waitingFor() == Wait::EndOfFrame && m_phase < 6) ? frame : frame + 1;
    m_routines.push_back(r);
}

void World::runRoutines(Wait kind) {
    const auto frame = m_time.m_frameCount;
    const std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto r = m_routines[i].lock();
        if (!r || r->done() || r->readyFrame > frame) continue;
        const Wait w = r->waitingFor();
        bool due = false;
        if (kind == Wait::EndOfFrame)
            due = w == Wait::EndOfFrame;
        else if (w == Wait::NextFrame)
            due = true;
        else if (w == Wait::Seconds)
            due = r->countDown(m_time.m_delta);
        if (!due) continue;
        resumeRoutine(*r);
        if (!r->done())
            r->readyFrame = (r->waitingFor() == Wait::EndOfFrame && m_phase < 6) ? frame : frame + 1;
    }
    // Finished routines leave their owners' lists when the owner drops them; expired entries go here.
    std::erase_if(m_routines, [](const std::weak_ptr<Routine>& w) {
        auto r = w.lock();
        return !r || r->done();
    });
}

// ---------------------------------------------------------------- the frame

void World::runEach(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*idle, const char* what) {
    // Components added meanwhile wait for the next turn; removed ones are skipped.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        ensureStarted(*c);
        if (!c->isActiveAndEnabled()) continue;
        guarded(*c, what, [&] { (c->*hook)(); });
        if (c->*idle) list[i] = nullptr;
    }
    std::erase(list, nullptr);
}

void World::captureScreen(const std::filesystem::path& file, bool inBackground) {
    m_pendingCaptures.emplace_back(file, inBackground);
    m_capturesRequested.push_back(file);
}

void World::runFrame(float unscaledSeconds) {
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    m_inFrame = true;
    ++m_time.m_frameCount;
    m_time.m_unscaledDelta = unscaledSeconds;
    m_time.m_delta = unscaledSeconds * m_time.m_timeScale;
    m_time.m_unscaledTime += unscaledSeconds;
    m_time.m_time += m_time.m_delta;

    // 1. Platform events; resume notices.
    m_phase = 1;
    m_input.beginFrame();
    if (m_resumeQueued) {
        m_resumeQueued = false;
        for (std::size_t i = 0; i < m_all.size(); ++i) {
            Component* c = m_all[i];
            if (c->isActiveAndEnabled()) guarded(*c, "onResume", [&] { c->onResume(); });
        }
    }
    for (auto& s : m_systems) s->beginFrame(*this);

    // 2. Physics: whole fixed steps of the scaled frame time.
    m_phase = 2;
    m_accumulator.setStep(m_time.m_fixedDelta);
    const int steps = m_accumulator.advance(m_time.m_delta);
    for (int step = 0; step < steps; ++step) {
        runPendingStarts();
        m_time.m_inPhysicsStep = true;
        runEach(m_physicsSteppers, &Component::physicsStep, &Component::m_noPhysicsStep, "physicsStep");
        for (auto& s : m_systems) s->physicsStep(*this, m_time.m_fixedDelta);
        m_time.m_inPhysicsStep = false;
        ++m_physicsSteps;
        flushRemovals();
    }
    m_time.m_stepFraction = static_cast<float>(m_accumulator.fraction());

    // 3. Starts; UI pointer events.
    m_phase = 3;
    runPendingStarts();
    for (auto& s : m_systems) s->pointerEvents(*this);

    // 4. Per-frame updates, in creation order.
    m_phase = 4;
    runEach(m_updaters, &Component::update, &Component::m_noUpdate, "update");

    // 5. Routines waiting for the next frame or a delay.
    m_phase = 5;
    runRoutines(Wait::NextFrame);

    // 6. Render; end-of-frame routines; captures of the rendered frame.
    m_phase = 6;
    for (auto& s : m_systems) s->render(*this);
    runRoutines(Wait::EndOfFrame);
    for (const auto& [file, inBackground] : m_pendingCaptures) {
        bool written = false;
        for (auto& s : m_systems)
            if ((written = inBackground ? s->captureInBackground(*this, file) : s->capture(*this, file))) break;
        if (!written) m_log.info("screen capture " + file.string() + " skipped: no renderer can capture");
    }
    m_pendingCaptures.clear();

    // 7. Removals; a scene load asked for during the frame.
    m_phase = 7;
    flushRemovals();
    m_inFrame = false;
    if (!m_pendingScene.empty()) performSceneLoad(m_pendingScene);
    m_phase = 0;
}

} // namespace engine
