#pragma once
// The world: scenes, scene objects, the frame loop, time, input, routines and every service.
// One per running game; tests make as many as they like.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace engine {

using SceneBuilder = std::function<void(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Services (defaults: memory preferences, seed 1, system clock, recording platform).
    Log& log() { return m_log; }
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Input& input() { return m_input; }
    Random& random() { return *m_random; }
    PreferenceStore& prefs() { return *m_prefs; }
    Clock& clock() { return *m_clock; }
    Application& app() { return *m_app; }
    JavaBridge& java() { return *m_java; }
    AdService& ads() { return *m_ads; }
    void setRandom(std::unique_ptr<Random> r) { m_random = std::move(r); }
    void setPreferences(std::unique_ptr<PreferenceStore> p) { m_prefs = std::move(p); }
    void setClock(std::unique_ptr<Clock> c) { m_clock = std::move(c); }
    void setApplication(std::unique_ptr<Application> a) { m_app = std::move(a); }
    void setJavaBridge(std::unique_ptr<JavaBridge> j) { m_java = std::move(j); }
    void setAdService(std::unique_ptr<AdService> a) { m_ads = std::move(a); }

    // ---- Values that belong to this world, made on first use and gone with it: what the game
    // would otherwise keep in statics that outlive a world (a content cache, a counter).
    template <class T>
    T& perWorld() {
        auto& slot = m_perWorld[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // ---- Engine systems, called at fixed points of the frame in the order they were added.
    template <class T>
    T& addSystem(std::unique_ptr<T> s) {
        T& ref = *s;
        m_systemsByType[std::type_index(typeid(T))] = s.get();
        m_systems.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* system() const {
        auto it = m_systemsByType.find(std::type_index(typeid(T)));
        if (it != m_systemsByType.end()) return static_cast<T*>(it->second);
        for (auto& s : m_systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // ---- Scenes.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return m_scenes.count(name) != 0; }
    // Outside a frame the scene loads at once; inside one, at the end of the frame. Every object
    // that is not kept across loads is removed first. Unknown names are logged and ignored.
    void loadScene(const std::string& name);
    const std::string& activeSceneName() const { return m_activeScene; }
    std::uint64_t sceneLoads() const { return m_sceneLoads; }

    // ---- Objects.
    SceneObject& createObject(std::string name = "", SceneObject* parent = nullptr);
    // Builds the template, places its root (world pose) and runs the lifecycle after the build.
    SceneObject& clone(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                       SceneObject* parent = nullptr);
    // Removes the object and its descendants: they stop receiving callbacks at once, finds skip
    // them, and their memory goes when the current phase ends.
    void remove(SceneObject& object);
    const std::vector<SceneObject*>& roots() const { return m_roots; }
    // Number of live (not removed) objects.
    std::size_t objectCount() const;

    // Finds, over active objects in hierarchy pre-order (roots in creation order).
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllNamed(std::string_view name) const;
    template <class T>
    T* findComponent() const {
        T* found = nullptr;
        for (auto* r : m_roots) {
            r->visit([&](const SceneObject& o) { if (!found) found = o.getComponent<T>(); });
            if (found) break;
        }
        return found;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (auto* r : m_roots) {
            auto v = r->getComponentsInChildren<T>();
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }

    // While a build scope is open, onCreate of new components waits until it closes; scene
    // builders and clones run inside one so that designer values are set before onCreate.
    class BuildScope {
    public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    private:
        World& m_world;
    };

    // ---- The frame.
    // Runs one whole frame with the given real (unscaled) frame time in seconds.
    void runFrame(float unscaledSeconds);
    // The application came back to the foreground: every component's onResume at the next frame.
    void queueResume() { m_resumeQueued = true; }
    // Asks for the next rendered frame to be written to a PNG file.
    // inBackground: nothing reads the file at once, so it may be encoded off the main thread.
    void captureScreen(const std::filesystem::path& file, bool inBackground = false);
    // Every capture asked for, in order (file names as given).
    const std::vector<std::filesystem::path>& capturesRequested() const { return m_capturesRequested; }
    // Physics steps run so far.
    std::uint64_t physicsSteps() const { return m_physicsSteps; }
    bool inFrame() const { return m_inFrame; }

private:
    friend class SceneObject;
    friend class Component;

    void componentAttached(Component& c);
    void runCreate(Component& c);
    void becameLive(Component& c);
    void becameDead(Component& c);
    void ensureStarted(Component& c);
    void runPendingStarts();
    void flushRemovals();
    void performSceneLoad(const std::string& name);
    void markRemoved(SceneObject& o);
    void runRoutines(Wait kind);
    void registerRoutine(const std::shared_ptr<Routine>& r);
    // Calls the hook on every active, enabled component of the list (started first); those that
    // turn out idle (the base hook ran) leave the list.
    void runEach(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*idle, const char* what);
    void resumeRoutine(Routine& r);
    template <class F>
    void guarded(Component& c, const char* what, F&& f);
    void reportFault(Component& c, const char* what, const char* message);

    Log m_log;
    Time m_time;
    Input m_input;
    std::unique_ptr<Random> m_random;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<JavaBridge> m_java;
    std::unique_ptr<AdService> m_ads;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::map<std::type_index, EngineSystem*> m_systemsByType;
    std::map<std::type_index, std::shared_ptr<void>> m_perWorld;

    std::map<std::string, SceneBuilder> m_scenes;
    std::string m_activeScene;
    std::string m_pendingScene;
    std::uint64_t m_sceneLoads = 0;

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<SceneObject*> m_roots;
    std::uint64_t m_nextId = 1;
    bool m_removalsPending = false;

    int m_buildDepth = 0;
    std::vector<Component*> m_deferredCreates;
    std::vector<Component*> m_pendingStarts;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_physicsSteppers;
    std::vector<Component*> m_all;
    std::vector<std::weak_ptr<Routine>> m_routines;

    StepAccumulator m_accumulator;
    std::uint64_t m_physicsSteps = 0;
    bool m_inFrame = false;
    bool m_resumeQueued = false;
    int m_phase = 0; // increases at every phase boundary, so routines resume no earlier than due
    std::vector<std::pair<std::filesystem::path, bool>> m_pendingCaptures;  // file, in the background
    std::vector<std::filesystem::path> m_capturesRequested;
};

template <class F>
void World::guarded(Component& c, const char* what, F&& f) {
    // A faulty component is logged and the frame goes on: one bad handler must not end the game.
    try {
        f();
    } catch (const std::exception& e) {
        reportFault(c, what, e.what());
    } catch (...) {
        reportFault(c, what, "unknown exception");
    }
}

} // namespace engine
