#include "game/puzzles/flower_game.h"

#include <cmath>

#include "engine/stage.h"
#include "game/content/art.h"
#include "game/puzzles/grid_piece.h"
#include "game/puzzles/puzzle_art.h"
#include "game/scenes/placement.h"
#include "game/shell/ads.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;
using plat::Prop;
using plat::TweenTarget;

namespace {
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
    piece.buttonMode = false;
    piece.offClick("FunCall");
    ss = piece.as<GridPiece>() ? piece.as<GridPiece>()->num : 0;
    ++count;
    pals();
    if (count == row.pieces) {
        ads(*this).DisabledFunc();
        stage().delay(*this, row.startDelayMs,
                      [](Clip& c) { static_cast<FlowerGame&>(c).checks(); });
    }
}

void FlowerGame::pals() {
    if (MyVar.*row.done) return;
    ch(plat::numbered("s", ss)).gotoAndStop(2);
}

void FlowerGame::gather(const std::vector<int>& slots, const std::vector<TweenTarget>& to,
                        void (FlowerGame::*next)()) {
    next_ = next;
    moving = 0;
    for (int k : slots) {
        Clip& s = ch(plat::numbered("s", k));
        if (s.isNull()) continue;
        ++moving;
        Clip::stage().tween(s, row.stageSeconds, to, [](Clip& c) {
            if (FlowerGame* g = gameOf(c)) g->moveEnded();
        });
    }
}

// All moves of a stage last as long, so the next stage starts once, after the last of them.
void FlowerGame::moveEnded() {
    if (--moving > 0 || !next_) return;
    auto next = next_;
    next_ = nullptr;
    (this->*next)();
}

std::vector<int> FlowerGame::allSlots() const {
    std::vector<int> all;
    for (int k = 1; k <= row.pieces; ++k) all.push_back(k);
    return all;
}

void FlowerGame::checks() {
    Clip::stage().stopAllTweens();
    MyVar.*row.done = true;
    std::vector<int> others;
    for (int k : allSlots())
        if (k != row.hub) others.push_back(k);
    Clip& hub = ch(plat::numbered("s", row.hub));
    gather(others, {{Prop::X, hub.x}, {Prop::Y, hub.y}}, &FlowerGame::tweenEndFun);
}

void FlowerGame::tweenEndFun() {
    Clip& target = ch("objex");
    gather(allSlots(), {{Prop::X, target.x}, {Prop::Y, target.y}}, &FlowerGame::tweenEndFun1);
}

void FlowerGame::tweenEndFun1() {
    gather(allSlots(), {{Prop::Rotation, 360}, {Prop::ScaleX, 0.1f}, {Prop::ScaleY, 0.1f}},
           &FlowerGame::finish);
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
        const std::string_view flower = row.flowers[static_cast<size_t>(k - 1)];
        plat::ClipDef& piece = addArtDef(lib, plat::numbered((key + "_piece").c_str(), k), 1,
                                         {pictureAt(flower, 0, 0, kFlower, kFlower)});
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
