// Pickups, clues, state views, doors, the final door, the restore of interrupted uses and
// the pause panel.
#include "spots_fixture.h"

using game::Pickup;
using game::StateView;

namespace {

struct FindsFixture : SpotsFixture {
    std::string reachPickup(const Pickup& p) {
        const std::string scene(p.at.scene), name(p.name);
        switch (p.at.in) {
            case Holder::Closeup:
                openCloseup(scene, p.at.n);
                return "scene.dor.m" + std::to_string(p.at.n) + ".dc." + name;
            case Holder::AfterLook:
                // The after-look that holds the wood, its hotspot retired by the use.
                MyVar.ookroap_hitted = true;
                game::spliceNumber(MyVar.marr(3), p.at.n);
                run("goto " + scene);
                return "scene.dor.m" + std::to_string(p.at.n) + "." + name;
            default:
                run("goto " + scene);
                return "scene." + name;
        }
    }
    // A use played up to the middle of its animation, before its input-on frame.
    void useUntilMidAnimation(const UseSpot& r) {
        for (size_t i = 0; i + 1 < r.steps.size(); ++i) MyVar.*r.steps[i].flag = true;
        const std::string spot = reach(r);
        const game::Step& s = r.steps.back();
        if (s.item) select(s.item);
        tap(spot + "." + std::string(s.target));
        ASSERT_TRUE(MyVar.*s.flag);
        st().advanceTicks((r.inputOn - r.animFrom) / 2);
        ASSERT_TRUE(st().inputLocked);
    }
};

// Table A: each pickup gives its item once, hides, retires its hotspot where it has one and
// zooms out 0.4 s plus 0.3 s after the press; the scene shows it taken afterwards.
TEST_F(FindsFixture, EveryPickupGivesItsItemOnce) {
    for (const Pickup& p : game::pickups()) {
        if (p.clue) continue;  // the rope: its own test
        SCOPED_TRACE(std::string(p.name));
        fresh();
        const std::string spot = reachPickup(p);
        const std::string pt = spot + ".pt1";
        ASSERT_NE(clip(pt), nullptr) << pt;
        ASSERT_TRUE(clip(pt)->visible && clip(pt)->buttonMode);
        tap(pt);
        run("tap " + pt);  // a second press during the hide
        EXPECT_TRUE(MyVar.*p.taken);
        EXPECT_EQ(std::count(ads().array.begin(), ads().array.end(), p.item), 1);
        wait(399);
        EXPECT_TRUE(clip(pt)->visible) << "visible until the hide ends";
        wait(1);
        if (p.retire) {
            EXPECT_FALSE(listed(std::string(p.at.scene), p.retire));
            EXPECT_EQ(clip("scene.dor.m" + std::to_string(p.at.n))->currentFrame(), 2);
            wait(300);
            EXPECT_EQ(clip("scene.dor.m" + std::to_string(p.at.n))->currentFrame(), 1)
                << "zoomed out 0.7 s after the press";
        } else {
            EXPECT_FALSE(clip(pt)->visible);
        }
        wait(1500);
        enter(std::string(p.at.scene));
        if (p.at.in == Holder::Closeup) {
            EXPECT_EQ(clip("scene.dor.d" + std::to_string(p.at.n))->currentFrame(), 2)
                << "the hotspot no longer opens";
        } else {
            EXPECT_FALSE(clip(spot + ".pt1")->visible) << "taken on re-entry";
        }
    }
}

// The rope: 1300 ms after the press its frames 2 to 4 run with input off, 1000 ms later the
// clue animation plays; input comes back at its frame 156 and `seen_1` is set at 157. Every
// reopening replays the clue from "end".
TEST_F(FindsFixture, TheRopeGivesItsClueAfterThePickupAndOnEveryReopening) {
    fresh();
    openCloseup("main", 2);
    const std::string spot = "scene.dor.m2.dc.roap_taken";
    tap(spot + ".pt1");
    EXPECT_TRUE(MyVar.roap_taken);
    wait(1299);
    EXPECT_EQ(clip(spot)->currentFrame(), 1);
    wait(1);
    EXPECT_GE(clip(spot)->currentFrame(), 2);
    // From here input stays off, also when the fly-in ends at the same moment, until the
    // clue animation reaches its frame 156, 1000 ms after the spot's "end".
    double lockedFor = 0;
    while (clip(spot + ".tt")->currentFrame() < 156) {
        ASSERT_TRUE(st().inputLocked) << "at tt frame " << clip(spot + ".tt")->currentFrame();
        ASSERT_FALSE(MyVar.seen_1);
        wait(1000.0 / 30);
        lockedFor += 1000.0 / 30;
    }
    EXPECT_NEAR(lockedFor, 100 + 1000 + 154 * 1000.0 / 30, 70);
    EXPECT_FALSE(st().inputLocked);
    st().advanceTicks(1);
    EXPECT_TRUE(MyVar.seen_1);
    EXPECT_EQ(clip(spot + ".tt")->currentFrame(), 157);

    closeCloseup();
    EXPECT_FALSE(clip("scene.dor.m2.pt1")->visible) << "the scene look shows the rope taken";
    tap("scene.dor.d2");
    wait(300);
    EXPECT_TRUE(st().inputLocked) << "the zoom-in leaves input to the clue";
    EXPECT_EQ(clip(spot)->currentLabel(), "end");
    wait(1000 + 155 * 1000.0 / 30);
    EXPECT_FALSE(st().inputLocked);
    EXPECT_TRUE(MyVar.seen_1);
}

// Table B: the clues mark themselves when shown; the clue of "f9" lies behind hotspot 1.
TEST_F(FindsFixture, CluesAreSeenWhenShown) {
    fresh();
    run("goto f9");
    EXPECT_FALSE(MyVar.seen_3) << "not by entering the scene";
    openCloseup("f9", 1);
    EXPECT_TRUE(MyVar.seen_3);
    closeCloseup();
    examine(39);
    EXPECT_TRUE(MyVar.seen_2);
    MyVar.seen_2 = false;
    st().advanceTicks(30);
    EXPECT_TRUE(MyVar.seen_2) << "set again on every pass";
}

// Table C: each zoom clip shows its after-look from its flags, a reward picture until its
// item is taken (never pressable), and the later of two tests wins.
TEST_F(FindsFixture, StateViewsShowProgressInTheScene) {
    for (const StateView& v : game::stateViews()) {
        if (v.tests.empty()) continue;
        SCOPED_TRACE(std::string(v.scene) + " m" + std::to_string(v.n));
        fresh();
        const std::string zoom = "scene.dor.m" + std::to_string(v.n);
        run("goto " + std::string(v.scene));
        EXPECT_EQ(clip(zoom)->currentFrame(), 1) << "the before-look";
        for (const game::LookTest& t : v.tests)
            for (game::Flag f : t.all) MyVar.*f = true;
        enter(std::string(v.scene));
        EXPECT_EQ(clip(zoom)->currentLabel(), std::string(v.tests.back().to));
        for (const game::RewardPicture& p : v.pictures) {
            ASSERT_NE(clip(zoom + ".pt1"), nullptr);
            EXPECT_TRUE(clip(zoom + ".pt1")->visible);
            EXPECT_EQ(st().hitTest({clip(zoom + ".pt1")->x, clip(zoom + ".pt1")->y}) ==
                          clip(zoom + ".pt1"),
                      false);
            MyVar.*p.taken = true;
            enter(std::string(v.scene));
            EXPECT_FALSE(clip(zoom + ".pt1")->visible);
        }
        if (v.openPart) {
            openCloseup(std::string(v.scene), v.n);
            EXPECT_EQ(clip(zoom + ".dr")->currentFrame(), 2);
        }
        // Each look with only its own flags set (a half-done spot shows as half done), unless
        // a later look needs no more than those.
        for (size_t i = 0; i < v.tests.size(); ++i) {
            const auto& own = v.tests[i].all;
            bool later = false;
            for (size_t j = i + 1; j < v.tests.size(); ++j) {
                bool within = true;
                for (game::Flag f : v.tests[j].all)
                    within = within && std::find(own.begin(), own.end(), f) != own.end();
                later = later || within;
            }
            if (later) continue;
            fresh();
            run("goto " + std::string(v.scene));
            for (game::Flag f : own) MyVar.*f = true;
            enter(std::string(v.scene));
            const std::string to(v.tests[i].to);
            const int want = clip(zoom)->frameOf(to) > 0 ? clip(zoom)->frameOf(to) : std::stoi(to);
            EXPECT_EQ(clip(zoom)->currentFrame(), want) << "look " << to;
        }
    }
}

// The doors: to "f10" and back, to "f9" and "f6" from the after-looks; none acts while a
// close-up holds the scene; the way back clears the open close-up values.
TEST_F(FindsFixture, DoorsMoveAtOnceAndOnlyWithNoCloseupOpen) {
    fresh();
    run("goto f3");
    MyVar.HitClip = true;  // as while a close-up zooms
    tap("scene.f10.ms");
    EXPECT_EQ(ads().currentLabel(), "f3");
    MyVar.HitClip = false;
    tap("scene.f10.ms");
    EXPECT_EQ(ads().currentLabel(), "f10");
    EXPECT_FALSE(st().inputLocked) << "no fade, no lock";
    EXPECT_FALSE(clip("Left_btn")->visible || clip("Right_btn")->visible)
        << "the side scene is left only by its own ways";
    // Stale close-up values, as a continued game may bring them.
    MyVar.TopCount = 3;
    MyVar.down_num = 1;
    tap("scene.f3");
    EXPECT_EQ(ads().currentLabel(), "f3");
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_EQ(MyVar.down_num, 0);
    EXPECT_TRUE(clip("Left_btn")->visible && clip("Right_btn")->visible);
    tap("scene.dor.d3");
    EXPECT_TRUE(st().inputLocked) << "the next close-up zooms in";
    wait(300);
    EXPECT_FALSE(st().inputLocked);
    closeCloseup();

    // The after-look doors.
    run("goto f5");
    tap("scene.dor.d1");
    wait(300);
    EXPECT_EQ(MyVar.TopCount, 1) << "before the axe, a close-up";
    closeCloseup();
    MyVar.axe1_hitted = true;
    game::spliceNumber(MyVar.marr(6), 1);
    enter("f5");
    tap("scene.dor.m1.like");
    EXPECT_EQ(ads().currentLabel(), "f9");
    MyVar.key1_hitted = true;
    game::spliceNumber(MyVar.marr(8), 4);
    run("goto f7");
    tap("scene.dor.m4.hint");
    EXPECT_EQ(ads().currentLabel(), "f6");
}

// The side scene's door names the room it leads to, and the name is drawn only: a tap on it
// reaches what lies under it, never the door.
TEST_F(FindsFixture, TheSideScenesDoorNamesItsRoomAndTheNameTakesNoTaps) {
    fresh();
    run("goto f10");
    plat::Clip* sign = clip("scene.f3.sign");
    ASSERT_NE(sign, nullptr);
    std::string title;
    for (const auto& sc : game::sceneTable())
        if (sc.label == "f3") title = std::string(sc.title);
    EXPECT_EQ(sign->text, title);
    const plat::Bounds b = sign->stageBounds();
    EXPECT_TRUE(b.x0 >= 0 && b.x1 <= static_cast<float>(st().width()) &&
                b.y1 <= static_cast<float>(st().height()))
        << "never cut off";
    const plat::Bounds door = clip("scene.f3")->stageBounds();
    EXPECT_LE(door.y1, b.y0) << "the door's own box leaves the sign out";
    tap(std::to_string((b.x0 + b.x1) / 2) + " " + std::to_string((b.y0 + b.y1) / 2));
    EXPECT_EQ(ads().currentLabel(), "f10");
    tap("scene.f3");
    EXPECT_EQ(ads().currentLabel(), "f3");
}

// The entry to "f10" acts while the flower game is not done or item 8 has not landed yet,
// tested at the click; once item 8 has landed it does nothing.
TEST_F(FindsFixture, TheMeadowDoorLetsAnInterruptedGatheringBeFinished) {
    struct Case {
        bool flower, won, acts;
    };
    for (const Case c :
         {Case{false, false, true}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.flower) + std::to_string(c.won));
        fresh();
        MyVar.flower = c.flower;
        MyVar.won_taken = c.won;
        run("goto f3");
        EXPECT_EQ(clip("scene.f10.ms")->currentFrame(), c.acts ? 1 : 2) << "its look says so";
        tap("scene.f10.ms");
        EXPECT_EQ(ads().currentLabel(), c.acts ? "f10" : "f3");
    }
    // Item 8 landing while "f3" is shown (the flower game's return) closes the door then.
    fresh();
    MyVar.flower = true;
    ads().pannalAdFun();
    EXPECT_EQ(ads().currentLabel(), "f3");
    EXPECT_EQ(clip("scene.f10.ms")->currentFrame(), 1);
    wait(1500);
    EXPECT_EQ(clip("scene.f10.ms")->currentFrame(), 2);
    tap("scene.f10.ms");
    EXPECT_EQ(ads().currentLabel(), "f3");
}

// Item 51 in close-up 6 of "f4": the close-up ends, the escape runs with input off from its
// frame 4 to 39, ends the game and shows the end screen; a game saved during the escape
// replays it on Continue.
TEST_F(FindsFixture, TheFinalDoorEndsTheGame) {
    fresh();
    openCloseup("f4", 6);
    select(51);
    tap("scene.dor.m6.dc.win_hitted.mc2");
    st().advanceTicks(12);
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_TRUE(MyVar.open25);
    // The arrows at once after the close-up ended: the escape already holds the game.
    run("tap Right_btn");
    run("tap Left_btn");
    plat::Clip* door = clip("scene.dor.m6");
    ASSERT_NE(door, nullptr);
    while (door && door->currentFrame() < 4) st().advanceTicks(1);
    EXPECT_TRUE(st().inputLocked);
    EXPECT_FALSE(clip("Left_btn")->visible || clip("Right_btn")->visible);
    run("background");  // saved during the escape
    st().advanceTicks(34);
    EXPECT_EQ(ads().currentLabel(), "f4");
    EXPECT_TRUE(st().inputLocked) << "still off at frame 38";
    run("foreground");
    st().advanceTicks(1);
    EXPECT_EQ(ads().currentLabel(), "finalpages");
    EXPECT_FALSE(st().inputLocked);
    EXPECT_TRUE(ads().gameStatus) << "allremovedfuns ran";
    EXPECT_FALSE(st().timerActive(ads().gid));

    continueGame();
    EXPECT_EQ(ads().currentLabel(), "f4");
    wait(2000);
    EXPECT_EQ(ads().currentLabel(), "finalpages") << "the escape replays";
}

// A game saved after a use and before the input-on frame of its animation: Continue leaves
// the hotspot lists as the animation would have, so what lies under a retired hotspot can
// be reached and an added hotspot opens.
TEST_F(FindsFixture, AUseSavedMidAnimationCompletesItsHotspotChangesOnContinue) {
    for (const UseSpot& r : game::useSpots()) {
        if (r.call == game::InputOnCall::None) continue;
        SCOPED_TRACE(std::string(r.name));
        fresh();
        useUntilMidAnimation(r);
        run("background");
        continueGame();
        const std::string scene(r.at.scene);
        if (r.name == "win_hitted") {
            wait(2000);
            EXPECT_EQ(ads().currentLabel(), "finalpages");
            continue;
        }
        EXPECT_EQ(ads().currentLabel(), scene);
        if (r.call == game::InputOnCall::RetireAndEnd) {
            EXPECT_FALSE(listed(scene, r.hotspot));
            EXPECT_EQ(MyVar.TopCount, 0) << "the ended close-up does not reopen";
            EXPECT_FALSE(MyVar.HitClip);
            EXPECT_EQ(clip("scene.dor.m" + std::to_string(r.hotspot))->currentLabel(), "end");
        } else {
            EXPECT_TRUE(listed(scene, r.hotspot));
            tap("scene.dor.d" + std::to_string(r.hotspot));
            wait(300);
            EXPECT_EQ(MyVar.TopCount, r.hotspot) << "the added hotspot opens";
        }
    }
    // What the stale hotspots would have covered: the only item 7, and the only way in.
    fresh();
    useUntilMidAnimation(game::useSpots()[4]);  // ookroap_hitted
    run("background");
    continueGame();
    tap("scene.dor.m3.wood_taken.pt1");
    EXPECT_TRUE(MyVar.wood_taken);
    fresh();
    for (const UseSpot& r : game::useSpots())
        if (r.name == "axe1_hitted") useUntilMidAnimation(r);
    run("background");
    continueGame();
    tap("scene.dor.m1.like");
    EXPECT_EQ(ads().currentLabel(), "f9");
    // An added close-up already retired by its own condition is not added again.
    fresh();
    for (const UseSpot& r : game::useSpots())
        if (r.name == "grt_hitted") useUntilMidAnimation(r);
    MyVar.less_taken = true;
    run("background");
    continueGame();
    EXPECT_FALSE(listed("f9", 3));
}

// The pause panel: its button beside the settings button slides it in under the lock; the
// clocks stand while it is open, the settings stay shut, and its close button resumes.
TEST_F(FindsFixture, PausePanelHoldsTheGame) {
    fresh();
    wait(2000);
    tap("pause_btn");
    tap("pause_btn");
    EXPECT_TRUE(st().inputLocked);
    wait(500);
    EXPECT_EQ(clip("menubg")->y, 0.0f);
    EXPECT_FALSE(st().inputLocked);
    const int32_t secs = ads().timerunss;
    const double left = ads().timeCnt;
    wait(5000);
    EXPECT_EQ(ads().timerunss, secs);
    EXPECT_EQ(ads().timeCnt, left);
    EXPECT_NE(st().hitTest({clip("mute_btn")->x + 30, clip("mute_btn")->y + 20}), clip("mute_btn"))
        << "covered by the pause panel";
    tap("menubg.close_btn");
    wait(500);
    EXPECT_EQ(clip("menubg")->y, -590.0f);
    EXPECT_FALSE(st().inputLocked);
    wait(2000);
    EXPECT_GT(ads().timerunss, secs);
    tap("mute_btn");
    wait(300);
    EXPECT_EQ(clip("mute_bg")->y, 0.0f) << "the settings open again";
    run("tap pause_btn");
    wait(600);
    EXPECT_EQ(clip("menubg")->y, -590.0f) << "one panel at a time";
}

}  // namespace
