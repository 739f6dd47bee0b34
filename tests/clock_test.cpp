// The play clock, the advertising countdown and its breaks, sound, and the settings panels.
#include <algorithm>
#include <functional>
#include <limits>

#include "game_fixture.h"

using game::MyVar;

namespace {
// Loop count the tune must be started with: the largest signed 32-bit integer, so for practical
// purposes it repeats until something stops it.
constexpr int kEndless = 2147483647;
}

// Base of the tests below. Time moves in two ways: wait() takes milliseconds and drives clock,
// countdown and slides, while advanceTicks() steps clip animation frame by frame. Clips are looked
// up by path at each use, so a helper reads the clip that is on the stage at that moment.
struct ClockFixture : GameFixture {
    std::string shownClock() { return clip("tmt.timer_txt")->text; }
    // Opens the panel by its button and waits 300 ms, past the 200 ms slide, so the input lock is
    // off again when the caller taps a switch. A failed assertion here leaves the helper, not the
    // calling test.
    void openSettings() {
        tap("mute_btn");
        wait(300);
        ASSERT_EQ(clip("mute_bg")->y, 0.0f);
    }
    // Ticks until the break clip has left "adv" (its animation runs to its end).
    void finishBreak() {
        // The bound of 300 ticks turns an animation that never leaves "adv" into a failed
        // assertion below instead of an endless loop.
        for (int i = 0; i < 300 && clip("nMc")->currentLabel() == "adv"; ++i) st().advanceTicks(1);
        ASSERT_NE(clip("nMc")->currentLabel(), "adv");
    }
};

// Sixty counted seconds at 7 points make 420. The second half sets the clock to 5999 s, so one
// more second gives 6000 s, shown as 100:00: minutes grow a third digit and do not roll over into
// hours.
TEST_F(ClockFixture, ClockShowsMinutesAndSecondsAndScores7PerSecond) {
    newGame();
    wait(59000);
    EXPECT_EQ(shownClock(), "00:59");
    wait(1000);
    EXPECT_EQ(shownClock(), "01:00");
    EXPECT_EQ(ads().score, 420);
    ads().timerunss = 100 * 60 - 1;
    wait(1000);
    EXPECT_EQ(shownClock(), "100:00");
}

// Both values must stick at the 32-bit maximum. The clock gets there in the first second; the
// score goes from max - 10 to max - 3, and the next 7 points are cut to the 3 that fit. So scoring
// goes on after the clock is full. The text follows from 2147483647 = 35791394 * 60 + 7.
TEST_F(ClockFixture, ClockAndScoreStopAtTheTopOfTheirRange) {
    newGame();
    ads().timerunss = std::numeric_limits<int32_t>::max() - 1;
    ads().score = std::numeric_limits<int32_t>::max() - 10;
    wait(3000);  // would overflow both; the sanitizer build aborts on that
    EXPECT_EQ(ads().timerunss, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ads().score, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(shownClock(), "35791394:07");
}

// Walks one running game through every holding state in the table. While held, clock, score,
// countdown and its text must stay as they were; once released, exactly two seconds must count in
// two seconds.
TEST_F(ClockFixture, NoSecondCountsWhileTheGameIsHeld) {
    // A holding state as a pair of actions. off must fully undo on, because the rows share one
    // game and a leftover hold would make the next row fail.
    struct Hold {
        const char* what;
        std::function<void(ClockFixture&)> on, off;
    };
    // Some rows go through the real commands and taps, others set the flag or frame directly,
    // which tests the hold itself without the play that leads to it.
    const Hold holds[] = {
        {"background", [](ClockFixture& f) { f.run("background"); },
         [](ClockFixture& f) { f.run("foreground"); }},
        {"settings panel", [](ClockFixture& f) { f.tap("mute_btn"); },
         [](ClockFixture& f) { f.tap("mute_bg.cls"); }},
        {"offline notice", [](ClockFixture&) { MyVar.monVal = true; },
         [](ClockFixture&) { MyVar.monVal = false; }},
        {"hint offer", [](ClockFixture&) { MyVar.Hint_clicked = true; },
         [](ClockFixture&) { MyVar.Hint_clicked = false; }},
        {"advertising break", [](ClockFixture& f) { f.clip("nMc")->gotoAndStop("adv"); },
         [](ClockFixture& f) { f.clip("nMc")->gotoAndStop(1); }},
        {"finished game", [](ClockFixture& f) { f.ads().gameStatus = true; },
         [](ClockFixture& f) { f.ads().gameStatus = false; }},
    };
    newGame();
    wait(2000);
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.what);
        // Taken afresh for each row, since the two seconds counted after the previous row have
        // moved all of these values.
        const int32_t secs = ads().timerunss, score = ads().score;
        const double left = ads().timeCnt;
        const std::string countdown = clip("txt1")->text;
        h.on(*this);
        wait(3000);
        EXPECT_EQ(ads().timerunss, secs);
        EXPECT_EQ(ads().score, score);
        EXPECT_EQ(ads().timeCnt, left);
        EXPECT_EQ(clip("txt1")->text, countdown);
        // Closing the settings panel clears its pause flag at the tap, not at the end of the 800
        // ms slide, so that row too gets its full two seconds.
        h.off(*this);
        wait(2000);
        EXPECT_EQ(ads().timerunss, secs + 2);
        EXPECT_EQ(ads().timeCnt, left - 2);
        EXPECT_EQ(clip("txt1")->text, plat::formatNumber(left - 2));
    }
}

// The countdown says what it counts once it runs, and neither it nor its mark takes a tap.
TEST_F(ClockFixture, TheCountdownIsMarkedAsTheAdvertisingBreaksAndTakesNoTaps) {
    newGame();
    wait(1000);
    ASSERT_FALSE(clip("txt1")->text.empty());
    EXPECT_TRUE(clip("adIn")->visible);
    for (const char* path : {"adIn", "txt1"}) {
        // The probe is the middle of the clip's bounds. The loop then climbs from the clip that
        // was hit through its parents, so a hit on a child of the mark or the text counts as a hit
        // on it.
        const plat::Bounds b = clip(path)->stageBounds();
        for (plat::Clip* h = st().hitTest({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}); h;
             h = h->parent())
            EXPECT_NE(h, clip(path)) << path;
    }
}

// The countdown reloads to 480 in the same second that opens the break, stands still during it and
// runs again afterwards. The first round starts from the value found, the later ones from a full
// 480.
TEST_F(ClockFixture, ABreakComesEvery480CountedSeconds) {
    newGame();
    const double left = ads().timeCnt;  // Next started it at 480, it may have ticked once
    ASSERT_GE(left, 479);
    // Stops one second short: from 480 this waits 479 s, from 479 it waits 478 s, and both leave 1
    // on the countdown with no break yet.
    wait((left - 1) * 1000);
    EXPECT_EQ(ads().timeCnt, 1);
    EXPECT_NE(clip("nMc")->currentLabel(), "adv");
    wait(1000);
    EXPECT_EQ(clip("nMc")->currentLabel(), "adv");
    EXPECT_EQ(ads().timeCnt, 480);
    for (int n = 2; n <= 3; ++n) {
        SCOPED_TRACE(n);
        finishBreak();
        EXPECT_EQ(ads().timeCnt, 480) << "nothing counts during the break";
        // A full 480 less 479 counted seconds leaves 1; the single second after it must open the
        // break.
        wait(479000);
        EXPECT_EQ(ads().timeCnt, 1);
        EXPECT_NE(clip("nMc")->currentLabel(), "adv");
        wait(1000);
        EXPECT_EQ(clip("nMc")->currentLabel(), "adv");
    }
}

// Starting the countdown again must replace the running timer. With two timers alive, three
// seconds would take 6 off the value, and with three they would take 9.
TEST_F(ClockFixture, OnlyOneCountdownRuns) {
    newGame();
    ads().initAds();
    ads().clocks.startCountdown();
    // Read after the extra starts, because a start may set the value anew; what matters is the
    // rate from here on.
    double left = ads().timeCnt;
    wait(3000);
    EXPECT_EQ(ads().timeCnt, left - 3);
    // Continue in a process whose countdown is still running.
    run("background");
    // Coming back to the front and then loading from the play page are further places where a
    // second timer could be added to the one still running.
    run("foreground");
    run("goto playpage");
    ASSERT_TRUE(clip("loadbtn")->visible);
    tap("loadbtn");
    left = ads().timeCnt;
    wait(5000);
    EXPECT_EQ(ads().timeCnt, left - 5);
    // With the finished flag set, initAds must leave no active timer behind in tInt.
    ads().gameStatus = true;
    ads().initAds();
    EXPECT_FALSE(st().timerActive(ads().tInt)) << "a finished game stops it";
}

// With effects off, playSound must return without starting anything and without stopping anything:
// both the list of plays and the count of stop-all calls stay put while the tune runs on.
TEST_F(ClockFixture, EffectsOffLeavesTheMusicAlone) {
    newGame();
    ASSERT_TRUE(audio().isPlaying("bgSound"));
    openSettings();
    tap("mute_bg.e_snd");
    EXPECT_EQ(clip("mute_bg.e_snd")->currentFrame(), 2);
    // Counted after the switch was pressed, so whatever the press itself did to the sound is not
    // held against playSound.
    const size_t plays = audio().plays().size();
    const int stops = audio().stopAllCount();
    ads().playSound("Button");
    ads().playSound("object");
    EXPECT_EQ(audio().plays().size(), plays);
    EXPECT_TRUE(audio().isPlaying("bgSound"));
    EXPECT_EQ(audio().stopAllCount(), stops);
    tap("mute_bg.e_snd");
    EXPECT_EQ(clip("mute_bg.e_snd")->currentFrame(), 1);
    ads().playSound("click");
    EXPECT_EQ(audio().plays().back().name, "click");
}

// The music switch silences effects as well, and switching it on again starts the tune anew. The
// trip to the background in between checks that the return respects the switch.
TEST_F(ClockFixture, MusicSwitchStopsEverySoundAndRestartsTheTune) {
    newGame();
    openSettings();
    // Started just before the switch is pressed, so that there is an effect for the stop to cut.
    ads().playSound("click");
    tap("mute_bg.bg_snd");
    EXPECT_EQ(clip("mute_bg.bg_snd")->currentFrame(), 2);
    EXPECT_TRUE(audio().playing().empty()) << "the effect is cut too";
    run("background");
    run("foreground");
    EXPECT_TRUE(audio().playing().empty()) << "switched off: the front brings no music";
    // Id of the last play so far. The tune found after switching on must have a higher one, which
    // rules out an old instance playing on.
    const int before = audio().plays().back().id;
    tap("mute_bg.bg_snd");
    EXPECT_EQ(clip("mute_bg.bg_snd")->currentFrame(), 1);
    const plat::TestAudio::Play& tune = audio().plays().back();
    EXPECT_EQ(tune.name, "bgSound");
    EXPECT_EQ(tune.loops, kEndless);
    EXPECT_GT(tune.id, before) << "a new instance, from its start";
    EXPECT_TRUE(audio().isPlaying("bgSound"));
}

// Going to the background silences everything in every case. On return the tune starts once if
// nothing in the table forbids it, and the settings panel or a break, though they hold the clock,
// do not forbid it.
TEST_F(ClockFixture, ReturnToTheFrontRestartsTheMusicUnlessHeld) {
    struct Case {
        const char* what;
        std::function<void(ClockFixture&, bool)> set;
        bool music;
    };
    // The first row is the control with no hold at all; the flag at the end of a row says whether
    // music is expected on return.
    const Case cases[] = {
        {"nothing", [](ClockFixture&, bool) {}, true},
        {"music off", [](ClockFixture& f, bool on) { f.ads().bg_mut = on; }, false},
        {"offline notice",
         [](ClockFixture& f, bool on) {
             // Still offline on return: the check that the return runs holds the game.
             auto& net = dynamic_cast<plat::TestNetwork&>(*f.g().platform().network);
             net.setInterfaces(std::vector<plat::NetInterface>{{"wlan0", !on, false}});
             MyVar.monVal = on;
         },
         false},
        {"hint offer", [](ClockFixture&, bool on) { MyVar.Hint_clicked = on; }, false},
        {"settings panel", [](ClockFixture& f, bool on) { f.ads().gametimePause = on; }, true},
        {"advertising break",
         [](ClockFixture& f, bool on) { f.clip("nMc")->gotoAndStop(on ? 2 : 1); }, true},
    };
    newGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(*this, true);
        run("background");
        EXPECT_TRUE(audio().playing().empty());
        const size_t plays = audio().plays().size();
        run("foreground");
        EXPECT_EQ(audio().isPlaying("bgSound"), c.music);
        if (c.music) {
            // Exactly one new play: two would mean that two parts of the return each started the
            // tune.
            ASSERT_EQ(audio().plays().size(), plays + 1);
            EXPECT_EQ(audio().plays().back().name, "bgSound");
        }
        c.set(*this, false);
        // Asks for the music again once the hold is gone. Where the tune already plays this must
        // not add a second copy, and where it was held back this must start it, so the count is 1
        // in every row.
        ads().soundFun_new();
        const auto& now = audio().playing();
        ASSERT_EQ(std::count_if(now.begin(), now.end(),
                                [](const auto& p) { return p.name == "bgSound"; }),
                  1)
            << "the tune never plays twice over";
    }
}

// Three calls with two unknown names give two warnings and two lines of error output, as the
// second "Bang" is silent. What was playing before must play on.
TEST_F(ClockFixture, AnUnknownEffectPlaysNothingAndWarnsOncePerName) {
    newGame();
    const size_t playing = audio().playing().size();
    testing::internal::CaptureStderr();
    ads().playSound("Bang");
    ads().playSound("Bang");
    ads().playSound("Pop");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(audio().warnings(), (std::vector<std::string>{"Bang", "Pop"}));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(audio().playing().size(), playing);
    EXPECT_TRUE(audio().isPlaying("bgSound"));
}

// Switches turned off are not carried through a restart and Continue: flags, switch frames and
// actual sound must all be back on together.
TEST_F(ClockFixture, SoundIsOnAgainAfterContinue) {
    newGame();
    openSettings();
    tap("mute_bg.bg_snd");
    tap("mute_bg.e_snd");
    ASSERT_TRUE(ads().bg_mut && ads().ef_mut);
    run("background");
    run("restart");
    toMenu();
    tap("loadbtn");
    ASSERT_EQ(ads().currentLabel(), "main");
    EXPECT_FALSE(ads().bg_mut || ads().ef_mut);
    EXPECT_TRUE(audio().isPlaying("bgSound"));
    EXPECT_EQ(clip("mute_bg.bg_snd")->currentFrame(), 1);
    EXPECT_EQ(clip("mute_bg.e_snd")->currentFrame(), 1);
    ads().playSound("object");
    EXPECT_EQ(audio().plays().back().name, "object");
}

// The slide in takes 200 ms and the slide out 800 ms, with input locked throughout. The checks one
// millisecond before each end pin both durations.
TEST_F(ClockFixture, SettingsPanelSlidesInAndOutUnderTheLock) {
    newGame();
    tap("mute_btn");
    EXPECT_TRUE(ads().gametimePause && ads().mutStart);
    EXPECT_TRUE(st().inputLocked);
    wait(199);
    EXPECT_TRUE(st().inputLocked);
    EXPECT_LT(clip("mute_bg")->y, 0.0f);
    wait(1);
    EXPECT_EQ(clip("mute_bg")->x, 0.0f);
    EXPECT_EQ(clip("mute_bg")->y, 0.0f);
    EXPECT_FALSE(st().inputLocked);
    EXPECT_TRUE(clip("mute_bg.rateBtn")->hasPress("rateFun"));
    // Open: a second press does nothing.
    tap("mute_btn");
    plat::PointerEvent press;
    // Calls the handler directly as well, since the open panel could swallow the tap and so hide a
    // missing guard.
    ads().mutefun(press);
    EXPECT_EQ(st().tweenCount(), 0u);
    EXPECT_FALSE(st().inputLocked);

    tap("mute_bg.cls");
    EXPECT_EQ(clip("mute_bg.cls")->currentFrame(), 2);
    // The pause ends at the tap on close, while the lock lasts until the panel is off the stage.
    EXPECT_FALSE(ads().gametimePause || ads().mutStart);
    EXPECT_TRUE(st().inputLocked);
    wait(799);
    EXPECT_TRUE(st().inputLocked);
    wait(1);
    EXPECT_EQ(clip("mute_bg")->x, 0.0f);
    EXPECT_EQ(clip("mute_bg")->y, -650.0f);
    EXPECT_FALSE(st().inputLocked);
    tap("mute_btn");
    EXPECT_TRUE(ads().mutStart) << "opens again once closed";
}

// The two pairs of switches show one state: whichever pair switched it, the other shows it
// the next time it is seen, and pressing it acts on what it shows.
TEST_F(ClockFixture, BothPairsOfSwitchesShowTheSameState) {
    newGame();
    // Frames of a pair as (music, effects), where 1 shows on and 2 shows off.
    auto frames = [this](const std::string& pair) {
        return std::make_pair(clip(pair + ".bg_snd")->currentFrame(),
                              clip(pair + ".e_snd")->currentFrame());
    };
    tap("pause_btn");
    wait(500);
    tap("menubg.sounds.bg_snd");
    tap("menubg.sounds.e_snd");
    ASSERT_TRUE(ads().bg_mut && ads().ef_mut);
    tap("menubg.close_btn");
    wait(500);
    openSettings();
    EXPECT_EQ(frames("mute_bg"), std::make_pair(2, 2)) << "the settings panel shows both off";
    tap("mute_bg.bg_snd");
    EXPECT_FALSE(ads().bg_mut) << "its music switch, showing off, turns the music on";
    EXPECT_TRUE(audio().isPlaying("bgSound"));
    tap("mute_bg.cls");
    // Sits out the 800 ms slide; until it ends the input lock would swallow the tap on the pause
    // button.
    wait(800);
    tap("pause_btn");
    wait(500);
    EXPECT_EQ(frames("menubg.sounds"), std::make_pair(1, 2)) << "the pause panel shows music on";
    tap("menubg.sounds.e_snd");
    EXPECT_FALSE(ads().ef_mut);
    EXPECT_EQ(frames("mute_bg"), std::make_pair(1, 1));
}

// Each switch is pressed twice to see flag, frame and sound go off and come back. Closing then
// plays "Button" and slides the panel to -590 in 500 ms under the input lock.
TEST_F(ClockFixture, PausePanelSwitchesAndClose) {
    newGame();
    clip("menubg")->y = 0;  // the game itself never opens it
    tap("menubg.sounds.bg_snd");
    EXPECT_TRUE(ads().bg_mut);
    EXPECT_EQ(clip("menubg.sounds.bg_snd")->currentFrame(), 2);
    EXPECT_TRUE(audio().playing().empty());
    tap("menubg.sounds.bg_snd");
    EXPECT_FALSE(ads().bg_mut);
    EXPECT_EQ(clip("menubg.sounds.bg_snd")->currentFrame(), 1) << "its own switch shows on";
    EXPECT_TRUE(audio().isPlaying("bgSound"));
    tap("menubg.sounds.e_snd");
    EXPECT_TRUE(ads().ef_mut);
    EXPECT_EQ(clip("menubg.sounds.e_snd")->currentFrame(), 2);
    tap("menubg.sounds.e_snd");
    EXPECT_FALSE(ads().ef_mut);

    tap("menubg.close_btn");
    EXPECT_EQ(audio().plays().back().name, "Button");
    EXPECT_TRUE(st().inputLocked);
    wait(499);
    EXPECT_TRUE(st().inputLocked);
    wait(1);
    EXPECT_EQ(clip("menubg")->y, -590.0f);
    EXPECT_FALSE(st().inputLocked);
}

// Both edges of the range are tested from either side: 1 and 89 play on in the background, 2 and
// 88 stand still.
TEST_F(ClockFixture, BackgroundFreezesTheBreakAnimationOnlyBetweenFrames2And88) {
    struct Case {
        int frame;
        bool freezes;
    };
    const Case cases[] = {{1, false}, {2, true}, {50, true}, {88, true}, {89, false}, {100, false}};
    newGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // Leaving "adv" first makes the inner animation start over at its frame 1, whatever the
        // previous row left behind.
        clip("nMc")->gotoAndStop(1);
        clip("nMc")->gotoAndStop("adv");
        // Starting from frame 1, frame n is n - 1 ticks away, so 49 ticks lead to frame 50.
        st().advanceTicks(c.frame - 1);
        ASSERT_EQ(clip("nMc.ins")->currentFrame(), c.frame);
        run("background");
        EXPECT_EQ(ads().adStatus, c.freezes);
        st().advanceTicks(20);
        // After 20 ticks a frozen break is still at 88, say, while one at 89 has reached 109.
        EXPECT_EQ(clip("nMc.ins")->currentFrame(), c.freezes ? c.frame : c.frame + 20);
        run("foreground");
        EXPECT_FALSE(ads().adStatus);
        const int at = clip("nMc.ins")->currentFrame();
        st().advanceTicks(1);
        EXPECT_EQ(clip("nMc.ins")->currentFrame(), at + 1) << "plays on from there";
    }
}
