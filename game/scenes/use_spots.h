#pragma once
// Item-use spots, openers and the two-reward spot: one mechanism for every row of
// useSpots(). A spot keeps no state: its frame 1 reads the flags and jumps to the look that
// matches (a later waiting frame, or "end" where an untaken reward is armed again).
#include "engine/clip.h"
#include "game/scenes/placement.h"

namespace game {

void buildUseSpots(plat::Library& lib, Placements& at);

}  // namespace game
