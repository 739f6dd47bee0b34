/*
 * Runs a lock from its cover to its rewards, and builds the definitions and placements for the
 * rows of the lock table. Frame 1 shows the cover, frame 2 takes the input, the frames from 3 on
 * play the opening, and the frame labelled end holds the rewards. Dials and buttons record input
 * differently but meet in DiscountFunDone, which tests it and calls open. Progress is kept in
 * MyVar through the row's flags, so a lock made anew goes straight to the frame that fits them.
 */
#include "game/puzzles/lock.h"

#include "game/content/art.h"
#include "game/content/items.h"
#include "game/content/locks.h"
#include "game/puzzles/lock_art.h"
#include "game/scenes/closeup_controller.h"
#include "game/scenes/placement.h"
#include "game/scenes/spot_kit.h"
#include "game/shell/ads.h"
#include "game/shell/answer.h"
#include "game/shell/sequence.h"

namespace game {

using plat::Clip;
using plat::ClipDef;
using plat::PointerEvent;
using plat::Prop;

namespace {

// Every lock has dials and buttons of its own look, each marked as its own.
std::string inputDef(const LockRow& r, int k) {
    // The lock's name keeps the definitions of different locks apart: dial 2 of puzzle 7 is
    // LockDial_puzzle7_2.
    const std::string prefix = (r.dials() ? "LockDial_" : "LockButton_") + lockName(r) + "_";
    return plat::numbered(prefix.c_str(), k);
}
std::string coverDef(const LockRow& r) {
    return "LockCover_" + lockName(r);
}

std::string lockDef(const LockRow& r) {
    return "Lock_" + lockName(r);
}
std::string traceDef(const LockRow& r) {
    return "LockTrace_" + lockName(r);
}
std::string markDef(const LockRow& r, int button) {
    return plat::numbered(("LockTraceMark_" + lockName(r) + "_").c_str(), button);
}
int presses(const LockRow& r) {
    // A row entry stands for a run of presses, so entries with counts 2 and 3 make 5 presses, not
    // 2.
    int n = 0;
    for (const Presses& p : r.sequence) n += p.count;
    return n;
}
// Named by item and not by lock, so locks that give the same item share one definition; buildLocks
// looks it up before adding it.
std::string rewardDef(int item) {
    return plat::numbered("LockReward_", item);
}
std::string pictureDef(int item) {
    return plat::numbered("LockRewardPicture_", item);
}

// The frames from and to both belong to the range: 1, 1 means frame 1 alone.
plat::Placement place(const std::string& name, const std::string& def, int from, int to, float x,
                      float y) {
    plat::Placement p;
    p.name = name;
    p.def = def;
    p.from = from;
    p.to = to;
    p.x = x;
    p.y = y;
    return p;
}

ClipDef& addDef(plat::Library& lib, const std::string& name, int frames) {
    ClipDef d;
    d.name = name;
    d.frames = frames;
    // A clip of several frames has to wait on its first; a dial would otherwise turn by itself.
    if (frames > 1) d.scripts[1] = [](Clip& c) { c.stop(); };
    return lib.add(std::move(d));
}

Lock* lockOf(Clip& child) {
    return child.parent() ? child.parent()->as<Lock>() : nullptr;
}

}  // namespace

std::string lockTarget(const LockRow& r) {
    // Two presses of button 1 and one of button 3 give m1m1m3. The parts must match the buttons'
    // instance names, because fun2 builds its entry from those.
    std::string s;
    for (const Presses& p : r.sequence)
        for (int k = 0; k < p.count; ++k) s += plat::numbered("m", p.button);
    return s;
}

std::string lockName(const LockRow& r) {
    return plat::numbered("puzzle", r.puzzle);
}

// ---- the lock clip ----

int Lock::inputs() const {
    // A dial lock has one dial for each number in its solution, so the two cannot differ in
    // length.
    return row.dials() ? static_cast<int>(row.solution.size()) : row.buttons;
}

Clip& Lock::input(int k) {
    return ch(plat::numbered(row.dials() ? "d" : "m", k));
}

bool Lock::conditionHolds() const {
    // An empty condition holds.
    for (Flag f : row.condition)
        if (!(MyVar.*f)) return false;
    return true;
}

bool Lock::combinationSet() const {
    // The whole entry must equal the target; one press too many fails as a wrong one does.
    if (!row.dials()) return str == str1;
    for (size_t k = 0; k < row.solution.size(); ++k) {
        const Clip* d = findChild(plat::numbered("d", static_cast<int>(k + 1)));
        // The solution holds frame numbers, counted from 1: for 3, 1 the dial d1 must stand on
        // frame 3 and d2 on frame 1. A missing dial counts as not set.
        if (!d || d->currentFrame() != row.solution[k]) return false;
    }
    return true;
}

bool Lock::allTaken() const {
    for (const LockReward& w : row.rewards)
        if (!(MyVar.*w.taken)) return false;
    return true;
}

Dor* Lock::controller() {
    // The lock lies in `dc`, which lies in the zoom clip, which lies in the controller.
    return dorOf(*this);
}

void Lock::frame1() {
    stop();
    // Tested before opened, because a solved lock normally has both flags set and belongs on the
    // reward frame.
    if (MyVar.*row.solved) {
        gotoAndStop("end");
        return;
    }
    if (MyVar.*row.opened) {
        gotoAndStop(2);
        return;
    }
    Clip& mc = ch("mc");
    mc.buttonMode = true;
    mc.onClick(std::string(row.coverFun), [](PointerEvent& e) {
        if (Lock* l = lockOf(*e.currentTarget)) l->fun1();
    });
}

void Lock::fun1() {
    // Remembered, so the cover is not shown again when the lock is next made.
    MyVar.*row.opened = true;
    gotoAndStop(2);
}

void Lock::frame2() {
    stop();
    if (!row.dials()) {
        // The entry and its marks are cleared together, so the row of marks again shows what str
        // holds. This is also how a wrong entry is dropped.
        str.clear();
        str1 = lockTarget(row);
        if (Clip* t = findChild("trace"))
            while (t->numChildren()) t->removeChild(*t->childAt(0));
    }
    if (MyVar.*row.solved) {
        gotoAndStop("end");
        return;
    }
    DiscountFun();
}

void Lock::DiscountFun() {
    for (int k = 1; k <= inputs(); ++k) {
        Clip& c = input(k);
        c.buttonMode = true;
        // The listener names given here are the ones open uses to take the handlers off; change
        // them in both places.
        if (row.dials())
            c.onClick("FunCall", [](PointerEvent& e) {
                if (Lock* l = lockOf(*e.currentTarget)) l->FunCall(e);
            });
        else
            c.onClick("fun2", [](PointerEvent& e) {
                if (Lock* l = lockOf(*e.currentTarget)) l->fun2(e);
            });
    }
}

void Lock::FunCall(PointerEvent& e) {
    // Kept as a reference to be resolved in DiscountFunDone, which does the turning and finds null
    // if the dial is gone.
    Dclip = e.currentTarget->ref();
    ads(*this).playSound("click");
    DiscountFunDone();
}

void Lock::fun2(PointerEvent& e) {
    // The search from position 0 succeeds only while str is a prefix of str1. It runs before this
    // press is added, so with target m1m1m3 the wrong m2 gets no answer, but the press after it
    // does.
    Clip& b = *e.currentTarget;
    // Shut by an earlier wrong press: say so, so the player closes it and starts again. Not
    // while the condition is unmet, where an answer would tell a right code from a wrong one.
    if (str1.rfind(str, 0) != 0 && conditionHolds()) answerTap(*this, Refusal::Locked);
    clip = b.ref();
    // There is no early return above, so presses after a wrong one are added too and the entry
    // stays wrong until frame2 clears it.
    str += b.name();
    markPress(b);
    // The button dips and comes back with input off; then the entry so far is tested.
    Sequence(*this)
        .inputOff()
        .tween(b, 0.1, {{Prop::ScaleX, 0.9f}, {Prop::ScaleY, 0.9f}})
        .tween(b, 0.1, {{Prop::ScaleX, 1}, {Prop::ScaleY, 1}})
        .inputOn()
        .call([](Clip& l) { static_cast<Lock&>(l).DiscountFunDone(); })
        .start();
}

// A press leaves a small copy of its button in the row under the buttons, so the entry so far
// can be read against the clue; the row holds as many as the target has presses.
void Lock::markPress(const Clip& button) {
    Clip* t = findChild("trace");
    if (!t) return;
    // The marks already there give the next place. With a target of five presses the sixth press
    // leaves no mark, though it still counts in str.
    const int k = static_cast<int>(t->numChildren()) + 1;
    if (k > presses(row)) return;
    // Marks are defined by button number, which the clip does not carry, so it is found by
    // comparing addresses.
    for (int b = 1; b <= inputs(); ++b)
        if (&input(b) == &button) {
            Clip& m = t->addChild(markDef(row, b), plat::numbered("p", k));
            const plat::Vec2 at = lockTracePos(row, k);
            m.x = at.x;
            m.y = at.y;
        }
}

void Lock::DiscountFunDone() {
    // A dial at its last position stays there; the test runs all the same.
    if (row.dials())
        if (Clip* d = stage().resolve(Dclip); d && d->currentFrame() < d->totalFrames())
            d->gotoAndStop(d->currentFrame() + 1);
    // A right combination with the condition unmet leaves the lock shut without a word.
    if (combinationSet() && conditionHolds()) open();
}

// Records the result first and plays the opening after. With lastAnimFrame 12 the clip runs from
// frame 3 to 12, then on to 13, the end frame, whose script is rewardFrame.
void Lock::open() {
    Ads& a = ads(*this);
    // The buttons lie there until lastAnimFrame, where input comes back on, so they are disarmed
    // and not just covered by the input lock.
    if (!row.dials())
        for (int k = 1; k <= inputs(); ++k) {
            Clip& b = input(k);
            b.buttonMode = false;
            b.offClick("fun2");
        }
    // Set before the animation, so a lock left halfway through it comes back on the reward frame.
    MyVar.*row.solved = true;
    for (const LockRetire& cut : row.retires) {
        // A ListCut takes a hotspot number out of a list in MyVar; anything else is read as an
        // ItemOut, and std::get throws if it is a different type.
        if (const ListCut* c = std::get_if<ListCut>(&cut)) {
            spliceNumber(MyVar.marr(c->list), c->hotspot);
        } else {
            a.PanelSpliceFun(std::get<ItemOut>(cut).item);
        }
    }
    if (row.dials())
        for (int k = 1; k <= inputs(); ++k) {
            Clip& d = input(k);
            d.buttonMode = false;
            d.offClick("FunCall");
        }
    // Opens with input off, gives it back a frame before the reward frame ("end").
    Sequence(*this)
        .inputOff()
        .frames(*this, 3, row.lastAnimFrame)
        .inputOn()
        .frames(*this, row.lastAnimFrame, row.lastAnimFrame + 1)
        .start();
}

void Lock::rewardFrame() {
    stop();
    for (size_t k = 0; k < row.rewards.size(); ++k) {
        const int n = static_cast<int>(k + 1);
        Clip& pt = ch(plat::numbered("pt", n));
        // Rewards taken on an earlier visit stay hidden and unarmed, while the others can still be
        // picked.
        if (MyVar.*row.rewards[k].taken) {
            pt.visible = false;
            continue;
        }
        pt.buttonMode = true;
        // n is captured by value, as the loop is long over when the press comes.
        pt.onPress(plat::numbered("pt", n) + "_fun_2", [n](PointerEvent& e) {
            if (Lock* l = lockOf(*e.currentTarget)) l->ptFun2(n, e);
        });
    }
}

void Lock::ptFun2(int n, PointerEvent& e) {
    Clip& pt = *e.currentTarget;
    const LockReward& w = row.rewards[static_cast<size_t>(n - 1)];
    takeItem(pt, w.item, plat::numbered("pt", n) + "_fun_2");
    // A single reward is the last by itself; with more, the taken flags decide, and they are read
    // after takeItem has run.
    const bool last = row.rewards.size() == 1 || allTaken();
    if (last)
        if (Dor* d = controller()) d->arrSpliceFun(row.hotspot);
    // The callback finds the lock again from the reward clip and does nothing if that clip no
    // longer lies in a Lock.
    hideTaken(pt, [](Clip& p) {
        if (Lock* l = lockOf(p)) l->dFun22();
    });
}

void Lock::dFun22() {
    // With two rewards the first pick ends here. The test mirrors the one for last in ptFun2, so
    // change both together.
    if (row.rewards.size() > 1 && !allTaken()) return;
    if (Dor* d = controller()) d->dFun22();
}

namespace {
// The scene's look of a lock: closed, or opened with the rewards still lying in it.
void shapeLockZoom(ClipDef& zoom, const LockRow& r) {
    // The scripts hold the row by reference and run long after this call, so the row has to
    // outlive them.
    zoom.scripts[1] = [&r](Clip& m) {
        m.stop();
        if (MyVar.*r.solved) m.gotoAndStop("end");
    };
    // Without an end label the last frame serves as the opened look.
    const int after = zoom.labels.count("end") ? zoom.labels.at("end") : zoom.frames;
    zoom.scripts[after] = [&r](Clip& m) {
        m.stop();
        for (size_t k = 0; k < r.rewards.size(); ++k)
            if (MyVar.*r.rewards[k].taken)
                m.ch(plat::numbered("pt", static_cast<int>(k + 1))).visible = false;
    };
    if (r.rewardInOpenLook) {
        zoom.scripts[2] = [&r](Clip& m) {
            m.stop();
            // rs has art on its frame 2 only, so before the lock is solved nothing of it shows.
            if (MyVar.*r.solved) m.ch("rs").gotoAndStop(2);
        };
        zoom.placements.push_back(place("rs", "LockSubView_" + lockName(r), 2, 2, 590, 120));
    }
}

// A lock's solution where the player reads it. It takes no input, so what lies under it
// (a target, a hotspot) still gets the taps.
void placeClues(plat::Library& lib, Placements& at) {
    int n = 0;
    for (const LockClue& c : lockClues()) {
        const LockRow* r = lockRow(c.puzzle);
        // A clue for a puzzle without a lock row is skipped before n goes up, so the definition
        // numbers have no gaps.
        if (!r) continue;
        ClipDef& d = addDef(lib, plat::numbered("LockClue_", ++n), 1);
        d.art.push_back({1, 1, lockSolutionArt(*r, 0, 0, c.scale, c.dial)});
        // Without a flag the clue stays visible. With one, the flag is read when frame 1 runs, not
        // watched afterwards.
        d.scripts[1] = [when = c.shownBy](Clip& clue) {
            clue.mouseEnabled = false;
            clue.mouseChildren = false;
            if (when) clue.visible = MyVar.*when;
        };
        at.add(c.at, lockName(*r) + "_clue", d.name);
    }
}

void placeLocks(Placements& at) {
    for (const LockRow& r : lockTable()) {
        at.add(inCloseup(r.scene, r.hotspot, 0, 10), lockName(r), lockDef(r));
        for (size_t k = 0; k < r.rewards.size(); ++k) {
            // Spaces the pictures 30 apart around the middle: two rewards lie at -15 and 15, three
            // at -30, 0 and 30.
            const float dx =
                (static_cast<float>(k) - static_cast<float>(r.rewards.size() - 1) / 2) * 30;
            at.add(inAfterLook(r.scene, r.hotspot, dx, 0),
                   plat::numbered("pt", static_cast<int>(k + 1)), pictureDef(r.rewards[k].item));
        }
        at.zoom(r.scene, r.hotspot, [&r](ClipDef& zoom) { shapeLockZoom(zoom, r); });
    }
}
}  // namespace

// ---- definitions ----

void buildLocks(plat::Library& lib, Placements& at) {
    for (const LockRow& r : lockTable()) {
        // Definitions follow look.inputs, but the placements below count the solution or the
        // buttons, so look.inputs needs at least that many entries.
        for (int k = 1; k <= static_cast<int>(r.look.inputs.size()); ++k) {
            if (r.dials()) {
                ClipDef& dial = addDef(lib, inputDef(r, k), r.dialFrames);
                // One frame for each position, which lets combinationSet read a dial's setting
                // from its current frame.
                for (int f = 1; f <= r.dialFrames; ++f)
                    dial.art.push_back({f, f, dialFace(r, k, f, 1)});
            } else {
                addDef(lib, inputDef(r, k), 1).art.push_back({1, 1, buttonFace(r, k, 1)});
                addDef(lib, markDef(r, k), 1).art.push_back({1, 1, traceMarkArt(r, k)});
            }
        }
        addDef(lib, coverDef(r), 1).art.push_back({1, 1, lockCoverArt(r)});
    }

    for (const LockRow& r : lockTable()) {
        // Must be greater than 2, or the reward script would replace the one that takes the input.
        const int end = r.lastAnimFrame + 1;
        ClipDef d;
        d.name = lockDef(r);
        d.frames = end;
        d.labels["end"] = end;
        // Lock keeps a reference to the row, and the frame scripts cast to Lock without a check,
        // so this must go on making a Lock.
        d.make = [&r]() { return std::make_unique<Lock>(r); };
        d.scripts[1] = [](Clip& c) { static_cast<Lock&>(c).frame1(); };
        d.scripts[2] = [](Clip& c) { static_cast<Lock&>(c).frame2(); };
        d.scripts[end] = [](Clip& c) { static_cast<Lock&>(c).rewardFrame(); };
        for (int f = 1; f <= end; ++f) d.art.push_back({f, f, lockBodyArt(r, f)});
        d.placements.push_back(place("mc", coverDef(r), 1, 1, 0, 0));
        // The dials or buttons stay in place while the lock opens, showing what opened it.
        const int n = r.dials() ? static_cast<int>(r.solution.size()) : r.buttons;
        for (int k = 1; k <= n; ++k) {
            const plat::Vec2 p = lockInputPos(r, k);
            d.placements.push_back(place(plat::numbered(r.dials() ? "d" : "m", k), inputDef(r, k),
                                         2, r.lastAnimFrame, p.x, p.y));
        }
        if (!r.dials()) {
            // Starts empty; markPress fills it at run time. Dial locks have none, which is why the
            // lookups of trace allow for null.
            ClipDef& t = addDef(lib, traceDef(r), 1);
            t.decoration = true;
            d.placements.push_back(place("trace", t.name, 2, r.lastAnimFrame, 0, 0));
        }
        for (size_t k = 0; k < r.rewards.size(); ++k) {
            const int item = r.rewards[k].item;
            if (!lib.find(rewardDef(item)))
                addDef(lib, rewardDef(item), 1).art.push_back({1, 1, itemArt(item, 64)});
            if (!lib.find(pictureDef(item)))
                addDef(lib, pictureDef(item), 1).art.push_back({1, 1, itemArt(item, 26)});
            const plat::Vec2 p = lockRewardPos(r, static_cast<int>(k + 1));
            d.placements.push_back(place(plat::numbered("pt", static_cast<int>(k + 1)),
                                         rewardDef(item), end, end, p.x, p.y));
        }
        lib.add(std::move(d));
        if (r.rewardInOpenLook) {
            ClipDef& rs = addDef(lib, "LockSubView_" + lockName(r), 2);
            rs.art.push_back({2, 2, subViewArt(r)});
            rs.scripts[2] = [&r](Clip& c) {
                c.stop();
                // This look shows the first reward only, so a row with rewardInOpenLook needs at
                // least one.
                if (MyVar.*r.rewards[0].taken) c.ch("pt1").visible = false;
            };
            rs.placements.push_back(place("pt1", rewardDef(r.rewards[0].item), 2, 2, 0, 10));
        }
    }
    placeLocks(at);
    placeClues(lib, at);
}

}  // namespace game
