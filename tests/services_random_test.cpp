// Seeded random play against the services: the network flapping, banner answers held and
// delivered late, loads failing, videos filled or not, advertisements closed, the hint
// offer, the settings panel, background and restarts, among taps anywhere. After every quiet
// stretch the rules of the watch, the banner and the offer are checked. Every step is a
// driver line, so a failing seed leaves a script that escape-drive replays.
#include <fstream>
#include <random>

#include "backends/sim/sim_ads.h"
#include "backends/sim/sim_video.h"
#include "game_fixture.h"

using game::MyVar;

// event() picks a random step, line() records and runs it, and quietAndCheck() lets things settle
// and judges the rules. The parameter is the seed.
struct ServicesRandom : GameFixture, ::testing::WithParamInterface<uint32_t> {
    // Every choice must be drawn from here, or a seed would not repeat its run. The distributions
    // may differ between standard libraries, so the saved script is the surer way to replay.
    std::mt19937 rng;
    std::vector<std::string> script;
    int lineNo = 0;
    // The test's own idea of the network, which the rules are judged against. It has to change
    // together with each network line and restart.
    bool online = true;

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    void line(const std::string& text) {
        // Recorded before it runs, so that a line that fails is in the script too.
        script.push_back(text);
        drive::Result r = driver->line(text, ++lineNo);
        // Leaves only this helper, which is why the test loop asks HasFatalFailure().
        ASSERT_EQ(r.status, 0) << r.message;
        if (text == "restart") online = true;  // a new process over a working network
        // Random taps can make the game quit. The restart goes through line() as well, so the
        // script holds it.
        if (g().platform().lifecycle->quitRequested()) line("restart");
    }
    void tapNear(const std::string& path) {
        plat::Clip* c = clip(path);
        if (!c || !c->visible) return;
        plat::Bounds b = c->stageBounds();
        if (b.empty) return;
        // The middle of the clip's bounds: 100 to 140 across gives x = 120.
        const int x = static_cast<int>((b.x0 + b.x1) / 2), y = static_cast<int>((b.y0 + b.y1) / 2);
        if (x < 0 || x > 800 || y < 0 || y > 480) return;  // off the stage (a panel at rest)
        line("tap " + std::to_string(x) + " " + std::to_string(y));
    }
    // Casting to a reference throws if the platform holds another kind of client, rather than
    // giving a null to trip over later.
    plat::SimAdClient& sim() { return dynamic_cast<plat::SimAdClient&>(*g().platform().adClient); }

    void event() {
        // The limits below are cumulative, so a branch's share is the gap to the limit before it:
        // 12 in 100 for the network, 8 for holding banners, 7 for the taps anywhere at the end.
        const int pick = between(0, 99);
        if (pick < 12) {
            online = !online;
            line(online ? "network on" : "network off");
        } else if (pick < 20) {
            line(chance(0.5) ? "banner hold on" : "banner hold off");
        } else if (pick < 26) {
            if (sim().heldBannerAnswers() > 0) line("banner release");
        } else if (pick < 31) {
            line(chance(0.5) ? "banner next fail" : "interstitial next fail");
        } else if (pick < 35) {
            line(chance(0.5) ? "video next nofill" : "video next fill");
        } else if (pick < 42) {
            line(chance(0.5) ? "interstitial close" : "video close");
        } else if (pick < 52) {
            tapNear("walk_btn");
        } else if (pick < 62) {
            tapNear(chance(0.6) ? "watch_vid.vid_Btn" : "watch_vid.vidNo_Btn");
        } else if (pick < 68) {
            tapNear(chance(0.5) ? "mute_btn" : "mute_bg.cls");
        } else if (pick < 74) {
            tapNear(chance(0.5) ? "Right_btn" : "Left_btn");
        } else if (pick < 80) {
            line("background");
            // One time in five the game stays in the background, and the next steps run there
            // until something brings it forward.
            if (chance(0.8)) {
                line("wait " + std::to_string(between(0, 3000)));
                line("foreground");
            }
        } else if (pick < 82) {
            line("restart");
        } else if (pick < 90) {
            // Each tap does nothing if its button is hidden, so these three press whichever of the
            // buttons the current screen shows.
            tapNear(chance(0.5) ? "loadbtn" : "play_btn");
            tapNear("next_btn");
            tapNear("again_btn");
        } else if (pick < 93) {
            // The end of the game, as the final door leads there (which no press reaches
            // while the offer or a panel covers the scene).
            if (inScene(ads().currentFrame()) && !MyVar.Hint_clicked && !ads().mutStart &&
                !st().inputLocked && chance(0.3))
                line("goto finalpages");
        } else {
            line("tap " + std::to_string(between(0, 800)) + " " + std::to_string(between(0, 480)));
        }
    }

    void quietAndCheck(uint32_t seed) {
        // An earlier step may have left the game in the background, where the rules are not meant
        // to be judged.
        line("foreground");
        // Gives answers and timers under way time to finish; the rules describe a settled game,
        // not the moments in between.
        line("wait 15000");
        // Gathers every broken rule, so one failure reports them all.
        std::vector<std::string> broken;
        const bool notice = clip("popUp")->visible;
        const bool watching = ads().once || MyVar.monopen;
        if (notice && !MyVar.monVal) broken.push_back("the notice is up but the game is not held");
        if (online && (notice || MyVar.monVal)) broken.push_back("online, yet held offline");
        if (!online && watching && !notice) broken.push_back("offline in a game, yet no notice");
        const std::string banner = sim().bannerShowing();
        const int frame = ads().currentFrame();
        // The offer is looked up only inside a scene. Elsewhere it counts as closed, so
        // Hint_clicked must be false there.
        plat::Clip* offer = inScene(frame) ? clip("watch_vid") : nullptr;
        const bool offerOpen = offer && offer->visible;
        if (banner != "none") {
            if (notice) broken.push_back("a banner over the offline notice");
            if (offerOpen) broken.push_back("a banner over the hint offer");
            if (ads().mutStart) broken.push_back("a banner over the settings panel");
            if (!inScene(frame)) broken.push_back("a banner outside play");
        }
        // Must agree both ways: a flag left set after closing is as wrong as an open offer without
        // its flag.
        if (MyVar.Hint_clicked != offerOpen)
            broken.push_back(std::string("Hint_clicked is ") +
                             (MyVar.Hint_clicked ? "true" : "false") + " but the offer is " +
                             (offerOpen ? "open" : "closed"));
        auto& video = dynamic_cast<plat::SimVideoAdClient&>(*g().platform().videoAds);
        if (video.videoOnScreen() && !offerOpen) broken.push_back("a video without the offer");
        if (broken.empty()) return;
        // One file per seed, so a later failure with the same seed overwrites it.
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("services-random-" + std::to_string(seed) + ".drive"))
                                     .string();
        std::ofstream saved(file);
        for (const auto& l : script) saved << l << "\n";
        std::string why;
        for (const auto& b : broken) why += "  " + b + "\n";
        FAIL() << "seed " << seed << ", after line " << lineNo << ":\n"
               << why << "the whole script: " << file;
    }
};

TEST_P(ServicesRandom, RulesHoldAfterEveryQuietStretch) {
    const uint32_t seed = GetParam();
    rng.seed(seed);
    for (int i = 0; i < 1500; ++i) {
        event();
        if (HasFatalFailure()) return;
        // Mostly short gaps, so steps overlap with what earlier ones started; three in ten may
        // last up to 2500 ms.
        line("wait " + std::to_string(between(0, chance(0.7) ? 600 : 2500)));
        // About 75 checks in 1500 steps.
        if (chance(0.05)) quietAndCheck(seed);
        if (HasFatalFailure()) return;
    }
    // Covers the steps since the last random check.
    quietAndCheck(seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ServicesRandom, ::testing::Values(1u, 2u, 3u, 4u));
