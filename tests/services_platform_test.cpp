#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/fake/test_services.h"
#include "backends/sdl/browser.h"
#include "backends/sdl/lifecycle.h"
#include "backends/sdl/network.h"
#include "backends/sim/ad_clients.h"
#include "host/ad_clients.h"
#include "host/browser.h"
#include "host/lifecycle.h"
#include "host/network.h"

using plat::LifecycleHub;
using plat::NetInterface;
using plat::Notice;

namespace {

// A hub whose handlers write what they saw into one log.
struct HubFixture : ::testing::Test {
    LifecycleHub hub;
    std::vector<std::string> log;

    void logOn(Notice n, const std::string& key) {
        hub.subscribe(n, key, [this, key](const std::string& arg) {
            log.push_back(arg.empty() ? key : key + ":" + arg);
        });
    }
};

using ServicesHub = HubFixture;

TEST_F(ServicesHub, DeliversInSubscriptionOrderAndKeepsAKeyOnce) {
    logOn(Notice::Activate, "a");
    logOn(Notice::Activate, "b");
    EXPECT_FALSE(hub.subscribe(Notice::Activate, "a", [this] { log.push_back("a-again"); }));
    logOn(Notice::Key, "k");
    logOn(Notice::Invoke, "i");

    hub.emitActivate();
    hub.emitKey("Back");
    hub.emitInvoke("level=3");
    hub.emitDeactivate();  // nobody listens
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "k:Back", "i:level=3"}));

    // The same key under another notice is a separate subscription.
    logOn(Notice::Deactivate, "a");
    hub.emitDeactivate();
    EXPECT_EQ(log.back(), "a");
    EXPECT_TRUE(hub.unsubscribe(Notice::Activate, "a"));
    EXPECT_FALSE(hub.unsubscribe(Notice::Activate, "a"));
    EXPECT_TRUE(hub.subscribed(Notice::Deactivate, "a"));
}

TEST_F(ServicesHub, HandlersMayUnsubscribeDuringDelivery) {
    // "self" removes itself (its std::function is destroyed while it runs) and "later",
    // which must then not be called for this notice.
    hub.subscribe(Notice::Key, "self", [this](const std::string& k) {
        log.push_back("self:" + k);
        hub.unsubscribe(Notice::Key, "self");
        hub.unsubscribe(Notice::Key, "later");
    });
    logOn(Notice::Key, "later");
    logOn(Notice::Key, "last");

    hub.emitKey("A");
    hub.emitKey("B");
    EXPECT_EQ(log, (std::vector<std::string>{"self:A", "last:A", "last:B"}));
}

TEST_F(ServicesHub, HandlerAddedDuringDeliveryWaitsForTheNextNotice) {
    hub.subscribe(Notice::Activate, "adder", [this] {
        log.push_back("adder");
        logOn(Notice::Activate, "added");
    });
    // Removed and put back during delivery: the new one is a new subscription.
    hub.subscribe(Notice::Activate, "swap", [this] {
        log.push_back("swap-old");
        hub.unsubscribe(Notice::Activate, "swap");
        hub.subscribe(Notice::Activate, "swap", [this] { log.push_back("swap-new"); });
    });
    hub.emitActivate();
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "swap-old"}));
    log.clear();
    hub.emitActivate();
    // Order of subscription: "added" came in before "swap" was put back.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "added", "swap-new"}));
}

TEST_F(ServicesHub, NestedNoticeFromAHandler) {
    hub.subscribe(Notice::Key, "back", [this](const std::string& k) {
        log.push_back("key:" + k);
        if (k == "Back") hub.emitDeactivate();
    });
    logOn(Notice::Deactivate, "save");
    hub.emitKey("Back");
    EXPECT_EQ(log, (std::vector<std::string>{"key:Back", "save"}));
}

TEST(ServicesDesktopLifecycle, KeepAwakeIsRememberedWithoutVideo) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    plat::DesktopLifecycle lc;
    lc.keepAwake(true);
    EXPECT_TRUE(lc.keepingAwake());
    lc.keepAwake(false);
    EXPECT_FALSE(lc.keepingAwake());
    EXPECT_FALSE(lc.architecture().empty());
}

TEST(ServicesBrowser, OnlyWebAddressesAreOpened) {
    struct Case {
        std::string url;
        bool web;
    };
    const std::vector<Case> cases = {
        {"https://example.com/rate", true},
        {"http://example.com", true},
        {"HTTPS://Example.com", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"  https://example.com", false},
        {"httpx://example.com", false},
        {"", false},
        {std::string("https://a.test\0.evil", 20), false},
    };
    // "true" stands in for xdg-open: it accepts anything and opens nothing.
    plat::DesktopBrowser browser("true");
    for (const auto& c : cases) {
        EXPECT_EQ(plat::isWebUrl(c.url), c.web) << c.url;
        EXPECT_EQ(browser.open(c.url), c.web) << c.url;
    }
}

TEST(ServicesBrowser, UrlWithShellCharactersIsOneArgument) {
    const std::string url = "https://x.test/?a=1;rm -rf ~&b=$(id)|`id` \"q\" 'r' > /tmp/o";
    EXPECT_EQ(plat::openerArgv("xdg-open", url), (std::vector<std::string>{"xdg-open", url}));
}

TEST(ServicesBrowser, MissingOpenerIsAFailure) {
    plat::DesktopBrowser browser("escape-no-such-opener");
    EXPECT_FALSE(browser.open("https://example.com"));
}

TEST(ServicesNetwork, InterfacesListedPerAddressFamilyAreMerged) {
    // getifaddrs lists eth0 once per family; flags agree in practice, but "any up" is safe.
    const std::vector<NetInterface> raw = {
        {"wlan0", false, false}, {"lo", true, true},     {"eth0", true, false},
        {"eth0", true, false},   {"wlan0", true, false}, {"lo", true, true},
    };
    EXPECT_EQ(plat::mergeInterfaces(raw),
              (std::vector<NetInterface>{
                  {"eth0", true, false}, {"lo", true, true}, {"wlan0", true, false}}));
}

TEST(ServicesNetwork, DiffIgnoresOrderButSeesEveryChange) {
    const std::vector<NetInterface> base = {{"lo", true, true}, {"eth0", true, false}};
    struct Case {
        const char* what;
        std::vector<NetInterface> after;
        bool differs;
    };
    const std::vector<Case> cases = {
        {"same", base, false},
        {"reordered", {{"eth0", true, false}, {"lo", true, true}}, false},
        {"duplicate entry",
         {{"eth0", true, false}, {"lo", true, true}, {"eth0", true, false}},
         false},
        {"went down", {{"lo", true, true}, {"eth0", false, false}}, true},
        {"removed", {{"lo", true, true}}, true},
        {"added", {{"lo", true, true}, {"eth0", true, false}, {"wlan0", false, false}}, true},
        {"renamed", {{"lo", true, true}, {"eth1", true, false}}, true},
        {"empty", {}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::interfacesDiffer(base, c.after), c.differs) << c.what;
}

TEST(ServicesNetwork, SystemListMarksLoopback) {
    auto list = plat::readSystemInterfaces();
    ASSERT_TRUE(list.has_value());
    for (const auto& n : *list) {
        if (n.name == "lo") {
            EXPECT_TRUE(n.loopback);
        }
    }
    plat::DesktopNetwork net;
    int changes = 0;
    net.subscribeChange("count", [&] { ++changes; });
    net.poll();  // nothing changed since construction
    EXPECT_EQ(changes, 0);
}

TEST(ServicesDoubles, AdClientRecordsCallsAndScriptsEvents) {
    plat::TestAdClient ads;
    std::vector<std::string> events;
    plat::AdListener l;
    l.onReceived = [&] { events.push_back("received"); };
    l.onFailed = [&](const std::string& r) { events.push_back("failed:" + r); };
    l.onPresent = [&] {
        events.push_back("present");
        // Replacing the listener from inside a handler is safe and takes effect at once.
        ads.setListener({});
    };
    ads.setListener(l);

    ads.setup("BANNER");
    ads.showBanner("bottom");
    ads.loadInterstitial("INTER");
    ads.showInterstitial();
    ads.hideBanner();
    ads.destroyBanner();
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"setup:BANNER", "showBanner:bottom",
                                                     "loadInterstitial:INTER", "showInterstitial",
                                                     "hideBanner", "destroyBanner"}));

    ads.fireReceived();
    ads.fireFailed("no fill");
    ads.fireDismissed();  // no handler set: nothing happens
    ads.firePresent();
    ads.fireReceived();  // listener was cleared
    EXPECT_EQ(events, (std::vector<std::string>{"received", "failed:no fill", "present"}));
}

TEST(ServicesDoubles, VideoAdsAndRating) {
    plat::TestVideoAdClient video;
    std::vector<std::string> events;
    video.setListener({
        [&](const std::string& z) { events.push_back("started:" + z); },
        [&](const std::string& z, bool shown) {
            events.push_back("finished:" + z + (shown ? ":shown" : ":skipped"));
        },
        [&](bool a, const std::string& z) { events.push_back((a ? "on:" : "off:") + z); },
    });
    video.setup("APP", {"z1", "z2"});
    video.play("z2");
    video.fireAvailabilityChange(true, "z2");
    video.fireStarted("z2");
    video.fireFinished("z2", false);
    EXPECT_EQ(video.calls(), (std::vector<std::string>{"setup:APP:z1,z2", "play:z2"}));
    EXPECT_EQ(events, (std::vector<std::string>{"on:z2", "started:z2", "finished:z2:skipped"}));

    plat::TestRating rating;
    rating.setPromptDue(true);
    rating.setup("ID");
    EXPECT_TRUE(rating.showPromptIfDue());
    rating.openRatingPage();
    EXPECT_EQ(rating.calls(),
              (std::vector<std::string>{"setup:ID", "showPromptIfDue", "openRatingPage"}));
}

TEST(ServicesDoubles, LifecycleRecordsWhatTheGameAsked) {
    plat::TestLifecycle lc;
    lc.setArchitecture("ARM");
    lc.keepAwake(true);
    lc.keepAwake(false);
    lc.quit();
    EXPECT_EQ(lc.architecture(), "ARM");
    EXPECT_EQ(lc.keepAwakeCalls(), (std::vector<bool>{true, false}));
    EXPECT_EQ(lc.quitCalls(), 1);
    EXPECT_TRUE(lc.quitRequested());
}

TEST(ServicesDesktopServices, RatingOpensTheGivenPageThroughTheBrowser) {
    plat::TestBrowser browser;
    plat::DesktopRating rating(browser, "https://example.com/escape/rate");
    EXPECT_TRUE(rating.isAvailable());
    EXPECT_FALSE(rating.showPromptIfDue());
    EXPECT_TRUE(rating.openRatingPage());
    browser.setSucceeds(false);
    EXPECT_FALSE(rating.openRatingPage());  // the browser's failure is passed on
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{"https://example.com/escape/rate",
                                                          "https://example.com/escape/rate"}));

    plat::DesktopRating noPage(browser, "");
    EXPECT_FALSE(noPage.isAvailable());
    EXPECT_FALSE(noPage.openRatingPage());
    EXPECT_EQ(browser.opened().size(), 2u);

    plat::DesktopAdClient ads;
    plat::DesktopVideoAdClient video;
    EXPECT_FALSE(ads.isAvailable());
    EXPECT_FALSE(video.isAvailable());
}

}  // namespace
