#include "game/puzzles/puzzle_art.h"

#include <algorithm>
#include <cmath>

#include "game/content/art.h"
#include "game/content/items.h"
#include "game/scenes/spot_kit.h"

namespace game {

using namespace art;
using plat::Vec2;

plat::Art tileArt(int image, float size, bool withFrame) {
    const auto& imgs = tileImages();
    const TileImage& im = imgs[static_cast<size_t>(std::clamp(image, 1, 5) - 1)];
    const float h = size / 2;
    const Color edge{25, 22, 30, 255};
    plat::Art a;
    if (withFrame) a.push_back(rect(-h, -h, size, size, Color{238, 232, 220, 255}, edge, 2));
    const float r = h * 0.72f;
    switch (im.shape) {
        case 0:
            a.push_back(ellipse(0, 0, r, r, im.color, edge, 2));
            break;
        case 1:
            a.push_back(rect(-r * 0.85f, -r * 0.85f, r * 1.7f, r * 1.7f, im.color, edge, 2));
            break;
        case 2:
            a.push_back(poly({{0, -r}, {r, r * 0.8f}, {-r, r * 0.8f}}, im.color, edge, 2));
            break;
        case 3: {
            std::vector<Vec2> pts;
            for (int i = 0; i < 10; ++i) {
                const float rr = (i % 2 == 0) ? r : r * 0.45f;
                const float ang = -1.5707963f + static_cast<float>(i) * 0.6283185f;
                pts.push_back({rr * std::cos(ang), rr * std::sin(ang)});
            }
            a.push_back(poly(pts, im.color, edge, 2));
            break;
        }
        default:
            a.push_back(poly({{0, -r}, {r * 0.8f, 0}, {0, r}, {-r * 0.8f, 0}}, im.color, edge, 2));
            break;
    }
    return a;
}

plat::Art shiftedArt(plat::Art a, float dx, float dy) {
    for (auto& s : a) {
        s.x += dx;
        s.y += dy;
        for (auto& p : s.pts) p = {p.x + dx, p.y + dy};
    }
    return a;
}

plat::ClipDef& addArtDef(plat::Library& lib, const std::string& name, int frames, plat::Art art) {
    plat::ClipDef d;
    d.name = name;
    d.frames = frames;
    if (!art.empty()) d.art.push_back({1, frames, std::move(art)});
    if (frames > 1) d.scripts[1] = [](plat::Clip& c) { c.stop(); };
    return lib.add(std::move(d));
}

plat::Placement placeAt(const std::string& name, const std::string& def, int from, int to, float x,
                        float y) {
    plat::Placement p;
    p.name = name;
    p.def = def;
    p.from = from;
    p.to = to;
    p.x = x;
    p.y = y;
    return p;
}

void addSlotDef(plat::Library& lib, const std::string& name, int item, float size) {
    const float h = size / 2;
    plat::ClipDef& d = addArtDef(lib, name, 2);
    // Empty, it shows a faint picture of the item it waits for.
    plat::Art empty{rect(-h, -h, size, size, Color{40, 36, 44, 255}, Color{200, 190, 160, 255}, 2)};
    for (auto s : itemArt(item, size * 0.7f)) {
        if (s.kind == plat::ShapeKind::Text) continue;
        s.fill.a = s.fill.a ? 60 : 0;
        s.stroke.a = s.stroke.a ? 90 : 0;
        empty.push_back(s);
    }
    d.art.push_back({1, 1, empty});
    plat::Art full{rect(-h, -h, size, size, Color{70, 64, 52, 255}, kGold, 3)};
    for (const auto& s : itemArt(item, size * 0.8f)) full.push_back(s);
    d.art.push_back({2, 2, full});
    d.scripts[2] = [](plat::Clip& c) { c.stop(); };
}

void addRewardDef(plat::Library& lib, const std::string& name, int item, float size) {
    plat::Art a{ellipse(0, 0, size * 0.62f, size * 0.62f, Color{255, 240, 170, 120})};
    for (const auto& s : itemArt(item, size)) a.push_back(s);
    addArtDef(lib, name, 1, a);
}

void addTargetDef(plat::Library& lib, const std::string& name, float w, float h, int item,
                  const std::string& words) {
    addArtDef(lib, name, 1, look::target(w, h, item, words));
}

void addPanelDef(plat::Library& lib, const std::string& name, float w, float h,
                 const std::string& words, Color face) {
    addArtDef(lib, name, 1,
              {rect(-w / 2, -h / 2, w, h, face, kButtonEdge, 3),
               text(-w / 2, -11, w, words, 18, kWhite, plat::TextAlign::Center, true)});
}

void addProgressArt(plat::ClipDef& def, int from, int to, const plat::Art& base,
                    const std::string& words, Color bar) {
    const int n = to - from + 1;
    for (int f = from; f <= to; ++f) {
        plat::Art a = base;
        const float k = static_cast<float>(f - from + 1) / static_cast<float>(n);
        a.push_back(rect(-150, 120, 300, 16, Color{30, 30, 36, 255}, kButtonEdge, 1));
        a.push_back(rect(-150, 120, 300 * k, 16, bar));
        a.push_back(text(-250, 90, 500, words, 18, kWhite, plat::TextAlign::Center, true));
        def.art.push_back({f, f, a});
    }
}

}  // namespace game
