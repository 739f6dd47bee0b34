/*
 * Turns platform events and real time into stage input, life cycle signals and frames. A front-end
 * passes in its events, calls advance(), and calls draw() when that returns true. Both share
 * redraw_, which starts set so that the first frame is due, and which draw() clears.
 */
#include "apps/host_loop.h"

#include <algorithm>

namespace apps {

void HostLoop::event(const HostEvent& e) {
    switch (e.kind) {
        case HostEvent::PointerDown:
            stage_.pointerDown({e.x, e.y});
            break;
        case HostEvent::PointerUp:
            stage_.pointerUp({e.x, e.y});
            break;
        case HostEvent::ToBackground:
            if (!foreground_) break;
            foreground_ = false;
            life_.emitDeactivate();
            break;
        case HostEvent::ToFront:
            if (foreground_) break;
            foreground_ = true;
            life_.emitActivate();
            break;
        case HostEvent::Close:
            // Goes through the ToBackground case, so deactivation comes before quit() and isn't
            // sent twice when already in the background.
            event({HostEvent::ToBackground});
            life_.quit();
            break;
        case HostEvent::Key:
            life_.emitKey(e.key);
            break;
        case HostEvent::Redraw:
            redraw_ = true;
            break;
    }
}

void HostLoop::eventAt(const HostEvent& e, int64_t nowUs) {
    stage_.advanceToUs(std::max(nowUs, stage_.nowUs()));
    event(e);
}

bool HostLoop::advance(int64_t nowUs) {
    stage_.advanceToUs(std::max(nowUs, stage_.nowUs()));
    drawAgain_ = false;
    return stage_.dirty || redraw_;
}

bool HostLoop::draw(plat::Canvas& canvas) {
    stage_.render(canvas);
    drawAgain_ = stage_.dirty;
    bool show = redraw_ || !stage_.redrawn().empty;
    // Must be copied before redraw_ is cleared on the next line.
    showWhole_ = redraw_;
    redraw_ = false;
    return show;
}

}  // namespace apps
