#include "apps/web/web_platform.h"

#include <emscripten/html5.h>

#include <memory>

#include "apps/platforms.h"
#include "backends/web/html5/page_storage.h"
#include "backends/web/html5/web_audio.h"
#include "backends/web/html5/web_services.h"
#include "backends/web/local_store.h"

namespace game {

Platform webPlatform(WebHandles& h) {
    // The storage binding has no state; one for the page's lifetime.
    static plat::web::PageStorage storage;
    Platform p;
    auto audio = std::make_unique<plat::web::WebAudio>();
    h.audio = audio.get();
    p.audio = std::move(audio);
    auto store = std::make_unique<plat::LocalStore>(storage, kStoreName, plat::web::localStamp);
    h.store = store.get();
    p.store = std::move(store);
    auto life = std::make_unique<plat::web::WebLifecycle>();
    h.lifecycle = life.get();
    p.lifecycle = std::move(life);
    auto net = std::make_unique<plat::web::WebNetwork>();
    h.network = net.get();
    p.network = std::move(net);
    auto browser = std::make_unique<plat::web::WebBrowser>();
    h.browser = browser.get();
    p.browser = std::move(browser);
    // Seconds since the epoch from the browser's own clock (std::chrono's brings the C++
    // library's system errors into the page).
    addSimulatedClients(
        p, std::make_unique<plat::LocalStore>(storage, kRatingStoreName, plat::web::localStamp),
        [] { return emscripten_date_now() / 1000; });
    return p;
}

}  // namespace game
