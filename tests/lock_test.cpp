// The dial and sequence locks: one table over every instance, then the edge cases.
#include "game/puzzles/lock.h"

#include <algorithm>
#include <random>
#include <set>

#include "game/content/items.h"
#include "game/content/locks.h"
#include "game/content/puzzles.h"
#include "game/content/scenes.h"
#include "game/content/spots.h"
#include "game/puzzles/lock_art.h"
#include "game/scenes/closeup_controller.h"
#include "game_fixture.h"

using game::LockRow;
using game::MyVar;

namespace {

// Every lock of the lock table, by its puzzle number.
std::vector<int> lockNumbers() {
    std::vector<int> n;
    for (const game::LockRow& r : game::lockTable()) n.push_back(r.puzzle);
    return n;
}

std::string str(int n) {
    return std::to_string(n);
}

struct LockFixture : GameFixture {
    const LockRow* row = nullptr;

    std::string zoomPath() const { return "scene.dor.m" + str(row->hotspot); }
    std::string lockPath() const { return zoomPath() + ".dc." + game::lockName(*row); }
    game::Lock* lock() {
        plat::Clip* c = clip(lockPath());
        return c ? c->as<game::Lock>() : nullptr;
    }
    bool listed(int list, int n) {
        const plat::List& l = MyVar.marr(list);
        for (size_t i = 1; i < l.size(); ++i)
            if (l[i].asInt() == n) return true;
        return false;
    }
    int clicks() {
        int n = 0;
        for (const auto& p : audio().plays()) n += p.name == "click";
        return n;
    }
    bool held(int item) { return std::count(ads().array.begin(), ads().array.end(), item) == 1; }
    int listOf() const {
        for (const auto& sc : game::sceneTable())
            if (sc.label == row->scene) return sc.controller.list;
        return 0;
    }
    void setCondition(bool on) {
        for (game::Flag f : row->condition) MyVar.*f = on;
    }
    // The items the opening takes out of the inventory, held as a player would hold them.
    void holdRetiredItems() {
        for (const auto& cut : row->retires)
            if (auto* gone = std::get_if<game::ItemOut>(&cut)) run("give " + str(gone->item));
        wait(1500);
    }
    void enterAndOpen() {
        run("goto " + std::string(row->scene));
        open();
    }
    void open() {
        tap("scene.dor.d" + str(row->hotspot));
        wait(400);
        ASSERT_NE(lock(), nullptr);
        if (lock()->currentFrame() == 1) tap(lockPath() + ".mc");
    }
    void close() {
        tap("scene.Down_btn");
        wait(400);
    }
    void press(int button) {
        tap(lockPath() + ".m" + str(button));
        wait(200);
    }
    // The solution entered from fresh dials (or an empty sequence), every input a tap.
    void enterSolution() {
        if (row->dials()) {
            for (size_t k = 0; k < row->solution.size(); ++k)
                for (int c = 1; c < row->solution[k]; ++c)
                    tap(lockPath() + ".d" + str(static_cast<int>(k + 1)));
        } else {
            for (const auto& p : row->sequence)
                for (int c = 0; c < p.count; ++c) press(p.button);
        }
    }
};

struct EveryLock : LockFixture, ::testing::WithParamInterface<int> {
    void SetUp() override {
        LockFixture::SetUp();
        row = game::lockRow(GetParam());
        ASSERT_NE(row, nullptr);
        newGame();
    }
};

}  // namespace

TEST_P(EveryLock, RightInputWithoutConditionDoesNothing) {
    enterAndOpen();
    ASSERT_EQ(lock()->currentFrame(), 2);
    EXPECT_TRUE(MyVar.*row->opened) << "the cover stays away from now on";
    enterSolution();
    EXPECT_FALSE(MyVar.*row->solved);
    EXPECT_EQ(lock()->currentFrame(), 2);
    EXPECT_FALSE(st().inputLocked);
    if (row->dials()) {
        for (size_t k = 0; k < row->solution.size(); ++k)
            EXPECT_EQ(clip(lockPath() + ".d" + str(static_cast<int>(k + 1)))->currentFrame(),
                      row->solution[k]);
    }
    // Meeting the condition while the close-up stays open opens nothing by itself.
    setCondition(true);
    wait(2000);
    EXPECT_FALSE(MyVar.*row->solved);
}

TEST_P(EveryLock, ConditionWithAllButOneInputStaysShut) {
    setCondition(true);
    enterAndOpen();
    if (row->dials()) {
        // Every dial right but the last one, which is one short.
        for (size_t k = 0; k < row->solution.size(); ++k)
            for (int c = 1; c < row->solution[k] - (k + 1 == row->solution.size() ? 1 : 0); ++c)
                tap(lockPath() + ".d" + str(static_cast<int>(k + 1)));
        EXPECT_FALSE(MyVar.*row->solved);
        const std::string last = lockPath() + ".d" + str(static_cast<int>(row->solution.size()));
        tap(last);
        EXPECT_TRUE(MyVar.*row->solved) << "opens on the click that completes it";
    } else {
        // A wrong press first: the right sequence after it cannot open the lock.
        press(row->sequence[0].button == 1 ? 2 : 1);
        enterSolution();
        EXPECT_FALSE(MyVar.*row->solved);
        EXPECT_GT(lock()->str.size(), lock()->str1.size()) << "nothing is cut back";
        close();
        open();
        EXPECT_EQ(lock()->str, "") << "a new opening starts an empty sequence";
        enterSolution();
        EXPECT_TRUE(MyVar.*row->solved);
    }
}

TEST_P(EveryLock, OpensRetiresAndGivesItsRewardsAsTabled) {
    holdRetiredItems();
    setCondition(true);
    enterAndOpen();
    const int list = listOf();
    enterSolution();
    ASSERT_TRUE(MyVar.*row->solved);
    // The retire calls are made at once; the lock's own hotspot stays until its last reward.
    for (const auto& cut : row->retires) {
        if (auto* c = std::get_if<game::ListCut>(&cut))
            EXPECT_FALSE(listed(c->list, c->hotspot)) << "MArr" << c->list << " " << c->hotspot;
        else
            EXPECT_FALSE(held(std::get<game::ItemOut>(cut).item));
    }
    EXPECT_TRUE(listed(list, row->hotspot));
    EXPECT_TRUE(st().inputLocked) << "the opening plays under the input lock";
    const int end = row->lastAnimFrame + 1;
    ASSERT_GE(lock()->currentFrame(), 3);
    for (int guard = 0; lock()->currentFrame() < row->lastAnimFrame && guard < 60; ++guard) {
        EXPECT_TRUE(st().inputLocked) << "frame " << lock()->currentFrame();
        st().advanceTicks(1);
    }
    EXPECT_EQ(lock()->currentFrame(), row->lastAnimFrame);
    EXPECT_FALSE(st().inputLocked);
    st().advanceTicks(3);
    EXPECT_EQ(lock()->currentFrame(), end);
    EXPECT_EQ(lock()->currentLabel(), "end");
    EXPECT_FALSE(lock()->isPlaying());

    for (size_t k = 0; k < row->rewards.size(); ++k) {
        const auto& w = row->rewards[k];
        SCOPED_TRACE("pt" + str(static_cast<int>(k + 1)));
        const std::string pt = lockPath() + ".pt" + str(static_cast<int>(k + 1));
        ASSERT_TRUE(clip(pt)->visible);
        tap(pt);
        tap(pt);  // a second press at once takes nothing more
        EXPECT_TRUE(MyVar.*w.taken);
        EXPECT_TRUE(held(w.item));
        const bool last = k + 1 == row->rewards.size();
        EXPECT_EQ(listed(list, row->hotspot), !last);
        wait(399);
        EXPECT_TRUE(clip(pt)->visible);
        wait(1);
        EXPECT_FALSE(clip(pt)->visible);
        wait(300);
        EXPECT_EQ(clip(zoomPath())->currentFrame(), last ? 3 : 2)
            << "the close-up stays open until the last reward is taken";
        wait(1500);
    }
    // The scene's look is the emptied lock; the hotspot no longer opens anything.
    EXPECT_EQ(clip(zoomPath())->currentLabel(), "end");
    for (size_t k = 0; k < row->rewards.size(); ++k)
        EXPECT_FALSE(clip(zoomPath() + ".pt" + str(static_cast<int>(k + 1)))->visible);
    tap("scene.dor.d" + str(row->hotspot));
    EXPECT_EQ(MyVar.TopCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Locks, EveryLock, ::testing::ValuesIn(lockNumbers()),
                         [](const auto& p) { return "puzzle" + std::to_string(p.param); });

TEST(LockTable, SequenceTargetsAreWhatTheButtonsCanSpell) {
    EXPECT_EQ(game::lockTarget(*game::lockRow(2)), "m1m1m1m1m1m2m2m2m3m3m3m3m3m3m3");
    EXPECT_EQ(game::lockTarget(*game::lockRow(14)), "m2m2m1m1m2m2m2m1m1m1");
    for (const LockRow& r : game::lockTable())
        if (r.dials()) {
            EXPECT_GE(r.dialFrames, 12) << "puzzle " << r.puzzle;
        }
}

TEST_F(LockFixture, DialsStopAtTheirLastPositionAndStartAgainAtEveryOpening) {
    row = game::lockRow(7);
    newGame();
    enterAndOpen();
    for (int c = 0; c < 20; ++c) tap(lockPath() + ".d2");
    EXPECT_EQ(clip(lockPath() + ".d2")->currentFrame(), row->dialFrames);
    EXPECT_EQ(clicks(), 20) << "every click sounds, the last ones too";
    close();
    open();
    EXPECT_EQ(lock()->currentFrame(), 2) << "the cover does not come back";
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(clip(lockPath() + ".d" + str(k))->currentFrame(), 1);
}

// One tap acts on one clip: a click is a press and a release on the same clip, so the press
// that opens a cover can never turn the dial that lies under it, even when the cover is gone
// before the finger lifts. (Reported as 1-2-1 after a first tap on the Cupboard's cover: the
// middle dial lies right under the cover's centre, so that was a second tap.)
TEST_F(LockFixture, TheTapThatOpensACoverTurnsNoDialUnderIt) {
    newGame();
    for (const LockRow& r : game::lockTable()) {
        if (!r.dials()) continue;
        row = &r;
        SCOPED_TRACE("puzzle " + str(r.puzzle));
        auto dialsAtOne = [&] {
            for (int k = 1; k <= static_cast<int>(r.solution.size()); ++k)
                if (clip(lockPath() + ".d" + str(k))->currentFrame() != 1) return false;
            return true;
        };
        auto coverCentre = [&] {
            const plat::Bounds b = clip(lockPath() + ".mc")->stageBounds();
            return plat::Vec2{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
        };
        MyVar.*r.opened = false;
        run("goto " + std::string(r.scene));
        tap("scene.dor.d" + str(r.hotspot));
        wait(400);
        ASSERT_EQ(lock()->currentFrame(), 1);
        const int before = clicks();

        // The cover goes while the finger is down; it lifts over a dial.
        const plat::Vec2 at = coverCentre();
        st().pointerDown(at);
        lock()->fun1();
        ASSERT_EQ(lock()->currentFrame(), 2);
        st().pointerUp(at);
        EXPECT_TRUE(dialsAtOne());

        // A whole tap on the cover: it opens, and the dial under it stays.
        close();
        MyVar.*r.opened = false;
        tap("scene.dor.d" + str(r.hotspot));
        wait(400);
        st().pointerDown(coverCentre());
        st().pointerUp(coverCentre());
        ASSERT_EQ(lock()->currentFrame(), 2);
        EXPECT_TRUE(dialsAtOne());
        EXPECT_EQ(clicks(), before) << "no dial sounded";
        // The next tap at the same point turns whatever dial lies there, once.
        st().pointerDown(at);
        st().pointerUp(at);
        int turned = 0;
        for (int k = 1; k <= static_cast<int>(r.solution.size()); ++k)
            turned += clip(lockPath() + ".d" + str(k))->currentFrame() - 1;
        EXPECT_LE(turned, 1);
        if (r.puzzle == 6) {
            EXPECT_EQ(turned, 1) << "the Cupboard's middle dial lies under its cover";
        }
        close();
    }
}

TEST_F(LockFixture, ConditionMetAfterwardsNeedsTheCombinationAgainFromFreshDials) {
    row = game::lockRow(1);
    newGame();
    enterAndOpen();
    enterSolution();
    EXPECT_FALSE(MyVar.puzzlesolved1);
    close();
    MyVar.seen_1 = true;
    open();
    enterSolution();  // five clicks on d1, one on d2, three on d3
    EXPECT_TRUE(MyVar.puzzlesolved1);
}

TEST_F(LockFixture, SequencePressesLockInputForTheirTwoTenths) {
    row = game::lockRow(14);
    newGame();
    enterAndOpen();
    tap(lockPath() + ".m2");
    EXPECT_TRUE(st().inputLocked);
    tap(lockPath() + ".m1");  // swallowed by the lock
    wait(100);
    EXPECT_FLOAT_EQ(clip(lockPath() + ".m2")->scaleX, 0.9f);
    wait(100);
    EXPECT_FALSE(st().inputLocked);
    EXPECT_FLOAT_EQ(clip(lockPath() + ".m2")->scaleX, 1.0f);
    EXPECT_EQ(lock()->str, "m2");
    EXPECT_EQ(clicks(), 0) << "a press plays no sound";
}

// The entry so far stays readable: each press leaves a small copy of its button, in order, that
// takes no taps; a longer entry adds none, and a new opening starts an empty row.
struct SequenceLock : LockFixture, ::testing::WithParamInterface<int> {};

TEST_P(SequenceLock, PressesLeaveTheirMarksUntilTheLockIsOpenedAgain) {
    const LockRow& r = *game::lockRow(GetParam());
    row = &r;
    newGame();
    enterAndOpen();
    std::vector<std::string> pressed;
    int total = 0;
    for (const auto& p : r.sequence) total += p.count;
    // A wrong entry one longer than the target, so the row must stop at its end.
    for (int k = 0; k <= total; ++k) {
        const int b = 1 + k % r.buttons;
        press(b);
        pressed.push_back(game::lockName(r) + "_" + str(b));
    }
    plat::Clip* trace = clip(lockPath() + ".trace");
    ASSERT_NE(trace, nullptr) << r.puzzle;
    ASSERT_EQ(trace->numChildren(), static_cast<size_t>(total)) << r.puzzle;
    float lastX = -1e9f;
    for (size_t k = 0; k < trace->numChildren(); ++k) {
        plat::Clip* m = trace->childAt(k);
        EXPECT_EQ(m->def().name, "LockTraceMark_" + pressed[k]) << r.puzzle << " press " << k;
        EXPECT_GT(m->x, lastX) << "left to right";
        lastX = m->x;
        const plat::Bounds b = m->stageBounds();
        EXPECT_GE(b.x0, 0.0f);
        EXPECT_LE(b.x1, 800.0f);
        for (plat::Clip* h = st().hitTest({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}); h;
             h = h->parent())
            EXPECT_NE(h, trace) << "a mark takes no taps";
    }
    close();
    open();
    ASSERT_NE(clip(lockPath() + ".trace"), nullptr);
    EXPECT_EQ(clip(lockPath() + ".trace")->numChildren(), 0u) << r.puzzle;
}

std::vector<int> sequenceLocks() {
    std::vector<int> n;
    for (const LockRow& r : game::lockTable())
        if (!r.dials()) n.push_back(r.puzzle);
    return n;
}
INSTANTIATE_TEST_SUITE_P(Locks, SequenceLock, ::testing::ValuesIn(sequenceLocks()),
                         [](const auto& p) { return "puzzle" + std::to_string(p.param); });

TEST_F(LockFixture, EightNeedsAllThreeOrbs) {
    row = game::lockRow(8);
    newGame();
    MyVar.o1_hitted = MyVar.o2_hitted = true;
    enterAndOpen();
    enterSolution();
    EXPECT_FALSE(MyVar.puzzlesolved8);
}

TEST_F(LockFixture, ThirteenTakesItemsThirtyFiveThenFortyFive) {
    row = game::lockRow(13);
    newGame();
    run("give 35");
    run("give 45");
    run("give 22");
    wait(1500);
    ASSERT_EQ(ads().array, (std::vector<int32_t>{22, 45, 35}));
    MyVar.tx1_hitted = true;
    enterAndOpen();
    enterSolution();
    EXPECT_EQ(ads().array, (std::vector<int32_t>{22}));
    EXPECT_EQ(clip("pannals.content.md22")->y, clip("pannals.content.nn0")->y)
        << "the slots close up";
}

TEST_F(LockFixture, ContinuedWithOneOfTwoRewardsLeft) {
    row = game::lockRow(3);
    newGame();
    MyVar.puzzlesolved3 = MyVar.open7 = MyVar.rts_taken = true;
    run("goto f6");
    run("background");
    run("restart");
    toMenu();
    tap("loadbtn");
    ASSERT_EQ(ads().currentLabel(), "f6");
    EXPECT_EQ(clip(zoomPath())->currentLabel(), "end");
    EXPECT_TRUE(clip(zoomPath() + ".pt1")->visible);
    EXPECT_FALSE(clip(zoomPath() + ".pt2")->visible);
    open();
    EXPECT_EQ(lock()->currentLabel(), "end");
    EXPECT_FALSE(clip(lockPath() + ".pt2")->visible);
    tap(lockPath() + ".pt1");
    EXPECT_TRUE(MyVar.punch_taken);
    EXPECT_FALSE(listed(7, 3));
    wait(700);
    EXPECT_EQ(clip(zoomPath())->currentLabel(), "end") << "zoomed out to the emptied look";
    EXPECT_FALSE(clip(zoomPath() + ".pt1")->visible);
}

// The scene's entry steps run before its controller re-opens the close-up, so nothing of the
// entry (the first-entry set-up clearing HitClip, "f7" showing its Left arrow) undoes it.
struct ContinuedOpen : LockFixture, ::testing::WithParamInterface<int> {};

TEST_P(ContinuedOpen, KeepsOtherHotspotsAndTheArrowsAway) {
    row = game::lockRow(GetParam());
    newGame();
    enterAndOpen();
    tap(lockPath() + ".d1");
    run("background");
    run("restart");
    toMenu();
    tap("loadbtn");
    ASSERT_EQ(ads().currentLabel(), row->scene);
    EXPECT_EQ(clip(zoomPath())->currentFrame(), 2);
    EXPECT_TRUE(MyVar.HitClip);
    EXPECT_FALSE(clip("Left_btn")->visible);
    EXPECT_FALSE(clip("Right_btn")->visible);
    EXPECT_EQ(lock()->currentFrame(), 2) << "the cover stays away";
    EXPECT_EQ(clip(lockPath() + ".d1")->currentFrame(), 1) << "dial positions are not kept";
    plat::PointerEvent e{clip("scene.dor.d1"), clip("scene.dor.d1"), {}};
    clip("scene.dor")->as<game::Dor>()->m_fun1(e);
    EXPECT_EQ(MyVar.TopCount, row->hotspot) << "another hotspot's click is ignored";
}

INSTANTIATE_TEST_SUITE_P(Locks, ContinuedOpen, ::testing::Values(10, 7),
                         [](const auto& p) { return "puzzle" + std::to_string(p.param); });

TEST_F(LockFixture, NineShowsItsRewardInTheOpenLookUntilTaken) {
    row = game::lockRow(9);
    newGame();
    MyVar.cl1_hitted = true;
    enterAndOpen();
    EXPECT_EQ(clip(zoomPath() + ".rs")->currentFrame(), 1);
    enterSolution();
    st().advanceTicks(40);
    close();
    open();
    EXPECT_EQ(clip(zoomPath() + ".rs")->currentFrame(), 2);
    EXPECT_TRUE(clip(zoomPath() + ".rs.pt1")->visible);
    tap(lockPath() + ".pt1");
    wait(2000);
    // Listed again only to look into the emptied lock.
    MyVar.marr(6) = game::MyVarT::startList(6);
    run("goto f4");
    run("goto f5");
    open();
    EXPECT_FALSE(clip(zoomPath() + ".rs.pt1")->visible);
}

namespace {
std::vector<std::string> texts(const plat::Art& a) {
    std::vector<std::string> out;
    for (const auto& s : a)
        if (s.kind == plat::ShapeKind::Text) out.push_back(s.text);
    return out;
}
}  // namespace

// Every lock's dials are its own, and each shows its position as its number.
TEST_F(LockFixture, EveryDialShowsItsPositionAsItsNumber) {
    newGame();
    for (const LockRow& r : game::lockTable()) {
        if (!r.dials()) continue;
        for (size_t k = 1; k <= r.solution.size(); ++k) {
            const std::string def = "LockDial_" + game::lockName(r) + "_" + std::to_string(k);
            SCOPED_TRACE(def);
            const plat::ClipDef* dial = st().library().find(def);
            ASSERT_NE(dial, nullptr);
            EXPECT_EQ(dial->frames, r.dialFrames);
            for (int f = 1; f <= dial->frames; ++f) {
                plat::Art a;
                for (const auto& fr : dial->art)
                    if (fr.from <= f && f <= fr.to) a.insert(a.end(), fr.art.begin(), fr.art.end());
                EXPECT_EQ(texts(a), std::vector<std::string>{std::to_string(f)});
                ASSERT_FALSE(a.empty());
                EXPECT_EQ(a.front().kind, plat::ShapeKind::Picture);
                EXPECT_EQ(a.front().text, r.look.inputs[k - 1]);
            }
        }
    }
}

// Each clue names a look that exists, and shows the digits (or presses) its lock needs.
TEST(LockClues, LieInLooksThatExistAndShowTheSolution) {
    std::set<int> shown;
    for (const game::LockClue& c : game::lockClues()) {
        const LockRow* r = game::lockRow(c.puzzle);
        ASSERT_NE(r, nullptr);
        SCOPED_TRACE("puzzle " + str(c.puzzle));
        shown.insert(c.puzzle);
        switch (c.at.in) {
            case game::Holder::SpotEnd:
            case game::Holder::SpotAnim:
            case game::Holder::SpotWait: {
                bool found = c.at.spot == game::fireCloseup().name;
                for (const auto& p : game::pickups())
                    found = found || (p.clue && c.at.spot == std::string(p.name) + ".tt");
                for (const auto& s : game::useSpots()) found = found || s.name == c.at.spot;
                EXPECT_TRUE(found) << c.at.spot;
                break;
            }
            case game::Holder::Examine:
                EXPECT_NE(game::examineView(c.at.item), nullptr);
                break;
            default: {
                bool found = false;
                for (const auto& sc : game::sceneTable())
                    found = found || (sc.label == c.at.scene && c.at.n >= 1 &&
                                      c.at.n <= sc.controller.pairs);
                EXPECT_TRUE(found) << c.at.scene << " " << c.at.n;
            }
        }
        std::vector<std::string> want;
        if (r->dials()) {
            for (size_t k = 0; k < r->solution.size(); ++k)
                if (c.dial == 0 || c.dial == static_cast<int>(k + 1))
                    want.push_back(std::to_string(r->solution[k]));
        } else {
            for (const auto& p : r->sequence) want.push_back("\u00d7" + std::to_string(p.count));
        }
        EXPECT_EQ(texts(game::lockSolutionArt(*r, 0, 0, c.scale, c.dial)), want);
    }
    for (const LockRow& r : game::lockTable()) EXPECT_EQ(shown.count(r.puzzle), 1u) << r.puzzle;
    for (int d = 1; d <= 3; ++d) {
        bool found = false;
        for (const auto& c : game::lockClues()) found = found || (c.puzzle == 8 && c.dial == d);
        EXPECT_TRUE(found) << "lock 8 shows dial " << d;
    }
}

// Taps in any order and at any moment, during the zoom, the presses, the opening and the
// fly-ins, with restarts between: once things are quiet the lock is in a state it can be
// finished from, and input is free.
struct LockChaos : LockFixture, ::testing::WithParamInterface<int> {};

TEST_P(LockChaos, QuietAfterAnyTapsAndStillFinishable) {
    row = game::lockRow(GetParam());
    std::mt19937 rng(static_cast<uint32_t>(GetParam()) * 7919u);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(1, n)(rng); };
    newGame();
    holdRetiredItems();
    setCondition(true);
    run("goto " + std::string(row->scene));
    const int inputs = row->dials() ? static_cast<int>(row->solution.size()) : row->buttons;
    for (int e = 0; e < 250; ++e) {
        const int what = pick(20);
        std::string path;
        if (what <= 9)
            path = lockPath() + (row->dials() ? ".d" : ".m") + str(pick(inputs));
        else if (what <= 11)
            path = lockPath() + ".pt" + str(pick(static_cast<int>(row->rewards.size())));
        else if (what == 12)
            path = lockPath() + ".mc";
        else if (what <= 14)
            path = "scene.Down_btn";
        else if (what <= 17)
            path = "scene.dor.d" + str(row->hotspot);
        if (!path.empty()) {
            plat::Clip* c = clip(path);
            if (c && !c->stageBounds().empty) tap(path);
        } else if (what == 19 && lock() && lock()->currentFrame() == 2) {
            enterSolution();  // opens when the dials were fresh (or the sequence empty)
        } else if (what == 18 && pick(4) == 1) {
            run("background");
            run("restart");
            toMenu();
            tap("loadbtn");
            if (ads().currentLabel() != row->scene) run("goto " + std::string(row->scene));
        }
        wait(pick(8) * 50 - 50);
    }
    wait(5000);
    EXPECT_FALSE(st().inputLocked);
    const bool shown = MyVar.TopCount != 0;
    EXPECT_EQ(clip(zoomPath())->currentFrame() == 2, shown);
    EXPECT_EQ(clip("scene.Down_btn")->visible, shown);
    // Whatever was left undone can still be done.
    if (!shown && listed(listOf(), row->hotspot)) open();
    if (!(MyVar.*row->solved)) {
        ASSERT_EQ(lock()->currentFrame(), 2);
        close();  // fresh dials, an empty sequence
        open();
        enterSolution();
        wait(1500);
    }
    ASSERT_TRUE(MyVar.*row->solved);
    for (size_t k = 0; k < row->rewards.size(); ++k) {
        const std::string pt = lockPath() + ".pt" + str(static_cast<int>(k + 1));
        if (clip(pt) && clip(pt)->visible) tap(pt);
        wait(1600);
    }
    for (const auto& w : row->rewards) EXPECT_TRUE(held(w.item) && MyVar.*w.taken);
    EXPECT_FALSE(listed(listOf(), row->hotspot));
    EXPECT_FALSE(st().inputLocked);
}

INSTANTIATE_TEST_SUITE_P(Locks, LockChaos, ::testing::ValuesIn(lockNumbers()),
                         [](const auto& p) { return "puzzle" + std::to_string(p.param); });
