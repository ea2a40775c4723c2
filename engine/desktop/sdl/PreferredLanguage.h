#pragma once
// The device's language as SDL reports the user's preferred locales (desktop and Android alike).
#include <string>

namespace engine {

// The engine name of the first preferred locale that maps to a known language, else "Unknown".
std::string preferredLanguage();

} // namespace engine
