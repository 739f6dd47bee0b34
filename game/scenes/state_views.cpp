// State views: the frame scripts of the zoom clips that show a close-up's progress in the
// scene, with their reward pictures and parts; and the final door, a zoom clip that plays
// the escape.
#include <algorithm>

#include "game/content/art.h"
#include "game/content/items.h"
#include "game/content/scenes.h"
#include "game/content/spots.h"
#include "game/scenes/finds.h"
#include "game/scenes/spot_kit.h"
#include "game/shell/ads.h"

namespace game {

using plat::Clip;
using plat::ClipDef;
using plat::Color;
using namespace art;

namespace {

const SpotRow* spotOf(std::string_view scene, int n) {
    for (const auto& sc : sceneTable())
        if (sc.label == scene && n >= 1 && n <= static_cast<int>(sc.spots.size()))
            return &sc.spots[static_cast<size_t>(n - 1)];
    return nullptr;
}

int frameOf(const ClipDef& d, std::string_view label) {
    auto it = d.labels.find(std::string(label));
    if (it != d.labels.end()) return it->second;
    int f = 0;
    for (char ch : label) {
        if (ch < '0' || ch > '9') return 0;
        f = f * 10 + (ch - '0');
    }
    return f;
}

void goTo(Clip& c, std::string_view label) {
    const std::string l(label);
    if (c.frameOf(l) > 0)
        c.gotoAndStop(l);
    else
        c.gotoAndStop(frameOf(c.def(), label));
}

plat::Art plateAt(float cx, float y, const std::string& t, Color face) {
    const float w = std::max(60.0f, static_cast<float>(t.size()) * 8.0f + 16);
    return {rect(cx - w / 2, y, w, 20, face, Color{40, 36, 30, 255}, 1),
            text(cx - w / 2, y + 3, w, t, 12, kInk, plat::TextAlign::Center, true)};
}

void lookFrame(Clip& z, const StateView& v) {
    z.stop();
    for (const RewardPicture& p : v.pictures) {
        if (z.currentFrame() != frameOf(z.def(), p.on)) continue;
        Clip& pt = z.ch("pt1");
        pt.mouseEnabled = false;  // a picture only: the reward is taken in the close-up
        if (MyVar.*p.taken) pt.visible = false;
    }
}

void shapeView(ClipDef& z, const StateView& v) {
    const SpotRow* s = spotOf(v.scene, v.n);
    if (!s) return;
    const float cx = s->x + s->w / 2, cy = s->y + s->h / 2;
    z.frames = v.frames;
    z.labels.clear();
    for (const auto& [name, f] : v.labels) z.labels[std::string(name)] = f;
    // The after-look's art covers every frame from 3 on; each later look gets its plate, or
    // for a spot drawn as a picture, its picture.
    if (!s->look.empty()) {
        for (auto& a : z.art)
            if (a.from == 3) a.from = a.to = v.frames;
        for (size_t i = 0; i < v.between.size() && 3 + static_cast<int>(i) < v.frames; ++i) {
            const int f = 3 + static_cast<int>(i);
            z.art.push_back({f, f, {picture(v.between[i], s->x, s->y, s->w, s->h)}});
        }
    }
    for (auto& a : z.art)
        if (a.from == 3) a.to = v.frames;
    for (int f = 3; f <= v.frames && s->look.empty(); ++f) {
        const bool last = f == v.frames;
        const std::string t = last ? (v.afterText.empty() ? std::string("\u2713 done")
                                                          : "\u2713 " + std::string(v.afterText))
                                   : "half done";
        z.art.push_back({f, f, plateAt(cx, s->y + s->h - 24, t, Color{200, 235, 190, 255})});
    }

    const StateView* row = &v;
    z.scripts[1] = [row](Clip& c) {
        c.stop();
        if (row->heldPicture && MyVar.*row->heldPicture) c.ch("pt1").visible = false;
        for (const LookTest& t : row->tests)
            if (allSet(t.all)) goTo(c, t.to);
    };
    z.scripts[2] = [row](Clip& c) {
        c.stop();
        if (row->openPart && MyVar.*row->openPart) c.ch("dr").gotoAndStop(2);
    };
    for (int f = 3; f <= v.frames; ++f) z.scripts[f] = [row](Clip& c) { lookFrame(c, *row); };

    for (const RewardPicture& p : v.pictures) {
        plat::Placement pl;
        pl.name = "pt1";
        pl.def = "ViewPicture_" + std::to_string(p.item);
        pl.from = pl.to = frameOf(z, p.on);
        pl.x = cx;
        pl.y = cy;
        z.placements.push_back(pl);
    }
    if (v.heldPicture) {
        plat::Placement pl;
        pl.name = "pt1";
        pl.def = "ViewPicture_1";
        pl.from = pl.to = 1;
        pl.x = cx;
        pl.y = cy;
        z.placements.push_back(pl);
    }
    if (v.openPart) {
        plat::Placement pl;
        pl.name = "dr";
        pl.def = "ViewPart_" + std::string(v.scene) + "_" + std::to_string(v.n);
        pl.from = pl.to = 2;
        pl.x = 360;
        pl.y = 395;
        z.placements.push_back(pl);
    }
}

// ---- the final door ----

void finalFrame(Clip& z, const FinalDoor& d, int f) {
    Ads& a = ads(z);
    if (f == 1) {
        z.stop();
        if (MyVar.*d.opened) z.gotoAndStop("end");
        if (MyVar.*d.used) {
            MyVar.*d.opened = true;
            z.gotoAndPlay(3);
            // The close-up that ended to start this gives input and the arrows back right
            // after; take them again at once rather than a frame later at frame 4.
            z.stage().delay(z, 0, [](Clip& c) {
                Ads& root = ads(c);
                root.DisabledFunc();
                root.ch("Right_btn").visible = false;
                root.ch("Left_btn").visible = false;
            });
        }
    } else if (f == 2 || f == d.frames) {
        z.stop();
    } else if (f == 3) {
        MyVar.*d.opened = true;
    } else if (f == d.inputOff) {
        // Over every other look of the scene while it plays.
        if (Clip* dor = z.parent()) dor->setChildIndex(z, static_cast<int>(dor->numChildren()) - 1);
        a.DisabledFunc();
        a.ch("Right_btn").visible = false;
        a.ch("Left_btn").visible = false;
    } else if (f == d.inputOn) {
        a.EnabledFunc();
        a.allremovedfuns();
        a.gotoAndStop(std::string(d.to));
    }
}

void shapeFinal(ClipDef& z, const FinalDoor& d) {
    const SpotRow* s = spotOf(d.scene, d.n);
    if (!s) return;
    z.frames = d.frames;
    z.labels.clear();
    z.labels["end"] = d.frames;
    for (auto& a : z.art)
        if (a.from == 3) a.from = a.to = d.frames;
    // The escape: the door swings open over the whole room and light floods in.
    for (int f = 3; f < d.frames && !d.looks.empty(); ++f) {
        const size_t i =
            static_cast<size_t>(f - 3) * d.looks.size() / static_cast<size_t>(d.frames - 3);
        z.art.push_back({f, f, {picture(d.looks[i], 0, 0, 720, 480)}});
    }
    for (int f = 3; f < d.frames && d.looks.empty(); ++f) {
        const float k = static_cast<float>(f - 3) / static_cast<float>(d.frames - 4);
        const float doorW = 200 * (1 - k);
        plat::Art a{
            rect(0, 0, 720, 480, Color{0, 0, 0, static_cast<uint8_t>(120 + 100 * k)}),
            rect(260, 90, 200, 300, Color{255, 244, 200, 255}),
            rect(260, 90, doorW, 300, Color{110, 70, 40, 255}, Color{60, 36, 20, 255}, 3),
            text(0, 410, 720, "The exit door opens...", 24, kGold, plat::TextAlign::Center, true)};
        for (const auto& p : look::progress(400, 60, k)) {
            plat::Shape q = p;
            q.x += 360;
            q.y += 430;
            a.push_back(q);
        }
        z.art.push_back({f, f, a});
    }
    if (s->look.empty())
        z.art.push_back(
            {d.frames, d.frames,
             plateAt(s->x + s->w / 2, s->y + s->h - 24, "\u2713 open", Color{200, 235, 190, 255})});
    const FinalDoor* row = &d;
    for (int f : {1, 2, 3, d.inputOff, d.inputOn, d.frames})
        z.scripts[f] = [row, f](Clip& c) { finalFrame(c, *row, f); };
}

}  // namespace

void buildStateViews(plat::Library& lib, Placements& at) {
    for (int item = 1; item <= itemCount(); ++item) {
        ClipDef p;
        p.name = "ViewPicture_" + std::to_string(item);
        p.frames = 1;
        p.art.push_back({1, 1, itemArt(item, 40)});
        lib.add(std::move(p));
    }
    for (const StateView& v : stateViews()) {
        if (v.openPart) {
            ClipDef dr;
            dr.name = "ViewPart_" + std::string(v.scene) + "_" + std::to_string(v.n);
            dr.frames = 2;
            dr.scripts[1] = [](Clip& c) { c.stop(); };
            if (!v.partBefore.empty()) {
                dr.art.push_back({1, 1, {look::centred(v.partBefore, 0, 10)}});
                dr.art.push_back({2, 2, {look::centred(v.partAfter, 0, 10)}});
            } else {
                dr.art.push_back({1, 1, plateAt(0, 0, "socket empty", Color{200, 200, 200, 255})});
                dr.art.push_back({2, 2, plateAt(0, 0, "\u2713 orb in place", kGold)});
            }
            lib.add(std::move(dr));
        }
        const StateView* row = &v;
        at.zoom(v.scene, v.n, [row](ClipDef& z) { shapeView(z, *row); });
    }
}

void buildFinalDoor(plat::Library&, Placements& at) {
    const FinalDoor* d = &finalDoor();
    at.zoom(d->scene, d->n, [d](ClipDef& z) { shapeFinal(z, *d); });
}

}  // namespace game
