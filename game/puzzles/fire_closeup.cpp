#include "game/puzzles/fire_closeup.h"

#include <algorithm>

#include "engine/stage.h"
#include "game/content/art.h"
#include "game/puzzles/parts.h"
#include "game/puzzles/puzzle_art.h"
#include "game/scenes/placement.h"
#include "game/scenes/spot_kit.h"
#include "game/shell/ads.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;

void FireCloseup::frame(int f) {
    if (f == row.stillFrame) stop();
    for (const UseStageRow& u : row.uses)
        if (u.frame == f) useStageFrame(*this, u);
    if (f == row.pickupFrame) {
        stop();
        Clip& pt = ch(std::string(row.pickup.clip));
        if (MyVar.*row.pickup.taken) {
            pt.visible = false;
            apply(*this, row.pickedJump);
            return;
        }
        pt.buttonMode = true;
        pt.onPress("pt1_fun_2", [](PointerEvent& e) {
            Clip& p = *e.currentTarget;
            if (auto* fc = p.parent() ? p.parent()->as<FireCloseup>() : nullptr) fc->pt1_fun_2(p);
        });
    }
    lockFrame(*this, row.lockFrames, f);
}

void FireCloseup::pt1_fun_2(Clip& pt) {
    takeItem(pt, row.pickup.taken, row.pickup.item, "pt1_fun_2");
    // Hidden through the clip pressed, wherever the timeline is by then; gone, nothing.
    stage().delay(pt, row.hideMs, [](Clip& p) { p.visible = false; });
    apply(*this, row.afterPick);
}

void addFireCloseupDefs(plat::Library& lib, Placements& at, const FireRow& row) {
    using namespace art;
    const std::string key(row.name);
    const Color hearth{70, 50, 44, 255}, stone{120, 112, 104, 255};
    const plat::Art box{rect(-285, -150, 570, 310, hearth, Color{20, 18, 24, 255}, 2),
                        rect(-200, -110, 400, 220, Color{30, 22, 20, 255}, stone, 8)};

    for (const UseStageRow& u : row.uses) {
        const bool one = u.entries.size() == 1;
        addTargetDef(lib, key + "_" + std::string(u.target), 260, 56, one ? u.entries[0].item : 0,
                     one ? "Use it here" : "Place both items here");
        for (const UseEntry& e : u.entries)
            if (!e.slot.empty()) addSlotDef(lib, key + "_" + std::string(e.slot), e.item, 66);
    }
    addRewardDef(lib, key + "_" + std::string(row.pickup.clip), row.pickup.item, 90);

    plat::ClipDef d;
    d.name = key;
    d.frames = row.frames;
    for (const auto& [name, f] : row.labels) d.labels[std::string(name)] = f;
    const FireRow* r = &row;
    d.make = [r] { return std::make_unique<FireCloseup>(*r); };
    std::vector<int> scripted{row.stillFrame, row.pickupFrame};
    for (const UseStageRow& u : row.uses) scripted.push_back(u.frame);
    for (const LockFrame& l : row.lockFrames) scripted.push_back(l.frame);
    for (int f : scripted) d.scripts[f] = [f](Clip& c) { static_cast<FireCloseup&>(c).frame(f); };

    // Looks between the waiting frames: each animation fills a bar under its words.
    std::vector<int> waits{row.stillFrame, row.pickupFrame};
    for (const UseStageRow& u : row.uses) waits.push_back(u.frame);
    std::sort(waits.begin(), waits.end());
    const int stillLook = row.stillFrame;
    auto flame = [](float k) {
        const Color f1{250, 140, 40, 255}, f2{255, 220, 80, 255};
        return plat::Art{poly({{-40 * k, 60}, {0, 60 - 120 * k}, {40 * k, 60}}, f1),
                         poly({{-20 * k, 60}, {0, 60 - 70 * k}, {20 * k, 60}}, f2)};
    };
    for (size_t i = 0; i < waits.size(); ++i) {
        const int w = waits[i];
        plat::Art look = box;
        if (w >= row.pickupFrame)
            for (const auto& s : flame(w == stillLook ? 0.5f : 1.0f)) look.push_back(s);
        if (w == stillLook) {
            look.push_back(text(-200, -100, 400, "Numbers glow in the ashes", 18, kWhite));
        }
        d.art.push_back({w, w, look});
        const int next = i + 1 < waits.size() ? waits[i + 1] : row.frames + 1;
        if (next - w > 1) {
            plat::Art base = box;
            if (w >= row.pickupFrame)
                for (const auto& s : flame(0.8f)) base.push_back(s);
            std::string words = "Something stirs in the hearth...";
            if (w == row.pickupFrame) words = "The embers settle...";
            if (w > row.pickupFrame) words = "The flames die down...";
            addProgressArt(d, w + 1, next - 1, base, words, Color{250, 150, 50, 255});
        }
    }

    for (const UseStageRow& u : row.uses) {
        d.placements.push_back(placeAt(std::string(u.target), key + "_" + std::string(u.target),
                                       u.frame, u.frame, 0, 110));
        float sx = -70;
        for (const UseEntry& e : u.entries) {
            if (e.slot.empty()) continue;
            d.placements.push_back(placeAt(std::string(e.slot), key + "_" + std::string(e.slot),
                                           u.frame, u.frame, sx, 0));
            sx += 140;
        }
    }
    // The fire lies on every frame from its own on, so the pressed clip lives long enough to
    // be hidden 0.4 s later.
    d.placements.push_back(placeAt(std::string(row.pickup.clip),
                                   key + "_" + std::string(row.pickup.clip), row.pickupFrame,
                                   row.frames, 0, 0));
    // What other mechanisms lay on the end state (the code of a lock, say).
    placeInto(d, at.onSpot(row.name), row.stillFrame, row.stillFrame);
    lib.add(std::move(d));
    at.add(row.at, key, key);
}

}  // namespace game
