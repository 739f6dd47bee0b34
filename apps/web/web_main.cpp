// The page's entry: builds the game, starts it and returns, leaving the browser's event
// loop to call back for frames, input and the page's life cycle.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <limits>

#include "apps/web/test_hook.h"
#include "apps/web/web_app.h"
#include "backends/web/html5/web_audio.h"
#include "backends/web/html5/web_services.h"
#include "game/library.h"

namespace apps {

namespace {
constexpr const char* kCanvasId = "stage";
// A frame is asked for when something is due sooner than this; later work waits on a timer.
constexpr int64_t kFrameHorizonUs = 20'000;
}  // namespace

WebApp::WebApp()
    : game_(game::webPlatform(h_)),
      loop_(game_.stage(), *game_.platform().lifecycle),
      canvas_(kCanvasId, game::kStageWidth, game::kStageHeight) {}

int64_t WebApp::nowUs() const {
    return static_cast<int64_t>(plat::web::pageNowMs() * 1000.0);
}

void WebApp::start() {
    game_.start();
    plat::web::listenToPage(*this, kCanvasId, game::kStageWidth, game::kStageHeight);
    if (plat::web::pageHidden()) {
        hidden_ = true;
        loop_.event({HostEvent::ToBackground});
    } else {
        // The page opens in front, as an app does at launch.
        game_.platform().lifecycle->emitActivate();
    }
    requestFrame();
}

void WebApp::catchUp() {
    loop_.advance(nowUs());
}

void WebApp::requestFrame() {
    if (frameRequested_ || hidden_ || loop_.quitRequested()) return;
    frameRequested_ = true;
    emscripten_request_animation_frame(
        [](double, void* self) -> EM_BOOL {
            static_cast<WebApp*>(self)->frame();
            return EM_FALSE;
        },
        this);
}

void WebApp::redrawWhole() {
    canvas_.forgetPicture();
    if (!canvas_.begin()) return;
    loop_.draw(canvas_);
    areaDrawn_ += canvas_.end();
}

void WebApp::poke() {
    catchUp();
    requestFrame();
}

void WebApp::frame() {
    frameRequested_ = false;
    if (loop_.quitRequested()) return;
    if (loop_.advance(nowUs()) && canvas_.begin()) {
        loop_.draw(canvas_);
        areaDrawn_ += canvas_.end();
        if (frames_++ == 0) {
            firstFrameMs_ = plat::web::pageNowMs();
            warmUpLater();
        }
    }
    schedule();
}

void WebApp::schedule() {
    if (hidden_ || loop_.quitRequested()) return;
    const int64_t due = loop_.nextDueUs();
    const int64_t wait = due - nowUs();
    if (wait <= kFrameHorizonUs) {
        requestFrame();
        return;
    }
    if (due == std::numeric_limits<int64_t>::max()) return;  // an event will wake us
    if (wakeTimer_) emscripten_clear_timeout(wakeTimer_);
    // Wake a little early and let the animation frame land on the due time.
    const double ms = static_cast<double>(wait - kFrameHorizonUs / 2) / 1000.0;
    wakeTimer_ = emscripten_set_timeout(
        [](void* self) {
            auto* app = static_cast<WebApp*>(self);
            app->wakeTimer_ = 0;
            app->requestFrame();
        },
        ms, this);
}

void WebApp::warmUpLater() {
    if (warmUpQueued_) return;
    warmUpQueued_ = true;
    // One sound and one picture at a time, between frames, once the first frame is up.
    emscripten_set_timeout(
        [](void* self) {
            auto* app = static_cast<WebApp*>(self);
            app->warmUpQueued_ = false;
            const bool sounds = app->h_.audio->warmUp();
            const bool pictures = app->canvas_.prepareNextPicture();
            if (sounds || pictures) app->warmUpLater();
        },
        30, this);
}

void WebApp::pagePress(const plat::Press& p, plat::Vec2 stage, bool touch) {
    // Inside the tap: the only moment a mobile browser lets sound start.
    h_.audio->resume();
    catchUp();
    switch (p.kind) {
        case plat::Press::Down:
            if (touch) h_.browser->touchPressBegins();
            loop_.event({HostEvent::PointerDown, stage.x, stage.y});
            h_.browser->touchPressEnds();
            break;
        case plat::Press::Up:
            if (touch) h_.browser->touchLifted();
            loop_.event({HostEvent::PointerUp, stage.x, stage.y});
            break;
        case plat::Press::Cancel:
            h_.browser->touchCancelled();
            // Released off the stage: the press ends without a click.
            loop_.event({HostEvent::PointerUp, -1e4f, -1e4f});
            break;
    }
    requestFrame();
}

void WebApp::pageHidden(bool hidden) {
    catchUp();
    if (hidden) {
        if (hidden_) return;
        hidden_ = true;
        // The save runs in here, before the browser may freeze or close the page.
        loop_.event({HostEvent::ToBackground});
        h_.audio->suspend();
        return;
    }
    if (!hidden_) return;
    hidden_ = false;
    h_.audio->resume();
    h_.lifecycle->shown();
    loop_.event({HostEvent::ToFront});
    loop_.event({HostEvent::Redraw});
    requestFrame();
}

void WebApp::pageKey(const std::string& name) {
    h_.audio->resume();
    catchUp();
    loop_.event({HostEvent::Key, 0, 0, name});
    requestFrame();
}

void WebApp::pageResized() {
    loop_.event({HostEvent::Redraw});
    requestFrame();
}

void WebApp::pageOnlineChanged() {
    catchUp();
    h_.network->changed();
    requestFrame();
}

}  // namespace apps

int main() {
    // Lives as long as the page.
    static apps::WebApp app;
    app.start();
    apps::installTestHook(app);
    return 0;
}
