#pragma once
// The gathering game of the side scene: pieces clicked in any order fill their slots; once
// all are in, the slots gather, fly off and shrink in three stages, and the game controller
// takes the player back with the reward.
#include <vector>

#include "engine/clip.h"
#include "engine/stage.h"
#include "game/content/puzzles.h"

namespace game {

class Placements;

class FlowerGame : public plat::Clip {
  public:
    static constexpr plat::ClipKind kKind{"flower game"};
    explicit FlowerGame(const FlowerRow& r) : Clip(kKind), row(r) {}
    const FlowerRow& row;

    int count = 0;       // pieces clicked so far
    plat::ClipRef clip;  // the piece clicked last
    int ss = 0;          // its number

    void frame1();
    void FunCall(plat::Clip& piece);
    void pals();
    void checks();

  private:
    // All pieces in: a pause, then the three stages, one after another, with input off.
    void gatherAll();
    void finish();
};

// Its clip definitions, and where the row says it lies.
void addFlowerGameDefs(plat::Library& lib, Placements& at, const FlowerRow& row);

}  // namespace game
