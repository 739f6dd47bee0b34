// Advertising: the banner and full-screen operations and the break holder. The calls to
// the advertising client arrive with the advertising work; until then the banner
// operations say that they are not built yet.
#include "game/shell/ads.h"
#include "game/shell/clips.h"
#include "game/shell/not_built.h"

namespace game {

using plat::Clip;

void Ads::showSmartBanner() {
    notBuiltYet(*this, "showSmartBanner (request the banner advertisement)");
}

void Ads::destroyAd() {
    notBuiltYet(*this, "destroyAd (remove the banner advertisement)");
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
