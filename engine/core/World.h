#pragma once
// The world: the thin owner of one running game. It holds the object tree and the scenes, and
// ties together the three parts that run them: the component scheduler (which components run
// in which phase), the routine runner, and the services record (time, input, random, preferences,
// clock, platform services, engine systems, per-world values). runFrame runs the phases of
// FramePhase.h in order, with the step count and fraction the frame loop gives.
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

#include "engine/core/ComponentScheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FramePhase.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/Template.h"

namespace engine {

using SceneBuilder = std::function<void(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Services (defaults: memory preferences, seed 1, system clock, recording platform).
    Services& services() { return m_services; }
    Log& log() { return m_services.log(); }
    Time& time() { return m_services.time(); }
    const Time& time() const { return m_services.time(); }
    Input& input() { return m_services.input(); }
    Random& random() { return m_services.random(); }
    PreferenceStore& prefs() { return m_services.prefs(); }
    Clock& clock() { return m_services.clock(); }
    Application& app() { return m_services.app(); }
    JavaBridge& java() { return m_services.java(); }
    AdService& ads() { return m_services.ads(); }
    SaveExchange& saves() { return m_services.saves(); }
    void setRandom(std::unique_ptr<Random> r) { m_services.setRandom(std::move(r)); }
    void setPreferences(std::unique_ptr<PreferenceStore> p) { m_services.setPreferences(std::move(p)); }
    std::unique_ptr<PreferenceStore> swapPreferences(std::unique_ptr<PreferenceStore> p) {
        return m_services.swapPreferences(std::move(p));
    }
    void setClock(std::unique_ptr<Clock> c) { m_services.setClock(std::move(c)); }
    void setApplication(std::unique_ptr<Application> a) { m_services.setApplication(std::move(a)); }
    void setJavaBridge(std::unique_ptr<JavaBridge> j) { m_services.setJavaBridge(std::move(j)); }
    void setAdService(std::unique_ptr<AdService> a) { m_services.setAdService(std::move(a)); }
    void setSaveExchange(std::unique_ptr<SaveExchange> s) { m_services.setSaveExchange(std::move(s)); }
    // A value that belongs to this world (see Services::perWorld).
    template <class T>
    T& perWorld() { return m_services.perWorld<T>(); }

    // ---- Engine systems, called at fixed points of the frame in the order they were added.
    template <class T>
    T& addSystem(std::unique_ptr<T> s) { return m_services.addSystem(std::move(s)); }
    template <class T>
    T* system() const { return m_services.system<T>(); }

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
    // Changes whenever an object moves to another parent (or becomes a root), the only way the
    // hierarchy order of existing objects changes: caches of that order compare it.
    std::uint64_t hierarchyVersion() const { return m_hierarchyVersion; }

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
    // The system is short of memory: every engine system and every trim added here let go of what
    // they can make again (a grown glyph atlas, rendered pictures); logged with the bytes let go.
    void trimMemory();
    // A trim of something kept with the world (a content cache); it returns the bytes it let go.
    void addMemoryTrim(std::function<std::size_t()> trim) { m_memoryTrims.push_back(std::move(trim)); }
    // Asks for the next rendered frame to be written to a PNG file.
    // inBackground: nothing reads the file at once: the frame is read then, but the file is only
    // encoded when finishCaptures() (or a capture written at once) asks for it, and not at all
    // if nothing does before the renderer goes.
    void captureScreen(const std::filesystem::path& file, bool inBackground = false);
    // Writes every capture asked for in the background that is not written yet: read its file after this.
    void finishCaptures();
    // The captures asked for, in order (file names as given): the latest kKeptCaptureRequests.
    static constexpr std::size_t kKeptCaptureRequests = 100;
    const std::vector<std::filesystem::path>& capturesRequested() const { return m_capturesRequested; }
    // Physics steps run so far.
    std::uint64_t physicsSteps() const { return m_physicsSteps; }
    // Scaled time carried over to the next frame's fixed steps (less than one step); a replay
    // puts it back where its round had it.
    double stepRemainder() const { return m_loop.stepRemainder(); }
    void setStepRemainder(double seconds) { m_loop.setStepRemainder(seconds); }
    bool inFrame() const { return m_inFrame; }
    // The components a phase (FixedSteps or Update) will visit: the live ones with work there.
    std::size_t componentsIn(FramePhase phase) const { return m_scheduler.listed(phase); }
    // The phase the frame is in (Idle between frames).
    FramePhase phase() const { return m_phase; }

private:
    friend class SceneObject;
    friend class Component;

    // The scheduler's and the runner's calls that scene objects and components make.
    void componentAttached(Component& c) { m_scheduler.attached(c); }
    void runCreate(Component& c) { m_scheduler.create(c); }
    void becameLive(Component& c) { m_scheduler.becameLive(c); }
    void becameDead(Component& c) { m_scheduler.becameDead(c); }
    void ensureStarted(Component& c) { m_scheduler.ensureStarted(c); }
    template <class F>
    void guarded(Component& c, const char* what, F&& f) { m_scheduler.guarded(c, what, std::forward<F>(f)); }
    void registerRoutine(const std::shared_ptr<Routine>& r) { m_routines.start(r, time().frameCount(), m_phase); }

    void runPhase(FramePhase phase, const FrameTiming& timing);
    void flushRemovals();
    void performSceneLoad(const std::string& name);
    void markRemoved(SceneObject& o);

    Services m_services;
    ComponentScheduler m_scheduler{m_services.log()};
    RoutineRunner m_routines{m_services.log()};
    FrameLoop m_loop;

    std::map<std::string, SceneBuilder> m_scenes;
    std::string m_activeScene;
    std::string m_pendingScene;
    std::uint64_t m_sceneLoads = 0;

    // Sweeps the whole world for the removed ones (a scene's worth of them), or goes straight to
    // the few that were removed (a pickup taken, a part thrown off): the work of a removal then
    // follows what was removed, not how many objects there are.
    void takeOutAll(std::vector<std::unique_ptr<SceneObject>>& doomed);
    void takeOutFew(std::vector<SceneObject*>& gone, std::vector<std::unique_ptr<SceneObject>>& doomed);

    std::vector<std::unique_ptr<SceneObject>> m_objects;  // in creation order, so by id
    // Reused by flushRemovals, so that removing a few objects in a round allocates nothing.
    static constexpr std::size_t kDoomedRoom = 64;
    std::vector<std::unique_ptr<SceneObject>> m_doomed;
    // Every object marked removed since the last flush (descendants too), each once, and the
    // list a flush works through; both keep their room like m_doomed.
    std::vector<SceneObject*> m_removedSince;
    std::vector<SceneObject*> m_flushing;
    std::vector<SceneObject*> m_roots;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_hierarchyVersion = 0;

    std::uint64_t m_physicsSteps = 0;
    bool m_inFrame = false;
    bool m_resumeQueued = false;
    std::vector<std::function<std::size_t()>> m_memoryTrims;
    FramePhase m_phase = FramePhase::Idle;
    std::vector<std::pair<std::filesystem::path, bool>> m_pendingCaptures;  // file, in the background
    std::vector<std::filesystem::path> m_capturesRequested;
};

} // namespace engine
