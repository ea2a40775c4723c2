#pragma once
// Device locales to the engine's English language names ("English", "Polish",
// "ChineseTraditional", ...). Pure functions: no SDL, no state.
#include <string>
#include <string_view>

namespace engine {

// The engine name for an ISO 639-1 language code and an optional ISO 3166 country code, both in
// any case ("pl", "PL"). Chinese is split by country or script: TW, HK, MO and Hant give
// "ChineseTraditional", anything else "ChineseSimplified". A language given as a whole tag
// ("zh-Hant", "pt_BR.UTF-8") is taken apart first. Unknown or empty codes give "Unknown".
std::string languageNameForLocale(std::string_view language, std::string_view country = {});

// The canonical spelling of an engine language name given in any case ("polish" -> "Polish");
// empty when it is not one of the engine's names.
std::string canonicalLanguageName(std::string_view name);

} // namespace engine
