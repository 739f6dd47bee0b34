#pragma once
// What the puzzle mechanisms share: timeline moves from rows, the input-lock frames, the
// use targets that take items into slots, and the rewards of an opened lock with its zoom
// clip in the scene.
#include <string>
#include <vector>

#include "engine/clip.h"
#include "game/content/puzzles.h"

namespace game {

class Ads;
class Dor;
class Placements;
class Sequence;

void apply(plat::Clip& c, const Move& m);
void arm(plat::Clip& c, const std::string& key, plat::Handler h);
void disarm(plat::Clip& c, const std::string& key);
// A play through a row's lock frames runs as one sequence owned by the clip: input off where
// it reaches an off frame, the frames up to the next on frame, input on, then it plays on.
// lockFrame starts it from the script of an off frame; playToInputOn adds the steps from
// `from` on to a sequence that turned input off itself.
void lockFrame(plat::Clip& c, const Few<LockFrame, 6>& frames, int frame);
Sequence& playToInputOn(Sequence& s, plat::Clip& c, int from, const Few<LockFrame, 6>& frames);
// The frames that need a script: the off frames.
void addLockScripts(std::vector<int>& scripted, const Few<LockFrame, 6>& frames);

// A use target: the frame script, and a click on the target.
void useStageFrame(plat::Clip& owner, const UseStageRow& row);
void useStageClick(plat::Clip& owner, const UseStageRow& row);

// The reward frame of an opened lock: untaken rewards wait for a press; taking the last one
// retires `hotspot` and zooms the close-up out 0.4 s later.
void rewardFrame(plat::Clip& lock, const Rewards& rewards, int hotspot);
// The lock's zoom clip in the scene: frame 1 shows the after-look ("end") once `solved` is
// set, where the pictures of the rewards still lying in the lock show.
void placeLockZoom(plat::Library& lib, Placements& at, const Place& where, Flag solved,
                   const Rewards& rewards, const std::string& key);

}  // namespace game
