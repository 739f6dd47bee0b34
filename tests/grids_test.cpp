// The icon puzzle's rotation grid and the tin puzzle's swap grid: solvable from their start
// layouts by the tabled moves, and played through taps as a player would.
#include <random>

#include "game/content/puzzles.h"
#include "game/puzzles/flower_game.h"
#include "game/puzzles/grid_piece.h"
#include "game/scenes/closeup_controller.h"
#include "game_fixture.h"
#include "grid_solver.h"

using game::MyVar;
using solver::State;

namespace {

// Bound once to the table rows, so the move helpers below need only a state and a move, which is
// the signature `solver::shortest` takes for its two directions.
const game::RotationGridRow& icon = game::iconPuzzle();
const game::SwapGridRow& tin = game::tinPuzzle();

// `m.a` is the 0-based rotator index; `m.b` is always 0 in rotator moves and is not read.
State turnK(State s, solver::Move m) {
    return solver::turn(icon, s, m.a);
}
// Undoes one turn by making three more: the cycle has four tiles, so four turns are the identity.
// The backward half of the search relies on this being an exact inverse, which the first test
// below checks.
State unturnK(State s, solver::Move m) {
    return turnK(turnK(turnK(s, m), m), m);
}
// A trade is its own inverse, so this one function serves as both `forward` and `backward` in the
// tin searches.
State swapAB(State s, solver::Move m) {
    return solver::swapTiles(s, m.a, m.b);
}

}  // namespace

// A tabled move that can always be undone by tabled moves means no layout reached from the
// start is a dead end: the way back to the start is open, and from there the way to the goal.
TEST(GridSolvability, EveryMoveIsUndoneByTabledMoves) {
    // A fixed seed keeps the trials the same on every run. The layouts drawn need not be reachable
    // from the start, because the undo property has to hold for any layout.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        std::array<int, 16> im{};
        for (auto& v : im) v = 1 + static_cast<int>(rng() % 4);
        // Sixteen tiles at 3 bits take 48 of the 64 bits, and images 1 to 4 fit in 3 bits. The tin
        // layout below takes 45 bits with images 1 to 5.
        const State s = solver::pack(im);
        for (const auto& m : solver::rotatorMoves(icon)) {
            State t = s;
            for (int i = 0; i < 4; ++i) t = turnK(t, m);
            EXPECT_EQ(t, s) << "rotator " << m.a + 1 << " turned four times";
        }
        std::array<int, 15> tm{};
        for (auto& v : tm) v = 1 + static_cast<int>(rng() % 5);
        const State w = solver::pack(tm);
        // The same ordered pair is played twice, so the undo never needs b's list to name a. That
        // matters because the lists are one-sided: 7 lists 4, but 4 does not list 7.
        for (const auto& m : solver::swapMoves(tin))
            EXPECT_EQ(swapAB(swapAB(w, m), m), w) << m.a << " then " << m.b << " twice";
    }
}

TEST(GridSolvability, LeastMovesFromTheStartLayouts) {
    // The search grows from both ends and joins at a common layout. The goal side steps with
    // `unturnK` but records the move's index, so replaying that part with `turnK` leads towards
    // the goal. An unreachable goal would give length -1.
    const auto rot = solver::shortest(solver::pack(icon.start), solver::pack(icon.goal),
                                      solver::rotatorMoves(icon), turnK, unturnK);
    EXPECT_EQ(rot.length, 14);
    const auto sw = solver::shortest(solver::pack(tin.start), solver::pack(tin.goal),
                                     solver::swapMoves(tin), swapAB, swapAB);
    EXPECT_EQ(sw.length, 16);

    // The found sequences and the longer examples all end on the goal.
    auto play = [](State s, const std::vector<solver::Move>& path, auto f) {
        // Each result feeds the next move, so `s`, taken by value, ends as the layout after the
        // whole path; an empty path gives back the start.
        for (const auto& m : path) s = f(s, m);
        return s;
    };
    EXPECT_EQ(play(solver::pack(icon.start), rot.path, turnK), solver::pack(icon.goal));
    EXPECT_EQ(play(solver::pack(tin.start), sw.path, swapAB), solver::pack(tin.goal));
    std::vector<solver::Move> example15;
    // The example names rotators from 1, as the clips r1, r2 and so on do, while the solver counts
    // from 0, hence `k - 1`. Its 15 turns are one more than the minimum.
    for (int k : {6, 9, 6, 8, 9, 8, 7, 4, 1, 1, 2, 1, 2, 6, 9}) example15.push_back({k - 1, 0});
    EXPECT_EQ(play(solver::pack(icon.start), example15, turnK), solver::pack(icon.goal));
}

namespace {

// A close-up opened and played through taps; items come with `give`, as a pickup gives them.
struct PuzzleFixture : GameFixture {
    // Path of the close-up clip under test. `use`, `P` and `frame` build on it, so it must be set,
    // by `openAt` or by hand, before they are called.
    std::string base;

    // Goes to the scene, works out the clip path from the hotspot number and opens it. With
    // hotspot 3 the tap lands on "scene.dor.d3" and `base` becomes "scene.dor.m3.dc." plus the
    // name.
    void openAt(const game::Place& at, const std::string& name) {
        run("goto " + std::string(at.scene));
        const int hotspot = at.n;
        base = "scene.dor.m" + std::to_string(hotspot) + ".dc." + name;
        hot = hotspot;
        open();
    }
    // Taps the hotspot remembered in `hot`, so `close()` followed by `open()` re-enters the same
    // close-up. The 300 ms let the zoom finish before anything inside is tapped.
    void open() {
        tap("scene.dor.d" + std::to_string(hot));
        wait(300);
    }
    void close() {
        tap("scene.Down_btn");
        wait(300);
    }
    // The wait lets the fly-in of the item end, so the next tap does not fall into it.
    void give(int item) {
        run("give " + std::to_string(item));
        wait(1300);
    }
    // Two taps in a fixed order: the item in the panel is selected first, then the target inside
    // the close-up receives it.
    void use(int item, const std::string& target) {
        tap("pannals.content.md" + std::to_string(item));
        tap(base + "." + target);
    }
    // Looks the clip up anew on each call, since closing or continuing replaces the clips and a
    // kept pointer would go stale. The result is null when there is no such clip.
    plat::Clip* P(const std::string& sub = "") {
        return clip(sub.empty() ? base : base + "." + sub);
    }
    // A missing clip gives -1, so a comparison with a real frame number fails as an ordinary
    // expectation instead of dereferencing null.
    int frame(const std::string& sub = "") { return P(sub) ? P(sub)->currentFrame() : -1; }
    // True for exactly one copy: expecting true also catches an item given twice, but expecting
    // false does not tell none from two.
    bool held(int item) { return std::count(ads().array.begin(), ads().array.end(), item) == 1; }
    // Number of the hotspot last opened. Tests compare it with `MyVar.TopCount`, which holds this
    // number while the close-up is open and 0 once it is closed.
    int hot = 0;
};

struct IconFixture : PuzzleFixture {
    void openIcon() { openAt(icon.at, std::string(icon.name)); }
    // To the grid with both icons placed.
    void toGrid() {
        newGame();
        give(10);
        give(17);
        openIcon();
        // The cover has to go first: the icons are placed on the slots frame, which this tap
        // brings up. The second icon then starts the animation that the 1000 ms wait sees through
        // to the grid.
        tap(base + ".mc");
        use(10, "mc2");
        use(17, "mc2");
        wait(1000);
        ASSERT_EQ(frame(), icon.gridFrame);
        ASSERT_FALSE(st().inputLocked);
    }
    // A tile's frame number is its image number, so this list compares directly with the table
    // rows. Tile t sits at index t - 1.
    std::vector<int> layout() {
        std::vector<int> v;
        for (int t = 1; t <= 16; ++t) v.push_back(frame("m" + std::to_string(t)));
        return v;
    }
    // `k` counts from 1 like the clip names, so callers holding a solver move pass `a + 1`. The
    // 500 ms cover the whole turn; a tap made sooner would be lost to the input lock.
    void turn(int k) {
        tap(base + ".r" + std::to_string(k));
        wait(500);
    }
};

// Copies a table row into the type `layout()` returns, so the two can be compared and printed by
// the test macros.
std::vector<int> asVector(const auto& a) {
    return {a.begin(), a.end()};
}

}  // namespace

TEST_F(IconFixture, IconsGoInEitherOrderAndStayPlaced) {
    newGame();
    give(17);
    give(10);
    openIcon();
    ASSERT_EQ(frame(), 1);
    tap(base + ".mc");
    EXPECT_TRUE(MyVar.open11);
    EXPECT_EQ(frame(), icon.slots.frame);
    tap(base + ".mc2");  // nothing selected: nothing happens
    // Both slots are still on frame 1; one filled slot would show frame 2 and make the sum 3.
    EXPECT_EQ(frame("s1") + frame("s2"), 2);
    use(17, "mc2");
    EXPECT_TRUE(MyVar.icon2_hitted);
    EXPECT_FALSE(MyVar.icon1_hitted);
    EXPECT_EQ(frame("s2"), 2);
    EXPECT_EQ(frame("s1"), 1);
    EXPECT_FALSE(held(17));
    EXPECT_TRUE(held(10));
    EXPECT_EQ(frame(), icon.slots.frame) << "the target waits for the other icon";

    close();
    open();
    EXPECT_EQ(frame(), icon.slots.frame) << "the cover stays away";
    EXPECT_EQ(frame("s2"), 2);
    use(10, "mc2");
    EXPECT_FALSE(held(10));
    // Read before any wait, while the clip is still on the gate frame itself.
    EXPECT_EQ(frame(), icon.gateFrame);
    EXPECT_TRUE(P()->isPlaying()) << "the animation plays on from its gate";
    wait(1000);
    EXPECT_EQ(frame(), icon.gridFrame);
    EXPECT_EQ(layout(), asVector(icon.start));
    EXPECT_FALSE(st().inputLocked);
}

TEST_F(IconFixture, TurnsMoveImagesAlongTheCycleUnderTheLock) {
    toGrid();
    std::vector<int> before = layout();
    tap(base + ".r5");
    EXPECT_TRUE(st().inputLocked);
    tap(base + ".r1");  // a second tap during the turn is lost
    // Half of the 500 ms a turn is given, so the tile is caught between its start and its
    // destination.
    wait(250);
    auto* m3 = P("m3")->as<game::GridPiece>();
    EXPECT_NE(m3->x, static_cast<float>(m3->dx)) << "the tile is on its way";
    wait(250);
    EXPECT_FALSE(st().inputLocked);
    // Index 2 is tile 3. Each image moves one step along 3, 8, 13, 10 and back to 3: tile 8 takes
    // the 2, tile 13 the 3, tile 10 the 4 from 13, and tile 3 the 4 from 10.
    std::vector<int> after = layout();
    // Tiles 3, 8, 13, 10 go from 2, 3, 4, 4 to 4, 2, 3, 4; the rest stay.
    EXPECT_EQ(after[2], 4);
    EXPECT_EQ(after[7], 2);
    EXPECT_EQ(after[12], 3);
    EXPECT_EQ(after[9], 4);
    for (int t : {1, 2, 4, 5, 6, 7, 9, 11, 12, 14, 15, 16})
        EXPECT_EQ(after[static_cast<size_t>(t - 1)], before[static_cast<size_t>(t - 1)]) << t;
    // After a turn the pieces stand at their own homes again; only their frames have changed. A
    // piece left displaced would put later taps and images in the wrong place.
    for (int t = 1; t <= 16; ++t) {
        auto* m = P("m" + std::to_string(t))->as<game::GridPiece>();
        EXPECT_EQ(m->x, static_cast<float>(m->dx)) << "home " << t;
    }

    // Read again because r5 has changed the layout. Four turns of r1 must restore this one, the
    // same identity the solver test checks, here through the clips.
    before = layout();
    for (int i = 0; i < 4; ++i) turn(1);
    EXPECT_EQ(layout(), before);

    // Closed half-solved: the next opening replays the animation, then the start layout.
    close();
    open();
    EXPECT_LT(frame(), icon.gridFrame);
    wait(1000);
    EXPECT_EQ(frame(), icon.gridFrame);
    EXPECT_EQ(layout(), asVector(icon.start));
}

TEST_F(IconFixture, SolvingOpensAfterThePauseAndTheRewardsRetireTheHotspot) {
    const auto best = solver::shortest(solver::pack(icon.start), solver::pack(icon.goal),
                                       solver::rotatorMoves(icon), turnK, unturnK);
    ASSERT_EQ(best.length, 14);
    toGrid();
    // Plays all but the last turn, which is timed separately below. Writing `i + 1 < size()` also
    // avoids unsigned wrap-around if the path were empty.
    for (size_t i = 0; i + 1 < best.path.size(); ++i) turn(best.path[i].a + 1);
    // A shortest path cannot touch the goal early, so the puzzle must still be unsolved here.
    EXPECT_FALSE(MyVar.puzzlesolved5);
    tap(base + ".r" + std::to_string(best.path.back().a + 1));
    wait(500);
    EXPECT_TRUE(MyVar.puzzlesolved5);
    EXPECT_EQ(layout(), asVector(icon.goal));
    EXPECT_TRUE(st().inputLocked) << "input stays off through the pause";
    // 490 ms and then 10 ms bracket the pause: the grid is still showing just before 500 ms and
    // has moved on at 500 ms.
    wait(490);
    EXPECT_EQ(frame(), icon.gridFrame);
    wait(10);
    EXPECT_GT(frame(), icon.gridFrame) << "the opening starts 500 ms after the last turn";
    EXPECT_TRUE(st().inputLocked);
    wait(600);
    EXPECT_EQ(P()->currentLabel(), "end");
    EXPECT_FALSE(st().inputLocked);

    // One reward: the close-up stays; the zoom clip shows the other picture only.
    tap(base + ".pt1");
    EXPECT_TRUE(MyVar.dts1_taken);
    wait(1400);
    EXPECT_TRUE(held(18));
    // With one reward left the close-up stays open, so `TopCount` still names its hotspot.
    EXPECT_EQ(MyVar.TopCount, hot);
    close();
    EXPECT_EQ(clip("scene.dor.m3")->currentLabel(), "end");
    EXPECT_FALSE(clip("scene.dor.m3.pt1")->visible);
    EXPECT_TRUE(clip("scene.dor.m3.pt2")->visible);

    open();
    EXPECT_EQ(P()->currentLabel(), "end");
    EXPECT_FALSE(P("pt1")->visible);
    tap(base + ".pt2");
    EXPECT_TRUE(held(19));
    // The list must no longer contain hotspot 3 once both rewards are taken. Its entries are
    // `plat::Value`, so the number is wrapped as an `int32_t` to be compared.
    const plat::List& list = MyVar.marr(5);
    EXPECT_EQ(std::count(list.begin(), list.end(), plat::Value(int32_t{3})), 0);
    // Nobody taps the back button here: 1700 ms are enough for the close-up to close itself after
    // the second reward, which brings `TopCount` to 0.
    wait(400 + 300 + 1000);
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_EQ(clip("scene.dor.m3")->currentFrame(), 3);
    EXPECT_FALSE(clip("scene.dor.m3.pt2")->visible);
    EXPECT_FALSE(st().inputLocked);
}

namespace {

struct TinFixture : PuzzleFixture {
    void openTin() { openAt(tin.at, std::string(tin.name)); }
    void toGrid() {
        newGame();
        for (int item : {32, 33, 34}) give(item);
        openTin();
        tap(base + ".mc");
        for (int item : {32, 33, 34}) use(item, "mc2");
        // Much shorter than the icon puzzle's wait, because the tin grid follows its slots with no
        // animation between.
        wait(100);
        ASSERT_EQ(P()->currentLabel(), std::string(tin.gridLabel));
    }
    std::vector<int> layout() {
        std::vector<int> v;
        for (int t = 1; t <= 15; ++t) v.push_back(frame("m" + std::to_string(t)));
        return v;
    }
    // Gives the piece's own fields: `select`, `glow`, `x` and the home position `dx`. The grid
    // must be showing, since the lookup result is used without a null check.
    game::GridPiece* tile(int t) { return P("m" + std::to_string(t))->as<game::GridPiece>(); }
    void pick(int t) { tap(base + ".m" + std::to_string(t)); }
    // The order of the arguments matters: the first pick's list decides whether the second may
    // trade with it. The 400 ms let both tiles arrive.
    void swap(int a, int b) {
        pick(a);
        pick(b);
        wait(400);
    }
};

}  // namespace

TEST_F(TinFixture, TinsInAnyOrderThenTheGridAtOnce) {
    newGame();
    for (int item : {34, 32, 33}) give(item);
    openTin();
    tap(base + ".mc");
    use(34, "mc2");
    EXPECT_TRUE(MyVar.tin3_hitted);
    EXPECT_EQ(frame("s3"), 2);
    EXPECT_EQ(frame("s1"), 1);
    use(32, "mc2");
    EXPECT_EQ(frame("s1"), 2);
    close();
    open();
    EXPECT_EQ(frame(), tin.slots.frame);
    // s1 and s3 are both on frame 2 after reopening, so placed tins survive a close; only s2 is
    // still empty.
    EXPECT_EQ(frame("s1") + frame("s3"), 4);
    use(33, "mc2");
    wait(40);
    EXPECT_EQ(P()->currentLabel(), std::string(tin.gridLabel));
    EXPECT_EQ(layout(), asVector(tin.start));
    close();
    open();
    EXPECT_EQ(P()->currentLabel(), std::string(tin.gridLabel)) << "no animation before the grid";
}

TEST_F(TinFixture, PicksFollowTheFirstPicksListAndCannotBeDropped) {
    toGrid();
    // 4 then 7: 7 is not in 4's list, so nothing moves and 4 stays picked.
    pick(4);
    EXPECT_TRUE(tile(4)->select);
    ASSERT_TRUE(tile(4)->glow.has_value());
    EXPECT_EQ(tile(4)->glow->color, (plat::Color{0, 255, 255, 255}));
    EXPECT_EQ(tile(4)->glow->blurX, 15.0f);
    EXPECT_EQ(tile(4)->glow->strength, 3.0f);
    pick(7);
    pick(4);  // the first pick again: still picked
    // As long as a full swap takes, so the unchanged layout below proves that none was started
    // rather than that one was still moving.
    wait(400);
    EXPECT_FALSE(tile(7)->select);
    EXPECT_TRUE(tile(4)->select);
    EXPECT_EQ(layout(), asVector(tin.start));
    // 4's own list lets 5 in.
    swap(4, 5);
    // `swap(4, 5)` taps 4 once more, which is harmless because a picked first tile stays picked.
    // The row counts from 0, so `start[4]` is tile 5's image and `start[3]` tile 4's.
    EXPECT_EQ(frame("m4"), tin.start[4]);
    EXPECT_EQ(frame("m5"), tin.start[3]);
    EXPECT_FALSE(tile(4)->glow.has_value() || tile(5)->glow.has_value());

    // 7 then 4: 7's list names 4, so they trade.
    const int i7 = frame("m7"), i4 = frame("m4");
    pick(7);
    pick(4);
    EXPECT_FALSE(st().inputLocked) << "swaps run without the input lock";
    // With no input lock this tap does reach the tile, so it is the grid's own logic that has to
    // ignore it.
    pick(1);  // a third tile while the swap moves is ignored
    wait(200);
    EXPECT_NE(tile(7)->x, static_cast<float>(tile(7)->dx));
    wait(200);
    EXPECT_EQ(frame("m7"), i4);
    EXPECT_EQ(frame("m4"), i7);
    EXPECT_FALSE(tile(1)->select);
    EXPECT_EQ(tile(7)->x, static_cast<float>(tile(7)->dx));

    // 8 then 13 trade image 5 and image 2.
    ASSERT_EQ(frame("m8"), 5);
    ASSERT_EQ(frame("m13"), 2);
    swap(8, 13);
    EXPECT_EQ(frame("m8"), 2);
    EXPECT_EQ(frame("m13"), 5);
}

TEST_F(TinFixture, SolvingOpensAfterThePauseWithTheTilesStill) {
    const auto best = solver::shortest(solver::pack(tin.start), solver::pack(tin.goal),
                                       solver::swapMoves(tin), swapAB, swapAB);
    ASSERT_EQ(best.length, 16);
    toGrid();
    for (const auto& m : best.path) {
        // Checked before every swap, the last included, so the flag can only have been set by the
        // swap that reaches the goal.
        EXPECT_FALSE(MyVar.puzzlesolved4);
        // Passes the pair in the solver's order, since the reverse pair may not be in the lists.
        swap(m.a, m.b);
    }
    EXPECT_TRUE(MyVar.puzzlesolved4);
    EXPECT_EQ(layout(), asVector(tin.goal));
    EXPECT_FALSE(tile(1)->hasHandlers()) << "the tiles stop reacting";
    // Unlike the icon puzzle, input stays on during the pause; the tiles are held still by having
    // lost their handlers. The lock comes only with the opening animation.
    EXPECT_FALSE(st().inputLocked);
    // `swap` has already waited 400 ms for the tiles. A further 390 ms still shows the grid and
    // 410 ms shows the opening, which places the end of the pause between them.
    wait(390);
    EXPECT_EQ(frame(), tin.gridFrame);
    wait(20);
    EXPECT_GE(frame(), tin.openFrame);
    EXPECT_TRUE(st().inputLocked);
    wait(500);
    EXPECT_EQ(P()->currentLabel(), "end");
    EXPECT_FALSE(st().inputLocked);

    // The rewards are taken in the opposite order to the icon test, so the zoom clip must now keep
    // pt1 and hide pt2.
    tap(base + ".pt2");
    wait(1400);
    close();
    EXPECT_TRUE(clip("scene.dor.m2.pt1")->visible);
    EXPECT_FALSE(clip("scene.dor.m2.pt2")->visible);
    open();
    EXPECT_EQ(P()->currentLabel(), "end");
    EXPECT_FALSE(P("pt2")->visible);
    tap(base + ".pt1");
    wait(400 + 300 + 1000);
    EXPECT_TRUE(held(35) && held(36));
    EXPECT_EQ(MyVar.TopCount, 0);
    const plat::List& list = MyVar.marr(10);
    EXPECT_EQ(std::count(list.begin(), list.end(), plat::Value(int32_t{2})), 0);
}

// The close-up closed by its back button while tiles move, or in the pause after the last
// swap: nothing of it runs afterwards and input never ends up off.
TEST_F(TinFixture, ClosingDuringASwapOrThePauseLeavesNothingBehind) {
    toGrid();
    pick(8);
    pick(13);
    // A quarter of the 400 ms swap, so the tiles are still moving when the close-up goes.
    wait(100);
    close();
    wait(2000);
    EXPECT_FALSE(st().inputLocked);
    // A tween outliving the close-up would still be counted here, long after the swap should have
    // ended.
    EXPECT_EQ(st().tweenCount(), 0u);
    open();
    EXPECT_EQ(layout(), asVector(tin.start)) << "a half-done layout is not kept";

    const auto best = solver::shortest(solver::pack(tin.start), solver::pack(tin.goal),
                                       solver::swapMoves(tin), swapAB, swapAB);
    // The path was computed from the start layout, and it applies because reopening has just reset
    // the grid to that layout.
    for (size_t i = 0; i + 1 < best.path.size(); ++i) swap(best.path[i].a, best.path[i].b);
    pick(best.path.back().a);
    pick(best.path.back().b);
    // 200 ms of the 400 ms swap have run. `close()` waits 300 ms more, so the swap completes and
    // sets the flag while the zoom-out is still going.
    wait(200);
    close();  // the last swap ends during the zoom-out: solved, then gone before the pause ends
    EXPECT_TRUE(MyVar.puzzlesolved4);
    wait(2000);
    EXPECT_FALSE(st().inputLocked);
    EXPECT_EQ(MyVar.TopCount, 0);
    open();
    // The opening animation never ran, so the solved flag alone must take the reopened clip to its
    // end.
    EXPECT_EQ(P()->currentLabel(), "end");
    EXPECT_FALSE(st().inputLocked);
}

namespace {

const game::FireRow& fire = game::fireCloseup();

// `label()` reads the open clip, so it needs `openFire()` first. On the first frame it gives an
// empty string.
struct FireFixture : PuzzleFixture {
    void openFire() { openAt(fire.at, std::string(fire.name)); }
    std::string label() { return P()->currentLabel(); }
};

}  // namespace

// The row lists its waiting frames out of order (the embers' last); the hearth's look must
// still run through them in frame order, each frame drawn by one look.
TEST_F(FireFixture, EveryFrameOfTheHearthHasOneLook) {
    const plat::ClipDef* d = st().library().find(std::string(fire.name));
    ASSERT_NE(d, nullptr);
    // One counter per frame, indexed by the 1-based frame number, so slot 0 stays unused. `at`
    // throws if a range runs past the last frame.
    std::vector<int> looks(static_cast<size_t>(d->frames) + 1);
    for (const plat::ArtRange& a : d->art)
        for (int f = a.from; f <= a.to; ++f) ++looks.at(static_cast<size_t>(f));
    // Exactly 1 is required: 0 would be a frame with nothing drawn, 2 a frame claimed by two
    // overlapping ranges.
    for (int f = 1; f <= d->frames; ++f)
        EXPECT_EQ(looks[static_cast<size_t>(f)], 1) << "frame " << f;
}

TEST_F(FireFixture, ThreeUsesInOrderWithTheFireBetween) {
    newGame();
    for (int item : {15, 16, 14, 24}) give(item);
    openFire();
    EXPECT_EQ(frame(), 1);
    use(14, "mc2");  // the wrong item: nothing
    EXPECT_EQ(frame(), 1);
    EXPECT_TRUE(held(14));
    use(15, "mc2");
    EXPECT_TRUE(MyVar.punch2_hitted);
    EXPECT_FALSE(held(15));
    EXPECT_EQ(label(), "ww");

    // Item 16 before item 14: its slot fills first, and the fire waits for the other.
    use(16, "mc5");
    EXPECT_TRUE(MyVar.t2_hitted);
    EXPECT_EQ(frame("s2"), 2);
    EXPECT_EQ(frame("s1"), 1);
    close();
    open();
    EXPECT_EQ(label(), "ww");
    EXPECT_EQ(frame("s2"), 2);
    use(14, "mc5");
    EXPECT_TRUE(MyVar.t1_hitted);
    EXPECT_TRUE(st().inputLocked) << "the fire comes out under the lock";
    // Still locked at 1000 ms and free by 1300 ms, so the animation's end falls between the two.
    wait(1000);
    EXPECT_TRUE(st().inputLocked);
    wait(300);
    EXPECT_EQ(label(), "ss");
    EXPECT_FALSE(st().inputLocked);

    // Closed with the fire lying there: it is ready at once next time, no animation.
    close();
    open();
    EXPECT_EQ(label(), "ss");
    EXPECT_FALSE(st().inputLocked);

    // Taking the fire: the clip plays on at once; the picture hides 0.4 s after the press.
    plat::ClipRef pt = P("pt1")->ref();
    tap(base + ".pt1");
    EXPECT_TRUE(MyVar.fire_taken);
    EXPECT_EQ(label(), "uu");
    wait(350);
    EXPECT_EQ(label(), "rd") << "no wait for the fly-in";
    ASSERT_NE(st().resolve(pt), nullptr);
    EXPECT_TRUE(st().resolve(pt)->visible);
    // 350 + 60 = 410 ms after the press, just past the 0.4 s at which the picture hides. It is
    // read through the saved reference, which follows that very clip.
    wait(60);
    EXPECT_FALSE(st().resolve(pt)->visible);
    wait(1000);
    EXPECT_TRUE(held(40));
    EXPECT_FALSE(st().inputLocked);
    EXPECT_EQ(MyVar.TopCount, hot) << "the close-up never closes itself";

    use(24, "mc6");
    EXPECT_TRUE(MyVar.tedt_hitted);
    EXPECT_FALSE(held(24));
    EXPECT_EQ(label(), "rr");
    EXPECT_TRUE(st().inputLocked);
    wait(400);
    EXPECT_EQ(label(), "end");
    EXPECT_FALSE(st().inputLocked);
    close();
    open();
    EXPECT_EQ(label(), "end");
}

TEST_F(FireFixture, ReopeningShowsTheStageTheFlagsReached) {
    // `flags` holds pointers to members of `MyVarT`, so a row can name the flags to set; `label`
    // is where the clip must stand when opened with them.
    struct Case {
        std::vector<bool game::MyVarT::*> flags;
        std::string label;
    };
    const std::vector<Case> cases{
        {{}, ""},
        {{&game::MyVarT::punch2_hitted}, "ww"},
        {{&game::MyVarT::punch2_hitted, &game::MyVarT::t1_hitted, &game::MyVarT::t2_hitted}, "ss"},
        {{&game::MyVarT::punch2_hitted, &game::MyVarT::t1_hitted, &game::MyVarT::t2_hitted,
          &game::MyVarT::fire_taken},
         "rd"},
        {{&game::MyVarT::punch2_hitted, &game::MyVarT::t1_hitted, &game::MyVarT::t2_hitted,
          &game::MyVarT::fire_taken, &game::MyVarT::tedt_hitted},
         "end"},
    };
    newGame();
    for (const Case& c : cases) {
        // Flags are only ever set, never cleared, between rows. That works because each row
        // contains all the flags of the row before it, so the rows must stay in this order.
        for (auto f : c.flags) MyVar.*f = true;
        openFire();
        SCOPED_TRACE(c.label);
        EXPECT_EQ(label(), c.label);
        EXPECT_FALSE(st().inputLocked);
        // At this stage the fire has been taken already, so its picture must be hidden at opening,
        // with no press to hide it.
        if (c.label == "rd") {
            EXPECT_FALSE(P("pt1")->visible);
        }
        close();
    }
}

namespace {

const game::FlowerRow& flowerRow = game::flowerGame();

struct FlowerFixture : PuzzleFixture {
    // The flower game lies directly in the scene rather than behind a hotspot, so `base` has no
    // "dor" part and `hot` stays unused.
    void enter() {
        run("goto " + std::string(flowerRow.at.scene));
        base = "scene." + std::string(flowerRow.name);
    }
    void piece(int k) { tap(base + ".d" + std::to_string(k)); }
    // Returns a count instead of a yes or no, so a second copy of item 8 is told apart from a
    // single one.
    int items8() { return static_cast<int>(std::count(ads().array.begin(), ads().array.end(), 8)); }
};

}  // namespace

TEST_F(FlowerFixture, PiecesCountOnceAndFourDoNothingMore) {
    newGame();
    enter();
    piece(2);
    piece(2);
    EXPECT_EQ(P()->as<game::FlowerGame>()->count, 1);
    EXPECT_EQ(frame("s2"), 2);
    for (int k : {1, 3, 4}) piece(k);
    // Longer than the 2.9 s the whole gathering takes, so one wrongly started by four pieces would
    // have shown its result by now.
    wait(3000);
    EXPECT_FALSE(st().inputLocked);
    EXPECT_FALSE(MyVar.flower);
    EXPECT_EQ(ads().currentLabel(), std::string(flowerRow.at.scene));
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(frame("s" + std::to_string(k)), 2);
    EXPECT_EQ(frame("s5"), 1);
}

TEST_F(FlowerFixture, GatheringRunsEachStageOnceThenGivesItem8) {
    newGame();
    enter();
    for (int k : {5, 3, 1, 4}) piece(k);
    piece(2);
    EXPECT_TRUE(st().inputLocked) << "input goes off at the fifth piece";
    // The stages are timed from the fifth piece: gathering begins at 500 ms, the flight at 1300,
    // the spin at 2100 and the change of scene at 2900. The waits of 499 + 1 and 799 + 1 pin the
    // first and last of these to the millisecond.
    wait(499);
    EXPECT_FALSE(MyVar.flower);
    wait(1);
    EXPECT_TRUE(MyVar.flower);
    EXPECT_EQ(st().tweenCount(), 4u) << "the four outer slots gather at the middle one";
    wait(800);
    EXPECT_EQ(st().tweenCount(), 5u) << "one flight of the five slots";
    // The outer slots have reached the middle one, s3, so s1 now shares its x.
    EXPECT_EQ(P("s1")->x, P("s3")->x);
    wait(800);
    EXPECT_EQ(st().tweenCount(), 5u) << "one spin of the five slots";
    EXPECT_EQ(P("s1")->x, clip(base + ".objex")->x);
    wait(799);
    EXPECT_EQ(ads().currentLabel(), std::string(flowerRow.at.scene));
    wait(1);
    EXPECT_EQ(ads().currentLabel(), "f3") << "2.9 s after the fifth piece";
    EXPECT_TRUE(MyVar.won_taken);
    EXPECT_TRUE(st().inputLocked);
    wait(1300);
    EXPECT_EQ(items8(), 1);
    EXPECT_FALSE(st().inputLocked);
}

// Continued in the side scene after the gathering began (the flag set, item 8 not given),
// and played again once item 8 is held: item 8 comes once and input always comes back.
TEST_F(FlowerFixture, Item8OnceAndInputBackFromEveryStart) {
    newGame();
    enter();
    for (int k = 1; k <= 5; ++k) piece(k);
    // Falls between the flag at 500 ms and the reward at 2900 ms, which is the interrupted state
    // this test needs; the two asserts confirm it.
    wait(1000);
    ASSERT_TRUE(MyVar.flower);
    ASSERT_FALSE(MyVar.won_taken);
    run("background");
    run("restart");
    toMenu();
    tap("loadbtn");
    wait(1000);
    ASSERT_EQ(ads().currentLabel(), std::string(flowerRow.at.scene));
    // Continuing lands in the side scene by itself, so `enter()` is not called and the path is set
    // by hand.
    base = "scene." + std::string(flowerRow.name);
    for (int k = 1; k <= 5; ++k) piece(k);
    EXPECT_EQ(frame("s1"), 1) << "slots no longer fill";
    // 2900 ms for the gathering, which runs again although the flag was already set, and 1300 ms
    // for the item's fly-in.
    wait(2900 + 1300);
    EXPECT_EQ(ads().currentLabel(), "f3");
    EXPECT_EQ(items8(), 1);
    EXPECT_FALSE(st().inputLocked);

    enter();
    for (int k = 1; k <= 5; ++k) piece(k);
    wait(2900 + 1300);
    EXPECT_EQ(ads().currentLabel(), "f3");
    EXPECT_EQ(items8(), 1);
    EXPECT_FALSE(st().inputLocked) << "no second fly-in, but input comes back";
}

// The fire hides through the clip pressed; a close-up gone by then takes the hiding with it.
TEST_F(FireFixture, FireHiddenLaterOnlyWhileItsClipLives) {
    newGame();
    for (auto f :
         {&game::MyVarT::punch2_hitted, &game::MyVarT::t1_hitted, &game::MyVarT::t2_hitted})
        MyVar.*f = true;
    openFire();
    ASSERT_EQ(label(), "ss");
    const plat::ClipRef pt = P("pt1")->ref();
    tap(base + ".pt1");
    // Calls the closing step directly, so the close-up is gone without a zoom-out; the next line
    // finds the reference dead before any time has passed.
    clip("scene.dor")->as<game::Dor>()->endFun();  // closed at once, before the 0.4 s
    EXPECT_EQ(st().resolve(pt), nullptr);
    // Runs well past the 0.4 s mark, where the delayed hiding finds no clip. The item must still
    // arrive and the lock must still be released.
    wait(1500);
    EXPECT_TRUE(held(40));
    EXPECT_FALSE(st().inputLocked);
    open();
    EXPECT_EQ(label(), "rd");
}

// The application ends in the middle of an animation and the game is continued: the close-up
// comes back open, shows what the flags say, and input is on.
TEST_F(IconFixture, ContinuedDuringTheOpeningShowsTheRewards) {
    const auto best = solver::shortest(solver::pack(icon.start), solver::pack(icon.goal),
                                       solver::rotatorMoves(icon), turnK, unturnK);
    toGrid();
    for (const auto& m : best.path) turn(m.a + 1);
    // The last `turn` has waited out its own 500 ms, so this is the 500 ms pause plus 200 ms of
    // the opening animation.
    wait(700);  // into the opening animation
    ASSERT_GT(frame(), icon.gridFrame);
    run("background");
    run("restart");
    toMenu();
    tap("loadbtn");
    wait(1000);
    // No hotspot was tapped after the restart: the open close-up is restored from the saved state,
    // so `base` is valid again.
    ASSERT_EQ(MyVar.TopCount, hot);
    EXPECT_EQ(P()->currentLabel(), "end");
    EXPECT_FALSE(st().inputLocked);
    tap(base + ".pt1");
    EXPECT_TRUE(MyVar.dts1_taken);
}

TEST_F(TinFixture, ContinuedDuringASwapShowsTheStartLayout) {
    toGrid();
    swap(4, 5);
    pick(8);
    pick(13);
    // Stops half way through the second swap. The finished swap of 4 and 5 and this unfinished one
    // must both be gone after continuing.
    wait(200);
    run("background");
    run("restart");
    toMenu();
    tap("loadbtn");
    wait(1000);
    ASSERT_EQ(MyVar.TopCount, hot);
    EXPECT_EQ(P()->currentLabel(), std::string(tin.gridLabel));
    EXPECT_EQ(layout(), asVector(tin.start));
    EXPECT_FALSE(st().inputLocked);
    // Shows that the restored grid still works: in the start layout tile 8 holds 5 and tile 13
    // holds 2, so after the trade tile 8 shows 2.
    swap(8, 13);
    EXPECT_EQ(frame("m8"), 2);
}
