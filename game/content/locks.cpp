/*
 * Describes the locks as constant data: where each lies, which code or button sequence opens it,
 * what it needs, removes and gives, and where its code can be read. The lock table is checked
 * while compiling, so a row that breaks the rules in valid stops the build. Other code walks the
 * tables as spans, or finds one lock by puzzle number or by scene and hotspot. Progress is not
 * stored here: the flags are pointers to members and need a MyVarT object to be read or set. Locks
 * and clues are tied together by puzzle number and motif.
 */
#include "game/content/locks.h"

namespace game {

namespace {
using M = MyVarT;

// Every dial has the same count, more than any solution needs, so a dial that stops at its
// last frame gives nothing away; frame n shows the number n.
constexpr int kDialFrames = 12;

// Fields must be named in the order LockRow declares them, as C++ requires, and those left out
// keep their defaults: a row without buttons is a dial lock, and a row without coverFun uses
// "fun1". Each reward pairs an item number with the same taken flag that the item has in kItems,
// so change both together. Some locks feed others: puzzle 12 gives item 45, which leaves the
// inventory when puzzle 13 opens, and 13 gives item 46, which leaves when 14 opens. The rows with
// behind set also have a back picture, to be seen behind the shackle.
constexpr LockRow kLocks[] = {
    {.puzzle = 1,
     .scene = "f8",
     .hotspot = 2,
     .solved = &M::puzzlesolved1,
     .opened = &M::open1,
     .solution = {6, 2, 4},
     .dialFrames = kDialFrames,
     .condition = {&M::seen_1},
     .retires = {ListCut{1, 2}},
     .lastAnimFrame = 30,
     .rewards = {{&M::key1_taken, 2}},
     .look = {.face = "locks/star-chart-face",
              .cover = "locks/star-chart-cover",
              .opened = "locks/star-chart-open",
              .moving = "locks/star-chart-bolt",
              .move = {-44, 0},
              .inputs = {"locks/star-chart-dial-1", "locks/star-chart-dial-2",
                         "locks/star-chart-dial-3"},
              .clue = "locks/star-chart-clue",
              .motif = "brass stars",
              .object = "locks/star-chart-object"}},
    {.puzzle = 2,
     .scene = "f8",
     .hotspot = 3,
     .solved = &M::puzzlesolved2,
     .opened = &M::open5,
     .buttons = 3,
     .sequence = {{1, 5}, {2, 3}, {3, 7}},
     .condition = {&M::open4},
     .retires = {ItemOut{11}},
     .lastAnimFrame = 14,
     .rewards = {{&M::axe_taken, 12}},
     .coverFun = "mc_fun1",
     .look = {.back = "locks/trunk-back",
              .face = "locks/trunk-face",
              .cover = "locks/trunk-cover",
              .opened = "locks/trunk-open",
              .moving = "locks/trunk-shackle",
              .move = {0, -36},
              .behind = true,
              .inputs = {"locks/trunk-button-1", "locks/trunk-button-2", "locks/trunk-button-3"},
              .clue = "locks/trunk-clue",
              .motif = "sea-chest studs",
              .object = "locks/trunk-object"}},
    {.puzzle = 3,
     .scene = "f6",
     .hotspot = 3,
     .solved = &M::puzzlesolved3,
     .opened = &M::open7,
     .solution = {8, 10, 6},
     .dialFrames = kDialFrames,
     .condition = {&M::open6},
     .retires = {ListCut{10, 5}},
     .lastAnimFrame = 22,
     .rewards = {{&M::punch_taken, 13}, {&M::rts_taken, 14}},
     .look = {.back = "locks/grate-back",
              .face = "locks/grate-face",
              .cover = "locks/grate-cover",
              .opened = "locks/grate-open",
              .moving = "locks/grate-shackle",
              .move = {0, -36},
              .behind = true,
              .inputs = {"locks/grate-dial-1", "locks/grate-dial-2", "locks/grate-dial-3"},
              .clue = "locks/grate-clue",
              .motif = "iron bars",
              .object = "locks/grate-object"}},
    {.puzzle = 6,
     .scene = "main",
     .hotspot = 1,
     .solved = &M::puzzlesolved6,
     .opened = &M::open14,
     .solution = {4, 5, 8},
     .dialFrames = kDialFrames,
     .condition = {&M::dress1_hitted},
     .retires = {ListCut{9, 4}},
     .lastAnimFrame = 17,
     .rewards = {{&M::srs_taken, 24}},
     .look = {.face = "locks/cupboard-face",
              .cover = "locks/cupboard-cover",
              .opened = "locks/cupboard-open",
              .moving = "locks/cupboard-bolt",
              .move = {-44, 0},
              .inputs = {"locks/cupboard-dial-1", "locks/cupboard-dial-2", "locks/cupboard-dial-3"},
              .clue = "locks/cupboard-clue",
              .motif = "oak leaves",
              .object = "locks/cupboard-object"}},
    {.puzzle = 7,
     .scene = "f7",
     .hotspot = 3,
     .solved = &M::puzzlesolved7,
     .opened = &M::open15,
     .solution = {8, 11, 6, 2},
     .dialFrames = kDialFrames,
     .condition = {&M::tedt_hitted},
     .retires = {ListCut{2, 2}},
     .lastAnimFrame = 28,
     .rewards = {{&M::p1_taken, 25}, {&M::p2_taken, 26}, {&M::p3_taken, 27}},
     .look = {.face = "locks/pew-face",
              .cover = "locks/pew-cover",
              .opened = "locks/pew-open",
              .moving = "locks/pew-bolt",
              .move = {-40, 0},
              .inputs = {"locks/pew-dial-1", "locks/pew-dial-2", "locks/pew-dial-3",
                         "locks/pew-dial-4"},
              .digit = {244, 236, 214, 255},
              .clue = "locks/pew-clue",
              .motif = "chapel candles",
              .object = "locks/pew-object"}},
    {.puzzle = 8,
     .scene = "f1",
     .hotspot = 4,
     .solved = &M::puzzlesolved8,
     .opened = &M::open16,
     .solution = {3, 5, 8},
     .dialFrames = kDialFrames,
     .condition = {&M::o1_hitted, &M::o2_hitted, &M::o3_hitted},
     .retires = {ListCut{3, 2}, ListCut{4, 2}, ListCut{9, 5}},
     .lastAnimFrame = 22,
     .rewards = {{&M::rose_taken, 32}, {&M::rose2_taken, 33}, {&M::rose3_taken, 34}},
     .look = {.face = "locks/window-face",
              .cover = "locks/window-cover",
              .opened = "locks/window-open",
              .moving = "locks/window-bolt",
              .move = {0, 16},
              .inputs = {"locks/window-dial-1", "locks/window-dial-2", "locks/window-dial-3"},
              .clue = "locks/window-clue",
              .motif = "jewel shapes",
              .object = "locks/window-object"}},
    {.puzzle = 9,
     .scene = "f5",
     .hotspot = 4,
     .solved = &M::puzzlesolved9,
     .opened = &M::open17,
     .solution = {2, 8, 10, 9},
     .dialFrames = kDialFrames,
     .condition = {&M::cl1_hitted},
     .retires = {ItemOut{37}},
     .lastAnimFrame = 27,
     .rewards = {{&M::like_taken, 38}},
     .rewardInOpenLook = true,
     .look = {.face = "locks/map-face",
              .cover = "locks/map-cover",
              .opened = "locks/map-open",
              .moving = "locks/map-bolt",
              .move = {-22, 0},
              .inputs = {"locks/map-dial-1", "locks/map-dial-2", "locks/map-dial-3",
                         "locks/map-dial-4"},
              .clue = "locks/map-clue",
              .inside = "locks/map-inside",
              .motif = "compass arrows",
              .object = "locks/map-object"}},
    {.puzzle = 10,
     .scene = "f4",
     .hotspot = 4,
     .solved = &M::puzzlesolved10,
     .opened = &M::open18,
     .solution = {3, 8, 6},
     .dialFrames = kDialFrames,
     .condition = {&M::seen_2},
     .retires = {ItemOut{39}},
     .lastAnimFrame = 22,
     .rewards = {{&M::boam_taken, 41}},
     .look = {.face = "locks/vase-stand-face",
              .cover = "locks/vase-stand-cover",
              .opened = "locks/vase-stand-open",
              .moving = "locks/vase-stand-bolt",
              .move = {0, 30},
              .inputs = {"locks/vase-stand-dial-1", "locks/vase-stand-dial-2",
                         "locks/vase-stand-dial-3"},
              .clue = "locks/vase-stand-clue",
              .motif = "marble runes",
              .object = "locks/vase-stand-object"}},
    {.puzzle = 11,
     .scene = "f4",
     .hotspot = 1,
     .solved = &M::puzzlesolved11,
     .opened = &M::open19,
     .solution = {2, 7, 6, 8},
     .dialFrames = kDialFrames,
     .condition = {&M::fire_hitted},
     .retires = {ListCut{2, 3}},
     .lastAnimFrame = 21,
     .rewards = {{&M::goldkey_taken, 42}},
     .look = {.face = "locks/cabinet-face",
              .cover = "locks/cabinet-cover",
              .opened = "locks/cabinet-open",
              .moving = "locks/cabinet-bolt",
              .move = {-36, 0},
              .inputs = {"locks/cabinet-dial-1", "locks/cabinet-dial-2", "locks/cabinet-dial-3",
                         "locks/cabinet-dial-4"},
              .digit = {240, 244, 248, 255},
              .clue = "locks/cabinet-clue",
              .motif = "steel rivets",
              .object = "locks/cabinet-object"}},
    {.puzzle = 12,
     .scene = "f5",
     .hotspot = 5,
     .solved = &M::puzzlesolved12,
     .opened = &M::open21,
     .solution = {4, 6},
     .dialFrames = kDialFrames,
     .condition = {&M::seen_3},
     .retires = {ListCut{10, 1}},
     .lastAnimFrame = 27,
     .rewards = {{&M::vsr_taken, 45}},
     .look = {.face = "locks/lamp-face",
              .cover = "locks/lamp-cover",
              .opened = "locks/lamp-open",
              .moving = "locks/lamp-bolt",
              .move = {-30, 0},
              .inputs = {"locks/lamp-dial-1", "locks/lamp-dial-2"},
              .clue = "locks/lamp-clue",
              .motif = "sun and moon",
              .object = "locks/lamp-object"}},
    {.puzzle = 13,
     .scene = "f1",
     .hotspot = 1,
     .solved = &M::puzzlesolved13,
     .opened = &M::open22,
     .solution = {10, 5, 7, 3},
     .dialFrames = kDialFrames,
     .condition = {&M::tx1_hitted},
     .retires = {ItemOut{35}, ItemOut{45}},
     .lastAnimFrame = 17,
     .rewards = {{&M::vgolade_taken, 46}},
     .look = {.face = "locks/desk-face",
              .cover = "locks/desk-cover",
              .opened = "locks/desk-open",
              .moving = "locks/desk-bolt",
              .move = {0, 22},
              .inputs = {"locks/desk-dial-1", "locks/desk-dial-2", "locks/desk-dial-3",
                         "locks/desk-dial-4"},
              .clue = "locks/desk-clue",
              .motif = "card suits",
              .object = "locks/desk-object"}},
    {.puzzle = 14,
     .scene = "f4",
     .hotspot = 2,
     .solved = &M::puzzlesolved14,
     .opened = &M::open24,
     .buttons = 2,
     .sequence = {{2, 2}, {1, 2}, {2, 3}, {1, 3}},
     .condition = {&M::open23},
     .retires = {ItemOut{46}},
     .lastAnimFrame = 19,
     .rewards = {{&M::sakra1_taken, 47}},
     .look = {.face = "locks/armour-face",
              .cover = "locks/armour-cover",
              .opened = "locks/armour-open",
              .moving = "locks/armour-bolt",
              .move = {0, 30},
              .inputs = {"locks/armour-button-1", "locks/armour-button-2"},
              .clue = "locks/armour-clue",
              .motif = "sword and shield",
              .object = "locks/armour-object"}},
};

// A lock the player could not open, or one that names what does not exist, fails the build
// (the items and lists it names are checked against their tables by the table tests).
constexpr bool valid(const LockRow& r) {
    // A condition without flags would hold from the start, because all of none are met, so at
    // least one is demanded. Each lock must also retire something when it opens.
    if (!r.solved || !r.opened || r.condition.empty() || r.retires.empty()) return false;
    // The opening starts at frame 3, so 3 is the smallest last frame that plays anything. With 14,
    // as in puzzle 2, frames 3 to 14 play and the rewards lie on frame 15.
    if (r.rewards.empty() || r.lastAnimFrame < 3) return false;
    // Rewards are tracked one by one, each with its own flag: puzzle 7 gives items 25, 26 and 27
    // with three flags. An item number of 0 is what a reward has when none was filled in, so it is
    // refused.
    for (const auto& w : r.rewards)
        if (!w.taken || w.item < 1) return false;
    // The kind of lock follows from buttons alone. A row that fills in neither kind counts as a
    // dial lock and fails on its empty solution.
    if (r.dials()) {
        // The two kinds exclude each other, so a dial lock may not carry a sequence, nor a button
        // lock a solution.
        if (r.solution.size() < 2 || !r.sequence.empty()) return false;
        // Frames count from 1, so 0 can't be dialled, and neither can 13 on a dial of 12 frames.
        // This also catches a row that forgot dialFrames: it stays 0, and every number from 1 up
        // is then too large.
        for (int s : r.solution)
            if (s < 1 || s > r.dialFrames) return false;
    } else {
        // A negative button count ends up here too, since dials() is true for zero only, and is
        // refused before the count is cast to an unsigned size further down.
        if (r.buttons < 2 || r.buttons > 3 || !r.solution.empty() || r.sequence.empty())
            return false;
        // Each run must name a button the lock has and press it at least once. Puzzle 14 reads as
        // m2 twice, m1 twice, m2 three times, m1 three times: ten presses on two buttons.
        for (const auto& p : r.sequence)
            if (p.button < 1 || p.button > r.buttons || p.count < 1) return false;
    }
    const LockLook& k = r.look;
    // The input pictures must match the inputs one to one: four for the solution {8, 11, 6, 2},
    // three for a lock with three buttons. Adding a dial to a solution therefore means adding its
    // picture as well. The back picture may stay empty, as it does for the locks with a bolt.
    if (k.face.empty() || k.cover.empty() || k.opened.empty() || k.moving.empty() ||
        k.clue.empty() ||
        k.inputs.size() != static_cast<size_t>(r.dials() ? r.solution.size() : r.buttons))
        return false;
    // The picture of the inside is needed just where the reward shows in the scene's open look, as
    // for puzzle 9.
    if (r.rewardInOpenLook && k.inside.empty()) return false;
    // LockRetire has two alternatives, so whatever is not a ListCut must be an ItemOut and
    // std::get can't throw here. A third alternative would need its own branch, or this check
    // would stop compiling as a constant once a row used it.
    for (const auto& cut : r.retires) {
        if (const ListCut* c = std::get_if<ListCut>(&cut)) {
            // Lists and hotspots count from 1, and the defaults of 0 mark a cut that was not
            // filled in.
            if (c->list < 1 || c->hotspot < 1) return false;
        } else if (std::get<ItemOut>(cut).item < 1) {
            return false;
        }
    }
    return true;
}
// Runs over the whole table at compile time, which is why kLocks and everything valid calls must
// stay constexpr.
constexpr bool allValid() {
    for (const auto& r : kLocks)
        if (!valid(r)) return false;
    return true;
}
static_assert(allValid(), "every lock must be openable and name what exists");

// A row holds no digits, just the puzzle and, if set, one dial, so the code itself is written
// once, in kLocks. The motif must be spelled as in the lock with the same puzzle number; allValid
// reads kLocks alone. Puzzle 8 is split over three places: with its solution {3, 5, 8}, the card
// in f3 stands for dial 1 and its 3, f2 for the 5 and f8 for the 8. For puzzle 13 the second card
// waits for tx1_hitted, as the code would otherwise be readable before the demonstration has run.
constexpr LockClue kClues[]{
    {.puzzle = 1, .motif = "brass stars", .at = onSpotEnd("roap_taken.tt", 0, 6), .scale = 0.55f},
    {.puzzle = 2, .motif = "sea-chest studs", .at = onSpotEnd("open4", 0, -6), .scale = 0.75f},
    {.puzzle = 3, .motif = "iron bars", .at = onSpotEnd("open6", 0, -6), .scale = 0.7f},
    {.puzzle = 6, .motif = "oak leaves", .at = inAfterLook("f8", 4, 0, 0), .scale = 0.4f},
    {.puzzle = 6, .motif = "oak leaves", .at = onSpotEnd("dress1_hitted", 0, -6), .scale = 0.7f},
    {.puzzle = 7, .motif = "chapel candles", .at = onSpotEnd("fire", 0, -40), .scale = 0.55f},
    {.puzzle = 8,
     .motif = "jewel shapes",
     .at = inAfterLook("f3", 2, 0, 0),
     .dial = 1,
     .scale = 0.6f},
    {.puzzle = 8,
     .motif = "jewel shapes",
     .at = inAfterLook("f2", 2, 0, 0),
     .dial = 2,
     .scale = 0.6f},
    {.puzzle = 8,
     .motif = "jewel shapes",
     .at = inAfterLook("f8", 5, 0, 0),
     .dial = 3,
     .scale = 0.6f},
    {.puzzle = 9, .motif = "compass arrows", .at = onSpotEnd("cl1_hitted", 0, -6), .scale = 0.6f},
    {.puzzle = 10, .motif = "marble runes", .at = inView(39, 165, -100), .scale = 0.5f},
    {.puzzle = 11, .motif = "steel rivets", .at = inAfterLook("f1", 3, 0, 0), .scale = 0.4f},
    {.puzzle = 12, .motif = "sun and moon", .at = inCloseup("f9", 1, 0, 112), .scale = 0.6f},
    {.puzzle = 13, .motif = "card suits", .at = duringSpot("tx1_hitted", 0, -6), .scale = 0.6f},
    // The demonstration shows the code for a moment; the view keeps it, just where it was.
    {.puzzle = 13,
     .motif = "card suits",
     .at = whileSpotWaits("tx1_hitted", 0, -6),
     .scale = 0.6f,
     .shownBy = &M::tx1_hitted},
    {.puzzle = 14, .motif = "sword and shield", .at = onSpotEnd("open23", 0, -6), .scale = 0.6f},
};
}  // namespace

// A puzzle can have several rows, two for 6 and 13 and three for 8, so a search for one lock's
// clues must not stop at the first match.
std::span<const LockClue> lockClues() {
    return kClues;
}

// The span looks at a table that lasts for the whole run, so it and pointers to its rows may be
// kept.
std::span<const LockRow> lockTable() {
    return kLocks;
}

// Searches by number because the puzzle numbers have gaps: 4 and 5 are missing, and puzzle 6 is
// the fourth row. A number without a lock gives null, which callers must expect.
const LockRow* lockRow(int puzzle) {
    for (const auto& r : kLocks)
        if (r.puzzle == puzzle) return &r;
    return nullptr;
}

// Both parts are needed, since hotspot 4 has a lock in f1, f4 and f5. For example, "f4" with 2
// finds puzzle 14, while "f8" with 4 is a spot without a lock and gives null. The first match
// wins, so no two rows may share a scene and hotspot, or the later one could not be reached from
// here.
const LockRow* lockAt(std::string_view scene, int hotspot) {
    for (const auto& r : kLocks)
        if (r.scene == scene && r.hotspot == hotspot) return &r;
    return nullptr;
}

}  // namespace game
