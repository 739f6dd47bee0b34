#pragma once
// The ten scenes with close-ups and the side scene: their look, hotspots and controllers.
#include <array>
#include <string_view>
#include <vector>

#include "engine/canvas.h"

namespace game {

struct SpotRow {
    std::string_view name;  // what the spot is, shown on it and on its close-up
    float x, y, w, h;       // its place in the scene
    int shape;              // 0 box, 1 round, 2 tall, 3 framed
};

// One close-up controller.
struct ControllerRow {
    int list;            // MyVar.MArr<list>
    int pairs;           // hotspot and zoom clip pairs
    bool scaleOnly;      // close-ups grow without fading in and shrink to nothing
    bool holdsClueLock;  // hotspot 2 keeps input off while the clue is pending
};

struct SceneRow {
    int frame;
    std::string_view label;
    std::string_view title;
    plat::Color wall, floor;
    ControllerRow controller;  // pairs == 0: no controller
    std::vector<SpotRow> spots;
};

const std::vector<SceneRow>& sceneTable();
const SceneRow* sceneRow(int frame);

}  // namespace game
