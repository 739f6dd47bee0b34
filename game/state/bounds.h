#pragma once
// What the state needs to know of the content tables: how many items there are, which root
// frames are scenes, and the hotspot lists. The state stands below the content, so it only
// declares this; the content (game/content/bounds.cpp) defines it from its tables.
#include <cstdint>
#include <vector>

#include "game/state/my_var.h"

namespace game {

// One hotspot list MyVar.MArr<n>, kept by the close-up controller whose row names list n.
struct HotspotListBounds {
    std::vector<int32_t> start;  // its hotspots as a new game starts (after the leading "")
    int hotspots = 0;            // the controller's hotspot count: the largest number it holds
};

struct ContentBounds {
    int items = 0;                          // item numbers run from 1 to this
    std::vector<bool MyVarT::*> itemTaken;  // itemTaken[n - 1]: item n's taken flag
    int firstScene = 0, lastScene = 0;      // the root frames that are scenes
    std::vector<int> sceneList;             // [frame - firstScene]: its list (0: none)
    std::vector<HotspotListBounds> lists;   // lists[n - 1] is MArr<n>
    int mostHotspots = 0;                   // the largest controller's hotspot count
};

const ContentBounds& contentBounds();

}  // namespace game
