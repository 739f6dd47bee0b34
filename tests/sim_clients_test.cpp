// Our simulated advertising, video and rating clients on a bare stage: answers come later
// than the call, drawn over the stage, steered as the driver steers them.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "backends/fake/test_services.h"
#include "backends/sdl/file_store.h"
#include "backends/sim/sim_ads.h"
#include "backends/sim/sim_layer.h"
#include "backends/sim/sim_rating.h"
#include "backends/sim/sim_video.h"
#include "engine/stage.h"

namespace {

using plat::AdEvent;
using plat::BannerKind;
using plat::HAlign;
using plat::RatingEvent;
using plat::VAlign;
using plat::VideoEvent;

// A small game with the simulated layer over it, shared by the tests of all three clients. The
// clients live in the derived fixtures, so they are destroyed before the layer, the browser and
// the online flag they refer to.
struct SimFixture : ::testing::Test {
    plat::Library lib;
    // The same size as the game's clip, so an overlay that fills the layer covers the whole game.
    plat::SimLayer layer{800, 480};
    std::unique_ptr<plat::Stage> st;
    bool online = true;
    plat::TestBrowser browser;

    void SetUp() override {
        // The game under the layer: one clip over the whole stage that takes presses.
        plat::ClipDef game;
        game.name = "Game";
        plat::Shape all;
        all.w = 800;
        all.h = 480;
        all.fill = {10, 10, 10, 255};
        game.art.push_back({1, 1, {all}});
        lib.add(std::move(game));
        plat::ClipDef root;
        root.name = "Root";
        plat::Placement p;
        p.name = "game";
        p.def = "Game";
        root.placements.push_back(p);
        lib.add(std::move(root));
        // The layer's clips go into the library before the stage is built from it, and the layer
        // is attached before the stage starts.
        layer.defineClips(lib);
        st = std::make_unique<plat::Stage>(lib, "Root");
        layer.attach(*st);
        st->start();
    }
    // Reads the flag at the time of the call, so a test can take the network away from a client
    // that already exists.
    std::function<bool()> net() {
        return [this] { return online; };
    }
    plat::Clip* at(const std::string& path) { return st->find(path); }
    // Goes through the stage like a real press, so a clip lying on top would take it. A missing
    // path ends this helper alone, and the test goes on with a failure noted.
    void tapAt(const std::string& path) {
        plat::Clip* c = at(path);
        ASSERT_NE(c, nullptr) << path;
        plat::Bounds b = c->stageBounds();
        plat::Vec2 p{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
        st->pointerDown(p);
        st->pointerUp(p);
    }
};

struct SimAds : SimFixture {
    std::unique_ptr<plat::SimAdClient> ads;
    // Each event as short text in the order of arrival, with :full added for a full-screen
    // advertisement, so a test can compare the whole sequence at once.
    std::vector<std::string> events;
    void SetUp() override {
        SimFixture::SetUp();
        ads =
            std::make_unique<plat::SimAdClient>(layer, &browser, "https://ads.test/landing", net());
        ads->subscribe([this](const AdEvent& e) {
            // Indexed by the event's kind, so the words must stay in the order of the AdEvent
            // constants.
            static const char* names[] = {"failed", "received", "presented", "dismissed", "left"};
            events.push_back(std::string(names[e.kind]) + (e.fullScreen ? ":full" : ""));
        });
        ads->setup("BANNER-UNIT");
    }
};

TEST_F(SimAds, BannerAnswersLaterAndShowsAtItsAlignment) {
    struct Case {
        BannerKind kind;
        const char* shown;
        float x, y;
    };
    // On the 800 x 480 stage a banner 320 wide is centred at (800 - 320) / 2 = 240. At the bottom,
    // a height of 40 gives y = 440 and a height of 50 gives 430.
    for (const Case& c : {Case{BannerKind::Smart, "smart", 240, 440},
                          Case{BannerKind::Standard, "standard", 240, 430}}) {
        events.clear();
        ads->showBanner(c.kind, HAlign::Center, VAlign::Bottom);
        EXPECT_TRUE(events.empty()) << "answered inside the call";
        // In the second round the smart banner was still up before the call, so this also shows
        // that a new request takes the old banner down at once.
        EXPECT_EQ(ads->bannerShowing(), "none");
        st->advanceMs(400);
        EXPECT_EQ(events, (std::vector<std::string>{"received"}));
        EXPECT_EQ(ads->bannerShowing(), c.shown);
        plat::Clip* b = at("sim.banner");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->x, c.x);
        EXPECT_EQ(b->y, c.y);
        // The banner lets presses through to the game under it.
        EXPECT_EQ(st->hitTest({400, 470}), at("game"));
    }
    ads->removeBanner();
    EXPECT_EQ(ads->bannerShowing(), "none");
    EXPECT_EQ(at("sim.banner"), nullptr);
}

TEST_F(SimAds, OneAnswerPerShowAndOnlyTheLastShowAppears) {
    ads->showBanner(BannerKind::Smart, HAlign::Center, VAlign::Bottom);
    ads->showBanner(BannerKind::Standard, HAlign::Center, VAlign::Bottom);
    st->advanceMs(1000);
    // The replaced request is still answered. A game that counts answers against requests
    // therefore stays in step, although only the second banner appears.
    EXPECT_EQ(events, (std::vector<std::string>{"received", "received"}));
    EXPECT_EQ(ads->bannerShowing(), "standard");
}

TEST_F(SimAds, FailuresForcedOrOffline) {
    ads->nextBanner(false);
    ads->showBanner(BannerKind::Smart, HAlign::Center, VAlign::Bottom);
    ads->showBanner(BannerKind::Smart, HAlign::Center, VAlign::Bottom);  // only the next one
    st->advanceMs(400);
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "received"}));
    events.clear();
    online = false;
    ads->showBanner(BannerKind::Smart, HAlign::Center, VAlign::Bottom);
    st->advanceMs(400);
    EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
    // The banner from the request before is gone too: a failed request leaves nothing on screen.
    EXPECT_EQ(ads->bannerShowing(), "none");
    ads->nextBanner(true);  // forced through whatever the network
    ads->showBanner(BannerKind::Standard, HAlign::Center, VAlign::Bottom);
    st->advanceMs(400);
    EXPECT_EQ(ads->bannerShowing(), "standard");
}

TEST_F(SimAds, HeldAnswerArrivesAfterTheBannerWasRemoved) {
    ads->holdBannerAnswers(true);
    ads->nextBanner(false);
    ads->showBanner(BannerKind::Smart, HAlign::Center, VAlign::Bottom);
    // Far beyond the usual 400 ms, so the answer is really held and not just slow.
    st->advanceMs(5000);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ads->heldBannerAnswers(), 1u);
    ads->removeBanner();
    ASSERT_TRUE(ads->releaseBannerAnswer());
    // The release delivers the answer inside the call, without a step of the stage, and does so
    // although the banner it belongs to was removed.
    EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(ads->releaseBannerAnswer());

    // A late success is reported but puts nothing on screen.
    ads->showBanner(BannerKind::Smart, HAlign::Center, VAlign::Bottom);
    ads->removeBanner();
    // Ending the hold does not send what is already held. That answer still needs its own release,
    // as the next line shows.
    ads->holdBannerAnswers(false);
    ASSERT_TRUE(ads->releaseBannerAnswer());
    EXPECT_EQ(events.back(), "received");
    EXPECT_EQ(ads->bannerShowing(), "none");
}

TEST_F(SimAds, FullScreenLoadRefusedOnlyWhileUnderWayOrOnScreen) {
    // The second argument says whether to show the advertisement as soon as it is loaded. With
    // false it waits as the pending one.
    EXPECT_TRUE(ads->loadInterstitial("INTER", false));
    EXPECT_FALSE(ads->loadInterstitial("INTER", true)) << "a load is under way";
    st->advanceMs(1500);
    EXPECT_EQ(events, (std::vector<std::string>{"received:full"}));
    EXPECT_TRUE(ads->interstitialReady());
    EXPECT_FALSE(ads->interstitialOnScreen());

    // A pending advertisement never blocks a load that shows.
    EXPECT_TRUE(ads->loadInterstitial("INTER", true));
    // With show set, the advertisement appears by itself at the end of the 1500 ms load.
    st->advanceMs(1500);
    EXPECT_TRUE(ads->interstitialOnScreen());
    EXPECT_NE(at("sim.interstitial"), nullptr);
    EXPECT_FALSE(ads->loadInterstitial("INTER", false)) << "an advertisement is on screen";
    // The presented event follows the appearance by one step of the stage, and an advance of 0 ms
    // delivers it.
    st->advanceMs(0);
    EXPECT_EQ(events.back(), "presented:full");

    // It covers the stage and takes every press; its close button ends it.
    EXPECT_EQ(st->hitTest({100, 300}), at("sim.interstitial"));
    tapAt("sim.interstitial.close");
    EXPECT_FALSE(ads->interstitialOnScreen());
    st->advanceMs(0);
    EXPECT_EQ(events.back(), "dismissed:full");
    EXPECT_TRUE(ads->loadInterstitial("INTER", false));
}

TEST_F(SimAds, PendingAdvertisementShownOnRequest) {
    ads->showPendingInterstitial();  // none ready: nothing
    EXPECT_FALSE(ads->interstitialOnScreen());
    ads->loadInterstitial("INTER", false);
    st->advanceMs(1500);
    events.clear();
    ads->showPendingInterstitial();
    EXPECT_TRUE(ads->interstitialOnScreen());
    // Showing uses the pending advertisement up, so another load is needed before the next one.
    EXPECT_FALSE(ads->interstitialReady());
    EXPECT_TRUE(events.empty()) << "presented inside the call";
    st->advanceMs(0);
    EXPECT_EQ(events, (std::vector<std::string>{"presented:full"}));
    tapAt("sim.interstitial.visit");
    st->advanceMs(0);
    EXPECT_EQ(events.back(), "left:full");
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{"https://ads.test/landing"}));
    // Still true after the visit: opening the landing page leaves the advertisement up, and it has
    // to be closed separately.
    EXPECT_TRUE(ads->closeInterstitial());
    EXPECT_FALSE(ads->closeInterstitial());
    st->advanceMs(0);
    // The second close returned false and must not send a second event either.
    EXPECT_EQ(std::count(events.begin(), events.end(), "dismissed:full"), 1);
}

TEST_F(SimAds, RetryFromTheFailureHandlerIsPacedByTheClient) {
    // A game that asks again at once on every failure: offline, the answers still come one
    // load time apart, so the retries neither recurse nor flood.
    online = false;
    // Counts failures, each of which leads to one new load.
    int loads = 0;
    ads->subscribe([&](const AdEvent& e) {
        if (e.kind == AdEvent::FailedToReceive && e.fullScreen) {
            ++loads;
            // Must be accepted, so the failed load has to be over before the client reports it. If
            // it still counted as under way, the retry would be refused and the chain would end
            // after one failure.
            EXPECT_TRUE(ads->loadInterstitial("INTER", false));
        }
    });
    ads->loadInterstitial("INTER", false);
    st->advanceMs(15000);
    // One failure per 1500 ms: 15000 / 1500 = 10.
    EXPECT_EQ(loads, 10);
    online = true;
    // The load under way was asked for while offline and still succeeds, so the client looks at
    // the network when it answers and not when it is asked.
    st->advanceMs(1500);
    EXPECT_TRUE(ads->interstitialReady());
}

// Keeps whole events, because the zone and the advertisement they carry matter as much as their
// order.
struct SimVideo : SimFixture {
    std::unique_ptr<plat::SimVideoAdClient> video;
    std::vector<VideoEvent> events;
    void SetUp() override {
        SimFixture::SetUp();
        video = std::make_unique<plat::SimVideoAdClient>(layer, net());
        video->subscribe([this](const VideoEvent& e) { events.push_back(e); });
        video->setup("APP", "ZONE");
    }
    size_t count(VideoEvent::Kind k) const {
        return static_cast<size_t>(std::count_if(events.begin(), events.end(),
                                                 [k](const VideoEvent& e) { return e.kind == k; }));
    }
    // The order of events alone, for comparisons where zone and advertisement do not matter.
    std::vector<VideoEvent::Kind> kinds() const {
        std::vector<VideoEvent::Kind> k;
        for (const auto& e : events) k.push_back(e.kind);
        return k;
    }
};

TEST_F(SimVideo, RequestsAnsweredLaterWithAdvertisementAndZone) {
    struct Case {
        const char* what;
        std::string zone;
        bool online;
        // Without a value the network decides. With one, the next request has that outcome forced
        // on it.
        std::optional<bool> forced;
        bool filled;
    };
    // A forced result outweighs the network in both directions, but not the zone: a zone that was
    // not set up is refused even when a fill is forced.
    const std::vector<Case> cases = {
        {"online", "ZONE", true, {}, true},
        {"forced not filled", "ZONE", true, false, false},
        {"offline", "ZONE", false, {}, false},
        {"offline but forced filled", "ZONE", false, true, true},
        {"unknown zone", "OTHER", true, true, false},
    };
    for (const auto& c : cases) {
        events.clear();
        online = c.online;
        if (c.forced) video->nextRequest(*c.forced);
        video->requestAd(c.zone);
        EXPECT_TRUE(events.empty()) << c.what;
        st->advanceMs(1200);
        ASSERT_EQ(events.size(), 1u) << c.what;
        const VideoEvent& e = events[0];
        EXPECT_EQ(e.kind, c.filled ? VideoEvent::RequestFilled : VideoEvent::RequestNotFilled)
            << c.what;
        EXPECT_EQ(e.zone, c.zone) << c.what;
        // An advertisement comes only with a filled request, and the zone is reported back in
        // either case.
        EXPECT_EQ(e.ad.has_value(), c.filled) << c.what;
        if (e.ad) {
            EXPECT_EQ(e.ad->zoneId, c.zone) << c.what;
        }
    }
}

TEST_F(SimVideo, ShownVideoCountsDownAndClosesOnce) {
    video->requestAd("ZONE");
    st->advanceMs(1200);
    // A copy, because clearing the events on the next line destroys the original.
    const plat::VideoAd ad = *events.at(0).ad;
    events.clear();
    video->showAd(ad);
    ASSERT_TRUE(video->videoOnScreen());
    EXPECT_EQ(at("sim.video.countdown")->text, "Video ends in 5");
    st->advanceMs(1000);
    EXPECT_EQ(at("sim.video.countdown")->text, "Video ends in 4");
    // 1000 + 4000 ms is the full five seconds. The end is reported as Completed, but the video
    // stays up until it is closed.
    st->advanceMs(4000);
    EXPECT_EQ(at("sim.video.countdown")->text, "Video finished");
    EXPECT_EQ(kinds(), (std::vector<VideoEvent::Kind>{VideoEvent::Opened, VideoEvent::Completed}));

    tapAt("sim.video.close");
    // The button has already closed it, so this finds no video and must not add a second Closed
    // event.
    EXPECT_FALSE(video->closeVideo());
    st->advanceMs(0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].kind, VideoEvent::Closed);
    EXPECT_EQ(events[2].ad, ad);
    EXPECT_EQ(events[2].zone, "ZONE");

    // Shown once already, or never filled: an "other" event and no video.
    video->showAd(ad);
    video->showAd({"video-99", "ZONE"});
    st->advanceMs(0);
    EXPECT_FALSE(video->videoOnScreen());
    EXPECT_EQ(kinds().back(), VideoEvent::ShowFailed);
    EXPECT_EQ(count(VideoEvent::ShowFailed), 2u);
}

TEST_F(SimVideo, ClosedEarlyStopsTheCountdown) {
    video->requestAd("ZONE");
    st->advanceMs(1200);
    video->showAd(*events.at(0).ad);
    st->advanceMs(2000);
    EXPECT_TRUE(video->closeVideo());
    // Well past the five seconds, of which two had run. A countdown left going after the close
    // would report Completed here.
    st->advanceMs(10000);
    EXPECT_EQ(count(VideoEvent::Completed), 0u);
    EXPECT_EQ(count(VideoEvent::Closed), 1u);
}

// Runs the rating component on a clock and a store of its own, so tests can let days pass and
// start a new process without waiting.
struct SimRatingTest : SimFixture {
    std::filesystem::path dir;
    // The time in seconds that the component reads, moved by hand in the tests.
    double now = 0;
    std::unique_ptr<plat::SimRating> rating;
    std::vector<RatingEvent> events;

    void SetUp() override {
        SimFixture::SetUp();
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("escape-rating-" + std::to_string(rd()));
    }
    void TearDown() override {
        // Lets go of the store before its directory is removed.
        rating.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A new process: the component made again over the same store.
    void make(std::array<int, 3> conditions, std::string appId = "com.test.game") {
        // The new component is built before the assignment destroys the old one, so for a moment
        // two of them share the store.
        rating = std::make_unique<plat::SimRating>(
            layer, &browser, "https://store.test/details?id=", plat::FileStore::open(dir, "rating"),
            net(), [this] { return now; });
        rating->subscribe([this](RatingEvent e) { events.push_back(e); });
        // The three conditions are, in order, days before the first prompt, launches needed, and
        // days to pass after Ask Me Later. A 0 sets no wait.
        rating->create({appId, "Rate This App", "If you like this app, please rate it!", "Rate Now",
                        "Ask Me Later", "Don't ask again", conditions});
    }
    // One launch notice; whether the prompt is up afterwards.
    bool launch() {
        rating->launchNotice();
        // Delivers the events of this launch, so a test can compare them as soon as the helper
        // returns.
        st->advanceMs(0);
        return rating->promptOnScreen();
    }
};

TEST_F(SimRatingTest, PromptAtTheThirdLaunchAndAgainThreeAfterLater) {
    make({0, 3, 0});
    EXPECT_FALSE(launch());
    EXPECT_FALSE(launch());
    EXPECT_TRUE(launch());
    EXPECT_EQ(events, (std::vector<RatingEvent>{RatingEvent::PromptShown}));
    EXPECT_EQ(at("sim.rating.title")->text, "Rate This App");
    EXPECT_EQ(at("sim.rating.message")->text, "If you like this app, please rate it!");
    EXPECT_EQ(at("sim.rating.rate.label")->text, "Rate Now");
    EXPECT_EQ(at("sim.rating.later.label")->text, "Ask Me Later");
    EXPECT_EQ(at("sim.rating.never.label")->text, "Don't ask again");
    EXPECT_TRUE(launch()) << "still up: no second prompt";
    EXPECT_EQ(std::count(events.begin(), events.end(), RatingEvent::PromptShown), 1);

    // Later starts the count afresh. The launch made while the prompt was up does not help, and
    // three new ones are needed.
    tapAt("sim.rating.later");
    st->advanceMs(0);
    EXPECT_EQ(events.back(), RatingEvent::LaterChosen);
    EXPECT_FALSE(launch());
    EXPECT_FALSE(launch());
    EXPECT_TRUE(launch());

    tapAt("sim.rating.never");
    st->advanceMs(0);
    EXPECT_EQ(events.back(), RatingEvent::NeverChosen);
    // Twice the three launches that would otherwise bring the prompt back.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(launch());
    EXPECT_TRUE(browser.opened().empty());
}

TEST_F(SimRatingTest, RateOpensThePageAndEndsThePrompts) {
    make({0, 1, 0});
    ASSERT_TRUE(launch());
    tapAt("sim.rating.rate");
    st->advanceMs(0);
    EXPECT_EQ(events.back(), RatingEvent::RateChosen);
    EXPECT_EQ(browser.opened(),
              (std::vector<std::string>{"https://store.test/details?id=com.test.game"}));
    // One launch would be enough by the conditions, so it is the choice to rate that keeps the
    // prompt away.
    EXPECT_FALSE(launch());
}

TEST_F(SimRatingTest, CountsOutlastTheProcess) {
    make({0, 3, 0});
    launch();
    launch();
    // Two launches are stored at this point, so the next one is the third although this component
    // has seen none.
    make({0, 3, 0});
    EXPECT_TRUE(launch());
    // Makes the choice directly instead of through the button. It has to outlast the process just
    // as the counts do.
    rating->choose("never");
    make({0, 3, 0});
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(launch());
}

TEST_F(SimRatingTest, DueWhileOfflineIsReportedAndTriedAgain) {
    make({0, 1, 0});
    online = false;
    EXPECT_FALSE(launch());
    // The prompt is reported as not shown and remains due, so the very next launch with a network
    // brings it up.
    EXPECT_EQ(events, (std::vector<RatingEvent>{RatingEvent::NotShownNoNetwork}));
    online = true;
    EXPECT_TRUE(launch());
}

TEST_F(SimRatingTest, DayConditions) {
    constexpr double kDay = 86400;
    // Two days before the first prompt, one launch, one day after Later. The launch condition is
    // met at once, so the days alone decide here.
    make({2, 1, 1});
    EXPECT_FALSE(launch());
    // Exactly two days, 172800 seconds: reaching the limit is enough, it need not be passed.
    now = 2 * kDay;
    EXPECT_TRUE(launch());
    rating->choose("later");
    now += kDay / 2;
    EXPECT_FALSE(launch()) << "a day must pass after later";
    // Two halves make exactly one day since Later. The launch refused at half a day does not start
    // the wait again.
    now += kDay / 2;
    EXPECT_TRUE(launch());
}

TEST_F(SimRatingTest, RatingPageNowWhateverTheConditionsButOnlyForAPlainId) {
    // A hundred launches are out of reach here, so the page can only open because it was asked for
    // directly.
    make({0, 100, 0});
    rating->showRatingsPageNow();
    EXPECT_EQ(browser.opened(),
              (std::vector<std::string>{"https://store.test/details?id=com.test.game"}));
    // An empty id, or one with characters that would change the address around it, such as & or /,
    // must open nothing.
    for (const char* bad : {"", "com.x&ref=evil", "com.x/../y", "id with space"}) {
        make({0, 100, 0}, bad);
        rating->showRatingsPageNow();
    }
    // The browser belongs to the fixture and keeps its list through each make, so the one page is
    // still the one from the plain id.
    EXPECT_EQ(browser.opened().size(), 1u);
}

}  // namespace
