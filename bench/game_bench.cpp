// Benchmarks: a tick and a full render of the busiest scene, the headless walk through the
// second chain of scenes, and saving / loading a full record.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "apps/drive/driver.h"
#include "backends/sdl/sdl_canvas.h"
#include "engine/stage.h"
#include "game/content/scene_map.h"
#include "game/game.h"
#include "game/state/my_var.h"
#include "host/store.h"

namespace fs = std::filesystem;

namespace {

fs::path tempDir() {
    std::random_device rd;
    return fs::temp_directory_path() / ("escape-bench-" + std::to_string(rd()));
}

void runLines(drive::Driver& d, const std::string& script) {
    std::istringstream in(script);
    d.run(in);
}

const char* kToMain =
    "wait 5000\nticks 250\ninterstitial close\ntap play_btn\nwait 1000\ntap next_btn\nwait 1000\n";

// A game in "main" with all 22 slots filled.
struct FullInventory {
    fs::path dir = tempDir();
    std::ostringstream out;
    drive::Driver d{dir, out};
    FullInventory() {
        runLines(d, kToMain);
        for (int n = 1; n <= 22; ++n) runLines(d, "give " + std::to_string(n) + "\nwait 1400\n");
    }
    ~FullInventory() { fs::remove_all(dir); }
};

// What the picture cache holds after the frames, and how many pictures each frame had to
// rasterise (none, once the scene's pictures fit the cache).
void pictureCounters(benchmark::State& state, plat::OffscreenTarget& target, uint64_t before) {
    const plat::PictureCache& c = target.canvas().pictureCache();
    state.counters["cache_MB"] = static_cast<double>(c.bytes()) / (1024.0 * 1024.0);
    state.counters["pictures"] = static_cast<double>(c.count());
    state.counters["rasterised_per_frame"] = benchmark::Counter(
        static_cast<double>(c.rasterised() - before), benchmark::Counter::kAvgIterations);
}

// "f4" holds the most close-ups; with a full inventory it is the busiest scene.
struct Busy : FullInventory {
    Busy() {
        runLines(d, "goto f4\n");
        // Something must want the tick, as sparkles do during a fly-in; otherwise an idle
        // stage skips its ticks altogether.
        plat::Stage& st = d.game().stage();
        st.onTick(st.root(), "bench", [](plat::Clip&) {});
    }
};

void BM_TickBusiestScene(benchmark::State& state) {
    Busy b;
    plat::Stage& st = b.d.game().stage();
    for (auto _ : state) st.advanceTicks(1);
}
BENCHMARK(BM_TickBusiestScene);

void BM_RenderBusiestScene(benchmark::State& state) {
    Busy b;
    plat::Stage& st = b.d.game().stage();
    plat::OffscreenTarget target(st.width(), st.height());
    st.render(target.canvas());
    const uint64_t before = target.canvas().pictureCache().rasterised();
    for (auto _ : state) st.render(target.canvas());
    pictureCounters(state, target, before);
}
BENCHMARK(BM_RenderBusiestScene)->Unit(benchmark::kMicrosecond);

// The same, drawn whole at twice the stage size, as a 1600 x 960 window draws it.
void BM_RenderBusiestScene2x(benchmark::State& state) {
    Busy b;
    plat::Stage& st = b.d.game().stage();
    plat::OffscreenTarget target(st.width(), st.height(), 2);
    st.render(target.canvas());
    const uint64_t before = target.canvas().pictureCache().rasterised();
    for (auto _ : state) st.render(target.canvas());
    pictureCounters(state, target, before);
}
BENCHMARK(BM_RenderBusiestScene2x)->Unit(benchmark::kMicrosecond);

// Every scene with a full inventory, at the stage's scale and at twice it (the second
// argument, in halves): which one is the busiest.
void BM_RenderScene(benchmark::State& state) {
    const game::SceneLink& scene = game::kSceneMap.at(static_cast<size_t>(state.range(0)));
    FullInventory s;
    runLines(s.d, "goto " + std::string(scene.label) + "\n");
    plat::Stage& st = s.d.game().stage();
    plat::OffscreenTarget target(st.width(), st.height(),
                                 static_cast<float>(state.range(1)) / 2.0f);
    state.SetLabel(std::string(scene.label));
    st.render(target.canvas());
    const uint64_t before = target.canvas().pictureCache().rasterised();
    for (auto _ : state) st.render(target.canvas());
    pictureCounters(state, target, before);
}
BENCHMARK(BM_RenderScene)
    ->ArgsProduct({benchmark::CreateDenseRange(0, game::kSceneMap.size() - 1, 1), {2, 4}})
    ->Unit(benchmark::kMicrosecond);

void BM_WalkMenuToSecondChain(benchmark::State& state) {
    for (auto _ : state) {
        fs::path dir = tempDir();
        std::ostringstream out;
        drive::Driver d(dir, out);
        runLines(d, kToMain);
        // main -> f4 -> f5 -> f8 -> f7 -> f6
        runLines(d,
                 "tap Right_btn\nwait 800\ntap Right_btn\nwait 800\ntap Right_btn\nwait 800\n"
                 "tap Right_btn\nwait 800\ntap Right_btn\nwait 800\n");
        benchmark::DoNotOptimize(d.game().ads().currentFrame());
        fs::remove_all(dir);
    }
}
BENCHMARK(BM_WalkMenuToSecondChain)->Unit(benchmark::kMillisecond);

void BM_SaveWithFlush(benchmark::State& state) {
    FullInventory s;
    for (auto _ : state) s.d.game().ads().saveFun();
    state.counters["record_bytes"] = static_cast<double>(game::MyVar.so->size());
}
BENCHMARK(BM_SaveWithFlush)->Unit(benchmark::kMicrosecond);

void BM_LoadFullRecord(benchmark::State& state) {
    FullInventory s;
    s.d.game().ads().saveFun();
    for (auto _ : state) benchmark::DoNotOptimize(s.d.game().ads().loadFun());
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
