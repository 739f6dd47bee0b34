#pragma once
// The swap grid with its tin slots: a cover, a use target for the tins, then tiles that
// trade images two at a time, the second pick taken from the first pick's swap list.
#include <vector>

#include "engine/clip.h"
#include "game/content/puzzles.h"

namespace game {

class Placements;

class GridPiece;

class SwapGrid : public plat::Clip {
  public:
    static constexpr plat::ClipKind kKind{"swap grid"};
    explicit SwapGrid(const SwapGridRow& r) : Clip(kKind), row(r) {}
    const SwapGridRow& row;

    std::vector<int> frmArr;                // start images from 1; element 0 unused
    std::vector<std::vector<int>> nextArr;  // swap lists from 1
    plat::ClipRef temp, secondclip;         // the first and the second pick
    plat::ClipRef clip;                     // the tile clicked last
    plat::Glow glow;

    void frame(int f);
    void mc_fun1();
    void lovefun();
    void funs(GridPiece& tile);
    void endFun();
    void checkFun();

    GridPiece* tile(int t);
};

// Its clip definitions, and where the row says it lies.
void addSwapGridDefs(plat::Library& lib, Placements& at, const SwapGridRow& row);

}  // namespace game
