/*
 * Turns each service call into a log entry that a test can compare, most of them one string with
 * the arguments joined by colons. The lifecycle class also passes its calls on to LifecycleHub,
 * and the network class notifies its subscribers. Return values come from switches the test sets
 * beforehand.
 */
#include "backends/fake/test_services.h"

#include <utility>

namespace plat {

void TestLifecycle::keepAwake(bool on) {
    LifecycleHub::keepAwake(on);
    keepAwakeCalls_.push_back(on);
}

void TestLifecycle::quit() {
    LifecycleHub::quit();
    ++quitCalls_;
}

void TestNetwork::setOnline(bool on) {
    // Replaces the whole list, including one given through setInterfaces, and the notice goes out
    // even when the state is the same as before.
    interfaces_ = std::vector<NetInterface>{{"lo", true, true}, {"wlan0", on, false}};
    notifyChange();
}

bool TestBrowser::open(const std::string& url) {
    // Recorded before the check, so a refused address shows up in opened() too.
    opened_.push_back(url);
    return succeeds_ && isWebUrl(url);
}

bool TestBrowser::openWalkthroughPage() {
    opened_.push_back(kWalkthroughPage);
    return succeeds_;
}

void TestAdClient::setup(const std::string& bannerUnitId) {
    calls_.push_back("setup:" + bannerUnitId);
}
void TestAdClient::showBanner(BannerKind kind, HAlign h, VAlign v) {
    std::string entry = kind == BannerKind::Smart ? "showBanner:smart" : "showBanner:standard";
    // Bottom centre is the unmarked case; any other position gets the same suffix, whichever it
    // is.
    if (h != HAlign::Center || v != VAlign::Bottom) entry += ":elsewhere";
    calls_.push_back(std::move(entry));
}
void TestAdClient::removeBanner() {
    calls_.push_back("removeBanner");
}
bool TestAdClient::loadInterstitial(const std::string& unitId, bool showWhenLoaded) {
    calls_.push_back("loadInterstitial:" + unitId + (showWhenLoaded ? ":show" : ":hold"));
    // The hook is taken out before it runs, so it fires once and may set another or load again
    // without calling itself. refuse_ is read afterwards, so the hook can still change this call's
    // result.
    if (auto fn = std::exchange(duringLoad_, nullptr)) fn();
    return !refuse_;
}
void TestAdClient::showPendingInterstitial() {
    calls_.push_back("showPendingInterstitial");
}

void TestVideoAdClient::setup(const std::string& appId, const std::string& zoneId) {
    calls_.push_back("setup:" + appId + ":" + zoneId);
}
void TestVideoAdClient::requestAd(const std::string& zoneId) {
    calls_.push_back("requestAd:" + zoneId);
}
void TestVideoAdClient::showAd(const VideoAd& ad) {
    calls_.push_back("showAd:" + ad.id);
}

void TestRating::create(const RatingSetup& s) {
    calls_.push_back("create:" + s.appId + ":" + s.title + "|" + s.message + "|" + s.rateLabel +
                     "|" + s.laterLabel + "|" + s.neverLabel + ":" +
                     std::to_string(s.conditions[0]) + "," + std::to_string(s.conditions[1]) + "," +
                     std::to_string(s.conditions[2]));
}
void TestRating::launchNotice() {
    calls_.push_back("launchNotice");
}
void TestRating::showRatingsPageNow() {
    calls_.push_back("showRatingsPageNow");
}

}  // namespace plat
