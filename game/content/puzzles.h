#pragma once
// The icon puzzle, the tin puzzle, the fire close-up and the flower game as rows: their
// flags, items, frames and labels, the rotator and swap lists, start and goal images, and
// where each lies.
#include <array>
#include <string_view>

#include "engine/canvas.h"
#include "game/content/locks.h"
#include "game/content/places.h"
#include "game/state/my_var.h"

namespace game {

// A move of a clip's timeline: by label when one is given, else by frame.
struct Move {
    std::string_view label;
    int frame = 0;
    bool play = false;
};

// One item a use target takes: when its clip is selected, the flag is set and the slot (if
// any) shows its frame 2.
struct UseEntry {
    int item;
    Flag flag;
    std::string_view slot;  // "" = the item leaves no picture
};

// A use target waiting on one frame of its clip for one or more items, tried in order.
struct UseStageRow {
    int frame;
    std::string_view target;
    Few<UseEntry, 3> entries;
    Move whenDone;             // at the frame, once every flag is set
    Move onLast;               // after the use that sets the last flag
    bool disarmOnUse;          // the target stops reacting as soon as it takes an item
    std::string_view picture;  // the target: what it looks like before it takes them
};

// A frame of a play: an off frame turns the global input lock off as it is reached and plays
// on to the next on frame, which gives input back.
struct LockFrame {
    int frame;
    bool on;
};

struct RewardRow {
    std::string_view clip;  // pt1, pt2 ...
    Flag taken;
    int item;
};
using Rewards = Few<RewardRow, 3>;

// A picture of a tile: a coloured shape, told apart by both.
struct TileImage {
    plat::Color color;
    int shape;  // 0 disc, 1 square, 2 triangle, 3 star, 4 diamond
    std::string_view name;
};

// The pictures of a grid puzzle (names under game/content/art/): its box before, during and
// after the grid, the slots its items go into, and each tile image's picture.
struct GridLook {
    std::string_view cover, board, opened;
    std::string_view slotEmpty, slotFull;
    std::string_view rotator;  // the rotation grid's turn buttons
    Few<std::string_view, 5> tiles;
};

// ---- the rotation grid ----

struct RotatorRow {
    std::array<int, 4> cycle;      // its four tiles in cycle order
    std::array<int, 4> slideTo;    // for each, the tile it slides to
    std::array<int, 4> takeImage;  // for each, the tile whose image it shows after the turn
};

struct RotationGridRow {
    std::string_view name;  // instance name in the close-up
    Place at;               // the close-up that holds it; its hotspot retires once emptied
    Flag solved, opened;    // puzzle flag; cover clicked away
    UseStageRow slots;      // frame 2: the icons
    Move solvedJump;        // where a solved grid goes on reaching the gate or the grid
    std::string_view gateLabel;
    int gateFrame;  // stops; a solved puzzle jumps on, else it plays on
    int gridFrame;
    std::string_view openLabel;  // the frame after the grid
    int frames;
    std::string_view endLabel;
    Few<LockFrame, 6> lockFrames;
    double turnSeconds;
    double solvePauseMs;
    std::array<std::array<int, 2>, 16> cells;  // tile t at {row, column}, from 1
    std::array<int, 16> start, goal;           // images of tiles 1 to 16
    std::array<RotatorRow, 9> rotators;
    Rewards rewards;
    GridLook look;
};

// ---- the swap grid ----

struct SwapGridRow {
    std::string_view name;
    Place at;
    Flag solved, opened;
    Few<Flag, 3> slotFlags;  // all set: the grid shows at once
    UseStageRow slots;       // frame 2: the tins
    std::string_view gridLabel;
    int gridFrame;
    int openFrame;  // where play goes on after the solving pause
    int frames;
    std::string_view endLabel;
    Few<LockFrame, 6> lockFrames;
    double swapSeconds;
    double solvePauseMs;
    std::array<int, 15> start, goal;
    std::array<Few<int, 4>, 15> swaps;     // second picks allowed after each first pick
    std::array<plat::Vec2, 15> positions;  // tile centres in the close-up
    std::array<std::array<int, 3>, 5> groups;
    Rewards rewards;
    GridLook look;
};

// ---- the fire close-up ----

struct FireRow {
    std::string_view name;
    Place at;
    int frames;
    Few<std::pair<std::string_view, int>, 6> labels;
    Few<UseStageRow, 3> uses;
    Few<LockFrame, 6> lockFrames;
    int stillFrame;  // the end state: it only stops there
    // The fire: pressed on its frame, it goes to the inventory; play goes on from `after`
    // at once and the picture hides `hideMs` later.
    int pickupFrame;
    RewardRow pickup;
    Move pickedJump;  // where a reopened close-up goes once the fire is taken
    Move afterPick;
    double hideMs;
    // The hearth cold and as embers, the wood and flames that burn between, the slots.
    std::string_view hearth, embers, logs, flames, slotEmpty, slotFull;
};

// ---- the flower game ----

struct FlowerRow {
    std::string_view name;
    Place at;
    Flag done;  // set as the gathering starts
    int pieces;
    std::array<plat::Vec2, 5> piecePos, slotPos;
    plat::Vec2 target;  // where the gathered slots fly
    int hub;            // the slot the others gather at first
    double spinSeconds;
    double startDelayMs;
    double stageSeconds;
    // The reward: the game goes back to this scene and gives the item once.
    std::string_view returnTo;
    int reward;
    Flag rewardTaken;
    Few<std::string_view, 5> flowers;  // piece d<k>'s picture
    std::string_view slotEmpty, slotFull, gather;
};

const std::array<TileImage, 5>& tileImages();
const RotationGridRow& iconPuzzle();
const SwapGridRow& tinPuzzle();
const FireRow& fireCloseup();
const FlowerRow& flowerGame();

}  // namespace game
