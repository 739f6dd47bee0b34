// The play clock, the advertising countdown, music and effects, and the settings panel.
#include "game/shell/clocks.h"

#include <algorithm>
#include <limits>

#include "game/shell/ads.h"
#include "game/shell/sound_settings.h"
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

bool Clocks::secondCounts() {
    return gametimeStart && !timedeactive && !gametimePause && !MyVar.monVal &&
           !MyVar.Hint_clicked && ctl.ch("nMc").currentLabel() != "adv";
}

void Clocks::gametimer() {
    // A finished game's clock stands, also when a game saved on the end screen is continued.
    if (!secondCounts() || gameStatus) return;
    // Saturating steps: a clock or score near the top of its range stays there.
    timerunss = saturatedAdd(timerunss, 1);
    min = twoDigits(timerunss / 60);
    sec = twoDigits(timerunss % 60);
    score = saturatedAdd(score, 7);
    ctl.ch("tmt").ch("timer_txt").text = min + ":" + sec;
}

void Clocks::timerFun() {
    if (!secondCounts() || gameStatus) return;
    timeCnt -= 1;
    ctl.ch("txt1").text = plat::formatNumber(timeCnt);
    ctl.ch("adIn").visible = true;
    if (timeCnt <= 0) {
        timeCnt = 480;
        ctl.destroyAd();
        ctl.ch("nMc").gotoAndStop("adv");
        startCountdown();
    }
}

void Clocks::startCountdown() {
    // Exactly one countdown runs: whoever starts it stops the one before.
    ctl.st().cancel(tInt);
    tInt = ctl.st().every(ctl, 1000, [](Clip& r) { static_cast<Ads&>(r).timerFun(); });
}

void Clocks::initAds() {
    if (!gameStatus) {
        timeCnt = 480;
        startCountdown();
    } else {
        ctl.st().cancel(tInt);
        tInt = 0;
    }
}

void SoundSettings::playSound(const std::string& name) {
    if (ef_mut || !ctl.sv.audio) return;
    subSoundObj = ctl.sv.audio->play(name, 0);
}

void SoundSettings::playMusic() {
    if (!ctl.sv.audio) return;
    bgSndObj = ctl.sv.audio->play("bgSound", kEndless);
    bgChannel = bgSndObj;
}

void SoundSettings::stopAllSounds() {
    if (ctl.sv.audio) ctl.sv.audio->stopAll();
}

void SoundSettings::BgonFun() {
    playMusic();
    ctl.ch("mute_bg").ch("bg_snd").gotoAndStop(1);
}

void SoundSettings::soundFun_new() {
    if (ctl.gametimeStart && !ctl.timedeactive && !MyVar.monVal && !MyVar.Hint_clicked && !bg_mut) {
        stopAllSounds();
        playMusic();
    }
}

void SoundSettings::mutefun(PointerEvent&) {
    if (mutStart) return;
    showSwitches();
    mutStart = true;
    ctl.gametimePause = true;
    ctl.DisabledFunc();
    ctl.destroyAd();
    ctl.st().tween(ctl.ch("mute_bg"), 0.2, {{Prop::X, 0}, {Prop::Y, 0}},
                   [](Clip& c) { ads(c).mutTween(); });
}

void SoundSettings::mutTween() {
    ctl.EnabledFunc();
}

void SoundSettings::closeSettings() {
    Clip& panel = ctl.ch("mute_bg");
    panel.ch("cls").gotoAndStop(2);
    mutStart = false;
    ctl.gametimePause = false;
    // Not over the offline notice or the hint offer (during a break it does show).
    if (!MyVar.monVal && !MyVar.Hint_clicked) ctl.showSmartBanner();
    ctl.DisabledFunc();
    ctl.st().tween(panel, 0.8, {{Prop::X, 0}, {Prop::Y, -650}}, [](Clip& c) { ads(c).mutTween(); });
}

void SoundSettings::toggleMusic(Clip& sw, bool ownSwitch) {
    if (!bg_mut) {
        bg_mut = true;
        stopAllSounds();
        sw.gotoAndStop(2);
    } else {
        bg_mut = false;
        if (ownSwitch) sw.gotoAndStop(1);
        BgonFun();
    }
    showSwitches();
}

void SoundSettings::toggleEffects(Clip& sw) {
    ef_mut = !ef_mut;
    sw.gotoAndStop(ef_mut ? 2 : 1);
    showSwitches();
}

void SoundSettings::showSwitches() {
    // The panels outlive their frame 1 (they stay on every scene screen), and the other pair
    // may have been switched meanwhile.
    for (Clip* pair : {&ctl.ch("mute_bg"), &ctl.ch("menubg").ch("sounds")}) {
        pair->ch("bg_snd").gotoAndStop(bg_mut ? 2 : 1);
        pair->ch("e_snd").gotoAndStop(ef_mut ? 2 : 1);
    }
}

void SoundSettings::menuOpen(PointerEvent&) {
    // The pause panel holds the game as the settings panel does. It opens only from rest;
    // while either panel is open its dimmed backdrop covers the other's button.
    Clip& panel = ctl.ch("menubg");
    if (panel.y > kPauseHiddenY) return;
    showSwitches();
    ctl.gametimePause = true;
    playSound("Button");
    ctl.DisabledFunc();
    ctl.destroyAd();
    ctl.st().tween(panel, 0.5, {{Prop::Y, 0}}, [](Clip& c) { ads(c).menuEnd(); });
}

void SoundSettings::menuTween() {
    playSound("Button");
    ctl.DisabledFunc();
    ctl.gametimePause = false;
    ctl.showSmartBanner();
    ctl.st().tween(ctl.ch("menubg"), 0.5, {{Prop::Y, kPauseHiddenY}},
                   [](Clip& c) { ads(c).menuEnd(); });
}

void SoundSettings::menuEnd() {
    ctl.EnabledFunc();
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
        ads(*e.currentTarget).sound.toggleMusic(*e.currentTarget, ownMusicSwitch);
    });
    ef.onClick("effects", [](PointerEvent& e) {
        ads(*e.currentTarget).sound.toggleEffects(*e.currentTarget);
    });
}
}  // namespace

void settingsFrame1(Clip& panel) {
    panel.stop();
    wireSwitches(panel, false);
    Clip& cls = panel.ch("cls");
    cls.buttonMode = true;
    cls.onClick("cls", [](PointerEvent& e) { ads(*e.currentTarget).sound.closeSettings(); });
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

Clocks::Clocks(Ads& controller) : ctl(controller) {}
SoundSettings::SoundSettings(Ads& controller) : ctl(controller) {}

}  // namespace game
