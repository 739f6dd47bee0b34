#pragma once
// The scenes with close-ups and the side scene: their look, hotspots and controllers.
#include <cstdint>
#include <span>
#include <string_view>

#include "game/content/few.h"
#include "game/state/my_var.h"

namespace game {

struct SpotRow {
    std::string_view name;  // what the spot is: for the driver and tests, never drawn on it
    float x, y, w, h;       // its place in the scene
    // Pictures (names under game/content/art/): the spot in the scene, its after-look ("" =
    // the same), and the ground of its close-up.
    std::string_view look = "", after = "", closeup = "";
};

// A close-up whose clue animation gives input back: the zoom-in leaves input off for it
// while the clue is pending, but only when the close-up holds that clip.
struct ClueLock {
    int hotspot = 0;  // 0: none
    std::string_view clip;
    bool MyVarT::*armed = nullptr;  // the clue is pending while this is set
    bool MyVarT::*done = nullptr;   // and until this is
};

// One close-up controller.
struct ControllerRow {
    int list;        // MyVar.MArr<list>
    int pairs;       // hotspot and zoom clip pairs
    bool scaleOnly;  // close-ups grow without fading in and shrink to nothing
    ClueLock clue;
    Few<int32_t, 6> start;  // the list's hotspots as a new game starts
    // Clips cut hotspots from this list by name (the game controller's MarrSpliceFun<list>),
    // and only such a list loses one when a lock opens.
    bool namedCut = false;
    // Hotspots drawn in the room whose close-up never opens: a tap on one answers that it is
    // shut, so it does not read as a tap missed.
    Few<int, 2> sealed{};
};

struct SceneRow {
    int frame;
    std::string_view label;
    std::string_view title;
    ControllerRow controller;  // pairs == 0: no controller
    Few<SpotRow, 6> spots;
    std::string_view picture = "";  // the room, walls and floor
};

std::span<const SceneRow> sceneTable();
const SceneRow* sceneRow(int frame);
const SceneRow* sceneRow(std::string_view label);  // nullptr: no such scene

}  // namespace game
