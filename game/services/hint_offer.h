#pragma once
// The hint offer: its video advertisement and the walkthrough. Part of the game controller,
// with the fields it owns.
#include "engine/clip.h"
#include "game/state/ads_fields.h"
#include "host/ad_clients.h"

namespace game {

class Ads;

class HintOffer : public HintFields {
  public:
    explicit HintOffer(Ads& controller);
    void videoSetup();
    void walk_fun(plat::PointerEvent&);
    void openWalkthrough();
    void playVideo();
    // Decline: the offer closes and the game plays on.
    void decline();
    // "Just a nudge": closes as Decline does, then the next useful thing glows.
    void justANudge();
    void handleInterstitialEvent(const plat::VideoEvent& e);

  private:
    Ads& ctl;
};

}  // namespace game
