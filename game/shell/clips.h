#pragma once
// Frame scripts of the shell's own clips, wired to their definitions by the content tables.
#include <cstdint>

#include "engine/clip.h"

namespace game {

// An inventory item clip `md`N: its item number.
class ItemClip : public plat::Clip {
  public:
    static constexpr plat::ClipKind kKind{"item"};
    ItemClip() : Clip(kKind) {}
    int32_t id = 0;
};
// The item number of an item clip (0 for any other clip).
inline int32_t itemNumber(const plat::Clip& c) {
    const auto* i = c.as<ItemClip>();
    return i ? i->id : 0;
}

void splashFrame1(plat::Clip& c);
void splashLastFrame(plat::Clip& c);
void blackTweenFrame(plat::Clip& c, int frame);
void lockClipFrame(plat::Clip& c, int frame);
void unlockClipFrame1(plat::Clip& c);
void exitDialogFrame1(plat::Clip& c);
void pannalsFrame1(plat::Clip& p);
void panelFrame1(plat::Clip& p);
void panelCloseFrame1(plat::Clip& b);
void settingsFrame1(plat::Clip& panel);
void switchPairFrame1(plat::Clip& holder);
void pauseFrame1(plat::Clip& panel);
void adHolderFrame(plat::Clip& nMc, int frame);
void adBreakLastFrame(plat::Clip& ins);
void splashAdFrame(plat::Clip& c);
void connectionCheckFrame1(plat::Clip& c);
void hintOfferFrame1(plat::Clip& offer);
void moreGamesFrame1(plat::Clip& panel);
// A link clip: a press on it (or on its child `pressable`) opens url in the browser.
void linkFrame1(plat::Clip& link, const char* pressable, const char* url);
}  // namespace game
