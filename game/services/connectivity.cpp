// Connectivity watch: the check, the offline notice 2000 ms after the game went offline,
// and the return of music and banner when a connection comes back.
#include "game/services/connectivity.h"

#include "game/shell/ads.h"
#include "game/shell/clips.h"
#include "host/network.h"

namespace game {

using plat::Clip;

void ConnectivityWatch::isConnectionOn() {
    std::optional<std::vector<plat::NetInterface>> list;
    if (ctl.sv.network) list = ctl.sv.network->interfaces();
    if (!list) {
        // A platform that never gives a list cannot tell: it counts as online, or the notice
        // would hold every game for good. One that gave a list before keeps its verdict: a
        // missing list says nothing about the network.
        if (!listSeen) hasWifi = true;
    } else {
        listSeen = true;
        // An empty list keeps the last verdict. The loopback never counts.
        for (const auto& n : *list) {
            hasWifi = plat::carriesTraffic(n);
            if (hasWifi) break;
        }
    }
    if (hasWifi) {
        ctl.ch("popUp").visible = false;
        if ((ctl.once || MyVar.monopen) && MyVar.monVal) {
            MyVar.monVal = false;
            if (ctl.gametimeStart) {
                ctl.banner_new();
                ctl.soundFun_new();
            }
        }
    } else if (ctl.once || MyVar.monopen) {
        MyVar.monVal = true;
        // One delay at a time, counted from the first offline check: further checks (scene
        // changes, a flapping link) neither add one nor put the notice off.
        if (!ctl.st().timerActive(offlineDelay))
            offlineDelay = ctl.st().delay(
                ctl, 2000, [](Clip& r) { static_cast<Ads&>(r).connectivity->offlineNoticeDue(); });
    }
}

void ConnectivityWatch::offlineNoticeDue() {
    offlineDelay = 0;
    // Only while the game is still held offline: back online, or a new game since, and
    // there is nothing to cover.
    if (!MyVar.monVal) return;
    ctl.sound.stopAllSounds();
    ctl.destroyAd();
    ctl.ch("popUp").visible = true;
}

void connectionCheckFrame1(Clip& c) {
    c.stop();
    ads(c).isConnectionOn();
}

ConnectivityWatch::ConnectivityWatch(Ads& controller) : ctl(controller) {}

}  // namespace game
