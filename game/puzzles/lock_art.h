#pragma once
// The look of the locks, and of their solutions where clues show them: a clue is drawn with
// the same dial faces, dial marks and buttons as the lock it opens.
#include "engine/canvas.h"

namespace game {

struct LockRow;

// A dial showing `digit`, centred on the origin, at scale k.
plat::Art dialFace(int digit, float k);
// Button m<button> (1 to 3): a colour and a shape each.
plat::Art buttonFace(int button, float k);
// The mark under dial d<dial> (1 to 4): tells the dials apart, and a clue's digit from another.
plat::Art dialMark(int dial, float x, float y, float k);

plat::Art lockCoverArt();
plat::Art lockBodyArt(const LockRow& r, int frame);
plat::Art subViewArt();
plat::Vec2 lockInputPos(const LockRow& r, int k);
plat::Vec2 lockRewardPos(const LockRow& r, int k);

// The solution of `r` as its dials or buttons would show it, on a small card centred at
// (x, y); only `dial` when given (a clue that tells one digit).
plat::Art lockSolutionArt(const LockRow& r, float x, float y, float k, int dial = 0);

// Moves every shape of `a` by (dx, dy).
void shiftArt(plat::Art& a, float dx, float dy);

}  // namespace game
