#pragma once
// Which backends a front-end runs the game on.
#include <filesystem>
#include <functional>
#include <memory>

#include "game/game.h"

namespace game {

// The persistent store of the game, on every platform.
inline constexpr const char* kStoreName = "vestrake";
// The rating component keeps its launch count apart from the game's record.
inline constexpr const char* kRatingStoreName = "rating";

// Our advertising, video and rating clients, over whatever network and browser p has; every
// front-end gets the same ones. nowSeconds is calendar time for the rating's rules.
void addSimulatedClients(Platform& p, std::unique_ptr<plat::KeyValueStore> ratingMemory,
                         std::function<double()> nowSeconds);

// The desktop's real facilities; the store lives in storeDir.
Platform desktopPlatform(const std::filesystem::path& storeDir);
// Scripted doubles for everything but the store, which is a real file store in storeDir.
Platform headlessPlatform(const std::filesystem::path& storeDir);
// The player's data folder for the store.
std::filesystem::path defaultStoreDir();

}  // namespace game
