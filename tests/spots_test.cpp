// Item-use spots of every family, played through taps as a player would.
#include "spots_fixture.h"

namespace {

// Every spot of the instance table: no item and another item do nothing, the right one
// sets the flag at the click and plays under the lock, the input-on frame makes its calls,
// re-entry shows the finished look, and each reward is pressable until taken.
TEST_F(SpotsFixture, EverySpotUsesOnlyItsItemsAndKeepsItsFinishedLook) {
    for (const UseSpot& r : game::useSpots()) {
        if (r.name == "win_hitted") continue;  // the final door: its own test
        SCOPED_TRACE(std::string(r.name));
        fresh();
        const std::string spot = reach(r);
        ASSERT_NE(clip(spot), nullptr) << spot;
        for (const game::Step& s : r.steps) {
            const std::string target = spot + "." + std::string(s.target);
            ASSERT_NE(clip(target), nullptr) << target;
            if (s.item == 0) {
                tap(target);
                EXPECT_TRUE(MyVar.*s.flag) << "a plain click opens";
                continue;
            }
            if (!holds(s.item) || clip(md(s.item))->currentFrame() != 2) {
                tap(target);
                EXPECT_FALSE(MyVar.*s.flag) << "no item selected";
            }
            const int other = s.item == 13 ? 2 : 13;
            select(other);
            tap(target);
            EXPECT_FALSE(MyVar.*s.flag) << "another item";
            EXPECT_EQ(clip(md(other))->currentFrame(), 2) << "the selection stays";
            select(s.item);
            tap(target);
            EXPECT_TRUE(MyVar.*s.flag) << "set at the click";
        }
        const int last = lastFrame(r);
        if (r.animFrom > 0) {
            EXPECT_TRUE(st().inputLocked) << "the animation runs under the lock";
            st().advanceTicks(r.inputOn - r.animFrom - 1);
            EXPECT_TRUE(st().inputLocked) << "until its input-on frame";
            st().advanceTicks(2);
            EXPECT_FALSE(st().inputLocked);
        }
        if (r.call == game::InputOnCall::RetireAndEnd) {
            EXPECT_FALSE(listed(std::string(r.at.scene), r.hotspot));
            EXPECT_EQ(MyVar.TopCount, 0) << "the close-up ended at once";
            EXPECT_EQ(clip("scene.dor.m" + std::to_string(r.at.n))->currentLabel(), "end");
            continue;
        }
        if (r.call == game::InputOnCall::AddHotspot) {
            EXPECT_TRUE(listed(std::string(r.at.scene), r.hotspot));
        }
        if (r.demo) {
            EXPECT_EQ(clip(spot)->currentFrame(), 1) << "a demonstration plays again";
            continue;
        }
        EXPECT_EQ(clip(spot)->currentFrame(), last);
        leave(r);
        const std::string again = reach(r);
        ASSERT_NE(clip(again), nullptr);
        EXPECT_EQ(clip(again)->currentFrame(), last) << "the finished look on re-entry";
        for (const game::Reward& w : r.rewards) {
            const std::string pt = again + "." + std::string(w.target);
            ASSERT_TRUE(clip(pt)->visible && clip(pt)->buttonMode) << pt;
            tap(pt);
            EXPECT_TRUE(MyVar.*w.taken);
            EXPECT_TRUE(holds(w.item));
            wait(1500);
        }
        for (const game::Reward& w : r.rewards) {
            if (!game::allSet(w.once)) {
                EXPECT_EQ(clip("panel")->currentFrame() > 1 || MyVar.TopCount > 0, true)
                    << "the view or close-up stays while pieces remain";
                continue;
            }
            if (w.retire) {
                EXPECT_FALSE(listed(std::string(r.at.scene), w.retire));
                EXPECT_EQ(MyVar.TopCount, 0) << "zoomed out";
            }
            if (w.examined) {
                EXPECT_EQ(clip("panel")->currentFrame(), 1) << "the view closed";
                EXPECT_FALSE(holds(w.examined));
            }
        }
    }
}

// A shared item stays until every spot of its group has had it; only the last use sounds
// "Button", whichever spot that is.
TEST_F(SpotsFixture, SharedItemsLeaveAtTheirLastUseInAnyOrder) {
    struct Use {
        int view;
        std::string spot, target;
    };
    const std::vector<std::vector<Use>> orders{
        {{3, "roap1_hitted", "mc2"}, {5, "roap2_hitted", "mc2"}, {7, "won_hitted", "mc3"}},
        {{7, "won_hitted", "mc3"}, {5, "roap2_hitted", "mc2"}, {3, "roap1_hitted", "mc2"}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front().spot);
        fresh();
        MyVar.won_hitted = true;  // item 8 already on the plank
        for (size_t i = 0; i < order.size(); ++i) {
            examine(order[i].view);
            select(1);
            const size_t before = audio().plays().size();
            tap("panel." + order[i].spot + "." + order[i].target);
            const bool lastUse = i + 1 == order.size();
            size_t buttons = 0;
            for (size_t k = before; k < audio().plays().size(); ++k)
                buttons += audio().plays()[k].name == "Button";
            EXPECT_EQ(holds(1), !lastUse) << "use " << i + 1;
            EXPECT_EQ(buttons, lastUse ? 1u : 0u) << "use " << i + 1;
            EXPECT_EQ(clip(md(1))->alpha, 0.0f) << "the rope is in the animation";
            st().advanceTicks(12);
            EXPECT_EQ(clip(md(1))->alpha, 1.0f);
            tap("panel.close_btn");
        }
    }
    // The axe: either spot first keeps it, the other consumes it.
    fresh();
    openCloseup("main", 4);
    select(12);
    tap("scene.dor.m4.dc.axe2_hitted.mc2");
    EXPECT_TRUE(holds(12));
    st().advanceTicks(30);
    closeCloseup();
    openCloseup("f5", 1);
    select(12);
    tap("scene.dor.m1.dc.axe1_hitted.mc2");
    EXPECT_FALSE(holds(12));
}

// The three slots of item 26's view: item 26 fills its slot but stays, items 25 and 27 are
// consumed, the animation waits for the third in any order, and a filled slot shows on
// re-entry; the brush spots lie on the finished frame.
TEST_F(SpotsFixture, ThreeSlotsInAnyOrderThenTheBrushSpots) {
    fresh();
    hold(25);
    hold(27);
    examine(26);
    const std::string spot = "panel.p1_hitted";
    EXPECT_EQ(clip(spot + ".bruss_hitted"), nullptr) << "not beside the slots";
    select(27);
    tap(spot + ".mc2");
    EXPECT_TRUE(MyVar.p3_hitted);
    EXPECT_FALSE(holds(27));
    tap("panel.close_btn");
    examine(26);
    EXPECT_EQ(clip(spot + ".s3")->currentFrame(), 2) << "the filled slot on re-entry";
    EXPECT_EQ(clip(spot + ".s1")->currentFrame(), 1);
    select(26);
    tap(spot + ".mc2");
    EXPECT_TRUE(MyVar.p1_hitted);
    EXPECT_TRUE(holds(26)) << "the examined item stays";
    EXPECT_EQ(clip(spot)->currentFrame(), 1) << "no animation before the third";
    select(25);
    tap(spot + ".mc2");
    EXPECT_FALSE(holds(25));
    EXPECT_TRUE(st().inputLocked);
    st().advanceTicks(4);
    EXPECT_EQ(clip(spot)->currentLabel(), "end");
    ASSERT_NE(clip(spot + ".bruss_hitted.mc2"), nullptr);

    // The brush three times: the view stays open until the third piece is taken.
    const char* brushes[] = {"bruss_hitted", "bruss2_hitted", "bruss3_hitted"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(brushes[i]);
        select(28);
        tap(spot + "." + brushes[i] + ".mc2");
        EXPECT_EQ(holds(28), i < 2);
        st().advanceTicks(25);
        tap(spot + "." + brushes[i] + ".pt1");
        wait(1500);
        EXPECT_EQ(clip("panel")->currentFrame(), i < 2 ? 6 : 1);
        EXPECT_EQ(holds(26), i < 2);
    }
    EXPECT_TRUE(holds(29) && holds(30) && holds(31));
}

// The demonstration plays again on every use with item 35 still selected and held.
TEST_F(SpotsFixture, DemonstrationPlaysAgainAndKeepsItsItem) {
    fresh();
    examine(45);
    select(35);
    for (int round = 0; round < 2; ++round) {
        tap("panel.tx1_hitted.mc2");
        EXPECT_TRUE(MyVar.tx1_hitted);
        EXPECT_TRUE(st().inputLocked);
        EXPECT_EQ(clip(md(35))->alpha, 0.0f);
        st().advanceTicks(31);
        EXPECT_FALSE(st().inputLocked);
        EXPECT_EQ(clip(md(35))->alpha, 1.0f);
        EXPECT_EQ(clip("panel.tx1_hitted")->currentFrame(), 1);
        EXPECT_EQ(clip(md(35))->currentFrame(), 2) << "still selected";
    }
    EXPECT_TRUE(holds(35));
}

// Lock 13's code, shown for a moment by the demonstration, stays in the view once shown: right
// after the demonstration and at every later opening, and not before it was ever shown.
TEST_F(SpotsFixture, TheVaseViewKeepsTheCodeTheDemonstrationShowed) {
    fresh();
    examine(45);
    const std::string card = "panel.tx1_hitted.puzzle13_clue";
    ASSERT_NE(clip(card), nullptr);
    EXPECT_FALSE(clip(card)->visible) << "before the demonstration";
    select(35);
    tap("panel.tx1_hitted.mc2");
    st().advanceTicks(5);
    EXPECT_TRUE(clip(card) && clip(card)->visible) << "the demonstration's own card";
    st().advanceTicks(26);
    ASSERT_EQ(clip("panel.tx1_hitted")->currentFrame(), 1);
    EXPECT_TRUE(clip(card) && clip(card)->visible) << "right after the demonstration";
    tap("panel.close_btn");
    examine(45);
    EXPECT_TRUE(clip(card) && clip(card)->visible) << "at the next opening";
    select(35);
    tap("panel.tx1_hitted.mc2");
    EXPECT_GT(clip("panel.tx1_hitted")->currentFrame(), 1)
        << "the card takes no taps from the spot";
}

// The step spot keeps its steps on re-entry, and a tap during the animation reaches nothing.
TEST_F(SpotsFixture, StepsSurviveReentryAndTapsDuringTheAnimationDoNothing) {
    fresh();
    openCloseup("f5", 2);
    const std::string spot = "scene.dor.m2.dc.open8";
    tap(spot + ".mc");
    closeCloseup();
    openCloseup("f5", 2);
    EXPECT_EQ(clip(spot)->currentFrame(), 2) << "the first lid stays open";
    tap(spot + ".mc1");
    EXPECT_EQ(clip(spot)->currentLabel(), "s1");
    select(13);
    tap(spot + ".mc2");
    EXPECT_TRUE(MyVar.punch_hitted);
    // Taps and the back button during the animation are stopped by the lock.
    run("tap scene.Down_btn");
    run("tap pannals.content.md13");
    EXPECT_EQ(MyVar.TopCount, 2);
    st().advanceTicks(12);
    EXPECT_EQ(clip(spot)->currentLabel(), "end");
    tap(spot + ".pt1");
    tap(spot + ".pt1");
    EXPECT_EQ(std::count(ads().array.begin(), ads().array.end(), 15), 1) << "taken once";
    wait(350);
    EXPECT_EQ(clip("scene.dor.m2")->currentFrame(), 2) << "open during the 0.4 s hide";
    wait(400);
    EXPECT_EQ(clip("scene.dor.m2")->currentLabel(), "end") << "then zoomed out";
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_FALSE(listed("f5", 2));
}

// The two-reward spot keeps its close-up and hotspot until both items are taken.
TEST_F(SpotsFixture, TwoRewardsKeepTheCloseupUntilTheSecond) {
    fresh();
    openCloseup("f7", 1);
    const std::string spot = "scene.dor.m1.dc.open2";
    tap(spot + ".mc");
    tap(spot + ".mc1");
    st().advanceTicks(8);
    tap(spot + ".pt2");
    wait(1500);
    EXPECT_EQ(MyVar.TopCount, 1);
    EXPECT_TRUE(listed("f7", 1));
    tap(spot + ".pt1");
    wait(1500);
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_FALSE(listed("f7", 1));
    EXPECT_TRUE(holds(10) && holds(11));
}

}  // namespace

namespace {

// Taps anywhere during every use animation, then the same use saved mid-animation and
// continued in a new process: the game always comes back to rest with input on, and the
// spot shows its finished look.
TEST_F(SpotsFixture, TapsAndRestartsDuringEveryUseLeaveTheGameWhole) {
    std::uniform_real_distribution<float> x(0, 800), y(0, 480);
    for (const UseSpot& r : game::useSpots()) {
        if (r.animFrom == 0 || r.name == "win_hitted") continue;
        std::mt19937 rng(rowSeed(r.name));
        for (bool restart : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (restart ? " restart" : " taps"));
            fresh();
            for (size_t i = 0; i + 1 < r.steps.size(); ++i) MyVar.*r.steps[i].flag = true;
            if (r.steps.front().slot)
                for (const game::Step& s : r.steps) MyVar.*s.flag = &s != &r.steps.back();
            const std::string spot = reach(r);
            const game::Step& s = r.steps.back();
            if (s.item) select(s.item);
            tap(spot + "." + std::string(s.target));
            ASSERT_TRUE(MyVar.*s.flag);
            if (restart) {
                st().advanceTicks((r.inputOn - r.animFrom) / 2);
                run("background");
                run("restart");
                toMenu();
                tap("loadbtn");
            } else {
                for (int t = 0; t < r.last - r.animFrom + 3; ++t) {
                    run("tap " + std::to_string(x(rng)) + " " + std::to_string(y(rng)));
                    st().advanceTicks(1);
                }
            }
            wait(3000);
            EXPECT_FALSE(st().inputLocked);
            if (r.call == game::InputOnCall::RetireAndEnd) continue;
            if (r.at.in == Holder::Closeup && MyVar.TopCount == r.at.n) closeCloseup();
            const std::string again = reach(r);
            ASSERT_NE(clip(again), nullptr) << again;
            EXPECT_EQ(clip(again)->currentFrame(), r.demo ? 1 : lastFrame(r));
            for (const game::Reward& w : r.rewards)
                EXPECT_EQ(clip(again + "." + std::string(w.target))->visible, !(MyVar.*w.taken));
        }
    }
}

}  // namespace

// An item's closer look that waits for another item shows the "use a held item here" mark; a
// view that only opens, and a view whose use is done, shows none.
TEST_F(SpotsFixture, AViewThatTakesAnItemSaysSo) {
    const struct {
        const char* spot;
        bool waitsForItem;
    } cases[] = {
        {"roap1_hitted", true}, {"roap2_hitted", true}, {"won_hitted", true}, {"open4", false},
        {"p1_hitted", true},    {"cl1_hitted", true},   {"tx1_hitted", true}, {"open23", false},
    };
    auto marked = [this](const std::string& path) {
        const plat::Clip* c = clip(path);
        if (!c) return false;
        for (const plat::ArtRange& r : c->def().art)
            if (r.from <= c->currentFrame() && c->currentFrame() <= r.to)
                for (const plat::Shape& s : r.art)
                    if (s.kind == plat::ShapeKind::Picture && s.text == "items/view-use-here")
                        return true;
        return false;
    };
    for (const auto& c : cases) {
        const UseSpot* row = nullptr;
        for (const UseSpot& r : game::useSpots())
            if (r.name == c.spot) row = &r;
        ASSERT_NE(row, nullptr) << c.spot;
        ASSERT_EQ(row->at.in, Holder::Examine) << c.spot;
        fresh();
        const std::string path = reach(*row);
        EXPECT_EQ(marked(path), c.waitsForItem) << c.spot << " waiting";
        if (row->demo) continue;  // shown again and again
        leave(*row);
        for (const game::Step& s : row->steps) MyVar.*s.flag = true;
        reach(*row);
        EXPECT_EQ(clip(path)->currentLabel(), "end") << c.spot;
        EXPECT_FALSE(marked(path)) << c.spot << " done";
    }
}
