// Redrawing only what changed must leave the same picture as drawing everything: a game is
// played step by step into one kept picture, and after every step it is compared pixel for
// pixel with a whole frame drawn afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "apps/drive/driver.h"
#include "backends/sdl/sdl_canvas.h"
#include "engine/stage.h"
#include "game/game.h"

namespace fs = std::filesystem;

namespace {

int differingPixels(plat::OffscreenTarget& a, plat::OffscreenTarget& b, int w, int h) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

}  // namespace

TEST(KeptPicture, EveryStepLooksAsIfDrawnWhole) {
    unsetenv("DISPLAY");
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("escape-redraw-test-" + std::to_string(rd()));
    std::ostringstream out;
    drive::Driver d(dir, out);
    plat::Stage& st = d.game().stage();
    plat::OffscreenTarget kept(st.width(), st.height());
    kept.canvas().setRetained(true);
    st.render(kept.canvas());

    // Fades, the splash, the play clock ticking, scene changes, items flying into the
    // panel and selected with their glow, a close-up growing and closing.
    const char* steps[] = {
        "wait 2000",          "wait 3000\nticks 250",
        "interstitial close", "tap play_btn",
        "wait 300",           "wait 700",
        "tap next_btn",       "wait 1000",
        "wait 1000",          "give 3",
        "wait 200",           "wait 1200",
        "give 5\nwait 1400",  "tap 760 90",
        "wait 100",           "tap Right_btn",
        "wait 400",           "wait 400",
        "tap scene.dor.d1",   "wait 150",
        "wait 450",           "tap scene.Down_btn",
        "wait 300",           "wait 1000",
    };
    int partial = 0;
    for (const char* step : steps) {
        std::istringstream script(step);
        ASSERT_EQ(d.run(script).status, 0) << step << "\n" << out.str();
        st.render(kept.canvas());
        const plat::Bounds& r = st.redrawn();
        partial += !r.empty &&
                   (r.x1 - r.x0) * (r.y1 - r.y0) < static_cast<float>(st.width() * st.height());
        plat::OffscreenTarget whole(st.width(), st.height());
        st.render(whole.canvas());
        EXPECT_EQ(differingPixels(kept, whole, st.width(), st.height()), 0) << "after " << step;
        // The whole frame went to another canvas; the kept one catches up on the next step.
        st.render(kept.canvas());
    }
    EXPECT_GT(partial, 3) << "the steps should mostly redraw a part";
    fs::remove_all(dir);
}
