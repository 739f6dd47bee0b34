#pragma once
// Advertising, video advertising and store rating, as the game sees them. Each client has
// one subscriber for its events (subscribing again replaces it). A client never delivers an
// event inside the call that caused it: the answer always comes later, from the platform's
// side, so a handler may call the client again without recursing.
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace plat {

// ---- banners and full-screen advertisements ----

enum class BannerKind { Smart, Standard };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct AdEvent {
    enum Kind { FailedToReceive, Received, Presented, Dismissed, LeftApplication };
    Kind kind = Received;
    std::string reason;       // FailedToReceive: why
    bool fullScreen = false;  // FailedToReceive and Received: a full-screen advertisement
};

class AdClient {
  public:
    using Listener = std::function<void(const AdEvent&)>;
    virtual ~AdClient() = default;

    virtual bool isAvailable() const = 0;
    virtual void setup(const std::string& bannerUnitId) = 0;
    // One banner at a time: showing replaces the one on screen.
    virtual void showBanner(BannerKind kind, HAlign h, VAlign v) = 0;
    virtual void removeBanner() = 0;
    // False when refused (a load already under way, or an advertisement on screen).
    // showWhenLoaded false keeps the loaded advertisement pending.
    virtual bool loadInterstitial(const std::string& unitId, bool showWhenLoaded) = 0;
    virtual bool interstitialReady() const = 0;
    virtual void showPendingInterstitial() = 0;

    void subscribe(Listener l) { listener_ = std::move(l); }

  protected:
    // Calls a copy, so the handler may subscribe anew.
    void emit(const AdEvent& e) const {
        if (Listener l = listener_) l(e);
    }

  private:
    Listener listener_;
};

// ---- video advertisements ----

struct VideoAd {
    std::string id;
    std::string zoneId;
    bool operator==(const VideoAd&) const = default;
};

struct VideoEvent {
    // Opened, Completed and ShowFailed are the "other" kinds the hint offer ignores.
    enum Kind { RequestFilled, RequestNotFilled, Opened, Completed, Closed, ShowFailed };
    Kind kind = RequestFilled;
    std::optional<VideoAd> ad;        // the advertisement concerned, if any
    std::optional<std::string> zone;  // the id of the zone concerned, if any
};

class VideoAdClient {
  public:
    using Listener = std::function<void(const VideoEvent&)>;
    virtual ~VideoAdClient() = default;

    virtual bool isAvailable() const = 0;
    virtual void setup(const std::string& appId, const std::string& zoneId) = 0;
    // Answered later by RequestFilled or RequestNotFilled for the zone.
    virtual void requestAd(const std::string& zoneId) = 0;
    virtual void showAd(const VideoAd& ad) = 0;

    void subscribe(Listener l) { listener_ = std::move(l); }

  protected:
    void emit(const VideoEvent& e) const {
        if (Listener l = listener_) l(e);
    }

  private:
    Listener listener_;
};

// ---- store rating ----

struct RatingSetup {
    std::string appId;
    std::string title, message, rateLabel, laterLabel, neverLabel;
    // The component's three prompt conditions, in its order; see the component for their
    // meaning.
    std::array<int, 3> conditions{0, 0, 0};
};

enum class RatingEvent { RateChosen, LaterChosen, NeverChosen, NotShownNoNetwork, PromptShown };

class RatingComponent {
  public:
    using Listener = std::function<void(RatingEvent)>;
    virtual ~RatingComponent() = default;

    virtual bool isAvailable() const = 0;
    virtual void create(const RatingSetup& s) = 0;
    // The application was started or brought up; the component may prompt by its rule.
    virtual void launchNotice() = 0;
    // Opens the store's rating page at once, whatever the conditions say.
    virtual void showRatingsPageNow() = 0;

    void subscribe(Listener l) { listener_ = std::move(l); }

  protected:
    void emit(RatingEvent e) const {
        if (Listener l = listener_) l(e);
    }

  private:
    Listener listener_;
};

}  // namespace plat
