#pragma once
// What the spot, pickup, clue and door mechanisms share: finding the controller, testing
// the selected item, taking an item, and the look of an item lying somewhere.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "engine/clip.h"
#include "game/content/spots.h"

namespace game {

class Ads;
class Inventory;
class Dor;

// The close-up controller that holds a clip: three levels up from a clip in a close-up,
// two from a clip lying directly in a zoom clip. None for clips outside a controller.
Dor* controllerAbove(plat::Clip& c);

// Item n counts as selected while its inventory clip shows frame 2.
bool itemSelected(Inventory& inv, int n);
// Taking item `item` from where it lay (stage point `at`): its taken flag (from the item
// table) is set, the sparkles start there and it flies into the inventory. Every way of
// taking an item comes here: pickups, rewards, the driver's `give` and the page's hook.
void takeItem(Ads& a, int item, plat::Vec2 at);
// A press on `pt`, which lies where the item does: it takes no more presses, and the item is
// taken from there.
void takeItem(plat::Clip& pt, int item, const std::string& handlerKey);
// A reward just taken stays where it lay for a moment, then hides; `then` runs after that
// (a zoom-out, say). Both go with the reward's clip if a close-up closes meanwhile.
void hideTaken(plat::Clip& pt, std::function<void(plat::Clip& pt)> then = {});

namespace look {
// An item lying somewhere, to be taken by a press.
plat::Art reward(int item, float size);
// The picture `name` at its own size, centred on cx, cy.
plat::Shape centred(std::string_view name, float cx, float cy);
}  // namespace look

}  // namespace game
