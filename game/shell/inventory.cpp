// The inventory panel: taking, selecting, examining, consuming and paging items.
#include "game/shell/inventory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/content/items.h"
#include "game/content/puzzles.h"
#include "game/shell/ads.h"
#include "game/shell/clips.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;
using plat::Prop;

Clip& Inventory::content() {
    return ctl.ch("pannals").ch("content");
}
Clip& Inventory::item(int32_t n) {
    return content().ch(plat::numbered("md", n));
}
Clip& Inventory::slot(int32_t k) {
    return content().ch(plat::numbered("nn", k));
}

void Inventory::inventrys() {
    for (int n = 1; n <= total; ++n) {
        Clip& md = item(n);
        if (auto* it = md.as<ItemClip>()) it->id = n;
        md.buttonMode = true;
        md.onPress("pannalscontentclicks", [this](PointerEvent& e) { pannalscontentclicks(e); });
    }
}

void Inventory::placeHeldItems() {
    for (size_t k = 0; k < array.size(); ++k) {
        Clip& md = item(array[k]);
        if (static_cast<int32_t>(k) > MyVar.Ntotal) {
            // More items than slots: the item stays held (and saved) and waits out of sight
            // until a slot frees up.
            md.x = kItemAwayX;
            md.y = 0;
            continue;
        }
        Clip& nn = slot(static_cast<int32_t>(k));
        md.x = nn.x;
        md.y = nn.y;
    }
}

void Inventory::removeFromArray(int32_t itemNo) {
    for (size_t k = 0; k < array.size(); ++k)
        if (array[k] == itemNo) array.erase(array.begin() + static_cast<long>(k));
}

void Inventory::pannalscontentclicks(PointerEvent& e) {
    Clip* m = e.currentTarget;
    if (!m) return;
    plat::ClipRef mref = m->ref();
    ctl.playSound("Button");
    anothermov = mref;
    m->alpha = 1;
    const int32_t mid = itemNumber(*m);
    if (m->currentFrame() == 2) {
        m->gotoAndStop(1);
        ctl.ch("ntxt").gotoAndStop("end");
        for (size_t k = 0; k < array.size(); ++k)
            if (array[k] == mid) slot(static_cast<int32_t>(k)).gotoAndStop(1);
        for (int n = 1; n <= total; ++n) item(n).gotoAndStop(1);
        ctl.ch("ntxt").gotoAndStop("end");
    } else {
        for (int n = 1; n <= total; ++n) item(n).gotoAndStop(1);
        for (int k = 0; k <= MyVar.Ntotal; ++k) slot(k).gotoAndStop(1);
        m->gotoAndStop(2);
        ctl.ch("ntxt").gotoAndStop(mid);
        for (size_t k = 0; k < array.size(); ++k)
            if (array[k] == mid && static_cast<int32_t>(k) <= MyVar.Ntotal)
                slot(static_cast<int32_t>(k)).gotoAndStop(2);
    }
    if (const ExamineView* v = examineView(mid)) {
        Clip& panel = ctl.ch("panel");
        if (!v->blocks(panel.currentFrame())) panel.gotoAndStop(v->frame);
    }
}

void Inventory::subtakeInv(int32_t itemNo) {
    // An item is held once: a second take (a pickup armed again, a damaged record) is ignored.
    if (std::find(array.begin(), array.end(), itemNo) != array.end()) return;
    ctl.DisabledFunc();
    ctl.playSound("object");
    array.insert(array.begin(), itemNo);
    panMdFun();
    ctl.st().tween(content(), 0.3, {{Prop::Y, 0}});
    ctl.st().onTick(ctl, "sparkles", [](Clip& r) { static_cast<Ads&>(r).inventory.makeSparkle(); });
    placeHeldItems();
    Clip& md = item(itemNo);
    md.glow = blow;
    md.scaleX = 0;
    md.scaleY = 0;
    // Each fly-in grows the clip it added: a second pickup within 400 ms puts another item
    // in front, and the first must not stay at scale 0.
    const plat::ClipRef added = md.ref();
    ctl.st().delay(ctl, 400, [added](Clip& r) { static_cast<Ads&>(r).EventremovFun(added); });
}

void Inventory::EventremovFun(plat::ClipRef added) {
    ctl.st().offTick(ctl, "sparkles");
    ctl.ch("called1").x = 1000;
    Clip* md = ctl.st().resolve(added);
    if (!md) {
        ctl.EnabledFunc();
        return;
    }
    ctl.st().tween(*md, 0.8, {{Prop::Rotation, 360}, {Prop::ScaleX, 1}, {Prop::ScaleY, 1}},
                   [](Clip& c) { ads(c).zoomfun1(c); });
}

void Inventory::zoomfun1(Clip& md) {
    md.rotation = 0;
    md.glow.reset();
    ctl.st().delay(ctl, 100, [](Clip& r) { static_cast<Ads&>(r).EnabledFunc(); });
}

void Inventory::makeSparkle() {
    Clip& marker = ctl.ch("called1");
    const float cx = marker.x, cy = marker.y;
    Clip& star = ctl.addChild("Star");
    int frames = star.totalFrames();
    int f = 1 + static_cast<int>(std::floor(ctl.st().random() * frames));
    star.gotoAndStop(std::min(f, frames));
    star.x = cx;
    star.y = cy;
    star.scaleX = star.scaleY = 1;
    auto between = [this](double a, double b) { return a + ctl.st().random() * (b - a); };
    float tx = cx + static_cast<float>(between(-30, 30));
    float ty = cy + static_cast<float>(between(-30, 0));
    ctl.st().tween(star, 0.2, {{Prop::Alpha, 0.8f}, {Prop::X, tx}, {Prop::Y, ty}},
                   [](Clip& s) { s.parent()->removeChild(s); });
}

void Inventory::coomonremo() {
    ctl.playSound("Button");
    Clip* m = ctl.st().resolve(anothermov);
    if (!m) return;  // nothing pressed since the panel was built
    m->gotoAndStop(1);
    ctl.ch("ntxt").gotoAndStop("end");
    removeFromArray(itemNumber(*m));
    m->x = 1000;
    placeHeldItems();
    panMdFun();
}

void Inventory::PanelSpliceFun(int32_t itemNo) {
    item(itemNo).x = -1000;
    removeFromArray(itemNo);
    panMdFun();
    if (!array.empty()) placeHeldItems();
}

void Inventory::panMdFun() {
    ctl.ch("ntxt").gotoAndStop("end");
    for (int n = 1; n <= total; ++n) item(n).gotoAndStop(1);
    for (int k = 0; k <= MyVar.Ntotal; ++k) slot(k).gotoAndStop(1);
}

void Inventory::pannalAdFun() {
    const FlowerRow& flower = flowerGame();
    ctl.gotoAndStop(std::string(flower.returnTo));
    ctl.ch("BlackTween1").visible = false;
    ctl.ch("BlackTween").visible = false;
    if (!(MyVar.*flower.rewardTaken)) {
        MyVar.*flower.rewardTaken = true;
        subtakeInv(flower.reward);
    } else {
        ctl.EnabledFunc();  // no fly-in to give input back: the flower game left it off
    }
}

// ---- clips of the panel ----

namespace {
constexpr float kPage = 380;
constexpr int kLastPage = 3;  // pages rest at 0, -380, -760, -1140

// The page the content is on, or nearest to while a scroll runs. A scroll goes from that
// page to the next, so one started while another still moves (input can come back early
// from an animation that ends meanwhile) also comes to rest on a page.
int pageOf(const Clip& content) {
    const float page = std::round(-content.y / kPage);
    return static_cast<int>(std::clamp(page, 0.0f, static_cast<float>(kLastPage)));
}

void scrollToPage(Ads& a, Clip& content, int page) {
    a.DisabledFunc();
    a.st().tween(content, 1.8, {{Prop::Y, -kPage * static_cast<float>(page)}},
                 [](Clip& k) { ads(k).EnabledFunc(); });
}
}  // namespace

void pannalsFrame1(Clip& p) {
    p.stop();
    Clip& up = p.ch("mov_up1");
    Clip& down = p.ch("mov_dwn");
    up.buttonMode = true;
    down.buttonMode = true;
    up.onPress("mov_up1", [](PointerEvent& e) {
        Ads& a = ads(*e.currentTarget);
        Clip& c = a.inventory.content();
        const int page = pageOf(c);
        if (page >= kLastPage) return;
        a.panMdFun();
        a.ch("ntxt").gotoAndStop("end");
        scrollToPage(a, c, page + 1);
    });
    down.onPress("mov_dwn", [](PointerEvent& e) {
        Ads& a = ads(*e.currentTarget);
        Clip& c = a.inventory.content();
        const int page = pageOf(c);
        if (page <= 0) return;
        a.panMdFun();
        scrollToPage(a, c, page - 1);
    });
}

void panelFrame1(Clip& p) {
    p.stop();
}

void panelCloseFrame1(Clip& b) {
    b.buttonMode = true;
    b.onClick("closeView", [](PointerEvent& e) {
        Ads& a = ads(*e.currentTarget);
        a.panMdFun();
        a.ch("ntxt").gotoAndStop("end");
        a.ch("panel").gotoAndStop(1);
    });
}

Inventory::Inventory(Ads& controller) : ctl(controller) {}

}  // namespace game
