#pragma once
// The rating prompt, the rate buttons and the outside links. Part of the game controller.
#include <string>

#include "engine/clip.h"

namespace game {

class Ads;

class Rating {
  public:
    explicit Rating(Ads& controller);
    void ratingSetup();
    void showRatingsPageNow();
    void rateFun(plat::PointerEvent&);
    void openOutside(const std::string& url);

  private:
    Ads& ctl;
};

}  // namespace game
