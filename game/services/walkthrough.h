#pragma once
// The walkthrough page the hint opens: written from the content rows, one folded section per
// room and per thing in it, so a stuck player opens only the step they need.
#include <string>

namespace game {

std::string walkthroughPage();

}  // namespace game
