#pragma once
// Ads: the game controller. It is the root clip: its frames are the screens, its frame
// scripts run them, and it offers the operations every other clip calls by name.
#include <optional>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/stage.h"
#include "game/shell/services.h"
#include "game/state/ads_fields.h"
#include "game/state/my_var.h"
#include "game/state/schema.h"
#include "host/ad_clients.h"

namespace game {

class Ads : public plat::Clip,
            public ClockFields,
            public InventoryFields,
            public SoundFields,
            public AdBreakFields,
            public ConnectivityFields,
            public ScreenFields,
            public KeptFields {
  public:
    static constexpr plat::ClipKind kKind{"game controller"};
    explicit Ads(Services& s) : Clip(kKind), sv(s) {}

    Services& sv;

    // The fields (game/state/ads_fields.h) as the record schema sees them.
    StateRefs state();

    // ---- start-up and screens ----
    void createController();  // before frame 1: advertising and rating set-up
    void frame1();
    void frame2();
    void frame3();
    void frame15();
    void playNow1(plat::PointerEvent&);
    void ttd();
    void nxtpage(plat::PointerEvent&);
    void loadbtn_fun(plat::PointerEvent&);
    void playNow(plat::PointerEvent&);
    void resetvaribl();
    void allremovedfuns();
    void stretchToScreen();

    // ---- navigation ----
    void DisabledFunc();
    void EnabledFunc();
    void Disables() { DisabledFunc(); }
    void Enables() { EnabledFunc(); }
    void enterScene(int frame);
    void coomonfunscalls();
    void Left_btnFun(plat::PointerEvent&);
    void Right_btnFun(plat::PointerEvent&);
    void Down_btnFun(plat::PointerEvent&);
    void TweenOut();
    void tweenFinishedHandler();
    // From a Left, Right or Down press until its fade has ended.
    bool sceneChangeRunning();
    plat::TimerId sceneMoveDelay = 0;
    void MarrSpliceFun1(int32_t n) { spliceNumber(MyVar.MArr1, n); }
    void MarrSpliceFun2(int32_t n) { spliceNumber(MyVar.MArr2, n); }
    void MarrSpliceFun3(int32_t n) { spliceNumber(MyVar.MArr3, n); }
    void MarrSpliceFun4(int32_t n) { spliceNumber(MyVar.MArr4, n); }
    void MarrSpliceFun9(int32_t n) { spliceNumber(MyVar.MArr9, n); }
    void MarrSpliceFun10(int32_t n) { spliceNumber(MyVar.MArr10, n); }

    // ---- inventory ----
    void inventrys();
    void pannalscontentclicks(plat::PointerEvent&);
    void subtakeInv(int32_t id);
    void EventremovFun(plat::ClipRef added);
    void zoomfun1(plat::Clip& item);
    void makeSparkle();
    void coomonremo();
    void PanelSpliceFun(int32_t id);
    void panMdFun();
    void pannalAdFun();
    void placeHeldItems();
    void removeFromArray(int32_t id);
    plat::Clip& content();
    plat::Clip& item(int32_t n);
    plat::Clip& slot(int32_t k);

    // ---- saving ----
    void saveFun();
    bool loadFun();  // false (nothing changed) when the record cannot be read back
    void handleDeactivate();
    void handleKeys(const std::string& key);
    void onResume();
    void handleActivate();

    // ---- clocks, sound and settings ----
    void gametimer();
    void timerFun();
    void initAds();
    void startCountdown();
    bool secondCounts();
    void playSound(const std::string& name);
    void BgonFun();
    void soundFun_new();
    void banner_new();
    void playMusic();
    void stopAllSounds();
    void mutefun(plat::PointerEvent&);
    void mutTween();
    void closeSettings();
    void toggleMusic(plat::Clip& sw, bool ownSwitch);
    void toggleEffects(plat::Clip& sw);
    void menuOpen(plat::PointerEvent&);
    void menuTween();
    void menuEnd();

    // ---- services (advertising, connectivity, hint, rating) ----
    void advertisingSetup();
    void ratingSetup();
    void videoSetup();
    void showSmartBanner();
    void destroyAd();
    void showAdBottomCenter();
    void preloadInterstitialAd();
    void showPendingInterstitial();
    void showInterstitialAd();
    void onAdEvent(const plat::AdEvent& e);
    bool bannerAllowed();  // banner_new's conditions
    void isConnectionOn();
    void offlineNoticeDue();
    void walk_fun(plat::PointerEvent&);
    void playVideo();
    void handleInterstitialEvent(const plat::VideoEvent& e);
    void openWalkthrough();
    void openOutside(const std::string& url);
    void rateFun(plat::PointerEvent&);
    void showRatingsPageNow();

    plat::Stage& st() { return stage(); }
};

// The game controller of a running stage.
Ads& ads(plat::Clip& any);

}  // namespace game
