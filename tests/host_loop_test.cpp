// The loop step every front-end shares, fed the way the desktop window feeds it: SDL events
// through the window's translator into the step, which turns them into life-cycle notices
// and touches on the stage.
#include "apps/host_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/window_events.h"
#include "backends/sdl/lifecycle.h"
#include "backends/sdl/sdl_canvas.h"
#include "backends/sdl/sdl_window.h"
#include "engine/stage.h"

using plat::Notice;

namespace {

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event keyDown(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A stage with one 100 x 100 button at the origin that logs its presses and clicks, and the
// desktop's life cycle with every notice logged.
struct HostLoopFixture : ::testing::Test {
    plat::Library lib;
    std::unique_ptr<plat::Stage> st;
    plat::DesktopLifecycle life;
    std::unique_ptr<apps::HostLoop> loop;
    plat::EventTranslator in{800, 480};
    std::vector<std::string> log;

    void SetUp() override {
        plat::ClipDef btn;
        btn.name = "btn";
        plat::Shape s;
        s.kind = plat::ShapeKind::Rect;
        s.w = s.h = 100;
        s.fill = {200, 200, 200, 255};
        btn.art.push_back({1, 1, {s}});
        lib.add(std::move(btn));
        plat::ClipDef root;
        root.name = "root";
        root.placements.push_back({"btn", "btn", 1, 1});
        root.scripts[1] = [this](plat::Clip& r) {
            plat::Clip& b = r.ch("btn");
            b.onPress("p", [this](plat::PointerEvent&) { log.push_back("press"); });
            b.onClick("c", [this](plat::PointerEvent&) { log.push_back("click"); });
            // What a tap starts (a zoom, say) runs for a while.
            b.onPress("run", [this, &b](plat::PointerEvent&) {
                st->delay(b, 300, [this](plat::Clip&) { log.push_back("ran"); });
            });
        };
        lib.add(std::move(root));
        st = std::make_unique<plat::Stage>(lib, "root");
        st->start();
        loop = std::make_unique<apps::HostLoop>(*st, life);
        life.subscribe(Notice::Activate, "a", [this] { log.push_back("activate"); });
        life.subscribe(Notice::Deactivate, "d", [this] { log.push_back("deactivate"); });
        life.subscribe(Notice::Key, "k", [this](const std::string& k) { log.push_back(k); });
    }
    // What the window loop does with one SDL event (the window is 800 x 480 points).
    void feed(const SDL_Event& e) {
        if (auto we = in.translate(e, 800, 480))
            if (auto he = apps::hostEvent(*we)) loop->event(*he);
    }
};

TEST_F(HostLoopFixture, WindowEventsBecomeOneNoticePerChange) {
    // Minimising reports focus lost, minimised and hidden; restoring, shown, restored and
    // focus gained.
    for (auto id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN,
                    SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED})
        feed(windowEvent(id));
    feed(windowEvent(SDL_WINDOWEVENT_MOVED));
    feed(keyDown(SDLK_AC_BACK));
    feed(keyDown(SDLK_ESCAPE));
    feed(keyDown(SDLK_ESCAPE, true));  // held down: one press
    feed(keyDown(SDLK_a));
    EXPECT_FALSE(loop->quitRequested());

    // Closing the window posts SDL's quit; the window event alone is not the close.
    feed(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(loop->quitRequested());
    SDL_Event q{};
    q.type = SDL_QUIT;
    feed(q);
    EXPECT_TRUE(loop->quitRequested());
    feed(q);  // a second quit (our own, pushed back) saves nothing twice
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "Back", "Escape", "A",
                                             "deactivate"}));
}

TEST_F(HostLoopFixture, PointersReachTheStageAsTouches) {
    feed(mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    feed(mouse(SDL_MOUSEBUTTONUP, 60, 60));
    feed(mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    feed(mouse(SDL_MOUSEBUTTONUP, 300, 300));  // released elsewhere: no click
    EXPECT_EQ(log, (std::vector<std::string>{"press", "click", "press"}));
}

TEST_F(HostLoopFixture, AFrameIsDueOnlyWhenTheStageChanged) {
    plat::OffscreenTarget target;
    EXPECT_TRUE(loop->advance(0)) << "the first frame";
    loop->draw(target.canvas());
    EXPECT_FALSE(loop->advance(1000)) << "nothing moves: no frame";
    loop->event({apps::HostEvent::Redraw});
    EXPECT_TRUE(loop->advance(2000)) << "the window asked for one";
    loop->draw(target.canvas());
    EXPECT_FALSE(loop->advance(3000));

    // Time never runs backwards, even when the host's clock does.
    bool fired = false;
    st->delay(st->root(), 10, [&](plat::Clip&) { fired = true; });
    loop->advance(20'000);
    EXPECT_TRUE(fired);
    EXPECT_EQ(st->nowUs(), 20'000);
    loop->advance(5'000);
    EXPECT_EQ(st->nowUs(), 20'000);
    EXPECT_TRUE(loop->advance(20'000)) << "the delay's work marks the stage changed";
}

// The loop sleeps up to a second while nothing moves; a tap that wakes it happens when it
// came, or the animation it starts would be over in its first frame.
TEST_F(HostLoopFixture, AnEventAfterARestStartsItsWorkWhenItCame) {
    plat::OffscreenTarget target;
    loop->advance(0);
    loop->draw(target.canvas());
    loop->eventAt({apps::HostEvent::PointerDown, 50, 50}, 800'000);
    EXPECT_EQ(st->nowUs(), 800'000);
    loop->advance(900'000);
    EXPECT_EQ(log, (std::vector<std::string>{"press"})) << "100 ms into a 300 ms run";
    loop->advance(1'100'000);
    EXPECT_EQ(log, (std::vector<std::string>{"press", "ran"}));

    // The host's clock running backwards moves nothing back.
    loop->eventAt({apps::HostEvent::PointerUp, 50, 50}, 5'000);
    EXPECT_EQ(st->nowUs(), 1'100'000);
    EXPECT_EQ(log, (std::vector<std::string>{"press", "ran", "click"}));
}

}  // namespace
