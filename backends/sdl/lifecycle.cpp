/*
 * Passes keep-awake and quit requests on to SDL, but only while its video subsystem is up;
 * videoStarted then applies a keepAwake asked for earlier.
 */
#include "backends/sdl/lifecycle.h"

#include <SDL.h>

namespace plat {

std::string keyName(int sdlKeycode) {
    if (sdlKeycode == SDLK_AC_BACK) return "Back";
    return SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
}

static bool videoUp() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void DesktopLifecycle::keepAwake(bool on) {
    LifecycleHub::keepAwake(on);
    if (!videoUp()) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void DesktopLifecycle::videoStarted() {
    keepAwake(keepingAwake());
}

void DesktopLifecycle::quit() {
    LifecycleHub::quit();
    if (quitPushed_ || !videoUp()) return;
    SDL_Event q{};
    q.type = SDL_QUIT;
    // SDL_PushEvent returns 1 only when the event was queued, so a failed push leaves quit free to
    // try again.
    if (SDL_PushEvent(&q) == 1) quitPushed_ = true;
}

}  // namespace plat
