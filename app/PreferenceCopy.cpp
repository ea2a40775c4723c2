/*
 * Copies each stored value into a new in-memory store, integers as integers and the rest as
 * strings, and only reads the source.
 */
#include "app/PreferenceCopy.h"

#include <variant>

namespace app {

std::unique_ptr<engine::MemoryPreferences> copyOfPreferences(const engine::PreferenceStore& prefs) {
    auto copy = std::make_unique<engine::MemoryPreferences>();
    for (const auto& [key, value] : prefs.values()) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) copy->setInt(key, *i);
        else copy->setString(key, std::get<std::string>(value));
    }
    return copy;
}

} // namespace app
