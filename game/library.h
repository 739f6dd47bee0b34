#pragma once
#include "engine/clip.h"
#include "game/shell/services.h"

namespace game {
inline constexpr int kStageWidth = 800, kStageHeight = 480;
// Every clip definition of the game; the root is "Ads".
void buildLibrary(plat::Library& lib, Services& sv);
}  // namespace game
