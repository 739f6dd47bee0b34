#pragma once
// The walkthrough page the hint opens: written from the content rows, one folded section per
// room and per thing in it, so a stuck player opens only the step they need.
#include <string>

#include "game/content/places.h"

namespace game {

std::string walkthroughPage();
// Where a row's place is, as the page tells it ("the Rug in the Entrance hall").
std::string placeInWords(const Place& at);

}  // namespace game
