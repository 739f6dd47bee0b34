// The desktop front-end: a resizable SDL window showing the stretched stage, fed with real
// time, pointer presses and the window's life-cycle events.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "apps/desktop/window_events.h"
#include "apps/host_loop.h"
#include "apps/platforms.h"
#include "backends/sdl/lifecycle.h"
#include "backends/sdl/network.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_window.h"
#include "game/library.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures are rasterised into buffers of megabytes that live for a moment. Left to
    // itself, glibc raises its mapping threshold past them once the first is freed, then
    // serves the next ones from the heap and keeps what they leave; with the threshold fixed
    // each goes back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // For timing the start-up: the program ends once its first frame is on the screen.
    bool quitAfterFirstFrame = false;
    bool accelerated = false, software = false;
    const char* usage = "usage: escape [--accelerated | --software] [--quit-after-first-frame]\n";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quit-after-first-frame") == 0) {
            quitAfterFirstFrame = true;
        } else if (std::strcmp(argv[i], "--accelerated") == 0) {
            accelerated = true;
        } else if (std::strcmp(argv[i], "--software") == 0) {
            software = true;
        } else {
            std::fprintf(stderr, "escape: unknown option %s\n%s", argv[i], usage);
            return 2;
        }
    }
    std::string why;
    auto path = plat::chooseRenderPath(accelerated, software, std::getenv("ESCAPE_RENDERER"), why);
    if (!path) {
        std::fprintf(stderr, "escape: %s\n%s", why.c_str(), usage);
        return 2;
    }
    auto window = plat::DesktopWindow::create("Ten Rooms Escape", game::kStageWidth,
                                              game::kStageHeight, *path);
    if (!window) {
        std::fprintf(stderr, "escape: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    game::Game g(game::desktopPlatform(game::defaultStoreDir()));
    auto& life = static_cast<plat::DesktopLifecycle&>(*g.platform().lifecycle);
    auto& net = static_cast<plat::DesktopNetwork&>(*g.platform().network);
    life.videoStarted();
    g.start();
    // The window opens in front, as an app does at launch.
    life.emitActivate();

    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    auto realUs = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
    };
    apps::HostLoop loop(g.stage(), life);
    bool launched = false;
    bool soundsPrepared = false;
    // The network is looked at on every wake; the loop wakes at least once a second, so a
    // change is noticed within a second.
    constexpr int kMaxWaitMs = 1000;
    while (!loop.quitRequested()) {
        int64_t now = realUs();
        bool frame = loop.advance(now);
        net.poll(now);
        if (frame) {
            window->beginFrame();
            bool show = loop.draw(window->canvas());
            window->present(show, loop.showWhole() ? nullptr : &g.stage().redrawn());
            // What is timed is the way to the first frame; the tidy-up after it is not.
            if (quitAfterFirstFrame) std::_Exit(0);
            // The launch is an invoke, told once the first frame is up: the rating
            // component counts it in a file it writes through to the disk, which can take
            // longer than drawing the frame.
            if (!launched) {
                life.emitInvoke("");
                launched = true;
            }
            // The sounds are made once the player has something to look at.
            if (!soundsPrepared) {
                if (auto* sound = dynamic_cast<plat::SdlAudio*>(g.platform().audio.get()))
                    sound->prepare();
                soundsPrepared = true;
            }
        }
        // Sleep until the stage next needs time, an event arrives, or a second passed.
        int64_t waitUs = loop.nextDueUs() - realUs();
        int timeout =
            waitUs <= 0 ? 0 : static_cast<int>(std::min<int64_t>(waitUs / 1000 + 1, kMaxWaitMs));
        // A tap after a rest of up to a second must not start its zoom that long ago.
        for (const auto& ev : window->wait(timeout))
            if (auto he = apps::hostEvent(ev)) loop.eventAt(*he, realUs());
    }
    return 0;
}
