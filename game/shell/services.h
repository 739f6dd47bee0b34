#pragma once
// What the game needs from the platform, gathered so every clip reaches it from the root.
namespace plat {
class Audio;
class KeyValueStore;
class LifecycleHub;
class NetworkInfo;
class Browser;
class AdClient;
class VideoAdClient;
class RatingComponent;
class StageOverlay;
}  // namespace plat

namespace game {

struct Services {
    plat::Audio* audio = nullptr;
    plat::KeyValueStore* store = nullptr;
    plat::LifecycleHub* lifecycle = nullptr;
    plat::NetworkInfo* network = nullptr;
    plat::Browser* browser = nullptr;
    plat::AdClient* adClient = nullptr;
    plat::VideoAdClient* videoAds = nullptr;
    plat::RatingComponent* rating = nullptr;
};

}  // namespace game
