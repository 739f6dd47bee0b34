#pragma once
// A close-up of item uses in a row with a pickup between them: each use target waits on its
// frame, the animations between run under the input lock, and the pickup lies on its own
// frame until taken.
#include "engine/clip.h"
#include "game/content/puzzles.h"

namespace game {

class Placements;

class FireCloseup : public plat::Clip {
  public:
    static constexpr plat::ClipKind kKind{"fire close-up"};
    explicit FireCloseup(const FireRow& r) : Clip(kKind), row(r) {}
    const FireRow& row;

    void frame(int f);
    void pt1_fun_2(plat::Clip& pt);
};

// Its clip definitions, and where the row says it lies.
void addFireCloseupDefs(plat::Library& lib, Placements& at, const FireRow& row);

}  // namespace game
