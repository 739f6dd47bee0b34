// Hint offer and rating. Both arrive with their own work; the buttons are wired already.
#include "game/shell/ads.h"

namespace game {

void Ads::openHintOffer(plat::PointerEvent&) {
    // Opens the hint offer (not built yet).
}

void Ads::rateFun(plat::PointerEvent&) {
    // Opens the rating page (not built yet).
}

}  // namespace game
