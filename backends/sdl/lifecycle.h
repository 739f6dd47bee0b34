#pragma once
// The desktop's life cycle: window focus and minimise, close, keys and the screen saver.
#include <string>

#include "host/lifecycle.h"

union SDL_Event;

namespace plat {

// SDL host. The window loop passes every event to handleEvent and ends when quitRequested().
class DesktopLifecycle : public LifecycleHub {
  public:
    // Focus lost / minimised -> deactivate, focus gained / restored -> activate (each only on
    // a change, since SDL reports both for one minimise), close -> deactivate then quit,
    // key down -> key. True when the event was one of these.
    bool handleEvent(const SDL_Event& e);
    // Applies the remembered keepAwake state; call once the video subsystem is up.
    void videoStarted();

    void keepAwake(bool on) override;
    void quit() override;

  private:
    void toBackground();
    bool foreground_ = true;
    bool quitPushed_ = false;
};

// SDL key name, with the phone back key named "Back".
std::string keyName(int sdlKeycode);

}  // namespace plat
