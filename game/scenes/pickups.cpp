// Pickup spots (with the rope's clue animation) and clue spots.
#include <algorithm>

#include "game/content/art.h"
#include "game/content/items.h"
#include "game/content/spots.h"
#include "game/scenes/closeup_controller.h"
#include "game/scenes/finds.h"
#include "game/scenes/spot_kit.h"
#include "game/shell/ads.h"
#include "game/shell/sequence.h"

namespace game {

using plat::Clip;
using plat::ClipDef;
using plat::Color;
using plat::PointerEvent;
using namespace art;

namespace {

constexpr int kRopeEnd = 4;       // the rope spot's "end" frame
constexpr int kClueFrames = 157;  // the clue animation: input on a frame before, seen at its last
constexpr double kRopePause = 1300;  // from the press to the rope spot's frame 2
constexpr double kCluePause = 1000;  // from its "end" to the clue animation
constexpr int kUnfoldStep = 8;       // frames per picture of the note unfolding
constexpr int kInkStep = 3;          // frames per step of the writing coming to light

std::string defName(const Pickup& p, std::string_view part = "") {
    // Appended piece by piece: GCC 12 at -O3 warns falsely on "_" + std::string(part).
    std::string n = "Pickup_" + std::string(p.name);
    if (!part.empty()) {
        n += '_';
        n += part;
    }
    return n;
}

void onPickupPress(Clip& pt, const Pickup& p) {
    takeItem(pt, p.item, "pt1_fun_2");
    Clip* spot = pt.parent();
    if (p.retire > 0) {
        if (Dor* d = controllerAbove(pt)) d->arrSpliceFun(p.retire);
        // The spot's own dFun22 ends the hide: the close-up zooms out.
        hideTaken(pt, [](Clip& c) {
            if (Dor* d = controllerAbove(c)) d->dFun22();
        });
    } else {
        hideTaken(pt);
    }
    if (p.clue && spot) {
        // The fly-in gives input back at this same moment; play after it (the second wait),
        // so the lock of the pull is the one that holds.
        Sequence(*spot).wait(kRopePause).wait(0).inputOff().frames(*spot, 2, kRopeEnd).start();
    }
}

void pickupFrame1(Clip& spot, const Pickup& p) {
    spot.stop();
    Clip& pt = spot.ch("pt1");
    if (MyVar.*p.taken) {
        pt.visible = false;
        if (p.clue) spot.gotoAndStop("end");
        return;
    }
    pt.visible = true;
    pt.buttonMode = true;
    const Pickup* row = &p;
    pt.onPress("pt1_fun_2", [row](PointerEvent& e) { onPickupPress(*e.currentTarget, *row); });
}

// First frame of the clue animation that shows the note wholly open.
int noteOpenFrom(const Pickup& p) {
    return 2 + kUnfoldStep * static_cast<int>(p.clueLooks.size());
}

// The note at frame f of the clue animation: the sheet unfolds, then its writing fades in
// from nothing, whole by its last frames.
plat::Art note(const Pickup& p, int f) {
    plat::Art a;
    if (!p.clueLooks.empty()) {
        const size_t i = static_cast<size_t>(std::max(0, f - 2) / kUnfoldStep);
        a.push_back(look::centred(p.clueLooks[std::min(i, p.clueLooks.size() - 1)], 0, 0));
    }
    const int open = noteOpenFrom(p), whole = kClueFrames - 12;
    if (f < open) return a;
    const float k = std::clamp(
        static_cast<float>(f - open) / static_cast<float>(std::max(1, whole - open)), 0.0f, 1.0f);
    a.push_back(text(-120, -12, 240, std::string(p.clueText), 30,
                     Color{120, 30, 30, static_cast<uint8_t>(255 * k)}, plat::TextAlign::Center,
                     true));
    return a;
}

void buildRope(plat::Library& lib, const Placements& at, const Pickup& p, ClipDef& d) {
    d.frames = kRopeEnd;
    d.labels["end"] = kRopeEnd;
    const Pickup* row = &p;
    d.scripts[1] = [row](Clip& c) { pickupFrame1(c, *row); };
    d.scripts[kRopeEnd] = [](Clip& c) {
        c.stop();
        // Input stays off through the pause and the clue's animation (the fly-in may give it
        // back during the pause), and comes back a frame before the clue's last.
        Clip& tt = c.ch("tt");
        Sequence(c)
            .inputOff()
            .wait(kCluePause)
            .inputOff()
            .frames(tt, 2, kClueFrames - 1)
            .inputOn()
            .frames(tt, kClueFrames - 1, kClueFrames)
            .start();
    };
    for (int f = 2; f < kRopeEnd && !p.pullLooks.empty(); ++f) {
        const size_t i = std::min(p.pullLooks.size() - 1, static_cast<size_t>(f - 2));
        d.art.push_back({f, f, {look::centred(p.pullLooks[i], 0, 0)}});
    }

    // The clue animation: the note unfolds and its code comes to light.
    ClipDef tt;
    tt.name = defName(p, "tt");
    tt.frames = kClueFrames;
    tt.scripts[1] = [](Clip& c) { c.stop(); };
    tt.scripts[kClueFrames] = [seen = p.clueSeen](Clip& c) {
        c.stop();
        if (seen) MyVar.*seen = true;
    };
    for (int from = 2; from < kClueFrames;) {
        const int step = from < noteOpenFrom(p) ? kUnfoldStep : kInkStep;
        const int to = std::min(kClueFrames - 1, from + step - 1);
        tt.art.push_back({from, to, note(p, from)});
        from = to + 1;
    }
    tt.art.push_back({kClueFrames, kClueFrames, note(p, kClueFrames)});
    // What other mechanisms lay on the note once it is read (a lock's code, drawn as its dials).
    placeInto(tt, at.onSpot(std::string(p.name) + ".tt"), kClueFrames, kClueFrames);
    lib.add(std::move(tt));
    plat::Placement t;
    t.name = "tt";
    t.def = defName(p, "tt");
    t.from = 1;
    t.to = kRopeEnd;
    t.y = -10;
    d.placements.push_back(t);
}

}  // namespace

void buildPickups(plat::Library& lib, Placements& at) {
    for (const Pickup& p : pickups()) {
        ClipDef pt;
        pt.name = defName(p, "pt1");
        pt.frames = 1;
        pt.art.push_back({1, 1, look::reward(p.item, 64)});
        lib.add(std::move(pt));

        ClipDef d;
        d.name = defName(p);
        d.frames = 1;
        plat::Placement pp;
        pp.name = "pt1";
        pp.def = defName(p, "pt1");
        pp.from = 1;
        pp.to = 1;
        const Pickup* row = &p;
        if (p.clue) {
            buildRope(lib, at, p, d);
            pp.to = kRopeEnd;
        } else {
            d.scripts[1] = [row](Clip& c) { pickupFrame1(c, *row); };
        }
        d.placements.insert(d.placements.begin(), pp);
        lib.add(std::move(d));
        at.add(p.at, std::string(p.name), defName(p));
    }
}

void buildClues(plat::Library& lib, Placements& at) {
    for (const Clue& c : clues()) {
        ClipDef d;
        d.name = "Clue_" + std::string(c.name);
        const Clue* row = &c;
        // The thing itself, a glint running over it.
        auto lookAt = [&](float glint) {
            Shape p = picture(c.picture, 0, 0);
            p.x = -p.w / 2;
            p.y = -p.h / 2;
            plat::Art a{p};
            if (glint >= 0)
                a.push_back(
                    ellipse(-p.w * 0.4f + p.w * 0.8f * glint, 0, 6, 6, Color{255, 255, 230, 200}));
            return a;
        };
        if (c.replays) {
            // Plays round and round; every pass through frame 1 marks the clue again.
            d.frames = 30;
            d.scripts[1] = [row](Clip&) { MyVar.*row->seen = true; };
            for (int f = 1; f <= 30; f += 5)
                d.art.push_back({f, f + 4, lookAt(static_cast<float>(f - 1) / 30.0f)});
        } else {
            d.frames = 1;
            d.scripts[1] = [row](Clip& k) {
                k.stop();
                MyVar.*row->seen = true;
            };
            d.art.push_back({1, 1, lookAt(-1)});
        }
        lib.add(std::move(d));
        at.add(c.at, std::string(c.name), "Clue_" + std::string(c.name));
    }
}

}  // namespace game
