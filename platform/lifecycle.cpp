/*
 * Turns SDL window, quit and key events into life-cycle notices, and carries the game's wishes to
 * stay awake or quit back to SDL. The hub part keeps one handler set per notice. The desktop part
 * tracks whether the game is in front, so that Activate and Deactivate alternate however many
 * window events report the same change. Quitting goes through the event queue, and a flag keeps a
 * second SDL_QUIT from being pushed.
 */
#include "platform/lifecycle.h"

#include <SDL.h>

namespace plat {

std::string builtArchitecture() {
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
    return "x86";
#elif defined(__aarch64__) || defined(__arm__) || defined(_M_ARM64) || defined(_M_ARM)
    return "ARM";
#elif defined(__wasm__)
    return "wasm";
#else
    return "unknown";
#endif
}

HandlerSet<std::string>& LifecycleHub::set(Notice n) {
    switch (n) {
        case Notice::Activate:
            return activate_;
        case Notice::Deactivate:
            return deactivate_;
        case Notice::Key:
            return key_;
        case Notice::Invoke:
            break;
    }
    return invoke_;
}

const HandlerSet<std::string>& LifecycleHub::set(Notice n) const {
    return const_cast<LifecycleHub*>(this)->set(n);
}

bool LifecycleHub::subscribe(Notice n, const std::string& key, Handler fn) {
    return set(n).add(key, std::move(fn));
}

bool LifecycleHub::subscribe(Notice n, const std::string& key, std::function<void()> fn) {
    // An empty function must be refused here, because once wrapped in the lambda it would no
    // longer look empty.
    if (!fn) return false;
    return set(n).add(key, [f = std::move(fn)](const std::string&) { f(); });
}

bool LifecycleHub::unsubscribe(Notice n, const std::string& key) {
    return set(n).remove(key);
}

bool LifecycleHub::subscribed(Notice n, const std::string& key) const {
    return set(n).contains(key);
}

void LifecycleHub::emitActivate() {
    activate_.emit(std::string());
}
void LifecycleHub::emitDeactivate() {
    deactivate_.emit(std::string());
}
void LifecycleHub::emitKey(const std::string& name) {
    key_.emit(name);
}
void LifecycleHub::emitInvoke(const std::string& arg) {
    invoke_.emit(arg);
}

std::string keyName(int sdlKeycode) {
    // SDL's own name for this key is "AC Back", so it is given the name "Back" here.
    if (sdlKeycode == SDLK_AC_BACK) return "Back";
    return SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
}

static bool videoUp() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// One switch away can bring focus lost, minimised and hidden together; only the first gets past
// the flag and sends Deactivate.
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
                    // Deactivate handlers run before the quit is requested. If the window was
                    // already in the background, they are not called again.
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
            // Repeats count as handled but send nothing, so a key held down gives one notice.
            if (e.key.repeat) return true;
            emitKey(keyName(e.key.keysym.sym));
            return true;
        default:
            return false;
    }
}

void DesktopLifecycle::keepAwake(bool on) {
    LifecycleHub::keepAwake(on);
    // The base class has been told the wish by now, so videoStarted can apply it once SDL video is
    // running.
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
    // Without video no event is pushed, and the request rests on the base class alone.
    if (quitPushed_ || !videoUp()) return;
    SDL_Event q{};
    q.type = SDL_QUIT;
    // SDL returns 1 only when the event was queued; after a filtered or failed push the flag stays
    // false, so a later quit() tries again.
    if (SDL_PushEvent(&q) == 1) quitPushed_ = true;
}

}  // namespace plat
