#pragma once
// The page's network state, system browser and life cycle.
#include <string>

#include "host/browser.h"
#include "host/lifecycle.h"
#include "host/network.h"

namespace plat::web {

// navigator.onLine as one interface, "browser"; the page's online and offline events are
// the change notice (the front-end passes them on to changed()).
class WebNetwork : public NetworkInfo {
  public:
    std::optional<std::vector<NetInterface>> interfaces() override;
    void changed() { notifyChange(); }
};

// window.open in a new tab, without a way back to the game's page. Browsers open a tab only
// within a user gesture, and a finger going down is not one: a page asked for while a
// touch is pressed is opened when that finger lifts, still within the same tap.
class WebBrowser : public Browser {
  public:
    bool open(const std::string& url) override;
    // walkthrough.html beside the page, at the page's own address.
    bool openWalkthroughPage() override;

    // The front-end brackets a touch press's delivery with these.
    void touchPressBegins() { inTouchPress_ = true; }
    void touchPressEnds() { inTouchPress_ = false; }
    // At the lift of that touch: opens what the press asked for. A cancelled touch drops it.
    void touchLifted();
    void touchCancelled() { pending_.clear(); }
    const std::string& pending() const { return pending_; }

  private:
    bool openNow(const std::string& url);
    bool inTouchPress_ = false;
    std::string pending_;
};

// Keeping the screen awake through the Screen Wake Lock, which the browser drops whenever
// the page is hidden: it is asked for again on every return. A page cannot close its own
// tab, so quit stops the game and says so on the page.
class WebLifecycle : public LifecycleHub {
  public:
    void keepAwake(bool on) override;
    void quit() override;
    // Called by the front-end when the page is shown again.
    void shown();
};

}  // namespace plat::web
