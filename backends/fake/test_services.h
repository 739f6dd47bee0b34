#pragma once
// Scripted stand-ins for the platform services in game tests: they record what the game asked
// for, in order, and let the test play the host's side by firing events.
#include <functional>
#include <string>
#include <vector>

#include "host/ad_clients.h"
#include "host/browser.h"
#include "host/lifecycle.h"
#include "host/network.h"

namespace plat {

class TestLifecycle : public LifecycleHub {
  public:
    std::string architecture() const override { return architecture_; }
    void setArchitecture(std::string a) { architecture_ = std::move(a); }
    void keepAwake(bool on) override;
    void quit() override;

    const std::vector<bool>& keepAwakeCalls() const { return keepAwakeCalls_; }
    int quitCalls() const { return quitCalls_; }

  private:
    std::string architecture_ = "x86_64";
    std::vector<bool> keepAwakeCalls_;
    int quitCalls_ = 0;
};

// Starts connected: a wireless interface up and the loopback.
class TestNetwork : public NetworkInfo {
  public:
    std::optional<std::vector<NetInterface>> interfaces() override { return interfaces_; }
    // Changes the answer only; fireChange() tells the subscribers. nullopt: no list at all.
    void setInterfaces(std::optional<std::vector<NetInterface>> list) {
        interfaces_ = std::move(list);
    }
    // The wireless interface up or down (the loopback stays), with a change notice.
    void setOnline(bool on);
    void fireChange() { notifyChange(); }

  private:
    std::optional<std::vector<NetInterface>> interfaces_ =
        std::vector<NetInterface>{{"lo", true, true}, {"wlan0", true, false}};
};

class TestBrowser : public Browser {
  public:
    // Records every request; succeeds for web addresses unless told to fail.
    bool open(const std::string& url) override;
    // Recorded by its file name, kWalkthroughPage.
    bool openWalkthroughPage() override;
    void setSucceeds(bool ok) { succeeds_ = ok; }
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    bool succeeds_ = true;
    std::vector<std::string> opened_;
};

// Calls are recorded in order as "name" or "name:arguments", e.g. "setup:ID",
// "showBanner:smart", "loadInterstitial:UNIT:show". Events fire only when the test says.
class TestAdClient : public AdClient {
  public:
    bool isAvailable() const override { return available_; }
    void setAvailable(bool a) { available_ = a; }
    void setup(const std::string& bannerUnitId) override;
    void showBanner(BannerKind kind, HAlign h, VAlign v) override;
    void removeBanner() override;
    bool loadInterstitial(const std::string& unitId, bool showWhenLoaded) override;
    bool interstitialReady() const override { return ready_; }
    void showPendingInterstitial() override;

    void setRefuseLoads(bool r) { refuse_ = r; }
    void setReady(bool r) { ready_ = r; }
    // Runs inside the next loadInterstitial call, as a client that answers at once would.
    void setDuringLoad(std::function<void()> fn) { duringLoad_ = std::move(fn); }
    void fire(const AdEvent& e) { emit(e); }
    void fireFailed(bool fullScreen) { emit({AdEvent::FailedToReceive, "No fill", fullScreen}); }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

  private:
    bool available_ = true, refuse_ = false, ready_ = false;
    std::function<void()> duringLoad_;
    std::vector<std::string> calls_;
};

// "setup:APP:ZONE", "requestAd:ZONE", "showAd:ID".
class TestVideoAdClient : public VideoAdClient {
  public:
    bool isAvailable() const override { return available_; }
    void setAvailable(bool a) { available_ = a; }
    void setup(const std::string& appId, const std::string& zoneId) override;
    void requestAd(const std::string& zoneId) override;
    void showAd(const VideoAd& ad) override;

    void fire(const VideoEvent& e) { emit(e); }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

  private:
    bool available_ = true;
    std::vector<std::string> calls_;
};

// "create:ID:title|message|rate|later|never:0,3,0", "launchNotice", "showRatingsPageNow".
class TestRating : public RatingComponent {
  public:
    bool isAvailable() const override { return available_; }
    void setAvailable(bool a) { available_ = a; }
    void create(const RatingSetup& s) override;
    void launchNotice() override;
    void showRatingsPageNow() override;

    void fire(RatingEvent e) { emit(e); }

    const std::vector<std::string>& calls() const { return calls_; }

  private:
    bool available_ = true;
    std::vector<std::string> calls_;
};

}  // namespace plat
