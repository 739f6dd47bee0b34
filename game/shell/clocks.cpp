// The play clock, the advertising countdown, music and effects, and the settings panel.
#include <algorithm>
#include <limits>

#include "game/shell/ads.h"
#include "host/audio.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;
using plat::Prop;

namespace {
std::string twoDigits(int32_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}
constexpr int kEndless = 2147483647;
constexpr float kPauseHiddenY = -590;  // where the pause panel rests, above the stage
int32_t saturatedAdd(int32_t v, int32_t by) {
    const int64_t sum = int64_t{v} + by;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
}  // namespace

bool Ads::secondCounts() {
    return gametimeStart && !timedeactive && !gametimePause && !MyVar.monVal &&
           !MyVar.Hint_clicked && ch("nMc").currentLabel() != "adv";
}

void Ads::gametimer() {
    // A finished game's clock stands, also when a game saved on the end screen is continued.
    if (!secondCounts() || gameStatus) return;
    // Saturating steps: a clock or score near the top of its range stays there.
    timerunss = saturatedAdd(timerunss, 1);
    min = twoDigits(timerunss / 60);
    sec = twoDigits(timerunss % 60);
    score = saturatedAdd(score, 7);
    ch("tmt").ch("timer_txt").text = min + ":" + sec;
}

void Ads::timerFun() {
    if (!secondCounts() || gameStatus) return;
    timeCnt -= 1;
    ch("txt1").text = plat::formatNumber(timeCnt);
    if (timeCnt <= 0) {
        timeCnt = 480;
        destroyAd();
        ch("nMc").gotoAndStop("adv");
        startCountdown();
    }
}

void Ads::startCountdown() {
    // Exactly one countdown runs: whoever starts it stops the one before.
    st().cancel(tInt);
    tInt = st().every(*this, 1000, [](Clip& r) { static_cast<Ads&>(r).timerFun(); });
}

void Ads::initAds() {
    if (!gameStatus) {
        timeCnt = 480;
        startCountdown();
    } else {
        st().cancel(tInt);
        tInt = 0;
    }
}

void Ads::playSound(const std::string& name) {
    if (ef_mut || !sv.audio) return;
    subSoundObj = sv.audio->play(name, 0);
}

void Ads::playMusic() {
    if (!sv.audio) return;
    bgSndObj = sv.audio->play("bgSound", kEndless);
    bgChannel = bgSndObj;
}

void Ads::stopAllSounds() {
    if (sv.audio) sv.audio->stopAll();
}

void Ads::BgonFun() {
    playMusic();
    ch("mute_bg").ch("bg_snd").gotoAndStop(1);
}

void Ads::soundFun_new() {
    if (gametimeStart && !timedeactive && !MyVar.monVal && !MyVar.Hint_clicked && !bg_mut) {
        stopAllSounds();
        playMusic();
    }
}

void Ads::banner_new() {
    if (gametimeStart && !gametimePause && !MyVar.monVal && !MyVar.Hint_clicked &&
        ch("nMc").currentLabel() != "adv")
        showSmartBanner();
}

void Ads::mutefun(PointerEvent&) {
    if (mutStart) return;
    mutStart = true;
    gametimePause = true;
    DisabledFunc();
    destroyAd();
    st().tween(ch("mute_bg"), 0.2, {{Prop::X, 0}, {Prop::Y, 0}},
               [](Clip& c) { ads(c).mutTween(); });
}

void Ads::mutTween() {
    EnabledFunc();
}

void Ads::closeSettings() {
    Clip& panel = ch("mute_bg");
    panel.ch("cls").gotoAndStop(2);
    mutStart = false;
    gametimePause = false;
    // Not over the offline notice or the hint offer (during a break it does show).
    if (!MyVar.monVal && !MyVar.Hint_clicked) showSmartBanner();
    DisabledFunc();
    st().tween(panel, 0.8, {{Prop::X, 0}, {Prop::Y, -650}}, [](Clip& c) { ads(c).mutTween(); });
}

void Ads::toggleMusic(Clip& sw, bool ownSwitch) {
    if (!bg_mut) {
        bg_mut = true;
        stopAllSounds();
        sw.gotoAndStop(2);
    } else {
        bg_mut = false;
        if (ownSwitch) sw.gotoAndStop(1);
        BgonFun();
    }
}

void Ads::toggleEffects(Clip& sw) {
    ef_mut = !ef_mut;
    sw.gotoAndStop(ef_mut ? 2 : 1);
}

void Ads::menuOpen(PointerEvent&) {
    // The pause panel holds the game as the settings panel does. It opens only from rest;
    // while either panel is open its dimmed backdrop covers the other's button.
    Clip& panel = ch("menubg");
    if (panel.y > kPauseHiddenY) return;
    gametimePause = true;
    playSound("Button");
    DisabledFunc();
    destroyAd();
    st().tween(panel, 0.5, {{Prop::Y, 0}}, [](Clip& c) { ads(c).menuEnd(); });
}

void Ads::menuTween() {
    playSound("Button");
    DisabledFunc();
    gametimePause = false;
    showSmartBanner();
    st().tween(ch("menubg"), 0.5, {{Prop::Y, kPauseHiddenY}}, [](Clip& c) { ads(c).menuEnd(); });
}

void Ads::menuEnd() {
    EnabledFunc();
}

// ---- clips of the settings ----

namespace {
void wireSwitches(Clip& holder, bool ownMusicSwitch) {
    Ads& a = ads(holder);
    Clip& bg = holder.ch("bg_snd");
    Clip& ef = holder.ch("e_snd");
    bg.gotoAndStop(a.bg_mut ? 2 : 1);
    ef.gotoAndStop(a.ef_mut ? 2 : 1);
    bg.buttonMode = true;
    ef.buttonMode = true;
    bg.onClick("music", [ownMusicSwitch](PointerEvent& e) {
        ads(*e.currentTarget).toggleMusic(*e.currentTarget, ownMusicSwitch);
    });
    ef.onClick("effects",
               [](PointerEvent& e) { ads(*e.currentTarget).toggleEffects(*e.currentTarget); });
}
}  // namespace

void settingsFrame1(Clip& panel) {
    panel.stop();
    wireSwitches(panel, false);
    Clip& cls = panel.ch("cls");
    cls.buttonMode = true;
    cls.onClick("cls", [](PointerEvent& e) { ads(*e.currentTarget).closeSettings(); });
    panel.ch("rateBtn").onPress("rateFun",
                                [](PointerEvent& e) { ads(*e.currentTarget).rateFun(e); });
}

void switchPairFrame1(Clip& holder) {
    holder.stop();
    wireSwitches(holder, true);
}

void pauseFrame1(Clip& panel) {
    panel.stop();
    Clip& close = panel.ch("close_btn");
    close.buttonMode = true;
    close.onClick("menuTween", [](PointerEvent& e) { ads(*e.currentTarget).menuTween(); });
}

void toggleFrame(Clip& c) {
    c.stop();
}

}  // namespace game
