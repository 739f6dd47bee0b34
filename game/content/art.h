#pragma once
// The game's pictures (SVG files under game/content/art/, embedded by the build) and small
// builders for shapes drawn from data.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/canvas.h"
#include "engine/pictures.h"

namespace game::art {

using plat::Color;
using plat::Shape;

// Every picture file, by name: its path under game/content/art/ without ".svg".
const plat::PictureBook& pictures();

// The shapes below are rows (plat::ShapeRow): an art list of them is constant data, made
// into shapes by plat::artOf. A row's text is a view: it must outlive the row.
using plat::ShapeRow;

// The picture `name` stretched over the box x, y, w, h of the clip's space. Its hit area is
// the box.
constexpr ShapeRow picture(std::string_view name, float x, float y, float w, float h) {
    // The fill's alpha is the picture's opacity (a faint hint: lower).
    return {.kind = plat::ShapeKind::Picture,
            .x = x,
            .y = y,
            .w = w,
            .h = h,
            .fill = {255, 255, 255, 255},
            .text = name};
}

// The picture at its own size (its viewBox), top-left at x, y. A name with no file gets an
// empty box (and fails the picture check).
inline ShapeRow picture(std::string_view name, float x, float y) {
    const plat::PictureFile* f = pictures().find(name);
    return picture(name, x, y, f ? f->w : 0, f ? f->h : 0);
}

constexpr ShapeRow rect(float x, float y, float w, float h, Color fill, Color stroke = {0, 0, 0, 0},
                        float strokeW = 0) {
    return {.x = x, .y = y, .w = w, .h = h, .fill = fill, .stroke = stroke, .strokeW = strokeW};
}

constexpr ShapeRow ellipse(float cx, float cy, float rx, float ry, Color fill,
                           Color stroke = {0, 0, 0, 0}, float strokeW = 0) {
    ShapeRow s = rect(cx, cy, rx, ry, fill, stroke, strokeW);
    s.kind = plat::ShapeKind::Ellipse;
    return s;
}

inline Shape poly(std::vector<plat::Vec2> pts, Color fill, Color stroke = {0, 0, 0, 0},
                  float strokeW = 0) {
    Shape s;
    s.kind = plat::ShapeKind::Polygon;
    s.pts = std::move(pts);
    s.fill = fill;
    s.stroke = stroke;
    s.strokeW = strokeW;
    return s;
}

constexpr ShapeRow text(float x, float y, float w, std::string_view t, float size, Color c,
                        plat::TextAlign align = plat::TextAlign::Center, bool bold = false) {
    return {.kind = plat::ShapeKind::Text,
            .x = x,
            .y = y,
            .w = w,
            .h = size * 1.25f,
            .fill = c,
            .text = t,
            .size = size,
            .align = align,
            .bold = bold};
}

inline Color shade(Color c, float k) {
    auto f = [k](uint8_t v) {
        float r = static_cast<float>(v) * k;
        return static_cast<uint8_t>(r > 255 ? 255 : (r < 0 ? 0 : r));
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

inline constexpr Color kBlack{0, 0, 0, 255}, kWhite{245, 245, 245, 255}, kInk{30, 28, 36, 255},
    kButton{58, 92, 150, 255}, kButtonEdge{190, 210, 240, 255}, kGold{240, 200, 80, 255},
    kDim{0, 0, 0, 150}, kInkBrown{58, 38, 22, 255};

// The brass-rimmed plaque of a button nearest in colour to `face`.
constexpr std::string_view buttonFace(Color face) {
    struct Face {
        Color c;
        std::string_view picture;
    };
    constexpr Face faces[] = {
        {kButton, "ui/button-blue"},
        {{60, 130, 80, 255}, "ui/button-green"},
        {{150, 75, 50, 255}, "ui/button-red"},
        {{120, 90, 160, 255}, "ui/button-purple"},
        {{70, 110, 120, 255}, "ui/button-teal"},
        {{170, 120, 40, 255}, "ui/button-gold"},
        {{40, 40, 60, 255}, "ui/button-dark"},
    };
    auto d = [](Color a, Color b) {
        auto q = [](int x) { return x * x; };
        return q(a.r - b.r) + q(a.g - b.g) + q(a.b - b.b);
    };
    const Face* best = &faces[0];
    for (const Face& f : faces)
        if (d(f.c, face) < d(best->c, face)) best = &f;
    return best->picture;
}

// The smallest box a finger lands on surely: 44 CSS px on a phone held sideways (844 x 390),
// where the stage is drawn at 0.81 of its size, with a margin.
inline constexpr float kMinTarget = 56;

// An invisible box that takes taps: the face w x h at x, y grown about its centre to at
// least kMinTarget on each side.
constexpr ShapeRow hitBox(float x, float y, float w, float h) {
    const float gx = std::max(0.0f, (kMinTarget - w) / 2),
                gy = std::max(0.0f, (kMinTarget - h) / 2);
    return rect(x - gx, y - gy, w + 2 * gx, h + 2 * gy, Color{0, 0, 0, 0});
}

// A button face with its label, top-left at the origin; it takes taps over at least
// kMinTarget x kMinTarget around its face.
inline plat::Art button(float w, float h, std::string_view label, Color face = kButton,
                        float size = 20) {
    return plat::artOf(
        {hitBox(0, 0, w, h), picture(buttonFace(face), 0, 0, w, h),
         text(0, (h - size * 1.2f) / 2, w, label, size, kWhite, plat::TextAlign::Center, true)});
}

}  // namespace game::art
