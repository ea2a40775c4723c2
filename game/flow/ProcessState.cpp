/*
 * Resets one by one the statics that C++ initialises only once per process, so a second run does
 * not start with the first one's values.
 */
#include "game/flow/ProcessState.h"

#include "engine/core/World.h"
#include "game/flow/GameCore.h"
#include "game/flow/GlobalVars.h"
#include "game/platform/AdManager.h"
#include "game/presentation/HelperTools.h"
#include "game/presentation/SoundManager.h"

namespace game {

void resetProcessState() {
    GlobalVars::reset();
    GameCore::instance = nullptr;
    AdManager::Instance = nullptr;
    SoundManager::sounds.clear();
    HelperTools::random_list.clear();
}

} // namespace game
