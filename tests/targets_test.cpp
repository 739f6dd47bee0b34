// Targets a finger can land on: on every screen, each clip that takes taps and is not
// covered spans at least 56 x 56 stage pixels (44 CSS px on a phone held sideways, where the
// stage shows at 0.81 of its size), a tap anywhere on the Down button reaches it, and every
// text shown is at least 14 stage pixels high.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

#include "apps/drive/driver.h"
#include "engine/stage.h"
#include "game/content/art.h"
#include "game/game.h"

namespace fs = std::filesystem;
using plat::Clip;

namespace {

struct Targets : ::testing::Test {
    fs::path dir;
    std::ostringstream out;
    std::unique_ptr<drive::Driver> d;

    void SetUp() override {
        unsetenv("DISPLAY");
        fresh();
    }
    void TearDown() override {
        d.reset();
        if (!dir.empty()) fs::remove_all(dir);
    }
    // A new game over a new store.
    void fresh() {
        TearDown();
        std::random_device rd;
        dir = fs::temp_directory_path() / ("escape-targets-test-" + std::to_string(rd()));
        d = std::make_unique<drive::Driver>(dir, out);
    }
    void run(const std::string& script) {
        std::istringstream in(script);
        ASSERT_EQ(d->run(in).status, 0) << script << "\n" << out.str();
    }
    plat::Stage& stage() { return d->game().stage(); }

    bool within(const Clip* hit, const Clip& target) {
        for (const Clip* c = hit; c; c = c->parent())
            if (c == &target) return true;
        return false;
    }

    // Every clip with a press or click handler that is shown and that a tap at its centre
    // reaches (one under a cover is not a target for now).
    void collect(Clip& c, std::vector<Clip*>& found) {
        if (!c.visible || c.alpha <= 0) return;
        if (c.hasHandlers() && c.mouseEnabled) found.push_back(&c);
        if (!c.mouseChildren) return;
        for (size_t i = 0; i < c.numChildren(); ++i) collect(*c.childAt(i), found);
    }

    // Paths of the uncovered targets smaller than 56 x 56 on this screen, with their size.
    std::vector<std::string> smallTargets() {
        std::vector<Clip*> all;
        collect(stage().root(), all);
        std::vector<std::string> small;
        const bool locked = stage().inputLocked;
        stage().inputLocked = false;
        for (Clip* c : all) {
            plat::Bounds b = c->stageBounds();
            b.x0 = std::max(b.x0, 0.0f);
            b.y0 = std::max(b.y0, 0.0f);
            b.x1 = std::min(b.x1, static_cast<float>(stage().width()));
            b.y1 = std::min(b.y1, static_cast<float>(stage().height()));
            if (b.empty || b.x1 <= b.x0 || b.y1 <= b.y0) continue;
            if (!within(stage().hitTest({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}), *c)) continue;
            const float w = b.x1 - b.x0, h = b.y1 - b.y0;
            if (w < game::art::kMinTarget - 0.5f || h < game::art::kMinTarget - 0.5f)
                small.push_back(stage().pathOf(*c) + " " + std::to_string(static_cast<int>(w)) +
                                " x " + std::to_string(static_cast<int>(h)));
        }
        stage().inputLocked = locked;
        return small;
    }
};

constexpr const char* kToMenu = "wait 5000\nticks 250\ninterstitial close\n";
constexpr const char* kToMain =
    "wait 5000\nticks 250\ninterstitial close\ntap play_btn\nwait 1000\ntap next_btn\n"
    "wait 1500\n";

struct Screen {
    const char* what;
    std::string script;
};

// The screens a player meets, each reached from a new game.
std::vector<Screen> screens() {
    const std::string main = kToMain;
    return {
        {"menu", kToMenu},
        {"instructions", std::string(kToMenu) + "tap play_btn\nwait 1000\n"},
        {"a scene with items held", main + "give 3\nwait 1500\ngive 5\nwait 1500\n"},
        {"the inventory's second page",
         main + "give 3\nwait 1500\ntap pannals.mov_up1\nwait 1000\n"},
        {"a close-up open", main + "tap scene.dor.d1\nwait 1000\n"},
        {"a scene further on", main + "tap Right_btn\nwait 1500\ntap Right_btn\nwait 1500\n"},
        {"an item in the examine view", main + "give 26\nwait 1500\nitem 26\nwait 1000\n"},
        {"a code's card in the examine view", main + "give 39\nwait 1500\nitem 39\nwait 1000\n"},
        {"a lock's dials", main + "goto f8\nwait 500\ntap scene.dor.d2\nwait 1000\n"
                                  "tap scene.dor.m2.dc.puzzle1.mc\nwait 1000\n"},
        {"the settings panel", main + "tap mute_btn\nwait 1500\n"},
        {"the pause panel", main + "tap pause_btn\nwait 1500\n"},
        {"the hint offer", main + "tap walk_btn\nwait 1500\n"},
        {"the exit dialog", std::string(kToMenu) + "key Back\nwait 500\n"},
        {"the end screen", main + "goto finalpages\nwait 1500\n"},
    };
}

}  // namespace

TEST_F(Targets, EveryUncoveredTargetIsAtLeast56By56) {
    for (const Screen& s : screens()) {
        fresh();
        run(s.script);
        for (const std::string& t : smallTargets()) ADD_FAILURE() << s.what << ": " << t;
    }
}

// The status line lies over the bottom of the Down button: it must not take its taps.
TEST_F(Targets, ATapAnywhereOnTheDownButtonReachesIt) {
    run(kToMain);
    Clip* down = stage().find("Down_btn");
    ASSERT_NE(down, nullptr);
    ASSERT_TRUE(down->visible);
    const plat::Bounds b = down->stageBounds();
    EXPECT_GE(b.x1 - b.x0, game::art::kMinTarget);
    EXPECT_GE(b.y1 - b.y0, game::art::kMinTarget);
    for (float y = b.y0 + 1; y < b.y1; y += 4)
        for (float x = b.x0 + 1; x < b.x1; x += 4)
            EXPECT_TRUE(within(stage().hitTest({x, y}), *down)) << x << "," << y;
}

// Text is read on a phone held sideways, where the stage shows at 0.81 of its size: every text
// shown on every screen is at least 14 stage pixels high where it is drawn, the scales of the
// clips around it included.
TEST_F(Targets, EveryShownTextIsAtLeast14StagePixels) {
    std::vector<std::string> small;
    std::function<void(const Clip&, const std::string&)> walk = [&](const Clip& c,
                                                                    const std::string& what) {
        if (!c.visible || c.alpha <= 0) return;
        const plat::Affine m = c.stageMatrix();
        const float k = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        auto check = [&](const plat::Shape& t, const std::string& shown) {
            if (shown.empty() || t.size * k >= 14 - 0.01f) return;
            small.push_back(what + ": " + stage().pathOf(c) + " \"" + shown + "\" " +
                            std::to_string(t.size * k));
        };
        for (const plat::ArtRange& r : c.def().art)
            if (r.from <= c.currentFrame() && c.currentFrame() <= r.to)
                for (const plat::Shape& s : r.art)
                    if (s.kind == plat::ShapeKind::Text) check(s, s.text);
        if (c.def().textField) check(*c.def().textField, c.text.get());
        for (size_t i = 0; i < c.numChildren(); ++i) walk(*c.childAt(i), what);
    };
    for (const Screen& s : screens()) {
        fresh();
        run(s.script);
        walk(stage().root(), s.what);
    }
    for (const std::string& t : small) ADD_FAILURE() << t;
}
