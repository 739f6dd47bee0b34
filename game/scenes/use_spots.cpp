#include "game/scenes/use_spots.h"

#include <algorithm>

#include "game/content/art.h"
#include "game/content/items.h"
#include "game/content/scenes.h"
#include "game/content/spots.h"
#include "game/scenes/closeup_controller.h"
#include "game/scenes/spot_kit.h"
#include "game/shell/ads.h"
#include "game/shell/answer.h"
#include "game/shell/sequence.h"

namespace game {

using plat::Clip;
using plat::ClipDef;
using plat::Color;
using plat::PointerEvent;
using namespace art;

namespace {

bool isSlotSpot(const UseSpot& r) {
    return !r.steps.empty() && r.steps.front().slot > 0;
}
// Waiting frames: one per step, one for slot spots and demonstrations.
int waitingFrames(const UseSpot& r) {
    return (isSlotSpot(r) || r.demo) ? 1 : static_cast<int>(r.steps.size());
}
int lastFrame(const UseSpot& r) {
    return r.last > 0 ? r.last : waitingFrames(r) + 1;
}
std::string defName(const UseSpot& r, std::string_view part = "") {
    // Appended piece by piece: GCC 12 warns falsely on "literal" + string here.
    std::string n("Spot_");
    n.append(r.name);
    if (!part.empty()) n.append("_").append(part);
    return n;
}
// The item whose clip is made transparent while the animation uses it.
int fadedItem(const UseSpot& r) {
    if (r.demo) return r.steps.front().item;
    for (const Step& s : r.steps)
        if (!s.shared.empty()) return s.item;
    return 0;
}

Clip* spotOf(Clip& child) {
    return child.parent();
}

void onUseClick(Clip& spot, const UseSpot& r, size_t k);

void armTarget(Clip& spot, const UseSpot& r, size_t k) {
    Clip& t = spot.ch(std::string(r.steps[k].target));
    t.buttonMode = true;
    const UseSpot* row = &r;
    t.onClick(std::string(r.steps[k].target) + "_fun1", [row, k](PointerEvent& e) {
        if (Clip* s = spotOf(*e.currentTarget)) onUseClick(*s, *row, k);
    });
}

// Frame k (1 to the waiting frames) on arrival.
void waitingFrame(Clip& spot, const UseSpot& r, int k) {
    spot.stop();
    if (isSlotSpot(r)) {
        bool all = true;
        for (const Step& s : r.steps) all = all && MyVar.*s.flag;
        if (all) {
            spot.gotoAndStop("end");
            return;
        }
        for (size_t i = r.steps.size(); i-- > 0;)
            if (MyVar.*r.steps[i].flag)
                spot.ch(plat::numbered("s", r.steps[i].slot)).gotoAndStop(2);
        armTarget(spot, r, 0);
        return;
    }
    if (r.demo) {
        armTarget(spot, r, 0);
        return;
    }
    const size_t i = static_cast<size_t>(k - 1);
    if (MyVar.*r.steps[i].flag) {
        if (k < waitingFrames(r))
            spot.gotoAndStop(k + 1);
        else
            spot.gotoAndStop("end");
        return;
    }
    armTarget(spot, r, i);
}

void playUse(Clip& spot, const UseSpot& r);

void afterStep(Clip& spot, const UseSpot& r, size_t k) {
    if (static_cast<int>(k) + 1 < waitingFrames(r))
        spot.gotoAndStop(static_cast<int>(k) + 2);
    else if (r.animFrom > 0)
        playUse(spot, r);
    else
        spot.gotoAndStop("end");
}

// Deselects and consumes the item of step s once it has been used.
void useItem(Ads& a, const UseSpot& r, const Step& s) {
    Clip& md = a.inventory.item(s.item);
    md.gotoAndStop(1);
    if (s.consume && (s.shared.empty() || allSet(s.shared))) a.coomonremo();
    if (!s.shared.empty()) md.alpha = 0;  // the item seems to be in the animation
    if (r.deselect) a.panMdFun();
}

// A tap the spot does not take: an item that does not go here, or none.
void refuse(Clip& spot, const UseSpot& r) {
    Ads& a = ads(spot);
    bool any = false;
    for (int32_t n : a.array) any = any || itemSelected(a.inventory, n);
    answerTap(spot, r.locked && !any ? Refusal::Locked : Refusal::Wrong);
}

void onUseClick(Clip& spot, const UseSpot& r, size_t k) {
    Ads& a = ads(spot);
    if (isSlotSpot(r)) {
        for (const Step& s : r.steps) {
            if (MyVar.*s.flag || !itemSelected(a.inventory, s.item)) continue;
            MyVar.*s.flag = true;
            spot.ch(plat::numbered("s", s.slot)).gotoAndStop(2);
            useItem(a, r, s);
            bool all = true;
            for (const Step& o : r.steps) all = all && MyVar.*o.flag;
            if (all) playUse(spot, r);
            return;
        }
        refuse(spot, r);
        return;
    }
    const Step& s = r.steps[k];
    if (r.demo) {
        if (!itemSelected(a.inventory, s.item)) return refuse(spot, r);
        MyVar.*s.flag = true;
        a.inventory.item(s.item).alpha = 0;
        playUse(spot, r);
        return;
    }
    if (s.item == 0) {  // a plain click: its handler stays, the frame it lies on is left
        MyVar.*s.flag = true;
        afterStep(spot, r, k);
        return;
    }
    if (!itemSelected(a.inventory, s.item)) return refuse(spot, r);
    if (!r.keepTarget) spot.ch(std::string(s.target)).offClick(std::string(s.target) + "_fun1");
    MyVar.*s.flag = true;
    useItem(a, r, s);
    afterStep(spot, r, k);
}

// Input is back: the item that seemed to be in the animation shows again, and the row's call.
void afterInputOn(Clip& spot, const UseSpot& r) {
    Ads& a = ads(spot);
    if (int n = fadedItem(r)) a.inventory.item(n).alpha = 1;
    Dor* dor = controllerAbove(spot);
    if (!dor) return;
    switch (r.call) {
        case InputOnCall::RetireAndEnd:
            dor->arrSpliceFun(r.hotspot);
            dor->endFun();
            break;
        case InputOnCall::AddHotspot:
            dor->addObjFun(r.hotspot);
            break;
        case InputOnCall::None:
            break;
    }
}

// The use's animation: input off from its first frame, back on at the row's input-on frame,
// then on to the last frame, whose script arms the rewards. Owned by the spot: a scene move or
// restart during it leaves nothing behind.
void playUse(Clip& spot, const UseSpot& r) {
    const UseSpot* row = &r;
    Sequence(spot)
        .inputOff()
        .frames(spot, r.animFrom, r.inputOn)
        .inputOn()
        .call([row](Clip& c) { afterInputOn(c, *row); })
        .frames(spot, r.inputOn, lastFrame(r))
        .start();
}

void onRewardPress(Clip& pt, const UseSpot& r, const Reward& w) {
    const std::string key = std::string(w.target) + "_fun_2";
    takeItem(pt, w.item, key);
    const bool done = allSet(w.once);
    Ads& a = ads(pt);
    if (w.retire > 0) {
        if (Dor* d = controllerAbove(pt); d && done) d->arrSpliceFun(w.retire);
        const Reward* rw = &w;
        hideTaken(pt, [rw](Clip& p) {
            // The spot's own dFun22: the close-up zooms out once the last reward is gone.
            if (!allSet(rw->once)) return;
            if (Dor* d = controllerAbove(p)) d->dFun22();
        });
    } else {
        hideTaken(pt);
    }
    if (w.examined > 0 && done) {
        a.PanelSpliceFun(w.examined);
        a.panMdFun();
        a.ch("ntxt").gotoAndStop("end");
        a.ch("panel").gotoAndStop(1);
    }
    (void)r;
}

void lastFrameScript(Clip& spot, const UseSpot& r) {
    spot.stop();
    if (r.demo) {
        spot.gotoAndStop(1);
        return;
    }
    for (const Reward& w : r.rewards) {
        Clip& pt = spot.ch(std::string(w.target));
        if (MyVar.*w.taken) {
            pt.visible = false;
            continue;
        }
        pt.visible = true;
        pt.buttonMode = true;
        const UseSpot* row = &r;
        const Reward* rw = &w;
        pt.onPress(std::string(w.target) + "_fun_2",
                   [row, rw](PointerEvent& e) { onRewardPress(*e.currentTarget, *row, *rw); });
    }
}

constexpr std::string_view kUseHere = "items/view-use-here";

// Waiting frame f takes an item (not only a plain click).
bool takesItemOn(const UseSpot& r, int f) {
    if (isSlotSpot(r) || r.demo) return true;
    const size_t i = static_cast<size_t>(f - 1);
    return i < r.steps.size() && r.steps[i].item > 0;
}

void buildOne(plat::Library& lib, const UseSpot& r) {
    const int W = waitingFrames(r), L = lastFrame(r);
    const float w = r.w, h = r.h;

    ClipDef d;
    d.name = defName(r);
    d.frames = L;
    d.labels["end"] = L;
    for (const auto& [name, frame] : r.labels) d.labels[std::string(name)] = frame;

    // Looks: the waiting frames, the animation, the finished frame. An empty name draws
    // nothing, so what lies under the spot shows through.
    auto look = [w, h](std::string_view name) {
        return name.empty() ? plat::Art{} : plat::artOf({picture(name, -w / 2, -h / 2, w, h)});
    };
    for (int f = 1; f <= W; ++f) {
        const size_t i = static_cast<size_t>(f - 1);
        plat::Art a = look(i < r.waitLooks.size() ? r.waitLooks[i] : std::string_view{});
        // An item's closer look that waits for another item says so, in the picture language
        // of the instructions: a held item going from its slot into the view.
        if (r.at.in == Holder::Examine && takesItemOn(r, f))
            a.push_back(picture(kUseHere, -w / 2 + 4, h / 2 - 88, 105, 84));
        if (!a.empty()) d.art.push_back({f, f, a});
    }
    if (r.animFrom > 0)
        if (plat::Art a = look(r.busyLook); !a.empty()) d.art.push_back({r.animFrom, L - 1, a});
    if (plat::Art a = look(r.doneLook); !a.empty()) d.art.push_back({L, L, a});

    // Targets: each lies on the waiting frame of its step and takes taps anywhere on the
    // spot, as its picture shows what it wants.
    for (size_t i = 0; i < r.steps.size(); ++i) {
        const Step& s = r.steps[i];
        const std::string tname(s.target);
        const int frame = (isSlotSpot(r) || r.demo) ? 1 : static_cast<int>(i) + 1;
        bool placed = false;
        for (const auto& p : d.placements) placed = placed || p.name == tname;
        if (placed) continue;  // slot steps share their target
        ClipDef t;
        t.name = defName(r, tname);
        t.frames = 1;
        t.art.push_back({1, 1, plat::artOf({rect(-w / 2, -h / 2, w, h, Color{0, 0, 0, 0})})});
        lib.add(std::move(t));
        plat::Placement p;
        p.name = tname;
        p.def = defName(r, tname);
        p.from = frame;
        p.to = frame;
        d.placements.push_back(p);
    }
    const size_t targets = d.placements.size();
    // Slots: sockets the shape of their pieces, across the middle.
    if (isSlotSpot(r)) {
        constexpr float size = 84, gap = 112;
        const float x0 = -gap * static_cast<float>(r.steps.size() - 1) / 2;
        for (size_t i = 0; i < r.steps.size(); ++i) {
            const Step& s = r.steps[i];
            ClipDef sd;
            sd.name = defName(r, plat::numbered("s", s.slot));
            sd.frames = 2;
            sd.scripts[1] = [](Clip& c) { c.stop(); };
            plat::Art empty = plat::artOf({picture(s.slotLook, -size / 2, -size / 2, size, size)});
            plat::Art full = empty;
            for (const auto& sh : itemArt(s.item, size * 0.92f)) full.push_back(sh);
            sd.art.push_back({1, 1, empty});
            sd.art.push_back({2, 2, full});
            lib.add(std::move(sd));
            plat::Placement p;
            p.name = plat::numbered("s", s.slot);
            p.def = defName(r, plat::numbered("s", s.slot));
            p.from = 1;
            p.to = std::max(1, L - 1);
            p.x = x0 + gap * static_cast<float>(i);
            d.placements.push_back(p);
        }
        // The whole-spot target lies over the slots, so a tap on a slot reaches it.
        std::rotate(d.placements.begin(), d.placements.begin() + static_cast<long>(targets),
                    d.placements.end());
    }
    // Rewards, on the finished frame.
    for (size_t i = 0; i < r.rewards.size(); ++i) {
        const Reward& rw = r.rewards[i];
        ClipDef pd;
        pd.name = defName(r, rw.target);
        pd.frames = 1;
        pd.art.push_back({1, 1, look::reward(rw.item, std::min(64.0f, h * 0.4f))});
        lib.add(std::move(pd));
        plat::Placement p;
        p.name = std::string(rw.target);
        p.def = defName(r, rw.target);
        p.from = L;
        p.to = L;
        p.x = r.rewards.size() > 1 ? (static_cast<float>(i) - 0.5f) * 110 : 0;
        p.y = 4;
        d.placements.push_back(p);
    }

    // Scripts.
    const UseSpot* row = &r;
    for (int f = 1; f <= W; ++f) d.scripts[f] = [row, f](Clip& c) { waitingFrame(c, *row, f); };
    if (r.animFrom > 0) {
        d.scripts[L] = [row](Clip& c) { lastFrameScript(c, *row); };
    } else {
        d.scripts[L] = [](Clip& c) { c.stop(); };
    }
    lib.add(std::move(d));
}

}  // namespace

void buildUseSpots(plat::Library& lib, Placements& at) {
    for (const UseSpot& r : useSpots()) {
        buildOne(lib, r);
        at.add(r.at, std::string(r.name), defName(r));
    }
    // Clips lying on a spot's finished frame.
    for (const UseSpot& r : useSpots()) {
        auto on = at.onSpot(r.name);
        auto during = at.duringSpot(r.name);
        auto waiting = at.whileSpotWaits(r.name);
        if (on.empty() && during.empty() && waiting.empty()) continue;
        ClipDef* d = const_cast<ClipDef*>(lib.find(defName(r)));
        const int L = lastFrame(r);
        placeInto(*d, on, L, L);
        if (r.animFrom > 0) placeInto(*d, during, r.animFrom, L - 1);
        placeInto(*d, waiting, 1, waitingFrames(r));
    }
}

}  // namespace game
