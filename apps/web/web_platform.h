#pragma once
// The browser's facilities for the game, and the handles the page front-end keeps to them.
#include "game/game.h"

namespace plat {
class LocalStore;
}
namespace plat::web {
class WebAudio;
class WebBrowser;
class WebNetwork;
class WebLifecycle;
}  // namespace plat::web

namespace game {

struct WebHandles {
    plat::web::WebAudio* audio = nullptr;
    plat::web::WebBrowser* browser = nullptr;
    plat::web::WebNetwork* network = nullptr;
    plat::web::WebLifecycle* lifecycle = nullptr;
    plat::LocalStore* store = nullptr;
};

// The store is the page's localStorage under "vestrake"; advertising, video advertising
// and rating are the same simulated clients as on the desktop (the rating's launch count
// under "rating").
Platform webPlatform(WebHandles& handles);

}  // namespace game
