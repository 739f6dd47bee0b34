#pragma once
// Frame scripts of the shell's own clips, wired to their definitions by the content tables.
#include "engine/clip.h"

namespace game {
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
}  // namespace game
