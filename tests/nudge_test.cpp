// "Just a nudge": the third button of the hint offer and the next useful tap it shows.
#include <gtest/gtest.h>

#include "game/shell/ads.h"
#include "game_fixture.h"

namespace {

struct NudgeFixture : GameFixture {
    std::string label() { return ads().currentLabel(); }
    // Waits out an animation that holds the input lock (a pickup, a spot, a fade).
    void settle() {
        for (int k = 0; k < 200 && (st().inputLocked || ads().sceneChangeRunning()); ++k) wait(100);
    }
    // Asks for a nudge as a player does: the hint button, then "Just a nudge".
    std::string nudge() {
        settle();
        if (label() == "finalpages") return "";
        tap("walk_btn");
        tap("watch_vid.nudge_Btn");
        return ads().nudge.path();
    }
};

TEST_F(NudgeFixture, FollowingNudgesAloneEscapes) {
    run("dismiss ads");
    newGame();
    std::vector<std::string> trail;
    int empty = 0;
    for (int step = 0; step < 900 && label() != "finalpages"; ++step) {
        const std::string at = nudge();
        if (label() == "finalpages") break;
        if (at.empty()) {
            std::string all;
            for (const auto& t : trail) all += t + "\n";
            ASSERT_LT(++empty, 30) << "no nudge in " << label() << " after\n" << all;
            wait(500);
            continue;
        }
        trail.push_back(label() + ": " + at);
        tap(at);
        wait(300);
    }
    std::string last;
    for (size_t k = trail.size() > 30 ? trail.size() - 30 : 0; k < trail.size(); ++k)
        last += trail[k] + "\n";
    ASSERT_EQ(label(), "finalpages") << trail.size() << " nudges; the last ones:\n" << last;
}

}  // namespace
