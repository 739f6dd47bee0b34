#pragma once
// The desktop's life cycle: window focus and minimise, close, keys and the screen saver.
#include <string>

#include "host/lifecycle.h"

namespace plat {

// SDL host. The window's events reach the notices through the shared host loop step
// (apps/host_loop.h), which also folds a minimise's two reports into one; this class keeps
// the screen awake and turns quit into SDL's own quit event.
class DesktopLifecycle : public LifecycleHub {
  public:
    // Applies the remembered keepAwake state; call once the video subsystem is up.
    void videoStarted();

    void keepAwake(bool on) override;
    void quit() override;

  private:
    bool quitPushed_ = false;
};

// SDL key name, with the phone back key named "Back".
std::string keyName(int sdlKeycode);

}  // namespace plat
