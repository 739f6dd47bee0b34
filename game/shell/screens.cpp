// Start-up, menu, instructions, end screen and the black fade between them.
#include <cstdio>

#include "game/content/scene_map.h"
#include "game/shell/ads.h"
#include "game/shell/interrupted_uses.h"
#include "game/shell/lifecycle_hooks.h"
#include "game/state/record.h"
#include "host/audio.h"
#include "host/store.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;

Ads& ads(Clip& any) {
    return static_cast<Ads&>(any.root());
}

void Ads::stretchToScreen() {
    // The front-ends always stretch the fixed stage over the whole window or canvas,
    // ignoring the aspect ratio, and deliver touches as single pointer presses.
}

void Ads::frame1() {
    ch("popUp").visible = false;
    isConnectionOn();
    subscribeNetworkChanges(*this);

    // The controller's fields take their start values (the schema says which).
    StateRefs v = state();
    resetFields(v, kControllerStart);

    stop();
    stretchToScreen();

    // Saving hangs on these handlers, so they are subscribed on every platform, not only
    // on ARM devices: otherwise a desktop player would never get a saved game.
    subscribeLifecycle(*this);
    subscribeStoreChanges(*this);
}

void Ads::frame2() {
    stop();
    ch("rateBtn").onPress("rateFun", [this](PointerEvent& e) { rateFun(e); });
    stretchToScreen();
    EnabledFunc();
    ch("BlackTween1").visible = false;

    Clip& play = ch("play_btn");
    play.buttonMode = true;
    play.onPress("playNow1", [this](PointerEvent& e) { playNow1(e); });

    offerContinue();
}

void Ads::offerContinue() {
    Clip& load = ch("loadbtn");
    load.visible = false;
    load.buttonMode = false;
    load.offClick("loadbtn_fun");
    plat::KeyValueStore* so = MyVar.so;
    if (!so || so->size() == 0) return;
    // A record the game cannot read back is no saved game: set it aside, offer no Continue.
    if (auto bad = checkRecord(*so)) {
        so->setAside(*bad);
        return;
    }
    auto lf = so->read("lastFrame");
    if (lf && lf->isInt() && lf->asInt() >= 1) {
        load.visible = true;
        load.buttonMode = true;
        load.onClick("loadbtn_fun", [this](PointerEvent& e) { loadbtn_fun(e); });
    }
}

void Ads::playNow1(PointerEvent&) {
    playSound("button");
    Clip& play = ch("play_btn");
    play.offPress("playNow1");
    play.buttonMode = false;
    Disables();
    // The saved game stays until Next starts a new one: Play may have been a wrong tap.
    ch("BlackTween1").visible = true;
    st().delay(*this, 100, [](Clip& root) { root.ch("BlackTween1").gotoAndPlay(2); });
}

void Ads::frame3() {
    stop();
    ch("rateBtn").onPress("rateFun", [this](PointerEvent& e) { rateFun(e); });
    st().delay(*this, 800, [](Clip& root) { static_cast<Ads&>(root).ttd(); });
}

void Ads::ttd() {
    ch("BlackTween1").visible = false;
    Clip& next = ch("next_btn");
    next.buttonMode = true;
    next.onPress("nxtpage", [this](PointerEvent& e) { nxtpage(e); });
}

void Ads::nxtpage(PointerEvent&) {
    playSound("button");
    MyVar.monopen = true;
    Clip& next = ch("next_btn");
    next.offPress("nxtpage");
    gameStatus = false;
    timeCnt = 0;
    gametimeStart = true;
    // The new game begins here, and the saved one goes.
    if (MyVar.so) MyVar.so->clear();
    next.buttonMode = false;
    Disables();
    ch("BlackTween1").visible = true;
    MyVar.bgf = 2;
    initAds();
    showSmartBanner();
    st().delay(*this, 100, [](Clip& root) { root.ch("BlackTween1").gotoAndPlay(2); });
}

void Ads::loadbtn_fun(PointerEvent&) {
    MyVar.monopen = true;
    gametimeStart = true;
    clocks.startCountdown();
    showSmartBanner();
    if (!loadFun()) {
        // The record went bad since the menu was shown: stay on the menu, without Continue.
        gametimeStart = false;
        MyVar.monopen = false;
        st().cancel(tInt);
        tInt = 0;
        ch("loadbtn").visible = false;
        return;
    }
    completeInputOnCalls();
    gotoAndStop(MyVar.lastFrame);
}

void Ads::allremovedfuns() {
    st().cancel(gid);
    st().cancel(tInt);
    gid = tInt = 0;
    gameStatus = true;
    for (int n = 1; n <= total; ++n) {
        Clip& md = inventory.item(n);
        md.buttonMode = false;
        md.offPress("pannalscontentclicks");
    }
    ch("Right_btn").offPress("Right_btnFun");
    ch("Left_btn").offPress("Left_btnFun");
    ch("Down_btn").offPress("Down_btnFun");
}

void Ads::frame15() {
    stop();
    ch("rateBtn").onPress("rateFun", [this](PointerEvent& e) { rateFun(e); });
    gametimeStart = false;
    sound.stopAllSounds();
    destroyAd();
    ch("total_txt").text = std::to_string(score);
    ch("again_btn").buttonMode = true;
    ch("again_btn").onPress("playNow", [this](PointerEvent& e) { playNow(e); });
}

void Ads::playNow(PointerEvent&) {
    resetvaribl();
    MyVar.reset_fun();
    if (MyVar.so) MyVar.so->clear();
    gametimeStart = false;
    destroyAd();
    // An offline notice due or shown belongs to the finished game.
    ch("popUp").visible = false;
    gotoAndStop("playpage");
}

void Ads::resetvaribl() {
    StateRefs v = state();
    resetFields(v, kResetvaribl);
}

// ---- clips of the shell ----

void splashFrame1(Clip& c) {
    c.stop();
    ads(c).preloadInterstitialAd();
    c.stage().delay(c, 5000, [](Clip& s) { s.play(); });
}

void splashLastFrame(Clip& c) {
    c.stop();
    c.root().gotoAndStop("playpage");
}

void blackTweenFrame(Clip& c, int frame) {
    Ads& a = ads(c);
    switch (frame) {
        case 1:
            c.mouseEnabled = false;
            c.mouseChildren = false;
            c.stop();
            break;
        case 2:
            a.Disables();
            break;
        case 5:
            a.gotoAndStop(MyVar.bgf == 1 ? std::string("instrcutionpage")
                                         : std::string(firstScene().label));
            break;
        case 10:
            a.Enables();
            break;
        case 11:
            c.stop();
            break;
        default:
            break;
    }
}

void lockClipFrame(Clip& c, int frame) {
    if (frame == 1) {
        c.mouseEnabled = false;
        c.stop();
    } else if (frame == 2) {
        ads(c).DisabledFunc();
    } else if (frame == 9) {
        ads(c).EnabledFunc();
    } else if (frame == 10) {
        c.stop();
    }
}

void unlockClipFrame1(Clip& c) {
    c.mouseEnabled = true;
    c.mouseChildren = true;
}

void exitDialogFrame1(Clip& c) {
    c.stop();
    Clip& ok = c.ch("okBtn");
    ok.buttonMode = true;
    ok.onClick("quit", [&c](PointerEvent&) { quitApplication(ads(c)); });
}

}  // namespace game
