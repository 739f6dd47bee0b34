/*
 * Assembles the platform services, either the desktop set or the test set, and runs the game's
 * stage on top of them. Platform owns the services and view() lends them out as plain pointers,
 * which a Game passes to the clip library and, for the store, to the shared MyVar. The library is
 * built before the stage that uses it, and start() comes after construction.
 */
#include "shell/game.h"

#include <SDL.h>

#include <cstdlib>

#include "content/library.h"
#include "platform/ad_client.h"
#include "platform/audio.h"
#include "platform/browser.h"
#include "platform/file_store.h"
#include "platform/lifecycle.h"
#include "platform/network.h"
#include "platform/sdl_audio.h"
#include "platform/store.h"
#include "platform/test_audio.h"
#include "platform/test_services.h"

namespace game {

Platform::Platform() = default;
Platform::~Platform() = default;
Platform::Platform(Platform&&) noexcept = default;

// The pointers are borrowed: they stay valid only while the Platform holding these services lives.
Services Platform::view() const {
    Services s;
    s.audio = audio.get();
    s.store = store.get();
    s.lifecycle = lifecycle.get();
    s.network = network.get();
    s.browser = browser.get();
    s.adClient = adClient.get();
    s.videoAds = videoAds.get();
    s.rating = rating.get();
    return s;
}

namespace {
// The persistent store of the game is named "vestrake".
constexpr const char* kStoreName = "vestrake";
}  // namespace

std::filesystem::path defaultStoreDir() {
    // SDL allocates the returned string, so it is copied into a path and then released with
    // SDL_free.
    if (char* p = SDL_GetPrefPath("TenRooms", "escape")) {
        std::filesystem::path dir(p);
        SDL_free(p);
        return dir;
    }
    const char* home = std::getenv("HOME");
    // Used when SDL gives no folder. Without HOME the path is relative to the current directory.
    return std::filesystem::path(home ? home : ".") / ".local/share/TenRooms/escape";
}

Platform desktopPlatform(const std::filesystem::path& storeDir) {
    Platform p;
    p.audio = plat::SdlAudio::create();
    p.store = plat::FileStore::open(storeDir, kStoreName);
    p.lifecycle = std::make_unique<plat::DesktopLifecycle>();
    p.network = std::make_unique<plat::DesktopNetwork>();
    auto browser = std::make_unique<plat::DesktopBrowser>();
    // The rating client gets the browser by reference, so this must come before the move below,
    // which empties the local pointer. The browser object itself stays at the same address.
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

Game::Game(Platform p) : platform_(std::move(p)), services_(platform_.view()) {
    // One game state per process; a new game object starts from the start values.
    MyVar = MyVarT{};
    // Set after the reset above, which would otherwise wipe the pointer.
    MyVar.so = services_.store;
    buildLibrary(lib_, services_);
    stage_ = std::make_unique<plat::Stage>(lib_, "Ads", kStageWidth, kStageHeight);
}

Game::~Game() {
    // The stage goes first, while the library and services it was built on still exist.
    stage_.reset();
    // A newer Game may have put its own store here already; only this game's pointer is cleared.
    if (MyVar.so == services_.store) MyVar.so = nullptr;
}

void Game::start() {
    stage_->start();
}

Ads& Game::ads() {
    // The cast is unchecked and relies on the constructor having made the stage with "Ads" as its
    // root.
    return static_cast<Ads&>(stage_->root());
}

}  // namespace game
