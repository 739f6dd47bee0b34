/*
 * Runs a puzzle in which two linked tiles trade images, and builds its clip definitions from a
 * row. frame() leads from the cover to the icon slots, the grid and the rewards, with the flags
 * deciding where a clip opened again resumes. On the grid, taps go to funs, which keeps the first
 * pick in temp and the second in secondclip. The sequence it starts slides both tiles and ends in
 * endFun, which trades the images, clears both picks and calls checkFun. Tiles return to their own
 * places, so the board's state is the current frame of each tile.
 */
#include "game/puzzles/swap_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/stage.h"
#include "game/content/art.h"
#include "game/puzzles/grid_piece.h"
#include "game/puzzles/parts.h"
#include "game/puzzles/puzzle_art.h"
#include "game/scenes/placement.h"
#include "game/scenes/spot_kit.h"
#include "game/shell/ads.h"
#include "game/shell/sequence.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;
using plat::Prop;

namespace {
// Big enough to tap on a phone; the tiles of a row stand a little further apart.
constexpr float kTile = 56;

SwapGrid* gridOf(Clip& piece) {
    return piece.parent() ? piece.parent()->as<SwapGrid>() : nullptr;
}

}  // namespace

GridPiece* SwapGrid::tile(int t) {
    return ch(plat::numbered("m", t)).as<GridPiece>();
}

void SwapGrid::frame(int f) {
    if (f == 1) {
        stop();
        // Tested from the furthest stage back: with the cover's flag first, a puzzle whose slots
        // are filled would go to the slot frame again.
        if (MyVar.*row.solved) {
            gotoAndStop(std::string(row.endLabel));
        } else if (allSet(row.slotFlags)) {
            gotoAndStop(std::string(row.gridLabel));
        } else if (MyVar.*row.opened) {
            gotoAndStop(row.slots.frame);
        } else {
            arm(ch("mc"), "mc_fun1", [](PointerEvent& e) {
                if (auto* g = e.currentTarget->parent()->as<SwapGrid>()) g->mc_fun1();
            });
        }
        return;
    }
    if (f == row.slots.frame) {
        useStageFrame(*this, row.slots);
    } else if (f == frameOf(std::string(row.gridLabel))) {
        stop();
        frmArr.assign(1, 0);
        frmArr.insert(frmArr.end(), row.start.begin(), row.start.end());
        nextArr.assign(1, {});
        // nextArr[t] lists the tiles that may be picked second after tile t; the empty first
        // element makes t an index.
        for (const auto& l : row.swaps) nextArr.emplace_back(l.begin(), l.end());
        glow = plat::Glow{{0, 255, 255, 255}, 1.0f, 15, 15, 3, 2, false};
        if (MyVar.*row.solved) {
            gotoAndStop(std::string(row.endLabel));
            return;
        }
        lovefun();
    } else if (f == frameOf(std::string(row.endLabel))) {
        rewardFrame(*this, row.rewards, row.at.n);
    }
    lockFrame(*this, row.lockFrames, f);
}

void SwapGrid::mc_fun1() {
    MyVar.*row.opened = true;
    gotoAndStop(row.slots.frame);
}

void SwapGrid::lovefun() {
    for (int t = 1; t < static_cast<int>(frmArr.size()); ++t) {
        GridPiece* m = tile(t);
        if (!m) continue;
        m->gotoAndStop(frmArr[static_cast<size_t>(t)]);
        m->num = t;
        // The resting place that endFun returns the tile to after the slide.
        m->dx = m->x;
        m->dy = m->y;
        m->select = false;
        arm(*m, "funs", [](PointerEvent& e) {
            auto* p = e.currentTarget->as<GridPiece>();
            if (SwapGrid* g = p ? gridOf(*p) : nullptr) g->funs(*p);
        });
    }
}

// The first tap picks a tile, and a second one on a tile linked from it starts the swap. Taps that
// lead nowhere leave the picks alone: one on a picked tile returns at once, and one on an unlinked
// tile keeps the first pick waiting.
void SwapGrid::funs(GridPiece& t) {
    clip = t.ref();
    if (t.select) return;
    auto* first = static_cast<GridPiece*>(stage().resolve(temp));
    if (!first) {
        temp = t.ref();
        t.select = true;
        t.glow = glow;
        return;
    }
    if (stage().resolve(secondclip)) return;  // a swap is under way
    // The first pick's list decides, so a link can run one way. If tile 2 lists 5 but 5 doesn't
    // list 2, picking 2 then 5 swaps them and 5 then 2 doesn't.
    const auto& list = nextArr[static_cast<size_t>(first->num)];
    if (std::find(list.begin(), list.end(), t.num) == list.end()) return;
    secondclip = t.ref();
    t.select = true;
    t.glow = glow;
    first->fm = first->currentFrame();
    t.fm = t.currentFrame();
    const plat::Vec2 a{first->x, first->y}, b{t.x, t.y};
    // Input stays on: taps meanwhile meet the swap under way and are let go.
    Sequence(*this)
        .tweens(row.swapSeconds, {{first->ref(), {{Prop::X, b.x}, {Prop::Y, b.y}}},
                                  {t.ref(), {{Prop::X, a.x}, {Prop::Y, a.y}}}})
        .call([](Clip& g) { static_cast<SwapGrid&>(g).endFun(); })
        .start();
}

void SwapGrid::endFun() {
    auto* a = static_cast<GridPiece*>(stage().resolve(temp));
    auto* b = static_cast<GridPiece*>(stage().resolve(secondclip));
    // If either tile is gone nothing is traded, but the picks are cleared below all the same, so
    // the next tap starts afresh.
    if (a && b) {
        for (GridPiece* p : {a, b}) {
            p->x = static_cast<float>(p->dx);
            p->y = static_cast<float>(p->dy);
            p->glow.reset();
            p->select = false;
        }
        // With images 2 and 5, a ends on 5 and b on 2, each in its own place, which looks the same
        // as the slide's last moment.
        const int fa = a->fm, fb = b->fm;
        a->gotoAndStop(fb);
        b->gotoAndStop(fa);
    }
    temp = {};
    secondclip = {};
    checkFun();
}

void SwapGrid::checkFun() {
    for (int t = 1; t <= static_cast<int>(row.goal.size()); ++t) {
        GridPiece* m = tile(t);
        if (!m || m->currentFrame() != row.goal[static_cast<size_t>(t - 1)]) return;
    }
    // Input stays on during the pause below, so the tiles are disarmed to keep the solved grid
    // from being changed.
    for (int t = 1; t <= static_cast<int>(row.goal.size()); ++t)
        if (GridPiece* m = tile(t)) disarm(*m, "funs");
    // Set before the pause, so that frame 1 goes straight to the end frame if the close-up is left
    // during it.
    MyVar.*row.solved = true;
    // Bound to this clip: a close-up closed meanwhile takes the pause with it.
    Sequence(*this)
        .wait(row.solvePauseMs)
        .call([](Clip& c) { c.gotoAndPlay(static_cast<SwapGrid&>(c).row.openFrame); })
        .start();
}

void addSwapGridDefs(plat::Library& lib, Placements& at, const SwapGridRow& row) {
    using namespace art;
    const std::string key(row.name);
    const int gridFrame = row.gridFrame, endFrame = row.frames;
    int images = 1;
    // The start images are enough here: swaps just move images about, so a goal can't be reached
    // with one that the start lacks.
    for (int v : row.start) images = std::max(images, v);

    const GridLook& look = row.look;
    plat::ClipDef& tileDef = addArtDef(lib, key + "_tile", images);
    for (int img = 1; img <= images; ++img)
        tileDef.art.push_back(
            {img, img, {pictureAt(look.tiles[static_cast<size_t>(img - 1)], 0, 0, kTile, kTile)}});
    tileDef.make = [] { return std::make_unique<GridPiece>(); };
    addPictureDef(lib, key + "_cover", look.cover, 420, 230);
    addPictureDef(lib, key + "_target", row.slots.picture, 300, 60);
    for (const UseEntry& e : row.slots.entries)
        addSlotDef(lib, key + "_" + std::string(e.slot), e.item, 70, look.slotEmpty, look.slotFull);
    for (const RewardRow& r : row.rewards)
        addRewardDef(lib, key + "_" + std::string(r.clip), r.item, 64);

    plat::ClipDef d;
    d.name = key;
    d.frames = row.frames;
    d.labels = {{std::string(row.gridLabel), gridFrame}, {std::string(row.endLabel), endFrame}};
    // The made clip refers to this row for its whole life, so the row has to stay in place.
    const SwapGridRow* r = &row;
    d.make = [r] { return std::make_unique<SwapGrid>(*r); };
    std::vector<int> scripted{1, row.slots.frame, gridFrame, endFrame};
    addLockScripts(scripted, row.lockFrames);
    for (int f : scripted) d.scripts[f] = [f](Clip& c) { static_cast<SwapGrid&>(c).frame(f); };

    constexpr float kBoxW = 570, kBoxH = 310, kBoxTop = -150;
    const plat::Art box = plat::artOf({picture(look.board, -kBoxW / 2, kBoxTop, kBoxW, kBoxH)});
    d.art.push_back({1, row.slots.frame, box});

    // The grid: each group of three on a band of its goal image's colour, marked with that
    // image; the swap links as lines, an arrow where only one end may be picked first.
    plat::Art grid = box;
    auto pos = [&row](int t) { return row.positions[static_cast<size_t>(t - 1)]; };
    for (const auto& g : row.groups) {
        // The first tile stands for the group: its goal image gives the band's colour and the
        // marker, so the tiles of a group must share one goal.
        const int image = row.goal[static_cast<size_t>(g[0] - 1)];
        const Color c = tileImages()[static_cast<size_t>(image - 1)].color;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int t : g) {
            x0 = std::min(x0, pos(t).x), y0 = std::min(y0, pos(t).y);
            x1 = std::max(x1, pos(t).x), y1 = std::max(y1, pos(t).y);
        }
        const float pad = kTile / 2 + 6;
        grid.push_back(rect(x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad,
                            Color{c.r, c.g, c.b, 70}, c, 3));
    }
    const Color link{226, 196, 120, 255};
    for (int a = 1; a <= static_cast<int>(row.swaps.size()); ++a) {
        for (int b : row.swaps[static_cast<size_t>(a - 1)]) {
            const auto& back = row.swaps[static_cast<size_t>(b - 1)];
            const bool both = std::find(back.begin(), back.end(), a) != back.end();
            // A link named from both ends is met twice and drawn from the lower number. Tiles 2
            // and 5 listing each other are drawn at a = 2 and skipped at a = 5.
            if (both && b < a) continue;  // drawn once
            plat::Shape l;
            l.kind = plat::ShapeKind::Line;
            l.pts = {pos(a), pos(b)};
            l.stroke = link;
            l.strokeW = 4;
            grid.push_back(l);
            if (both) continue;
            // The arrow points at b, the tile to be picked second. The two positions must differ,
            // since their distance is a divisor. For a link from (0, 0) to (100, 0) the tip is at
            // (68, 0), 4 short of the tile's edge, and the back corners are at (54, 8) and (54,
            // -8).
            const float vx = pos(b).x - pos(a).x, vy = pos(b).y - pos(a).y;
            const float len = std::sqrt(vx * vx + vy * vy);
            const float ux = vx / len, uy = vy / len;
            const float tipX = pos(b).x - ux * (kTile / 2 + 4),
                        tipY = pos(b).y - uy * (kTile / 2 + 4);
            grid.push_back(poly({{tipX, tipY},
                                 {tipX - ux * 14 - uy * 8, tipY - uy * 14 + ux * 8},
                                 {tipX - ux * 14 + uy * 8, tipY - uy * 14 - ux * 8}},
                                link, Color{30, 30, 40, 255}, 1));
        }
    }
    // Each group's marker: over a row's middle tile, beside a column's, away from the links.
    for (const auto& g : row.groups) {
        const int image = row.goal[static_cast<size_t>(g[0] - 1)];
        // A group must list its tiles in order along the row or column, as the second is taken as
        // the middle.
        const plat::Vec2 a = pos(g[0]), c = pos(g[2]), mid = pos(g[1]);
        plat::Vec2 m;
        // Equal y at both ends means a row. Its marker goes 44 outward from the middle tile, up
        // when y is below 0 and down otherwise; a column's goes 48 to the left.
        if (a.y == c.y)
            m = {mid.x, mid.y + (mid.y < 0 ? -1.0f : 1.0f) * (kTile / 2 + 16)};
        else
            m = {mid.x - kTile / 2 - 20, mid.y};
        grid.push_back(ellipse(m.x, m.y, 16, 16, Color{250, 245, 230, 255}, kGold, 2));
        grid.push_back(pictureAt(look.tiles[static_cast<size_t>(image - 1)], m.x, m.y, 26, 26));
    }
    d.art.push_back({gridFrame, gridFrame, grid});
    // The lid swings open on its hinge at the left, over the open safe.
    const plat::Shape opened = picture(look.opened, -kBoxW / 2, kBoxTop, kBoxW, kBoxH);
    // The left edge stays put while the width shrinks from 570 to 0; at t = 0.5 the lid is 285
    // wide.
    addAnimatedArt(d, gridFrame + 1, endFrame - 1, [&look, opened](float t) {
        return plat::Art{opened, picture(look.board, -kBoxW / 2, kBoxTop, kBoxW * (1 - t), kBoxH)};
    });
    d.art.push_back({endFrame, endFrame, {opened}});

    d.placements.push_back(placeAt("mc", key + "_cover", 1, 1, 0, 0));
    d.placements.push_back(placeAt(std::string(row.slots.target), key + "_target", row.slots.frame,
                                   row.slots.frame, 0, 90));
    // Three slots come out centred, at -120, 0 and 120.
    float sx = -120;
    for (const UseEntry& e : row.slots.entries) {
        d.placements.push_back(placeAt(std::string(e.slot), key + "_" + std::string(e.slot),
                                       row.slots.frame, row.slots.frame, sx, -10));
        sx += 120;
    }
    for (int t = 1; t <= static_cast<int>(row.start.size()); ++t)
        d.placements.push_back(placeAt(plat::numbered("m", t), key + "_tile", gridFrame, gridFrame,
                                       pos(t).x, pos(t).y));
    // Two rewards lie centred, at -60 and 60.
    float rx = -60;
    for (const RewardRow& rw : row.rewards) {
        d.placements.push_back(placeAt(std::string(rw.clip), key + "_" + std::string(rw.clip),
                                       endFrame, endFrame, rx, 10));
        rx += 120;
    }
    lib.add(std::move(d));
    at.add(row.at, key, key);
    placeLockZoom(lib, at, row.at, row.solved, row.rewards, key);
}

}  // namespace game
