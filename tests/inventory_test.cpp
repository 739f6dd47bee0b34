// The inventory panel: taking, selecting, examining, consuming and paging items.
#include <algorithm>
#include <set>

#include "game/content/items.h"
#include "game_fixture.h"

using game::MyVar;

namespace {

// Plays the inventory panel through the running game: items go in by the driver's "give" command,
// presses go in as taps on clip paths, and the results are read back from the clips and from
// ads().array. That array holds the newest item first, and an item's place in it is the number of
// the slot it should lie on. The helpers read selection from frame 2 of an item's clip and light
// from frame 2 of a slot's. Time moves through wait(), so a test must let a fly-in or a scroll end
// before it taps again.
struct InventoryFixture : GameFixture {
    plat::Clip& md(int n) { return *clip("pannals.content.md" + std::to_string(n)); }
    plat::Clip& nn(int k) { return *clip("pannals.content.nn" + std::to_string(k)); }
    plat::Clip& content() { return *clip("pannals.content"); }
    plat::Clip& panel() { return *clip("panel"); }
    plat::Clip& ntxt() { return *clip("ntxt"); }

    // Takes the items in turn, each fly-in finished.
    void give(std::initializer_list<int> items) {
        // The last item given ends up in slot 0: give({2, 9}) leaves the array as 9, 2. The 1300
        // ms is the time a take holds the input lock, so a tap right after this helper gets
        // through.
        for (int n : items) {
            run("give " + std::to_string(n));
            wait(1300);
        }
    }
    void press(int n) { tap("pannals.content.md" + std::to_string(n)); }
    // Both clips sit in the same parent, so local coordinates compare directly, and exact equality
    // holds because a placed item gets just its slot's position.
    bool onSlot(int n, int k) { return md(n).x == nn(k).x && md(n).y == nn(k).y; }
    size_t stars() {
        size_t count = 0;
        // Looks at the direct children alone, which is where the sparkles are put.
        for (size_t i = 0; i < ads().numChildren(); ++i)
            if (ads().childAt(i)->def().name == "Star") ++count;
        return count;
    }
    std::set<int> litSlots() {
        std::set<int> lit;
        // Slots run from 0 to 21 and the helper dereferences the clip, so the 22 slot clips must
        // exist whatever is held.
        for (int k = 0; k <= 21; ++k)
            if (nn(k).currentFrame() == 2) lit.insert(k);
        return lit;
    }
    std::set<int> selectedItems() {
        std::set<int> sel;
        // Goes over the item numbers, not the held items, so a clip left selected after its item
        // is gone shows up too.
        for (int n = 1; n <= game::itemCount(); ++n)
            if (md(n).currentFrame() == 2) sel.insert(n);
        return sel;
    }
    bool nameCleared() { return ntxt().currentLabel() == "end"; }
    void pageUp() {
        tap("pannals.mov_up1");
        // A page scroll holds the input lock for 1800 ms; a second tap before that would be lost.
        wait(1800);
    }
};

}  // namespace

TEST_F(InventoryFixture, TakingOnTheThirdPageScrollsBackAndLandsInSlot0) {
    newGame();
    give({2, 9});
    pageUp();
    pageUp();
    ASSERT_EQ(content().y, -760.0f);

    // No wait follows, so the checks below see the moment of the take: the array and the positions
    // are already final while the clip is still at scale 0.
    run("give 12");
    EXPECT_TRUE(st().inputLocked);
    EXPECT_EQ(audio().plays().back().name, "object");
    EXPECT_EQ(ads().array, (std::vector<int32_t>{12, 9, 2}));
    EXPECT_TRUE(onSlot(12, 0));
    EXPECT_TRUE(onSlot(9, 1));
    EXPECT_TRUE(onSlot(2, 2));
    EXPECT_EQ(md(12).scaleX, 0.0f);
    EXPECT_TRUE(md(12).glow.has_value());
    wait(300);
    EXPECT_EQ(content().y, 0.0f);
    EXPECT_GT(stars(), 0u) << "sparkles burst while the item waits";
    EXPECT_EQ(ads().childAt(ads().numChildren() - 1)->def().name, "Star") << "on top of everything";
    wait(100);
    // Counted at 400 ms, before the wait that takes the clock to 600 ms, when the sparkles must be
    // gone.
    const size_t burst = stars();
    EXPECT_EQ(clip("called1")->x, 1000.0f);
    wait(200);
    EXPECT_EQ(stars(), 0u) << "every sparkle is removed when its tween ends";
    EXPECT_GE(burst, 1u);
    // 300 + 100 + 200 + 699 = 1299 ms: the item has its final look, but the lock lasts one
    // millisecond more.
    wait(699);  // 1299 ms from the press
    EXPECT_EQ(md(12).scaleX, 1.0f);
    EXPECT_EQ(md(12).rotation, 0.0f);
    EXPECT_FALSE(md(12).glow.has_value());
    EXPECT_TRUE(st().inputLocked);
    wait(1);
    EXPECT_FALSE(st().inputLocked);
}

TEST_F(InventoryFixture, PressSelectsNamesAndLightsTheSlotAndPressAgainDeselects) {
    newGame();
    give({2, 9, 12});  // slots: 12, 9, 2
    md(9).alpha = 0;   // as a spot leaves it while it uses the item
    press(9);
    EXPECT_EQ(audio().plays().back().name, "Button");
    // A press brings back an item that was hidden, so a spot that was given up midway can't leave
    // it unseen.
    EXPECT_EQ(md(9).alpha, 1.0f);
    EXPECT_EQ(selectedItems(), (std::set<int>{9}));
    EXPECT_EQ(ntxt().currentFrame(), 9);
    EXPECT_EQ(litSlots(), (std::set<int>{1}));

    press(2);
    EXPECT_EQ(selectedItems(), (std::set<int>{2}));
    EXPECT_EQ(ntxt().currentFrame(), 2);
    EXPECT_EQ(litSlots(), (std::set<int>{2}));

    press(2);
    EXPECT_TRUE(selectedItems().empty());
    EXPECT_TRUE(nameCleared());
    EXPECT_TRUE(litSlots().empty());
    EXPECT_EQ(panel().currentFrame(), 1) << "item 2 has no view";
}

TEST_F(InventoryFixture, ExamineViewOpensUnlessTheOpenViewBlocksIt) {
    struct Row {
        int item, view;
        std::set<int> blockedBy;
    };
    // View frames that block each of the rows below; a row adds its own extra frames to them.
    const std::set<int> from6{6, 7, 8, 9, 10, 11};
    auto with = [&](std::initializer_list<int> extra) {
        std::set<int> s = from6;
        s.insert(extra);
        return s;
    };
    const Row rows[] = {
        {3, 2, with({3, 4, 5})},  {5, 3, with({2, 4, 5})}, {7, 4, with({2, 3, 4})},
        {11, 5, with({2, 3, 4})}, {26, 6, with({2, 3})},   {37, 7, with({2, 3})},
        {39, 8, with({2, 3})},    {45, 9, with({2, 3})},   {46, 10, with({2, 3})},
    };
    newGame();
    // The panel is put on the starting frame directly, so one pass doesn't depend on the view the
    // pass before it left. Item 5, for example, stays on frame 2 when pressed over it, but goes to
    // view 3 from frame 1.
    for (const Row& r : rows) {
        give({r.item});
        for (int from = 1; from <= game::kPanelFrames; ++from) {
            panel().gotoAndStop(from);
            ads().panMdFun();
            press(r.item);
            EXPECT_EQ(panel().currentFrame(), r.blockedBy.count(from) ? from : r.view)
                << "md" << r.item << " pressed over view frame " << from;
        }
    }
    // The other direction: an item without a row must have no view, so a view added in the content
    // needs a row here.
    for (int n = 1; n <= game::itemCount(); ++n) {
        if (std::none_of(std::begin(rows), std::end(rows),
                         [n](const Row& r) { return r.item == n; })) {
            EXPECT_EQ(game::examineView(n), nullptr) << "item " << n;
        }
    }
}

TEST_F(InventoryFixture, DeselectingPressOpensTheViewAndCloseButtonClosesIt) {
    newGame();
    give({3});
    press(3);
    // The selecting press has already opened view 2; going back to frame 1 lets the next press
    // show that deselecting opens it as well.
    panel().gotoAndStop(1);
    press(3);  // deselects
    EXPECT_TRUE(selectedItems().empty());
    EXPECT_EQ(panel().currentFrame(), 2);
    // Selects again, so that the close button has a selection, a lit slot and a name to clear.
    press(3);
    ASSERT_EQ(litSlots(), (std::set<int>{0}));
    tap("panel.close_btn");
    EXPECT_EQ(panel().currentFrame(), 1);
    EXPECT_TRUE(selectedItems().empty());
    EXPECT_TRUE(litSlots().empty());
    EXPECT_TRUE(nameCleared());
}

TEST_F(InventoryFixture, ConsumingTheItemInSlot2ClosesUpTheSlots) {
    newGame();
    give({2, 9, 12, 13, 14});  // slots: 14, 13, 12, 9, 2
    press(12);
    // Takes no argument: the item consumed is the selected one, so the press must come first.
    ads().coomonremo();
    EXPECT_EQ(audio().plays().back().name, "Button");
    // Items 14 and 13, ahead of the gap, keep their slots; 9 and 2 each move up by one.
    EXPECT_EQ(ads().array, (std::vector<int32_t>{14, 13, 9, 2}));
    EXPECT_TRUE(onSlot(14, 0));
    EXPECT_TRUE(onSlot(13, 1));
    EXPECT_TRUE(onSlot(9, 2));
    EXPECT_TRUE(onSlot(2, 3));
    EXPECT_EQ(md(12).x, 1000.0f);
    EXPECT_TRUE(selectedItems().empty());
    EXPECT_TRUE(litSlots().empty());
    EXPECT_TRUE(nameCleared());
}

TEST_F(InventoryFixture, RemovingAnItemNotHeldOnlyMovesItsClipAndDeselects) {
    newGame();
    give({2, 9});
    press(9);
    // Item 30 is not in the array, so nothing closes up, yet the selection of item 9 is dropped
    // all the same.
    ads().PanelSpliceFun(30);
    EXPECT_EQ(md(30).x, -1000.0f);
    EXPECT_EQ(ads().array, (std::vector<int32_t>{9, 2}));
    EXPECT_TRUE(onSlot(9, 0));
    EXPECT_TRUE(onSlot(2, 1));
    EXPECT_TRUE(selectedItems().empty());
    EXPECT_TRUE(nameCleared());

    ads().PanelSpliceFun(9);  // held, not selected
    EXPECT_EQ(md(9).x, -1000.0f);
    EXPECT_EQ(ads().array, (std::vector<int32_t>{2}));
    EXPECT_TRUE(onSlot(2, 0));
}

TEST_F(InventoryFixture, FlowerRewardCalledFiveTimesGivesItem8Once) {
    newGame();
    for (int i = 0; i < 5; ++i) ads().pannalAdFun();
    EXPECT_EQ(ads().currentLabel(), "f3");
    EXPECT_FALSE(clip("BlackTween1")->visible);
    EXPECT_TRUE(MyVar.won_taken);
    wait(1300);
    // The first five calls fell within one fly-in; these come after it has ended, when the input
    // lock no longer holds anything back.
    for (int i = 0; i < 5; ++i) ads().pannalAdFun();
    EXPECT_EQ(ads().array, (std::vector<int32_t>{8}));
    EXPECT_TRUE(onSlot(8, 0));
    EXPECT_EQ(md(8).scaleX, 1.0f);
    EXPECT_FALSE(st().inputLocked);
}

// An item is held once, however a second take comes: a pickup armed again (its flag cleared
// behind its back, as a damaged record did), the driver, a fly-in still under way.
TEST_F(InventoryFixture, TakingAnItemAlreadyHeldDoesNothing) {
    newGame();
    run("goto f7");
    MyVar.marr(8).emplace_back(int32_t{1});  // the altar cabinet's close-up, opened
    MyVar.open2 = MyVar.open3 = true;
    // The scene was entered before these values changed, so it is left and entered again.
    run("goto f8");
    run("goto f7");
    wait(1000);
    give({11, 10});
    run("give 10");  // again
    EXPECT_EQ(ads().array, (std::vector<int32_t>{10, 11}));
    wait(1300);
    ASSERT_FALSE(st().inputLocked);
    MyVar.clue1_taken = false;
    tap("scene.dor.d1");
    wait(500);
    // Without these two checks a pickup that is missing or hidden would let the test pass with
    // nothing tried.
    ASSERT_NE(clip("scene.dor.m1.dc.open2.pt2"), nullptr);
    ASSERT_TRUE(clip("scene.dor.m1.dc.open2.pt2")->visible);
    tap("scene.dor.m1.dc.open2.pt2");
    // Longer than a 1300 ms fly-in, so a wrongly started second take would have shown in the array
    // by now.
    wait(2000);
    EXPECT_EQ(ads().array, (std::vector<int32_t>{10, 11}));
    EXPECT_FALSE(st().inputLocked);
}

TEST_F(InventoryFixture, PageButtonsStopAtTheFirstAndFourthPage) {
    newGame();
    give({2});
    press(2);
    tap("pannals.mov_dwn");  // first page: nothing
    EXPECT_FALSE(st().inputLocked);
    EXPECT_EQ(content().y, 0.0f);
    EXPECT_EQ(selectedItems(), (std::set<int>{2}));

    // Pages lie 380 apart, from 0 down to -1140. The selection is cleared at the tap, not at the
    // end of the scroll.
    for (float page : {-380.0f, -760.0f, -1140.0f}) {
        tap("pannals.mov_up1");
        EXPECT_TRUE(selectedItems().empty());
        EXPECT_TRUE(nameCleared());
        EXPECT_TRUE(st().inputLocked);
        wait(1799);
        EXPECT_TRUE(st().inputLocked);
        // Near the target one millisecond before the end; the last step sets the exact value,
        // which the page limits can then rely on.
        EXPECT_NEAR(content().y, page, 0.1);
        wait(1);
        EXPECT_EQ(content().y, page);
        EXPECT_FALSE(st().inputLocked);
    }
    tap("pannals.mov_up1");  // fourth page: nothing
    EXPECT_FALSE(st().inputLocked);
    EXPECT_EQ(content().y, -1140.0f);

    tap("pannals.mov_dwn");
    EXPECT_TRUE(st().inputLocked);
    wait(1800);
    EXPECT_EQ(content().y, -760.0f);
    EXPECT_FALSE(st().inputLocked);
}

TEST_F(InventoryFixture, ATwentyThirdItemWaitsOutOfSightUntilASlotFrees) {
    newGame();
    std::vector<int> taken;
    // Gathers 23 items without a view, one more than the 22 slots take.
    for (int n = 1; n <= game::itemCount() && taken.size() < 23; ++n)
        if (!game::examineView(n)) taken.push_back(n);
    for (int n : taken) give({n});
    ASSERT_EQ(ads().array.size(), 23u);
    const int oldest = taken.front();
    EXPECT_EQ(ads().array.back(), oldest);
    for (int k = 0; k <= 21; ++k) EXPECT_FALSE(onSlot(oldest, k)) << "slot " << k;
    EXPECT_EQ(md(oldest).x, game::kItemAwayX);
    // Measured on the stage, since the panel's own offset counts towards whether the clip shows;
    // the stage is 800 wide.
    EXPECT_GE(md(oldest).localToGlobal({0, 0}).x, 800.0f) << "out of sight";

    for (int i = 0; i < 3; ++i) pageUp();
    ASSERT_EQ(content().y, -1140.0f);
    // The newest comes first, so taken[10] is at index 22 - 10 = 12. Those behind it move up one,
    // which brings the oldest from index 22 to slot 21.
    ads().PanelSpliceFun(taken[10]);
    EXPECT_EQ(ads().array.size(), 22u);
    EXPECT_TRUE(onSlot(oldest, 21));

    // Survives a save and Continue.
    run("background");
    run("restart");
    toMenu();
    ASSERT_TRUE(clip("loadbtn")->visible);
    tap("loadbtn");
    wait(1000);
    EXPECT_EQ(ads().array.size(), 22u);
    EXPECT_TRUE(onSlot(oldest, 21));
}
