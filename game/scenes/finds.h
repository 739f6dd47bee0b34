#pragma once
// Pickups, clues, state views (the frame scripts of zoom clips), doors and the final door:
// one mechanism per family, each building its clips from its rows in game/content/spots.h.
#include "engine/clip.h"
#include "game/scenes/placement.h"

namespace game {

void buildPickups(plat::Library& lib, Placements& at);
void buildClues(plat::Library& lib, Placements& at);
void buildStateViews(plat::Library& lib, Placements& at);
void buildDoors(plat::Library& lib, Placements& at);
void buildFinalDoor(plat::Library& lib, Placements& at);

}  // namespace game
