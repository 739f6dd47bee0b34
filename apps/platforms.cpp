/*
 * Puts together the backends the game runs on, for a real desktop or for scripted runs, and picks
 * the default save folder. Both builders open the game's store and the rating store in the same
 * storeDir under separate names. Each sets the network and browser before calling
 * addSimulatedClients(), whose clients work over them.
 */
#include "apps/platforms.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "backends/fake/test_audio.h"
#include "backends/fake/test_services.h"
#include "backends/sdl/browser.h"
#include "backends/sdl/file_store.h"
#include "backends/sdl/lifecycle.h"
#include "backends/sdl/network.h"
#include "backends/sdl/sdl_audio.h"
#include "game/library.h"

namespace game {

std::filesystem::path defaultStoreDir() {
    if (char* p = SDL_GetPrefPath("TenRooms", "escape")) {
        // The path takes its own copy of the string, so SDL's buffer can be freed before
        // returning.
        std::filesystem::path dir(p);
        SDL_free(p);
        return dir;
    }
    // Without a folder from SDL, falls back to one under HOME, or under the working directory when
    // HOME is unset.
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/TenRooms/escape";
}

Platform desktopPlatform(const std::filesystem::path& storeDir) {
    Platform p;
    p.audio = plat::SdlAudio::create();
    p.store = plat::FileStore::open(storeDir, kStoreName);
    p.lifecycle = std::make_unique<plat::DesktopLifecycle>();
    p.network = std::make_unique<plat::DesktopNetwork>();
    p.browser = std::make_unique<plat::DesktopBrowser>();
    addSimulatedClients(p, plat::FileStore::open(storeDir, kRatingStoreName), [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    });
    return p;
}

Platform headlessPlatform(const std::filesystem::path& storeDir) {
    Platform p;
    p.audio = std::make_unique<plat::TestAudio>();
    p.store = plat::FileStore::open(storeDir, kStoreName);
    p.lifecycle = std::make_unique<plat::TestLifecycle>();
    p.network = std::make_unique<plat::TestNetwork>();
    p.browser = std::make_unique<plat::TestBrowser>();
    // Calendar time stands still headless, so runs replay the same way.
    addSimulatedClients(p, plat::FileStore::open(storeDir, kRatingStoreName), [] { return 0.0; });
    return p;
}

}  // namespace game
