/*
 * Keeps the fixed table of scenes and hands it out whole or one row at a time, looked up by frame
 * number. The rows are constant and stay in place once built, so references and pointers to them
 * hold until the program ends. The table is filled during static initialisation, so another file's
 * static initialiser must not count on it.
 */
#include "content/scenes.h"

namespace game {

namespace {
using plat::Color;
// Frames run from 4 to 14 without gaps or repeats, and label "fN" sits at frame N + 4: "f4" is 8.
// The second number of each row's first inner list equals the count of named entries below it (6
// for "f4"), so change both together. "f10" has zeros there and no entries.
const std::vector<SceneRow> kScenes{
    {4, "main", "Entrance hall", Color{120, 96, 80}, Color{80, 60, 48},
     {1, 4, false, true},
     {{"Cupboard", 90, 150, 120, 170, 0}, {"Rug", 250, 340, 170, 60, 1},
      {"Portrait", 300, 110, 110, 130, 3}, {"Side table", 480, 220, 120, 110, 0}}},
    {5, "f1", "Study", Color{86, 110, 128}, Color{58, 70, 84},
     {2, 4, false, false},
     {{"Fireplace", 80, 190, 160, 150, 0}, {"Desk", 290, 250, 170, 100, 0},
      {"Bookshelf", 500, 110, 110, 230, 2}, {"Window", 300, 80, 120, 110, 3}}},
    {6, "f2", "Kitchen", Color{150, 140, 96}, Color{96, 88, 60},
     {3, 3, false, false},
     {{"Stove", 100, 200, 150, 140, 0}, {"Sink", 320, 220, 140, 90, 1},
      {"Pantry", 510, 120, 110, 220, 2}}},
    {7, "f3", "Garden gate", Color{96, 140, 100}, Color{60, 96, 64},
     {4, 4, true, false},
     {{"Old well", 80, 230, 130, 110, 1}, {"Gate", 250, 120, 140, 220, 2},
      {"Flower bed", 420, 300, 160, 60, 1}, {"Shed door", 560, 140, 100, 200, 0}}},
    {8, "f4", "Grand corridor", Color{130, 80, 90}, Color{84, 50, 58},
     {5, 6, false, false},
     {{"Great door", 290, 100, 140, 240, 2}, {"Armour", 80, 130, 90, 210, 2},
      {"Clock", 190, 130, 80, 150, 3}, {"Vase stand", 460, 240, 80, 100, 1},
      {"Chest", 560, 270, 110, 70, 0}, {"Banner", 560, 90, 100, 140, 3}}},
    {9, "f5", "Library", Color{110, 90, 130}, Color{70, 56, 86},
     {6, 5, false, false},
     {{"Reading desk", 250, 250, 160, 90, 0}, {"Globe", 80, 240, 100, 100, 1},
      {"Tall shelf", 460, 100, 100, 240, 2}, {"Map", 250, 90, 150, 110, 3},
      {"Lamp", 590, 200, 70, 140, 2}}},
    {10, "f6", "Cellar", Color{84, 84, 92}, Color{50, 50, 56},
     {7, 3, false, false},
     {{"Barrels", 90, 220, 160, 120, 1}, {"Wine rack", 310, 120, 140, 220, 2},
      {"Grate", 520, 280, 120, 60, 0}}},
    {11, "f7", "Chapel", Color{140, 130, 150}, Color{90, 84, 100},
     {8, 4, false, false},
     {{"Altar", 280, 230, 160, 110, 0}, {"Stained window", 300, 80, 120, 130, 3},
      {"Pew", 80, 270, 150, 70, 0}, {"Candles", 520, 220, 100, 120, 2}}},
    {12, "f8", "Tower room", Color{100, 120, 150}, Color{64, 78, 100},
     {9, 5, false, false},
     {{"Telescope", 90, 160, 100, 180, 2}, {"Star chart", 250, 90, 150, 110, 3},
      {"Trunk", 250, 270, 150, 70, 0}, {"Mirror", 460, 110, 90, 170, 3},
      {"Cage", 580, 200, 80, 120, 1}}},
    {13, "f9", "Hidden vault", Color{120, 110, 70}, Color{78, 70, 44},
     {10, 5, false, false},
     {{"Pedestal", 300, 230, 120, 110, 0}, {"Safe", 90, 200, 120, 130, 0},
      {"Statue", 470, 120, 90, 220, 2}, {"Tapestry", 150, 80, 130, 100, 3},
      {"Coffer", 580, 270, 90, 70, 0}}},
    {14, "f10", "Flower meadow", Color{140, 190, 230}, Color{110, 170, 90},
     {0, 0, false, false},
     {}},
};
}  // namespace

const std::vector<SceneRow>& sceneTable() { return kScenes; }

// A linear search by the frame field, not by position in the table: frame 4 is row 0. The caller
// gets a pointer into the table and must not delete it.
const SceneRow* sceneRow(int frame) {
    for (const auto& s : kScenes)
        if (s.frame == frame) return &s;
    // Reached for a frame without a row, such as 3 or 15, so callers have to check for null.
    return nullptr;
}

}  // namespace game
