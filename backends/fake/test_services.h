#pragma once
// Scripted stand-ins for the platform services in game tests: they record what the game asked
// for, in order, and let the test play the host's side by firing events.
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

class TestNetwork : public NetworkInfo {
  public:
    std::vector<NetInterface> interfaces() override { return interfaces_; }
    // Changes the answer only; fireChange() tells the subscribers.
    void setInterfaces(std::vector<NetInterface> list) { interfaces_ = std::move(list); }
    void fireChange() { notifyChange(); }

  private:
    std::vector<NetInterface> interfaces_;
};

class TestBrowser : public Browser {
  public:
    // Records every request; succeeds for web addresses unless told to fail.
    bool open(const std::string& url) override;
    void setSucceeds(bool ok) { succeeds_ = ok; }
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    bool succeeds_ = true;
    std::vector<std::string> opened_;
};

// Calls are recorded as "name" or "name:argument", e.g. "setup:ID", "showBanner:bottom".
class TestAdClient : public AdClient {
  public:
    bool isAvailable() const override { return available_; }
    void setAvailable(bool a) { available_ = a; }
    void setup(const std::string& bannerUnitId) override;
    void showBanner(const std::string& position) override;
    void hideBanner() override;
    void destroyBanner() override;
    void loadInterstitial(const std::string& unitId) override;
    void showInterstitial() override;

    void fireReceived() { emitReceived(); }
    void fireFailed(const std::string& reason) { emitFailed(reason); }
    void fireDismissed() { emitDismissed(); }
    void fireLeftApplication() { emitLeftApplication(); }
    void firePresent() { emitPresent(); }

    const std::vector<std::string>& calls() const { return calls_; }

  private:
    bool available_ = true;
    std::vector<std::string> calls_;
};

// "setup:APP:zone1,zone2", "play:ZONE".
class TestVideoAdClient : public VideoAdClient {
  public:
    bool isAvailable() const override { return available_; }
    void setAvailable(bool a) { available_ = a; }
    void setup(const std::string& appId, const std::vector<std::string>& zoneIds) override;
    void play(const std::string& zoneId) override;

    void fireStarted(const std::string& zone) { emitStarted(zone); }
    void fireFinished(const std::string& zone, bool shown) { emitFinished(zone, shown); }
    void fireAvailabilityChange(bool available, const std::string& zone) {
        emitAvailabilityChange(available, zone);
    }

    const std::vector<std::string>& calls() const { return calls_; }

  private:
    bool available_ = true;
    std::vector<std::string> calls_;
};

// "setup:ID", "showPromptIfDue", "openRatingPage".
class TestRating : public RatingComponent {
  public:
    bool isAvailable() const override { return available_; }
    void setAvailable(bool a) { available_ = a; }
    void setup(const std::string& appId) override;
    // Answers what setPromptDue said.
    bool showPromptIfDue() override;
    void setPromptDue(bool due) { promptDue_ = due; }
    bool openRatingPage() override;

    const std::vector<std::string>& calls() const { return calls_; }

  private:
    bool available_ = true;
    bool promptDue_ = false;
    std::vector<std::string> calls_;
};

}  // namespace plat
