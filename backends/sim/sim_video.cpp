/*
 * Answers requests for video advertisements and plays a placeholder with a countdown. Each filled
 * request creates an advertisement with a new id, remembered in filled_; showAd accepts only
 * those, once each and one at a time, and holds the current one in onScreen_ until closeVideo
 * clears it. Events are emitted from delayed, guarded calls, so listeners run after the method
 * that caused them has returned.
 */
#include "backends/sim/sim_video.h"

#include <algorithm>

#include "engine/stage.h"

namespace plat {

SimVideoAdClient::SimVideoAdClient(SimLayer& layer, std::function<bool()> online,
                                   SimVideoTiming timing)
    : layer_(layer), online_(std::move(online)), timing_(timing) {}

void SimVideoAdClient::later(VideoEvent e) {
    layer_.after(timing_.eventMs, life_.guard([this, e] { emit(e); }));
}

void SimVideoAdClient::setup(const std::string& appId, const std::string& zoneId) {
    appId_ = appId;
    zoneId_ = zoneId;
}

void SimVideoAdClient::requestAd(const std::string& zoneId) {
    ++requests_;
    // A forced result is used up by this request at once, while the network is only asked when the
    // answer is due.
    std::optional<bool> forced = next_;
    next_.reset();
    layer_.after(timing_.answerMs, life_.guard([this, zoneId, forced] {
        ++answered_;
        // Only the zone it was set up with can be filled.
        const bool known = !appId_.empty() && !zoneId.empty() && zoneId == zoneId_;
        // A forced fill replaces the network state only; an unknown zone still goes unfilled.
        const bool online = !online_ || online_();
        if (!known || !forced.value_or(online)) {
            emit({VideoEvent::RequestNotFilled, std::nullopt, zoneId});
            return;
        }
        VideoAd ad{"video-" + std::to_string(++serial_), zoneId};
        filled_.push_back(ad);
        emit({VideoEvent::RequestFilled, ad, zoneId});
    }));
}

void SimVideoAdClient::showAd(const VideoAd& ad) {
    const bool known = std::find(filled_.begin(), filled_.end(), ad) != filled_.end();
    if (!known || shown_.count(ad.id) || onScreen_) {
        later({VideoEvent::ShowFailed, ad, ad.zoneId});
        return;
    }
    Clip* c = layer_.show("SimVideo", "video");
    if (!c) return;
    shown_.insert(ad.id);
    onScreen_ = ad;
    left_ = timing_.videoSeconds;
    c->ch("countdown").text = "Video ends in " + std::to_string(left_);
    auto close = life_.guard([this] { closeVideo(); });
    c->ch("close").onClick("close", [close](PointerEvent&) { close(); });
    // Bound to the video clip: the countdown ends with it.
    auto tick = life_.guard([this] { this->tick(); });
    c->stage().every(*c, 1000, [tick](Clip&) { tick(); });
    later({VideoEvent::Opened, ad, ad.zoneId});
}

void SimVideoAdClient::tick() {
    Clip* c = layer_.find("video");
    // From 5 seconds, the ticks bring left_ to 4, 3, 2, 1 and 0. The fifth posts Completed, and
    // later ticks stop here, so it is posted once.
    if (!c || left_ <= 0) return;
    --left_;
    if (left_ > 0) {
        c->ch("countdown").text = "Video ends in " + std::to_string(left_);
        return;
    }
    c->ch("countdown").text = "Video finished";
    if (onScreen_) later({VideoEvent::Completed, *onScreen_, onScreen_->zoneId});
}

bool SimVideoAdClient::closeVideo() {
    if (!onScreen_) return false;
    // Copied before the reset because the event still needs it.
    VideoAd ad = *onScreen_;
    onScreen_.reset();
    left_ = 0;
    layer_.hide("video");
    later({VideoEvent::Closed, ad, ad.zoneId});
    return true;
}

}  // namespace plat
