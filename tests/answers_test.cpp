// Taps that do nothing get an answer: an effect of their own, a shake of what was tapped and
// a flash of the selected item, and nothing else (no state, no inventory, no input lock).
#include "game/content/locks.h"
#include "game/puzzles/lock.h"
#include "game/state/schema.h"
#include "spots_fixture.h"

namespace {

struct AnswersFixture : SpotsFixture {
    // The effects started since play `from`, as `print Sim.sounds` lists them.
    std::vector<std::string> effectsSince(size_t from) {
        std::vector<std::string> names;
        for (size_t k = from; k < audio().plays().size(); ++k)
            if (audio().plays()[k].loops == 0 && audio().plays()[k].id != 0)
                names.push_back(audio().plays()[k].name);
        return names;
    }
    std::vector<plat::Value> myVar() {
        game::StateRefs v = ads().state();
        std::vector<plat::Value> values;
        for (const game::FieldDesc& f : game::stateSchema()) {
            if (f.owner != game::Owner::MyVarField || !f.printable()) continue;
            game::printField(v, f.owner, f.name, values.emplace_back());
        }
        return values;
    }
    std::vector<int> selectedItems() {
        std::vector<int> picked;
        for (int n : ads().array)
            if (clip(md(n))->currentFrame() == 2) picked.push_back(n);
        return picked;
    }
    // A point where a tap reaches the clip at `path` itself: its top left corner.
    std::string corner(const std::string& path) {
        const plat::Bounds b = clip(path)->stageBounds();
        const plat::Vec2 p{b.x0 + 8, b.y0 + 8};
        EXPECT_EQ(st().hitTest(p), clip(path)) << path;
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    // The door that can be shut for good, shown shut: its path.
    const game::Door& shutDoorRow() {
        for (const game::Door& d : game::doors())
            if (d.kind == game::DoorKind::Entry && !d.whileNot.empty()) return d;
        throw std::logic_error("no door shuts");
    }
    std::string shutDoor() {
        const game::Door& d = shutDoorRow();
        for (game::Flag f : d.whileNot) MyVar.*f = true;
        enter(std::string(d.at.scene));
        return "scene." + std::string(d.name) + "." + std::string(d.child);
    }
    void deselectAll() {
        for (int n : selectedItems()) tap(md(n));
        ASSERT_TRUE(selectedItems().empty());
    }

    struct Answer {
        std::string effect;       // "" for none
        int flashed = 0;          // the item that glows for a moment (0: none)
        bool shakes = true;       // false: no answer at all
        bool pressLocks = false;  // the press takes the lock of its own, as a sequence press does
    };
    // Taps `where` (a path, or "X Y"): the answer comes, `shaken` moves and comes back to rest,
    // and nothing else changes.
    void expectAnswer(const std::string& where, const std::string& shaken, const Answer& want) {
        const std::string& effect = want.effect;
        ASSERT_TRUE(where.find(' ') != std::string::npos || clip(where)) << where;
        ASSERT_NE(clip(shaken), nullptr) << shaken;
        const auto state = myVar();
        const auto held = ads().array;
        const auto selected = selectedItems();
        const size_t plays = audio().plays().size();
        const float rest = clip(shaken)->x;
        tap(where);
        EXPECT_EQ(effectsSince(plays),
                  effect.empty() ? std::vector<std::string>{} : std::vector<std::string>{effect});
        EXPECT_EQ(st().inputLocked, want.pressLocks) << "the answer takes no input lock";
        st().advanceTicks(2);
        ASSERT_NE(clip(shaken), nullptr) << "still there";
        if (want.shakes) {
            EXPECT_NE(clip(shaken)->x, rest) << "it shakes";
        } else {
            EXPECT_EQ(clip(shaken)->x, rest) << "no answer";
        }
        for (int n : ads().array)
            EXPECT_EQ(clip(md(n))->glow.has_value(), n == want.flashed) << "item " << n;
        wait(600);
        EXPECT_EQ(clip(shaken)->x, rest) << "back at rest";
        EXPECT_FALSE(st().inputLocked);
        for (int n : ads().array) EXPECT_FALSE(clip(md(n))->glow.has_value()) << "flash over";
        EXPECT_EQ(myVar(), state);
        EXPECT_EQ(ads().array, held);
        EXPECT_EQ(selectedItems(), selected);
    }

    // The first step of the spot that takes an item, its earlier plain clicks done.
    const game::Step* firstItemStep(const UseSpot& r) {
        for (const game::Step& s : r.steps) {
            if (s.item > 0) return &s;
            MyVar.*s.flag = true;
        }
        return nullptr;
    }
};

// Every spot, with no item and with an item it does not take: "Wrong" (or "Locked" for a door
// or lock tried empty-handed), the spot shakes, a wrong item flashes, nothing is used.
TEST_F(AnswersFixture, EverySpotAnswersAWrongItemAndNone) {
    for (const UseSpot& r : game::useSpots()) {
        SCOPED_TRACE(std::string(r.name));
        fresh();
        const game::Step* s = firstItemStep(r);
        if (!s) continue;  // openers: every tap opens
        const std::string spot = reach(r);
        const std::string target = spot + "." + std::string(s->target);
        deselectAll();
        expectAnswer(target, spot, {r.locked ? "Locked" : "Wrong"});
        const int other = s->item == 13 ? 2 : 13;
        select(other);
        expectAnswer(target, spot, {"Wrong", other});
        EXPECT_FALSE(MyVar.*s->flag);
    }
}

// The other families: a door that no longer opens, a sequence lock shut by a wrong press
// (silent while its condition is unmet), dial presses (only "click", wrong or not), and a
// tap on what takes no taps inside a close-up.
TEST_F(AnswersFixture, DoorsLocksAndDeadTapsInACloseup) {
    fresh();
    const std::string door = shutDoor();
    expectAnswer(door, door, {"Locked"});
    select(13);
    expectAnswer(door, door, {"Locked", 13});
    EXPECT_EQ(ads().currentLabel(), std::string(shutDoorRow().at.scene)) << "it stays shut";
    deselectAll();

    // A spot drawn in its room whose close-up never opens says it is shut, and stays shut.
    for (const game::SceneRow& sc : game::sceneTable())
        for (int k : sc.controller.sealed) {
            SCOPED_TRACE(std::string(sc.label) + " hotspot " + std::to_string(k));
            enter(std::string(sc.label));
            const std::string hot = "scene.dor.d" + std::to_string(k);
            const std::string look = "scene.dor.m" + std::to_string(k);
            for (const auto& v : MyVar.marr(sc.controller.list))
                EXPECT_FALSE(v.isInt() && v.asInt() == k) << "a sealed spot is never listed";
            expectAnswer(hot, look, {"Locked"});
            select(13);
            expectAnswer(hot, look, {"Locked", 13});
            deselectAll();
            EXPECT_EQ(clip(look)->currentFrame(), 1) << "it does not open";
        }

    const game::LockRow& seq = *game::lockRow(14);
    const std::string wrong = game::lockTarget(seq).substr(0, 2) == "m1" ? "m2" : "m1";
    for (bool condition : {true, false}) {
        SCOPED_TRACE(condition ? "condition met" : "condition unmet");
        MyVar.*seq.opened = true;
        MyVar.*seq.condition[0] = condition;
        openCloseup(std::string(seq.scene), seq.hotspot);
        const std::string lock = "scene.dor.m" + std::to_string(seq.hotspot) + ".dc.puzzle14";
        // The wrong press itself is silent, as every press was; the presses after it say that
        // the lock is shut, while its condition holds.
        expectAnswer(lock + "." + wrong, lock, {"", 0, false, true});
        for (int press = 0; press < 2; ++press)
            expectAnswer(lock + ".m1", lock, {condition ? "Locked" : "", 0, condition, true});
        closeCloseup();
    }

    // Dials click, right or wrong, and nothing else; the close-up's own picture beside the
    // lock answers "Wrong" with a shake of the whole view.
    const game::LockRow& dials = *game::lockRow(1);
    MyVar.*dials.opened = true;
    openCloseup(std::string(dials.scene), dials.hotspot);
    const std::string dc = "scene.dor.m" + std::to_string(dials.hotspot) + ".dc";
    const size_t plays = audio().plays().size();
    for (int press = 0; press < 8; ++press) tap(dc + ".puzzle1.d1");
    EXPECT_EQ(effectsSince(plays), std::vector<std::string>(8, "click"));
    expectAnswer(corner(dc), dc, {"Wrong"});
    select(13);
    expectAnswer(corner(dc + ".puzzle1"), dc + ".puzzle1", {"Wrong", 13});
}

// A press the input lock stops (a zoom, a reveal under way) shows an hourglass where it landed,
// one at a time, silent; it takes no taps, changes nothing and is gone after its fade, also
// when the game went to the background meanwhile. A press with input on shows none.
TEST_F(AnswersFixture, APressTheInputLockStopsShowsAnHourglassThatChangesNothing) {
    fresh();
    auto marks = [&] {
        int n = 0;
        for (size_t i = 0; i < ads().numChildren(); ++i)
            n += ads().childAt(i)->def().name == "WaitMark";
        return n;
    };
    tap("scene.dor.d2");  // the zoom in holds the input
    ASSERT_TRUE(st().inputLocked);
    const auto state = myVar();
    const size_t plays = audio().plays().size();
    run("tap 600 440");
    run("tap 200 300");
    ASSERT_EQ(marks(), 1);
    plat::Clip* mark = clip("waitMark");
    EXPECT_FLOAT_EQ(mark->x, 200);
    EXPECT_FLOAT_EQ(mark->y, 300);
    EXPECT_EQ(effectsSince(plays), std::vector<std::string>{});
    EXPECT_EQ(myVar(), state);
    wait(400);
    ASSERT_FALSE(st().inputLocked);
    for (plat::Clip* h = st().hitTest({200, 300}); h; h = h->parent())
        EXPECT_NE(h, clip("waitMark")) << "it takes no taps";
    run("background");
    wait(1000);
    run("foreground");
    wait(800);
    EXPECT_EQ(marks(), 0);
    run("tap 5 5");
    EXPECT_EQ(marks(), 0) << "input on: no hourglass";
}

// Taps during the shake, a second one at once, the right item during it, the close-up closed
// and the game sent to the background or restarted mid-shake: the spot always comes back to
// rest, nothing of the answer outlives its clips, and the use still works.
TEST_F(AnswersFixture, InterruptedShakesLeaveNothingBehind) {
    fresh();
    const UseSpot& r = *std::find_if(game::useSpots().begin(), game::useSpots().end(),
                                     [](const UseSpot& u) { return u.name == "dress_hitted"; });
    std::string spot = reach(r);
    const float rest = clip(spot)->x;
    const size_t timers = st().timerCount(), tweens = st().tweenCount();
    select(13);
    const size_t plays = audio().plays().size();
    tap(spot + ".mc2");
    st().advanceTicks(1);
    tap(spot + ".mc2");  // a double tap: answered again, from the same rest
    st().advanceTicks(3);
    tap(spot + ".mc2");
    EXPECT_EQ(effectsSince(plays), std::vector<std::string>(3, "Wrong"));
    wait(600);
    EXPECT_EQ(clip(spot)->x, rest);
    EXPECT_EQ(st().timerCount(), timers);
    EXPECT_EQ(st().tweenCount(), tweens);

    // The right item while it shakes: used as ever.
    tap(spot + ".mc2");
    select(22);
    tap(spot + ".mc2");
    EXPECT_TRUE(MyVar.dress_hitted);
    st().advanceTicks(30);
    EXPECT_FALSE(st().inputLocked);
    EXPECT_EQ(clip(spot)->x, rest);

    // Closed mid-shake: the close-up goes with its shake.
    fresh();
    spot = reach(r);
    select(13);
    tap(spot + ".mc2");
    closeCloseup();
    wait(600);
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_FALSE(st().inputLocked);
    EXPECT_EQ(st().tweenCount(), 0u);

    // Background and restart mid-shake.
    for (const char* interruption : {"background\nforeground", "restart"}) {
        SCOPED_TRACE(interruption);
        fresh();
        spot = reach(r);
        run("background\nforeground");  // saved with the close-up open
        select(13);
        tap(spot + ".mc2");
        st().advanceTicks(1);
        run(interruption);
        if (std::string(interruption) == "restart") continueGame();
        wait(1000);
        ASSERT_NE(clip(spot), nullptr);
        EXPECT_EQ(clip(spot)->x, rest);
        EXPECT_FALSE(st().inputLocked);
        EXPECT_FALSE(MyVar.dress_hitted);
        select(22);
        tap(spot + ".mc2");
        EXPECT_TRUE(MyVar.dress_hitted) << "the spot still takes its item";
    }
}

// The effects switch refuses the answer's effect like any other; the shake still shows.
// `print Sim.sounds` lists effects only, in order, without the music or a refused one.
TEST_F(AnswersFixture, EffectsSwitchRefusesTheAnswerAndTheDriverListsEffects) {
    fresh();
    run("expect Sim.sounds [\"button\", \"button\"]");
    ASSERT_TRUE(audio().isPlaying("bgSound"));
    const std::string door = shutDoor();
    ads().ef_mut = true;
    expectAnswer(door, door, {""});
    ads().ef_mut = false;
    tap(door);
    run("expect Sim.sounds [\"button\", \"button\", \"Locked\"]");
}

// Seeded random taps inside every close-up, with items selected now and then: whatever was
// answered is back where it rested, input is free and no tween is left running.
TEST_F(AnswersFixture, RandomTapsInEveryCloseupComeBackToRest) {
    std::mt19937 rng(7);
    fresh();
    const int items[] = {13, 2, 12, 22, 35};
    for (int n : items) hold(n);
    for (const auto& sc : game::sceneTable()) {
        for (int k = 1; k <= sc.controller.pairs; ++k) {
            SCOPED_TRACE(std::string(sc.label) + " close-up " + std::to_string(k));
            openCloseup(std::string(sc.label), k);
            const std::string dcPath = "scene.dor.m" + std::to_string(k) + ".dc";
            plat::Clip* dc = clip(dcPath);
            ASSERT_NE(dc, nullptr);
            std::vector<std::pair<plat::ClipRef, float>> rest{{dc->ref(), dc->x}};
            for (size_t i = 0; i < dc->numChildren(); ++i)
                rest.emplace_back(dc->childAt(i)->ref(), dc->childAt(i)->x);
            const plat::Bounds b = dc->stageBounds();
            std::uniform_real_distribution<float> x(b.x0, b.x1), y(b.y0, b.y1);
            for (int t = 0; t < 25; ++t) {
                const int n = items[rng() % 5];
                if (rng() % 5 == 0 && holds(n)) run("item " + std::to_string(n));
                if (clip("panel")->currentFrame() != 1) tap("panel.close_btn");
                run("tap " + std::to_string(x(rng)) + " " + std::to_string(y(rng)));
                st().advanceTicks(static_cast<int>(rng() % 3));
            }
            wait(8000);  // past the longest animation a tap can start (the rope's clue)
            EXPECT_FALSE(st().inputLocked);
            for (const auto& [ref, x0] : rest)
                if (plat::Clip* c = st().resolve(ref)) {
                    EXPECT_EQ(c->x, x0) << c->name();
                }
            EXPECT_EQ(st().tweenCount(), 0u);
            if (MyVar.TopCount == k) closeCloseup();
        }
    }
}

}  // namespace
