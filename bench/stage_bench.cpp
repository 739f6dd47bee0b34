// The engine alone on a synthetic stage of N small outlined rectangles: a whole frame, a
// frame where one clip moved, a frame where nothing changed, and a tick. The frames go to a
// kept picture in memory drawn by SDL's software renderer, as the window's are.
#include <benchmark/benchmark.h>

#include <memory>

#include "backends/sdl/sdl_canvas.h"
#include "engine/stage.h"

namespace {

struct Synthetic {
    plat::Library lib;
    std::unique_ptr<plat::Stage> st;
    plat::Clip* moving = nullptr;

    explicit Synthetic(int n) {
        plat::ClipDef box;
        box.name = "box";
        plat::Shape r;
        r.kind = plat::ShapeKind::Rect;
        r.w = 6;
        r.h = 4;
        r.fill = {200, 180, 90, 255};
        r.stroke = {30, 30, 30, 255};
        r.strokeW = 1;
        box.art.push_back({1, 1, {r}});
        lib.add(std::move(box));
        plat::ClipDef root;
        root.name = "root";
        lib.add(std::move(root));
        st = std::make_unique<plat::Stage>(lib, "root");
        st->start();
        // A grid over the whole stage, as many columns as fit the count.
        int cols = 1;
        while (cols * cols * 5 < n * 3) ++cols;
        const float dx = 800.0f / static_cast<float>(cols);
        const float dy = 480.0f / static_cast<float>((n + cols - 1) / cols);
        for (int i = 0; i < n; ++i) {
            plat::Clip& c = st->root().addChild("box");
            c.x = static_cast<float>(i % cols) * dx;
            c.y = static_cast<float>(i / cols) * dy;
        }
        moving = st->root().childAt(static_cast<size_t>(n / 2));
    }
};

void BM_SyntheticFullRender(benchmark::State& state) {
    Synthetic s(static_cast<int>(state.range(0)));
    plat::OffscreenTarget target(800, 480);
    for (auto _ : state) s.st->render(target.canvas());
}
BENCHMARK(BM_SyntheticFullRender)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SyntheticOneClipMoving(benchmark::State& state) {
    Synthetic s(static_cast<int>(state.range(0)));
    plat::OffscreenTarget target(800, 480);
    target.canvas().setRetained(true);
    s.st->render(target.canvas());
    float x0 = s.moving->x;
    bool out = false;
    for (auto _ : state) {
        s.moving->x = out ? x0 : x0 + 3;
        out = !out;
        s.st->render(target.canvas());
    }
}
BENCHMARK(BM_SyntheticOneClipMoving)->Arg(100)->Arg(1000)->Arg(10000);

void BM_SyntheticResting(benchmark::State& state) {
    Synthetic s(static_cast<int>(state.range(0)));
    plat::OffscreenTarget target(800, 480);
    target.canvas().setRetained(true);
    s.st->render(target.canvas());
    for (auto _ : state) s.st->render(target.canvas());
}
BENCHMARK(BM_SyntheticResting)->Arg(100)->Arg(1000)->Arg(10000);

void BM_SyntheticTick(benchmark::State& state) {
    Synthetic s(static_cast<int>(state.range(0)));
    // Something must want the tick, or an idle stage skips it.
    s.st->onTick(s.st->root(), "bench", [](plat::Clip&) {});
    for (auto _ : state) s.st->advanceTicks(1);
}
BENCHMARK(BM_SyntheticTick)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
