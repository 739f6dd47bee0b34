#pragma once
// Ads: the game controller. It is the root clip: its frames are the screens, its frame
// scripts run them, and it offers the operations every other clip calls by name.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/stage.h"
#include "game/shell/clocks.h"
#include "game/shell/inventory.h"
#include "game/shell/services.h"
#include "game/shell/sound_settings.h"
#include "game/state/ads_fields.h"
#include "game/state/my_var.h"
#include "game/state/schema.h"
#include "host/ad_clients.h"
#include "host/store.h"

namespace game {

class AdBreak;
class ConnectivityWatch;
class HintOffer;
class Nudge;
class Rating;

// The controller is a composition: each part owns its fields and timers (clocks, inventory,
// settings and sound here; advertising break, connectivity watch, hint offer, rating in
// game/services/). Code that needs a part takes that part (`Inventory&`, `Clocks&`, ...);
// the controller itself keeps the parts' fields by their names and only the operations that
// clips, handlers and frame scripts call on it by name:
//   screens:     frame1, frame2, frame3, frame15, playNow1, ttd, nxtpage, loadbtn_fun,
//                playNow, resetvaribl, allremovedfuns
//   navigation:  DisabledFunc, EnabledFunc, Disables, Enables, coomonfunscalls, Left_btnFun,
//                Right_btnFun, Down_btnFun, TweenOut, tweenFinishedHandler,
//                MarrSpliceFun1..4, 9, 10 (the lists that puzzles cut by name)
//   inventory:   inventrys, pannalscontentclicks, subtakeInv, EventremovFun, zoomfun1,
//                coomonremo, PanelSpliceFun, panMdFun, pannalAdFun
//   saving:      saveFun, loadFun, handleDeactivate, handleKeys, onResume, handleActivate
//   clocks:      gametimer, timerFun, initAds
//   sound:       playSound, BgonFun, soundFun_new, mutefun, mutTween, menuTween, menuEnd
//   services:    banner_new, showSmartBanner, destroyAd, showAdBottomCenter,
//                preloadInterstitialAd, showPendingInterstitial, showInterstitialAd,
//                isConnectionOn, walk_fun, playVideo, handleInterstitialEvent, rateFun,
//                showRatingsPageNow, clearNudge
class Ads : public plat::Clip, public ScreenFields, public KeptFields {
  public:
    static constexpr plat::ClipKind kKind{"game controller"};
    // Made and destroyed in game/controller.cpp, above the services whose parts it holds.
    explicit Ads(Services& s);
    ~Ads() override;

    Services& sv;

    // ---- its parts ----
    Clocks clocks{*this};
    Inventory inventory{*this};
    SoundSettings sound{*this};
    std::unique_ptr<AdBreak> adBreak;
    std::unique_ptr<ConnectivityWatch> connectivity;
    std::unique_ptr<HintOffer> hint;
    std::unique_ptr<Nudge> nudge;
    std::unique_ptr<Rating> rating;

    // ---- the parts' fields by name ----
    bool& gametimeStart = clocks.gametimeStart;
    bool& gameStatus = clocks.gameStatus;
    int32_t& timerunss = clocks.timerunss;
    std::string& min = clocks.min;
    std::string& sec = clocks.sec;
    int32_t& score = clocks.score;
    double& timeCnt = clocks.timeCnt;
    bool& gametimePause = clocks.gametimePause;
    bool& timedeactive = clocks.timedeactive;
    plat::TimerId& gid = clocks.gid;
    plat::TimerId& tInt = clocks.tInt;
    std::vector<int32_t>& array = inventory.array;
    int32_t& total = inventory.total;
    plat::ClipRef& anothermov = inventory.anothermov;
    plat::Glow& blow = inventory.blow;
    bool& mutStart = sound.mutStart;
    bool& bg_mut = sound.bg_mut;
    bool& ef_mut = sound.ef_mut;
    int& bgSndObj = sound.bgSndObj;
    int& bgChannel = sound.bgChannel;
    int& subSoundObj = sound.subSoundObj;
    bool& adStatus;
    std::string& bta;
    std::string& ita;
    bool& smartVis1;
    bool& smartVis2;
    bool& fallbackAsked;
    bool& inInterstitialLoad;
    std::string& android_app_id;
    std::string& android_video_zone;
    std::string& cur_app_id;
    std::string& cur_video_zone;
    std::optional<plat::VideoAd>& interstitialVideoAd;
    bool& videoRequested;
    bool& hasWifi;
    plat::TimerId& offlineDelay;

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
    // The menu's Continue, shown exactly while the store holds a game to go on with; run
    // again when another tab changes the store.
    void offerContinue();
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
    void MarrSpliceFun1(int32_t n) { spliceNumber(MyVar.marr(1), n); }
    void MarrSpliceFun2(int32_t n) { spliceNumber(MyVar.marr(2), n); }
    void MarrSpliceFun3(int32_t n) { spliceNumber(MyVar.marr(3), n); }
    void MarrSpliceFun4(int32_t n) { spliceNumber(MyVar.marr(4), n); }
    void MarrSpliceFun9(int32_t n) { spliceNumber(MyVar.marr(9), n); }
    void MarrSpliceFun10(int32_t n) { spliceNumber(MyVar.marr(10), n); }

    // ---- inventory ----
    void inventrys() { inventory.inventrys(); }
    void pannalscontentclicks(plat::PointerEvent& e) { inventory.pannalscontentclicks(e); }
    void subtakeInv(int32_t id) { inventory.subtakeInv(id); }
    void EventremovFun(plat::ClipRef added) { inventory.EventremovFun(added); }
    void zoomfun1(plat::Clip& item) { inventory.zoomfun1(item); }
    void coomonremo() { inventory.coomonremo(); }
    void PanelSpliceFun(int32_t id) { inventory.PanelSpliceFun(id); }
    void panMdFun() { inventory.panMdFun(); }
    void pannalAdFun() { inventory.pannalAdFun(); }

    // ---- saving ----
    void saveFun();
    bool loadFun();  // false (nothing changed) when the record cannot be read back
    void handleDeactivate();
    void handleKeys(const std::string& key);
    // A save that failed: the notice `saveNotice` shows why for a few seconds, at once when
    // the game is in front, or else when it comes back to the front.
    void saveFailed(plat::SaveFailure why);
    void showSaveNotice();
    plat::SaveFailure saveNoticeDue = plat::SaveFailure::None;
    plat::TimerId saveNoticeHide = 0;
    bool inBackground = false;
    void onResume();
    void handleActivate();

    // ---- clocks, sound and settings ----
    void gametimer() { clocks.gametimer(); }
    void timerFun() { clocks.timerFun(); }
    void initAds() { clocks.initAds(); }
    void playSound(const std::string& name) { sound.playSound(name); }
    void BgonFun() { sound.BgonFun(); }
    void soundFun_new() { sound.soundFun_new(); }
    void banner_new();
    void mutefun(plat::PointerEvent& e) { sound.mutefun(e); }
    void mutTween() { sound.mutTween(); }
    void menuTween() { sound.menuTween(); }
    void menuEnd() { sound.menuEnd(); }

    // ---- services (advertising, connectivity, hint, rating) ----
    void showSmartBanner();
    void destroyAd();
    void showAdBottomCenter();
    void preloadInterstitialAd();
    void showPendingInterstitial();
    void showInterstitialAd();
    void isConnectionOn();
    void walk_fun(plat::PointerEvent& e);
    void playVideo();
    void handleInterstitialEvent(const plat::VideoEvent& e);
    void rateFun(plat::PointerEvent& e);
    void showRatingsPageNow();
    void clearNudge();  // the glow goes at once

    plat::Stage& st() { return stage(); }
};

// The game controller of a running stage.
Ads& ads(plat::Clip& any);

}  // namespace game
