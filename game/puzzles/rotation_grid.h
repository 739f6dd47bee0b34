#pragma once
// The rotation grid with its icon slots: a cover, a use target for the icons, an animation,
// then tiles turned four at a time by rotators until every tile shows its goal image.
#include <array>
#include <vector>

#include "engine/clip.h"
#include "game/content/puzzles.h"

namespace game {

class Placements;

class GridPiece;

class RotationGrid : public plat::Clip {
  public:
    static constexpr plat::ClipKind kKind{"rotation grid"};
    explicit RotationGrid(const RotationGridRow& r) : Clip(kKind), row(r) {}
    const RotationGridRow& row;

    // Lists from 1, as the rows give them; element 0 is unused.
    std::vector<int> numArr, crctArr;
    std::array<std::vector<int>, 10> rotArr, sArr, frmArr;
    std::vector<plat::ClipRef> mArr2;  // the tiles of the turn under way
    std::vector<int> tArr2;            // where each slides to

    void frame(int f);
    void fun1();
    void runfun1();
    void fun2(int k);
    void endFun();
    void checkFun();

    GridPiece* tile(int t);
    GridPiece* rotator(int k);
};

// The puzzle's clip definitions: the grid itself (named after the row), its tiles and
// rotators, and the pictures of its frames.
// Its clip definitions, and where the row says it lies.
void addRotationGridDefs(plat::Library& lib, Placements& at, const RotationGridRow& row);

}  // namespace game
