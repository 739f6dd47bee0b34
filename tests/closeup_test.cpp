// The close-up controller of each scene and the scene container's back button.
#include <set>

#include "game/content/scenes.h"
#include "game/scenes/closeup_controller.h"
#include "game_fixture.h"

using game::MyVar;

namespace {

// Access to the controller clip "scene.dor" and its numbered parts: hotspot k is "d" plus k, its
// close-up is "m" plus k, and the enlarged picture inside that is "dc". Tests steer the controller
// through taps and through the shared MyVar fields, then read clip frames, where frame 1 of a
// hotspot is active and 2 inactive, and frame 1 of a close-up is closed and 2 open.
struct CloseupFixture : GameFixture {
    game::Dor& dor() { return *clip("scene.dor")->as<game::Dor>(); }
    plat::Clip& hot(int k) { return *clip("scene.dor.d" + std::to_string(k)); }
    plat::Clip& zoom(int k) { return *clip("scene.dor.m" + std::to_string(k)); }
    // Returns a pointer, unlike its neighbours, so a test has to have the close-up open before it
    // dereferences the result.
    plat::Clip* dc(int k) { return clip("scene.dor.m" + std::to_string(k) + ".dc"); }
    plat::Clip& back() { return *clip("scene.Down_btn"); }
    bool arrowsShown() { return clip("Left_btn")->visible && clip("Right_btn")->visible; }
    // Not the negation of arrowsShown: with a single arrow visible both are false, so a half-done
    // change fails either check.
    bool arrowsHidden() { return !clip("Left_btn")->visible && !clip("Right_btn")->visible; }

    void enter(const std::string& label) { run("goto " + label); }
    // Waits out the 300 ms zoom-in, so on return the close-up has its full size.
    void open(int k) {
        tap("scene.dor.d" + std::to_string(k));
        wait(300);
    }
    // A click on hotspot k as the player makes it, and the same click handed straight to the
    // controller, so a covering close-up cannot hide a missing guard.
    void tryOpen(int k) {
        tap("scene.dor.d" + std::to_string(k));
        plat::PointerEvent e{&hot(k), &hot(k), {}};
        dor().m_fun1(e);
    }
};

}  // namespace

// Goes through the scene table and compares each controller's starting look with its list in
// MyVar. Listed hotspots are active; the others show frame 2 and take no tap unless they are
// sealed.
TEST_F(CloseupFixture, EveryControllerStartsWithItsListedHotspotsActive) {
    newGame();
    for (const auto& sc : game::sceneTable()) {
        // Scenes without hotspot pairs have nothing to check here.
        if (sc.controller.pairs == 0) continue;
        enter(std::string(sc.label));
        SCOPED_TRACE(std::string(sc.label));
        std::set<int> listed;
        const plat::List& l = MyVar.marr(sc.controller.list);
        ASSERT_EQ(l.at(0).asText(), "");
        // Entry 0 is the empty placeholder, not a hotspot number, so reading starts at 1.
        for (size_t i = 1; i < l.size(); ++i) listed.insert(l[i].asInt());
        for (int k = 1; k <= sc.controller.pairs; ++k) {
            EXPECT_EQ(hot(k).currentFrame(), listed.count(k) ? 1 : 2) << "d" << k;
            // A sealed spot takes the tap only to say it is shut.
            const auto& sealed = sc.controller.sealed;
            const bool answers = std::find(sealed.begin(), sealed.end(), k) != sealed.end();
            EXPECT_EQ(hot(k).mouseEnabled, listed.count(k) == 1 || answers) << "d" << k;
            EXPECT_EQ(zoom(k).currentFrame(), 1) << "m" << k;
        }
        // One number past the last pair must not exist, otherwise the table would be counting too
        // few.
        EXPECT_EQ(clip("scene.dor.d" + std::to_string(sc.controller.pairs + 1)), nullptr);
        EXPECT_FALSE(back().visible);
    }
}

// State changes at the press, the picture follows. The shared fields, frames, stacking order,
// arrows and lock are set at once; Back and input come when the 300 ms zoom ends.
TEST_F(CloseupFixture, ClickZoomsInUnderTheLockThenShowsBack) {
    newGame();
    tap("scene.dor.d3");
    EXPECT_TRUE(MyVar.HitClip);
    EXPECT_EQ(MyVar.TopCount, 3);
    EXPECT_EQ(MyVar.down_num, 1);
    EXPECT_EQ(hot(3).currentFrame(), 2);
    EXPECT_EQ(zoom(3).currentFrame(), 2);
    EXPECT_EQ(dor().childIndex(zoom(3)), static_cast<int>(dor().numChildren()) - 1)
        << "the open close-up lies above every hotspot";
    EXPECT_TRUE(arrowsHidden());
    EXPECT_TRUE(st().inputLocked);
    EXPECT_FALSE(back().visible);
    EXPECT_EQ(dc(3)->scaleX, 0.0f);
    EXPECT_EQ(dc(3)->alpha, 0.0f);
    wait(299);
    EXPECT_TRUE(st().inputLocked);
    EXPECT_FALSE(back().visible);
    wait(1);
    EXPECT_FALSE(st().inputLocked);
    EXPECT_TRUE(back().visible);
    EXPECT_EQ(dc(3)->scaleX, 1.0f);
    EXPECT_EQ(dc(3)->scaleY, 1.0f);
    EXPECT_EQ(dc(3)->alpha, 1.0f);
}

// Whatever state the fields were left in, a press that opens a close-up ends with input on.
TEST_F(CloseupFixture, APressWithDownNumLeftAt1StillZoomsInAndGivesInputBack) {
    newGame();
    enter("f1");
    wait(1000);
    // On a scene entry this value makes a recorded close-up appear at full size without animation.
    // A press must zoom in regardless, because the end of the zoom is what brings Back and input.
    MyVar.down_num = 1;
    tap("scene.dor.d1");
    EXPECT_EQ(dc(1)->scaleX, 0.0f) << "the zoom-in runs";
    wait(300);
    EXPECT_FALSE(st().inputLocked);
    EXPECT_TRUE(back().visible);
    EXPECT_EQ(MyVar.down_num, 1);
}

// Back clears the recorded close-up at the press, but the clips return to frame 1, and the arrows
// and hotspot come back, when the 300 ms zoom-out ends.
TEST_F(CloseupFixture, BackButtonZoomsOutAndEveryZoomClipReturnsToFrame1) {
    newGame();
    // Opening lifts the close-up to the top of the child list; closing has to put it back at this
    // index, or the stacking would change with every visit.
    const int indexBefore = dor().childIndex(zoom(1));
    open(1);
    zoom(4).gotoAndStop("end");  // another spot showing its after-look
    tap("scene.Down_btn");
    EXPECT_EQ(audio().plays().back().name, "Button");
    EXPECT_FALSE(back().visible);
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_EQ(MyVar.down_num, 0);
    EXPECT_TRUE(st().inputLocked) << "the zoom-out holds the lock as the zoom-in does";
    wait(299);
    EXPECT_TRUE(st().inputLocked);
    EXPECT_EQ(zoom(1).currentFrame(), 2);
    EXPECT_TRUE(arrowsHidden());
    wait(1);
    // All four are checked, not just the one that was open: number 4 was moved by hand above and
    // must be reset too.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(zoom(k).currentFrame(), 1) << "m" << k;
    EXPECT_EQ(dor().childIndex(zoom(1)), indexBefore);
    EXPECT_TRUE(arrowsShown());
    EXPECT_FALSE(MyVar.HitClip);
    EXPECT_EQ(hot(1).currentFrame(), 1);
    // Nothing re-opens on the next entry, and the hotspot opens again.
    enter("f1");
    enter("main");
    EXPECT_EQ(zoom(1).currentFrame(), 1);
    open(1);
    EXPECT_EQ(zoom(1).currentFrame(), 2);
}

// A second hotspot must be refused in all three stages of a close-up, by tap and by direct call,
// and the first must still close normally afterwards.
TEST_F(CloseupFixture, OtherHotspotsIgnoreClicksWhileACloseupIsBusy) {
    newGame();
    // Zooming in, open, zooming out.
    for (double phase : {100.0, 400.0, 450.0}) {
        SCOPED_TRACE(phase);
        tap("scene.dor.d1");
        // The phases are labels as much as times: 100 stops in the middle of the zoom-in, 400
        // waits the full 300 ms and stays open, and 450 does the same, then presses Back and goes
        // 50 ms into the zoom-out.
        wait(phase > 300 ? 300 : phase);
        if (phase > 400) {
            tap("scene.Down_btn");
            wait(50);
        }
        tryOpen(3);
        // During the zoom-out the record is already 0, and the refused click must not write 3 into
        // it.
        EXPECT_EQ(MyVar.TopCount, phase > 400 ? 0 : 1);
        EXPECT_EQ(zoom(3).currentFrame(), 1);
        EXPECT_EQ(hot(3).currentFrame(), 1);
        // Brings the 100 ms phase to the end of its zoom-in, since Back is not visible before
        // that.
        if (phase < 300) wait(300);
        if (phase <= 400) tap("scene.Down_btn");
        wait(1000);
        ASSERT_EQ(zoom(1).currentFrame(), 1);
        ASSERT_FALSE(MyVar.HitClip);
    }
}

TEST_F(CloseupFixture, ListWithOnlyThePlaceholderLeavesEveryHotspotInactive) {
    newGame();
    // Replaced before the scene is entered, because entry is when the controller takes its
    // hotspots from the list.
    MyVar.marr(2) = plat::List{plat::Value("")};
    enter("f1");
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(hot(k).currentFrame(), 2);
        tap("scene.dor.d" + std::to_string(k));
        wait(300);
        EXPECT_EQ(zoom(k).currentFrame(), 1);
    }
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_FALSE(MyVar.HitClip);
}

// Retiring a hotspot removes its number from the list and its click handler, and clears the
// open-close-up fields, but leaves the picture open. dFun22 then zooms it out, and the hotspot
// ends on frame 2 rather than going back to 1.
TEST_F(CloseupFixture, RetiredHotspotIgnoresClicksAtOnceAndAfterASceneChange) {
    newGame();
    open(1);
    dor().arrSpliceFun(1);
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_EQ(MyVar.down_num, 0);
    EXPECT_FALSE(MyVar.HitClip);
    EXPECT_EQ(zoom(1).currentFrame(), 2) << "the caller closes it";
    EXPECT_FALSE(hot(1).hasClick("m_fun1"));
    dor().dFun22();
    wait(300);
    EXPECT_EQ(zoom(1).currentFrame(), 1);
    EXPECT_EQ(hot(1).currentFrame(), 2);

    // A hotspot still showing its active look stops at once.
    dor().arrSpliceFun(3);
    // The look lags behind on purpose of the check: the frame still says active, yet the tap below
    // must do nothing.
    EXPECT_EQ(hot(3).currentFrame(), 1);
    tap("scene.dor.d3");
    wait(300);
    EXPECT_EQ(zoom(3).currentFrame(), 1);
    // From 1, 2, 3 and 4, taking out 1 and then 3 leaves 2 and 4 behind the placeholder. The next
    // scene entries read this list, so the spots stay retired.
    EXPECT_EQ(MyVar.marr(1), (plat::List{plat::Value(""), plat::Value(2), plat::Value(4)}));

    enter("f1");
    enter("main");
    for (int k : {1, 3}) {
        EXPECT_EQ(hot(k).currentFrame(), 2);
        tap("scene.dor.d" + std::to_string(k));
        wait(300);
        EXPECT_EQ(zoom(k).currentFrame(), 1);
    }
    dor().arrSpliceFun(9);  // not listed: only the open-close-up values change
    EXPECT_EQ(MyVar.marr(1).size(), 3u);
}

// Adding a hotspot makes the controller rebuild while a close-up is open. The rebuild must not
// close it, zoom it again, lock input or add clips; the new spot becomes usable after Back.
TEST_F(CloseupFixture, AddedHotspotWaitsForTheOpenCloseupToClose) {
    newGame();
    enter("f7");
    open(2);
    // Compared after the rebuild, where a higher number would mean that clips had been added
    // twice.
    const size_t children = dor().numChildren();
    dor().addObjFun(1);
    EXPECT_EQ(zoom(2).currentFrame(), 2);
    EXPECT_EQ(dc(2)->scaleX, 1.0f);
    EXPECT_EQ(MyVar.TopCount, 2);
    EXPECT_TRUE(back().visible);
    EXPECT_TRUE(arrowsHidden());
    EXPECT_FALSE(st().inputLocked);
    EXPECT_EQ(st().tweenCount(), 0u) << "no second zoom-in";
    EXPECT_EQ(dor().numChildren(), children);
    tap("scene.Down_btn");
    wait(300);
    EXPECT_EQ(hot(1).currentFrame(), 1);
    open(1);
    EXPECT_EQ(zoom(1).currentFrame(), 2);
    tap("scene.Down_btn");
    wait(300);
    // The close-up that was open during the rebuild still opens from its hotspot.
    open(2);
    EXPECT_EQ(zoom(2).currentFrame(), 2);
}

// TopCount names the close-up to reopen and down_num says how: with 1 it stands at full size at
// once and input stays on, with 0 it zooms in for 300 ms under the lock. Either way down_num ends
// as 1.
TEST_F(CloseupFixture, RecordedCloseupReopensOnSceneEntry) {
    newGame();
    for (int downNum : {1, 0}) {
        SCOPED_TRACE(downNum);
        enter("f1");
        MyVar.TopCount = 3;
        MyVar.down_num = downNum;
        // Cleared by hand, so that HitClip and the lock found after entering f2 are the work of
        // that entry and not leftovers.
        MyVar.HitClip = false;
        st().inputLocked = false;
        enter("f2");
        EXPECT_TRUE(MyVar.HitClip);
        EXPECT_EQ(MyVar.down_num, 1);
        EXPECT_EQ(zoom(3).currentFrame(), 2);
        EXPECT_EQ(hot(3).currentFrame(), 2);
        EXPECT_TRUE(arrowsHidden());
        if (downNum == 1) {
            EXPECT_EQ(dc(3)->scaleX, 1.0f);
            EXPECT_EQ(dc(3)->alpha, 1.0f);
            EXPECT_TRUE(back().visible) << "the container's hiding must not undo the re-open";
            EXPECT_FALSE(st().inputLocked);
            EXPECT_EQ(st().tweenCount(), 0u);
        } else {
            EXPECT_EQ(dc(3)->scaleX, 0.0f);
            EXPECT_TRUE(st().inputLocked);
            wait(300);
            EXPECT_EQ(dc(3)->scaleX, 1.0f);
            EXPECT_TRUE(back().visible);
            EXPECT_FALSE(st().inputLocked);
        }
        tap("scene.Down_btn");
        wait(300);
        EXPECT_TRUE(arrowsShown());
    }
}

// A record that does not fit the scene must be ignored, whether the number exists but is not
// listed (1) or has no clip at all (9).
TEST_F(CloseupFixture, ReopenOfAnUnlistedOrOutOfRangeHotspotOpensNothing) {
    newGame();
    for (int k : {1, 9}) {  // f3 never lists hotspot 1; it has no hotspot 9
        MyVar.TopCount = k;
        MyVar.down_num = 1;
        enter("f3");
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(zoom(j).currentFrame(), 1);
        EXPECT_FALSE(back().visible);
        EXPECT_FALSE(MyVar.HitClip);
        // Leaves f3, so that the next pass enters it anew with the other number.
        enter("main");
    }
}

TEST_F(CloseupFixture, ControllerWithNothingToReopenClearsHitClip) {
    newGame();
    // As if left from inside a close-up and entered again with nothing recorded as open.
    MyVar.HitClip = true;
    MyVar.TopCount = 0;
    enter("f1");
    EXPECT_FALSE(MyVar.HitClip);
    open(2);
    // Shows that the cleared flag really lets clicks through again.
    EXPECT_EQ(zoom(2).currentFrame(), 2);
}

// Entering f7 turns the left arrow on even if it was hidden before, but a reopened close-up has
// the last word and hides both arrows.
TEST_F(CloseupFixture, F7ShowsLeftOverAClosedSceneAndHidesItOverAReopenedCloseup) {
    newGame();
    enter("f8");
    clip("Left_btn")->visible = false;
    enter("f7");
    EXPECT_TRUE(clip("Left_btn")->visible);

    enter("f8");
    MyVar.TopCount = 3;
    MyVar.down_num = 1;
    enter("f7");
    EXPECT_EQ(zoom(3).currentFrame(), 2);
    EXPECT_FALSE(clip("Left_btn")->visible)
        << "the scene entry runs before the controller, which hides the arrows";
    EXPECT_FALSE(clip("Right_btn")->visible);
}

// Input stays off after the zoom-in in just one combination: scene main, hotspot 2, rope taken,
// puzzle unsolved, and the clue clip present. Every other row changes one of these and must give
// input back.
TEST_F(CloseupFixture, MainHotspot2KeepsInputOffWhileTheRopeClueIsPending) {
    struct Case {
        const char* scene;
        int hotspot;
        bool rope, solved, locked;
    };
    // Until the close-up holds the clue clip that gives input back, nothing keeps it off.
    const Case withoutClue[] = {{"main", 2, true, false, false}};
    // The first row locks; the four after it each break a single condition: rope, puzzle, hotspot
    // and scene.
    const Case withClue[] = {
        {"main", 2, true, false, true}, {"main", 2, false, false, false},
        {"main", 2, true, true, false}, {"main", 1, true, false, false},
        {"f1", 2, true, false, false},
    };
    newGame();
    auto check = [&](const Case& c) {
        SCOPED_TRACE(std::string(c.scene) + " d" + std::to_string(c.hotspot) +
                     (c.rope ? " rope" : "") + (c.solved ? " solved" : ""));
        enter(c.scene);
        MyVar.roap_taken = c.rope;
        MyVar.puzzlesolved1 = c.solved;
        open(c.hotspot);
        EXPECT_TRUE(back().visible);
        EXPECT_EQ(st().inputLocked, c.locked);
        // Lifts the lock by hand, as the tap on Back would otherwise be swallowed in the row that
        // keeps it.
        st().inputLocked = false;
        tap("scene.Down_btn");
        wait(300);
        ASSERT_EQ(MyVar.TopCount, 0);
    };
    // The rope's pickup spot holds the clue animation `tt`; a close-up without it must not
    // keep input off.
    auto& dc = const_cast<plat::ClipDef&>(*st().library().find("Dc_main_2"));
    // The edit below goes into the clip library itself, so this copy is needed to restore it
    // before the second table. A failed assertion inside check leaves just the lambda, so the
    // restoring line is still reached.
    const auto placed = dc.placements;
    std::erase_if(dc.placements, [](const plat::Placement& p) { return p.name == "roap_taken"; });
    for (const Case& c : withoutClue) check(c);
    dc.placements = placed;
    for (const Case& c : withClue) check(c);
}

// Scene f3 differs from the rest at both ends of the zoom: it keeps full opacity while growing and
// shrinks to 0, while the others fade in along with the scale and shrink to scale 0.2 and alpha
// 0.1.
TEST_F(CloseupFixture, F3ZoomsByScaleOnlyAndShrinksToNothing) {
    newGame();
    for (const auto& sc : game::sceneTable()) {
        if (sc.controller.pairs == 0) continue;
        const bool f3 = sc.label == "f3";
        SCOPED_TRACE(std::string(sc.label));
        enter(std::string(sc.label));
        tap("scene.dor.d2");
        // Half of the 300 ms zoom, where the scale must be clearly between its ends.
        wait(150);
        plat::Clip& c = *dc(2);
        EXPECT_GT(c.scaleX, 0.1f);
        EXPECT_LT(c.scaleX, 0.9f);
        if (f3) {
            EXPECT_EQ(c.alpha, 1.0f) << "no fade-in";
        } else {
            EXPECT_NEAR(c.alpha, c.scaleX, 1e-4);
        }
        wait(150);
        tap("scene.Down_btn");
        // The end values can be read just before the end, since 5 ms later the close-up is back on
        // frame 1.
        wait(295);  // the eased zoom-out is within a hair of its end
        EXPECT_NEAR(dc(2)->alpha, f3 ? 0.0f : 0.1f, 0.01);
        EXPECT_NEAR(dc(2)->scaleX, f3 ? 0.0f : 0.2f, 0.01);
        EXPECT_NEAR(dc(2)->scaleY, f3 ? 0.0f : 0.2f, 0.01);
        wait(5);
        ASSERT_EQ(zoom(2).currentFrame(), 1);
    }
}
