#pragma once
#include "platform/clip.h"
#include "shell/services.h"

namespace game {
inline constexpr int kStageWidth = 800, kStageHeight = 480;
// Every clip definition of the game; the root is "Ads".
void buildLibrary(plat::Library& lib, Services& sv);
}  // namespace game
