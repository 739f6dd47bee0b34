/*
 * Holds the game's one global record of flags and hotspot lists, with tables that pair each flag's
 * name with its member. The lists are filled from contentBounds() when marr() first needs them,
 * while resets and lookups by name go through the schema with a StateRefs that points at the
 * record.
 */
#include "game/state/my_var.h"

#include "game/state/bounds.h"
#include "game/state/schema.h"

namespace game {

MyVarT MyVar;

namespace {
// One flag list yields both the name and the member pointer, so the two cannot drift apart.
#define ESCAPE_FLAG_ROW(n) {#n, &MyVarT::n},
constexpr FlagField kTaken[]{ESCAPE_TAKEN_FLAGS(ESCAPE_FLAG_ROW)};
constexpr FlagField kUse[]{ESCAPE_USE_FLAGS(ESCAPE_FLAG_ROW)};
constexpr FlagField kPuzzle[]{ESCAPE_PUZZLE_FLAGS(ESCAPE_FLAG_ROW)};
constexpr FlagField kOpen[]{ESCAPE_OPEN_FLAGS(ESCAPE_FLAG_ROW)};
constexpr FlagField kSeen[]{ESCAPE_SEEN_FLAGS(ESCAPE_FLAG_ROW)};
#undef ESCAPE_FLAG_ROW

// The leading empty string takes index 0, so numbers({3, 5}) holds 3 at index 1 and 5 at index 2.
plat::List numbers(std::initializer_list<int32_t> ns) {
    plat::List l{plat::Value("")};
    for (int32_t n : ns) l.emplace_back(n);
    return l;
}
}  // namespace

// The spans view constant arrays of static storage, so callers may keep them.
std::span<const FlagField> takenFlags() {
    return kTaken;
}
std::span<const FlagField> useFlags() {
    return kUse;
}
std::span<const FlagField> puzzleFlags() {
    return kPuzzle;
}
std::span<const FlagField> openFlags() {
    return kOpen;
}
std::span<const FlagField> seenFlags() {
    return kSeen;
}

plat::List MyVarT::startList(int n) {
    const auto& lists = contentBounds().lists;
    if (n < 1 || n > static_cast<int>(lists.size())) return numbers({});
    plat::List l{plat::Value("")};
    for (int32_t k : lists[static_cast<size_t>(n - 1)].start) l.emplace_back(k);
    return l;
}

plat::List& MyVarT::marr(int n) {
    // MyVar itself is made before the content's tables: its lists start at their first use.
    if (MArr.empty())
        for (int k = 1; k <= static_cast<int>(contentBounds().lists.size()); ++k)
            MArr.push_back(startList(k));
    static plat::List none;
    if (n < 1 || n > static_cast<int>(MArr.size())) {
        // Made afresh for each n out of range, so anything a caller wrote into it earlier is
        // dropped.
        none = numbers({});
        return none;
    }
    return MArr[static_cast<size_t>(n - 1)];
}

MyVarT::MyVarT() = default;

void MyVarT::reset_fun() {
    StateRefs v;
    v.my = this;
    resetFields(v, kResetFun);
}

// Reads the global MyVar; an empty span gives true.
bool allSet(std::span<bool MyVarT::*const> flags) {
    for (auto f : flags)
        if (!(MyVar.*f)) return false;
    return true;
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
