/*
 * Holds the fixed data of four games and five tile images and hands each out by const reference;
 * no rule of play runs here. Flags are pointers to members of MyVarT, so a row says which flag
 * matters while its value lives in the MyVarT object it is applied to. The three close-up rows
 * each describe a timeline: a use stage waits on a frame for items, a move goes to a label or
 * frame, and lock frames switch input around the played stretches. Labels, frame numbers and lock
 * frames of a row therefore have to change together.
 */
#include "game/content/puzzles.h"

namespace game {

namespace {
using plat::Color;

// Five colours far apart and five outlines, so no two images share either.
const std::array<TileImage, 5> kTileImages{{
    {Color{220, 60, 50, 255}, 0, "red disc"},
    {Color{60, 110, 220, 255}, 1, "blue square"},
    {Color{70, 175, 70, 255}, 2, "green triangle"},
    {Color{245, 200, 40, 255}, 3, "yellow star"},
    {Color{160, 80, 200, 255}, 4, "purple diamond"},
}};

// Tiles are numbered around 2x2 blocks, not along rows: tile 3 is at row 2, column 2. Each rotator
// turns one block; `slideTo` is `cycle` shifted one way and `takeImage` the other, and they must
// agree or the slide would not match the images shown after it. The first rotator turns images 2,
// 1, 2, 3 of tiles 1 to 4 into 3, 2, 1, 2, so the old four must be read before any is overwritten.
// Turns only move images, so `start` and `goal` need the same set, here four each of 1 to 4.
const RotationGridRow kIcon{
    .name = "puzzle5",
    .at = inCloseup("f4", 3),
    .solved = &MyVarT::puzzlesolved5,
    .opened = &MyVarT::open11,
    .slots = {.frame = 2,
              .target = "mc2",
              .entries = {{10, &MyVarT::icon1_hitted, "s1"}, {17, &MyVarT::icon2_hitted, "s2"}},
              .whenDone = {"d1"},
              .onLast = {"d1"},
              .disarmOnUse = false},
    .solvedJump = {"end"},
    .gateLabel = "d1",
    .gateFrame = 3,
    .gridFrame = 27,
    .openLabel = "e1",
    .frames = 43,
    .endLabel = "end",
    .lockFrames = {{4, false}, {26, true}, {42, true}},
    .turnSeconds = 0.5,
    .solvePauseMs = 500,
    .cells = {{{1, 1},
               {1, 2},
               {2, 2},
               {2, 1},
               {1, 3},
               {1, 4},
               {2, 4},
               {2, 3},
               {3, 1},
               {3, 2},
               {4, 2},
               {4, 1},
               {3, 3},
               {3, 4},
               {4, 4},
               {4, 3}}},
    .start = {2, 1, 2, 3, 2, 4, 1, 3, 1, 4, 3, 4, 4, 3, 2, 1},
    .goal = {1, 2, 2, 1, 3, 4, 4, 3, 1, 2, 2, 1, 3, 4, 4, 3},
    .rotators = {{
        {{1, 2, 3, 4}, {2, 3, 4, 1}, {4, 1, 2, 3}},
        {{2, 5, 8, 3}, {5, 8, 3, 2}, {3, 2, 5, 8}},
        {{5, 6, 7, 8}, {6, 7, 8, 5}, {8, 5, 6, 7}},
        {{4, 3, 10, 9}, {3, 10, 9, 4}, {9, 4, 3, 10}},
        {{3, 8, 13, 10}, {8, 13, 10, 3}, {10, 3, 8, 13}},
        {{8, 7, 14, 13}, {7, 14, 13, 8}, {13, 8, 7, 14}},
        {{9, 10, 11, 12}, {10, 11, 12, 9}, {12, 9, 10, 11}},
        {{10, 13, 16, 11}, {13, 16, 11, 10}, {11, 10, 13, 16}},
        {{13, 14, 15, 16}, {14, 15, 16, 13}, {16, 13, 14, 15}},
    }},
    .rewards = {{"pt1", &MyVarT::dts1_taken, 18}, {"pt2", &MyVarT::dts2_taken, 19}},
};

// Tin tiles in five groups of three (the goal), each group one line; tile 8, which most
// lists name, sits in the middle.
const SwapGridRow kTin{
    .name = "puzzle4",
    .at = inCloseup("f9", 2),
    .solved = &MyVarT::puzzlesolved4,
    .opened = &MyVarT::open10,
    .slotFlags = {&MyVarT::tin1_hitted, &MyVarT::tin2_hitted, &MyVarT::tin3_hitted},
    .slots = {.frame = 2,
              .target = "mc2",
              .entries = {{32, &MyVarT::tin1_hitted, "s1"},
                          {33, &MyVarT::tin2_hitted, "s2"},
                          {34, &MyVarT::tin3_hitted, "s3"}},
              .whenDone = {"g1"},
              .onLast = {"", 2, true},
              .disarmOnUse = false},
    .gridLabel = "g1",
    .gridFrame = 3,
    .openFrame = 4,
    .frames = 15,
    .endLabel = "end",
    .lockFrames = {{4, false}, {14, true}},
    .swapSeconds = 0.4,
    .solvePauseMs = 400,
    .start = {1, 3, 3, 4, 4, 2, 5, 5, 5, 3, 1, 1, 2, 2, 4},
    .goal = {1, 1, 1, 2, 2, 2, 5, 5, 5, 3, 3, 3, 4, 4, 4},
    .swaps = {{{2},
               {1, 3},
               {2, 8},
               {5, 8},
               {4, 6},
               {5},
               {4, 8, 10},
               {3, 4, 12, 13},
               {6, 8, 12},
               {11},
               {10, 12},
               {11, 8},
               {8, 14},
               {13, 15},
               {14}}},
    .positions = {{{-216, -95},
                   {-162, -95},
                   {-108, -95},
                   {108, -95},
                   {162, -95},
                   {216, -95},
                   {0, -95},
                   {0, 0},
                   {0, 95},
                   {-216, 95},
                   {-162, 95},
                   {-108, 95},
                   {108, 95},
                   {162, 95},
                   {216, 95}}},
    .groups = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}}},
    .rewards = {{"pt1", &MyVarT::b1_taken, 35}, {"pt2", &MyVarT::b2_taken, 36}},
};

// Played through, item 15 moves the clip from frame 1 to 2, the second of items 14 and 16 plays it
// from 3 to the pickup at 37, taking the fire plays it from 38 to 47, and item 24 plays it from 48
// to the still frame 57. A reopened close-up skips the animations instead: `whenDone` and
// `pickedJump` lead from 1 to 2, 37, 47 and 57 as far as the flags allow. Each played stretch has
// its own off and on pair in `lockFrames`, with input back one frame before the stop.
const FireRow kFire{
    .name = "fire",
    .at = inCloseup("f1", 2),
    .frames = 57,
    .labels = {{"ww", 2}, {"ss", 37}, {"uu", 38}, {"rd", 47}, {"rr", 48}, {"end", 57}},
    .uses = {{.frame = 1,
              .target = "mc2",
              .entries = {{15, &MyVarT::punch2_hitted, ""}},
              .whenDone = {"ww"},
              .onLast = {"ww"},
              .disarmOnUse = true},
             {.frame = 2,
              .target = "mc5",
              .entries = {{14, &MyVarT::t1_hitted, "s1"}, {16, &MyVarT::t2_hitted, "s2"}},
              .whenDone = {"ss"},
              .onLast = {"", 3, true},
              .disarmOnUse = false},
             {.frame = 47,
              .target = "mc6",
              .entries = {{24, &MyVarT::tedt_hitted, ""}},
              .whenDone = {"end"},
              .onLast = {"rr", 0, true},
              .disarmOnUse = true}},
    .lockFrames = {{3, false}, {36, true}, {38, false}, {46, true}, {48, false}, {56, true}},
    .stillFrame = 57,
    .pickupFrame = 37,
    .pickup = {"pt1", &MyVarT::fire_taken, 40},
    .pickedJump = {"rd"},
    .afterPick = {"uu", 0, true},
    .hideMs = 400,
};

// Slot 3, the hub, is the middle of five slots 80 apart, and `target` has the same x, so the
// gathered slots fly straight down from y 90 to 250. `done` and `rewardTaken` are separate flags,
// because the first is set before the item is given. Delays are in milliseconds, spins and stages
// in seconds.
const FlowerRow kFlower{
    .name = "flower",
    .at = inScene("f10", 0, 0),
    .done = &MyVarT::flower,
    .pieces = 5,
    .piecePos = {{{130, 250}, {260, 190}, {380, 280}, {500, 200}, {620, 180}}},
    .slotPos = {{{200, 90}, {280, 90}, {360, 90}, {440, 90}, {520, 90}}},
    .target = {360, 250},
    .hub = 3,
    .spinSeconds = 0.5,
    .startDelayMs = 500,
    .stageSeconds = 0.8,
    .returnTo = "f3",
    .reward = 8,
    .rewardTaken = &MyVarT::won_taken,
};
}  // namespace

const std::array<TileImage, 5>& tileImages() {
    return kTileImages;
}
const RotationGridRow& iconPuzzle() {
    return kIcon;
}
// A swap only trades images, so `start` and `goal` must hold the same set, here three each of 1 to
// 5. The swap lists are read from the first pick, so order counts: 7 then 8 is allowed, 8 then 7
// is not.
const SwapGridRow& tinPuzzle() {
    return kTin;
}
const FireRow& fireCloseup() {
    return kFire;
}
const FlowerRow& flowerGame() {
    return kFlower;
}

}  // namespace game
