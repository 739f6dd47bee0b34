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

void DesktopLifecycle::toBackground() {
    if (!foreground_) return;
    foreground_ = false;
    emitDeactivate();
}

bool DesktopLifecycle::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    toBackground();
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (!foreground_) {
                        foreground_ = true;
                        emitActivate();
                    }
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    toBackground();
                    quit();
                    return true;
                default:
                    return false;
            }
        case SDL_QUIT:
            // Also arrives after our own quit(); then there is nothing left to do.
            if (!quitRequested()) {
                toBackground();
                quitPushed_ = true;  // the event is already here
                quit();
            }
            return true;
        case SDL_KEYDOWN:
            if (e.key.repeat) return true;
            emitKey(keyName(e.key.keysym.sym));
            return true;
        default:
            return false;
    }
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
    if (SDL_PushEvent(&q) == 1) quitPushed_ = true;
}

}  // namespace plat
