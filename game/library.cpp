// The clip definitions of the game: screens, scenes, close-ups, inventory and panels,
// built from the content tables.
#include "game/library.h"

#include "game/content/art.h"
#include "game/content/items.h"
#include "game/content/puzzles.h"
#include "game/content/scene_map.h"
#include "game/content/scenes.h"
#include "game/puzzles/fire_closeup.h"
#include "game/puzzles/flower_game.h"
#include "game/puzzles/lock.h"
#include "game/puzzles/rotation_grid.h"
#include "game/puzzles/swap_grid.h"
#include "game/scenes/closeup_controller.h"
#include "game/scenes/finds.h"
#include "game/scenes/placement.h"
#include "game/scenes/use_spots.h"
#include "game/services/nudge.h"
#include "game/services/settings.h"
#include "game/shell/ads.h"
#include "game/shell/clips.h"

namespace game {

using namespace art;
using plat::ClipDef;
using plat::Library;
using plat::Placement;

namespace {

// The centre of the examine view's box: clips in a view lie around it.
constexpr float kViewCentreX = 360, kViewCentreY = 242;
// An arrow's room name: narrow enough to stay clear of an open examine board, so a name of
// two words takes two lines (frame 2).
constexpr float kArrowLabelW = 100, kArrowLineH = 18;

plat::FrameScript stopScript() {
    return [](plat::Clip& c) { c.stop(); };
}

ClipDef& add(Library& lib, const std::string& name, int frames, plat::Art art = {}) {
    ClipDef d;
    d.name = name;
    d.frames = frames;
    if (!art.empty()) d.art.push_back({1, frames, std::move(art)});
    if (frames > 1) d.scripts[1] = stopScript();
    return lib.add(std::move(d));
}

Placement place(const std::string& name, const std::string& def, int from, int to, float x = 0,
                float y = 0, bool visible = true) {
    Placement p;
    p.name = name;
    p.def = def;
    p.from = from;
    p.to = to;
    p.x = x;
    p.y = y;
    p.visible = visible;
    return p;
}

void addButton(Library& lib, const std::string& name, float w, float h, const std::string& label,
               Color face = kButton, float size = 20) {
    add(lib, name, 1, button(w, h, label, face, size));
}

// A text field: one line in a box of width w.
ClipDef& addTextField(Library& lib, const std::string& name, float w, float size, Color c,
                      plat::TextAlign align = plat::TextAlign::Left,
                      const std::string& initial = "") {
    ClipDef& d = add(lib, name, 1);
    d.textField = text(0, 0, w, initial, size, c, align, true);
    return d;
}

void buildScene(Library& lib, const Placements& at, const SceneRow& sc) {
    const std::string key(sc.label);
    plat::Art bg = plat::artOf({picture(sc.picture, 0, 0, 720, 480)});
    bg.push_back(
        text(200, 12, 260, std::string(sc.title), 20, kWhite, plat::TextAlign::Center, true));
    ClipDef& scene = add(lib, "Scene_" + key, 1, bg);
    placeInto(scene, at.in(Holder::Scene, sc.label, 0), 1, 1);
    if (sc.controller.pairs == 0) {
        // The side scene: its own look only (its game is built elsewhere).
        scene.scripts[1] = stopScript();
        scene.placements.push_back(place("Down_btn", "BackBtn", 1, 1, 310, 426, false));
        return;
    }
    scene.scripts[1] = [](plat::Clip& c) { sceneContainerFrame1(c); };

    const ControllerRow* row = &sc.controller;
    ClipDef& dor = add(lib, "Dor_" + key, 1);
    dor.make = [row]() { return std::make_unique<Dor>(*row); };
    dor.scripts[1] = [](plat::Clip& c) { static_cast<Dor&>(c).start(); };
    for (int k = 1; k <= sc.controller.pairs; ++k) {
        const SpotRow& s = sc.spots[static_cast<size_t>(k - 1)];
        const std::string n = std::to_string(k);
        ClipDef& dc = add(lib, "Dc_" + key + "_" + n, 1,
                          plat::artOf({picture(s.closeup, -300, -185, 600, 355)}));
        placeInto(dc, at.in(Holder::Closeup, sc.label, k), 1, 1);

        ClipDef& zoom = add(lib, "Zoom_" + key + "_" + n, 3);
        zoom.labels["end"] = 3;
        zoom.art.push_back({1, 1, plat::artOf({picture(s.look, s.x, s.y, s.w, s.h)})});
        const std::string_view after = s.after.empty() ? s.look : s.after;
        zoom.art.push_back({3, 3, plat::artOf({picture(after, s.x, s.y, s.w, s.h)})});
        zoom.scripts[2] = stopScript();
        zoom.scripts[3] = stopScript();
        zoom.placements.push_back(place("dc", "Dc_" + key + "_" + n, 2, 2, 360, 245));
        at.shapeZoom(sc.label, k, zoom);
        // Clips in the scene look and the after-look lie around the spot's centre.
        const float cx = s.x + s.w / 2, cy = s.y + s.h / 2;
        placeInto(zoom, at.in(Holder::SceneLook, sc.label, k), 1, 1, cx, cy);
        const int end = zoom.labels.count("end") ? zoom.labels["end"] : zoom.frames;
        placeInto(zoom, at.in(Holder::AfterLook, sc.label, k), end, end, cx, cy);

        ClipDef& hot = add(lib, "Hot_" + key + "_" + n, 2);
        // Over a drawn object the hotspot is only its hit area: the object shows itself.
        // Inactive (frame 2) it keeps the area but takes no click.
        hot.art.push_back(
            {1, 2, plat::artOf({rect(s.x - 4, s.y - 4, s.w + 8, s.h + 8, Color{0, 0, 0, 0})})});
        hot.make = [] { return std::make_unique<Hotspot>(); };
        zoom.make = [] { return std::make_unique<ZoomClip>(); };
        hot.scripts[1] = [](plat::Clip& c) { hotspotFrame(c, 1); };
        hot.scripts[2] = [](plat::Clip& c) { hotspotFrame(c, 2); };
    }
    for (int k = 1; k <= sc.controller.pairs; ++k)
        dor.placements.push_back(
            place(plat::numbered("m", k), "Zoom_" + key + "_" + std::to_string(k), 1, 1));
    for (int k = 1; k <= sc.controller.pairs; ++k)
        dor.placements.push_back(
            place(plat::numbered("d", k), "Hot_" + key + "_" + std::to_string(k), 1, 1));
    scene.placements.push_back(place("dor", "Dor_" + key, 1, 1));
    // Beside the scene title, under the close-up's right edge.
    scene.placements.push_back(place("Down_btn", "BackBtn", 1, 1, 560, 424));
}

void buildInventory(Library& lib, const Placements& at) {
    const int items = itemCount();
    for (int n = 1; n <= items; ++n) {
        // The whole slot takes the tap, not only the drawn icon.
        plat::Art normal = plat::artOf({rect(-30, -30, 60, 60, Color{0, 0, 0, 0})});
        for (const auto& s : itemArt(n, 50)) normal.push_back(s);
        // A closer look waits behind a second tap: a small lens in the slot's corner says so.
        if (examineView(n))
            for (const auto& s : plat::artOf({picture("ui/look-closer", 8, 8, 20, 20)}))
                normal.push_back(s);
        plat::Art selected =
            plat::artOf({rect(-29, -29, 58, 58, Color{255, 240, 160, 90}, kGold, 3)});
        for (const auto& s : normal) selected.push_back(s);
        ClipDef& d = add(lib, plat::numbered("Item_", n), 2);
        d.make = [] { return std::make_unique<ItemClip>(); };
        d.art.push_back({1, 1, normal});
        d.art.push_back({2, 2, selected});
    }
    ClipDef& slot = add(lib, "Slot", 2);
    slot.art.push_back({1, 1,
                        plat::artOf({rect(-29, -29, 58, 58, Color{40, 36, 48, 255},
                                          Color{110, 100, 130, 255}, 2)})});
    slot.art.push_back(
        {2, 2, plat::artOf({rect(-29, -29, 58, 58, Color{120, 100, 40, 255}, kGold, 3)})});

    ClipDef& content = add(lib, "InvContent", 1);
    for (int k = 0; k <= 21; ++k) {
        // Content rests at y 0 on the first page and moves by 380 per page.
        float y = static_cast<float>(56 + 33 + (k / 6) * 380 + (k % 6) * 62);
        content.placements.push_back(place(plat::numbered("nn", k), "Slot", 1, 1, 34, y));
    }
    for (int n = 1; n <= items; ++n)
        content.placements.push_back(
            place(plat::numbered("md", n), plat::numbered("Item_", n), 1, 1, kItemAwayX, 0));

    add(lib, "PageUp", 1, button(68, 44, "\u25b2", kButton, 22));
    add(lib, "PageDown", 1, button(68, 44, "\u25bc", kButton, 22));
    const Color barColor{28, 26, 34, 255};
    ClipDef& pannals = add(
        lib, "Pannals", 1,
        plat::artOf({rect(0, 0, 76, 480, barColor), rect(0, 54, 76, 384, Color{20, 18, 26, 255})}));
    // The mask clips the panel's own children, page buttons included, so it spans the whole
    // panel; the two bars hide (and take the touches of) the pages above and below the
    // visible one, under the page buttons.
    pannals.mask = plat::Bounds{0, 0, 76, 480, false};
    add(lib, "PanelBarTop", 1, plat::artOf({rect(0, 0, 76, 56, barColor)}));
    add(lib, "PanelBarBottom", 1, plat::artOf({rect(0, 0, 76, 52, barColor)}));
    pannals.placements.push_back(place("content", "InvContent", 1, 1, 4, 0));
    pannals.placements.push_back(place("barTop", "PanelBarTop", 1, 1, 0, 0));
    pannals.placements.push_back(place("barBottom", "PanelBarBottom", 1, 1, 0, 428));
    pannals.placements.push_back(place("mov_dwn", "PageUp", 1, 1, 4, 6));
    // Its 56 high hit box ends at the stage's bottom edge, clear of the last slot's item.
    pannals.placements.push_back(place("mov_up1", "PageDown", 1, 1, 4, 430));
    pannals.scripts[1] = [](plat::Clip& c) { pannalsFrame1(c); };

    // Item names: frame N names item N; "end" shows none.
    ClipDef& ntxt = add(lib, "ItemName", items + 1);
    ntxt.labels["end"] = items + 1;
    for (int n = 1; n <= items; ++n)
        ntxt.art.push_back({n, n,
                            plat::artOf({text(0, 0, 340, std::string(itemRow(n).name), 20, kGold,
                                              plat::TextAlign::Center, true)})});

    // Examine view.
    add(lib, "ViewClose", 1, button(120, 44, "Close")).scripts[1] = [](plat::Clip& c) {
        panelCloseFrame1(c);
    };
    ClipDef& panel = add(lib, "ExamineView", kPanelFrames);
    panel.scripts[1] = [](plat::Clip& c) { panelFrame1(c); };
    const Shape board = picture("items/examine-board", 110, 62, 500, 360);
    for (int item = 1; item <= items; ++item) {
        const ExamineView* v = examineView(item);
        if (!v) continue;
        // The item's look, centred where the view's spots lie.
        Shape look = picture(v->picture, 0, 0);
        look.x = kViewCentreX - look.w / 2;
        look.y = kViewCentreY - 10 - look.h / 2;
        panel.art.push_back({v->frame, v->frame, {board, look}});
        placeInto(panel, at.inView(item), v->frame, v->frame, kViewCentreX, kViewCentreY);
    }
    panel.art.push_back({11, 11, {board}});
    panel.placements.push_back(place("close_btn", "ViewClose", 2, kPanelFrames, 300, 370));

    // Sparkles.
    ClipDef& star = add(lib, "Star", 4);
    auto starShape = [](float r, Color c) {
        std::vector<plat::Vec2> pts;
        for (int i = 0; i < 8; ++i) {
            float rr = (i % 2 == 0) ? r : r * 0.35f;
            float a = static_cast<float>(i) * 0.785398f;
            pts.push_back({rr * std::cos(a), rr * std::sin(a)});
        }
        return poly(pts, c);
    };
    star.art.push_back({1, 1, {starShape(10, Color{255, 250, 200, 255})}});
    star.art.push_back({2, 2, {starShape(7, Color{255, 220, 90, 255})}});
    star.art.push_back({3, 3, plat::artOf({ellipse(0, 0, 4, 4, Color{255, 255, 255, 255})})});
    star.art.push_back({4, 4, {starShape(12, Color{200, 230, 255, 255})}});
}

void buildPanels(Library& lib) {
    // Music and effects switches: frame 1 on, frame 2 off.
    ClipDef& sw = add(lib, "Toggle", 2);
    sw.art.push_back({1, 1, button(120, 48, "On", Color{60, 140, 80, 255})});
    sw.art.push_back({2, 2, button(120, 48, "Off", Color{140, 60, 60, 255})});
    ClipDef& cls = add(lib, "ClsBtn", 2);
    cls.art.push_back({1, 1, button(140, 48, "Close")});
    cls.art.push_back({2, 2, button(140, 48, "Close", shade(kButton, 0.7f))});
    addButton(lib, "RateBtn", 140, 48, "Rate us");

    ClipDef& settings =
        add(lib, "Settings", 1,
            plat::artOf({rect(0, 0, 800, 480, kDim),
                         picture("screens/panel-settings", 200, 70, 400, 340),
                         text(200, 90, 400, "Settings", 28, kGold, plat::TextAlign::Center, true),
                         text(230, 160, 160, "Music", 22, kWhite, plat::TextAlign::Left),
                         text(230, 230, 160, "Effects", 22, kWhite, plat::TextAlign::Left)}));
    settings.placements.push_back(place("bg_snd", "Toggle", 1, 1, 430, 150));
    settings.placements.push_back(place("e_snd", "Toggle", 1, 1, 430, 220));
    settings.placements.push_back(place("cls", "ClsBtn", 1, 1, 230, 330));
    settings.placements.push_back(place("rateBtn", "RateBtn", 1, 1, 430, 330));
    settings.scripts[1] = [](plat::Clip& c) { settingsFrame1(c); };

    ClipDef& pair =
        add(lib, "SwitchPair", 1,
            plat::artOf({text(0, 10, 120, "Music", 18, kWhite, plat::TextAlign::Left),
                         text(0, 70, 120, "Effects", 18, kWhite, plat::TextAlign::Left)}));
    pair.placements.push_back(place("bg_snd", "Toggle", 1, 1, 130, 0));
    pair.placements.push_back(place("e_snd", "Toggle", 1, 1, 130, 60));
    pair.scripts[1] = [](plat::Clip& c) { switchPairFrame1(c); };

    addButton(lib, "PauseClose", 140, 48, "Resume");
    // Over a dimmed game, so nothing else takes a tap while it is open.
    ClipDef& pause = add(
        lib, "Pause", 1,
        plat::artOf({rect(0, 0, 800, 480, kDim), picture("screens/panel-pause", 200, 60, 400, 360),
                     text(200, 82, 400, "Paused", 28, kGold, plat::TextAlign::Center, true)}));
    pause.placements.push_back(place("sounds", "SwitchPair", 1, 1, 270, 150));
    pause.placements.push_back(place("close_btn", "PauseClose", 1, 1, 330, 330));
    pause.scripts[1] = [](plat::Clip& c) { pauseFrame1(c); };
}

void buildShell(Library& lib) {
    // Start-up splash: waits on its frame 1, then runs to 250.
    ClipDef& splash = add(lib, "Splash", 250);
    for (int i = 0; i < 10; ++i) {
        int from = i == 0 ? 1 : i * 25, to = i == 9 ? 250 : (i + 1) * 25 - 1;
        splash.art.push_back(
            {from, to,
             plat::artOf(
                 {picture("screens/splash", 0, 0, 800, 480),
                  text(0, 150, 800, "Ten Rooms Escape", 44, kGold, plat::TextAlign::Center, true),
                  text(0, 220, 800, "a point-and-click escape", 22, kWhite),
                  rect(250, 320, 300, 16, Color{40, 30, 22, 255}, Color{120, 90, 50, 255}, 2),
                  rect(250, 320, 30.0f * static_cast<float>(i + 1), 16, kGold)})});
    }
    splash.scripts[1] = [](plat::Clip& c) { splashFrame1(c); };
    splash.scripts[245] = [](plat::Clip& c) { splashAdFrame(c); };
    splash.scripts[250] = [](plat::Clip& c) { splashLastFrame(c); };

    // The black fade: darkens over frames 2 to 4, covers from 5 on (where it rests).
    ClipDef& fade = add(lib, "BlackFade", 11);
    fade.art.push_back({1, 1, plat::artOf({rect(0, 0, 800, 480, kBlack)})});
    for (int f = 2; f <= 4; ++f)
        fade.art.push_back(
            {f, f,
             plat::artOf(
                 {rect(0, 0, 800, 480, Color{0, 0, 0, static_cast<uint8_t>(64 * (f - 1))})})});
    fade.art.push_back({5, 11, plat::artOf({rect(0, 0, 800, 480, kBlack)})});
    for (int f : {1, 2, 5, 10, 11}) fade.scripts[f] = [f](plat::Clip& c) { blackTweenFrame(c, f); };
    add(lib, "Cover", 1, plat::artOf({rect(0, 0, 800, 480, kBlack)}));

    ClipDef& lock = add(lib, "LockClip", 10);
    for (int f : {1, 2, 9, 10}) lock.scripts[f] = [f](plat::Clip& c) { lockClipFrame(c, f); };
    ClipDef& unlock = add(lib, "UnlockClip", 1);
    unlock.scripts[1] = [](plat::Clip& c) { unlockClipFrame1(c); };

    addButton(lib, "PlayBtn", 220, 60, "Play", Color{60, 130, 80, 255}, 26);
    addButton(lib, "ContinueBtn", 220, 60, "Continue", kButton, 26);
    addButton(lib, "NextBtn", 200, 56, "Next", Color{60, 130, 80, 255}, 24);
    addButton(lib, "AgainBtn", 240, 60, "Play again", Color{60, 130, 80, 255}, 26);
    addButton(lib, "OkBtn", 120, 48, "OK");
    ClipDef& exitDlg = add(
        lib, "ExitDialog", 1,
        plat::artOf(
            {rect(0, 0, 800, 480, kDim), picture("screens/panel-exit", 230, 150, 340, 180),
             text(230, 180, 340, "Leave the game?", 24, kWhite, plat::TextAlign::Center, true)}));
    exitDlg.placements.push_back(place("okBtn", "OkBtn", 1, 1, 340, 250));
    exitDlg.scripts[1] = [](plat::Clip& c) { exitDialogFrame1(c); };

    // Scene controls.
    // Each arrow names the room it leads to (set at every scene entry from the scene map), on a
    // dark strip below it that takes no taps: a tap there reaches what lies under it.
    for (auto [def, align] : {std::pair{"ArrowRoomLeft", plat::TextAlign::Left},
                              std::pair{"ArrowRoomRight", plat::TextAlign::Right}}) {
        ClipDef& label = add(lib, def, 2);
        for (int lines : {1, 2})
            label.art.push_back(
                {lines, lines,
                 plat::artOf({rect(0, 0, kArrowLabelW, 4 + kArrowLineH * static_cast<float>(lines),
                                   Color{20, 14, 10, 170})})});
        label.textField = text(4, 2, kArrowLabelW - 8, "", 14, kWhite, align, true);
        label.decoration = true;
    }
    ClipDef& left = add(lib, "LeftArrow", 1, plat::artOf({picture("ui/arrow-left", 0, 0)}));
    left.placements.push_back(place("room", "ArrowRoomLeft", 1, 1, 0, 84));
    ClipDef& right = add(lib, "RightArrow", 1, plat::artOf({picture("ui/arrow-right", 0, 0)}));
    const float rightW =
        pictures().find("ui/arrow-right") ? pictures().find("ui/arrow-right")->w : 0;
    right.placements.push_back(place("room", "ArrowRoomRight", 1, 1, rightW - kArrowLabelW, 84));
    // The root's Down puts the selected item away: an item going into its box, and the words.
    const Color cream{246, 232, 196, 255};
    add(lib, "PutAwayBtn", 1,
        plat::artOf({picture("ui/put-away", 0, 0),
                     text(52, 7, 50, "Put", 16, cream, plat::TextAlign::Left, true),
                     text(52, 27, 50, "away", 16, cream, plat::TextAlign::Left, true)}));
    addButton(lib, "BackBtn", 100, 48, "Back", Color{150, 80, 50, 255});
    addButton(lib, "HintBtn", 76, 44, "Hint", Color{120, 90, 160, 255});
    addButton(lib, "MuteBtn", 76, 44, "Sound", Color{70, 110, 120, 255}, 18);
    addButton(lib, "PauseBtn", 76, 44, "Pause", Color{70, 110, 120, 255}, 18);
    add(lib, "Marker", 1, plat::artOf({rect(-1, -1, 2, 2, Color{0, 0, 0, 0})}));

    ClipDef& clock = add(lib, "Clock", 1, plat::artOf({rect(0, 0, 88, 36, Color{0, 0, 0, 140})}));
    clock.placements.push_back(place("timer_txt", "ClockText", 1, 1, 0, 6));
    addTextField(lib, "ClockText", 88, 20, kWhite, plat::TextAlign::Center, "0:0");
    addTextField(lib, "CountdownText", 40, 16, Color{236, 220, 180, 255}, plat::TextAlign::Left)
        .decoration = true;
    // What the countdown counts: the seconds to the next advertising break. Shown with its
    // first tick; neither it nor the number takes a tap.
    ClipDef& adIn = add(
        lib, "AdCountdownMark", 1,
        plat::artOf({rect(0, 0, 96, 24, Color{0, 0, 0, 140}), picture("ui/ad-mark", 4, 3, 30, 18),
                     text(38, 4, 20, "in", 14, kWhite, plat::TextAlign::Left, true)}));
    adIn.decoration = true;
    addTextField(lib, "ScoreText", 400, 40, kGold, plat::TextAlign::Center);
    // A status line over the bottom buttons: it takes no taps, so it never covers them.
    addTextField(lib, "StatusText", 120, 14, Color{160, 160, 170, 255}, plat::TextAlign::Left)
        .scripts[1] = [](plat::Clip& c) { c.mouseEnabled = false; };

    // The hint offer covers the stage: it takes every press while it is open.
    ClipDef& offer =
        add(lib, "HintOffer", 1,
            plat::artOf(
                {rect(0, 0, 800, 480, kDim), picture("screens/panel-hint", 200, 120, 400, 240),
                 picture("screens/hint-candle", 230, 136, 48, 48),
                 text(200, 146, 400, "Need a hint?", 26, kWhite, plat::TextAlign::Center, true),
                 text(200, 186, 400, "A short video, then the walkthrough opens.", 16, kWhite)}));
    // Each button's hit area reaches 2 px beyond its 52 high face: 56 high, none overlapping.
    auto hintButton = [&lib](const std::string& name, float w, const std::string& label,
                             Color face) {
        plat::Art a = plat::artOf({rect(-2, -2, w + 4, 56, Color{0, 0, 0, 0})});
        for (const auto& s : button(w, 52, label, face)) a.push_back(s);
        add(lib, name, 1, a);
    };
    hintButton("HintAccept", 160, "Watch", Color{60, 130, 80, 255});
    hintButton("HintDecline", 160, "No thanks", kButton);
    hintButton("HintNudge", 200, "Just a nudge", Color{150, 110, 50, 255});
    offer.placements.push_back(place("vid_Btn", "HintAccept", 1, 1, 220, 236));
    offer.placements.push_back(place("vidNo_Btn", "HintDecline", 1, 1, 420, 236));
    offer.placements.push_back(place("nudge_Btn", "HintNudge", 1, 1, 300, 298));
    offer.scripts[1] = [](plat::Clip& c) { hintOfferFrame1(c); };

    // Runs the connectivity check each time a scene screen shows it.
    ClipDef& check = add(lib, "ConnectionCheck", 1);
    check.scripts[1] = [](plat::Clip& c) { connectionCheckFrame1(c); };

    // The more-games panel: press feedback on its three buttons, which scale about their
    // centres.
    auto centred = [](float w, float h, const std::string& label, Color face) {
        plat::Art a = button(w, h, label, face, 20);
        for (auto& sh : a) {
            sh.x -= w / 2;
            sh.y -= h / 2;
        }
        return a;
    };
    add(lib, "PanelYes", 1, centred(180, 44, "Yes!", Color{60, 130, 80, 255}));
    add(lib, "PanelNo", 1, centred(180, 44, "Not really", kButton));
    add(lib, "PanelRate", 1, centred(180, 44, "Rate us", Color{170, 120, 40, 255}));
    ClipDef& more = add(
        lib, "MoreGames", 1,
        plat::artOf({picture("screens/panel-moregames", 0, 0, 220, 228),
                     text(0, 14, 220, "Enjoyed it?", 22, kWhite, plat::TextAlign::Center, true)}));
    // 60 apart, so their 56 high hit boxes do not overlap.
    more.placements.push_back(place("yes", "PanelYes", 1, 1, 110, 74));
    more.placements.push_back(place("no", "PanelNo", 1, 1, 110, 134));
    more.placements.push_back(place("rateBtn", "PanelRate", 1, 1, 110, 194));
    more.scripts[1] = [](plat::Clip& c) { moreGamesFrame1(c); };

    // Links to outside pages.
    addButton(lib, "MoreGamesButton", 220, 48, "More escape games", kButton, 18);
    ClipDef& moreLink = add(lib, "MoreGamesLink", 1);
    moreLink.placements.push_back(place("more_btn", "MoreGamesButton", 1, 1));
    moreLink.scripts[1] = [](plat::Clip& c) { linkFrame1(c, "more_btn", settings::kMoreGamesUrl); };
    ClipDef& devLink = add(lib, "DeveloperLink", 1, button(200, 48, "Our games", kButton, 18));
    devLink.scripts[1] = [](plat::Clip& c) { linkFrame1(c, nullptr, settings::kDeveloperPageUrl); };
    addButton(lib, "StoreButton", 200, 48, "Get it", Color{60, 130, 80, 255}, 18);
    ClipDef& otherLink = add(lib, "OtherGameLink", 1,
                             plat::artOf({picture("screens/panel-otherlink", 0, 0, 220, 110),
                                          text(0, 14, 220, "Our lighthouse escape", 16, kWhite,
                                               plat::TextAlign::Center, true)}));
    otherLink.placements.push_back(place("store", "StoreButton", 1, 1, 10, 50));
    otherLink.scripts[1] = [](plat::Clip& c) { linkFrame1(c, "store", settings::kOtherGameUrl); };
    ClipDef& soundLink = add(lib, "SoundCreditsLink", 1,
                             button(180, 44, "Sound credits", Color{70, 110, 120, 255}, 18));
    soundLink.scripts[1] = [](plat::Clip& c) {
        linkFrame1(c, nullptr, settings::kSoundCreditsUrl);
    };
    add(lib, "Offline", 1,
        plat::artOf(
            {rect(0, 0, 800, 480, Color{0, 0, 0, 200}),
             picture("screens/panel-offline", 200, 150, 400, 180),
             picture("screens/offline-signal", 216, 176, 56, 56),
             text(200, 200, 400, "No connection", 28, kWhite, plat::TextAlign::Center, true),
             text(200, 250, 400, "The game waits until the network is back.", 16, kWhite)}));

    // A failed save: a strip over the top for a few seconds. It takes no press, so the game
    // under it plays on.
    ClipDef& notice =
        add(lib, "SaveNotice", 1, plat::artOf({rect(0, 0, 800, 40, Color{120, 30, 30, 235})}));
    addTextField(lib, "SaveNoticeText", 800, 18, kWhite, plat::TextAlign::Center);
    notice.placements.push_back(place("msg", "SaveNoticeText", 1, 1, 0, 10));
    notice.scripts[1] = [](plat::Clip& c) {
        c.stop();
        c.mouseEnabled = false;
        c.mouseChildren = false;
    };

    // Advertising break holder: idle on 1, the break on "adv", back to play on "ends".
    ClipDef& holder = add(lib, "AdHolder", 3);
    holder.labels = {{"adv", 2}, {"ends", 3}};
    for (int f : {1, 2, 3}) holder.scripts[f] = [f](plat::Clip& c) { adHolderFrame(c, f); };
    holder.placements.push_back(place("ins", "AdBreak", 2, 2));
    ClipDef& brk = add(lib, "AdBreak", 122,
                       plat::artOf({rect(0, 0, 800, 480, Color{10, 10, 16, 240}),
                                    text(0, 200, 800, "Advertising break", 30, kWhite,
                                         plat::TextAlign::Center, true)}));
    brk.scripts.erase(1);  // it plays from its frame 1
    brk.scripts[122] = [](plat::Clip& c) { adBreakLastFrame(c); };
}

void buildRoot(Library& lib, Services& sv) {
    ClipDef root;
    root.name = "Ads";
    // The menu, the instructions, the scenes of the scene map, then the end screen.
    constexpr int first = kFirstSceneFrame, last = kLastSceneFrame, end = kEndFrame;
    root.frames = end;
    root.labels = {{"playpage", 2}, {"instrcutionpage", 3}, {"finalpages", end}};
    for (const auto& s : kSceneMap) root.labels[std::string(s.label)] = s.frame;
    Services* services = &sv;
    root.make = [services]() {
        auto a = std::make_unique<Ads>(*services);
        a->createController();
        return a;
    };

    root.art.push_back(
        {2, 2,
         plat::artOf(
             {picture("screens/menu", 0, 0, 800, 480),
              text(0, 70, 800, "Ten Rooms Escape", 46, kGold, plat::TextAlign::Center, true),
              text(0, 140, 800, "Find your way out of the old manor", 20, kWhite)})});
    root.art.push_back(
        {3, 3,
         plat::artOf({picture("screens/instructions", 0, 0, 800, 480),
                      text(0, 26, 800, "How to play", 32, kInkBrown, plat::TextAlign::Center, true),
                      // The three moves, each a small picture over its caption.
                      picture("screens/howto-take", 80, 78, 200, 136),
                      picture("screens/howto-use", 300, 78, 200, 136),
                      picture("screens/howto-look", 520, 78, 200, 136),
                      text(74, 222, 212, "Tap things to look", 16, kInkBrown),
                      text(74, 242, 212, "closer and to take them", 16, kInkBrown),
                      text(294, 222, 212, "Tap an item, then the", 16, kInkBrown),
                      text(294, 242, 212, "place to use it", 16, kInkBrown),
                      text(514, 222, 212, "Tap an item with a lens", 16, kInkBrown),
                      text(514, 242, 212, "to look; use items on it", 16, kInkBrown),
                      text(80, 288, 640, "Walk between the rooms with the arrows at the sides.", 18,
                           kInkBrown),
                      text(80, 316, 640, "Find the clue that opens each lock, and escape!", 18,
                           kInkBrown)})});
    root.art.push_back(
        {end, end,
         plat::artOf({picture("screens/end", 0, 0, 800, 480),
                      text(0, 80, 800, "You escaped!", 46, kGold, plat::TextAlign::Center, true),
                      text(0, 170, 800, "Your score", 22, kWhite)})});

    root.scripts[1] = [](plat::Clip& c) { static_cast<Ads&>(c).frame1(); };
    root.scripts[2] = [](plat::Clip& c) { static_cast<Ads&>(c).frame2(); };
    root.scripts[3] = [](plat::Clip& c) { static_cast<Ads&>(c).frame3(); };
    for (int f = first; f <= last; ++f)
        root.scripts[f] = [f](plat::Clip& c) { static_cast<Ads&>(c).enterScene(f); };
    root.scripts[end] = [](plat::Clip& c) { static_cast<Ads&>(c).frame15(); };

    auto& p = root.placements;
    p.push_back(place("splash", "Splash", 1, 1));
    p.push_back(place("play_btn", "PlayBtn", 2, 2, 290, 230));
    p.push_back(place("loadbtn", "ContinueBtn", 2, 2, 290, 310, false));
    p.push_back(place("next_btn", "NextBtn", 3, 3, 300, 390));
    for (const auto& sc : sceneTable())
        p.push_back(place("scene", "Scene_" + std::string(sc.label), sc.frame, sc.frame));
    p.push_back(place("Left_btn", "LeftArrow", first, last, 4, 200));
    p.push_back(place("Right_btn", "RightArrow", first, last, 664, 200));
    p.push_back(place("Down_btn", "PutAwayBtn", first, last, 8, 420));
    p.push_back(place("pannals", "Pannals", first, last, 724, 0));
    p.push_back(place("tmt", "Clock", first, last, 8, 6));
    p.push_back(place("adIn", "AdCountdownMark", first, last, 8, 46, false));
    p.push_back(place("txt1", "CountdownText", first, last, 67, 49));
    p.push_back(place("ntxt", "ItemName", first, last, 160, 42));
    // 6 down, so their hit boxes (56 high) start at the stage's top edge.
    p.push_back(place("walk_btn", "HintBtn", first, last, 556, 6));
    p.push_back(place("mute_btn", "MuteBtn", first, last, 640, 6));
    p.push_back(place("pause_btn", "PauseBtn", first, last, 472, 6));
    p.push_back(place("panel", "ExamineView", first, last));
    p.push_back(place("called1", "Marker", first, last, 1000, 0));
    p.push_back(place("again_btn", "AgainBtn", end, end, 280, 330));
    p.push_back(place("total_txt", "ScoreText", end, end, 200, 220));
    p.push_back(place("rateBtn", "RateBtn", 2, 3, 640, 420));
    p.push_back(place("rateBtn", "RateBtn", end, end, 640, 420));
    p.push_back(place("moreLink", "MoreGamesLink", 2, 2, 20, 420));
    p.push_back(place("devLink", "DeveloperLink", 2, 2, 260, 420));
    p.push_back(place("soundLink", "SoundCreditsLink", 3, 3, 20, 420));
    p.push_back(place("moreGames", "MoreGames", end, end, 20, 250));
    p.push_back(place("otherLink", "OtherGameLink", end, end, 560, 250));
    // The check clip, made anew on every scene screen.
    for (int f = first; f <= last; ++f) p.push_back(place("netCheck", "ConnectionCheck", f, f));
    p.push_back(place("mute_bg", "Settings", first, last, 0, -650));
    p.push_back(place("menubg", "Pause", first, last, 0, -590));
    p.push_back(place("BlackTween", "Cover", first, last, 0, 0, false));
    p.push_back(place("BlackTween1", "BlackFade", 2, end));
    p.push_back(place("popUp", "Offline", 1, end, 0, 0, false));
    // Above the notice, so that Decline works while the game is held offline.
    p.push_back(place("watch_vid", "HintOffer", first, last, 0, 0, false));
    p.push_back(place("nMc", "AdHolder", 1, end));
    p.push_back(place("exitDlg", "ExitDialog", 2, 2, 0, 0, false));
    p.push_back(place("lockClip", "LockClip", 1, end));
    p.push_back(place("unlockClip", "UnlockClip", 1, end));
    // Beside the banner's strip, where it reads as the banner's status, clear of Put away.
    p.push_back(place("ftxt", "StatusText", 1, end, 120, 454));
    p.push_back(place("saveNotice", "SaveNotice", 1, end, 0, 0, false));
    lib.add(std::move(root));
}

}  // namespace

void buildLibrary(Library& lib, Services& sv) {
    // The mechanisms first: they tell where their clips lie, the holders are built after.
    Placements at;
    buildLocks(lib, at);  // first: its clues lie on spots' frames
    buildUseSpots(lib, at);
    addRotationGridDefs(lib, at, iconPuzzle());
    addSwapGridDefs(lib, at, tinPuzzle());
    addFireCloseupDefs(lib, at, fireCloseup());
    addFlowerGameDefs(lib, at, flowerGame());
    buildPickups(lib, at);
    buildClues(lib, at);
    buildStateViews(lib, at);
    buildDoors(lib, at);
    buildFinalDoor(lib, at);
    buildShell(lib);
    buildPanels(lib);
    addNudgeDefs(lib);
    // Where a press that the input lock stopped landed (game/shell/answer.h).
    add(lib, "WaitMark", 1, plat::artOf({picture("ui/wait", -20, -20, 40, 40)})).decoration = true;
    buildInventory(lib, at);
    for (const auto& sc : sceneTable()) buildScene(lib, at, sc);
    buildRoot(lib, sv);
}

}  // namespace game
