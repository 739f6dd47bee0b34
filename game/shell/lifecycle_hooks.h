#pragma once
#include <functional>
#include <string>

namespace game {
class Ads;
// A handler for an event from outside (the life cycle, the network, the advertising, video
// and rating clients) that runs fn on the game controller through the stage's one door.
std::function<void()> fromOutside(Ads& a, std::function<void(Ads&)> fn);
// Subscribes the four life-cycle handlers of the game controller.
void subscribeLifecycle(Ads& a);
// Runs the connectivity check again on every network change.
void subscribeNetworkChanges(Ads& a);
// Shows or hides the menu's Continue when another program changes the store.
void subscribeStoreChanges(Ads& a);
void quitApplication(Ads& a);
}  // namespace game
