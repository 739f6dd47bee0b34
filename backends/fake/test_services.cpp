#include "backends/fake/test_services.h"

namespace plat {

void TestLifecycle::keepAwake(bool on) {
    LifecycleHub::keepAwake(on);
    keepAwakeCalls_.push_back(on);
}

void TestLifecycle::quit() {
    LifecycleHub::quit();
    ++quitCalls_;
}

bool TestBrowser::open(const std::string& url) {
    opened_.push_back(url);
    return succeeds_ && isWebUrl(url);
}

void TestAdClient::setup(const std::string& bannerUnitId) {
    calls_.push_back("setup:" + bannerUnitId);
}
void TestAdClient::showBanner(const std::string& position) {
    calls_.push_back("showBanner:" + position);
}
void TestAdClient::hideBanner() {
    calls_.push_back("hideBanner");
}
void TestAdClient::destroyBanner() {
    calls_.push_back("destroyBanner");
}
void TestAdClient::loadInterstitial(const std::string& unitId) {
    calls_.push_back("loadInterstitial:" + unitId);
}
void TestAdClient::showInterstitial() {
    calls_.push_back("showInterstitial");
}

void TestVideoAdClient::setup(const std::string& appId, const std::vector<std::string>& zoneIds) {
    std::string entry = "setup:" + appId + ":";
    for (size_t i = 0; i < zoneIds.size(); ++i) entry += (i ? "," : "") + zoneIds[i];
    calls_.push_back(std::move(entry));
}
void TestVideoAdClient::play(const std::string& zoneId) {
    calls_.push_back("play:" + zoneId);
}

void TestRating::setup(const std::string& appId) {
    calls_.push_back("setup:" + appId);
}
bool TestRating::showPromptIfDue() {
    calls_.push_back("showPromptIfDue");
    return promptDue_;
}
bool TestRating::openRatingPage() {
    calls_.push_back("openRatingPage");
    return available_;
}

}  // namespace plat
