// Seeded random play on the virtual clock: taps anywhere and near whatever takes taps (items
// lying in close-ups among them), page and back buttons, background and front, restarts and
// Continue. After every quiet stretch of 15 s the rules that always hold are checked. Every
// step is a driver line, so a failing seed leaves a script that escape-drive replays.
#include <algorithm>
#include <fstream>
#include <random>
#include <set>

#include "game_fixture.h"
#include "host/lifecycle.h"

using game::MyVar;

namespace {

struct Target {
    std::string path;
    plat::Bounds b;
};

// Clips that take taps and can be seen, with where they lie on the stage.
void tappable(plat::Stage& st, plat::Clip& c, std::vector<Target>& out) {
    if (!c.visible || c.discarded()) return;
    if (c.hasHandlers() && c.mouseEnabled) {
        plat::Bounds b = c.stageBounds();
        if (!b.empty) out.push_back({st.pathOf(c), b});
    }
    if (!c.mouseChildren) return;
    for (size_t i = 0; i < c.numChildren(); ++i) tappable(st, *c.childAt(i), out);
}

}  // namespace

struct RandomPlay : GameFixture, ::testing::WithParamInterface<uint32_t> {
    std::mt19937 rng;
    std::vector<std::string> script;
    int lineNo = 0;

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    void line(const std::string& text) {
        script.push_back(text);
        drive::Result r = driver->line(text, ++lineNo);
        ASSERT_EQ(r.status, 0) << r.message;
        // OK in the exit dialog ends the application: a player starts it again.
        if (g().platform().lifecycle->quitRequested()) line("restart");
    }

    void tapAt(float x, float y) {
        x = std::clamp(x, 0.0f, static_cast<float>(st().width()));
        y = std::clamp(y, 0.0f, static_cast<float>(st().height()));
        const std::string tap = "tap " + std::to_string(static_cast<int>(x)) + " " +
                                std::to_string(static_cast<int>(y));
        line(tap);
        if (chance(0.15)) line(tap);  // a second tap at once
    }

    void tapNear(const std::string& path) {
        plat::Clip* c = clip(path);
        if (!c || !c->visible) return;
        plat::Bounds b = c->stageBounds();
        if (b.empty) return;
        tapAt((b.x0 + b.x1) / 2 + static_cast<float>(between(-12, 12)),
              (b.y0 + b.y1) / 2 + static_cast<float>(between(-12, 12)));
    }

    void event() {
        const int pick = between(0, 99);
        if (pick < 40) {
            std::vector<Target> ts;
            tappable(st(), st().root(), ts);
            if (ts.empty()) return;
            const Target& t = ts[static_cast<size_t>(between(0, static_cast<int>(ts.size()) - 1))];
            tapAt(t.b.x0 + static_cast<float>(between(0, 100)) / 100.0f * (t.b.x1 - t.b.x0),
                  t.b.y0 + static_cast<float>(between(0, 100)) / 100.0f * (t.b.y1 - t.b.y0));
        } else if (pick < 55) {
            tapAt(static_cast<float>(between(0, st().width())),
                  static_cast<float>(between(0, st().height())));
        } else if (pick < 63) {
            tapNear(chance(0.6) ? "pannals.mov_up1" : "pannals.mov_dwn");
        } else if (pick < 70) {
            tapNear("scene.Down_btn");
        } else if (pick < 78) {
            tapNear(chance(0.5) ? "Right_btn" : "Left_btn");
        } else if (pick < 82) {
            tapNear(chance(0.5) ? "mute_btn" : "mute_bg.cls");
        } else if (pick < 86) {
            line("background");
            if (chance(0.8)) {
                line("wait " + std::to_string(between(0, 3000)));
                line("foreground");
            }
        } else if (pick < 87) {
            if (chance(0.5)) line("restart");
        } else if (pick < 88) {
            line(chance(0.5) ? "key Back" : "key A");
        } else if (pick < 92) {
            tapNear(chance(0.5) ? "loadbtn" : "play_btn");
            tapNear("next_btn");
        } else if (pick < 96) {
            tapNear("scene.Down_btn");  // close-ups are where items lie
        } else {
            line("ticks " + std::to_string(between(1, 10)));
        }
    }

    std::string tail() const {
        std::string t;
        for (size_t i = script.size() > 40 ? script.size() - 40 : 0; i < script.size(); ++i)
            t += script[i] + "\n";
        return t;
    }

    // The rules, after 15 s with no input.
    void quietAndCheck(uint32_t seed) {
        line("wait 15000");
        std::vector<std::string> broken;
        if (st().inputLocked) broken.push_back("the input lock is on");
        const int frame = ads().currentFrame();
        if (inScene(frame)) {
            if (MyVar.lastFrame != frame)
                broken.push_back("scene " + std::to_string(frame) + " is shown but lastFrame is " +
                                 std::to_string(MyVar.lastFrame));
            const float y = clip("pannals.content")->y;
            if (y != 0 && y != -380 && y != -760 && y != -1140)
                broken.push_back("the inventory rests between pages at " + std::to_string(y));
            const plat::Clip& panel = *clip("mute_bg");
            const float want = ads().mutStart ? 0.0f : -650.0f;
            if (panel.y != want || panel.x != 0)
                broken.push_back("the settings panel rests at " + std::to_string(panel.y) +
                                 " while mutStart is " + (ads().mutStart ? "true" : "false"));
        }
        const auto& held = ads().array;
        if (held.size() > 22) broken.push_back(std::to_string(held.size()) + " items held");
        if (std::set<int32_t>(held.begin(), held.end()).size() != held.size())
            broken.push_back("an item is held twice");
        if (broken.empty()) return;
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("random-play-" + std::to_string(seed) + ".drive"))
                                     .string();
        std::ofstream saved(file);
        for (const auto& l : script) saved << l << "\n";
        std::string why;
        for (const auto& b : broken) why += "  " + b + "\n";
        FAIL() << "seed " << seed << ", after line " << lineNo << ":\n"
               << why << "the whole script: " << file << "\nits end:\n"
               << tail();
    }

    void play(uint32_t seed, int events) {
        rng.seed(seed);
        for (int i = 0; i < events; ++i) {
            event();
            if (HasFatalFailure()) return;
            line("wait " + std::to_string(between(0, chance(0.7) ? 400 : 1500)));
            if (chance(0.03)) quietAndCheck(seed);
            if (HasFatalFailure()) return;
        }
        quietAndCheck(seed);
    }
};

TEST_P(RandomPlay, RulesHoldAfterEveryQuietStretch) {
    play(GetParam(), 3000);
}

// Each seed is a case of its own (they run side by side); a seed that once found a fault
// stays here with it.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));
