#include "game/flow/Init.h"

#include <cstdint>

#include "engine/core/World.h"
#include "game/flow/GlobalVars.h"

namespace game {

void Init::onStart() {
    auto& w = world();
    w.ads().initialize(); // before the store is touched
    auto& prefs = w.prefs();
    int n = 1;
    if (prefs.hasKey("launches")) {
        // A stored count that is negative, of the wrong type, or would overflow counts as missing.
        const auto stored = prefs.getInt("launches");
        if (stored && *stored >= 0 && *stored < INT32_MAX)
            n = *stored + 1;
        else
            w.log().warning("stored \"launches\" is unusable; counting from 1");
    }
    prefs.setInt("launches", n);
    prefs.save();
    GlobalVars::launches = n;
    w.loadScene("game");
}

} // namespace game
