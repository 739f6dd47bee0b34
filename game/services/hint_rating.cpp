// Hint offer and rating. Both arrive with their own work; the buttons are wired already.
#include "game/shell/ads.h"
#include "game/shell/not_built.h"

namespace game {

void Ads::openHintOffer(plat::PointerEvent&) {
    notBuiltYet(*this, "openHintOffer (the hint offer and its video advertisement)");
}

void Ads::rateFun(plat::PointerEvent&) {
    notBuiltYet(*this, "rateFun (the rating page)");
}

}  // namespace game
