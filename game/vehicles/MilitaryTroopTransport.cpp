/*
 * On the "OnCrash" message, throws the listed parts that still exist; any other message is
 * reported as unhandled.
 */
#include "game/vehicles/MilitaryTroopTransport.h"

#include "game/vehicles/CrashParts.h"

namespace game {

bool MilitaryTroopTransport::onMessage(std::string_view name) {
    if (name != "OnCrash") return false;
    OnCrash();
    return true;
}

void MilitaryTroopTransport::OnCrash() {
    for (auto& g : guys)
        if (g) ThrowPart(*g, object());
}

} // namespace game
