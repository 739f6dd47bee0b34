#pragma once
// The page front-end: the game on the page's canvas, driven by the browser's animation
// frames through the shared loop step. Between frames it sleeps: no animation frame is
// asked for while nothing is due, and nothing is drawn when nothing changed.
#include <cstdint>

#include "apps/host_loop.h"
#include "apps/web/web_platform.h"
#include "backends/web/html5/page.h"
#include "backends/web/html5/tab_guard.h"
#include "backends/web/html5/web_canvas.h"

namespace apps {

class WebApp final : public plat::web::PageListener, public plat::web::TabListener {
  public:
    WebApp();
    void start();

    game::Game& game() { return game_; }
    // After a change made from outside the page's events (the test hook).
    void poke();
    int framesDrawn() const { return frames_; }
    // Stage pixels drawn, over all frames: a resting scene adds only what changed.
    double areaDrawn() const { return areaDrawn_; }
    // Draws the stage whole at once, without moving the clock: what a partly redrawn
    // picture must be equal to.
    void redrawWhole();
    double firstFrameMs() const { return firstFrameMs_; }

    void pagePress(const plat::Press& p, plat::Vec2 stage, bool touch) override;
    void pageHidden(bool hidden) override;
    void pageKey(const std::string& name) override;
    void pageResized() override;
    void pageOnlineChanged() override;
    void pageStoreChanged() override;
    void tabState(State s) override;
    bool tabGameUnderWay() override;

    // Why the game is held, as the background holds it: a bit for each reason.
    enum Hold : unsigned { kHidden = 1, kPortrait = 2, kOtherTab = 4 };
    unsigned holds() const { return holds_; }

  private:
    int64_t nowUs() const;
    void catchUp();
    void requestFrame();
    void frame();
    void schedule();
    void warmUpLater();
    void setHold(Hold why, bool on);

    game::WebHandles h_;
    game::Game game_;
    HostLoop loop_;
    plat::web::WebCanvas canvas_;
    unsigned holds_ = 0;
    bool frameRequested_ = false;
    long wakeTimer_ = 0;
    bool warmUpQueued_ = false;
    int frames_ = 0;
    double areaDrawn_ = 0;
    double firstFrameMs_ = -1;
};

}  // namespace apps
