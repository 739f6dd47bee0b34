/*
 * Drives a game from the spot table: a row of the table says where its spot lies, and reach()
 * turns that into taps and returns the clip path to tap next. leave() is its counterpart and
 * closes whatever reach() opened. The other helpers hold, select or examine an item and edit a
 * scene's hotspot list. They share the driver, which fresh() replaces together with the running
 * game, and the global MyVar, which some of them write directly.
 */
#pragma once
// A game reached through the scenes as a player reaches it: holders of spots, items held
// and selected, close-ups opened and closed.
#include <algorithm>

#include "game/content/scenes.h"
#include "game/content/spots.h"
#include "game/scenes/spot_kit.h"
#include "game_fixture.h"

using game::Holder;
using game::MyVar;
using game::UseSpot;

struct SpotsFixture : GameFixture {
    void fresh() {
        driver = std::make_unique<drive::Driver>(dir, out);
        newGame();
    }
    bool holds(int item) {
        const auto& a = ads().array;
        return std::find(a.begin(), a.end(), item) != a.end();
    }
    void hold(int item) {
        if (holds(item)) return;
        run("give " + std::to_string(item));
        wait(1500);
    }
    std::string md(int item) { return "pannals.content.md" + std::to_string(item); }
    void select(int item) {
        hold(item);
        // Frame 2 is the selected look, so an item already selected is not tapped a second time.
        if (clip(md(item))->currentFrame() != 2) tap(md(item));
        ASSERT_EQ(clip(md(item))->currentFrame(), 2);
    }
    bool listed(const std::string& scene, int k) {
        for (const auto& sc : game::sceneTable())
            if (sc.label == scene) {
                // Entry 0 is passed over, so a number found only there does not count as listed.
                const plat::List& l = MyVar.marr(sc.controller.list);
                for (size_t i = 1; i < l.size(); ++i)
                    if (l[i].asInt() == k) return true;
            }
        return false;
    }
    void list(const std::string& scene, int k) {
        for (const auto& sc : game::sceneTable())
            if (sc.label == scene && !listed(scene, k))
                MyVar.marr(sc.controller.list).emplace_back(int32_t{k});
    }
    // Enters the scene afresh, even when it is the one shown.
    void enter(const std::string& scene) {
        // The detour goes through f8, or through f7 when f8 itself is wanted, so the scene is left
        // before it is entered.
        run("goto " + std::string(scene == "f8" ? "f7" : "f8"));
        run("goto " + scene);
    }
    void openCloseup(const std::string& scene, int k) {
        // The hotspot is listed before the scene is entered; a failed check at the end returns
        // from this helper only, and the caller runs on.
        list(scene, k);
        enter(scene);
        tap("scene.dor.d" + std::to_string(k));
        wait(300);
        ASSERT_EQ(MyVar.TopCount, k);
    }
    void closeCloseup() {
        tap("scene.Down_btn");
        wait(400);
    }
    void examine(int item) {
        hold(item);
        // Frame 1 is the closed panel; any other view is closed first.
        if (clip("panel")->currentFrame() != 1) tap("panel.close_btn");
        run("item " + std::to_string(item));  // pages to it first: taps before may have paged
        ASSERT_GT(clip("panel")->currentFrame(), 1);
    }
    // Shows the spot's holder and gives the path of the spot clip.
    std::string reach(const UseSpot& r) {
        const std::string scene(r.at.scene), name(r.name);
        switch (r.at.in) {
            case Holder::Closeup:
                openCloseup(scene, r.at.n);
                return "scene.dor.m" + std::to_string(r.at.n) + ".dc." + name;
            case Holder::SceneLook:
                enter(scene);
                return "scene.dor.m" + std::to_string(r.at.n) + "." + name;
            case Holder::Examine:
                examine(r.at.item);
                return "panel." + name;
            case Holder::SpotEnd:
                // With all three slots filled the view of item 26 opens on its finished frame,
                // where the nested spot lies.
                MyVar.p1_hitted = MyVar.p2_hitted = MyVar.p3_hitted = true;
                examine(26);
                return "panel." + std::string(r.at.spot) + "." + name;
            default:
                return "";
        }
    }
    void leave(const UseSpot& r) {
        switch (r.at.in) {
            case Holder::Closeup:
                closeCloseup();
                break;
            case Holder::SceneLook:
                break;
            default:
                tap("panel.close_btn");
                break;
        }
    }
    int lastFrame(const UseSpot& r) {
        if (r.last) return r.last;
        // Slots fill in any order on one frame and count as one wait, giving frame 2; three
        // ordered steps wait on frames 1 to 3 and finish on 4.
        const int waits = r.steps.front().slot || r.demo ? 1 : static_cast<int>(r.steps.size());
        return waits + 1;
    }
    // The process ends and a new one continues the saved game from the menu.
    void continueGame() {
        run("restart");
        toMenu();
        ASSERT_TRUE(clip("loadbtn")->visible);
        tap("loadbtn");
    }
};
