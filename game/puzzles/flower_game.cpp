/*
 * Counts the clicks on a set of numbered pieces, marks the slot of the same number for each, and
 * then gathers the slots and hands control back to the controller. frame1 arms the pieces; a click
 * runs FunCall, which calls pals and, when the count reaches row.pieces, gatherAll. The sequence
 * built there calls checks, moves the slots in three stages and ends in finish. The code finds its
 * children by instance name (d, s and objex), so addFlowerGameDefs has to place them under the
 * same names.
 */
#include "game/puzzles/flower_game.h"

#include <cmath>

#include "engine/stage.h"
#include "game/content/art.h"
#include "game/puzzles/grid_piece.h"
#include "game/puzzles/puzzle_art.h"
#include "game/scenes/placement.h"
#include "game/shell/ads.h"
#include "game/shell/sequence.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;
using plat::Prop;
using plat::TweenTarget;

namespace {
// Handlers look their game up through the parent when the click comes, so they need not capture
// it. Null if the clip has no parent or lies in another kind of clip.
FlowerGame* gameOf(Clip& c) {
    return c.parent() ? c.parent()->as<FlowerGame>() : nullptr;
}
}  // namespace

void FlowerGame::frame1() {
    stop();
    count = 0;
    ss = 0;
    for (int k = 1; k <= row.pieces; ++k) {
        auto* d = ch(plat::numbered("d", k)).as<GridPiece>();
        // A child that is no GridPiece is not armed and cannot be counted, so the end needs all
        // row.pieces of them to be real pieces.
        if (!d) continue;
        d->num = k;
        d->buttonMode = true;
        d->onClick("FunCall", [](PointerEvent& e) {
            if (FlowerGame* g = gameOf(*e.currentTarget)) g->FunCall(*e.currentTarget);
        });
    }
}

void FlowerGame::FunCall(Clip& piece) {
    clip = piece.ref();
    stage().tween(
        piece, row.spinSeconds,
        {{Prop::ScaleX, 0.4f}, {Prop::ScaleY, 0.4f}, {Prop::Rotation, 170}, {Prop::Alpha, 0}});
    // Disarmed on the first click, since the piece still lies there while it spins out; a second
    // click would count it twice.
    piece.buttonMode = false;
    piece.offClick("FunCall");
    // pals reads ss to choose the slot, so it is set first: piece 3 turns s3 to frame 2.
    ss = piece.as<GridPiece>() ? piece.as<GridPiece>()->num : 0;
    ++count;
    pals();
    if (count == row.pieces) gatherAll();
}

void FlowerGame::pals() {
    if (MyVar.*row.done) return;
    ch(plat::numbered("s", ss)).gotoAndStop(2);
}

void FlowerGame::gatherAll() {
    // The hub and the target stay where they are; the other slots come to them.
    const Clip& hub = ch(plat::numbered("s", row.hub));
    const Clip& target = ch("objex");
    std::vector<Sequence::Move> toHub, toTarget, spin;
    for (int k = 1; k <= row.pieces; ++k) {
        Clip& s = ch(plat::numbered("s", k));
        if (s.isNull()) continue;
        // The first stage brings the slots to the hub, which is already there; the second takes
        // the hub along with the rest.
        if (k != row.hub) toHub.push_back({s.ref(), {{Prop::X, hub.x}, {Prop::Y, hub.y}}});
        toTarget.push_back({s.ref(), {{Prop::X, target.x}, {Prop::Y, target.y}}});
        spin.push_back(
            {s.ref(), {{Prop::Rotation, 360}, {Prop::ScaleX, 0.1f}, {Prop::ScaleY, 0.1f}}});
    }
    // checks runs before the first stage because it stops all tweens on the stage; later it would
    // also hit the slots' own moves.
    Sequence(*this)
        .inputOff()
        .wait(row.startDelayMs)
        .call([](Clip& c) { static_cast<FlowerGame&>(c).checks(); })
        .tweens(row.stageSeconds, std::move(toHub))
        .tweens(row.stageSeconds, std::move(toTarget))
        .tweens(row.stageSeconds, std::move(spin))
        .call([](Clip& c) { static_cast<FlowerGame&>(c).finish(); })
        .start();
}

void FlowerGame::checks() {
    // The pieces' spins end where they are.
    Clip::stage().stopAllTweens();
    // From here on pals leaves the slots as they are.
    MyVar.*row.done = true;
}

void FlowerGame::finish() {
    // Leaves the scene: this clip is gone once the call returns.
    ads(*this).pannalAdFun();
}

void addFlowerGameDefs(plat::Library& lib, Placements& at, const FlowerRow& row) {
    using namespace art;
    const std::string key(row.name);
    // Each flower its own, and the place in the garland it flies to shows it once there.
    constexpr float kFlower = 60, kSlot = 64;
    for (int k = 1; k <= row.pieces; ++k) {
        // Names count from 1 and the row's arrays from 0, so flowers, slotPos and piecePos each
        // need at least row.pieces entries.
        const std::string_view flower = row.flowers[static_cast<size_t>(k - 1)];
        plat::ClipDef& piece = addArtDef(lib, plat::numbered((key + "_piece").c_str(), k), 1,
                                         {pictureAt(flower, 0, 0, kFlower, kFlower)});
        // frame1 arms GridPiece children only, so the definition has to make that type.
        piece.make = [] { return std::make_unique<GridPiece>(); };
        plat::ClipDef& slot = addArtDef(lib, plat::numbered((key + "_slot").c_str(), k), 2);
        slot.art.push_back({1, 1, {pictureAt(row.slotEmpty, 0, 0, kSlot, kSlot)}});
        slot.art.push_back({2,
                            2,
                            {pictureAt(row.slotFull, 0, 0, kSlot, kSlot),
                             pictureAt(flower, 0, 0, kFlower * 0.8f, kFlower * 0.8f)}});
    }
    addPictureDef(lib, key + "_target", row.gather, 40, 40);

    plat::ClipDef d;
    d.name = key;
    d.frames = 1;
    // The clip keeps a reference to this row, so the row must outlive the library's use of the
    // definition and the clips made from it.
    const FlowerRow* r = &row;
    d.make = [r] { return std::make_unique<FlowerGame>(*r); };
    d.scripts[1] = [](Clip& c) { static_cast<FlowerGame&>(c).frame1(); };
    for (int k = 1; k <= row.pieces; ++k) {
        const auto& s = row.slotPos[static_cast<size_t>(k - 1)];
        d.placements.push_back(placeAt(plat::numbered("s", k),
                                       plat::numbered((key + "_slot").c_str(), k), 1, 1, s.x, s.y));
    }
    for (int k = 1; k <= row.pieces; ++k) {
        const auto& p = row.piecePos[static_cast<size_t>(k - 1)];
        d.placements.push_back(placeAt(
            plat::numbered("d", k), plat::numbered((key + "_piece").c_str(), k), 1, 1, p.x, p.y));
    }
    d.placements.push_back(placeAt("objex", key + "_target", 1, 1, row.target.x, row.target.y));
    lib.add(std::move(d));
    at.add(row.at, key, key);
}

}  // namespace game
