/*
 * Walks the use-spot rows and, for each one whose last step's flag is set, takes its hotspot
 * number out of the scene controller's list or puts it back, depending on the row's call.
 */
#include "game/shell/interrupted_uses.h"

#include <algorithm>

#include "game/content/scenes.h"
#include "game/content/spots.h"
#include "game/state/my_var.h"

namespace game {

void completeInputOnCalls() {
    for (const UseSpot& r : useSpots()) {
        if (r.call == InputOnCall::None || r.steps.empty()) continue;
        if (!(MyVar.*r.steps.back().flag)) continue;
        const SceneRow* sc = sceneRow(r.at.scene);
        if (!sc || sc->controller.pairs == 0) continue;
        plat::List& list = MyVar.marr(sc->controller.list);
        bool listed = false;
        // The search starts at 1, so a number in entry 0 does not count as listed.
        for (size_t i = 1; i < list.size(); ++i)
            listed = listed || (list[i].isInt() && list[i].asInt() == r.hotspot);
        if (r.call == InputOnCall::RetireAndEnd) {
            if (!listed) continue;
            spliceNumber(list, r.hotspot);
            // The endFun of that frame: the close-up it ended is no longer open.
            if (MyVar.lastFrame == sc->frame && MyVar.TopCount == r.hotspot) {
                MyVar.TopCount = 0;
                MyVar.down_num = 0;
                MyVar.HitClip = false;
            }
        } else if (!listed && !std::all_of(r.retiredWhen.begin(), r.retiredWhen.end(),
                                           [](Flag f) { return MyVar.*f; })) {
            // Added only while some retiredWhen flag is still clear; an empty retiredWhen counts
            // as all set, so nothing is added.
            list.emplace_back(int32_t{r.hotspot});
        }
    }
}

}  // namespace game
