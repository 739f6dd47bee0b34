// The content's side of game/state/bounds.h: the state's counts and ranges, from the tables.
#include "game/state/bounds.h"

#include <algorithm>

#include "game/content/items.h"
#include "game/content/scene_map.h"
#include "game/content/scenes.h"

namespace game {

// The first call builds the result from the tables; later calls return the same object.
const ContentBounds& contentBounds() {
    static const ContentBounds b = [] {
        ContentBounds c;
        c.items = itemCount();
        for (const ItemRow& r : itemTable()) c.itemTaken.push_back(r.taken);
        c.firstScene = kSceneMap.front().frame;
        c.lastScene = kSceneMap.back().frame;
        // Indexed by frame minus firstScene, both ends included, so kSceneMap's first row must
        // hold the lowest frame and its last row the highest. An entry of 0 means the scene has no
        // pairs.
        c.sceneList.resize(static_cast<size_t>(c.lastScene - c.firstScene + 1));
        for (const auto& sc : sceneTable()) {
            const ControllerRow& row = sc.controller;
            if (sc.frame >= c.firstScene && sc.frame <= c.lastScene)
                c.sceneList[static_cast<size_t>(sc.frame - c.firstScene)] =
                    row.pairs ? row.list : 0;
            if (row.pairs == 0) continue;
            // Lists are numbered from 1 and may come in any order: meeting list 3 first makes
            // three entries, with 1 and 2 empty until their scenes are reached.
            if (static_cast<int>(c.lists.size()) < row.list)
                c.lists.resize(static_cast<size_t>(row.list));
            auto& l = c.lists[static_cast<size_t>(row.list - 1)];
            l.start.assign(row.start.begin(), row.start.end());
            l.hotspots = row.pairs;
            c.mostHotspots = std::max(c.mostHotspots, row.pairs);
        }
        return c;
    }();
    return b;
}

}  // namespace game
