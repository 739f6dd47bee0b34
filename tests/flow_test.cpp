// Start-up, menu, instructions, scene walk and play again, played through the game.
#include <algorithm>

#include "game/content/scene_map.h"
#include "game/content/scenes.h"
#include "game/shell/not_built.h"
#include "game/state/bounds.h"
#include "game_fixture.h"
#include "host/store.h"

using game::MyVar;

// The splash holds on its frame 1 for 5000 ms, so the checks at 4990 and 5010 ms sit on either
// side of that limit. From frame 2, 247 ticks reach frame 249 and one more reaches frame 250,
// which moves the root on to the menu.
TEST_F(GameFixture, SplashWaitsThenLeadsToTheMenu) {
    EXPECT_EQ(ads().currentFrame(), 1);
    wait(4990);
    EXPECT_EQ(clip("splash")->currentFrame(), 1);
    wait(20);
    EXPECT_EQ(clip("splash")->currentFrame(), 2) << "plays on at 5000 ms";
    st().advanceTicks(247);
    EXPECT_EQ(ads().currentFrame(), 1) << "still on the splash before its frame 250";
    st().advanceTicks(1);
    EXPECT_EQ(ads().currentLabel(), "playpage");
    EXPECT_FALSE(clip("loadbtn")->visible) << "no saved game on a fresh store";
    EXPECT_FALSE(clip("BlackTween1")->visible);
}

// Follows one press of Play up to the running game: the lock and the button sound come at once,
// the instructions show within 400 ms, and the press of Next starts the game state before the
// scene itself appears.
TEST_F(GameFixture, PlayFadesToInstructionsAndNextWaits800ms) {
    toMenu();
    tap("play_btn");
    EXPECT_TRUE(st().inputLocked);
    EXPECT_EQ(audio().plays().back().name, "button");
    tap("play_btn");  // a second press while locked does nothing
    wait(400);
    EXPECT_EQ(ads().currentLabel(), "instrcutionpage");
    // Next is dead until 800 ms after arrival.
    tap("next_btn");
    EXPECT_EQ(ads().currentLabel(), "instrcutionpage");
    // The button is dead because its press handler is not attached yet, so the tap above finds
    // nothing to run and cannot be remembered for later.
    EXPECT_FALSE(clip("next_btn")->hasPress("nxtpage"));
    wait(800);
    EXPECT_TRUE(clip("next_btn")->hasPress("nxtpage"));
    EXPECT_FALSE(clip("BlackTween1")->visible);
    tap("next_btn");
    // These values are set by the press itself; the scene, its timers and the scene number are
    // checked only after the wait, once the fade has led to "main".
    EXPECT_TRUE(ads().gametimeStart);
    EXPECT_EQ(ads().timeCnt, 480);
    EXPECT_EQ(MyVar.bgf, 2);
    wait(1000);
    EXPECT_EQ(ads().currentLabel(), "main");
    EXPECT_TRUE(ads().once);
    EXPECT_TRUE(st().timerActive(ads().gid));
    EXPECT_TRUE(st().timerActive(ads().tInt));
    EXPECT_EQ(MyVar.lastFrame, 4);
    // Before the first tick of the clock the text has no leading zeros; after a tick it takes the
    // form "00:01".
    EXPECT_EQ(clip("tmt.timer_txt")->text, "0:0");
}

// Every scene with arrows is entered afresh for each direction, because the tap leaves it. Rows
// with no left neighbour are skipped.
TEST_F(GameFixture, ArrowsFollowTheSceneMap) {
    newGame();
    for (const auto& link : game::kSceneMap) {
        if (link.left.empty()) continue;
        for (bool left : {true, false}) {
            run("goto " + std::string(link.label));
            ASSERT_EQ(ads().currentFrame(), link.frame);
            tap(left ? "Left_btn" : "Right_btn");
            EXPECT_TRUE(st().inputLocked);
            // The scene has already changed 200 ms after the tap while the fade still runs; the
            // lock must last past that point and be gone at 800 ms in total.
            wait(200);
            EXPECT_EQ(ads().currentLabel(), left ? link.left : link.right)
                << "from " << link.label << (left ? " left" : " right");
            EXPECT_TRUE(st().inputLocked) << "the fade keeps input off";
            wait(600);
            EXPECT_FALSE(st().inputLocked);
            EXPECT_FALSE(clip("BlackTween1")->visible);
            // The black clip is hidden at the end of the fade with its alpha back at 1.
            EXPECT_EQ(clip("BlackTween1")->alpha, 1.0f);
        }
    }
}

// Each arrow names the room it leads to (a name of two words on two lines), its name takes no
// tap: a tap on the name reaches whatever lies under it, never the arrow; and an open examine
// view covers no name.
TEST_F(GameFixture, ArrowsNameTheirRoomsAndTheNamesTakeNoTaps) {
    newGame();
    auto title = [](std::string_view label) {
        for (const auto& s : game::sceneTable())
            if (s.label == label) {
                // The arrow shows each word on its own line, so the expected title gets a line
                // break wherever the table has a space.
                std::string t(s.title);
                std::replace(t.begin(), t.end(), ' ', '\n');
                return t;
            }
        // A label absent from the table gives an empty title, which then fails the comparison
        // against any arrow that shows a name.
        return std::string();
    };
    // Where the examine view's board lies, opened once.
    run("give 3");
    wait(1500);
    run("item 3");
    wait(1000);
    ASSERT_NE(clip("panel"), nullptr);
    ASSERT_GT(clip("panel")->currentFrame(), 1);
    // The bounds are kept as a value, since the panel is closed again before the scenes are
    // walked.
    const plat::Bounds board = clip("panel")->stageBounds();
    ASSERT_FALSE(board.empty);
    run("tap panel.close_btn");
    wait(1000);
    for (const auto& link : game::kSceneMap) {
        if (link.left.empty()) continue;
        run("goto " + std::string(link.label));
        for (bool left : {true, false}) {
            const std::string arrow = left ? "Left_btn" : "Right_btn";
            plat::Clip* name = clip(arrow + ".room");
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text, title(left ? link.left : link.right)) << link.label;
            const plat::Bounds b = name->stageBounds();
            // The hit may be a child of the arrow, so the loop climbs through all parents; a hit
            // on nothing ends it at once and passes.
            for (plat::Clip* h = st().hitTest({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}); h;
                 h = h->parent())
                EXPECT_NE(h, clip(arrow)) << link.label << ": the name took the tap";
            // Two boxes are apart when one lies wholly beyond the other on either axis. Touching
            // edges count as apart: a name starting at x 500 beside a board ending at 500 passes.
            EXPECT_TRUE(b.x1 <= board.x0 || b.x0 >= board.x1 || b.y1 <= board.y0 ||
                        b.y0 >= board.y1)
                << link.label << ": " << arrow << "'s name " << b.x0 << ".." << b.x1
                << " lies under the examine board " << board.x0 << ".." << board.x1;
        }
    }
}

// The second and third taps come about 100 and 400 ms after the first, inside the 800 ms for which
// a scene change keeps input off. Only the first may count, so the walk ends at "f1".
TEST_F(GameFixture, PressesDuringASceneChangeAreIgnored) {
    newGame();
    tap("Left_btn");
    wait(100);
    tap("Left_btn");
    wait(300);
    tap("Right_btn");
    wait(1000);
    EXPECT_EQ(ads().currentLabel(), "f1");
}

TEST_F(GameFixture, DownOfTheRootStaysAndDeselects) {
    newGame();
    run("give 2");
    wait(1500);
    tap("pannals.content.md2");
    ASSERT_EQ(clip("pannals.content.md2")->currentFrame(), 2);
    // Down has no scene to return to from "main", yet it still puts the selected item back to
    // frame 1, at once and without waiting for any fade.
    tap("Down_btn");
    EXPECT_EQ(clip("pannals.content.md2")->currentFrame(), 1);
    wait(800);
    EXPECT_EQ(ads().currentLabel(), "main");
    EXPECT_FALSE(st().inputLocked);
}

TEST_F(GameFixture, SideSceneHidesThePanelAndF3ShowsItAgain) {
    newGame();
    run("goto f10");
    EXPECT_FALSE(clip("pannals")->visible);
    EXPECT_EQ(MyVar.lastFrame, 14);
    run("goto f3");
    EXPECT_TRUE(clip("pannals")->visible);
}

// Item 5 marks the old game throughout: it must survive Play, a save from the instructions and a
// restart, and must be gone once Next has been pressed.
TEST_F(GameFixture, PlayKeepsTheSavedGameUntilNextStartsANewOne) {
    newGame();
    run("give 5");
    wait(1500);
    run("background");
    ASSERT_GT(MyVar.so->size(), 0u);
    run("restart");
    toMenu();
    EXPECT_TRUE(clip("loadbtn")->visible);
    tap("play_btn");  // the wrong button
    EXPECT_GT(MyVar.so->size(), 0u);
    wait(1000);
    ASSERT_EQ(ads().currentLabel(), "instrcutionpage");
    run("background");  // leaving from the instructions loses nothing
    run("restart");
    toMenu();
    ASSERT_TRUE(clip("loadbtn")->visible);
    tap("loadbtn");
    EXPECT_EQ(MyVar.lastFrame, 4);
    EXPECT_EQ(ads().array, std::vector<int32_t>{5});

    // Next is where the new game begins: from then on the old one is gone.
    run("restart");
    toMenu();
    tap("play_btn");
    wait(1000);
    tap("next_btn");
    // The store is emptied by the press of Next itself, so this is checked before the wait that
    // lets the scene appear.
    EXPECT_EQ(MyVar.so->size(), 0u);
    EXPECT_TRUE(MyVar.so->keys().empty());
    wait(1000);
    run("background");
    run("restart");
    toMenu();
    tap("loadbtn");
    EXPECT_TRUE(ads().array.empty()) << "the new game was saved, not the old one";
}

TEST_F(GameFixture, ExitDialogClosesWithTheKeyThatOpenedIt) {
    toMenu();
    for (const char* key : {"Back", "Escape"}) {
        run(std::string("key ") + key);
        ASSERT_TRUE(clip("exitDlg")->visible) << key;
        run(std::string("key ") + key);
        EXPECT_FALSE(clip("exitDlg")->visible) << key;
    }
    // The two keys are interchangeable: Back opens the dialog here and Escape closes it.
    run("key Back");
    run("key Escape");
    EXPECT_FALSE(clip("exitDlg")->visible);
    tap("play_btn");  // the menu takes taps again
    EXPECT_TRUE(st().inputLocked);
    EXPECT_EQ(g().platform().lifecycle->quitRequested(), false);
}

TEST_F(GameFixture, PlayAgainResetsAndOffersNoContinue) {
    newGame();
    // 61 seconds carry the clock past a minute, giving "01:01"; the total on the end screen is
    // then 61 * 7 = 427.
    wait(61000);
    ASSERT_EQ(ads().min + ":" + ads().sec, "01:01");
    // One flag from each of several groups is set, so that a group left out of the reset shows up
    // in the checks after again_btn.
    MyVar.key1_taken = MyVar.puzzlesolved3 = MyVar.open26 = MyVar.seen_2 = MyVar.flower = true;
    ads().MarrSpliceFun1(2);
    MyVar.HitClip = true;
    ads().allremovedfuns();
    EXPECT_FALSE(st().timerActive(ads().gid));
    EXPECT_FALSE(clip("Left_btn")->hasPress("Left_btnFun"));
    run("goto finalpages");
    EXPECT_EQ(clip("total_txt")->text, std::to_string(61 * 7));
    run("background");  // a finished game is still saved
    ASSERT_GT(MyVar.so->size(), 0u);
    tap("again_btn");
    EXPECT_EQ(ads().currentLabel(), "playpage");
    EXPECT_FALSE(clip("loadbtn")->visible);
    EXPECT_EQ(MyVar.so->size(), 0u);
    EXPECT_FALSE(MyVar.key1_taken || MyVar.puzzlesolved3 || MyVar.open26 || MyVar.seen_2 ||
                 MyVar.flower);
    EXPECT_EQ(plat::toDisplay(MyVar.marr(1)), "[\"\", 1, 2, 3, 4]");
    EXPECT_TRUE(MyVar.HitClip) << "reset_fun leaves HitClip to the next first entry";
    EXPECT_EQ(ads().score, 0);
    EXPECT_EQ(ads().min + ":" + ads().sec, "01:01") << "the finished game's clock text stays";
    EXPECT_TRUE(ads().gameStatus) << "true until Next";
    // The next game clears HitClip at its first entry and shows the old clock until it ticks.
    tap("play_btn");
    wait(1000);
    tap("next_btn");
    wait(1000);
    EXPECT_FALSE(MyVar.HitClip);
    EXPECT_EQ(clip("tmt.timer_txt")->text, "01:01");
    wait(1000);
    // The count restarts from zero: the first tick replaces the old "01:01" with "00:01" instead
    // of going on to "01:02".
    EXPECT_EQ(clip("tmt.timer_txt")->text, "00:01");
}

TEST(StateStore, HotspotNumbersAreCutFromPositionOne) {
    struct Case {
        plat::List list;
        int32_t n;
        std::string after;
    };
    // Position 0 holds an empty string that must stay, even when the number to cut is 0. A number
    // not in the list changes nothing. With 5, 5, 6 the first 5 is cut, the second moves into its
    // place and is passed over, so one 5 remains.
    const Case cases[] = {
        {game::MyVarT::startList(1), 2, "[\"\", 1, 3, 4]"},
        {game::MyVarT::startList(3), 7, "[\"\", 1, 2, 3]"},
        {{plat::Value(""), 5, 5, 6}, 5, "[\"\", 5, 6]"},  // the moved-up element is not looked at
        {{plat::Value("")}, 0, "[\"\"]"},
    };
    for (const auto& c : cases) {
        plat::List l = c.list;
        game::spliceNumber(l, c.n);
        EXPECT_EQ(plat::toDisplay(l), c.after);
    }
}

TEST(StateStore, ResetRestoresListsAndFlags) {
    game::MyVarT m;
    m.marr(5) = {plat::Value("")};
    m.win_taken = m.open1 = true;
    m.lastFrame = 9;
    m.bgf = 2;
    m.HitClip = true;
    m.reset_fun();
    // The lists are numbered from 1, and the loop takes their count from the content bounds, so a
    // list added there is checked too.
    for (int n = 1; n <= static_cast<int>(game::contentBounds().lists.size()); ++n)
        EXPECT_EQ(m.marr(n), game::MyVarT::startList(n));
    EXPECT_FALSE(m.win_taken || m.open1);
    EXPECT_EQ(m.lastFrame, 0);
    EXPECT_EQ(m.bgf, 1);
    EXPECT_TRUE(m.HitClip);
}

TEST_F(GameFixture, BackKeyOnTheMenuOffersTheExitDialog) {
    toMenu();
    EXPECT_FALSE(clip("exitDlg")->visible);
    run("key Escape");
    ASSERT_TRUE(clip("exitDlg")->visible);
    tap("exitDlg.okBtn");
    EXPECT_TRUE(g().platform().lifecycle->quitRequested());
    EXPECT_EQ(MyVar.so->size(), 0u) << "nothing is saved on this path";
}

TEST_F(GameFixture, InputLockClipsBracketTheirAnimation) {
    toMenu();
    plat::Clip& lock = *clip("lockClip");
    EXPECT_FALSE(lock.mouseEnabled);
    lock.gotoAndPlay(2);
    EXPECT_TRUE(st().inputLocked);
    // Playing from frame 2, six ticks reach frame 8 with input still off, and the seventh reaches
    // frame 9, which gives it back. Five more ticks would pass frame 10 if the clip did not stop
    // there.
    st().advanceTicks(6);
    EXPECT_EQ(lock.currentFrame(), 8);
    EXPECT_TRUE(st().inputLocked);
    st().advanceTicks(1);
    EXPECT_FALSE(st().inputLocked);
    st().advanceTicks(5);
    EXPECT_EQ(lock.currentFrame(), 10);
    EXPECT_TRUE(clip("unlockClip")->mouseEnabled && clip("unlockClip")->mouseChildren);
}

TEST_F(GameFixture, SavingWorksOnEveryProcessorArchitecture) {
    // The life-cycle handlers are subscribed whatever the processor: a desktop game saves.
    ASSERT_NE(g().platform().lifecycle->architecture(), "ARM");
    newGame();
    // The store must hold data after a key press, with no "background" command given in this test.
    run("key A");
    EXPECT_GT(MyVar.so->size(), 0u);
}

TEST_F(GameFixture, EveryClipDefinitionHasANameOfItsOwn) {
    EXPECT_EQ(st().library().refused(), 0u) << "two definitions share a name";
}

TEST_F(GameFixture, OperationsNotBuiltYetSaySoOnce) {
    newGame();
    testing::internal::CaptureStderr();
    game::notBuiltYet(ads(), "walkOnWater (a later feature)");
    game::notBuiltYet(ads(), "walkOnWater (a later feature)");
    const std::string said = testing::internal::GetCapturedStderr();
    // The whole error output is compared, so a second line from the repeated call would fail the
    // test.
    EXPECT_EQ(said, "escape: walkOnWater (a later feature): not built yet\n");
}

TEST(SceneMap, OneSceneStartsTheGameAndSideScenesHaveNoArrows) {
    int first = 0;
    for (const auto& s : game::kSceneMap) {
        SCOPED_TRACE(std::string(s.label));
        first += s.entry.first ? 1 : 0;
        if (s.entry.side) {
            EXPECT_TRUE(s.left.empty() && s.right.empty());
        }
        // Each arrow target must be the label of some row in the map; an empty one means no arrow
        // and is skipped.
        for (auto to : {s.left, s.right}) {
            if (to.empty()) continue;
            EXPECT_TRUE(std::any_of(game::kSceneMap.begin(), game::kSceneMap.end(),
                                    [&](const auto& o) { return o.label == to; }))
                << "an arrow leads to " << to;
        }
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(game::firstScene().label, "main");
}
