#pragma once
// What the puzzles' looks share: pictures centred on a point, slots, rewards, and the frames
// of an animation made of whole pictures moving or growing.
#include <functional>
#include <string>

#include "engine/clip.h"
#include "game/content/puzzles.h"

namespace game {

// Picture `name` in a w x h box centred at (cx, cy).
plat::Shape pictureAt(std::string_view name, float cx, float cy, float w, float h);
plat::Art shiftedArt(plat::Art a, float dx, float dy);
// A plain clip definition; with several frames it stops on frame 1.
plat::ClipDef& addArtDef(plat::Library& lib, const std::string& name, int frames,
                         plat::Art art = {});
plat::Placement placeAt(const std::string& name, const std::string& def, int from, int to, float x,
                        float y);
// A slot: frame 1 empty, frame 2 holding the item.
void addSlotDef(plat::Library& lib, const std::string& name, int item, float size,
                std::string_view empty, std::string_view full);
// A reward lying in an opened lock: the item's picture.
void addRewardDef(plat::Library& lib, const std::string& name, int item, float size);
// A clip showing one picture in a w x h box centred on its origin.
void addPictureDef(plat::Library& lib, const std::string& name, std::string_view picture, float w,
                   float h);
// The frames [from, to] of `def`, each drawn by look(t) with t running evenly from 0 after
// `from` - 1 to 1 at `to`: an animation of whole pictures that move, grow or shrink.
void addAnimatedArt(plat::ClipDef& def, int from, int to,
                    const std::function<plat::Art(float t)>& look);

}  // namespace game
