// Advertising: set-up of the three clients, the banner and its fallback, full-screen
// advertisements, the events of the advertising client, the splash and the break.
#include "game/services/advertising.h"

#include "game/services/hint_offer.h"
#include "game/services/rating.h"
#include "game/services/settings.h"
#include "game/shell/ads.h"
#include "game/shell/clips.h"
#include "host/ad_clients.h"
#include "host/lifecycle.h"

namespace game {

using plat::AdEvent;
using plat::BannerKind;
using plat::Clip;
using plat::HAlign;
using plat::VAlign;

namespace {
// The game's answer to a client event: inside a stage call of its own, so clips it
// discards are freed once it returns.
template <class Fn>
void enter(Ads& a, Fn&& fn) {
    a.stage().fromOutside(fn);
}
}  // namespace

void AdBreak::createController() {
    bta = settings::kBannerUnitId;
    ita = settings::kInterstitialUnitId;
    ctl.android_app_id = settings::kVideoAppId;
    ctl.android_video_zone = settings::kVideoZoneId;
    advertisingSetup();
    ctl.rating->ratingSetup();
    ctl.hint->videoSetup();
}

void AdBreak::advertisingSetup() {
    plat::AdClient* c = ctl.sv.adClient;
    if (!c || !c->isAvailable()) return;
    c->setup(bta);
    c->subscribe([this](const AdEvent& e) { enter(ctl, [&] { onAdEvent(e); }); });
}

void HintOffer::videoSetup() {
    plat::VideoAdClient* v = ctl.sv.videoAds;
    if (!v || !v->isAvailable()) return;
    v->subscribe(
        [this](const plat::VideoEvent& e) { enter(ctl, [&] { handleInterstitialEvent(e); }); });
    cur_app_id = android_app_id;
    cur_video_zone = android_video_zone;
    v->setup(cur_app_id, cur_video_zone);
}

// ---- banner ----

void AdBreak::destroyAd() {
    plat::AdClient* c = ctl.sv.adClient;
    if (!c || !c->isAvailable()) return;
    smartVis2 = false;
    c->removeBanner();
}

void AdBreak::showSmartBanner() {
    plat::AdClient* c = ctl.sv.adClient;
    if (!c || !c->isAvailable() || smartVis2) return;
    smartVis1 = true;
    fallbackAsked = false;
    destroyAd();
    c->showBanner(BannerKind::Smart, HAlign::Center, VAlign::Bottom);
}

void AdBreak::showAdBottomCenter() {
    plat::AdClient* c = ctl.sv.adClient;
    if (!c || !c->isAvailable() || smartVis1) return;
    smartVis2 = true;
    c->showBanner(BannerKind::Standard, HAlign::Center, VAlign::Bottom);
}

void AdBreak::banner_new() {
    if (bannerAllowed()) showSmartBanner();
}

bool AdBreak::bannerAllowed() {
    return ctl.gametimeStart && !ctl.gametimePause && !MyVar.monVal && !MyVar.Hint_clicked &&
           ctl.ch("nMc").currentLabel() != "adv";
}

void AdBreak::onAdEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEvent::FailedToReceive:
            smartVis1 = false;
            if (e.fullScreen) {
                preloadInterstitialAd();
            } else if (ctl.once && ctl.gametimeStart && !fallbackAsked && bannerAllowed()) {
                // Once per smart request, and never over what removed the banner: a
                // failing fallback would otherwise ask for itself for ever.
                fallbackAsked = true;
                showAdBottomCenter();
            }
            ctl.ch("ftxt").text = "Fail";
            break;
        case AdEvent::Received:
            ctl.ch("ftxt").text = "success";
            if (smartVis1) smartVis2 = false;
            break;
        case AdEvent::Dismissed:
            preloadInterstitialAd();
            break;
        case AdEvent::Presented:
        case AdEvent::LeftApplication:
            break;
    }
}

// ---- full-screen advertisements ----

void AdBreak::preloadInterstitialAd() {
    plat::AdClient* c = ctl.sv.adClient;
    if (!c || !c->isAvailable()) return;
    if (inInterstitialLoad) {
        // The client failed inside our own request: ask again a second later instead of
        // recursing (or spinning, were the next try to fail at once too).
        ctl.st().delay(ctl, 1000, [](Clip& r) { static_cast<Ads&>(r).preloadInterstitialAd(); });
        return;
    }
    inInterstitialLoad = true;
    c->loadInterstitial(ita, false);  // refused: given up
    inInterstitialLoad = false;
}

void AdBreak::showPendingInterstitial() {
    plat::AdClient* c = ctl.sv.adClient;
    if (!c || !c->isAvailable() || !c->interstitialReady()) return;
    c->showPendingInterstitial();
}

void AdBreak::showInterstitialAd() {
    plat::AdClient* c = ctl.sv.adClient;
    if (!c || !c->isAvailable()) return;  // fails quietly
    inInterstitialLoad = true;
    c->loadInterstitial(ita, true);
    inInterstitialLoad = false;
}

// ---- clips: the splash and the break ----

void splashAdFrame(Clip& c) {
    ads(c).showPendingInterstitial();
}

void adHolderFrame(Clip& nMc, int frame) {
    if (frame == 1) {
        nMc.mouseEnabled = false;
        nMc.mouseChildren = false;
        nMc.stop();
    } else if (frame == 2) {
        nMc.stop();
    } else if (frame == 3) {
        nMc.stop();
        // Only where a banner may show: not over the settings panel, the hint offer, the
        // offline notice or the end screen.
        ads(nMc).banner_new();
    }
}

void adBreakLastFrame(Clip& ins) {
    Ads& a = ads(ins);
    ins.stop();
    a.showInterstitialAd();
    // A game that ended during the break keeps its countdown stopped.
    if (!a.gameStatus) a.clocks.startCountdown();
    if (Clip* holder = ins.parent()) holder->gotoAndStop("ends");
}

AdBreak::AdBreak(Ads& controller) : ctl(controller) {}

}  // namespace game
