/*
 * Holds the fixed list of inventory items and the larger views some of them have, and answers
 * lookups by item number. The item table is checked while compiling, which lets itemRow turn a
 * number straight into an index, and itemArt builds on itemRow for the picture. Views are sparse,
 * so examineView searches for them instead. Nothing here changes at run time: whether an item was
 * taken lives in a MyVarT object, and a row just points to the member.
 */
#include "game/content/items.h"

#include "game/content/art.h"

namespace game {

namespace {

// Add new items at the end with the next number. Inserting one in the middle renumbers the rows
// after it, and kViews as well as the rewards, retirements and clue places in locks.cpp refer to
// items by these numbers.
constexpr ItemRow kItems[] = {
    {1, "Rope", "items/01-rope", &MyVarT::roap_taken},
    {2, "Small key", "items/02-small-key", &MyVarT::key1_taken},
    {3, "Bucket", "items/03-bucket", &MyVarT::bucket_taken},
    {4, "Bucket of water", "items/04-bucket-of-water", &MyVarT::bucket1_taken},
    {5, "Hook", "items/05-hook", &MyVarT::ook_taken},
    {6, "Hook on a rope", "items/06-hook-on-a-rope", &MyVarT::ookroap_taken},
    {7, "Wooden plank", "items/07-wooden-plank", &MyVarT::wood_taken},
    {8, "Flower crown", "items/08-flower-crown", &MyVarT::won_taken},
    {9, "Tool kit", "items/09-tool-kit", &MyVarT::kits_taken},
    {10, "First icon", "items/10-first-icon", &MyVarT::icon1_taken},
    {11, "Torn note", "items/11-torn-note", &MyVarT::clue1_taken},
    {12, "Axe", "items/12-axe", &MyVarT::axe_taken},
    {13, "Punch", "items/13-punch", &MyVarT::punch_taken},
    {14, "Rusty tongs", "items/14-rusty-tongs", &MyVarT::rts_taken},
    {15, "Second punch", "items/15-second-punch", &MyVarT::punch1_taken},
    {16, "Pipe", "items/16-pipe", &MyVarT::pipe_taken},
    {17, "Second icon", "items/17-second-icon", &MyVarT::icon2_taken},
    {18, "Tile", "items/18-tile", &MyVarT::dts1_taken},
    {19, "Second tile", "items/19-second-tile", &MyVarT::dts2_taken},
    {20, "Gold bar", "items/20-gold-bar", &MyVarT::gold_taken},
    {21, "Lens", "items/21-lens", &MyVarT::less_taken},
    {22, "Dress", "items/22-dress", &MyVarT::dress_taken},
    {23, "Second dress", "items/23-second-dress", &MyVarT::dress1_taken},
    {24, "Scissors", "items/24-scissors", &MyVarT::srs_taken},
    {25, "Paper piece 1/3", "items/25-paper-piece-1", &MyVarT::p1_taken},
    {26, "Paper piece 2/3", "items/26-paper-piece-2", &MyVarT::p2_taken},
    {27, "Paper piece 3/3", "items/27-paper-piece-3", &MyVarT::p3_taken},
    {28, "Brush", "items/28-brush", &MyVarT::bruss_taken},
    {29, "Red orb", "items/29-red-orb", &MyVarT::o1_taken},
    {30, "Green orb", "items/30-green-orb", &MyVarT::o2_taken},
    {31, "Blue orb", "items/31-blue-orb", &MyVarT::o3_taken},
    {32, "Rose", "items/32-rose", &MyVarT::rose_taken},
    {33, "Pink rose", "items/33-pink-rose", &MyVarT::rose2_taken},
    {34, "White rose", "items/34-white-rose", &MyVarT::rose3_taken},
    {35, "Bronze tin", "items/35-bronze-tin", &MyVarT::b1_taken},
    {36, "Silver tin", "items/36-silver-tin", &MyVarT::b2_taken},
    {37, "Cloth", "items/37-cloth", &MyVarT::cl1_taken},
    {38, "Lighter", "items/38-lighter", &MyVarT::like_taken},
    {39, "Carved stone", "items/39-carved-stone", &MyVarT::stone_taken},
    {40, "Torch", "items/40-torch", &MyVarT::fire_taken},
    {41, "Beam", "items/41-beam", &MyVarT::boam_taken},
    {42, "Gold key", "items/42-gold-key", &MyVarT::goldkey_taken},
    {43, "Goblet", "items/43-goblet", &MyVarT::goad_taken},
    {44, "Gear", "items/44-gear", &MyVarT::gxr_taken},
    {45, "Vase", "items/45-vase", &MyVarT::vsr_taken},
    {46, "Golden ladle", "items/46-golden-ladle", &MyVarT::vgolade_taken},
    {47, "Sacred token", "items/47-sacred-token", &MyVarT::sakra1_taken},
    {48, "Second token", "items/48-second-token", &MyVarT::sakra2_taken},
    {49, "Burner", "items/49-burner", &MyVarT::bourn_taken},
    {50, "Puzzle piece", "items/50-puzzle-piece", &MyVarT::piece_taken},
    {51, "Exit key", "items/51-exit-key", &MyVarT::win_taken},
};

// Item numbers are the rows' places, from 1, each with a taken flag.
constexpr bool numbered() {
    int n = 0;
    // The count goes up before it is compared, so the first row must be 1. A 13 in twelfth place
    // meets n = 12 and fails the check.
    for (const auto& r : kItems)
        if (r.number != ++n || !r.taken) return false;
    return true;
}
// itemRow depends on this: with rows 12 and 13 swapped, asking for the axe would give the punch.
static_assert(numbered(), "items are numbered 1, 2, ... in the table's order");

// The item's look in its view, drawn under the view's spots (which draw what changes).
const ExamineView kViews[] = {
    {3, 2, {{3, 11}}, "items/view-bucket"},
    {5, 3, {{2, 2}, {4, 11}}, "items/view-hook"},
    {7, 4, {{2, 4}, {6, 11}}, "items/view-plank"},
    {11, 5, {{2, 4}, {6, 11}}, "items/view-note"},
    {26, 6, {{2, 3}, {6, 11}}, "items/view-paper-slots"},
    {37, 7, {{2, 3}, {6, 11}}, "items/view-cloth"},
    {39, 8, {{2, 3}, {6, 11}}, "items/view-stone"},
    {45, 9, {{2, 3}, {6, 11}}, "items/view-vase"},
    {46, 10, {{2, 3}, {6, 11}}, "items/view-ladle"},
};

}  // namespace

std::span<const ItemRow> itemTable() {
    return kItems;
}

int itemCount() {
    return static_cast<int>(std::size(kItems));
}

const ItemRow& itemRow(int number) {
    // Zero, negative numbers and anything above the count fall back to the first row, the rope, so
    // the reference returned is valid for every int. A caller that must notice a bad number has to
    // check it beforehand.
    if (number < 1 || number > itemCount()) return kItems[0];
    return kItems[static_cast<size_t>(number - 1)];
}

// Gives null for an item without a view, such as 25 or 27, while 26 has one. The ranges in a
// view's blocking list include both ends: for item 5, frames 2 and 4 to 11 block, and 1 and 3 do
// not.
const ExamineView* examineView(int item) {
    for (const auto& v : kViews)
        if (v.item == item) return &v;
    return nullptr;
}

plat::Art itemArt(int number, float size) {
    // Half the size is taken off both coordinates to centre the box: size 40 puts the corner at
    // (-20, -20) and the far corner at (20, 20).
    return {art::picture(itemRow(number).picture, -size / 2, -size / 2, size, size)};
}

}  // namespace game
