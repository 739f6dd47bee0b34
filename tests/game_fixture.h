#pragma once
// A whole game on the virtual clock, over a store in a fresh temporary folder, driven as a
// player would (taps go through the hit test).
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "apps/drive/driver.h"
#include "backends/fake/test_audio.h"
#include "backends/fake/test_services.h"
#include "engine/stage.h"
#include "game/content/scene_map.h"
#include "game/game.h"
#include "game/state/my_var.h"

// A root frame that shows a scene of the scene map (the rest is outside play).
inline bool inScene(int frame) {
    return frame >= game::kFirstSceneFrame && frame <= game::kLastSceneFrame;
}

// A seed of a row's own, from its name: random taps drawn for one row stay the same when
// rows are added or moved.
inline uint32_t rowSeed(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

struct GameFixture : ::testing::Test {
    std::filesystem::path dir;
    std::ostringstream out;
    std::unique_ptr<drive::Driver> driver;

    void SetUp() override {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("escape-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        driver = std::make_unique<drive::Driver>(dir, out);
    }
    void TearDown() override {
        driver.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    game::Game& g() { return driver->game(); }
    game::Ads& ads() { return g().ads(); }
    plat::Stage& st() { return g().stage(); }
    plat::Clip* clip(const std::string& path) { return st().find(path); }
    plat::TestAudio& audio() { return static_cast<plat::TestAudio&>(*g().platform().audio); }

    // One driver line; fails the test on a script error.
    void run(const std::string& script) {
        std::istringstream in(script);
        drive::Result r = driver->run(in);
        ASSERT_EQ(r.status, 0) << r.message;
    }
    void wait(double ms) { st().advanceMs(ms); }
    void tap(const std::string& path) { run("tap " + path); }

    void toMenu() {
        wait(5000);
        st().advanceTicks(260);
        ASSERT_EQ(ads().currentLabel(), "playpage");
        // The splash leaves its full-screen advertisement over the menu.
        run("interstitial close");
    }
    // Menu -> Play -> instructions -> Next -> "main", with every fade finished.
    void newGame() {
        toMenu();
        tap("play_btn");
        wait(1000);
        ASSERT_EQ(ads().currentLabel(), "instrcutionpage");
        tap("next_btn");
        wait(1000);
        ASSERT_EQ(ads().currentLabel(), "main");
        ASSERT_FALSE(st().inputLocked);
    }
};
