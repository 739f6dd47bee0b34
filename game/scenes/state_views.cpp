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
#include "game/shell/sequence.h"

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
    // The after-look moves to the last frame; the looks between get their pictures.
    for (auto& a : z.art)
        if (a.from == 3) a.from = a.to = v.frames;
    for (size_t i = 0; i < v.between.size() && 3 + static_cast<int>(i) < v.frames; ++i) {
        const int f = 3 + static_cast<int>(i);
        z.art.push_back({f, f, plat::artOf({picture(v.between[i], s->x, s->y, s->w, s->h)})});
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

void hideArrows(Clip& any) {
    Ads& a = ads(any);
    a.ch("Right_btn").visible = false;
    a.ch("Left_btn").visible = false;
}

// The escape: from frame 3 over the whole room with input off from the row's input-off frame;
// at its input-on frame the game leaves for the row's screen.
void playEscape(Clip& z, const FinalDoor& d) {
    const FinalDoor* row = &d;
    // The close-up that ended to start this gives input and the arrows back right after;
    // take them again at once rather than a frame later at the input-off frame.
    Sequence(z).wait(0).inputOff().call(hideArrows).start();
    Sequence(z)
        .frames(z, 3, d.inputOff)
        .call([](Clip& c) {
            // Over every other look of the scene while it plays.
            if (Clip* dor = c.parent())
                dor->setChildIndex(c, static_cast<int>(dor->numChildren()) - 1);
        })
        .inputOff()
        .call(hideArrows)
        .frames(z, d.inputOff, d.inputOn)
        .inputOn()
        .call([row](Clip& c) {
            Ads& a = ads(c);
            a.allremovedfuns();
            a.gotoAndStop(std::string(row->to));
        })
        .start();
}

void finalFrame(Clip& z, const FinalDoor& d, int f) {
    if (f == 1) {
        z.stop();
        if (MyVar.*d.opened) z.gotoAndStop("end");
        if (MyVar.*d.used) {
            MyVar.*d.opened = true;
            playEscape(z, d);
        }
    } else if (f == 2 || f == d.frames) {
        z.stop();
    } else if (f == 3) {
        MyVar.*d.opened = true;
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
        z.art.push_back({f, f, plat::artOf({picture(d.looks[i], 0, 0, 720, 480)})});
    }
    const FinalDoor* row = &d;
    for (int f : {1, 2, 3, d.frames}) z.scripts[f] = [row, f](Clip& c) { finalFrame(c, *row, f); };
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
            dr.art.push_back({1, 1, {look::centred(v.partBefore, 0, 10)}});
            dr.art.push_back({2, 2, {look::centred(v.partAfter, 0, 10)}});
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
