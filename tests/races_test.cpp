// Taps during other animations: the one input lock, tweens of one value, fly-ins that
// overlap, the start fade, music at the first entry, and clocks of a finished game.
#include <algorithm>
#include <fstream>

#include "game_fixture.h"

using game::MyVar;

namespace {

int musicPlaying(const plat::TestAudio& a) {
    const auto& p = a.playing();
    return static_cast<int>(std::count_if(
        p.begin(), p.end(), [](const plat::TestAudio::Play& s) { return s.name == "bgSound"; }));
}

bool onAPage(float y) {
    for (float page : {0.0f, -380.0f, -760.0f, -1140.0f})
        if (y == page) return true;
    return false;
}

}  // namespace

struct Races : GameFixture {
    // A close-up of "main" zoomed in and at rest.
    void openCloseUp(int k) {
        tap("scene.dor.d" + std::to_string(k));
        wait(400);
        ASSERT_EQ(MyVar.TopCount, k);
        ASSERT_FALSE(st().inputLocked);
    }
};

TEST_F(Races, SettingsPanelRestsWhereItsLastSlideTookIt) {
    newGame();
    openCloseUp(1);
    tap("scene.Down_btn");
    tap("mute_btn");  // the zoom-out holds the lock: this tap does nothing
    EXPECT_FALSE(ads().mutStart);
    wait(400);
    // Open, close and open again while the slow closing slide still runs.
    tap("mute_btn");
    wait(200);
    tap("mute_bg.cls");
    wait(390);
    EXPECT_TRUE(st().inputLocked) << "the closing slide holds the lock";
    plat::PointerEvent press;
    ads().mutefun(press);  // as a tap would, had anything turned input on meanwhile
    wait(2000);
    EXPECT_EQ(clip("mute_bg")->y, 0.0f) << "open, as mutStart says";
    EXPECT_TRUE(ads().mutStart && ads().gametimePause);
    EXPECT_FALSE(st().inputLocked);
    tap("mute_bg.cls");
    wait(1000);
    EXPECT_EQ(clip("mute_bg")->y, -650.0f);
    EXPECT_FALSE(ads().mutStart || ads().gametimePause);
    const int before = ads().timerunss;
    wait(3000);
    EXPECT_EQ(ads().timerunss, before + 3) << "the clock runs again";
}

TEST_F(Races, ZoomOutHoldsTheLockUntilTheCloseUpHasClosed) {
    newGame();
    openCloseUp(1);
    tap("scene.Down_btn");
    EXPECT_TRUE(st().inputLocked);
    for (const char* b : {"pannals.mov_up1", "Down_btn", "mute_btn", "scene.dor.d3"}) tap(b);
    wait(299);
    EXPECT_TRUE(st().inputLocked);
    wait(2);
    EXPECT_FALSE(st().inputLocked);
    EXPECT_EQ(clip("pannals.content")->y, 0.0f);
    EXPECT_FALSE(ads().mutStart);
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_FALSE(clip("BlackTween1")->visible) << "no Down fade was started";
}

TEST_F(Races, PageScrollsStartedMidScrollComeToRestOnAPage) {
    newGame();
    // Input can come back early from another animation; the scroll must still end on a page.
    for (double gap : {300.0, 900.0, 1700.0}) {
        tap("pannals.mov_up1");
        wait(gap);
        ads().EnabledFunc();
        tap("pannals.mov_up1");
        wait(4000);
        const float y = clip("pannals.content")->y;
        EXPECT_TRUE(onAPage(y)) << "after a second press " << gap << " ms later: " << y;
        EXPECT_FALSE(st().inputLocked);
    }
    EXPECT_EQ(clip("pannals.content")->y, -1140.0f);
    tap("pannals.mov_up1");  // the last page: nothing
    EXPECT_FALSE(st().inputLocked);
    tap("pannals.mov_dwn");
    wait(600);
    ads().EnabledFunc();
    tap("pannals.mov_dwn");
    wait(4000);
    EXPECT_EQ(clip("pannals.content")->y, -380.0f);
}

TEST_F(Races, SceneChangeUnderWayIgnoresFurtherArrowPresses) {
    newGame();
    // Something else hands input back inside the 200 ms wait and inside the fade.
    for (double at : {110.0, 500.0}) {
        const std::string from = ads().currentLabel();
        const std::string to = ads().Rstr;
        tap("Right_btn");
        wait(at);
        ads().EnabledFunc();
        tap("Right_btn");
        tap("Left_btn");
        tap("Down_btn");
        wait(2000);
        EXPECT_EQ(ads().currentLabel(), to) << "one press, one move, from " << from;
        EXPECT_FALSE(st().inputLocked);
        EXPECT_FALSE(clip("BlackTween1")->visible);
    }
}

TEST_F(Races, EachFlyInGrowsTheItemItAdded) {
    newGame();
    run("give 3");
    wait(150);
    run("give 5");
    wait(4000);
    for (const char* md : {"pannals.content.md3", "pannals.content.md5"}) {
        EXPECT_EQ(clip(md)->scaleX, 1.0f) << md;
        EXPECT_EQ(clip(md)->scaleY, 1.0f) << md;
        EXPECT_EQ(clip(md)->rotation, 0.0f) << md;
        EXPECT_FALSE(clip(md)->glow.has_value()) << md;
    }
    EXPECT_EQ(ads().array, (std::vector<int32_t>{5, 3}));
    EXPECT_FALSE(st().inputLocked);
    tap("pannals.content.md3");
    EXPECT_EQ(clip("pannals.content.md3")->currentFrame(), 2) << "and it can be pressed";
}

TEST_F(Races, StartFadeKeepsInputUntilItsFrame10) {
    toMenu();
    tap("play_btn");
    wait(1000);
    tap("next_btn");
    wait(100);
    st().advanceTicks(3);
    ASSERT_EQ(ads().currentLabel(), "main");
    EXPECT_TRUE(st().inputLocked) << "the set-up leaves input to the fade";
    tap("Right_btn");
    tap("scene.dor.d1");
    tap("pannals.mov_up1");
    st().advanceTicks(5);
    EXPECT_FALSE(st().inputLocked) << "the fade's frame 10";
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_EQ(clip("pannals.content")->y, 0.0f);
    tap("Right_btn");
    wait(1000);
    EXPECT_EQ(ads().currentLabel(), "f4") << "one scene on, not two";
    EXPECT_FALSE(st().inputLocked);
}

TEST_F(Races, ContinueHasNoFadeAndGivesInputBackAtOnce) {
    newGame();
    run("background");
    run("restart");
    toMenu();
    tap("loadbtn");
    EXPECT_EQ(ads().currentLabel(), "main");
    EXPECT_FALSE(st().inputLocked);
}

TEST_F(Races, MusicStartsOnceAndOnlyInTheFront) {
    struct Case {
        const char* name;
        double backAt;     // ms after the Next press
        double frontAt;    // ms after the Next press; < 0: stays in the background
        int playingAfter;  // copies of the music at the end
    };
    const Case cases[] = {
        {"background over the first entry", 50, -1, 0},
        {"back in front before the first entry", 50, 150, 1},
        {"back in front after the first entry", 50, 600, 1},
        {"in front all along", -1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("restart");
        toMenu();
        tap("play_btn");
        wait(1000);
        tap("next_btn");
        double now = 0;
        auto until = [&](double t) {
            wait(t - now);
            now = t;
        };
        if (c.backAt >= 0) {
            until(c.backAt);
            run("background");
        }
        if (c.frontAt >= 0) {
            until(c.frontAt);
            run("foreground");
        }
        until(2000);
        ASSERT_EQ(ads().currentLabel(), "main");
        EXPECT_EQ(musicPlaying(audio()), c.playingAfter);
        if (c.frontAt < 0 && c.backAt >= 0) {
            run("foreground");
            EXPECT_EQ(musicPlaying(audio()), 1) << "the return starts it";
        }
    }
}

TEST_F(Races, FinishedGameClockStandsAfterContinue) {
    newGame();
    wait(5000);
    ads().allremovedfuns();
    run("goto finalpages");
    const int score = ads().score, secs = ads().timerunss;
    const double countdown = ads().timeCnt;
    run("background");
    run("restart");
    toMenu();
    tap("loadbtn");
    ASSERT_EQ(ads().currentLabel(), "main");
    ASSERT_TRUE(ads().gameStatus);
    wait(10000);
    EXPECT_EQ(ads().timerunss, secs);
    EXPECT_EQ(ads().score, score);
    EXPECT_EQ(ads().timeCnt, countdown);
}

// The whole playthrough with the game sent to the background and brought back after every
// tap, at a moment of a different animation each time: the zoom-in's start and middle, a
// lock button's dip, a reward's pause before it hides, a use's animation, the clue's. Each
// chain either finishes or leaves its clip as it was, so every expectation still holds.
TEST_F(Races, PlaythroughHoldsWithTheBackgroundInTheMiddleOfEveryAnimation) {
    std::ifstream in(std::string(ESCAPE_SOURCE_DIR) + "/tests/scripts/playthrough.drive");
    ASSERT_TRUE(in) << "the playthrough script";
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    struct Case {
        int afterMs;       // from the tap to the background
        int inBackground;  // how long it stays there
    } cases[] = {{0, 0}, {34, 250}, {100, 0}, {250, 600}, {600, 0}, {1200, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("background " + std::to_string(c.afterMs) + " ms after each tap, for " +
                     std::to_string(c.inBackground) + " ms");
        std::ostringstream script;
        for (const std::string& l : lines) {
            script << l << "\n";
            const std::string cmd = l.substr(0, l.find_first_of(" #"));
            if (cmd != "tap" && cmd != "item") continue;
            script << "wait " << c.afterMs << "\nbackground\nwait " << c.inBackground
                   << "\nforeground\n";
        }
        driver = std::make_unique<drive::Driver>(dir / ("after-" + std::to_string(c.afterMs)), out);
        std::istringstream s(script.str());
        const drive::Result r = driver->run(s);
        ASSERT_EQ(r.status, 0) << r.message;
        EXPECT_EQ(ads().currentLabel(), "finalpages");
        EXPECT_FALSE(st().inputLocked);
    }
}
