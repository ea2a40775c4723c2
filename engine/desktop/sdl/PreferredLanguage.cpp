/*
 * Walks the user's locales in order of preference and stops at the first one the engine has a name
 * for.
 */
#include "engine/desktop/sdl/PreferredLanguage.h"

#include <utility>

#include <SDL.h>

#include "engine/desktop/LanguageNames.h"

namespace engine {

std::string preferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string name = "Unknown";
    // The list ends at an entry without a language; a null list skips the loop.
    for (SDL_Locale* l = locales; l && l->language; ++l) {
        std::string candidate = languageNameForLocale(l->language, l->country ? l->country : "");
        if (candidate != "Unknown") {
            name = std::move(candidate);
            break;
        }
    }
    SDL_free(locales);
    return name;
}

} // namespace engine
