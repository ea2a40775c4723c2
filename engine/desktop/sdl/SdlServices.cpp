/*
 * Turns SDL's zero-for-success results into a bool and copies SDL's error text out, leaving error
 * untouched on success.
 */
#include "engine/desktop/sdl/SdlServices.h"

#include <SDL.h>

namespace engine {

bool sdlOpenUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool sdlSetClipboard(const std::string& text, std::string& error) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

} // namespace engine
