// Connectivity watch. The check and the offline notice arrive with the connectivity work.
#include "game/shell/ads.h"
#include "game/shell/not_built.h"

namespace game {

void Ads::isConnectionOn() {
    // Looks at the network interfaces and holds the game while none is up.
    notBuiltYet(*this, "isConnectionOn (the connectivity check and offline notice)");
}

}  // namespace game
