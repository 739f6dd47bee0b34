#pragma once
// A close-up of item uses in a row with a pickup between them: each use target waits on its
// frame, the animations between run under the input lock, and the pickup lies on its own
// frame until taken.
#include "engine/clip.h"
#include "game/content/puzzles.h"

namespace game {

class FireCloseup : public plat::Clip {
  public:
    explicit FireCloseup(const FireRow& r) : row(r) {}
    const FireRow& row;

    void frame(int f);
    void pt1_fun_2(plat::Clip& pt);
};

void addFireCloseupDefs(plat::Library& lib, const FireRow& row);

}  // namespace game
