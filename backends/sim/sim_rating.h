#pragma once
// Our own rating component. It shows its prompt (title, message and three buttons) by this
// rule, with the three conditions given at creation in this order:
//   0: days that must have passed since the first launch notice before the first prompt;
//   1: launch notices that must have been counted (the current one included) before a
//      prompt: since the first launch, and again since the last "later" choice;
//   2: days that must have passed since the last "later" choice before prompting again.
// With 0, 3, 0 the prompt comes at the third launch notice, and after "later" at the third
// launch notice after it. "Rate" (which opens the rating page) and "never" end the prompts
// for good. A prompt that is due while the network is down is not shown: that is reported,
// and the next launch notice tries again. A prompt on screen is never shown twice. Counts
// outlast the process in the store the component is given (never the game's own).
#include <functional>
#include <memory>
#include <string>

#include "backends/sim/sim_layer.h"
#include "host/ad_clients.h"

namespace plat {

class Browser;
class KeyValueStore;

class SimRating : public RatingComponent {
  public:
    // pagePrefix + app id is the store's rating page; nowSeconds tells calendar time (for
    // the day conditions); memory may be null (counts last for the process).
    SimRating(SimLayer& layer, Browser* browser, std::string pagePrefix,
              std::unique_ptr<KeyValueStore> memory, std::function<bool()> online,
              std::function<double()> nowSeconds);
    ~SimRating() override;

    bool isAvailable() const override { return true; }
    void create(const RatingSetup& s) override;
    void launchNotice() override;
    void showRatingsPageNow() override;

    // ---- steering and reading ----
    bool promptOnScreen() const;
    // Presses one of the prompt's buttons: "rate", "later" or "never".
    bool choose(const std::string& button);
    int launches() const { return launches_; }
    // The rating page address, or "" when the settings give none that may be opened.
    std::string pageUrl() const;

  private:
    bool due() const;
    void showPrompt();
    void save();

    SimLayer& layer_;
    Browser* browser_;
    std::string pagePrefix_;
    std::unique_ptr<KeyValueStore> memory_;
    std::function<bool()> online_;
    std::function<double()> now_;
    bool created_ = false;
    RatingSetup setup_;
    int launches_ = 0;  // since the first launch or the last "later"
    double firstLaunch_ = -1, laterAt_ = -1;
    bool done_ = false;  // rated or never
    Lifetime life_;      // last: gone first
};

}  // namespace plat
