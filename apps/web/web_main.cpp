// The page's entry: builds the game, starts it and returns, leaving the browser's event
// loop to call back for frames, input and the page's life cycle.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <limits>

#include "apps/platforms.h"
#include "apps/web/test_hook.h"
#include "apps/web/web_app.h"
#include "backends/web/html5/web_audio.h"
#include "backends/web/html5/web_services.h"
#include "backends/web/local_store.h"
#include "game/library.h"
#include "game/shell/ads.h"
#include "game/state/my_var.h"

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
    plat::web::watchStoredKey(game::kStoreName);
    // A save refused because another tab wrote meanwhile: that tab has the game now.
    h_.store->guardAgainstOtherWriters([this] {
        h_.store->stopWriting();
        plat::web::loseGameToOtherTab();
    });
    if (plat::web::pageHidden()) holds_ |= kHidden;
    if (plat::web::pagePortrait()) holds_ |= kPortrait;
    plat::web::showTurnPrompt((holds_ & kPortrait) != 0);
    if (holds_) {
        loop_.event({HostEvent::ToBackground});
    } else {
        // The page opens in front, as an app does at launch.
        game_.platform().lifecycle->emitActivate();
    }
    // Each page start is a launch, as the desktop's window start is: the rating component
    // counts it.
    game_.platform().lifecycle->emitInvoke("");
    plat::web::startTabGuard(*this, game::kStoreName);
    requestFrame();
}

void WebApp::setHold(Hold why, bool on) {
    const unsigned before = holds_;
    holds_ = on ? (holds_ | why) : (holds_ & ~static_cast<unsigned>(why));
    if ((before == 0) == (holds_ == 0)) return;
    catchUp();
    if (holds_) {
        // The save runs in here, before the browser may freeze or close the page.
        loop_.event({HostEvent::ToBackground});
        h_.audio->suspend();
        return;
    }
    h_.audio->resume();
    h_.lifecycle->shown();
    loop_.event({HostEvent::ToFront});
    loop_.event({HostEvent::Redraw});
    requestFrame();
}

void WebApp::catchUp() {
    loop_.advance(nowUs());
}

void WebApp::requestFrame() {
    if (frameRequested_ || holds_ || loop_.quitRequested()) return;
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
    if (holds_ || loop_.quitRequested()) return;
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
    setHold(kHidden, hidden);
}

void WebApp::pageKey(const std::string& name) {
    // A held game takes no keys: its screen is covered.
    if (holds_) return;
    h_.audio->resume();
    catchUp();
    loop_.event({HostEvent::Key, 0, 0, name});
    requestFrame();
}

void WebApp::pageResized() {
    const bool portrait = plat::web::pagePortrait();
    plat::web::showTurnPrompt(portrait);
    setHold(kPortrait, portrait);
    loop_.event({HostEvent::Redraw});
    requestFrame();
}

void WebApp::pageStoreChanged() {
    catchUp();
    h_.store->changedElsewhere();
    requestFrame();
}

void WebApp::tabState(State s) {
    switch (s) {
        case State::Owner:
            // What is stored now is this tab's starting point.
            h_.store->resumeWriting();
            setHold(kOtherTab, false);
            break;
        case State::Waiting:
            setHold(kOtherTab, true);
            break;
        case State::Lost:
            // The hold saves first, unless the store already found the other tab's save.
            setHold(kOtherTab, true);
            h_.store->stopWriting();
            break;
    }
    requestFrame();
}

bool WebApp::tabGameUnderWay() {
    return game::MyVar.monopen || game_.ads().once;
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
