#pragma once
// A copy in memory of the player's preferences, for rounds that must change nothing kept (a
// replay, the title's demo): what they set is dropped with the copy.
#include <memory>

#include "engine/core/Preferences.h"

namespace app {

std::unique_ptr<engine::MemoryPreferences> copyOfPreferences(const engine::PreferenceStore& prefs);

} // namespace app
