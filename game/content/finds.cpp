// Pickups, clues, state views and doors of the scenes.
#include "game/content/spots.h"

namespace game {

namespace {
using M = MyVarT;

// Rows name their flags as pointers to members of MyVarT, so the table stays constant and holds no
// state of its own. Where retire is set it repeats the closeup number given in `at` (4 for
// icon2_taken, 1 for cl1_taken), so change the two together. roap_taken is also a clue, with
// seen_1 as its separate flag; its closeup, main 2, is the one whose row in kViews has a
// heldPicture. wood_taken lies in the after-look of f2 view 3, which kViews ties to
// ookroap_hitted.
constexpr Pickup kPickups[]{
    {.name = "roap_taken",
     .at = inCloseup("main", 2, 0, 20),
     .item = 1,
     .taken = &M::roap_taken,
     .clue = true,
     .clueText = "6  2  4",
     .clueSeen = &M::seen_1,
     .pullLooks = {"main/note-slides-1", "main/note-slides-2"},
     .clueLooks = {"main/note-unfold-1", "main/note-unfold-2", "main/note-unfold-3",
                   "main/note-unfold-4", "main/note-unfold-5", "main/note-unfold-6"}},
    {.name = "bucket_taken", .at = inScene("f6", 560, 200), .item = 3, .taken = &M::bucket_taken},
    {.name = "wood_taken", .at = inAfterLook("f2", 3, 0, 30), .item = 7, .taken = &M::wood_taken},
    {.name = "pipe_taken", .at = inScene("f9", 255, 300), .item = 16, .taken = &M::pipe_taken},
    {.name = "icon2_taken",
     .at = inCloseup("f9", 4, 0, 20),
     .item = 17,
     .taken = &M::icon2_taken,
     .retire = 4},
    {.name = "bruss_taken", .at = inScene("f9", 450, 380), .item = 28, .taken = &M::bruss_taken},
    {.name = "cl1_taken",
     .at = inCloseup("f8", 1, 0, 20),
     .item = 37,
     .taken = &M::cl1_taken,
     .retire = 1},
    {.name = "gxr_taken", .at = inScene("f4", 230, 375), .item = 44, .taken = &M::gxr_taken},
};

// Clues that are only looked at; seen_1 is not here because it belongs to the roap_taken pickup.
// seen_2 sits on view 39, the number that the f2 view 1 row of kViews pairs with stone_taken, and
// its offsets are fitted to that picture, so a redrawn picture needs them checked.
constexpr Clue kClues[]{
    {.name = "seen_2",
     .at = inView(39, -32, -23),  // over the marks of the stone's picture
     .seen = &M::seen_2,
     .replays = true,
     .text = "Marks cut in the stone",
     .picture = "items/view-stone-marks"},
    {.name = "seen_3",
     .at = inCloseup("f9", 1, 0, 10),
     .seen = &M::seen_3,
     .text = "Scratches on the plinth",
     .picture = "locks/lamp-plinth-scratches"},  // the lamp's sun and moon, cut in
};

// A row is found by scene and n together, since n repeats between scenes. Each test pairs one or
// more flags with the label to show. In the f3 row with n = 4, both flags set satisfy all three
// tests, and the complete state stands last; keep partial states before it. Pictures in `between`
// fill the frames from 3 up to the one before "end": 5 frames take two pictures, for labels "3"
// and "4", and the f1 row with 4 frames takes one. Adding a step therefore changes frames, the
// "end" label and `between` together.
constexpr StateView kViews[]{
    {.scene = "main",
     .n = 4,
     .tests = {{{&M::axe2_hitted}, "end"}},
     .pictures = {{48, &M::sakra2_taken}}},
    {.scene = "main", .n = 2, .heldPicture = &M::roap_taken},
    {.scene = "f1",
     .n = 3,
     .frames = 4,
     .labels = {{"end", 4}},
     .tests = {{{&M::boam_hitted}, "3"}, {{&M::fire_hitted}, "end"}},
     .between = {"f1/bookshelf-beam"}},
    {.scene = "f1",
     .n = 2,
     .labels = {{"ss", 3}},
     .tests = {{{&M::t1_hitted, &M::t2_hitted}, "ss"}}},
    {.scene = "f2", .n = 2, .tests = {{{&M::o2_hitted}, "end"}}},
    {.scene = "f2", .n = 3, .tests = {{{&M::ookroap_hitted}, "end"}}},
    {.scene = "f2",
     .n = 1,
     .tests = {{{&M::like_hitted}, "end"}},
     .pictures = {{39, &M::stone_taken}}},
    {.scene = "f3",
     .n = 2,
     .tests = {{{&M::o1_hitted}, "end"}},
     .openPart = &M::o1_hitted,
     .partBefore = "f3/gate-lamp-dark",
     .partAfter = "f3/gate-lamp-lit"},
    {.scene = "f3",
     .n = 3,
     .tests = {{{&M::gkey_hitted}, "end"}},
     .pictures = {{43, &M::goad_taken}}},
    // Nothing tests this after-look as the game came; it shows once both tokens are in
    // their slots, as the other reward spots do after their use. One token set in its slot
    // shows from the room too, so the door does not look untouched.
    {.scene = "f3",
     .n = 4,
     .frames = 5,
     .labels = {{"end", 5}},
     .tests = {{{&M::sk1_hitted}, "3"},
               {{&M::sk2_hitted}, "4"},
               {{&M::sk1_hitted, &M::sk2_hitted}, "end"}},
     .pictures = {{49, &M::bourn_taken}},
     .between = {"f3/shed-door-sun", "f3/shed-door-moon"}},
    {.scene = "f4",
     .n = 5,
     .tests = {{{&M::piece_hitted}, "end"}},
     .pictures = {{51, &M::win_taken}}},
    {.scene = "f5",
     .n = 2,
     .tests = {{{&M::punch_hitted}, "end"}},
     .pictures = {{15, &M::punch1_taken}}},
    {.scene = "f5",
     .n = 3,
     .tests = {{{&M::less_hitted}, "end"}},
     .pictures = {{22, &M::dress_taken}}},
    {.scene = "f5", .n = 1, .tests = {{{&M::axe1_hitted}, "end"}}},
    // As the game came nothing tests these two after-looks either; they show the barrel
    // filled and the lantern lit once their items are used, as the other spots do.
    {.scene = "f6", .n = 1, .tests = {{{&M::bucket1_hitted}, "end"}}},
    {.scene = "f6", .n = 2, .tests = {{{&M::bourn_hitted}, "end"}}},
    {.scene = "f7",
     .n = 2,
     .tests = {{{&M::key2_hitted}, "end"}},
     .pictures = {{20, &M::gold_taken}}},
    {.scene = "f7", .n = 4, .tests = {{{&M::key1_hitted}, "end"}}},
    {.scene = "f8", .n = 4, .tests = {{{&M::dress1_hitted}, "end"}}},
    {.scene = "f8", .n = 5, .tests = {{{&M::o3_hitted}, "end"}}},
};

// The f10 and f3 rows are the two sides of one passage: each stands in the scene the other leads
// to. The After doors lie in after-looks, so they hang on rows of kViews: "like" on f5 view 1 and
// axe1_hitted, "hint" on f7 view 4 and key1_hitted. Their names are not their targets; `to` holds
// the scene.
constexpr Door kDoors[]{
    {.name = "f10",
     .child = "ms",
     .kind = DoorKind::Entry,
     .at = inScene("f3", 480, 200),
     .to = "f10",
     .w = 100,
     .h = 140,
     .hidesArrows = true,
     .whileNot = {&M::flower, &M::won_taken},
     .look = "f3/meadow-door",
     .shut = "f3/meadow-door-shut"},
    {.name = "f3",
     .kind = DoorKind::Self,
     .at = inScene("f10", 640, 300),
     .to = "f3",
     .w = 110,
     .h = 130,
     .clearsTopCount = true,
     .look = "f10/garden-door",
     .sign = true},
    {.name = "like",
     .kind = DoorKind::After,
     .at = inAfterLook("f5", 1, 0, 0),
     .to = "f9",
     .w = 110,
     .h = 80,
     .look = "f5/vault-passage"},
    {.name = "hint",
     .kind = DoorKind::After,
     .at = inAfterLook("f7", 4, 0, 0),
     .to = "f6",
     .w = 90,
     .h = 110,
     .look = "f7/cellar-stairs"},
};

// The way out keeps two flags: win_hitted for the use of the item and open25 for the opened door.
// win_taken, in the f4 view 5 row of kViews, is a third and separate one.
constexpr FinalDoor kFinal{.scene = "f4",
                           .n = 6,
                           .used = &M::win_hitted,
                           .opened = &M::open25,
                           .looks = {"f4/exit-opens-1", "f4/exit-opens-2", "f4/exit-opens-3",
                                     "f4/exit-opens-4", "f4/exit-opens-5", "f4/exit-opens-6"}};
}  // namespace

// The spans look straight into the constant tables, which last as long as the program, so callers
// may keep them, and a row added to a table is counted by itself.
std::span<const Pickup> pickups() {
    return kPickups;
}
std::span<const Clue> clues() {
    return kClues;
}
std::span<const StateView> stateViews() {
    return kViews;
}
std::span<const Door> doors() {
    return kDoors;
}
const FinalDoor& finalDoor() {
    return kFinal;
}

}  // namespace game
