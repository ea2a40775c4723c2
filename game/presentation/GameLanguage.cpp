/*
 * Stores a chosen language in the global variable and the preferences, saving before the game
 * scene is loaded; Back and the Escape key load that scene without storing anything.
 */
#include "game/presentation/GameLanguage.h"

#include "engine/core/World.h"
#include "game/flow/GlobalVars.h"

namespace game {

void GameLanguage::SetLanguage(const std::string& lang) {
    auto& w = world();
    GlobalVars::language = lang;
    w.prefs().setString("language", lang);
    w.prefs().save();
    w.log().info("language: " + lang);
    w.loadScene(game_scene);
}

void GameLanguage::Back() { world().loadScene(game_scene); }

void GameLanguage::update() {
    if (world().input().keyDown(engine::Key::Escape)) Back();
}

} // namespace game
