#pragma once
// The services record of a world: what a component may ask the world for besides the objects.
// The log, time and input; the random source, preferences, wall clock and platform services
// (replaceable; defaults make a world usable at once in tests: seed 1, in-memory preferences,
// the system clock, recording platform services); the engine systems (physics, audio, UI,
// rendering) by type; and values that belong to the world.
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/SaveExchange.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace engine {

class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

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
    SaveExchange& saves() { return *m_saves; }
    void setRandom(std::unique_ptr<Random> r) { m_random = std::move(r); }
    void setPreferences(std::unique_ptr<PreferenceStore> p) { m_prefs = std::move(p); }
    // Puts another store in place and hands back the one that was there.
    std::unique_ptr<PreferenceStore> swapPreferences(std::unique_ptr<PreferenceStore> p) {
        std::swap(m_prefs, p);
        return p;
    }
    void setClock(std::unique_ptr<Clock> c) { m_clock = std::move(c); }
    void setApplication(std::unique_ptr<Application> a) { m_app = std::move(a); }
    void setJavaBridge(std::unique_ptr<JavaBridge> j) { m_java = std::move(j); }
    void setAdService(std::unique_ptr<AdService> a) { m_ads = std::move(a); }
    void setSaveExchange(std::unique_ptr<SaveExchange> s) { m_saves = std::move(s); }

    // Engine systems, in the order they were added (the order the frame calls them in).
    template <class T>
    T& addSystem(std::unique_ptr<T> s) {
        T& ref = *s;
        m_systemsByType[std::type_index(typeid(T))] = s.get();
        m_systems.push_back(std::move(s));
        return ref;
    }
    // The system of that type, or one derived from it; null when there is none.
    template <class T>
    T* system() const {
        auto it = m_systemsByType.find(std::type_index(typeid(T)));
        if (it != m_systemsByType.end()) return static_cast<T*>(it->second);
        for (auto& s : m_systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return m_systems; }
    // Systems go last: objects may reach them while they are destroyed.
    void dropSystems();

    // A value of type T that belongs to this world, made on first use and gone with it: what
    // the game would otherwise keep in statics that outlive a world (a content cache, a counter).
    template <class T>
    T& perWorld() {
        auto& slot = m_perWorld[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    Log m_log;
    Time m_time;
    Input m_input;
    std::unique_ptr<Random> m_random;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<JavaBridge> m_java;
    std::unique_ptr<AdService> m_ads;
    std::unique_ptr<SaveExchange> m_saves;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::map<std::type_index, EngineSystem*> m_systemsByType;
    std::map<std::type_index, std::shared_ptr<void>> m_perWorld;
};

} // namespace engine
