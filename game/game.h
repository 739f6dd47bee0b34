#pragma once
// A running game: the clip library, the stage with the game controller at its root, and
// the platform services it was given.
#include <memory>

#include "engine/stage.h"
#include "game/shell/ads.h"
#include "game/shell/services.h"

namespace game {

// The services a game runs on, owned together.
struct Platform {
    // What the simulated clients draw on; first, so it outlives them.
    std::unique_ptr<plat::StageOverlay> overlay;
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
