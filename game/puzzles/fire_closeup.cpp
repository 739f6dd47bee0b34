#include "game/puzzles/fire_closeup.h"

#include <algorithm>

#include "engine/stage.h"
#include "game/content/art.h"
#include "game/puzzles/parts.h"
#include "game/puzzles/puzzle_art.h"
#include "game/scenes/placement.h"
#include "game/scenes/spot_kit.h"
#include "game/shell/ads.h"
#include "game/shell/sequence.h"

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
    takeItem(pt, row.pickup.item, "pt1_fun_2");
    // Hidden through the clip pressed, wherever the timeline is by then; gone, nothing.
    Sequence(pt).wait(row.hideMs).call([](Clip& p) { p.visible = false; }).start();
    apply(*this, row.afterPick);
}

void addFireCloseupDefs(plat::Library& lib, Placements& at, const FireRow& row) {
    using namespace art;
    const std::string key(row.name);
    for (const UseStageRow& u : row.uses) {
        addPictureDef(lib, key + "_" + std::string(u.target), u.picture, 260, 56);
        for (const UseEntry& e : u.entries)
            if (!e.slot.empty())
                addSlotDef(lib, key + "_" + std::string(e.slot), e.item, 66, row.slotEmpty,
                           row.slotFull);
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
    addLockScripts(scripted, row.lockFrames);
    for (int f : scripted) d.scripts[f] = [f](Clip& c) { static_cast<FireCloseup&>(c).frame(f); };

    // The hearth cold until the fire is laid, then wood and flames that grow, burn and die
    // down to embers: whole pictures, the flames growing from the ash bed.
    // In frame order, each put in its place as it comes (a handful: no sort needed).
    std::vector<int> waits;
    auto wait = [&waits](int f) {
        waits.insert(std::upper_bound(waits.begin(), waits.end(), f), f);
    };
    wait(row.stillFrame);
    wait(row.pickupFrame);
    for (const UseStageRow& u : row.uses) wait(u.frame);
    const plat::Shape cold = picture(row.hearth, -285, -150, 570, 310);
    const plat::Shape logs = pictureAt(row.logs, 0, 80, 260, 110);
    const std::string_view flames = row.flames;
    auto burning = [cold, logs, flames](float k) {
        const float w = 180 * k, h = 200 * k;
        return plat::Art{cold, logs, picture(flames, -w / 2, 116 - h, w, h)};
    };
    const int lit = row.pickupFrame;  // the fire burns from here
    for (size_t i = 0; i < waits.size(); ++i) {
        const int w = waits[i];
        if (w == row.stillFrame)
            d.art.push_back({w, w, plat::artOf({picture(row.embers, -285, -150, 570, 310)})});
        else
            d.art.push_back({w, w, w >= lit ? burning(1) : plat::Art{cold}});
        const int next = i + 1 < waits.size() ? waits[i + 1] : row.frames + 1;
        if (next - w <= 1) continue;
        if (w < lit)  // it catches
            addAnimatedArt(d, w + 1, next - 1, [burning](float t) { return burning(t); });
        else if (next < row.stillFrame)  // it burns
            addAnimatedArt(d, w + 1, next - 1,
                           [burning](float t) { return burning(1 - 0.1f * t * (1 - t)); });
        else  // it dies down
            addAnimatedArt(d, w + 1, next - 1, [burning](float t) { return burning(1 - t); });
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
