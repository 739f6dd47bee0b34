#pragma once
// Which backends a front-end runs the game on.
#include <filesystem>

#include "game/game.h"

namespace game {

// The desktop's real facilities; the store lives in storeDir.
Platform desktopPlatform(const std::filesystem::path& storeDir);
// Scripted doubles for everything but the store, which is a real file store in storeDir.
Platform headlessPlatform(const std::filesystem::path& storeDir);
// The player's data folder for the store.
std::filesystem::path defaultStoreDir();

}  // namespace game
