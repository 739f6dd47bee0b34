#pragma once
// A tile or a rotator of a grid puzzle: the values the grids keep on each piece.
#include "engine/clip.h"

namespace game {

class GridPiece : public plat::Clip {
  public:
    static constexpr plat::ClipKind kKind{"grid piece"};
    GridPiece() : Clip(kKind) {}
    int num = 0;            // its number in the grid
    double dx = 0, dy = 0;  // its home position
    int fm = 0;             // the image it shows once the move under way ends
    bool select = false;    // picked
};

}  // namespace game
