#pragma once
// Our own advertising client: banners drawn at their alignment over the stage, full-screen
// advertisements with a close button, and the five events, each delivered a little later
// than the call that caused it. Scripts steer it: the next load failing or succeeding,
// banner answers held back and delivered late, closing what is on screen.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "backends/sim/sim_layer.h"
#include "host/ad_clients.h"

namespace plat {

class Browser;

struct SimAdTiming {
    double bannerAnswerMs = 400;  // show -> received or failed
    double loadMs = 1500;         // full-screen load -> received or failed
    double eventMs = 0;           // presented, dismissed, left the application
};

class SimAdClient : public AdClient {
  public:
    // online: whether the network is up (loads fail while it is not); landingUrl: what the
    // "Learn more" of a full-screen advertisement opens.
    SimAdClient(SimLayer& layer, Browser* browser, std::string landingUrl,
                std::function<bool()> online, SimAdTiming timing = {});

    bool isAvailable() const override { return true; }
    void setup(const std::string& bannerUnitId) override;
    void showBanner(BannerKind kind, HAlign h, VAlign v) override;
    void removeBanner() override;
    bool loadInterstitial(const std::string& unitId, bool showWhenLoaded) override;
    bool interstitialReady() const override { return ready_; }
    void showPendingInterstitial() override;

    // ---- steering ----
    // The next banner show (or full-screen load) fails or succeeds whatever the network.
    void nextBanner(bool succeeds) { nextBanner_ = succeeds; }
    void nextInterstitial(bool succeeds) { nextInterstitial_ = succeeds; }
    // While held, banner answers wait in order until released.
    void holdBannerAnswers(bool hold);
    size_t heldBannerAnswers() const { return held_.size(); }
    // Delivers the oldest held answer now; false when none is held.
    bool releaseBannerAnswer();
    // Closes the full-screen advertisement on screen, as its close button does.
    bool closeInterstitial();

    // ---- what is on screen ----
    // "none", "smart" or "standard".
    std::string bannerShowing() const;
    bool interstitialOnScreen() const { return onScreen_; }
    bool loading() const { return loading_; }
    // Calls so far: banner shows, and full-screen loads accepted.
    int bannerShows() const { return bannerShows_; }
    int interstitialLoads() const { return loads_; }

  private:
    struct BannerAnswer {
        unsigned serial;
        BannerKind kind;
        HAlign h;
        VAlign v;
        std::optional<bool> forced;
    };
    void answerBanner(const BannerAnswer& a);
    void present();
    void later(AdEvent e);

    SimLayer& layer_;
    Browser* browser_;
    std::string landingUrl_;
    std::function<bool()> online_;
    SimAdTiming timing_;
    bool setUp_ = false;
    std::string bannerUnit_;
    unsigned serials_ = 0;
    unsigned bannerSerial_ = 0;  // the show whose banner may appear; 0 after a removal
    std::optional<BannerKind> shown_;
    std::optional<bool> nextBanner_, nextInterstitial_;
    bool hold_ = false;
    std::deque<BannerAnswer> held_;
    bool loading_ = false, ready_ = false, onScreen_ = false;
    int bannerShows_ = 0, loads_ = 0;
    Lifetime life_;  // last: gone first
};

}  // namespace plat
