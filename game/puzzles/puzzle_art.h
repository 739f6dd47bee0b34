#pragma once
// Placeholder pictures the puzzles share: tile images, covers, targets, slots, rewards.
#include <string>

#include "engine/clip.h"
#include "game/content/puzzles.h"

namespace game {

// Tile image n (from 1) in a box of `size` centred on the origin.
plat::Art tileArt(int image, float size, bool withFrame = true);
plat::Art shiftedArt(plat::Art a, float dx, float dy);
// A plain clip definition; with several frames it stops on frame 1.
plat::ClipDef& addArtDef(plat::Library& lib, const std::string& name, int frames,
                         plat::Art art = {});
plat::Placement placeAt(const std::string& name, const std::string& def, int from, int to, float x,
                        float y);
// A slot: frame 1 empty, frame 2 holding the item.
void addSlotDef(plat::Library& lib, const std::string& name, int item, float size);
// A reward lying in an opened lock: the item's picture.
void addRewardDef(plat::Library& lib, const std::string& name, int item, float size);
// A use target: the item it takes (0: none shown) and its words.
void addTargetDef(plat::Library& lib, const std::string& name, float w, float h, int item,
                  const std::string& words);
// A panel that reads as a button: a cover or a use target with its words.
void addPanelDef(plat::Library& lib, const std::string& name, float w, float h,
                 const std::string& words, plat::Color face);
// The frames [from, to] of `def` show `base` with a bar that fills as they pass and the
// words over it, so a locked animation is seen to run.
void addProgressArt(plat::ClipDef& def, int from, int to, const plat::Art& base,
                    const std::string& words, plat::Color bar);

}  // namespace game
