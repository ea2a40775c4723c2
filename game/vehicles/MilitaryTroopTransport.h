#pragma once
// Crash reaction of the troop transport: throws the soldiers the designer listed in `guys`.
#include "game/vehicles/CrashComponent.h"

namespace game {

class MilitaryTroopTransport : public CrashComponent {};

} // namespace game
