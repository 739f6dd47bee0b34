// Advertising, the connectivity watch, the hint offer, rating and links, played through the
// game on our simulated clients.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "apps/platforms.h"
#include "backends/sim/sim_ads.h"
#include "backends/sim/sim_rating.h"
#include "backends/sim/sim_video.h"
#include "game/services/connectivity.h"
#include "game/services/settings.h"
#include "game_fixture.h"

using game::MyVar;

namespace {

// Built from the app id in the game's settings, so the tests follow a changed id by themselves.
const std::string kRatingPage =
    std::string("https://play.google.com/store/apps/details?id=") + game::settings::kRatingAppId;

// Drives a whole game by the driver's commands and reads the outcome back through print, clip
// flags and the test clients. Several tests call TearDown and SetUp by hand to get a fresh game
// for each row of a table, so nothing here keeps a client between calls.
struct Services : GameFixture {
    // The client is looked up again on each call, so it belongs to the current game even after a
    // SetUp in mid-test. A cast to a reference throws std::bad_cast if the platform holds another
    // kind of client, which fails the test at once.
    plat::SimAdClient& sim() { return dynamic_cast<plat::SimAdClient&>(*g().platform().adClient); }
    plat::SimVideoAdClient& video() {
        return dynamic_cast<plat::SimVideoAdClient&>(*g().platform().videoAds);
    }
    plat::TestNetwork& net() { return dynamic_cast<plat::TestNetwork&>(*g().platform().network); }
    const std::vector<std::string>& opened() {
        return dynamic_cast<plat::TestBrowser&>(*g().platform().browser).opened();
    }
    // Clears the output first, so the result holds this command's text alone, and cuts the last
    // character, the line end. Text values keep their quotes, which is why tests compare with
    // "\"none\"", while numbers come bare and can go to std::stoi.
    std::string print(const std::string& name) {
        out.str("");
        run("print " + name);
        std::string s = out.str();
        return s.empty() ? s : s.substr(0, s.size() - 1);
    }
    // Output other than exactly true counts as false, empty output included.
    bool flag(const std::string& name) { return print(name) == "true"; }
    // A clip that does not exist reads as not visible. Only the clip's own flag is read, so a
    // hidden parent makes no difference.
    bool visible(const std::string& path) {
        plat::Clip* c = clip(path);
        return c && c->visible;
    }
    bool music() { return audio().isPlaying("bgSound"); }
    // The menu with the splash's advertisement closed.
    void menu() {
        toMenu();
        run("interstitial close");
    }
    // Goes from the menu through the instructions to the first scene, with a second for each
    // change. The ASSERT leaves only this helper when it fails, and the calling test still runs
    // on.
    void play() {
        menu();
        tap("play_btn");
        wait(1000);
        tap("next_btn");
        wait(1000);
        ASSERT_EQ(ads().currentLabel(), "main");
        wait(500);  // the banner's answer
    }
    void openSettings() {
        tap("mute_btn");
        wait(300);
    }
    // The 900 ms also cover the answer to the banner asked for on closing, so a test may read
    // Sim.banner right after this call.
    void closeSettings() {
        tap("mute_bg.cls");
        wait(900);
    }
    // Waits exactly the 2000 ms between the loss of the network and the notice, so the notice has
    // only just come up when this returns.
    void offlineNotice() {
        run("network off");
        wait(2000);
        ASSERT_TRUE(visible("popUp"));
    }
};

// ---- advertising ----

TEST_F(Services, SplashShowsThePreloadedAdvertisementAtFrame245) {
    // Stops short of frame 245, so that the loop below can step up to it one tick at a time.
    wait(4900);
    EXPECT_TRUE(flag("Sim.interstitialReady")) << "preloaded on the splash's frame 1";
    while (clip("splash")->currentFrame() < 244) st().advanceTicks(1);
    EXPECT_FALSE(flag("Sim.interstitial"));
    // This single tick takes the splash from frame 244 to 245, which pins the advertisement to
    // that frame and not to one nearby.
    st().advanceTicks(1);
    EXPECT_EQ(clip("splash")->currentFrame(), 245);
    EXPECT_TRUE(flag("Sim.interstitial"));
    // The splash runs on under the open advertisement: the menu is reached although nothing has
    // closed it yet.
    st().advanceTicks(5);
    EXPECT_EQ(ads().currentLabel(), "playpage");
    // Closing it preloads the next one.
    const std::string loads = print("Sim.interstitialLoads");
    run("interstitial close");
    wait(1500);
    // Exactly one more load, not merely some: a second request for the same close would show up
    // here.
    EXPECT_EQ(print("Sim.interstitialLoads"), std::to_string(std::stoi(loads) + 1));
    EXPECT_TRUE(flag("Sim.interstitialReady"));
}

TEST_F(Services, SplashWithoutAReadyAdvertisementStillLeadsToTheMenu) {
    run("network off");
    toMenu();
    EXPECT_FALSE(flag("Sim.interstitial"));
    EXPECT_FALSE(visible("popUp")) << "no game started: no notice";
    // A failed load is asked again at once, but the client answers one load time apart.
    EXPECT_LE(std::stoi(print("Sim.interstitialLoads")), 1 + 13500 / 1500);
    wait(60000);
    // A minute later the bound is 1 + 73500 / 1500 = 50, so the pace must hold over a long time
    // offline and not just during the splash.
    EXPECT_LE(std::stoi(print("Sim.interstitialLoads")), 1 + 73500 / 1500);
    run("network on");
    wait(1500);
    EXPECT_TRUE(flag("Sim.interstitialReady"));
}

TEST_F(Services, BannerDuringPlayAndNoneOnTheMenu) {
    menu();
    // Longer than a banner's answer takes, so one wrongly asked for on the menu would be up by
    // now.
    wait(1000);
    EXPECT_EQ(print("Sim.banner"), "\"none\"");
    play();
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");
    EXPECT_TRUE(flag("Ads.smartVis1"));
    // The text field shows the last banner answer: success here, Fail where a request and its
    // fallback both failed.
    EXPECT_EQ(clip("ftxt")->text, "success");
    // The banner lies over the stage but a tap under it still reaches the game.
    EXPECT_EQ(st().hitTest({36, 460}), clip("Down_btn"));
}

TEST_F(Services, FallbackBannerSequence) {
    play();
    // A smart banner that fails in play is replaced by the standard one.
    run("banner next fail");
    run("background");
    run("foreground");
    // Covers two answers in a row, the failed smart banner's and then the fallback's, at 400 ms
    // each.
    wait(1000);
    EXPECT_EQ(print("Sim.banner"), "\"standard\"");
    EXPECT_EQ(clip("ftxt")->text, "success");
    // Despite its name, smartVis2 goes with the standard banner: true while the fallback is up and
    // false once it is removed. smartVis1 goes with the smart one.
    EXPECT_TRUE(flag("Ads.smartVis2"));
    // A later smart request leaves it up.
    run("background");
    run("foreground");
    wait(1000);
    EXPECT_EQ(print("Sim.banner"), "\"standard\"");
    // The next removal takes it away; the request after that is a smart banner again.
    openSettings();
    EXPECT_EQ(print("Sim.banner"), "\"none\"");
    EXPECT_FALSE(flag("Ads.smartVis2"));
    closeSettings();
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");
}

TEST_F(Services, FallbackAskedAtMostOncePerSmartRequest) {
    play();
    // The network went without a change notice: the smart banner that closing the settings
    // panel asks for fails, the fallback fails, and no more is asked.
    openSettings();
    // Changes the interface list without firing a change, so the advertising client finds itself
    // offline while the game still believes it is online and asks for a banner.
    net().setInterfaces(std::vector<plat::NetInterface>{{"wlan0", false, false}});
    // Read while the panel is open, so the requests made on closing it are the first ones after
    // this count.
    const int before = std::stoi(print("Sim.bannerShows"));
    closeSettings();
    wait(1000);
    // Two more: the smart request and its one fallback. A fallback that answered its own failure
    // with another request would push the count higher.
    EXPECT_EQ(std::stoi(print("Sim.bannerShows")), before + 2);
    EXPECT_EQ(clip("ftxt")->text, "Fail");
    // A minute gives a slow retry on a timer the chance to show itself as well.
    wait(60000);
    EXPECT_EQ(std::stoi(print("Sim.bannerShows")), before + 2);
}

TEST_F(Services, LateBannerFailureOverAnOverlayShowsNoFallback) {
    struct Case {
        const char* overlay;
        std::function<void(Services&)> open;
    };
    // Each row covers the game in a different way after the smart request has gone out and before
    // its failure arrives. The failure must then not bring up the standard banner over the
    // overlay.
    const std::vector<Case> cases = {
        {"settings panel", [](Services& t) { t.openSettings(); }},
        {"hint offer", [](Services& t) { t.tap("walk_btn"); }},
        {"offline notice", [](Services& t) { t.offlineNotice(); }},
        {"break",
         [](Services& t) {
             // Leaves one step on the countdown to the break, so the break begins within the next
             // second instead of after its full wait.
             t.ads().timeCnt = 1;
             t.wait(1000);
             ASSERT_EQ(t.clip("nMc")->currentLabel(), "adv");
         }},
        {"end screen", [](Services& t) { t.run("goto finalpages"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlay);
        // The framework has already called SetUp once, so each round first takes that game down.
        // The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        play();
        // Both settings must be in place before the request: the first holds its answer back, the
        // second makes that answer a failure.
        run("banner hold on");
        run("banner next fail");
        run("background");
        run("foreground");  // a smart request whose failure is held back
        c.open(*this);
        // Holding ends before the release, so a fallback wrongly asked for would be answered
        // within the wait and appear. Were holding still on, it would stay unseen.
        run("banner hold off");
        run("banner release");
        wait(1000);
        EXPECT_EQ(print("Sim.banner"), "\"none\"");
        // Shows that the failure really was delivered, and that no later request is still waiting
        // behind it.
        EXPECT_EQ(print("Sim.heldBanners"), "0");
    }
}

TEST_F(Services, BreakShowsAnAdvertisementAtFrame122AndEndsWithTheBanner) {
    play();
    ads().timeCnt = 1;
    // Polls in steps of 20 ms, 2000 ms at most, to catch the break near its first frame. The
    // ASSERT after it reports a break that never came.
    for (int i = 0; i < 100 && clip("nMc")->currentLabel() != "adv"; ++i) wait(20);
    ASSERT_EQ(clip("nMc")->currentLabel(), "adv");
    EXPECT_EQ(print("Sim.banner"), "\"none\"");
    while (clip("nMc.ins")->currentFrame() < 121) st().advanceTicks(1);
    EXPECT_FALSE(flag("Sim.interstitial"));
    // The tick from frame 121 to 122 ends the break. The label changes to ends on it and the
    // countdown to the next break starts again.
    st().advanceTicks(1);
    EXPECT_EQ(clip("nMc")->currentLabel(), "ends");
    EXPECT_TRUE(flag("Ads.countdownRunning"));
    // The advertisement is loaded on request at this point, which takes 1500 ms, so it cannot be
    // on screen earlier.
    wait(1600);
    EXPECT_TRUE(flag("Sim.interstitial")) << "loaded and shown";
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");
    run("interstitial close");
}

TEST_F(Services, BreakEndShowsNoBannerOverAnOverlay) {
    struct Case {
        const char* overlay;
        std::function<void(Services&)> open;
        // What must hold after the break: whether a banner is up, and whether the countdown to the
        // next break runs.
        bool banner, countdown;
    };
    // An overlay holds back the banner alone, and the countdown goes on behind it. Only the end
    // screen leaves both off.
    const std::vector<Case> cases = {
        {"none", [](Services&) {}, true, true},
        {"settings panel", [](Services& t) { t.openSettings(); }, false, true},
        {"hint offer", [](Services& t) { t.tap("walk_btn"); }, false, true},
        {"offline notice", [](Services& t) { t.offlineNotice(); }, false, true},
        // The game ended during the break: the countdown stays off.
        {"end screen",
         [](Services& t) {
             t.ads().allremovedfuns();
             t.run("goto finalpages");
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlay);
        TearDown();
        SetUp();
        play();
        ads().timeCnt = 1;
        wait(1000);
        ASSERT_EQ(clip("nMc")->currentLabel(), "adv");
        c.open(*this);
        // Enough to pass frame 122, where the break ends, wherever in its first second the break
        // now stands.
        st().advanceTicks(130);
        ASSERT_EQ(clip("nMc")->currentLabel(), "ends");
        wait(1000);
        EXPECT_EQ(print("Sim.banner"), c.banner ? "\"smart\"" : "\"none\"");
        EXPECT_EQ(flag("Ads.countdownRunning"), c.countdown);
    }
}

TEST_F(Services, SettingsCloseShowsTheBannerExceptWhileHeld) {
    play();
    openSettings();
    run("network off");
    closeSettings();  // within the 2000 ms, before the notice covers the panel
    EXPECT_EQ(print("Sim.banner"), "\"none\"") << "the game is held offline";
    wait(2000);
    EXPECT_TRUE(visible("popUp"));
    run("network on");
    // Nothing is pressed between the return of the network and the check: the reconnection itself
    // asks for the banner that closing the panel could not show.
    wait(1000);
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");
    // During a break the panel's close does show it.
    ads().timeCnt = 1;
    wait(1000);
    openSettings();
    closeSettings();
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");
}

// ---- connectivity watch ----

TEST_F(Services, NoNoticeBeforeAGameStarts) {
    run("network off");
    menu();
    tap("play_btn");
    // More than twice the 2000 ms delay, so a notice under way would have appeared.
    wait(5000);
    ASSERT_EQ(ads().currentLabel(), "instrcutionpage");
    EXPECT_FALSE(visible("popUp"));
    // monVal is the flag for a game held offline. It must stay off here too, not just the notice.
    EXPECT_FALSE(MyVar.monVal);
}

TEST_F(Services, OfflineDuringPlayStopsTheClockAtOnceAndShowsTheNotice2000msLater) {
    play();
    wait(3000);
    const int secs = ads().timerunss;
    run("network off");
    EXPECT_TRUE(MyVar.monVal);
    // 1999 ms and then 1 ms more pin the delay to the millisecond. The clock stops at the start of
    // it, but the music plays on until the notice is up.
    wait(1999);
    EXPECT_EQ(ads().timerunss, secs) << "clock stopped at once";
    EXPECT_FALSE(visible("popUp"));
    EXPECT_TRUE(music());
    wait(1);
    EXPECT_TRUE(visible("popUp"));
    EXPECT_FALSE(music());
    EXPECT_EQ(print("Sim.banner"), "\"none\"");
    // The notice takes every press.
    tap("Right_btn");
    wait(1000);
    EXPECT_EQ(ads().currentLabel(), "main");

    run("network on");
    EXPECT_FALSE(visible("popUp"));
    EXPECT_FALSE(MyVar.monVal);
    EXPECT_TRUE(music());
    wait(500);
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");
    wait(2000);
    // From the reconnection 2500 ms have passed, which holds at least two whole seconds of the
    // clock.
    EXPECT_GE(ads().timerunss, secs + 2);
}

TEST_F(Services, ConnectionBackWithin2000msLeavesNoNotice) {
    play();
    run("network off");
    // Half of the 2000 ms, so the notice is already due when the network returns. The 5000 ms
    // after it show that the pending notice does not come late.
    wait(1000);
    run("network on");
    wait(5000);
    EXPECT_FALSE(visible("popUp"));
    EXPECT_TRUE(music());
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");
}

TEST_F(Services, RepeatedOfflineChecksDoNotPutTheNoticeOff) {
    play();
    run("network off");
    wait(1500);
    // Now 1500 ms into the delay. If this second check began the delay again, the notice would
    // come at about 3500 ms instead of 2000.
    tap("Right_btn");  // a scene change runs the check clip's offline check
    wait(400);
    ASSERT_EQ(ads().currentLabel(), "f4");
    EXPECT_FALSE(visible("popUp"));
    const int stops = audio().stopAllCount();
    // 1500 + 400 + 100 makes exactly 2000 ms since the network went.
    wait(100);
    EXPECT_TRUE(visible("popUp")) << "2000 ms after the first offline check";
    wait(5000);
    // The notice stops all sounds when it appears. A second delay running beside the first would
    // stop them again during these 5000 ms and give stops + 2.
    EXPECT_EQ(audio().stopAllCount(), stops + 1) << "one delay only";
}

TEST_F(Services, OfflineJustBeforePlayAgainLeavesNoNoticeOverTheMenu) {
    play();
    run("goto finalpages");
    run("network off");
    // A quarter of the delay, so the notice is still pending when the game goes back to the menu
    // and has to be dropped there.
    wait(500);
    tap("again_btn");
    ASSERT_EQ(ads().currentLabel(), "playpage");
    wait(5000);
    EXPECT_FALSE(visible("popUp"));
}

TEST_F(Services, NetworkBackWhileInTheBackgroundIsNoticedOnReturn) {
    play();
    offlineNotice();
    run("background");
    // Back without a change notice, as when the notice was missed.
    net().setInterfaces(std::vector<plat::NetInterface>{{"wlan0", true, false}});
    run("foreground");
    // No wait and no change notice in between: the game itself looks at the interface list on its
    // return.
    EXPECT_FALSE(visible("popUp"));
    EXPECT_FALSE(MyVar.monVal);
    EXPECT_TRUE(music());
    // And gone while in the background: held at once on return.
    run("background");
    net().setInterfaces(std::vector<plat::NetInterface>{{"wlan0", false, false}});
    run("foreground");
    EXPECT_TRUE(MyVar.monVal);
    // Already silent with no time passed, unlike a loss during play, where the music goes on for
    // the 2000 ms.
    EXPECT_FALSE(music());
}

TEST_F(Services, WhatCountsAsAConnection) {
    struct Case {
        const char* what;
        // Without a value the platform gives no list, while an empty vector is a list with nothing
        // in it. The game tells the two apart.
        std::optional<std::vector<plat::NetInterface>> list;
        bool notice;
    };
    // Each interface is a name, whether it is up and whether it is the loopback. One that is up
    // and not loopback is enough to be online. Loopback alone does not count.
    const std::vector<Case> cases = {
        {"loopback only", std::vector<plat::NetInterface>{{"lo", true, true}}, true},
        {"interface down", std::vector<plat::NetInterface>{{"eth0", false, false}}, true},
        {"one of two up",
         std::vector<plat::NetInterface>{{"eth0", false, false}, {"wlan0", true, false}}, false},
        {"no list at all", std::nullopt, false},
        {"empty list keeps the last verdict (online)", std::vector<plat::NetInterface>{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        play();
        net().setInterfaces(c.list);
        // Setting the list tells nobody, so the change has to be fired for the game to look at it.
        net().fireChange();
        wait(2500);
        EXPECT_EQ(visible("popUp"), c.notice);
    }
}

TEST_F(Services, PlatformWithoutAnInterfaceListCountsAsOnline) {
    // Comes before the two fields are reset, so a check made from here on finds no list and cannot
    // set listSeen again.
    net().setInterfaces(std::nullopt);
    ads().hasWifi = false;  // the verdict at start-up, before any list
    ads().connectivity->listSeen = false;
    play();
    wait(3000);
    EXPECT_TRUE(flag("Ads.hasWifi"));
    EXPECT_FALSE(MyVar.monVal);
    EXPECT_FALSE(visible("popUp"));
}

// Once the platform has given a list, a missing one says nothing: the verdict stays.
TEST_F(Services, AMissingListAfterBeingOfflineKeepsTheGameOffline) {
    play();
    run("network off");
    wait(2500);
    ASSERT_TRUE(visible("popUp"));
    // Takes the whole list away instead of marking the interface down, so the offline verdict has
    // to come from the last list seen.
    run("network none");
    wait(2500);
    EXPECT_FALSE(flag("Ads.hasWifi"));
    EXPECT_TRUE(MyVar.monVal);
    EXPECT_TRUE(visible("popUp"));
    run("network on");
    EXPECT_FALSE(visible("popUp"));
    run("network none");
    wait(2500);
    EXPECT_TRUE(flag("Ads.hasWifi")) << "online stays online too";
    EXPECT_FALSE(visible("popUp"));
}

TEST_F(Services, GameStartedOfflineShowsTheNoticeAfterTheFirstSceneCheck) {
    run("network off");
    menu();
    tap("play_btn");
    wait(1000);
    tap("next_btn");
    wait(1000);
    ASSERT_EQ(ads().currentLabel(), "main");
    // The network has been off since before the menu, but the hold begins only with the check made
    // on entering a scene.
    EXPECT_TRUE(MyVar.monVal);
    wait(1500);
    EXPECT_TRUE(visible("popUp"));
}

TEST_F(Services, OnlineAgainWhileTheHintOfferOrSettingsAreOpen) {
    play();
    tap("walk_btn");
    offlineNotice();
    run("network on");
    EXPECT_FALSE(visible("popUp"));
    wait(1000);
    // The offer stops the music on its own account, so the return of the network lifts the notice
    // but not the silence.
    EXPECT_FALSE(music());
    EXPECT_EQ(print("Sim.banner"), "\"none\"");
    tap("watch_vid.vidNo_Btn");
    wait(1000);
    EXPECT_TRUE(music());
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");

    openSettings();
    offlineNotice();
    run("network on");
    EXPECT_FALSE(visible("popUp"));
    // The settings panel does not stop the music, so here it comes back with the network. Only the
    // banner waits for the panel.
    EXPECT_TRUE(music());
    wait(1000);
    EXPECT_EQ(print("Sim.banner"), "\"none\"") << "waits for the panel to close";
    closeSettings();
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");
}

// ---- hint offer ----

TEST_F(Services, HintOfferHoldsTheGameAndTakesEveryPress) {
    play();
    wait(2000);
    const int secs = ads().timerunss;
    tap("walk_btn");
    EXPECT_TRUE(visible("watch_vid"));
    EXPECT_TRUE(MyVar.Hint_clicked);
    EXPECT_FALSE(music());
    EXPECT_EQ(print("Sim.banner"), "\"none\"");
    // If these presses reached the game, the arrows would change the scene and the others would
    // open the settings or the offer again.
    for (const char* under : {"Left_btn", "Right_btn", "mute_btn", "walk_btn"}) tap(under);
    wait(3000);
    EXPECT_EQ(ads().currentLabel(), "main");
    EXPECT_FALSE(ads().gametimePause);
    // 3000 ms with an open offer add nothing to the play time.
    EXPECT_EQ(ads().timerunss, secs);
    // The settings panel, too, takes every press while it is open.
    tap("watch_vid.vidNo_Btn");
    openSettings();
    tap("Right_btn");
    tap("walk_btn");
    wait(1000);
    EXPECT_EQ(ads().currentLabel(), "main");
    // A press on walk_btn that got through the panel would have set this.
    EXPECT_FALSE(MyVar.Hint_clicked);
}

TEST_F(Services, FirstAcceptPlaysAVideoThenOpensTheWalkthrough) {
    play();
    tap("walk_btn");
    tap("watch_vid.vid_Btn");
    tap("watch_vid.vid_Btn");  // a second accept while the request is out does nothing
    // The video client answers after 1200 ms, and a filled request puts the video up at once.
    wait(1200);
    EXPECT_EQ(print("Sim.videoRequests"), "1");
    ASSERT_TRUE(flag("Sim.video"));
    EXPECT_TRUE(opened().empty());
    run("video close");
    // The closed event is not sent inside the close command but at the next step of the stage, and
    // a wait of 0 is enough for it.
    wait(0);
    EXPECT_FALSE(visible("watch_vid"));
    EXPECT_FALSE(MyVar.Hint_clicked);
    // screenDismiss remembers that a video was watched to its closing. While it is set, a further
    // accept goes straight to the walkthrough, and a request that was not filled leaves it off.
    EXPECT_TRUE(MyVar.screenDismiss);
    // No address set at build time: the game's own walkthrough page.
    EXPECT_EQ(opened(), (std::vector<std::string>{plat::kWalkthroughPage}));
    EXPECT_FALSE(music()) << "the browser is in front";
    // Stands for the visit to the browser: the music comes back when the player returns to the
    // game, not when the page opens.
    run("background");
    run("foreground");
    EXPECT_TRUE(music());
    wait(500);
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");

    // The second accept of the game opens the walkthrough at once.
    tap("walk_btn");
    tap("watch_vid.vid_Btn");
    EXPECT_FALSE(visible("watch_vid"));
    EXPECT_EQ(opened().size(), 2u);
    wait(2000);
    // Still one request from the first accept, although the time for another answer has passed.
    EXPECT_EQ(print("Sim.videoRequests"), "1");
}

TEST_F(Services, NotFilledOpensTheWalkthroughAndTheNextAcceptTriesAgain) {
    play();
    tap("walk_btn");
    // Applies to the next request alone, so the accept further down is filled and does show a
    // video.
    run("video next nofill");
    tap("watch_vid.vid_Btn");
    wait(1200);
    EXPECT_FALSE(flag("Sim.video"));
    EXPECT_FALSE(visible("watch_vid"));
    EXPECT_EQ(opened().size(), 1u);
    EXPECT_FALSE(MyVar.screenDismiss);
    tap("walk_btn");
    tap("watch_vid.vid_Btn");
    wait(1200);
    EXPECT_TRUE(flag("Sim.video"));
}

TEST_F(Services, DeclineResumesAtOnceAndLateVideoEventsDoNothing) {
    play();
    tap("walk_btn");
    tap("watch_vid.vid_Btn");
    tap("watch_vid.vidNo_Btn");  // before the fill arrives
    EXPECT_FALSE(visible("watch_vid"));
    EXPECT_FALSE(MyVar.Hint_clicked);
    EXPECT_TRUE(music());
    // The decline does not call the request back. Its fill still comes, and the game must neither
    // show the video nor open the page for it.
    wait(1200);  // the fill arrives after the decline
    EXPECT_FALSE(flag("Sim.video"));
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(print("Sim.banner"), "\"smart\"");
    // A later offer still works.
    tap("walk_btn");
    tap("watch_vid.vid_Btn");
    wait(1200);
    EXPECT_TRUE(flag("Sim.video"));
}

TEST_F(Services, AcceptWhileOfflineDoesNothingAndDeclineWorksOverTheNotice) {
    play();
    tap("walk_btn");
    offlineNotice();
    tap("watch_vid.vid_Btn");
    wait(2000);
    // The press is ignored before a request is made, so there is nothing to arrive once the
    // network is back.
    EXPECT_EQ(print("Sim.videoRequests"), "0");
    EXPECT_TRUE(visible("watch_vid"));
    // The decline button stays within reach although the notice takes the other presses. Closing
    // the offer does not end the offline hold.
    tap("watch_vid.vidNo_Btn");
    EXPECT_FALSE(visible("watch_vid"));
    EXPECT_FALSE(MyVar.Hint_clicked);
    EXPECT_FALSE(music()) << "the notice still holds the game";
    EXPECT_EQ(print("Sim.banner"), "\"none\"");
}

// ---- rating and links ----

TEST_F(Services, EveryRateButtonOpensTheRatingPage) {
    // Each row is a way to reach a screen from a fresh game, where the same path, rateBtn, finds
    // that screen's own button.
    const std::vector<std::pair<const char*, std::function<void(Services&)>>> screens = {
        {"menu", [](Services& t) { t.menu(); }},
        {"instructions",
         [](Services& t) {
             t.menu();
             t.tap("play_btn");
             t.wait(1000);
         }},
        {"end screen",
         [](Services& t) {
             t.play();
             t.run("goto finalpages");
         }},
    };
    for (const auto& [name, reach] : screens) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        reach(*this);
        tap("rateBtn");
        // The second press must open the page again: rating once does not use the button up.
        tap("rateBtn");
        EXPECT_EQ(opened(), (std::vector<std::string>{kRatingPage, kRatingPage}));
    }
    TearDown();
    SetUp();
    play();
    openSettings();
    tap("mute_bg.rateBtn");
    EXPECT_EQ(opened(), (std::vector<std::string>{kRatingPage}));
    run("goto finalpages");
    tap("moreGames.rateBtn");
    EXPECT_EQ(opened().back(), kRatingPage);
}

TEST_F(Services, LinksOpenTheirAddressOnEveryPress) {
    struct Case {
        const char* screen;
        const char* path;
        const char* url;
    };
    const std::vector<Case> cases = {
        {"playpage", "moreLink.more_btn", game::settings::kMoreGamesUrl},
        {"playpage", "devLink", game::settings::kDeveloperPageUrl},
        {"finalpages", "otherLink.store", game::settings::kOtherGameUrl},
        {"instrcutionpage", "soundLink", game::settings::kSoundCreditsUrl},
    };
    menu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        run(std::string("goto ") + c.screen);
        // All rows share one game and the list of opened pages keeps growing, so each row compares
        // with its own starting count.
        const size_t before = opened().size();
        const size_t sounds = audio().plays().size();
        tap(c.path);
        tap(c.path);
        ASSERT_EQ(opened().size(), before + 2);
        EXPECT_EQ(opened().back(), c.url);
        EXPECT_EQ(audio().plays().size(), sounds) << "a link plays no sound";
    }
}

TEST_F(Services, MoreGamesPanelPressFeedback) {
    play();
    run("goto finalpages");
    for (const char* b : {"moreGames.yes", "moreGames.no", "moreGames.rateBtn"}) {
        SCOPED_TRACE(b);
        plat::Clip* c = clip(b);
        const float s = c->scaleX;
        // Presses without releasing, 5 units in from the top left corner of the button, so the
        // scale can be read while the press is held.
        run(std::string("down ") + std::to_string(c->stageBounds().x0 + 5) + " " +
            std::to_string(c->stageBounds().y0 + 5));
        EXPECT_FLOAT_EQ(c->scaleX, s - 0.3f);
        EXPECT_FLOAT_EQ(c->scaleY, s - 0.3f);
        // Halfway through the 200 ms the button takes to grow back, so the next press meets it at
        // a scale between the two ends.
        wait(100);
        // A second press restarts from the reduced scale.
        tap(b);
        EXPECT_FLOAT_EQ(c->scaleX, s - 0.3f);
        wait(100);
        EXPECT_GT(c->scaleX, s - 0.3f);
        wait(100);
        // 200 ms after the press the scale must be the starting value again. With a start of 1 it
        // goes from 0.7 back to 1, and repeated presses must not shrink the button for good.
        EXPECT_FLOAT_EQ(c->scaleX, s);
        EXPECT_FLOAT_EQ(c->scaleY, s);
    }
}

TEST_F(Services, RatingPromptComesAtTheThirdLaunch) {
    // Each invoke counts as one launch, so two of them stay one short of the prompt.
    run("invoke");
    run("invoke");
    wait(10);
    EXPECT_FALSE(flag("Sim.rating"));
    run("restart");  // the count outlasts the process
    run("invoke");
    wait(10);
    EXPECT_TRUE(flag("Sim.rating"));
    EXPECT_EQ(clip("sim.rating.title")->text, "Rate This App");
    tap("sim.rating.rate");
    EXPECT_EQ(opened(), (std::vector<std::string>{kRatingPage}));
    EXPECT_FALSE(flag("Sim.rating"));
}

}  // namespace

namespace {

// A game on platforms other than the driver's: the client set here replaces the simulated one.
struct OwnPlatform : ::testing::Test {
    // A directory with a random name for each test, so saved counts and settings do not pass from
    // one test or parallel run to another.
    std::filesystem::path dir;
    std::unique_ptr<game::Game> game;
    void SetUp() override {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("escape-own-" + std::to_string(rd()));
    }
    void TearDown() override {
        // The game goes first, so it no longer uses the directory when that is removed. With the
        // error code, a failed removal does not throw out of TearDown.
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void start(game::Platform p) {
        game = std::make_unique<game::Game>(std::move(p));
        game->start();
    }
    plat::Stage& st() { return game->stage(); }
    // Presses and releases at the middle of the clip. The path must exist, since the result of
    // find is used unchecked.
    void tap(const std::string& path) {
        plat::Bounds b = st().find(path)->stageBounds();
        plat::Vec2 p{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
        st().pointerDown(p);
        st().pointerUp(p);
    }
};

// Breaks the promise to answer later: fails inside the very call.
struct FailsAtOnce : plat::TestAdClient {
    bool loadInterstitial(const std::string& unit, bool show) override {
        const bool accepted = TestAdClient::loadInterstitial(unit, show);
        fireFailed(true);
        return accepted;
    }
};

TEST_F(OwnPlatform, FullScreenFailureInsideTheRequestNeitherRecursesNorSpins) {
    game::Platform p = game::headlessPlatform(dir);
    auto client = std::make_unique<FailsAtOnce>();
    // Taken before the client is moved into the platform. Moving the owner does not move the
    // object, so the pointer stays good while the game lives.
    FailsAtOnce* ads = client.get();
    p.adClient = std::move(client);
    start(std::move(p));
    st().advanceMs(10000);
    const auto& calls = ads->calls();
    // Calls are recorded as text, and rfind with position 0 tests for the prefix alone.
    const auto loads = std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("loadInterstitial:", 0) == 0;
    });
    // The lower bound shows that the game keeps trying, the upper one that it waits about a second
    // between attempts: 10 seconds give 10, with room for the first and last.
    EXPECT_GE(loads, 10);
    EXPECT_LE(loads, 12) << "about one request a second";
}

TEST_F(OwnPlatform, WithoutAdvertisingVideoOrRatingTheGameGoesOn) {
    game::Platform p = game::headlessPlatform(dir);
    // These three pointers are now null, so each use of them in the game has to allow for a
    // missing client.
    p.adClient.reset();
    p.videoAds.reset();
    p.rating.reset();
    auto* browser = dynamic_cast<plat::TestBrowser*>(p.browser.get());
    start(std::move(p));
    st().advanceMs(5000);
    // The 260 ticks carry the splash past frame 245, where an advertisement would be shown, and on
    // to the menu.
    st().advanceTicks(260);
    game::Ads& a = game->ads();
    ASSERT_EQ(a.currentLabel(), "playpage");
    tap("rateBtn");
    // The rating page is reached through the rating component, so without one a press opens
    // nothing and does no harm.
    EXPECT_TRUE(browser->opened().empty());
    tap("play_btn");
    st().advanceMs(1000);
    tap("next_btn");
    st().advanceMs(1000);
    ASSERT_EQ(a.currentLabel(), "main");
    tap("walk_btn");
    tap("watch_vid.vid_Btn");
    EXPECT_TRUE(st().find("watch_vid")->visible) << "no video client: the offer stays open";
    tap("watch_vid.vidNo_Btn");
    EXPECT_FALSE(MyVar.Hint_clicked);
    // The break still runs its frames and leads on.
    a.timeCnt = 1;
    st().advanceMs(1000);
    ASSERT_EQ(st().find("nMc")->currentLabel(), "adv");
    st().advanceTicks(130);
    EXPECT_EQ(st().find("nMc")->currentLabel(), "ends");
    // tInt is the countdown to the next break, which must start again although no advertisement
    // could be shown.
    EXPECT_TRUE(st().timerActive(a.tInt));
}

}  // namespace
