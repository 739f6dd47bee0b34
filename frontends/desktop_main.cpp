// The desktop front-end: a resizable SDL window showing the stretched stage, fed with real
// time, pointer presses and the window's life-cycle events.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "content/library.h"
#include "platform/lifecycle.h"
#include "platform/network.h"
#include "platform/sdl_window.h"
#include "shell/game.h"

int main(int, char**) {
    auto window =
        plat::DesktopWindow::create("Ten Rooms Escape", game::kStageWidth, game::kStageHeight);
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
    int64_t nextNetPoll = 2'000'000;
    bool redraw = true;
    // SDL reports focus and minimise for one change; the game hears each change once.
    bool foreground = true;
    auto toBackground = [&] {
        if (!foreground) return;
        foreground = false;
        life.emitDeactivate();
    };
    auto toFront = [&] {
        if (foreground) return;
        foreground = true;
        life.emitActivate();
    };
    plat::Stage& st = g.stage();
    while (!life.quitRequested()) {
        int64_t now = realUs();
        st.advanceToUs(std::max(now, st.nowUs()));
        if (now >= nextNetPoll) {
            net.poll();
            nextNetPoll = now + 2'000'000;
        }
        if (st.dirty || redraw) {
            window->beginFrame();
            st.render(window->canvas());
            window->present();
            redraw = false;
        }
        // Sleep until the stage next needs time, an event arrives, or the next network poll.
        int64_t due = std::min(st.nextDueUs(), nextNetPoll);
        int64_t waitUs = due - realUs();
        int timeout =
            waitUs <= 0 ? 0 : static_cast<int>(std::min<int64_t>(waitUs / 1000 + 1, 2000));
        for (const auto& ev : window->wait(timeout)) {
            using K = plat::WindowEvent;
            switch (ev.kind) {
                case K::PointerDown:
                    st.pointerDown({ev.x, ev.y});
                    break;
                case K::PointerUp:
                    st.pointerUp({ev.x, ev.y});
                    break;
                case K::FocusLost:
                case K::Minimized:
                    toBackground();
                    break;
                case K::FocusGained:
                case K::Restored:
                    toFront();
                    break;
                case K::CloseRequested:
                    toBackground();
                    life.quit();
                    break;
                case K::Key:
                    life.emitKey(ev.key);
                    break;
                case K::Resized:
                    redraw = true;
                    break;
                default:
                    break;
            }
        }
    }
    return 0;
}
