/*
 * Checks the services around the game: how the lifecycle hub delivers notices while handlers come
 * and go, which addresses the browser opener refuses, how network interface lists are merged and
 * compared, and what the lifecycle double records. The hub tests share a fixture whose handlers
 * append to one log, so a single comparison shows both who was called and in what order. Most
 * network cases feed made-up lists to plain helpers. One reads the real system list, and one forks
 * a child that switches its own loopback and reports the step that failed through its exit code.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "backends/fake/test_services.h"
#include "backends/sdl/browser.h"
#include "backends/sdl/lifecycle.h"
#include "backends/sdl/network.h"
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
            // A notice with no argument logs the bare key; otherwise "k" with "Back" logs
            // "k:Back".
            log.push_back(arg.empty() ? key : key + ":" + arg);
        });
    }
};

using ServicesHub = HubFixture;

TEST_F(ServicesHub, DeliversInSubscriptionOrderAndKeepsAKeyOnce) {
    logOn(Notice::Activate, "a");
    logOn(Notice::Activate, "b");
    // The refused handler would log "a-again", so the comparison below also shows that the first
    // handler stayed.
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
    // The second removal finds nothing and says so, while the "a" under Deactivate is untouched.
    EXPECT_FALSE(hub.unsubscribe(Notice::Activate, "a"));
    EXPECT_TRUE(hub.subscribed(Notice::Deactivate, "a"));
}

TEST_F(ServicesHub, HandlersMayUnsubscribeDuringDelivery) {
    // "self" removes itself (its std::function is destroyed while it runs) and "later",
    // which must then not be called for this notice.
    hub.subscribe(Notice::Key, "self", [this](const std::string& k) {
        log.push_back("self:" + k);
        hub.unsubscribe(Notice::Key, "self");
        // Still uses the captured this after the handler's own entry is gone, so delivery must
        // keep the running handler alive until it returns.
        hub.unsubscribe(Notice::Key, "later");
    });
    logOn(Notice::Key, "later");
    logOn(Notice::Key, "last");

    // "last" must still be reached although two entries before it vanished during delivery. The
    // second key then finds only "last".
    hub.emitKey("A");
    hub.emitKey("B");
    EXPECT_EQ(log, (std::vector<std::string>{"self:A", "last:A", "last:B"}));
}

TEST_F(ServicesHub, HandlerAddedDuringDeliveryWaitsForTheNextNotice) {
    hub.subscribe(Notice::Activate, "adder", [this] {
        log.push_back("adder");
        // Runs again at the second notice, when the key is already taken, so "added" stays a
        // single subscription.
        logOn(Notice::Activate, "added");
    });
    // Removed and put back during delivery: the new one is a new subscription.
    hub.subscribe(Notice::Activate, "swap", [this] {
        log.push_back("swap-old");
        hub.unsubscribe(Notice::Activate, "swap");
        hub.subscribe(Notice::Activate, "swap", [this] { log.push_back("swap-new"); });
    });
    // Neither "added" nor "swap-new" may run yet: both were subscribed while this notice was being
    // delivered.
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
        // Emits from inside a delivery, so the hub has to allow re-entry. "save" is logged before
        // the outer emitKey returns.
        if (k == "Back") hub.emitDeactivate();
    });
    logOn(Notice::Deactivate, "save");
    hub.emitKey("Back");
    EXPECT_EQ(log, (std::vector<std::string>{"key:Back", "save"}));
}

TEST(ServicesDesktopLifecycle, KeepAwakeIsRememberedWithoutVideo) {
    // A precondition: with video already started in this process, the test would not show that the
    // setting is remembered without it.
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
    // The scheme matches in either case, but something must follow the slashes and nothing may
    // come before it. The last entry passes its length, 20, to keep the NUL inside: 14 characters,
    // the NUL, then 5 more. A check that stopped at the NUL would take it for a web address.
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
    // Only refusals go through the desktop opener: a web address would start a browser.
    plat::DesktopBrowser browser;
    for (const auto& c : cases) {
        EXPECT_EQ(plat::isWebUrl(c.url), c.web) << c.url;
        if (!c.web) {
            EXPECT_FALSE(browser.open(c.url)) << c.url;
        }
    }
}

TEST(ServicesNetwork, InterfacesListedPerAddressFamilyAreMerged) {
    // getifaddrs lists eth0 once per family; flags agree in practice, but "any up" is safe.
    const std::vector<NetInterface> raw = {
        {"wlan0", false, false}, {"lo", true, true},     {"eth0", true, false},
        {"eth0", true, false},   {"wlan0", true, false}, {"lo", true, true},
    };
    // The result is sorted by name with one entry per name, and an interface is up if any of its
    // entries is: wlan0 is down in one and up in the other, so it comes out up.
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

TEST(ServicesNetwork, SystemListMarksLoopbackAndConnectionsExcludeIt) {
    // Reads the real machine, so the loop asserts only what holds on any host, and nothing if
    // there is no "lo".
    auto list = plat::readSystemInterfaces();
    ASSERT_TRUE(list.has_value());
    for (const auto& n : *list) {
        if (n.name == "lo") {
            EXPECT_TRUE(n.loopback);
        }
    }

    struct Case {
        const char* what;
        std::vector<NetInterface> list;
        bool connected;
    };
    // Only an interface that is up and not loopback makes a connection.
    const std::vector<Case> cases = {
        {"loopback only, up", {{"lo", true, true}}, false},
        {"cable out", {{"eth0", false, false}, {"lo", true, true}}, false},
        {"wireless up", {{"lo", true, true}, {"wlan0", true, false}}, true},
        {"empty", {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::anyConnection(c.list), c.connected) << c.what;
}

// Brings an interface up or down, as pulling a cable would.
bool setUp(const char* name, bool up) {
    // Used only as a handle for the interface ioctls; nothing is sent through it.
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return false;
    ifreq r{};
    // The struct starts zeroed and one byte is held back, so the name stays terminated.
    std::strncpy(r.ifr_name, name, IFNAMSIZ - 1);
    bool ok = ioctl(s, SIOCGIFFLAGS, &r) == 0;
    // The current flags are read first and only IFF_UP is altered, so the others are written back
    // as they were.
    if (ok) {
        r.ifr_flags = static_cast<short>(up ? (r.ifr_flags | IFF_UP) : (r.ifr_flags & ~IFF_UP));
        ok = ioctl(s, SIOCSIFFLAGS, &r) == 0;
    }
    close(s);
    return ok;
}

TEST(ServicesNetwork, NetlinkGivesANoticeOnEveryChange) {
    // In a network namespace of its own (a child process, so this one keeps its network):
    // its loopback starts down, and switching it is a change the kernel announces at once.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit: an ASSERT here would merely return into its copy of the
    // test runner, which would go on with the remaining tests.
    if (pid == 0) {
        // Code 77 means the system did not allow the setup, which the parent turns into a skip.
        // Codes 10 to 15 each mark one failed step.
        if (unshare(CLONE_NEWNET) != 0) _exit(77);
        plat::DesktopNetwork net;
        if (!net.watchesNetlink()) _exit(10);
        int changes = 0;
        net.subscribeChange("count", [&] { ++changes; });
        net.poll(0);
        if (changes != 0) _exit(11);  // nothing happened yet
        // The new namespace should hold exactly one interface, its loopback.
        auto active = [&] {
            auto l = net.interfaces();
            return l && l->size() == 1 && (*l)[0].loopback && (*l)[0].active;
        };
        if (active()) _exit(12);
        if (!setUp("lo", true)) _exit(77);
        net.poll(0);
        if (changes != 1 || !active()) _exit(13);
        net.poll(0);
        if (changes != 1) _exit(14);  // one notice per change
        // The result is not looked at: if the switch fails, no second change is counted and the
        // child ends with 15.
        setUp("lo", false);
        net.poll(0);
        if (changes != 2 || active()) _exit(15);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit code, so this must hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no rights to make a network namespace";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed (see the exit codes above)";
}

TEST(ServicesDoubles, LifecycleRecordsWhatTheGameAsked) {
    plat::TestLifecycle lc;
    lc.setArchitecture("ARM");
    lc.keepAwake(true);
    lc.keepAwake(false);
    lc.quit();
    EXPECT_EQ(lc.architecture(), "ARM");
    // Both calls are kept in order, not just the last setting.
    EXPECT_EQ(lc.keepAwakeCalls(), (std::vector<bool>{true, false}));
    EXPECT_EQ(lc.quitCalls(), 1);
    EXPECT_TRUE(lc.quitRequested());
}

}  // namespace
