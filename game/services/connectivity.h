#pragma once
// The connectivity watch: the check, the offline notice and the return when a connection
// comes back. Part of the game controller, with the fields and the delay it owns.
#include "game/state/ads_fields.h"

namespace game {

class Ads;

class ConnectivityWatch : public ConnectivityFields {
  public:
    explicit ConnectivityWatch(Ads& controller);
    void isConnectionOn();
    void offlineNoticeDue();
    // The platform has given an interface list at least once.
    bool listSeen = false;

  private:
    Ads& ctl;
};

}  // namespace game
