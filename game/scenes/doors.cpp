// Doors: clicks that send the game straight to another scene (no fade, no sound, no lock).
#include "game/content/art.h"
#include "game/content/scenes.h"
#include "game/content/spots.h"
#include "game/scenes/finds.h"
#include "game/scenes/spot_kit.h"
#include "game/shell/ads.h"
#include "game/shell/answer.h"

namespace game {

using plat::Clip;
using plat::ClipDef;
using plat::Color;
using plat::PointerEvent;
using namespace art;

namespace {

// Usable: its click would act now.
bool usable(const Door& d) {
    return d.whileNot.empty() || !allSet(d.whileNot);
}

void onDoorClick(const Door& d, Clip& clicked) {
    // A close-up open (or opening, or closing) keeps the scene: the hotspots' own guard.
    if (MyVar.HitClip) return;
    if (!usable(d)) return answerTap(clicked, Refusal::Locked);
    Ads& a = ads(clicked);
    if (d.clearsTopCount) {
        MyVar.TopCount = 0;
        MyVar.down_num = 0;
    }
    if (d.hidesArrows) {
        a.ch("Left_btn").visible = false;
        a.ch("Right_btn").visible = false;
    }
    a.gotoAndStop(std::string(d.to));
}

void arm(Clip& c, const Door& d) {
    c.buttonMode = true;
    const Door* row = &d;
    c.onClick("doorFun", [row](PointerEvent& e) { onDoorClick(*row, *e.currentTarget); });
}

std::string titleOf(std::string_view label) {
    const SceneRow* sc = sceneRow(label);
    return std::string(sc ? sc->title : label);
}

// The sign under a door: the room's name on a dark strip, like the arrows' names. Drawn
// only, so a tap on it reaches what lies under it.
constexpr float kSignH = 22, kSignMinW = 132;
void addSign(plat::Library& lib, ClipDef& door, const Door& d) {
    const float w = std::max(d.w + 22, kSignMinW);
    ClipDef sign;
    sign.name = "DoorSign_" + std::string(d.name);
    sign.frames = 1;
    sign.art.push_back({1, 1, plat::artOf({rect(-w / 2, 0, w, kSignH, Color{20, 14, 10, 170})})});
    sign.textField =
        text(-w / 2 + 4, 2, w - 8, titleOf(d.to), 14, kWhite, plat::TextAlign::Center, true);
    sign.decoration = true;
    plat::Placement p;
    p.name = "sign";
    p.def = sign.name;
    p.from = 1;
    p.to = door.frames;
    p.y = d.h / 2 + 4;
    door.placements.push_back(p);
    lib.add(std::move(sign));
}

plat::Art doorArt(const Door& d, bool open) {
    const std::string_view name = open || d.shut.empty() ? d.look : d.shut;
    return plat::artOf({picture(name, -d.w / 2, -d.h / 2, d.w, d.h)});
}

}  // namespace

void buildDoors(plat::Library& lib, Placements& at) {
    for (const Door& d : doors()) {
        const Door* row = &d;
        const std::string name = "Door_" + std::string(d.name);
        if (d.kind == DoorKind::Entry) {
            // The holder stops at frame 1; its child is the door, shown closed once its
            // click can no longer act. The click itself tests again.
            ClipDef face;
            face.name = name + "_" + std::string(d.child);
            face.frames = 2;
            face.scripts[1] = [](Clip& c) { c.stop(); };
            face.art.push_back({1, 1, doorArt(d, true)});
            face.art.push_back({2, 2, doorArt(d, false)});
            if (d.sign) addSign(lib, face, d);
            lib.add(std::move(face));
            ClipDef holder;
            holder.name = name;
            holder.frames = 1;
            holder.scripts[1] = [row](Clip& c) {
                c.stop();
                Clip& door = c.ch(std::string(row->child));
                arm(door, *row);
                auto look = [row](Clip& h) {
                    h.ch(std::string(row->child)).gotoAndStop(usable(*row) ? 1 : 2);
                };
                look(c);
                // Usable now but not once an item still on its way in lands (the flower
                // game's return): the look follows while the scene is shown.
                if (usable(*row) && !row->whileNot.empty() && MyVar.*row->whileNot.front())
                    c.stage().every(c, 250, look);
            };
            plat::Placement p;
            p.name = std::string(d.child);
            p.def = name + "_" + std::string(d.child);
            holder.placements.push_back(p);
            lib.add(std::move(holder));
        } else {
            ClipDef self;
            self.name = name;
            self.frames = 1;
            self.art.push_back({1, 1, doorArt(d, true)});
            self.scripts[1] = [row](Clip& c) { arm(c, *row); };
            if (d.sign) addSign(lib, self, d);
            lib.add(std::move(self));
        }
        at.add(d.at, std::string(d.name), name);
    }
}

}  // namespace game
