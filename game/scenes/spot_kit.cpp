#include "game/scenes/spot_kit.h"

#include <algorithm>

#include "game/content/art.h"
#include "game/content/items.h"
#include "game/scenes/closeup_controller.h"
#include "game/shell/ads.h"

namespace game {

using plat::Clip;
using plat::Color;
using namespace art;

Dor* controllerAbove(Clip& c) {
    for (Clip* p = c.parent(); p; p = p->parent())
        if (Dor* d = p->as<Dor>()) return d;
    return nullptr;
}

bool allSet(const std::vector<Flag>& flags) {
    for (Flag f : flags)
        if (!(MyVar.*f)) return false;
    return true;
}

bool itemSelected(Inventory& inv, int n) {
    return inv.item(n).currentFrame() == 2;
}

void takeItem(Ads& a, int item, plat::Vec2 at) {
    Clip& marker = a.ch("called1");
    marker.x = at.x;
    marker.y = at.y;
    MyVar.*itemRow(item).taken = true;
    a.subtakeInv(item);
}

void takeItem(Clip& pt, int item, const std::string& handlerKey) {
    const plat::Vec2 at =
        pt.parent() ? pt.parent()->localToGlobal({pt.x, pt.y}) : plat::Vec2{pt.x, pt.y};
    pt.offPress(handlerKey);
    pt.buttonMode = false;
    takeItem(ads(pt), item, at);
}

namespace look {

float textSize(float w) {
    return w < 200 ? 12.0f : 16.0f;
}

plat::Art panel(float w, float h, const std::string& label, Color face) {
    const float ts = textSize(w);
    return {rect(-w / 2, -h / 2, w, h, face, Color{220, 210, 180, 255}, 2),
            rect(-w / 2, -h / 2, w, ts * 1.6f, shade(face, 0.7f)),
            text(-w / 2, -h / 2 + ts * 0.2f, w, label, ts, kWhite, plat::TextAlign::Center, true)};
}

plat::Art target(float w, float h, int item, const std::string& caption) {
    const float ts = textSize(w * 1.4f);
    plat::Art a{rect(-w / 2, -h / 2, w, h, Color{255, 236, 150, 60}, kGold, 3)};
    float textX = -w / 2, textW = w;
    if (item > 0) {
        const float s = std::min(h - 10, 40.0f);
        for (auto sh : itemArt(item, s)) {
            const float dx = -w / 2 + s / 2 + 6;
            if (sh.kind == plat::ShapeKind::Polygon)
                for (auto& p : sh.pts) p.x += dx;
            else
                sh.x += dx;
            if (sh.fill.a) sh.fill.a = 150;
            a.push_back(sh);
        }
        textX += s + 8;
        textW -= s + 10;
    }
    a.push_back(
        text(textX, -ts * 0.62f, textW, caption, ts, kWhite, plat::TextAlign::Center, true));
    return a;
}

plat::Art reward(int item, float size) {
    plat::Art a{ellipse(0, 0, size * 0.62f, size * 0.62f, Color{255, 240, 170, 90}, kGold, 3)};
    for (const auto& s : itemArt(item, size)) a.push_back(s);
    return a;
}

plat::Shape centred(std::string_view name, float cx, float cy) {
    plat::Shape s = picture(name, 0, 0);
    s.x = cx - s.w / 2;
    s.y = cy - s.h / 2;
    return s;
}

plat::Art progress(float w, float h, float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    const float bw = w * 0.8f, x0 = -bw / 2, y0 = h / 2 - 22;
    return {rect(x0, y0, bw, 10, Color{30, 30, 40, 255}, Color{200, 200, 210, 255}, 1),
            rect(x0, y0, bw * k, 10, kGold), ellipse(x0 + bw * k, y0 + 5, 9, 9, kWhite, kInk, 1)};
}

}  // namespace look

}  // namespace game
