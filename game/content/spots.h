#pragma once
// The rows of the scenes' clips: item-use spots, pickups, clues, state views and doors.
// Each family is one mechanism in game/scenes/ that builds its clips from these rows.
#include <span>
#include <string_view>
#include <utility>

#include "game/content/few.h"
#include "game/content/places.h"
#include "game/state/my_var.h"

namespace game {

using Flag = bool MyVarT::*;
using Flags = Few<Flag, 3>;
// A frame label and its frame ("s1", 2).
using Labels = Few<std::pair<std::string_view, int>, 2>;

// ---- item-use spots ----

// One use of a spot: its target, the item it takes (0: a plain click) and the flag it sets.
struct Step {
    std::string_view target = "mc2";
    int item = 0;
    Flag flag = nullptr;
    int slot = 0;               // slot spots: the slot clip s<slot> this item fills
    bool consume = true;        // false: deselected but kept (the examined item of its view)
    Flags shared;               // shared item: consumed once every flag of its group is set
    std::string_view slotLook;  // slot steps of a pictured spot: the empty slot's picture
};

// An item lying at a spot after its animation, taken by a press.
struct Reward {
    std::string_view target = "pt1";
    int item = 0;
    Flag taken = nullptr;
    int retire = 0;    // in a close-up: arrSpliceFun(retire), and the zoom-out after the hide
    int examined = 0;  // in the examine view: this item leaves and the view closes
    Flags once;        // the retire or the closing waits until all of these are set
};

enum class InputOnCall {
    None,
    RetireAndEnd,  // arrSpliceFun(hotspot), then endFun(): the close-up ends at once
    AddHotspot,    // addObjFun(hotspot): a spot in a zoom clip's scene look
};

struct UseSpot {
    std::string_view name;  // instance name: the first flag it sets
    // What the spot is, for a person reading the rows (its families, as the instance table has
    // them, beside it); never drawn.
    std::string_view label;
    Place at;
    float w = 300, h = 200;
    Few<Step, 3> steps;  // in order; step k waits on frame k, slot steps share frame 1
    // Animation: first frame (input off) / input-on frame / last frame ("end"). 0: no
    // animation (openers show their opened frame at once).
    int animFrom = 0, inputOn = 0, last = 0;
    InputOnCall call = InputOnCall::None;
    int hotspot = 0;
    // AddHotspot: the added close-up's own retire condition; a continued game adds the
    // hotspot only while it does not hold.
    Flags retiredWhen;
    Labels labels;
    bool keepTarget = false;  // the target keeps its handler after the use
    bool deselect = true;     // false: panMdFun is not called on use
    bool demo = false;        // a demonstration: not consumed, not deselected, plays again
    Few<Reward, 2> rewards;
    // Pictures (names under game/content/art/): the look of each waiting frame, of the
    // animation and of the finished frame; a spot needs at least one. An empty name draws
    // nothing (what lies under the spot shows through); its targets take taps over the
    // whole spot.
    Few<std::string_view, 3> waitLooks;
    std::string_view busyLook, doneLook;
    // A door or lock that its item opens: tried with no item selected, it answers that it is
    // shut rather than that the tap was wrong.
    bool locked = false;
    constexpr bool pictured() const {
        for (auto l : waitLooks)
            if (!l.empty()) return true;
        return !busyLook.empty() || !doneLook.empty();
    }
};

std::span<const UseSpot> useSpots();

// ---- pickups ----

struct Pickup {
    std::string_view name;  // instance name: its taken flag
    Place at;
    int item = 0;
    Flag taken = nullptr;
    int retire = 0;             // arrSpliceFun(retire) and the zoom-out after the hide
    bool clue = false;          // the rope: the clue animation `tt` after the pickup
    std::string_view clueText;  // what the clue animation shows
    Flag clueSeen = nullptr;    // set when the clue animation has been seen to its end
    // The rope: what its pull shows between the pickup and the clue, spread over those
    // frames.
    Few<std::string_view, 2> pullLooks;
    // The note of the clue animation unfolding, one picture after another over its first
    // frames; its writing then comes to light on the last.
    Few<std::string_view, 6> clueLooks;
};

std::span<const Pickup> pickups();

// ---- clues ----

struct Clue {
    std::string_view name;  // instance name: its flag
    Place at;
    Flag seen = nullptr;
    bool replays = false;      // no stop at frame 1: set again on every pass
    std::string_view text;     // what the clue shows
    std::string_view picture;  // the thing itself, centred on `at`
};

std::span<const Clue> clues();

// ---- state views: the frame scripts of a zoom clip ----

struct LookTest {
    Flags all;            // every one set...
    std::string_view to;  // ...shows this label ("end", "ss", "f3" for frame 3)
};

struct RewardPicture {
    int item = 0;
    Flag taken = nullptr;  // hidden once set
    std::string_view on = "end";
};

struct StateView {
    std::string_view scene;
    int n = 0;
    int frames = 3;
    Labels labels{{"end", 3}};
    Few<LookTest, 3> tests;  // in order; the later one wins when several hold
    Few<RewardPicture, 1> pictures;
    // A part of the open close-up (`dr`) that shows its frame 2 once this flag is set.
    Flag openPart = nullptr;
    // The before-look holds a pickup's picture `pt1`, hidden once this flag is set.
    Flag heldPicture = nullptr;
    // Pictures of the frames between the scene look and the after-look (frame 3 on), and of
    // the part `dr`'s two frames.
    Few<std::string_view, 2> between;
    std::string_view partBefore, partAfter;
};

std::span<const StateView> stateViews();

// ---- doors ----

enum class DoorKind {
    Entry,  // a child of a clip lying in the scene; the clip stops at frame 1
    Self,   // the clip itself is the door
    After,  // a child of a zoom clip's after-look
};

struct Door {
    std::string_view name;   // instance name of the clip: the scene it leads to
    std::string_view child;  // the clickable child ("" for Self)
    DoorKind kind = DoorKind::Entry;
    Place at;
    std::string_view to;  // scene label
    float w = 100, h = 120;
    bool clearsTopCount = false;  // the way back also clears the open close-up values
    bool hidesArrows = false;     // the scene entered is left only by its own ways
    // The click acts while any of these is false (none listed: always).
    Flags whileNot;
    // Pictures over its box: usable, and shut once its click no longer acts ("": the same).
    std::string_view look, shut;
    bool sign = false;  // names the room it leads to on a strip under it
};

std::span<const Door> doors();

// ---- the final door: zoom clip of its scene, played once its use flag is set ----

struct FinalDoor {
    std::string_view scene;
    int n = 0;
    Flag used = nullptr;    // the use that starts the escape
    Flag opened = nullptr;  // set when the escape starts
    int inputOff = 4, inputOn = 39, frames = 40;
    std::string_view to = "finalpages";
    // The escape over the whole room, spread evenly over the frames from 3.
    Few<std::string_view, 6> looks;
};

const FinalDoor& finalDoor();

}  // namespace game
