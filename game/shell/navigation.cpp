// Scene entry, the first-entry set-up, the arrows with their black fade, and the input lock.
#include "game/content/scene_map.h"
#include "game/content/scenes.h"
#include "game/shell/ads.h"
#include "host/store.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;

void Ads::DisabledFunc() {
    st().inputLocked = true;
}
void Ads::EnabledFunc() {
    st().inputLocked = false;
}

namespace {
std::string roomTitle(std::string_view label) {
    const SceneRow* s = sceneRow(label);
    return s ? std::string(s->title) : std::string();
}

// A name of two words on two lines, in the label's taller frame.
void nameRoom(Clip& label, std::string_view room) {
    std::string name = roomTitle(room);
    const size_t space = name.find(' ');
    if (space != std::string::npos) name[space] = '\n';
    label.text = name;
    label.gotoAndStop(space != std::string::npos ? 2 : 1);
}

void showAsButton(Clip& c) {
    c.visible = true;
    c.buttonMode = true;
}
}  // namespace

void Ads::enterScene(int frame) {
    const SceneLink* link = sceneLink(frame);
    const SceneEntry entry = link ? link->entry : SceneEntry{};
    if (entry.side) {
        ch("BlackTween1").visible = false;
        ch("BlackTween").visible = false;
        ch("pannals").visible = false;
        // Its arrows lead nowhere: hidden, as its door hides them, also when a continued game
        // starts here.
        ch("Left_btn").visible = false;
        ch("Right_btn").visible = false;
        MyVar.lastFrame = frame;
        if (MyVar.so) MyVar.so->write("lastFrame", int32_t{frame});
        coomonfunscalls();
        return;
    }
    if (entry.first) {
        ch("watch_vid").visible = false;
        ch("walk_btn").buttonMode = true;
        ch("walk_btn").onClick("walk_fun", [this](PointerEvent& e) { walk_fun(e); });
        coomonfunscalls();
    }
    stop();
    if (MyVar.TopCount == 0) {
        showAsButton(ch("Left_btn"));
        showAsButton(ch("Right_btn"));
    }
    if (entry.leftAlways) showAsButton(ch("Left_btn"));
    ch("Left_btn").onPress("Left_btnFun", [this](PointerEvent& e) { Left_btnFun(e); });
    ch("Right_btn").onPress("Right_btnFun", [this](PointerEvent& e) { Right_btnFun(e); });
    if (link) {
        Tstr = std::string(link->left);
        Rstr = std::string(link->right);
        // Where each arrow leads, by the room's name, so a player can build a map.
        nameRoom(ch("Left_btn").ch("room"), link->left);
        nameRoom(ch("Right_btn").ch("room"), link->right);
    }
    ch("pannals").visible = true;
    MyVar.lastFrame = frame;
    if (MyVar.so) MyVar.so->write("lastFrame", int32_t{frame});
    coomonfunscalls();
}

void Ads::coomonfunscalls() {
    if (once) return;
    // After Next the black fade still plays on to its frame 10, which gives input back; the
    // set-up must not hand it back earlier. Continue has no fade.
    Clip& fade = ch("BlackTween1");
    if (!(fade.isPlaying() && fade.currentFrame() < 10)) EnabledFunc();
    blow = plat::Glow{{255, 255, 255, 255}, 1.0f, 5, 5, 2, 2, false};
    ch("BlackTween1").visible = false;
    ch("BlackTween").visible = false;
    once = true;
    // One clock at a time: a clock left from an earlier game must not count twice.
    st().cancel(gid);
    gid = st().every(*this, 1000, [](Clip& r) { static_cast<Ads&>(r).gametimer(); });
    // Music only in the front (a return to the front starts it), and never a second copy:
    // a return during Next's fade may have started it already.
    if (!timedeactive) {
        if (bgSndObj) sound.stopAllSounds();
        sound.playMusic();
    }
    for (const char* n : {"Right_btn", "Left_btn", "Down_btn", "pannals"}) ch(n).buttonMode = true;
    Clip& mute = ch("mute_btn");
    mute.buttonMode = true;
    mute.onPress("mutefun", [this](PointerEvent& e) { mutefun(e); });
    Clip& pause = ch("pause_btn");
    pause.buttonMode = true;
    pause.onPress("menuOpen", [this](PointerEvent& e) { sound.menuOpen(e); });
    ch("Right_btn").onPress("Right_btnFun", [this](PointerEvent& e) { Right_btnFun(e); });
    ch("Left_btn").onPress("Left_btnFun", [this](PointerEvent& e) { Left_btnFun(e); });
    ch("Down_btn").onPress("Down_btnFun", [this](PointerEvent& e) { Down_btnFun(e); });
    ch("ntxt").gotoAndStop("end");
    MyVar.HitClip = false;
    ch("tmt").ch("timer_txt").text = min + ":" + sec;
    showSmartBanner();
    if (!array.empty()) inventory.placeHeldItems();
    inventrys();
    ch("watch_vid").visible = false;
    ch("walk_btn").buttonMode = true;
    ch("walk_btn").onClick("walk_fun", [this](PointerEvent& e) { walk_fun(e); });
}

namespace {
// Left, Right and Down share one move: deselect, lock, cover, and 200 ms later fade the
// cover out over the scene that the target names.
void sceneMove(Ads& a, std::string Ads::*target) {
    // A scene change that has begun ignores further presses: the input lock alone does not
    // hold when another animation turns input on meanwhile.
    if (a.sceneChangeRunning()) return;
    a.playSound("Button");
    a.panMdFun();
    a.DisabledFunc();
    a.ch("BlackTween1").visible = true;
    a.sceneMoveDelay = a.st().delay(a, 200, [target](Clip& r) {
        Ads& root = static_cast<Ads&>(r);
        root.TweenOut();
        root.gotoAndStop(root.*target);
    });
}
}  // namespace

bool Ads::sceneChangeRunning() {
    return st().timerActive(sceneMoveDelay) ||
           st().isTweening(ch("BlackTween1"), plat::Prop::Alpha);
}

void Ads::Left_btnFun(PointerEvent&) {
    sceneMove(*this, &Ads::Tstr);
}
void Ads::Right_btnFun(PointerEvent&) {
    sceneMove(*this, &Ads::Rstr);
}
void Ads::Down_btnFun(PointerEvent&) {
    sceneMove(*this, &Ads::lstr);
}

void Ads::TweenOut() {
    DisabledFunc();
    Clip& cover = ch("BlackTween1");
    st().tween(cover, 0.6, {{plat::Prop::Alpha, 0}},
               [](Clip& c) { static_cast<Ads&>(c.root()).tweenFinishedHandler(); });
}

void Ads::tweenFinishedHandler() {
    EnabledFunc();
    Clip& cover = ch("BlackTween1");
    cover.alpha = 1;
    cover.visible = false;
}

}  // namespace game
