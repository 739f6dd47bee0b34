#pragma once
// The look of the locks, and of their codes where clues show them: a clue is drawn with the
// same dials (each with its mark) or buttons as the lock it opens, on its lock's own card.
#include "engine/canvas.h"

namespace game {

struct LockRow;

// Dial d<dial> of `r` showing `digit`, centred on the origin, at scale k.
plat::Art dialFace(const LockRow& r, int dial, int digit, float k);
// Button m<button> of `r`, centred on the origin, at scale k.
plat::Art buttonFace(const LockRow& r, int button, float k);

plat::Art lockCoverArt(const LockRow& r);
// Frame `frame` of the lock clip: the face waiting (1, 2), its bolt or shackle moving through
// the opening (3 to E), the open lock (E + 1).
plat::Art lockBodyArt(const LockRow& r, int frame);
plat::Art subViewArt(const LockRow& r);
plat::Vec2 lockInputPos(const LockRow& r, int k);
plat::Vec2 lockRewardPos(const LockRow& r, int k);
// A sequence lock's row of presses so far: where the k-th press's mark lies, and its look.
plat::Vec2 lockTracePos(const LockRow& r, int k);
plat::Art traceMarkArt(const LockRow& r, int button);

// The code of `r` as its dials or buttons would show it, on its card centred at (x, y), with
// the lock's object on a badge at the card's corner; only `dial` when given (a clue that
// tells one digit).
plat::Art lockSolutionArt(const LockRow& r, float x, float y, float k, int dial = 0);

// Moves every shape of `a` by (dx, dy).
void shiftArt(plat::Art& a, float dx, float dy);

}  // namespace game
