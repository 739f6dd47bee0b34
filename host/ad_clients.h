#pragma once
// Advertising, rewarded video and store rating, as the game sees them. Each client delivers
// its events to one listener; setting a new listener replaces the old one.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class Browser;

struct AdListener {
    std::function<void()> onReceived;
    std::function<void(const std::string& reason)> onFailed;
    std::function<void()> onDismissed;
    std::function<void()> onLeftApplication;
    std::function<void()> onPresent;
};

class AdClient {
  public:
    virtual ~AdClient() = default;
    virtual bool isAvailable() const = 0;
    virtual void setup(const std::string& bannerUnitId) = 0;
    virtual void showBanner(const std::string& position) = 0;  // e.g. "bottom"
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;
    virtual void loadInterstitial(const std::string& unitId) = 0;
    virtual void showInterstitial() = 0;

    void setListener(AdListener l) { listener_ = std::move(l); }

  protected:
    // Each calls a copy of the handler, so a handler may replace the listener.
    void emitReceived();
    void emitFailed(const std::string& reason);
    void emitDismissed();
    void emitLeftApplication();
    void emitPresent();

  private:
    AdListener listener_;
};

struct VideoAdListener {
    std::function<void(const std::string& zone)> onStarted;
    std::function<void(const std::string& zone, bool shown)> onFinished;
    std::function<void(bool available, const std::string& zone)> onAvailabilityChange;
};

class VideoAdClient {
  public:
    virtual ~VideoAdClient() = default;
    virtual bool isAvailable() const = 0;
    virtual void setup(const std::string& appId, const std::vector<std::string>& zoneIds) = 0;
    virtual void play(const std::string& zoneId) = 0;

    void setListener(VideoAdListener l) { listener_ = std::move(l); }

  protected:
    void emitStarted(const std::string& zone);
    void emitFinished(const std::string& zone, bool shown);
    void emitAvailabilityChange(bool available, const std::string& zone);

  private:
    VideoAdListener listener_;
};

class RatingComponent {
  public:
    virtual ~RatingComponent() = default;
    virtual bool isAvailable() const = 0;
    virtual void setup(const std::string& appId) = 0;
    // Asks the player for a rating if the component's own rules say it is time; true if asked.
    virtual bool showPromptIfDue() = 0;
    // True when the page was opened.
    virtual bool openRatingPage() = 0;
};

}  // namespace plat
