#pragma once
// The locks of one design: where each lies, what its input takes, the condition met
// elsewhere, what its opening retires, and the rewards lying in it.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>

#include "engine/canvas.h"
#include "game/content/few.h"
#include "game/content/places.h"
#include "game/state/my_var.h"

namespace game {

using Flag = bool MyVarT::*;

// Hotspot `hotspot` leaves MyVar.MArr<list>, a list whose scene row has `namedCut`.
struct ListCut {
    int list = 0;
    int hotspot = 0;
};
// Item `item` leaves the inventory (PanelSpliceFun).
struct ItemOut {
    int item = 0;
};
using LockRetire = std::variant<ListCut, ItemOut>;

struct LockReward {
    Flag taken = nullptr;
    int item = 0;
};

// `count` presses of button m<button> in a row.
struct Presses {
    int button = 0;
    int count = 0;
};

// How a lock looks: each part a picture (its name under game/content/art/). Its back, face, open
// look and moving part share one box centred on the lock, the cover a smaller one over the
// inputs.
struct LockLook {
    std::string_view back;            // behind the moving part, when that is drawn behind the face
    std::string_view face;            // waiting for its code
    std::string_view cover;           // over the inputs until clicked away
    std::string_view opened;          // the open lock the rewards lie in
    std::string_view moving;          // the bolt or shackle that moves while it opens
    plat::Vec2 move{};                // how far the moving part goes
    bool behind = false;              // drawn behind the face (a shackle)
    Few<std::string_view, 4> inputs;  // dial d1.. or button m1.., each marked as its own
    plat::Color digit{30, 28, 36, 255};  // the numbers on its dials
    std::string_view clue;    // the card its code is shown on, sized for the inputs it shows
    std::string_view inside;  // the look into it from the scene (rewardInOpenLook)
    // What ties the lock to its clues: a name no other lock has, and the lock's object as a
    // small picture, drawn on every card so a clue found in another room says where it leads.
    std::string_view motif;
    std::string_view object;
};

struct LockRow {
    int puzzle = 0;  // MyVar.puzzlesolved<puzzle>; the lock clip is named puzzle<puzzle>
    std::string_view scene{};
    int hotspot = 0;  // its close-up there; retired once the last reward is taken
    Flag solved = nullptr;
    Flag opened = nullptr;  // the cover was clicked away
    // A dial lock: the frame each dial d1.. must show, and the frames every dial has.
    Few<int, 4> solution{};
    int dialFrames = 0;
    // A sequence lock: its buttons m1.. and the target, as runs of presses.
    int buttons = 0;
    Few<Presses, 6> sequence{};
    Few<Flag, 3> condition{};      // all must hold
    Few<LockRetire, 3> retires{};  // made in this order when it opens
    int lastAnimFrame = 0;         // E: the opening plays frames 3 to E, the rewards lie on E + 1
    Few<LockReward, 3> rewards{};
    std::string_view coverFun = "fun1";  // the cover's click handler
    // The zoom clip's open look also shows the first reward (sub-view `rs`) once solved.
    bool rewardInOpenLook = false;
    LockLook look{};

    constexpr bool dials() const { return buttons == 0; }
};

// Where a player reads a lock's solution, drawn as its dials or buttons would show it, in the
// look that meets (or comes with) the lock's condition.
struct LockClue {
    int puzzle = 0;
    std::string_view motif;  // its lock's motif, which its card carries
    Place at;
    int dial = 0;  // only this dial's digit, marked with its dial (0: the whole solution)
    float scale = 1;
    Flag shownBy = nullptr;  // when set, the card shows only once this flag holds
};

std::span<const LockRow> lockTable();
std::span<const LockClue> lockClues();
const LockRow* lockRow(int puzzle);
const LockRow* lockAt(std::string_view scene, int hotspot);

}  // namespace game
