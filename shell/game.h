#pragma once
// A running game: the clip library, the stage with the game controller at its root, and
// the platform services it was given.
#include <filesystem>
#include <memory>

#include "platform/stage.h"
#include "shell/ads.h"
#include "shell/services.h"

namespace game {

// The services a game runs on, owned together.
struct Platform {
    std::unique_ptr<plat::Audio> audio;
    std::unique_ptr<plat::KeyValueStore> store;
    std::unique_ptr<plat::LifecycleHub> lifecycle;
    std::unique_ptr<plat::NetworkInfo> network;
    std::unique_ptr<plat::Browser> browser;
    std::unique_ptr<plat::AdClient> adClient;
    std::unique_ptr<plat::VideoAdClient> videoAds;
    std::unique_ptr<plat::RatingComponent> rating;
    Platform();
    ~Platform();
    Platform(Platform&&) noexcept;
    Services view() const;
};

// The desktop's real facilities; the store lives in storeDir.
Platform desktopPlatform(const std::filesystem::path& storeDir);
// Scripted doubles for everything but the store, which is a real file store in storeDir.
Platform headlessPlatform(const std::filesystem::path& storeDir);
// The player's data folder for the store.
std::filesystem::path defaultStoreDir();

class Game {
  public:
    explicit Game(Platform p);
    ~Game();
    void start();
    plat::Stage& stage() { return *stage_; }
    Ads& ads();
    Platform& platform() { return platform_; }

  private:
    Platform platform_;
    Services services_;
    plat::Library lib_;
    std::unique_ptr<plat::Stage> stage_;
};

}  // namespace game
