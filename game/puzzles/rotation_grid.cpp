/*
 * Runs a 4 by 4 tile puzzle as one clip whose frames are its stages, and builds that clip's
 * definitions from a row. Frame scripts call frame(), which leads from the cover to the icon
 * slots, the gate animation, the grid and at last the rewards, with flags letting finished stages
 * be passed over. On the grid a rotator click goes to fun2, whose sequence slides the tiles, then
 * calls endFun to settle them and checkFun to test them. Tiles go back to their own places after a
 * slide: a tile's current frame is its image, and those frames are the state of the board.
 */
#include "game/puzzles/rotation_grid.h"

#include <algorithm>

#include "engine/stage.h"
#include "game/content/art.h"
#include "game/puzzles/grid_piece.h"
#include "game/puzzles/parts.h"
#include "game/puzzles/puzzle_art.h"
#include "game/scenes/placement.h"
#include "game/shell/ads.h"
#include "game/shell/sequence.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;
using plat::Prop;

namespace {
// Tiles and their turn buttons, each big enough to tap on a phone.
constexpr float kTile = 56, kPitch = 60, kTop = 28, kTurn = 56;

// Cells are {row, column} from 1 to 4, so 2.5 is the middle: row 1, column 1 gives (-90, -62) and
// row 4, column 4 gives (90, 118).
plat::Vec2 cellCentre(const RotationGridRow& r, int t) {
    const auto& c = r.cells[static_cast<size_t>(t - 1)];
    return {(static_cast<float>(c[1]) - 2.5f) * kPitch,
            (static_cast<float>(c[0]) - 2.5f) * kPitch + kTop};
}

// Puts a 0 in front so that tile and rotator entries, which count from 1, index the list directly.
std::vector<int> fromOne(const auto& values) {
    std::vector<int> v{0};
    v.insert(v.end(), values.begin(), values.end());
    return v;
}

RotationGrid* gridOf(Clip& piece) {
    return piece.parent() ? piece.parent()->as<RotationGrid>() : nullptr;
}
}  // namespace

GridPiece* RotationGrid::tile(int t) {
    return ch(plat::numbered("m", t)).as<GridPiece>();
}

GridPiece* RotationGrid::rotator(int k) {
    return ch(plat::numbered("r", k)).as<GridPiece>();
}

void RotationGrid::frame(int f) {
    if (f == 1) {
        stop();
        if (MyVar.*row.opened) {
            gotoAndStop(2);
            return;
        }
        arm(ch("mc"), "fun1", [](PointerEvent& e) {
            if (auto* g = e.currentTarget->parent()->as<RotationGrid>()) g->fun1();
        });
    } else if (f == row.slots.frame) {
        useStageFrame(*this, row.slots);
    } else if (f == row.gateFrame) {
        stop();
        if (MyVar.*row.solved)
            apply(*this, row.solvedJump);
        else
            play();
    } else if (f == row.gridFrame) {
        stop();
        // Read from the row again at each entry, so a grid left unfinished starts over from
        // row.start. Turns don't write to numArr.
        numArr = fromOne(row.start);
        crctArr = fromOne(row.goal);
        // Rotator k fills slot k + 1, and the arrays have ten slots with slot 0 unused, so a row
        // can have at most nine rotators.
        for (size_t k = 0; k < row.rotators.size(); ++k) {
            rotArr[k + 1] = fromOne(row.rotators[k].cycle);
            sArr[k + 1] = fromOne(row.rotators[k].slideTo);
            frmArr[k + 1] = fromOne(row.rotators[k].takeImage);
        }
        mArr2.clear();
        tArr2.clear();
        if (MyVar.*row.solved) {
            apply(*this, row.solvedJump);
            return;
        }
        runfun1();
    } else if (f == frameOf(std::string(row.endLabel))) {
        rewardFrame(*this, row.rewards, row.at.n);
    }
    // Reached by stage frames too, so a frame can be both a stage and the start of a stretch with
    // input off.
    lockFrame(*this, row.lockFrames, f);
}

void RotationGrid::fun1() {
    MyVar.*row.opened = true;
    gotoAndStop(2);
}

void RotationGrid::runfun1() {
    for (int t = 1; t < static_cast<int>(numArr.size()); ++t) {
        GridPiece* m = tile(t);
        if (!m) continue;
        m->gotoAndStop(numArr[static_cast<size_t>(t)]);
        m->dx = m->x;
        m->dy = m->y;
    }
    for (int k = 1; k <= static_cast<int>(row.rotators.size()); ++k) {
        GridPiece* r = rotator(k);
        if (!r) continue;
        // The handler captures nothing and finds its rotator from the event, so the number must be
        // on the piece.
        r->num = k;
        arm(*r, "fun2", [](PointerEvent& e) {
            auto* p = e.currentTarget->as<GridPiece>();
            if (RotationGrid* g = p ? gridOf(*p) : nullptr) g->fun2(p->num);
        });
    }
}

// Turns the tiles of rotator k. Entry i of the three lists belongs together: tile cyc[i] slides to
// the place of tile to[i], and afterwards shows the image tile from[i] had. The slide and the
// result agree just when the lists match: with cycle 1, 2, 6, 5 sliding to 2, 6, 5, 1, the images
// must be taken from 5, 1, 2, 6.
void RotationGrid::fun2(int k) {
    mArr2.clear();
    tArr2.clear();
    const auto& cyc = rotArr[static_cast<size_t>(k)];
    const auto& to = sArr[static_cast<size_t>(k)];
    const auto& from = frmArr[static_cast<size_t>(k)];
    // Every image is read before any tile moves or changes.
    std::vector<GridPiece*> moving;
    std::vector<plat::Vec2> dest;
    for (size_t i = 1; i < cyc.size(); ++i) {
        GridPiece *m = tile(cyc[i]), *src = tile(from[i]), *goal = tile(to[i]);
        // An entry with a missing tile is left out of moving, dest and mArr2 alike, so their
        // indexes stay in step.
        if (!m || !src || !goal) continue;
        m->fm = src->currentFrame();
        moving.push_back(m);
        dest.push_back({goal->x, goal->y});
        mArr2.push_back(m->ref());
        tArr2.push_back(to[i]);
    }
    std::vector<Sequence::Move> moves;
    for (size_t i = 0; i < moving.size(); ++i) {
        GridPiece& m = *moving[i];
        // The resting place, saved before the slide so that endFun can put the tile back.
        m.dx = m.x;
        m.dy = m.y;
        moves.push_back({m.ref(), {{Prop::X, dest[i].x}, {Prop::Y, dest[i].y}}});
    }
    // The turn slides with input off; then the tiles go back to their places showing their
    // new images, and the grid is tested.
    Sequence(*this)
        .inputOff()
        .tweens(row.turnSeconds, std::move(moves))
        .call([](Clip& g) { static_cast<RotationGrid&>(g).endFun(); })
        .inputOn()
        .call([](Clip& g) { static_cast<RotationGrid&>(g).checkFun(); })
        .start();
}

// Input is still off here, so no click can start a new turn between the slide and the change of
// images. The tiles are held as references and looked up again, so one that is gone is skipped.
void RotationGrid::endFun() {
    for (plat::ClipRef r : mArr2) {
        auto* m = static_cast<GridPiece*>(stage().resolve(r));
        if (!m) continue;
        m->x = static_cast<float>(m->dx);
        m->y = static_cast<float>(m->dy);
        m->gotoAndStop(m->fm);
    }
    mArr2.clear();
}

void RotationGrid::checkFun() {
    int right = 0;
    for (int t = 1; t < static_cast<int>(crctArr.size()); ++t)
        if (GridPiece* m = tile(t); m && m->currentFrame() == crctArr[static_cast<size_t>(t)])
            ++right;
    if (right != static_cast<int>(crctArr.size()) - 1) return;
    // Set before the pause, so a close-up left during the opening finds the puzzle solved on
    // return.
    MyVar.*row.solved = true;
    for (int k = 1; k <= static_cast<int>(row.rotators.size()); ++k)
        if (GridPiece* r = rotator(k)) disarm(*r, "fun2");
    // Solved: a pause with input off, then the opening, which gives input back on its frame.
    Sequence s(*this);
    s.inputOff().wait(row.solvePauseMs);
    playToInputOn(s, *this, frameOf(std::string(row.openLabel)), row.lockFrames).start();
}

void addRotationGridDefs(plat::Library& lib, Placements& at, const RotationGridRow& row) {
    using namespace art;
    const std::string key(row.name);
    const GridLook& look = row.look;
    const int gridFrame = row.gridFrame, endFrame = row.frames;
    const int openFrame = gridFrame + 1;

    // Tiles show the images as frames; the rotators sit on the corners they turn.
    int images = 1;
    // An image number is a frame of the tile clip, so the clip needs as many frames as the highest
    // number in either list, and look.tiles at least as many pictures.
    for (int v : row.start) images = std::max(images, v);
    for (int v : row.goal) images = std::max(images, v);
    plat::ClipDef& tileDef = addArtDef(lib, key + "_tile", images);
    for (int img = 1; img <= images; ++img)
        tileDef.art.push_back(
            {img, img, {pictureAt(look.tiles[static_cast<size_t>(img - 1)], 0, 0, kTile, kTile)}});
    tileDef.make = [] { return std::make_unique<GridPiece>(); };
    plat::ClipDef& rot =
        addArtDef(lib, key + "_rotator", 1, {pictureAt(look.rotator, 0, 0, kTurn, kTurn)});
    rot.make = [] { return std::make_unique<GridPiece>(); };

    addPictureDef(lib, key + "_cover", look.cover, 420, 230);
    addPictureDef(lib, key + "_target", row.slots.picture, 300, 60);
    for (const UseEntry& e : row.slots.entries)
        addSlotDef(lib, key + "_" + std::string(e.slot), e.item, 70, look.slotEmpty, look.slotFull);
    for (const RewardRow& r : row.rewards)
        addRewardDef(lib, key + "_" + std::string(r.clip), r.item, 64);

    plat::ClipDef d;
    d.name = key;
    d.frames = row.frames;
    d.labels = {{std::string(row.gateLabel), row.gateFrame},
                {std::string(row.openLabel), openFrame},
                {std::string(row.endLabel), endFrame}};
    // Clips made later keep a reference to this row, so it must not be a temporary.
    const RotationGridRow* r = &row;
    d.make = [r] { return std::make_unique<RotationGrid>(*r); };
    std::vector<int> scripted{1, row.slots.frame, row.gateFrame, row.gridFrame, endFrame};
    addLockScripts(scripted, row.lockFrames);
    for (int f : scripted) d.scripts[f] = [f](Clip& c) { static_cast<RotationGrid&>(c).frame(f); };

    // The case: its picture fills the box; the tile bed in it lies under the grid's cells.
    constexpr float kBoxW = 560, kBoxH = 310, kBoxTop = -150;
    const plat::Shape board = picture(look.board, -kBoxW / 2, kBoxTop, kBoxW, kBoxH);
    d.art.push_back({1, row.slots.frame, {board}});
    // The icons sink in: their plate goes down into the case and shrinks away.
    const std::string_view plate = row.slots.picture;
    // Halfway, at t = 0.5, the plate is 150 by 30 with its centre at y = 105; at t = 1 its size is
    // 0, ready for the grid frame.
    addAnimatedArt(d, row.gateFrame, gridFrame - 1, [board, plate](float t) {
        const float k = 1 - t;
        return plat::Art{board, pictureAt(plate, 0, 90 + 30 * t, 300 * k, 60 * k)};
    });

    // The grid, and over each column the image it must end up showing.
    plat::Art grid{board};
    for (int col = 1; col <= 4; ++col) {
        // A column gets a marker just when its tiles share a goal image; a mixed column is passed
        // over.
        int image = 0;
        bool same = true;
        for (int t = 1; t <= 16; ++t) {
            if (row.cells[static_cast<size_t>(t - 1)][1] != col) continue;
            const int g = row.goal[static_cast<size_t>(t - 1)];
            if (image && g != image) same = false;
            image = g;
        }
        if (!same) continue;
        const float cx = (static_cast<float>(col) - 2.5f) * kPitch, cy = kTop - 2 * kPitch - 32;
        grid.push_back(pictureAt(look.tiles[static_cast<size_t>(image - 1)], cx, cy, 30, 30));
        grid.push_back(poly({{cx - 6, cy + 17}, {cx + 6, cy + 17}, {cx, cy + 24}}, kGold));
    }
    d.art.push_back({gridFrame, gridFrame, grid});
    // The tile panel rolls up into the case like a shutter.
    const plat::Shape opened = picture(look.opened, -kBoxW / 2, kBoxTop, kBoxW, kBoxH);
    addAnimatedArt(d, openFrame, endFrame - 1, [&look, opened](float t) {
        return plat::Art{opened, picture(look.board, -kBoxW / 2, kBoxTop, kBoxW, kBoxH * (1 - t))};
    });
    d.art.push_back({endFrame, endFrame, {opened}});

    d.placements.push_back(placeAt("mc", key + "_cover", 1, 1, 0, 0));
    d.placements.push_back(placeAt(std::string(row.slots.target), key + "_target", row.slots.frame,
                                   row.slots.frame, 0, 90));
    // Starting at -60 with steps of 120 centres two slots.
    float sx = -60;
    for (const UseEntry& e : row.slots.entries) {
        d.placements.push_back(placeAt(std::string(e.slot), key + "_" + std::string(e.slot),
                                       row.slots.frame, row.slots.frame, sx, -10));
        sx += 120;
    }
    for (int t = 1; t <= 16; ++t) {
        const plat::Vec2 p = cellCentre(row, t);
        d.placements.push_back(
            placeAt(plat::numbered("m", t), key + "_tile", gridFrame, gridFrame, p.x, p.y));
    }
    for (int k = 1; k <= static_cast<int>(row.rotators.size()); ++k) {
        // The mean of the cells in the cycle; dividing by 4 relies on four tiles per rotator. The
        // cells in rows and columns 1 and 2 give (-60, -32), the corner they share.
        plat::Vec2 c{0, 0};
        for (int t : row.rotators[static_cast<size_t>(k - 1)].cycle) {
            const plat::Vec2 p = cellCentre(row, t);
            c = {c.x + p.x / 4, c.y + p.y / 4};
        }
        d.placements.push_back(
            placeAt(plat::numbered("r", k), key + "_rotator", gridFrame, gridFrame, c.x, c.y));
    }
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
