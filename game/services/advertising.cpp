// Advertising: the banner and full-screen operations and the break holder. The calls to
// the advertising client arrive with the advertising work; until then these operations
// have no effect on screen.
#include "game/shell/ads.h"
#include "game/shell/clips.h"

namespace game {

using plat::Clip;

void Ads::showSmartBanner() {
    // Requests the banner from the advertising client (not connected yet).
}

void Ads::destroyAd() {
    // Removes the banner (not connected yet).
}

void adHolderFrame(Clip& nMc, int frame) {
    if (frame == 1) {
        nMc.mouseEnabled = false;
        nMc.mouseChildren = false;
        nMc.stop();
    } else if (frame == 2) {
        nMc.stop();
    } else if (frame == 3) {
        nMc.stop();
        ads(nMc).showSmartBanner();
    }
}

void adBreakLastFrame(Clip& ins) {
    Ads& a = ads(ins);
    ins.stop();
    a.startCountdown();
    if (Clip* holder = ins.parent()) holder->gotoAndStop("ends");
}

}  // namespace game
