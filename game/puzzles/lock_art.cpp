#include "game/puzzles/lock_art.h"

#include <string>

#include "game/content/art.h"
#include "game/content/locks.h"

namespace game {

using namespace art;
using plat::Art;
using plat::Color;

namespace {
constexpr Color kSteel{70, 78, 92, 255}, kSteelEdge{170, 180, 200, 255}, kFace{236, 228, 206, 255},
    kWood{130, 86, 48, 255}, kWoodDark{92, 60, 34, 255}, kHollow{30, 26, 30, 255};
// Dial marks and buttons: each its own colour and shape.
constexpr Color kMarks[4] = {
    {214, 69, 65, 255}, {92, 168, 84, 255}, {66, 118, 204, 255}, {242, 203, 72, 255}};

float centred(int k, int n, float step) {
    return (static_cast<float>(k) - static_cast<float>(n + 1) / 2) * step;
}
int inputCount(const LockRow& r) {
    return r.dials() ? static_cast<int>(r.solution.size()) : r.buttons;
}

// Shape s of mark or button b (1 circle, 2 triangle, 3 square, 4 diamond), radius rad.
plat::Shape markShape(int b, float x, float y, float rad, Color c) {
    switch (b) {
        case 2:
            return poly({{x, y - rad}, {x + rad, y + rad * 0.8f}, {x - rad, y + rad * 0.8f}}, c);
        case 3:
            return rect(x - rad * 0.85f, y - rad * 0.85f, rad * 1.7f, rad * 1.7f, c);
        case 4:
            return poly({{x, y - rad}, {x + rad, y}, {x, y + rad}, {x - rad, y}}, c);
        default:
            return ellipse(x, y, rad, rad, c);
    }
}
}  // namespace

void shiftArt(Art& a, float dx, float dy) {
    for (auto& s : a) {
        s.x += dx;
        s.y += dy;
        for (auto& p : s.pts) p = {p.x + dx, p.y + dy};
    }
}

Art dialFace(int digit, float k) {
    return {rect(-34 * k, -42 * k, 68 * k, 84 * k, kFace, kInk, 3 * k),
            rect(-28 * k, -36 * k, 56 * k, 72 * k, Color{250, 246, 232, 255}),
            text(-34 * k, -25 * k, 68 * k, std::to_string(digit), 40 * k, kInk,
                 plat::TextAlign::Center, true)};
}

Art buttonFace(int button, float k) {
    const Color c = kMarks[(button - 1) % 4];
    return {ellipse(0, 0, 40 * k, 40 * k, shade(c, 0.8f), kInk, 3 * k),
            ellipse(0, 0, 33 * k, 33 * k, c), markShape(button, 0, 0, 16 * k, kWhite)};
}

Art dialMark(int dial, float x, float y, float k) {
    const Color c = kMarks[(dial - 1) % 4];
    return {ellipse(x, y, 11 * k, 11 * k, kInk), markShape(dial, x, y, 8 * k, c)};
}

Art lockCoverArt() {
    Art a{rect(-215, -100, 430, 200, kWood, kWoodDark, 4)};
    for (int i = 1; i < 5; ++i)
        a.push_back(rect(-215, -100 + 40.0f * static_cast<float>(i), 430, 3, kWoodDark));
    a.push_back(ellipse(180, 0, 12, 12, kGold, kInk, 2));
    a.push_back(rect(-150, -18, 300, 36, Color{240, 232, 212, 255}, kInk, 1));
    a.push_back(text(-150, -12, 300, "Tap to open the cover", 20, kInk));
    return a;
}

Art lockBodyArt(const LockRow& r, int frame) {
    const int end = r.lastAnimFrame + 1;
    Art a;
    // The shackle: down while locked, rising through the opening, up when open.
    float lift = 0;
    if (frame >= 3)
        lift = 36.0f * static_cast<float>(std::min(frame, end) - 2) / static_cast<float>(end - 2);
    const float sy = -150 - lift;
    const Color shackle{190, 196, 210, 255};
    a.push_back(rect(-70, sy, 18, 50 + (frame >= end ? 0 : lift), shackle, kInk, 2));
    a.push_back(rect(52, sy, 18, 50, shackle, kInk, 2));
    a.push_back(rect(-70, sy - 14, 140, 18, shackle, kInk, 2));
    a.push_back(rect(-230, -110, 460, 225, kSteel, kSteelEdge, 4));
    if (frame >= end) {
        a.push_back(rect(-200, -90, 400, 185, kHollow, kSteelEdge, 2));
        a.push_back(text(-200, -84, 400, "Open", 18, kGold, plat::TextAlign::Center, true));
        return a;
    }
    const char* hint = r.dials() ? "Tap a dial to turn it" : "Press the buttons in order";
    if (frame >= 3) hint = "Opening...";
    a.push_back(text(-230, -100, 460, hint, 18, kWhite, plat::TextAlign::Center, true));
    if (r.dials())
        for (int k = 1; k <= inputCount(r); ++k) {
            const plat::Vec2 p = lockInputPos(r, k);
            for (auto& s : dialMark(k, p.x, p.y + 62, 1)) a.push_back(s);
        }
    if (frame >= 3) {
        const float w = 300.0f * static_cast<float>(frame - 2) / static_cast<float>(end - 3);
        a.push_back(rect(-150, 92, 300, 12, Color{40, 40, 50, 255}));
        a.push_back(rect(-150, 92, std::min(w, 300.0f), 12, kGold));
    }
    return a;
}

Art subViewArt() {
    return {rect(-48, -42, 96, 96, Color{24, 22, 30, 230}, kGold, 2),
            text(-48, -38, 96, "Inside", 14, kWhite)};
}

plat::Vec2 lockInputPos(const LockRow& r, int k) {
    const int n = inputCount(r);
    return {centred(k, n, r.dials() ? 96.0f : 120.0f), -10};
}

plat::Vec2 lockRewardPos(const LockRow& r, int k) {
    return {centred(k, static_cast<int>(r.rewards.size()), 110), 15};
}

Art lockSolutionArt(const LockRow& r, float x, float y, float k, int dial) {
    Art a;
    if (r.dials()) {
        const int n = dial ? 1 : static_cast<int>(r.solution.size());
        const float step = 78 * k, w = step * static_cast<float>(n) + 20 * k, h = 130 * k;
        a.push_back(rect(x - w / 2, y - h / 2, w, h, Color{240, 232, 212, 255}, kInk, 2));
        for (int i = 1; i <= n; ++i) {
            const int d = dial ? dial : i;
            const float cx = x + centred(i, n, step), cy = y - 12 * k;
            Art face = dialFace(r.solution[static_cast<size_t>(d - 1)], k);
            shiftArt(face, cx, cy);
            for (auto& s : face) a.push_back(s);
            for (auto& s : dialMark(d, cx, cy + 52 * k, k)) a.push_back(s);
        }
        return a;
    }
    // Sequence: each run of presses as the button and its count, left to right.
    const int runs = static_cast<int>(r.sequence.size());
    const float step = 96 * k, w = step * static_cast<float>(runs) + 20 * k, h = 96 * k;
    a.push_back(rect(x - w / 2, y - h / 2, w, h, Color{240, 232, 212, 255}, kInk, 2));
    for (int i = 1; i <= runs; ++i) {
        const Presses& p = r.sequence[static_cast<size_t>(i - 1)];
        const float cx = x + centred(i, runs, step), cy = y - 12 * k;
        Art b = buttonFace(p.button, 0.75f * k);
        shiftArt(b, cx, cy);
        for (auto& s : b) a.push_back(s);
        a.push_back(text(cx - 40 * k, cy + 30 * k, 80 * k, "\u00d7" + std::to_string(p.count),
                         20 * k, kInk, plat::TextAlign::Center, true));
    }
    return a;
}

}  // namespace game
