#pragma once
// Launches of the real game, each a new process on the same preference store: start-up, the
// game scene and the language scene, with the default fonts and a headless renderer.
#include "GameFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/Scenes.h"

namespace gametest {

class LaunchTest : public GameTest {
protected:
    // One launch on the device language `system` and a screen of that size; the store carries over.
    void launch(const std::string& system = "English", glm::ivec2 screen = {1080, 1920}) {
        if (prefs) store = *prefs;
        w.reset();
        resetStatics();
        w = makeWorld();
        auto p = std::make_unique<engine::MemoryPreferences>(store);
        prefs = p.get();
        w->setPreferences(std::move(p));
        app(*w).language = system;
        w->addSystem(std::make_unique<engine::UiSystem>(fonts()));
        w->addSystem(std::make_unique<engine::NullRenderer>());
        w->app().setScreenSize(screen);
        game::scenes::registerScenes(*w);
        w->loadScene(game::scenes::kStartup);
        frames(*w, 3);
    }

    // The text shown by the named object, or by its label when it is a button.
    std::string textOf(const char* name) {
        auto* o = w->find(name);
        if (!o) return "<no " + std::string(name) + ">";
        if (auto* t = o->getComponent<engine::UiText>()) return t->text();
        for (auto* child : o->children())
            if (auto* t = child->getComponent<engine::UiText>()) return t->text();
        return "<no text on " + std::string(name) + ">";
    }

    bool shown(const char* name) {
        auto* o = w->find(name);
        return o && o->activeInHierarchy();
    }

    // One font stack for every launch: loading the fonts is the slow part of a launch.
    static std::shared_ptr<engine::FontStack> fonts() {
        static engine::Log log;
        log.setEchoToStderr(false);
        static const auto stack = engine::FontStack::loadDefault(log);
        return stack;
    }

    engine::MemoryPreferences store;
    engine::MemoryPreferences* prefs = nullptr;
    std::unique_ptr<engine::World> w;
};

} // namespace gametest
