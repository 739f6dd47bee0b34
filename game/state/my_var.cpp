#include "game/state/my_var.h"

#include "game/state/schema.h"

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
    StateRefs v;
    v.my = this;
    resetFields(v, kResetFun);
}

void spliceNumber(plat::List& list, int32_t n) {
    for (size_t k = 1; k < list.size(); ++k)
        if (list[k].isInt() && list[k].asInt() == n)
            list.erase(list.begin() + static_cast<long>(k));
}

bool readMyVar(const std::string& name, plat::Value& out) {
    StateRefs v;
    v.my = &MyVar;
    return printField(v, Owner::MyVarField, name, out);
}

}  // namespace game
