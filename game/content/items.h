#pragma once
// The inventory items: names, pictures and the examine views.
#include <array>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/canvas.h"
#include "game/state/my_var.h"

namespace game {

// Where an item clip waits while it is not (or not yet) on a slot: outside the panel's mask.
inline constexpr float kItemAwayX = 200;

struct ItemRow {
    int number;
    std::string_view name;     // what `ntxt` shows
    std::string_view picture;  // its icon, a name under game/content/art/
    bool MyVarT::*taken;       // the flag the taking clip sets
};

std::span<const ItemRow> itemTable();
int itemCount();                     // item numbers run from 1 to this
const ItemRow& itemRow(int number);  // 1 to itemCount()
// The item's picture, stretched over a square box of `size` centred on the origin: the
// inventory icon, and the same drawing larger wherever the item lies or flies.
plat::Art itemArt(int number, float size);

struct ExamineView {
    int item;
    int frame;  // frame of `panel` that shows it
    // Frames of `panel` that keep another item's view from being replaced.
    std::initializer_list<std::pair<int, int>> blocking;
    std::string_view picture;  // the item as the view shows it
    bool blocks(int panelFrame) const {
        for (auto [a, b] : blocking)
            if (panelFrame >= a && panelFrame <= b) return true;
        return false;
    }
};

const ExamineView* examineView(int item);
inline constexpr int kPanelFrames = 11;

}  // namespace game
