// The SDL2 calls the desktop backends and their tests make, forwarded to the library opened on
// the first of them. A call not listed here fails to link: add it.
#include <SDL.h>

#include "engine/desktop/ondemand/ForwardedCall.h"

// The parameter and argument lists come in their own parentheses so that their commas do not split
// the macro's arguments. SDL_CALL(void, SDL_Delay, (Uint32 ms), (ms)) becomes void
// SDL_Delay(Uint32 ms), whose static pointer is filled from symbol("SDL_Delay") on the first call
// and then called with (ms); returning a void result is allowed. The name is macro-expanded here
// before it is turned into a string, so a function that SDL.h itself defines as a macro would be
// looked up under its expansion. Functions with variable arguments cannot be passed on this way.
#define SDL_CALL(ret, name, params, args) QUORVANE_FORWARD(engine::OnDemandLibrary::sdl(), ret, name, params, args)

// None of these checks isOpen() first, as alcGetError does for OpenAL, so a missing SDL library
// ends the program at whichever call comes first, even SDL_GetError. In DesktopWindow::create that
// is SDL_SetHint, so its "no display" errors are reached only with the library loaded. The
// arguments must keep the order of the parameters: two swapped ints, such as w and h, would still
// compile. Pointers and results pass through unchanged, so text from SDL_GetClipboardText is
// released by SDL_free in the same library that allocated it.
SDL_CALL(int, SDL_Init, (Uint32 flags), (flags))
SDL_CALL(int, SDL_InitSubSystem, (Uint32 flags), (flags))
SDL_CALL(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
SDL_CALL(void, SDL_Quit, (void), ())
SDL_CALL(const char*, SDL_GetError, (void), ())
SDL_CALL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
SDL_CALL(const char*, SDL_GetHint, (const char* name), (name))
SDL_CALL(void, SDL_free, (void* mem), (mem))
SDL_CALL(void, SDL_Delay, (Uint32 ms), (ms))
SDL_CALL(Uint32, SDL_GetTicks, (void), ())

SDL_CALL(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
         (title, x, y, w, h, flags))
SDL_CALL(void, SDL_DestroyWindow, (SDL_Window* window), (window))
SDL_CALL(Uint32, SDL_GetWindowFlags, (SDL_Window* window), (window))
SDL_CALL(Uint32, SDL_GetWindowID, (SDL_Window* window), (window))
SDL_CALL(void, SDL_GetWindowPosition, (SDL_Window* window, int* x, int* y), (window, x, y))
SDL_CALL(void, SDL_GetWindowSize, (SDL_Window* window, int* w, int* h), (window, w, h))
SDL_CALL(void, SDL_SetWindowSize, (SDL_Window* window, int w, int h), (window, w, h))
SDL_CALL(int, SDL_SetWindowFullscreen, (SDL_Window* window, Uint32 flags), (window, flags))
SDL_CALL(void, SDL_SetWindowIcon, (SDL_Window* window, SDL_Surface* icon), (window, icon))
SDL_CALL(void, SDL_SetWindowTitle, (SDL_Window* window, const char* title), (window, title))
SDL_CALL(const char*, SDL_GetWindowTitle, (SDL_Window* window), (window))
SDL_CALL(const char*, SDL_GetCurrentVideoDriver, (void), ())
SDL_CALL(int, SDL_GetNumVideoDisplays, (void), ())
SDL_CALL(int, SDL_GetDisplayBounds, (int display, SDL_Rect* rect), (display, rect))
SDL_CALL(int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect), (display, rect))
SDL_CALL(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
         (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
         (pixels, width, height, depth, pitch, format))
SDL_CALL(void, SDL_FreeSurface, (SDL_Surface* surface), (surface))

SDL_CALL(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
SDL_CALL(void, SDL_GL_ResetAttributes, (void), ())
SDL_CALL(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window* window), (window))
SDL_CALL(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SDL_CALL(int, SDL_GL_MakeCurrent, (SDL_Window* window, SDL_GLContext context), (window, context))
SDL_CALL(void, SDL_GL_GetDrawableSize, (SDL_Window* window, int* w, int* h), (window, w, h))
SDL_CALL(int, SDL_GL_SetSwapInterval, (int interval), (interval))
SDL_CALL(void, SDL_GL_SwapWindow, (SDL_Window* window), (window))
SDL_CALL(void*, SDL_GL_GetProcAddress, (const char* proc), (proc))

SDL_CALL(int, SDL_PollEvent, (SDL_Event* event), (event))
SDL_CALL(int, SDL_PushEvent, (SDL_Event* event), (event))
SDL_CALL(void, SDL_PumpEvents, (void), ())
SDL_CALL(void, SDL_StopTextInput, (void), ())
SDL_CALL(const char*, SDL_GetKeyName, (SDL_Keycode key), (key))
SDL_CALL(SDL_Scancode, SDL_GetScancodeFromKey, (SDL_Keycode key), (key))

SDL_CALL(SDL_GameController*, SDL_GameControllerOpen, (int joystick), (joystick))
SDL_CALL(void, SDL_GameControllerClose, (SDL_GameController* controller), (controller))
SDL_CALL(const char*, SDL_GameControllerName, (SDL_GameController* controller), (controller))
SDL_CALL(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController* controller), (controller))
SDL_CALL(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick* joystick), (joystick))

SDL_CALL(int, SDL_OpenURL, (const char* url), (url))
SDL_CALL(int, SDL_SetClipboardText, (const char* text), (text))
SDL_CALL(char*, SDL_GetClipboardText, (void), ())
SDL_CALL(SDL_Locale*, SDL_GetPreferredLocales, (void), ())
