#pragma once
// One step of a front-end's loop: real time and platform events in, a frame out when the
// stage changed. The desktop loop and a browser's animation frame both call it.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/canvas.h"
#include "engine/stage.h"
#include "host/lifecycle.h"

namespace apps {

struct HostEvent {
    enum Kind { PointerDown, PointerUp, ToBackground, ToFront, Close, Key, Redraw };
    HostEvent(Kind k, float px = 0, float py = 0, std::string name = {})
        : kind(k), x(px), y(py), key(std::move(name)) {}
    Kind kind;
    float x, y;       // stage coordinates for pointers
    std::string key;  // key name for Key ("Back", "Escape", ...)
};

class HostLoop {
  public:
    HostLoop(plat::Stage& stage, plat::LifecycleHub& life) : stage_(stage), life_(life) {}

    // The platform's own notices. Background and front are passed on once per change, since
    // platforms often report one change twice (focus and minimise).
    void event(const HostEvent& e);
    // The same, for an event that came at nowUs after the loop slept: the clock is brought
    // up to then first, so what the event starts starts now, not when the loop last woke.
    void eventAt(const HostEvent& e, int64_t nowUs);
    // Advances the virtual clock to nowUs (never backwards). True when a frame is due.
    bool advance(int64_t nowUs);
    // Draws the frame; true when the screen should show it (something was drawn, or the
    // platform asked for a redraw).
    bool draw(plat::Canvas& canvas);
    // The last draw was asked for by the platform (exposed, resized): all of the picture
    // must be shown again, not only what the stage redrew.
    bool showWhole() const { return showWhole_; }
    // When the stage next needs time (max() when nothing is pending); at once when the last
    // frame drew something for now only (a picture scaled while it moved).
    int64_t nextDueUs() const { return drawAgain_ ? stage_.nowUs() : stage_.nextDueUs(); }
    bool quitRequested() const { return life_.quitRequested(); }
    bool foreground() const { return foreground_; }

  private:
    plat::Stage& stage_;
    plat::LifecycleHub& life_;
    bool foreground_ = true;
    bool redraw_ = true;
    bool drawAgain_ = false;
    bool showWhole_ = true;
};

}  // namespace apps
