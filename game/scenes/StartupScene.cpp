/*
 * Builds the startup scene from two objects, one carrying AdManager and one carrying Init, and
 * registers the builders of the startup, game and language scenes with the world.
 */
#include "engine/core/World.h"
#include "game/flow/Init.h"
#include "game/platform/AdManager.h"
#include "game/scenes/Scenes.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

void buildStartup(engine::World& world) {
    world.createObject("AdManager").addComponent<AdManager>();
    world.createObject("Init").addComponent<Init>();
}

void registerScenes(engine::World& world) {
    world.registerScene(kStartup, buildStartup);
    world.registerScene(kGame, buildGame);
    world.registerScene(kLanguage, buildLanguage);
}

} // namespace game::scenes
