#include "game/puzzles/lock_art.h"

#include <algorithm>
#include <string>

#include "game/content/art.h"
#include "game/content/locks.h"

namespace game {

using namespace art;
using plat::Art;

namespace {
// The boxes the pictures are drawn in, centred on the lock (see LockLook).
constexpr float kBodyW = 520, kBodyH = 300, kCoverW = 440, kCoverH = 220;
// A dial: its number in the window at the top, its mark below.
constexpr float kDialW = 80, kDialH = 110, kDialTop = -50;
constexpr float kButtonSize = 100;
// The marks of the presses so far, each a small copy of its button.
constexpr float kTraceY = 66, kTraceRow = 380, kTraceStep = 26, kTraceMark = 22;
constexpr float kDigit = 40, kCount = 24;
constexpr float kBadge = 64, kBadgeMin = 40;

float centred(int k, int n, float step) {
    return (static_cast<float>(k) - static_cast<float>(n + 1) / 2) * step;
}
int inputCount(const LockRow& r) {
    return r.dials() ? static_cast<int>(r.solution.size()) : r.buttons;
}
plat::Shape body(std::string_view name, float dx = 0, float dy = 0) {
    return picture(name, -kBodyW / 2 + dx, -kBodyH / 2 + dy, kBodyW, kBodyH);
}
}  // namespace

void shiftArt(Art& a, float dx, float dy) {
    for (auto& s : a) {
        s.x += dx;
        s.y += dy;
        for (auto& p : s.pts) p = {p.x + dx, p.y + dy};
    }
}

Art dialFace(const LockRow& r, int dial, int digit, float k) {
    const std::string_view name = r.look.inputs[static_cast<size_t>(dial - 1)];
    return plat::artOf(
        {picture(name, -kDialW / 2 * k, kDialTop * k, kDialW * k, kDialH * k),
         text(-kDialW / 2 * k, -kDigit * 0.62f * k, kDialW * k, std::to_string(digit), kDigit * k,
              r.look.digit, plat::TextAlign::Center, true)});
}

Art buttonFace(const LockRow& r, int button, float k) {
    const std::string_view name = r.look.inputs[static_cast<size_t>(button - 1)];
    return plat::artOf({picture(name, -kButtonSize / 2 * k, -kButtonSize / 2 * k, kButtonSize * k,
                                kButtonSize * k)});
}

Art lockCoverArt(const LockRow& r) {
    return plat::artOf({picture(r.look.cover, -kCoverW / 2, -kCoverH / 2, kCoverW, kCoverH)});
}

Art lockBodyArt(const LockRow& r, int frame) {
    const int end = r.lastAnimFrame + 1;
    if (frame >= end) return {body(r.look.opened)};
    // The bolt or shackle moves evenly from the first frame of the opening to its last.
    float t = 0;
    if (frame >= 3)
        t = static_cast<float>(frame - 2) / static_cast<float>(std::max(1, r.lastAnimFrame - 2));
    const plat::Shape moving = body(r.look.moving, r.look.move.x * t, r.look.move.y * t);
    Art a;
    if (!r.look.back.empty()) a.push_back(body(r.look.back));
    if (r.look.behind) a.push_back(moving);
    a.push_back(body(r.look.face));
    if (!r.look.behind) a.push_back(moving);
    return a;
}

Art subViewArt(const LockRow& r) {
    return plat::artOf({picture(r.look.inside, -48, -42, 96, 96)});
}

plat::Vec2 lockInputPos(const LockRow& r, int k) {
    const int n = inputCount(r);
    return {centred(k, n, r.dials() ? 96.0f : 120.0f), -10};
}

plat::Vec2 lockTracePos(const LockRow& r, int k) {
    int presses = 0;
    for (const Presses& p : r.sequence) presses += p.count;
    // Under the buttons, inside the face: as many marks as the target has presses.
    const float step = std::min(kTraceStep, kTraceRow / static_cast<float>(std::max(1, presses)));
    return {centred(k, presses, step), kTraceY};
}

Art traceMarkArt(const LockRow& r, int button) {
    return buttonFace(r, button, kTraceMark / kButtonSize);
}

plat::Vec2 lockRewardPos(const LockRow& r, int k) {
    return {centred(k, static_cast<int>(r.rewards.size()), 110), 15};
}

namespace {
// The lock's object on a badge over the card's left edge: big enough to tell at the smallest
// card, so a clue found in another room says which lock it opens.
void objectBadge(Art& a, const LockRow& r, float cardLeft, float y, float k) {
    if (r.look.object.empty()) return;
    const float s = std::max(kBadgeMin, kBadge * k);
    a.push_back(picture(r.look.object, cardLeft - s * 0.8f, y - s / 2, s, s));
}
}  // namespace

Art lockSolutionArt(const LockRow& r, float x, float y, float k, int dial) {
    Art a;
    if (r.dials()) {
        const int n = dial ? 1 : static_cast<int>(r.solution.size());
        const float step = 84 * k, w = step * static_cast<float>(n) + 16 * k, h = 130 * k;
        a.push_back(picture(r.look.clue, x - w / 2, y - h / 2, w, h));
        objectBadge(a, r, x - w / 2, y, k);
        for (int i = 1; i <= n; ++i) {
            const int d = dial ? dial : i;
            Art face = dialFace(r, d, r.solution[static_cast<size_t>(d - 1)], k);
            shiftArt(face, x + centred(i, n, step), y - 5 * k);
            a.insert(a.end(), face.begin(), face.end());
        }
        return a;
    }
    // Sequence: each run of presses as the button and its count, left to right.
    const int runs = static_cast<int>(r.sequence.size());
    const float step = 96 * k, w = step * static_cast<float>(runs) + 20 * k, h = 96 * k;
    a.push_back(picture(r.look.clue, x - w / 2, y - h / 2, w, h));
    objectBadge(a, r, x - w / 2, y, k);
    for (int i = 1; i <= runs; ++i) {
        const Presses& p = r.sequence[static_cast<size_t>(i - 1)];
        const float cx = x + centred(i, runs, step), cy = y - 14 * k;
        Art b = buttonFace(r, p.button, 0.62f * k);
        shiftArt(b, cx, cy);
        a.insert(a.end(), b.begin(), b.end());
        a.push_back(text(cx - 44 * k, cy + 30 * k, 88 * k, "\u00d7" + std::to_string(p.count),
                         kCount * k, art::kInk, plat::TextAlign::Center, true));
    }
    return a;
}

}  // namespace game
