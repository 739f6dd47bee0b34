#pragma once
// Advertising: the set-up of the clients, the banner and its fallback, the full-screen
// advertisements and the break. Part of the game controller, with the fields it owns.
#include "game/state/ads_fields.h"
#include "host/ad_clients.h"

namespace game {

class Ads;

class AdBreak : public AdBreakFields {
  public:
    explicit AdBreak(Ads& controller);
    // When the game controller is created: the advertising, rating and video clients.
    void createController();
    void advertisingSetup();
    void showSmartBanner();
    void destroyAd();
    void showAdBottomCenter();
    bool bannerAllowed();  // banner_new's conditions
    // Back from the background: the banner again, unless something holds the game.
    void banner_new();
    void onAdEvent(const plat::AdEvent& e);
    void preloadInterstitialAd();
    void showPendingInterstitial();
    void showInterstitialAd();

  private:
    Ads& ctl;
};

}  // namespace game
