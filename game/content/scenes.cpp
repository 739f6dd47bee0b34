/*
 * Keeps one constant row for each scene from frame 4 to frame 14 and finds rows by frame number or
 * by label. Both lookups scan the same table and return a pointer into it, or nullptr when nothing
 * matches, so callers have to test the result. The frames and labels repeat those of `kSceneMap`
 * in scene_map.h, whose own check does not look at this table, so a scene added or renumbered
 * there has to be changed here too.
 */
#include "game/content/scenes.h"

namespace game {

namespace {
// The controller values are positional: list, pairs, scaleOnly, clue, start, namedCut, sealed. An
// unused clue still needs its `{}` when later values follow. In each row `pairs` equals the number
// of spots, and `list` is the frame less 3, so frame 7 uses list 4; the side scene f10 has 0 for
// both and no spots. Start lists count hotspots from 1 and may leave some out: f3 starts without
// 1, which is also its sealed one, while f9 starts without 1 and 3. In main the clue of hotspot 2
// is pending while `roap_taken` is set and `puzzlesolved1` is not.
constexpr SceneRow kScenes[]{
    {4,
     "main",
     "Entrance hall",
     {1, 4, false, {2, "tt", &MyVarT::roap_taken, &MyVarT::puzzlesolved1}, {1, 2, 3, 4}, true},
     {{"Cupboard", 90, 150, 120, 170, "main/cupboard", "main/cupboard-open",
       "main/cupboard-closeup"},
      {"Rug", 250, 340, 170, 60, "main/rug", "", "main/rug-closeup"},
      {"Portrait", 300, 110, 110, 130, "main/portrait", "", "main/portrait-closeup"},
      {"Side table", 480, 220, 120, 110, "main/side-table", "main/side-table-split",
       "main/side-table-closeup"}},
     "main/room"},
    {5,
     "f1",
     "Study",
     {2, 4, false, {}, {1, 2, 3, 4}, true},
     {{"Desk", 80, 190, 160, 150, "f1/desk", "f1/desk-open", "f1/desk-closeup"},
      {"Fireplace", 290, 250, 170, 100, "f1/fireplace", "f1/fireplace-burning",
       "f1/fireplace-closeup"},
      {"Bookshelf", 500, 110, 110, 230, "f1/bookshelf-cold", "f1/bookshelf-burning",
       "f1/bookshelf-closeup"},
      {"Window", 300, 80, 120, 110, "f1/window", "f1/window-open", "f1/window-closeup"}},
     "f1/room"},
    {6,
     "f2",
     "Kitchen",
     {3, 3, false, {}, {1, 2, 3}, true},
     {{"Stove", 100, 200, 150, 140, "f2/stove", "f2/stove-lit", "f2/stove-closeup"},
      {"Sink", 320, 220, 140, 90, "f2/sink", "f2/sink-orb", "f2/sink-closeup"},
      {"Pantry", 510, 120, 110, 220, "f2/pantry", "f2/pantry-shelf-down", "f2/pantry-closeup"}},
     "f2/room"},
    {7,
     "f3",
     "Garden gate",
     {4, 4, true, {}, {2, 3, 4}, true, {1}},
     {{"Old well", 80, 230, 130, 110, "f3/well", "", "f3/well-closeup"},
      {"Gate", 250, 120, 140, 220, "f3/gate", "f3/gate-orb", "f3/gate-closeup"},
      {"Flower bed", 420, 300, 160, 60, "f3/flower-bed", "f3/flower-bed-open",
       "f3/flower-bed-closeup"},
      {"Shed door", 560, 140, 100, 200, "f3/shed-door", "f3/shed-door-open",
       "f3/shed-door-closeup"}},
     "f3/room"},
    {8,
     "f4",
     "Grand corridor",
     {5, 6, false, {}, {1, 2, 3, 4, 5, 6}},
     {{"Tall cabinet", 290, 100, 140, 240, "f4/tall-cabinet", "f4/tall-cabinet-open",
       "f4/tall-cabinet-closeup"},
      {"Armour", 80, 130, 90, 210, "f4/armour", "f4/armour-open", "f4/armour-closeup"},
      {"Clock", 190, 130, 80, 150, "f4/clock", "f4/clock-open", "f4/clock-closeup"},
      {"Vase stand", 460, 240, 80, 100, "f4/vase-stand", "f4/vase-stand-open",
       "f4/vase-stand-closeup"},
      {"Chest", 560, 270, 110, 70, "f4/chest", "f4/chest-open", "f4/chest-closeup"},
      {"Exit door", 560, 90, 100, 140, "f4/exit-door", "f4/exit-door-open",
       "f4/exit-door-closeup"}},
     "f4/room"},
    {9,
     "f5",
     "Library",
     {6, 5, false, {}, {1, 2, 3, 4, 5}},
     {{"Boarded door", 250, 250, 160, 90, "f5/boarded-door", "f5/boarded-door-broken",
       "f5/boarded-door-closeup"},
      {"Globe", 80, 240, 100, 100, "f5/globe", "f5/globe-open", "f5/globe-closeup"},
      {"Tall shelf", 460, 100, 100, 240, "f5/tall-shelf", "f5/tall-shelf-open",
       "f5/tall-shelf-closeup"},
      {"Map", 250, 90, 150, 110, "f5/map", "f5/map-open", "f5/map-closeup"},
      {"Lamp", 590, 200, 70, 140, "f5/lamp", "f5/lamp-lit", "f5/lamp-closeup"}},
     "f5/room"},
    {10,
     "f6",
     "Cellar",
     {7, 3, false, {}, {1, 2, 3}},
     {{"Barrels", 90, 220, 160, 120, "f6/barrels", "f6/barrels-full", "f6/barrels-closeup"},
      {"Wine rack", 310, 120, 140, 220, "f6/wine-rack", "f6/wine-rack-lit", "f6/wine-rack-closeup"},
      {"Grate", 520, 280, 120, 60, "f6/grate", "f6/grate-open", "f6/grate-closeup"}},
     "f6/room"},
    {11,
     "f7",
     "Chapel",
     {8, 4, false, {}, {2, 3, 4}},
     {{"Altar", 280, 230, 160, 110, "f7/altar", "", "f7/altar-closeup"},
      {"Stained window", 300, 80, 120, 130, "f7/stained-window", "f7/stained-window-open",
       "f7/stained-window-closeup"},
      {"Pew", 80, 270, 150, 70, "f7/pew", "f7/pew-open", "f7/pew-closeup"},
      {"Grille door", 520, 220, 100, 120, "f7/grille-door", "f7/grille-door-open",
       "f7/grille-door-closeup"}},
     "f7/room"},
    {12,
     "f8",
     "Tower room",
     {9, 5, false, {}, {1, 2, 3, 4, 5}, true},
     {{"Telescope", 90, 160, 100, 180, "f8/telescope", "", "f8/telescope-closeup"},
      {"Star chart", 250, 90, 150, 110, "f8/star-chart", "f8/star-chart-open",
       "f8/star-chart-closeup"},
      {"Trunk", 250, 270, 150, 70, "f8/trunk", "f8/trunk-open", "f8/trunk-closeup"},
      {"Mirror", 460, 110, 90, 170, "f8/mirror", "f8/mirror-dressed", "f8/mirror-closeup"},
      {"Cage", 580, 200, 80, 120, "f8/cage", "f8/cage-orb", "f8/cage-closeup"}},
     "f8/room"},
    {13,
     "f9",
     "Hidden vault",
     {10, 5, false, {}, {2, 4, 5}, true},
     {{"Pedestal", 300, 230, 120, 110, "f9/pedestal", "", "f9/pedestal-closeup"},
      {"Safe", 90, 200, 120, 130, "f9/safe", "", "f9/safe-closeup"},
      {"Statue", 470, 120, 90, 220, "f9/statue", "", "f9/statue-closeup"},
      {"Tapestry", 150, 80, 130, 100, "f9/tapestry", "", "f9/tapestry-closeup"},
      // On the floor in front, below the strip that names the arrow's room.
      {"Coffer", 580, 312, 90, 70, "f9/coffer", "", "f9/coffer-closeup"}},
     "f9/room"},
    {14, "f10", "Flower meadow", {0, 0, false, {}}, {}, "f10/room"},
};
}  // namespace

// The span views the static table without copying it, so it stays valid for the whole program.
// Rows come in rising frame order.
std::span<const SceneRow> sceneTable() {
    return kScenes;
}

// Searches by the scene's root frame, not by its position in the table: 7 gives the f3 row, though
// that is the fourth. The row belongs to the table and must not be freed.
const SceneRow* sceneRow(int frame) {
    // The loop variable has to be a reference: with a copy, the returned address would point to a
    // local that is gone after the return.
    for (const auto& s : kScenes)
        if (s.frame == frame) return &s;
    // Frames outside 4 to 14 end here, among them `kEndFrame`, which is 15. There is no fallback
    // to the first scene, unlike `firstScene()`.
    return nullptr;
}

// Compares the characters of the label, so the caller's text need not be the same literal. The
// match is exact and case-sensitive: "f1" finds the study and never f10.
const SceneRow* sceneRow(std::string_view label) {
    for (const auto& s : kScenes)
        if (s.label == label) return &s;
    // A label can be a valid destination elsewhere and still have no row, such as "finalpages",
    // the final door's default.
    return nullptr;
}

}  // namespace game
