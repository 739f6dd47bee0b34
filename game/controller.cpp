// The game controller's composition. It stands above every part it holds (the shell's and
// the services'), so the parts' headers are known here and not in game/shell/ads.h.
#include "game/services/advertising.h"
#include "game/services/connectivity.h"
#include "game/services/hint_offer.h"
#include "game/services/nudge.h"
#include "game/services/rating.h"
#include "game/shell/ads.h"

namespace game {

// Members are initialised in the order the class declares them, not in the order written here, so
// the part pointers must be declared before the members that read through them, such as `adStatus`
// from `adBreak`. Each part receives `*this` while the controller is still being built, so a
// part's constructor must not use members declared after it.
Ads::Ads(Services& s)
    : Clip(kKind),
      sv(s),
      adBreak(std::make_unique<AdBreak>(*this)),
      connectivity(std::make_unique<ConnectivityWatch>(*this)),
      hint(std::make_unique<HintOffer>(*this)),
      nudge(std::make_unique<Nudge>(*this)),
      rating(std::make_unique<Rating>(*this)),
      adStatus(adBreak->adStatus),
      bta(adBreak->bta),
      ita(adBreak->ita),
      smartVis1(adBreak->smartVis1),
      smartVis2(adBreak->smartVis2),
      fallbackAsked(adBreak->fallbackAsked),
      inInterstitialLoad(adBreak->inInterstitialLoad),
      android_app_id(hint->android_app_id),
      android_video_zone(hint->android_video_zone),
      cur_app_id(hint->cur_app_id),
      cur_video_zone(hint->cur_video_zone),
      interstitialVideoAd(hint->interstitialVideoAd),
      videoRequested(hint->videoRequested),
      hasWifi(connectivity->hasWifi),
      offlineDelay(connectivity->offlineDelay) {}

// Defaulted here rather than in the header because deleting the parts through unique_ptr needs
// their complete types, which the includes above supply.
Ads::~Ads() = default;

// Gathers pointers to this controller and its parts. `get()` leaves ownership with the
// unique_ptrs, so the result must not be used after the controller is destroyed.
StateRefs Ads::state() {
    StateRefs v;
    v.my = &MyVar;
    v.clock = &clocks;
    v.inventory = &inventory;
    v.sound = &sound;
    v.adBreak = adBreak.get();
    v.connectivity = connectivity.get();
    v.hint = hint.get();
    v.screens = this;
    v.kept = this;
    return v;
}

// This and the calls below only forward to the part that does the work. None tests its pointer,
// since the constructor fills them all.
void Ads::createController() {
    adBreak->createController();
}

void Ads::banner_new() {
    adBreak->banner_new();
}

void Ads::showSmartBanner() {
    adBreak->showSmartBanner();
}

void Ads::destroyAd() {
    adBreak->destroyAd();
}

void Ads::showAdBottomCenter() {
    adBreak->showAdBottomCenter();
}

void Ads::preloadInterstitialAd() {
    adBreak->preloadInterstitialAd();
}

void Ads::showPendingInterstitial() {
    adBreak->showPendingInterstitial();
}

void Ads::showInterstitialAd() {
    adBreak->showInterstitialAd();
}

void Ads::isConnectionOn() {
    connectivity->isConnectionOn();
}

void Ads::walk_fun(plat::PointerEvent& e) {
    hint->walk_fun(e);
}

void Ads::playVideo() {
    hint->playVideo();
}

void Ads::handleInterstitialEvent(const plat::VideoEvent& e) {
    hint->handleInterstitialEvent(e);
}

void Ads::rateFun(plat::PointerEvent& e) {
    rating->rateFun(e);
}

void Ads::showRatingsPageNow() {
    rating->showRatingsPageNow();
}

void Ads::clearNudge() {
    nudge->clear();
}

}  // namespace game
