#pragma once
// Looking into a running game by name, and the one testing aid that changes it: what the
// headless driver and the web page's test hook share.
#include <optional>
#include <string>

#include "engine/canvas.h"
#include "engine/value.h"

namespace game {
class Game;
}

namespace apps {

// NAME is MyVar.FIELD, Ads.FIELD or PATH.PROPERTY (PATH "root" for the root clip). On
// failure the reason is in error.
bool readName(game::Game& g, const std::string& name, plat::Value& out, std::string& error);

// Stage point at the centre of the clip at PATH, or nothing when no clip is there or it
// draws nothing.
std::optional<plat::Vec2> clipCentre(game::Game& g, const std::string& path, std::string& error);

// Item n (from 1, as the item table numbers them) arrives as a pickup would bring it, through
// the pickups' own path (game::takeItem): its taken flag is set, the pickup marker stands at
// the stage centre and the item flies into the inventory.
bool giveItem(game::Game& g, int n);

}  // namespace apps
