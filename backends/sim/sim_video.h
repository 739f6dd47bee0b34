#pragma once
// Our own video advertising client: requests filled or not filled a little later, a
// full-screen video placeholder with a visible countdown and a close button, and its events
// with the advertisement and zone concerned. It answers only requests; every shown video
// gets exactly one Closed; showing one already shown (or never filled) gives ShowFailed.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backends/sim/sim_layer.h"
#include "host/ad_clients.h"

namespace plat {

struct SimVideoTiming {
    double answerMs = 1200;  // request -> filled or not filled
    int videoSeconds = 5;    // the countdown of a shown video
    double eventMs = 0;
};

class SimVideoAdClient : public VideoAdClient {
  public:
    SimVideoAdClient(SimLayer& layer, std::function<bool()> online, SimVideoTiming timing = {});

    bool isAvailable() const override { return true; }
    void setup(const std::string& appId, const std::string& zoneId) override;
    void requestAd(const std::string& zoneId) override;
    void showAd(const VideoAd& ad) override;

    // ---- steering ----
    // The next request is filled or not filled whatever the network.
    void nextRequest(bool filled) { next_ = filled; }
    // Closes the video on screen, as its close button does.
    bool closeVideo();

    bool videoOnScreen() const { return onScreen_.has_value(); }
    int secondsLeft() const { return left_; }
    size_t requestsAnswered() const { return answered_; }
    int requests() const { return requests_; }

  private:
    void later(VideoEvent e);
    void tick();

    SimLayer& layer_;
    std::function<bool()> online_;
    SimVideoTiming timing_;
    std::string appId_, zoneId_;
    std::optional<bool> next_;
    int serial_ = 0;
    std::vector<VideoAd> filled_;
    std::set<std::string> shown_;
    std::optional<VideoAd> onScreen_;
    int left_ = 0;
    size_t answered_ = 0;
    int requests_ = 0;
    Lifetime life_;  // last: gone first
};

}  // namespace plat
