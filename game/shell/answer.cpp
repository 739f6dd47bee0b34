#include "game/shell/answer.h"

#include <array>

#include "game/shell/ads.h"

namespace game {

using plat::Clip;
using plat::Prop;

namespace {

// Offsets from where the clip rests, each reached in one short step: a quick "no" that
// settles back exactly where it began.
constexpr std::array<float, 5> kShake{7, -7, 5, -3, 0};
constexpr double kShakeStep = 0.05;  // seconds
constexpr double kFlashMs = 300;
const plat::Glow kFlash{{255, 40, 40, 255}, 1.0f, 6, 6, 8, 2, false};

void shakeFrom(Clip& c, float rest, size_t k) {
    if (k >= kShake.size()) return;
    c.stage().tween(
        c, kShakeStep, {{Prop::X, rest + kShake[k]}},
        [rest, k](Clip& s) { shakeFrom(s, rest, k + 1); }, plat::Ease::Linear);
}

void shake(Clip& c) {
    // Already moving across (its own shake, a slide): a second shake would start from a
    // point off its rest and leave it there.
    if (c.isNull() || c.stage().isTweening(c, Prop::X)) return;
    shakeFrom(c, c.x, 0);
}

void flash(Clip& item) {
    // A glow of its own (a fly-in, a nudge) is left alone: restoring over it could outlast it.
    if (item.glow.has_value()) return;
    item.glow = kFlash;
    item.stage().delay(item, kFlashMs, [](Clip& c) {
        if (c.glow.has_value() && *c.glow == kFlash) c.glow.reset();
    });
}

// Held, then faded; both as tweens of its alpha, so a new press restarts it cleanly.
constexpr double kWaitHold = 0.3, kWaitFade = 0.4;

}  // namespace

void answerHeldPress(Ads& a, plat::Vec2 at) {
    Clip* mark = a.findChild("waitMark");
    if (!mark) mark = &a.addChild("WaitMark", "waitMark");
    // Always the topmost, over a close-up or a panel opened since the last one.
    a.setChildIndex(*mark, static_cast<int>(a.numChildren()) - 1);
    mark->x = at.x;
    mark->y = at.y;
    mark->alpha = 1;
    a.stage().tween(*mark, kWaitHold, {{Prop::Alpha, 1}}, [](Clip& held) {
        held.stage().tween(held, kWaitFade, {{Prop::Alpha, 0}}, [](Clip& m) {
            if (Clip* p = m.parent()) p->removeChild(m);
        });
    });
}

void answerTap(Clip& tapped, Refusal why) {
    Ads& a = ads(tapped);
    a.playSound(why == Refusal::Locked ? "Locked" : "Wrong");
    shake(tapped);
    for (int32_t n : a.inventory.array)
        if (Clip& md = a.inventory.item(n); md.currentFrame() == 2) flash(md);
}

}  // namespace game
