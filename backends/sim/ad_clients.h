#pragma once
// Advertising, video and rating clients for platforms without an ad network.
#include <string>
#include <vector>

#include "host/ad_clients.h"

namespace plat {

// The desktop has no ad network: these report unavailable and every call does nothing.
class DesktopAdClient : public AdClient {
  public:
    bool isAvailable() const override { return false; }
    void setup(const std::string&) override {}
    void showBanner(const std::string&) override {}
    void hideBanner() override {}
    void destroyBanner() override {}
    void loadInterstitial(const std::string&) override {}
    void showInterstitial() override {}
};

class DesktopVideoAdClient : public VideoAdClient {
  public:
    bool isAvailable() const override { return false; }
    void setup(const std::string&, const std::vector<std::string>&) override {}
    void play(const std::string&) override {}
};

// No store prompt on the desktop; the rating page is a web page opened in the browser.
class DesktopRating : public RatingComponent {
  public:
    DesktopRating(Browser& browser, std::string pageUrl)
        : browser_(browser), pageUrl_(std::move(pageUrl)) {}
    bool isAvailable() const override;  // when the page address is a web address
    void setup(const std::string&) override {}
    bool showPromptIfDue() override { return false; }
    bool openRatingPage() override;

  private:
    Browser& browser_;
    std::string pageUrl_;
};

}  // namespace plat
