/*
 * Helpers for the press that takes an item. The clip form of `takeItem` disarms the pressed clip
 * and finds its stage point, then the `Ads` form sets the flag and starts the flight; `hideTaken`
 * is a separate call for the picture left behind.
 */
#include "game/scenes/spot_kit.h"

#include <algorithm>

#include "game/content/art.h"
#include "game/content/items.h"
#include "game/scenes/closeup_controller.h"
#include "game/shell/ads.h"
#include "game/shell/sequence.h"

namespace game {

using plat::Clip;
using plat::Color;
using namespace art;

namespace {
constexpr double kTakenHideMs = 400;
}  // namespace

// The search starts at the parent, so a controller passed in is not its own answer; the nearest
// one above wins.
Dor* controllerAbove(Clip& c) {
    for (Clip* p = c.parent(); p; p = p->parent())
        if (Dor* d = p->as<Dor>()) return d;
    return nullptr;
}

bool itemSelected(Inventory& inv, int n) {
    return inv.item(n).currentFrame() == 2;
}

// The flag is set before returning, so a caller testing its rewards right afterwards counts this
// one.
void takeItem(Ads& a, int item, plat::Vec2 at) {
    Clip& marker = a.ch("called1");
    marker.x = at.x;
    marker.y = at.y;
    MyVar.*itemRow(item).taken = true;
    a.subtakeInv(item);
}

void takeItem(Clip& pt, int item, const std::string& handlerKey) {
    // A clip's x and y are in its parent's space, so the parent converts them.
    const plat::Vec2 at =
        pt.parent() ? pt.parent()->localToGlobal({pt.x, pt.y}) : plat::Vec2{pt.x, pt.y};
    pt.offPress(handlerKey);
    pt.buttonMode = false;
    takeItem(ads(pt), item, at);
}

void hideTaken(Clip& pt, std::function<void(Clip&)> then) {
    Sequence(pt)
        .wait(kTakenHideMs)
        .call([then = std::move(then)](Clip& p) {
            p.visible = false;
            if (then) then(p);
        })
        .start();
}

namespace look {

plat::Art reward(int item, float size) {
    plat::Art a = plat::artOf(
        {ellipse(0, 0, size * 0.62f, size * 0.62f, Color{255, 240, 170, 90}, kGold, 3)});
    for (const auto& s : itemArt(item, size)) a.push_back(s);
    return a;
}

// The size is known only once the picture is made: 100 by 60 centred on 0, 10 moves to -50, -20.
plat::Shape centred(std::string_view name, float cx, float cy) {
    plat::Shape s = picture(name, 0, 0);
    s.x = cx - s.w / 2;
    s.y = cy - s.h / 2;
    return s;
}

}  // namespace look

}  // namespace game
