/*
 * Plays an ad client on a SimLayer: requests are answered after a delay and their outcomes go out
 * through emit. A banner request takes a serial, waits on the layer's timer or in held_, and ends
 * in answerBanner, which draws only while that serial is current. An interstitial passes from
 * loading_ to ready_, or straight to onScreen_, and must be closed before another load is
 * accepted.
 */
#include "backends/sim/sim_ads.h"

#include "engine/stage.h"
#include "host/browser.h"

namespace plat {

SimAdClient::SimAdClient(SimLayer& layer, Browser* browser, std::string landingUrl,
                         std::function<bool()> online, SimAdTiming timing)
    : layer_(layer),
      browser_(browser),
      landingUrl_(std::move(landingUrl)),
      online_(std::move(online)),
      timing_(timing) {}

void SimAdClient::later(AdEvent e) {
    layer_.after(timing_.eventMs, life_.guard([this, e] { emit(e); }));
}

void SimAdClient::setup(const std::string& bannerUnitId) {
    setUp_ = true;
    bannerUnit_ = bannerUnitId;
}

void SimAdClient::showBanner(BannerKind kind, HAlign h, VAlign v) {
    // A new show replaces the banner on screen at once; its own answer decides what shows.
    removeBanner();
    ++bannerShows_;
    // The forced answer travels with this request and is then cleared, so it decides one show
    // only.
    BannerAnswer a{++serials_, kind, h, v, nextBanner_};
    nextBanner_.reset();
    bannerSerial_ = a.serial;
    if (hold_) {
        held_.push_back(a);
        return;
    }
    layer_.after(timing_.bannerAnswerMs, life_.guard([this, a] { answerBanner(a); }));
}

void SimAdClient::answerBanner(const BannerAnswer& a) {
    // A forced answer overrides every condition, setup included; with no online_ callback the
    // client counts as online.
    const bool ok = a.forced.value_or(setUp_ && !bannerUnit_.empty() && (!online_ || online_()));
    if (!ok) {
        const bool offline = online_ && !online_();
        emit({AdEvent::FailedToReceive, offline ? "Network Error" : "No fill", false});
        return;
    }
    // A late answer for a banner removed or replaced meanwhile is still reported, as a real
    // client does, but puts nothing on screen.
    if (a.serial == bannerSerial_) {
        const bool smart = a.kind == BannerKind::Smart;
        if (Clip* c = layer_.show(smart ? "SimBannerSmart" : "SimBannerStandard", "banner")) {
            const float w = smart ? SimLayer::kSmartBannerW : SimLayer::kStandardBannerW;
            const float hgt = smart ? SimLayer::kSmartBannerH : SimLayer::kStandardBannerH;
            const auto W = static_cast<float>(layer_.width());
            const auto H = static_cast<float>(layer_.height());
            // Centring halves the spare room: a 300 wide banner on an 800 wide layer starts at x =
            // 250.
            c->x = a.h == HAlign::Left ? 0 : a.h == HAlign::Right ? W - w : (W - w) / 2;
            c->y = a.v == VAlign::Top ? 0 : a.v == VAlign::Bottom ? H - hgt : (H - hgt) / 2;
            // Presses go through to the game: this banner has no advertiser behind it.
            c->mouseEnabled = false;
            c->mouseChildren = false;
            shown_ = a.kind;
        }
    }
    emit({AdEvent::Received, "", false});
}

void SimAdClient::removeBanner() {
    // Disowns an answer still under way, so it cannot bring the banner back.
    bannerSerial_ = 0;
    shown_.reset();
    layer_.hide("banner");
}

// Affects later shows only: answers already held stay queued until released one by one.
void SimAdClient::holdBannerAnswers(bool hold) {
    hold_ = hold;
}

bool SimAdClient::releaseBannerAnswer() {
    if (held_.empty()) return false;
    BannerAnswer a = held_.front();
    // Removed before it is answered, so a release made from an event handler takes the next one.
    held_.pop_front();
    answerBanner(a);
    return true;
}

std::string SimAdClient::bannerShowing() const {
    if (!shown_) return "none";
    return *shown_ == BannerKind::Smart ? "smart" : "standard";
}

// True means only that a load has begun; its result comes as an event.
bool SimAdClient::loadInterstitial(const std::string& unitId, bool showWhenLoaded) {
    // A loaded advertisement waiting to be shown is no load under way: it is replaced.
    if (loading_ || onScreen_) return false;
    loading_ = true;
    ready_ = false;
    ++loads_;
    std::optional<bool> forced = nextInterstitial_;
    nextInterstitial_.reset();
    layer_.after(timing_.loadMs, life_.guard([this, unitId, showWhenLoaded, forced] {
        // Cleared before the events go out, so a handler told of a failure can load again at once.
        loading_ = false;
        const bool offline = online_ && !online_();
        if (!forced.value_or(!unitId.empty() && !offline)) {
            emit({AdEvent::FailedToReceive, offline ? "Network Error" : "No fill", true});
            return;
        }
        emit({AdEvent::Received, "", true});
        if (showWhenLoaded && !onScreen_)
            present();
        else
            ready_ = true;
    }));
    return true;
}

void SimAdClient::showPendingInterstitial() {
    if (!ready_ || onScreen_) return;
    // One load pays for one showing; a second call does nothing.
    ready_ = false;
    present();
}

void SimAdClient::present() {
    Clip* c = layer_.show("SimInterstitial", "interstitial");
    if (!c) return;
    onScreen_ = true;
    auto close = life_.guard([this] { closeInterstitial(); });
    c->ch("close").onClick("close", [close](PointerEvent&) { close(); });
    // A visit leaves the interstitial open, and LeftApplication is reported even if no page was
    // opened.
    auto visit = life_.guard([this] {
        if (browser_ && isWebUrl(landingUrl_)) browser_->open(landingUrl_);
        later({AdEvent::LeftApplication, "", true});
    });
    c->ch("visit").onClick("visit", [visit](PointerEvent&) { visit(); });
    later({AdEvent::Presented, "", true});
}

bool SimAdClient::closeInterstitial() {
    // A repeated close stops here, so each showing reports Dismissed once.
    if (!onScreen_) return false;
    onScreen_ = false;
    layer_.hide("interstitial");
    later({AdEvent::Dismissed, "", true});
    return true;
}

}  // namespace plat
