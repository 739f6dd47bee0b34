#pragma once
#include <string>

namespace game {
class Ads;
// Subscribes the four life-cycle handlers of the game controller.
void subscribeLifecycle(Ads& a);
// Runs the connectivity check again on every network change.
void subscribeNetworkChanges(Ads& a);
void quitApplication(Ads& a);
}  // namespace game
