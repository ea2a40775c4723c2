#pragma once
// What only the window system can do for the desktop application: hand an address to the
// system's opener and put text on the clipboard, through SDL.
#include <string>

namespace engine {

// SDL_OpenURL; false with SDL's reason when it fails.
bool sdlOpenUrl(const std::string& url, std::string& error);
// The clipboard needs SDL video (the window) to be up; false with SDL's reason otherwise.
bool sdlSetClipboard(const std::string& text, std::string& error);

} // namespace engine
