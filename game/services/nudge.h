#pragma once
// "Just a nudge": for three seconds of the game's clock a glow over the next useful thing to
// tap, worked out from the content rows and the state as it is now. Part of the game
// controller.
#include <string>

#include "engine/clip.h"

namespace game {

class Ads;

class Nudge {
  public:
    explicit Nudge(Ads& controller);
    // Works out the next useful tap and puts the glow over it (nothing glows when none).
    void show();
    // The glow goes at once (the game goes to the background, the screen changes).
    void clear();
    // The clip the glow is over, as the driver's `tap` names it; "" while nothing glows.
    std::string path() const;
    // The clip the next useful tap goes to; nullptr when there is none.
    plat::Clip* next();

  private:
    Ads& ctl;
    plat::ClipRef glow;
    plat::ClipRef target;
    std::string path_;
};

// The glow's clip definitions.
void addNudgeDefs(plat::Library& lib);

}  // namespace game
