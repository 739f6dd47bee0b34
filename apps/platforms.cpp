#include "apps/platforms.h"

#include <SDL.h>

#include <cstdlib>

#include "backends/fake/test_audio.h"
#include "backends/fake/test_services.h"
#include "backends/sdl/browser.h"
#include "backends/sdl/file_store.h"
#include "backends/sdl/lifecycle.h"
#include "backends/sdl/network.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sim/ad_clients.h"

namespace game {

namespace {
// The persistent store of the game is named "vestrake".
constexpr const char* kStoreName = "vestrake";
}  // namespace

std::filesystem::path defaultStoreDir() {
    if (char* p = SDL_GetPrefPath("TenRooms", "escape")) {
        std::filesystem::path dir(p);
        SDL_free(p);
        return dir;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/TenRooms/escape";
}

Platform desktopPlatform(const std::filesystem::path& storeDir) {
    Platform p;
    p.audio = plat::SdlAudio::create();
    p.store = plat::FileStore::open(storeDir, kStoreName);
    p.lifecycle = std::make_unique<plat::DesktopLifecycle>();
    p.network = std::make_unique<plat::DesktopNetwork>();
    auto browser = std::make_unique<plat::DesktopBrowser>();
    p.rating = std::make_unique<plat::DesktopRating>(*browser, "");
    p.browser = std::move(browser);
    p.adClient = std::make_unique<plat::DesktopAdClient>();
    p.videoAds = std::make_unique<plat::DesktopVideoAdClient>();
    return p;
}

Platform headlessPlatform(const std::filesystem::path& storeDir) {
    Platform p;
    p.audio = std::make_unique<plat::TestAudio>();
    p.store = plat::FileStore::open(storeDir, kStoreName);
    p.lifecycle = std::make_unique<plat::TestLifecycle>();
    p.network = std::make_unique<plat::TestNetwork>();
    p.browser = std::make_unique<plat::TestBrowser>();
    p.adClient = std::make_unique<plat::TestAdClient>();
    p.videoAds = std::make_unique<plat::TestVideoAdClient>();
    p.rating = std::make_unique<plat::TestRating>();
    return p;
}

}  // namespace game
