#pragma once
// The play clock (`gid`) and the advertising countdown (`tInt`): part of the game controller,
// with the fields and the two timers it owns.
#include "game/state/ads_fields.h"

namespace game {

class Ads;

class Clocks : public ClockFields {
  public:
    explicit Clocks(Ads& controller);
    void gametimer();
    void timerFun();
    void initAds();
    void startCountdown();
    // A second counts only while the game is really being played.
    bool secondCounts();

  private:
    Ads& ctl;
};

}  // namespace game
