#include "game/state/my_var.h"

namespace game {

MyVarT MyVar;

namespace {
#define ESCAPE_FLAG_ROW(n) {#n, &MyVarT::n},
const std::vector<FlagField> kTaken{ESCAPE_TAKEN_FLAGS(ESCAPE_FLAG_ROW)};
const std::vector<FlagField> kUse{ESCAPE_USE_FLAGS(ESCAPE_FLAG_ROW)};
const std::vector<FlagField> kPuzzle{ESCAPE_PUZZLE_FLAGS(ESCAPE_FLAG_ROW)};
const std::vector<FlagField> kOpen{ESCAPE_OPEN_FLAGS(ESCAPE_FLAG_ROW)};
const std::vector<FlagField> kSeen{ESCAPE_SEEN_FLAGS(ESCAPE_FLAG_ROW)};
#undef ESCAPE_FLAG_ROW

plat::List numbers(std::initializer_list<int32_t> ns) {
    plat::List l{plat::Value("")};
    for (int32_t n : ns) l.emplace_back(n);
    return l;
}
}  // namespace

const std::vector<FlagField>& takenFlags() {
    return kTaken;
}
const std::vector<FlagField>& useFlags() {
    return kUse;
}
const std::vector<FlagField>& puzzleFlags() {
    return kPuzzle;
}
const std::vector<FlagField>& openFlags() {
    return kOpen;
}
const std::vector<FlagField>& seenFlags() {
    return kSeen;
}

plat::List MyVarT::startList(int n) {
    switch (n) {
        case 1:
            return numbers({1, 2, 3, 4});
        case 2:
            return numbers({1, 2, 3, 4});
        case 3:
            return numbers({1, 2, 3});
        case 4:
            return numbers({2, 3, 4});
        case 5:
            return numbers({1, 2, 3, 4, 5, 6});
        case 6:
            return numbers({1, 2, 3, 4, 5});
        case 7:
            return numbers({1, 2, 3});
        case 8:
            return numbers({2, 3, 4});
        case 9:
            return numbers({1, 2, 3, 4, 5});
        case 10:
            return numbers({2, 4, 5});
    }
    return numbers({});
}

plat::List& MyVarT::marr(int n) {
    plat::List* all[] = {&MArr1, &MArr2, &MArr3, &MArr4, &MArr5,
                         &MArr6, &MArr7, &MArr8, &MArr9, &MArr10};
    static plat::List none;
    if (n < 1 || n > 10) {
        none = numbers({});
        return none;
    }
    return *all[n - 1];
}

MyVarT::MyVarT() {
    for (int n = 1; n <= 10; ++n) marr(n) = startList(n);
}

void MyVarT::reset_fun() {
    ZoomCount = "";
    bgf = 1;
    yes_Clicked = false;
    no_Clicked = false;
    screenDismiss = false;
    TopCount = 0;
    lastFrame = 0;
    monopen = false;
    monVal = false;
    Hint_clicked = false;
    ZoomClip = {};
    for (int n = 1; n <= 10; ++n) marr(n) = startList(n);
    Ntotal = 21;
    down_num = 0;
    for (const auto* group : {&kTaken, &kUse, &kOpen, &kPuzzle, &kSeen})
        for (const auto& f : *group) this->*f.field = false;
    flower = false;
}

void spliceNumber(plat::List& list, int32_t n) {
    for (size_t k = 1; k < list.size(); ++k)
        if (list[k].isInt() && list[k].asInt() == n)
            list.erase(list.begin() + static_cast<long>(k));
}

bool readMyVar(const std::string& name, plat::Value& out) {
    const MyVarT& m = MyVar;
    for (const auto* group : {&kTaken, &kUse, &kOpen, &kPuzzle, &kSeen})
        for (const auto& f : *group)
            if (name == f.name) {
                out = m.*f.field;
                return true;
            }
    if (name.rfind("MArr", 0) == 0) {
        try {
            size_t used = 0;
            int n = std::stoi(name.substr(4), &used);
            if (used == name.size() - 4 && n >= 1 && n <= 10) {
                out = MyVar.marr(n);
                return true;
            }
        } catch (...) {
        }
        return false;
    }
    struct Row {
        const char* n;
        plat::Value v;
    };
    const Row rows[] = {
        {"lastFrame", m.lastFrame},
        {"TopCount", m.TopCount},
        {"down_num", m.down_num},
        {"HitClip", m.HitClip},
        {"ZoomCount", m.ZoomCount},
        {"NCount", m.NCount},
        {"cnt", m.cnt},
        {"ClueCount", m.ClueCount},
        {"menu_clicked", m.menu_clicked},
        {"EntClip", m.EntClip},
        {"flower", m.flower},
        {"monopen", m.monopen},
        {"monVal", m.monVal},
        {"Hint_clicked", m.Hint_clicked},
        {"yes_Clicked", m.yes_Clicked},
        {"no_Clicked", m.no_Clicked},
        {"screenDismiss", m.screenDismiss},
        {"bgf", m.bgf},
        {"Ntotal", m.Ntotal},
    };
    for (const auto& r : rows)
        if (name == r.n) {
            out = r.v;
            return true;
        }
    return false;
}

}  // namespace game
