/*
 * Turns puzzle rows into clip behaviour: timeline moves, stretches of play with input off, targets
 * that take selected items, and the rewards of an opened lock. Puzzle clips call these from their
 * frame scripts. Progress is kept in MyVar flags, so a stage entered again sets its slots and
 * rewards from them. Handlers and scripts keep pointers to the rows they were given, so the rows
 * must outlive the clips and the library.
 */
#include "game/puzzles/parts.h"

#include "engine/stage.h"
#include "game/puzzles/puzzle_art.h"
#include "game/scenes/closeup_controller.h"
#include "game/scenes/placement.h"
#include "game/scenes/spot_kit.h"
#include "game/shell/ads.h"
#include "game/shell/sequence.h"

namespace game {

using plat::Clip;
using plat::ClipRef;
using plat::PointerEvent;

// A label wins over a frame number; with an empty label and frame 0 the clip stays as it is.
void apply(Clip& c, const Move& m) {
    if (!m.label.empty()) {
        const std::string l(m.label);
        m.play ? c.gotoAndPlay(l) : c.gotoAndStop(l);
    } else if (m.frame > 0) {
        m.play ? c.gotoAndPlay(m.frame) : c.gotoAndStop(m.frame);
    }
}

void arm(Clip& c, const std::string& key, plat::Handler h) {
    c.buttonMode = true;
    c.onClick(key, std::move(h));
}

void disarm(Clip& c, const std::string& key) {
    c.buttonMode = false;
    c.offClick(key);
    c.offPress(key);
}

// Acts just on a frame listed as off. An on frame, or one not listed, starts nothing, so a script
// may call this without checking its frame first.
void lockFrame(Clip& c, const Few<LockFrame, 6>& frames, int frame) {
    for (const LockFrame& f : frames) {
        if (f.frame != frame || f.on) continue;
        Sequence s(c);
        s.inputOff();
        playToInputOn(s, c, frame, frames).start();
        return;
    }
}

// Looks for the nearest on frame at or after `from`, whatever the order of the list: with on
// frames 40 and 20 and `from` 10 it picks 20. With none left the clip just plays from `from`, and
// no input step is added.
Sequence& playToInputOn(Sequence& s, Clip& c, int from, const Few<LockFrame, 6>& frames) {
    int on = 0;
    for (const LockFrame& f : frames)
        if (f.on && f.frame >= from && (!on || f.frame < on)) on = f.frame;
    if (!on) return s.call([from](Clip& k) { k.gotoAndPlay(from); });
    // Stopped on the on frame by the step, it plays on from there in the same tick.
    return s.frames(c, from, on).inputOn().call([](Clip& k) { k.play(); });
}

void addLockScripts(std::vector<int>& scripted, const Few<LockFrame, 6>& frames) {
    for (const LockFrame& f : frames)
        if (!f.on) scripted.push_back(f.frame);
}

namespace {
// A row without entries counts as done.
bool stageDone(const UseStageRow& row) {
    for (const UseEntry& e : row.entries)
        if (!(MyVar.*e.flag)) return false;
    return true;
}
}  // namespace

void useStageFrame(Clip& owner, const UseStageRow& row) {
    owner.stop();
    if (stageDone(row)) {
        apply(owner, row.whenDone);
        return;
    }
    for (const UseEntry& e : row.entries)
        if (!e.slot.empty() && MyVar.*e.flag) owner.ch(std::string(e.slot)).gotoAndStop(2);
    const UseStageRow* r = &row;
    arm(owner.ch(std::string(row.target)), "use", [r](PointerEvent& e) {
        if (Clip* o = e.currentTarget->parent()) useStageClick(*o, *r);
    });
}

void useStageClick(Clip& owner, const UseStageRow& row) {
    Ads& a = ads(owner);
    const ClipRef self = owner.ref();
    for (const UseEntry& e : row.entries) {
        // A use may move the clip on; what it left behind is looked up again.
        Clip* o = owner.stage().resolve(self);
        if (!o) return;
        if (!itemSelected(a.inventory, e.item)) continue;
        MyVar.*e.flag = true;
        if (!e.slot.empty()) o->ch(std::string(e.slot)).gotoAndStop(2);
        if (row.disarmOnUse) disarm(o->ch(std::string(row.target)), "use");
        a.inventory.item(e.item).gotoAndStop(1);
        a.coomonremo();
        a.panMdFun();
        // The flag was set above, so the use that completes the row runs onLast in the same click.
        if (stageDone(row)) apply(*o, row.onLast);
    }
}

void rewardFrame(Clip& lock, const Rewards& rewards, int hotspot) {
    lock.stop();
    const Rewards* all = &rewards;
    for (const RewardRow& r : rewards) {
        Clip& pt = lock.ch(std::string(r.clip));
        if (MyVar.*r.taken) {
            pt.visible = false;
            continue;
        }
        pt.buttonMode = true;
        const RewardRow* row = &r;
        pt.onPress("take", [row, all, hotspot](PointerEvent& e) {
            Clip& p = *e.currentTarget;
            takeItem(p, row->item, "take");
            // Worked out at the press and copied into the fade's end step, so that step follows
            // what was taken at this press, not what has been taken 0.4 s later.
            bool last = true;
            for (const RewardRow& o : *all) last = last && MyVar.*o.taken;
            if (last)
                if (Dor* d = controllerAbove(p)) d->arrSpliceFun(hotspot);
            Sequence(p)
                .tween(p, 0.4, {{plat::Prop::Alpha, 0}})
                .call([last](Clip& gone) {
                    gone.visible = false;
                    if (!last) return;
                    if (Dor* d = controllerAbove(gone)) d->dFun22();
                })
                .start();
        });
    }
}

void placeLockZoom(plat::Library& lib, Placements& at, const Place& where, Flag solved,
                   const Rewards& rewards, const std::string& key) {
    // Centres the pictures 40 apart: one lies at 0, two at -20 and 20, three at -40, 0 and 40.
    float dx = -20.0f * static_cast<float>(rewards.size() - 1);
    for (const RewardRow& r : rewards) {
        const std::string def = key + "_look_" + std::string(r.clip);
        addRewardDef(lib, def, r.item, 34);
        at.add(inAfterLook(where.scene, where.n, dx, 0), std::string(r.clip), def);
        dx += 40;
    }
    const Rewards* all = &rewards;
    at.zoom(where.scene, where.n, [solved, all](plat::ClipDef& z) {
        z.scripts[1] = [solved](Clip& m) {
            m.stop();
            if (MyVar.*solved) m.gotoAndStop("end");
        };
        // A definition without an "end" label uses its last frame.
        const int end = z.labels.count("end") ? z.labels.at("end") : z.frames;
        z.scripts[end] = [all](Clip& m) {
            m.stop();
            for (const RewardRow& r : *all)
                if (MyVar.*r.taken) m.ch(std::string(r.clip)).visible = false;
        };
    });
}

}  // namespace game
