// "Just a nudge": the third button of the hint offer and the next useful tap it shows.
#include "game/services/nudge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "game/content/locks.h"
#include "game/content/puzzles.h"
#include "game/content/spots.h"
#include "game/puzzles/lock.h"
#include "game/services/grid_search.h"
#include "game/shell/ads.h"
#include "game_fixture.h"
#include "grid_solver.h"

namespace {

using game::Flag;
using game::MyVar;

struct NudgeFixture : GameFixture {
    std::string label() { return ads().currentLabel(); }
    // Waits out an animation that holds the input lock, or a room's fade.
    void settle() {
        for (int k = 0; k < 200 && (st().inputLocked || ads().sceneChangeRunning()); ++k) wait(100);
    }
    // Asks for a nudge as a player does: the hint button, then "Just a nudge".
    std::string nudge() {
        settle();
        if (label() == "finalpages") return "";
        tap("walk_btn");
        tap("watch_vid.nudge_Btn");
        return ads().nudge->path();
    }
    void give(int item) {
        run("give " + std::to_string(item));
        settle();
    }
    void act(const std::string& path) {
        tap(path);
        settle();
    }
    void enter(const std::string& scene) {
        run("goto " + scene);
        settle();
    }
};

// ---- the whole game by nudges alone ----

// What a tap can change, as one text: every clip's frame, visibility, place and pick glow (the
// sparkles, the nudge's own glow and the texts, which change by themselves, left out), and the
// presses a sequence lock has taken so far.
void look(const plat::Clip& c, std::string& out) {
    const std::string& def = c.def().name;
    if (def == "Star" || def.rfind("NudgeGlow", 0) == 0) return;
    out += c.name() + ":" + std::to_string(c.currentFrame()) + (c.visible ? "v" : "h") +
           std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y)) +
           (c.glow.get() ? "g" : "");
    if (const auto* l = const_cast<plat::Clip&>(c).as<game::Lock>()) out += "[" + l->str + "]";
    out += "(";
    for (size_t i = 0; i < c.numChildren(); ++i) look(*c.childAt(i), out);
    out += ")";
}

// The path ends in the clip `prefix` followed by a number (a grid's rotator or tile).
bool numbered(const std::string& path, const std::string& prefix) {
    const size_t at = path.rfind(prefix);
    return at != std::string::npos && at + prefix.size() < path.size() &&
           std::isdigit(static_cast<unsigned char>(path[at + prefix.size()]));
}

TEST_F(NudgeFixture, FollowingNudgesAloneEscapes) {
    run("dismiss ads");
    newGame();
    std::vector<std::string> trail;
    int empty = 0, turns = 0, swaps = 0;
    const std::string rotator = std::string(game::iconPuzzle().name) + ".r";
    const std::string tile = std::string(game::tinPuzzle().name) + ".m";
    for (int step = 0; step < 900 && label() != "finalpages"; ++step) {
        const std::string at = nudge();
        if (label() == "finalpages") break;
        if (at.empty()) {
            // Only while something settles (a note's reveal, a swap): never for long.
            ASSERT_LT(++empty, 24)
                << "no nudge in " << label() << " after " << (trail.empty() ? "" : trail.back());
            wait(500);
            continue;
        }
        empty = 0;
        trail.push_back(label() + ": " + at);
        turns += numbered(at, rotator);
        swaps += numbered(at, tile);
        std::string before, after;
        look(ads(), before);
        tap(at);
        wait(300);
        settle();
        look(ads(), after);
        // Never a tap that does nothing.
        ASSERT_NE(before, after) << label() << ": " << at;
    }
    std::string last;
    for (size_t k = trail.size() > 30 ? trail.size() - 30 : 0; k < trail.size(); ++k)
        last += trail[k] + "\n";
    ASSERT_EQ(label(), "finalpages") << trail.size() << " nudges; the last ones:\n" << last;
    // Each grid solved along a shortest solution (a swap is two picks).
    const auto& icon = game::iconPuzzle();
    const auto& tin = game::tinPuzzle();
    EXPECT_EQ(turns,
              solver::shortest(
                  solver::pack(icon.start), solver::pack(icon.goal), solver::rotatorMoves(icon),
                  [&](solver::State s, solver::Move m) { return solver::turn(icon, s, m.a); },
                  [&](solver::State s, solver::Move m) {
                      for (int k = 0; k < 3; ++k) s = solver::turn(icon, s, m.a);
                      return s;
                  })
                  .length);
    EXPECT_EQ(
        swaps,
        2 * solver::shortest(
                solver::pack(tin.start), solver::pack(tin.goal), solver::swapMoves(tin),
                [](solver::State s, solver::Move m) { return solver::swapTiles(s, m.a, m.b); },
                [](solver::State s, solver::Move m) { return solver::swapTiles(s, m.a, m.b); })
                .length);
}

// ---- what a nudge points at ----

// Every flag the rows can set, set: a game with nothing left to do.
void finishEverything() {
    auto set = [](Flag f) {
        if (f) MyVar.*f = true;
    };
    for (const auto& p : game::pickups()) set(p.taken), set(p.clueSeen);
    for (const auto& c : game::clues()) set(c.seen);
    for (const auto& s : game::useSpots()) {
        for (const auto& st : s.steps) set(st.flag);
        for (const auto& r : s.rewards) set(r.taken);
    }
    for (const auto& l : game::lockTable()) {
        set(l.solved), set(l.opened);
        for (const auto& r : l.rewards) set(r.taken);
    }
    auto grid = [&](const auto& g) {
        set(g.solved), set(g.opened);
        for (const auto& e : g.slots.entries) set(e.flag);
        for (const auto& r : g.rewards) set(r.taken);
    };
    grid(game::iconPuzzle());
    grid(game::tinPuzzle());
    for (const auto& u : game::fireCloseup().uses)
        for (const auto& e : u.entries) set(e.flag);
    set(game::fireCloseup().pickup.taken);
    set(game::flowerGame().done);
    set(game::flowerGame().rewardTaken);
}

TEST_F(NudgeFixture, PointsAtTheNextUsefulClip) {
    struct Case {
        const char* what;
        std::function<void(NudgeFixture&)> setUp;
        const char* expected;
        // A step on the way to another room names the room its goal lies in.
        const char* room = "";
    };
    const Case cases[] = {
        {"a new game: the hotspot of the nearest close-up", [](NudgeFixture&) {}, "scene.dor.d2"},
        {"a pickup in the open close-up", [](NudgeFixture& t) { t.act("scene.dor.d2"); },
         "scene.dor.m2.dc.roap_taken.pt1"},
        {"an item to use: first the item in the panel",
         [](NudgeFixture& t) {
             t.give(2);
             t.enter("f7");
             t.act("scene.dor.d4");
         },
         "pannals.content.md2"},
        {"then, with it selected, the spot",
         [](NudgeFixture& t) {
             t.give(2);
             t.enter("f7");
             t.act("scene.dor.d4");
             t.run("item 2");
             t.settle();
         },
         "scene.dor.m4.dc.key1_hitted.mc2"},
        {"an item on a later page: the page button",
         [](NudgeFixture& t) {
             t.give(2);
             for (int n : {3, 12, 16, 17, 18}) t.give(n);
             t.give(28);  // item 2 now lies on the seventh slot
             t.enter("f7");
             t.act("scene.dor.d4");
         },
         "pannals.mov_up1"},
        {"a lock whose condition holds: its cover",
         [](NudgeFixture& t) {
             MyVar.seen_1 = true;
             t.enter("f8");
             t.act("scene.dor.d2");
         },
         "scene.dor.m2.dc.puzzle1.mc"},
        {"the next dial short of its number",
         [](NudgeFixture& t) {
             MyVar.seen_1 = true;
             t.enter("f8");
             t.act("scene.dor.d2");
             t.act("scene.dor.m2.dc.puzzle1.mc");
             for (int k = 0; k < game::lockRow(1)->solution[0] - 1; ++k)
                 t.act("scene.dor.m2.dc.puzzle1.d1");
         },
         "scene.dor.m2.dc.puzzle1.d2"},
        {"a dial turned past its number: Back, as only a fresh close-up turns it back",
         [](NudgeFixture& t) {
             MyVar.seen_1 = true;
             t.enter("f8");
             t.act("scene.dor.d2");
             t.act("scene.dor.m2.dc.puzzle1.mc");
             for (int k = 0; k < game::lockRow(1)->solution[0]; ++k)
                 t.act("scene.dor.m2.dc.puzzle1.d1");
         },
         "scene.Down_btn"},
        {"a lock whose condition does not hold: never its dials",
         [](NudgeFixture& t) {
             t.enter("f8");
             t.act("scene.dor.d2");
         },
         "scene.Down_btn"},
        {"an examine view with its own step",
         [](NudgeFixture& t) {
             t.give(11);
             t.run("item 11");
             t.settle();
         },
         "panel.open4.mc2"},
        {"an examine view with nothing left in it: Close",
         [](NudgeFixture& t) {
             t.give(11);
             MyVar.open4 = true;
             t.run("item 11");
             t.settle();
         },
         "panel.close_btn"},
        {"the flower game: one flower at a time",
         [](NudgeFixture& t) {
             t.enter("f10");
             t.act("scene.flower.d1");
             t.settle();
         },
         "scene.flower.d2"},
        {"the one thing left lies three rooms to the left",
         [](NudgeFixture& t) {
             finishEverything();
             MyVar.o1_hitted = false;
             t.give(29);
         },
         "Left_btn", "Go to the Garden gate"},
        {"and one room to the right of the Library",
         [](NudgeFixture& t) {
             finishEverything();
             MyVar.o1_hitted = false;
             t.give(29);
             t.enter("f2");
         },
         "Right_btn", "Go to the Garden gate"},
        {"from a close-up, Back on the way there",
         [](NudgeFixture& t) {
             finishEverything();
             MyVar.o1_hitted = false;
             t.give(29);
             t.act("scene.dor.d2");
         },
         "scene.Down_btn", "Go to the Garden gate"},
        {"nothing left to do: nothing glows", [](NudgeFixture&) { finishEverything(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        newGame();
        c.setUp(*this);
        settle();
        EXPECT_EQ(nudge(), c.expected);
        plat::Clip* room = clip("nudgeGlow.room");
        EXPECT_EQ(room ? room->text.get() : std::string(), c.room);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// ---- the glow: three seconds, no taps, gone with its screen ----

TEST_F(NudgeFixture, TheGlowLastsThreeSecondsTakesNoTapsAndGoesWithItsScreen) {
    newGame();
    ASSERT_EQ(nudge(), "scene.dor.d2");
    EXPECT_FALSE(clip("watch_vid")->visible);
    EXPECT_FALSE(MyVar.Hint_clicked);
    wait(2900);
    EXPECT_EQ(ads().nudge->path(), "scene.dor.d2");
    wait(200);
    EXPECT_EQ(ads().nudge->path(), "") << "gone after three seconds";
    EXPECT_EQ(clip("nudgeGlow"), nullptr);

    // A tap on the glowing thing reaches it, and the glow goes with the close-up's opening.
    ASSERT_EQ(nudge(), "scene.dor.d2");
    const plat::Bounds b = clip("scene.dor.d2")->stageBounds();
    std::ostringstream where;
    where << "hit " << (b.x0 + b.x1) / 2 << " " << (b.y0 + b.y1) / 2;
    out.str("");
    run(where.str());
    EXPECT_NE(out.str().find("scene.dor.d2"), std::string::npos) << out.str();
    tap("scene.dor.d2");
    settle();
    EXPECT_EQ(MyVar.TopCount, 2);
    EXPECT_EQ(ads().nudge->path(), "");

    // A second nudge replaces the first: one glow at a time.
    ASSERT_EQ(nudge(), "scene.dor.m2.dc.roap_taken.pt1");
    ASSERT_EQ(nudge(), "scene.dor.m2.dc.roap_taken.pt1");
    size_t glows = 0;
    for (size_t i = 0; i < ads().numChildren(); ++i)
        glows += ads().childAt(i)->name() == "nudgeGlow";
    EXPECT_EQ(glows, 1u);

    // The screen changes under a glow: gone with it.
    act("scene.Down_btn");
    ASSERT_EQ(nudge(), "scene.dor.d2");
    act("Right_btn");
    EXPECT_EQ(label(), "f4");
    EXPECT_EQ(ads().nudge->path(), "");
}

TEST_F(NudgeFixture, BackgroundAndRestartTakeTheGlowAndTheRecordKnowsNothingOfIt) {
    newGame();
    ASSERT_EQ(nudge(), "scene.dor.d2");
    run("background");
    EXPECT_EQ(ads().nudge->path(), "");
    run("foreground");
    EXPECT_EQ(ads().nudge->path(), "") << "a glow does not come back with the game";

    ASSERT_EQ(nudge(), "scene.dor.d2");
    run("restart");
    EXPECT_EQ(ads().nudge->path(), "");

    // The same play, once with "No thanks" and once with "Just a nudge" and its glow running
    // through a save: the records are the same, byte for byte.
    auto play = [this](const char* button) {
        TearDown();
        SetUp();
        newGame();
        tap("walk_btn");
        tap(std::string("watch_vid.") + button);
        tap("scene.dor.d2");
        wait(1000);
        run("background");
        std::ifstream f(dir / "vestrake.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string declined = play("vidNo_Btn");
    const std::string nudged = play("nudge_Btn");
    ASSERT_FALSE(declined.empty());
    EXPECT_EQ(declined, nudged);
}

// ---- a player who does other things between nudges ----

// Clips that take taps and can be seen.
void takers(plat::Stage& st, plat::Clip& c, std::vector<std::string>& out) {
    if (!c.visible || c.discarded()) return;
    if (c.hasHandlers() && c.mouseEnabled && !c.stageBounds().empty) out.push_back(st.pathOf(c));
    if (!c.mouseChildren) return;
    for (size_t i = 0; i < c.numChildren(); ++i) takers(st, *c.childAt(i), out);
}

// Random taps (during animations too), waits, background and restarts between nudges taken
// or not: whatever a nudge names takes a tap there and then.
TEST_F(NudgeFixture, WhatANudgeNamesAlwaysTakesTheTap) {
    for (uint32_t seed : {7u, 19u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        std::mt19937 rng(seed);
        auto chance = [&rng](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
        run("dismiss ads");
        newGame();
        int named = 0;
        for (int step = 0; step < 400 && label() != "finalpages"; ++step) {
            if (chance(0.5) && clip("walk_btn") && !st().inputLocked) {
                tap("walk_btn");
                if (clip("watch_vid")->visible) tap("watch_vid.nudge_Btn");
                const std::string at = ads().nudge->path();
                if (!at.empty()) {
                    ++named;
                    plat::Clip* c = clip(at);
                    ASSERT_NE(c, nullptr) << at;
                    EXPECT_TRUE(c->hasHandlers()) << at;
                    const plat::Bounds b = c->stageBounds();
                    plat::Clip* hit = st().hitTest({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2});
                    while (hit && hit != c) hit = hit->parent();
                    EXPECT_EQ(hit, c) << at << " is covered";
                    if (chance(0.8)) tap(at);
                }
            } else if (chance(0.7)) {
                std::vector<std::string> all;
                takers(st(), ads(), all);
                plat::Clip* c = all.empty() ? nullptr : clip(all[rng() % all.size()]);
                if (c) {
                    const plat::Bounds b = c->stageBounds();
                    const int x = std::clamp(static_cast<int>((b.x0 + b.x1) / 2), 0, 800);
                    const int y = std::clamp(static_cast<int>((b.y0 + b.y1) / 2), 0, 480);
                    run("tap " + std::to_string(x) + " " + std::to_string(y));
                }
            } else if (chance(0.5)) {
                wait(static_cast<double>(rng() % 1500));
            } else if (chance(0.7)) {
                run("background");
                EXPECT_EQ(ads().nudge->path(), "");
                run("foreground");
            } else {
                run("restart");
                toMenu();
                if (clip("loadbtn")->visible) {
                    tap("loadbtn");
                    wait(1000);
                } else {
                    newGame();
                }
            }
            if (chance(0.5)) wait(static_cast<double>(rng() % 400));
        }
        EXPECT_GT(named, 20);
    }
}

// ---- the grid search ----

TEST(GridSearch, FindsALeastMovePathOrNone) {
    // Four tiles in a row, images 3 bits each; moves swap neighbours (0: 1-2, 1: 2-3, 2: 3-4).
    auto swap = [](game::Layout s, int i) {
        const int a = 3 * i, b = 3 * (i + 1);
        const game::Layout ia = (s >> a) & 7, ib = (s >> b) & 7;
        s &= ~((game::Layout{7} << a) | (game::Layout{7} << b));
        return s | (ib << a) | (ia << b);
    };
    auto pack = [](std::vector<int> v) {
        game::Layout s = 0;
        for (size_t i = 0; i < v.size(); ++i) s |= static_cast<game::Layout>(v[i]) << (3 * i);
        return s;
    };
    struct Case {
        std::vector<int> from, to;
        std::vector<int> path;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 4}, {}},
        {{2, 1, 3, 4}, {1, 2, 3, 4}, {0}},
        {{4, 1, 2, 3}, {1, 2, 3, 4}, {0, 1, 2}},
        {{4, 3, 2, 1}, {1, 2, 3, 4}, {}},  // checked by length below: 6 moves
    };
    for (const Case& c : cases) {
        const auto path = game::shortestMoves(pack(c.from), pack(c.to), 3, swap, swap);
        game::Layout s = pack(c.from);
        for (int m : path) s = swap(s, m);
        if (c.from == std::vector<int>{4, 3, 2, 1}) {
            EXPECT_EQ(path.size(), 6u);  // a reversal of four takes six neighbour swaps
            EXPECT_EQ(s, pack(c.to));
        } else {
            EXPECT_EQ(path, c.path);
        }
    }
    // Images that no move can bring: no path.
    EXPECT_TRUE(game::shortestMoves(pack({1, 1, 2, 2}), pack({1, 2, 3, 3}), 3, swap, swap).empty());
}

}  // namespace
