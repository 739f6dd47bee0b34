// Connectivity watch. The check and the offline notice arrive with the connectivity work.
#include "game/shell/ads.h"

namespace game {

void Ads::isConnectionOn() {
    // Looks at the network interfaces and holds the game while none is up (not built yet).
}

}  // namespace game
