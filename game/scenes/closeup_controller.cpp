#include "game/scenes/closeup_controller.h"

#include <memory>

#include "game/content/scenes.h"
#include "game/shell/ads.h"
#include "game/shell/answer.h"
#include "game/shell/sequence.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;
using plat::Prop;

namespace {
constexpr double kZoomSeconds = 0.3;  // a close-up's zoom in or out

Clip& hotspot(Dor& d, int k) {
    return d.ch(plat::numbered("d", k));
}
Clip& zoom(Dor& d, int k) {
    return d.ch(plat::numbered("m", k));
}
// A tap inside the close-up that nothing takes gets the answer of a wrong tap. Whether
// anything took it is judged at the press, before a click handler can change its own clip.
void answerDeadTaps(Clip& dc) {
    auto dead = plat::Shared<plat::ClipRef>::make();
    dc.onPress("deadPress", [dead](PointerEvent& e) {
        *dead = {};
        for (Clip* c = e.target; c && c != e.currentTarget; c = c->parent())
            if (c->hasHandlers()) return;
        *dead = e.target->ref();
    });
    dc.onClick("deadTap", [dead](PointerEvent& e) {
        if (!(e.target->ref() == *dead)) return;
        // What lies in the close-up shakes, or the whole view when its own picture was tapped.
        Clip* thing = e.target;
        while (thing != e.currentTarget && thing->parent() != e.currentTarget)
            thing = thing->parent();
        answerTap(*thing, Refusal::Wrong);
    });
}

Clip* findDescendant(Clip& c, const std::string& name) {
    if (Clip* k = c.findChild(name)) return k;
    for (size_t i = 0; i < c.numChildren(); ++i)
        if (Clip* k = findDescendant(*c.childAt(i), name)) return k;
    return nullptr;
}
int32_t numOf(const Clip& d) {
    const auto* h = d.as<Hotspot>();
    return h ? h->num : 0;
}
void setNum(Clip& d, int32_t k) {
    if (auto* h = d.as<Hotspot>()) h->num = k;
}
}  // namespace

Dor* dorOf(Clip& c) {
    if (Dor* d = c.as<Dor>()) return d;
    return c.enclosing<Dor>();
}

plat::List& Dor::list() {
    return MyVar.marr(row_.list);
}
int Dor::pairs() const {
    return row_.pairs;
}
Clip& Dor::backButton() {
    return parent() ? parent()->ch("Down_btn") : stage().nullClip();
}

void Dor::showArrows(bool on) {
    root().ch("Left_btn").visible = on;
    root().ch("Right_btn").visible = on;
}

void Dor::start() {
    stop();
    reopened_ = false;
    MoveFun1();
    // Entered with nothing to re-open (say, after leaving by a door inside a close-up):
    // no close-up is open here, so hotspots must take clicks again.
    if (!reopened_) MyVar.HitClip = false;
}

void Dor::MoveFun1() {
    for (int k = 1; k <= pairs(); ++k) {
        Clip& d = hotspot(*this, k);
        setNum(d, k);
        d.gotoAndStop(2);
    }
    for (int k : row_.sealed) {
        Clip& d = hotspot(*this, k);
        d.mouseEnabled = true;
        d.onClick("sealedFun",
                  [this, k](PointerEvent&) { answerTap(zoom(*this, k), Refusal::Locked); });
    }
    const plat::List snapshot = list();
    for (size_t i = 1; i < snapshot.size(); ++i) {
        const int k = snapshot[i].asInt();
        Clip& d = hotspot(*this, k);
        d.gotoAndStop(1);
        d.buttonMode = true;
        setNum(d, k);
        Clip& m = zoom(*this, k);
        // An open close-up was brought to the front; its place to go back to is the one
        // recorded before that.
        if (auto* z = m.as<ZoomClip>(); z && m.currentFrame() != 2) z->ind = childIndex(m);
        d.onClick("m_fun1", [this](PointerEvent& e) { m_fun1(e); });
        if (MyVar.TopCount >= 1 && MyVar.TopCount == k) {
            mclip = m.ref();
            dclip = d.ref();
            d.gotoAndStop(2);
            MyVar.HitClip = true;
            showArrows(false);
            backButton().visible = true;
            reopened_ = true;
            setFun();
        }
    }
}

void Dor::m_fun1(PointerEvent& e) {
    if (MyVar.HitClip) return;
    Clip& d = *e.currentTarget;
    dclip = d.ref();
    // Input goes off with the zoom-in's first step.
    d.gotoAndStop(2);
    mclip = zoom(*this, numOf(d)).ref();
    MyVar.HitClip = true;
    MyVar.TopCount = numOf(d);
    // A press opens with the zoom-in, whose end gives input back; a down_num left at 1 would
    // take the "already zoomed in" way and keep the lock on for good.
    MyVar.down_num = 0;
    showArrows(false);
    setFun();
}

void Dor::setFun() {
    Clip* m = stage().resolve(mclip);
    if (!m) return;
    setChildIndex(*m, static_cast<int>(numChildren()) - 1);
    m->gotoAndStop(2);
    Clip& dc = m->ch("dc");
    answerDeadTaps(dc);
    dc.scaleX = dc.scaleY = 0;
    DScaleFun();
}

void Dor::DScaleFun() {
    Clip* m = stage().resolve(mclip);
    if (!m) return;
    Clip& dc = m->ch("dc");
    if (MyVar.down_num == 0) {
        dc.scaleX = dc.scaleY = 0;
        if (!row_.scaleOnly) dc.alpha = 0;
        MyVar.down_num = 1;
        // The zoom-in belongs to the close-up's content: closed meanwhile, nothing follows.
        Sequence(dc)
            .inputOff()
            .tween(dc, kZoomSeconds, {{Prop::Alpha, 1}, {Prop::ScaleX, 1}, {Prop::ScaleY, 1}})
            .call([](Clip& c) {
                if (Dor* d = dorOf(c)) d->dFun1();
            })
            .start();
    } else {
        backButton().visible = true;
        dc.scaleX = dc.scaleY = 1;
    }
}

void Dor::dFun1() {
    backButton().visible = true;
    Ads& a = ads(*this);
    Clip* d = stage().resolve(dclip);
    Clip* m = stage().resolve(mclip);
    const ClueLock& clue = row_.clue;
    // Input stays off for the clue animation only when the close-up holds the clip that
    // gives it back; otherwise nothing would ever turn it on again.
    if (clue.hotspot != 0 && d && numOf(*d) == clue.hotspot && MyVar.*clue.armed &&
        !(MyVar.*clue.done) && m && findDescendant(m->ch("dc"), std::string(clue.clip)))
        a.DisabledFunc();
    else
        a.EnabledFunc();
}

void Dor::endFun() {
    MyVar.down_num = 0;
    MyVar.TopCount = 0;
    showArrows(true);
    backButton().visible = false;
    for (int k = 1; k <= pairs(); ++k) zoom(*this, k).gotoAndStop(1);
    if (Clip* m = stage().resolve(mclip))
        if (auto* z = m->as<ZoomClip>()) setChildIndex(*z, z->ind);
    MyVar.HitClip = false;
    ads(*this).EnabledFunc();
    MoveFun1();
}

void Dor::arrSpliceFun(int32_t n) {
    MyVar.down_num = 0;
    MyVar.TopCount = 0;
    MyVar.HitClip = false;
    plat::List& l = list();
    for (size_t i = 1; i < l.size(); ++i) {
        if (!(l[i].isInt() && l[i].asInt() == n)) continue;
        Clip& d = hotspot(*this, n);
        d.buttonMode = false;
        d.offClick("m_fun1");
        l.erase(l.begin() + static_cast<long>(i));
    }
}

void Dor::addObjFun(int32_t n) {
    list().emplace_back(n);
    MoveFun1();
}

void Dor::dFun22() {
    backButton().visible = false;
    MyVar.down_num = 0;
    Clip* m = stage().resolve(mclip);
    if (!m || m->currentFrame() != 2) {
        endFun();  // nothing zoomed in: close at once rather than leave the scene stuck
        return;
    }
    Clip& dc = m->ch("dc");
    const float a = row_.scaleOnly ? 0.0f : 0.1f, s = row_.scaleOnly ? 0.0f : 0.2f;
    // The zoom-out holds the input lock as the zoom-in does: an animation started during it
    // would have its lock released by endFun.
    Sequence(dc)
        .inputOff()
        .tween(dc, kZoomSeconds, {{Prop::Alpha, a}, {Prop::ScaleX, s}, {Prop::ScaleY, s}})
        .call([](Clip& c) {
            if (Dor* d = dorOf(c)) d->dFun33(c);
        })
        .start();
}

void Dor::dFun33(Clip& dc) {
    dc.scaleX = dc.scaleY = 1;
    dc.alpha = 1;
    endFun();
}

void sceneContainerFrame1(Clip& scene) {
    scene.stop();
    Clip& back = scene.ch("Down_btn");
    back.visible = false;
    back.buttonMode = true;
    back.onClick("dfun", [](PointerEvent& e) {
        Clip& btn = *e.currentTarget;
        ads(btn).playSound("Button");
        MyVar.TopCount = 0;
        MyVar.down_num = 0;
        btn.visible = false;
        if (Dor* d = btn.parent()->ch("dor").as<Dor>()) d->dFun22();
    });
}

void hotspotFrame(Clip& d, int frame) {
    d.stop();
    d.mouseEnabled = (frame == 1);  // the inactive look takes no click
}

}  // namespace game
