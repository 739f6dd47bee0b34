/*
 * Holds one table of field descriptors and drives every whole-state operation from it: reset,
 * save, check, load and print by name. stateSchema builds the table on first use from a constant
 * head, the content bounds and the flag lists. Each row then says how its field is reached, who
 * resets it and how it is stored, and the functions at the end loop over the rows and act on those
 * marks. Row order is the order in which writeRecord writes. A record is meant to pass checkRecord
 * before readRecord loads it, because readRecord does no checking of its own. fitCloseUpToScene
 * works on the state after that.
 */
#include "game/state/schema.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

#include "game/state/bounds.h"
#include "game/state/record.h"
#include "host/store.h"

namespace game {

using plat::List;
using plat::Value;

namespace {

// Picks the group pointer out of StateRefs by type, so that kMemberOps can be written once for all
// groups. The general form has no body: a new group needs its own specialisation here before any
// row can name it. The pointer is dereferenced by the callers without a test, so each group that a
// row uses must be set.
template <class G>
G* groupOf(const StateRefs& v);
template <>
MyVarT* groupOf<MyVarT>(const StateRefs& v) {
    return v.my;
}
template <>
ClockFields* groupOf<ClockFields>(const StateRefs& v) {
    return v.clock;
}
template <>
InventoryFields* groupOf<InventoryFields>(const StateRefs& v) {
    return v.inventory;
}
template <>
SoundFields* groupOf<SoundFields>(const StateRefs& v) {
    return v.sound;
}
template <>
AdBreakFields* groupOf<AdBreakFields>(const StateRefs& v) {
    return v.adBreak;
}
template <>
ConnectivityFields* groupOf<ConnectivityFields>(const StateRefs& v) {
    return v.connectivity;
}
template <>
HintFields* groupOf<HintFields>(const StateRefs& v) {
    return v.hint;
}
template <>
ScreenFields* groupOf<ScreenFields>(const StateRefs& v) {
    return v.screens;
}
template <>
KeptFields* groupOf<KeptFields>(const StateRefs& v) {
    return v.kept;
}

// A group as it starts: the initialisers are the start values.
template <class G>
const G& startOf() {
    // One constant object per group, made on first use. Resets copy from it, start() reads it and
    // fieldOf measures offsets in it, so the in-class initialisers stay the one place where a
    // start value is written.
    static const G start{};
    return start;
}

// Handle types fall to the last branch and give an empty Value. A vector of numbers becomes a list
// with one element per number, in the same order, and fromValue turns it back.
template <class T>
Value toValue(const T& x) {
    if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
        List l;
        for (int32_t n : x) l.emplace_back(n);
        return l;
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
                         std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, List>) {
        return Value(x);
    } else {
        return Value{};  // handles have no value of their own
    }
}

// The reverse of toValue, choosing the conversion by the field's type. A type with no branch here,
// such as a handle, is left untouched without an error.
template <class T>
void fromValue(T& x, const Value& v) {
    if constexpr (std::is_same_v<T, bool>)
        x = v.asBool();
    else if constexpr (std::is_same_v<T, int32_t>)
        x = v.asInt();
    else if constexpr (std::is_same_v<T, double>)
        x = v.asNumber();
    else if constexpr (std::is_same_v<T, std::string>)
        x = v.asText();
    else if constexpr (std::is_same_v<T, List>)
        x = v.asList();
    else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
        // The old contents go first, so loading replaces the vector and does not append to it.
        x.clear();
        for (const Value& e : v.asList()) x.push_back(e.asInt());
    }
}

// A row names its field by the field's offset in its group (the groups are plain structs),
// so the rows are constants and one set of functions serves every field of a type.
template <class G, class T>
T& fieldAt(G& g, uintptr_t at) {
    // offsetof and the byte arithmetic below hold only for standard-layout types. A group that
    // gains a virtual function, or data members in both a base and itself, stops the build here. T
    // must be the field's exact type, which FIELD takes from decltype and fieldOf from the member
    // pointer.
    static_assert(std::is_standard_layout_v<G>);
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&g) + at);
}

// The const form serves reads from the live state and from the start object. It needs no layout
// check of its own, since kMemberOps uses both forms for the same G.
template <class G, class T>
const T& fieldAt(const G& g, uintptr_t at) {
    return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&g) + at);
}

// The four functions stand in the order get, set, reset, start. There is one such set for each
// pair of group and field type, and `at` tells it which field: two bool fields of MyVarT share a
// set and differ only in their offset.
template <class G, class T>
constexpr FieldOps kMemberOps{
    [](const StateRefs& v, uintptr_t at) {
        return toValue(fieldAt<G, T>(std::as_const(*groupOf<G>(v)), at));
    },
    [](StateRefs& v, uintptr_t at, const Value& x) {
        fromValue(fieldAt<G, T>(*groupOf<G>(v), at), x);
    },
    [](StateRefs& v, uintptr_t at) {
        fieldAt<G, T>(*groupOf<G>(v), at) = fieldAt<G, T>(startOf<G>(), at);
    },
    [](uintptr_t at) { return toValue(fieldAt<G, T>(startOf<G>(), at)); },
};

// The access of field m of group G, as a constant (offsetof wants the names, not a member
// pointer, to be constant).
#define FIELD(G, m)                                    \
    FieldAccess {                                      \
        &kMemberOps<G, decltype(G::m)>, offsetof(G, m) \
    }

// The same from a member pointer known only when the program runs.
template <class G, class T>
FieldAccess fieldOf(T G::*m) {
    // Finds the offset by measuring, in the start object, how far the member lies from the
    // object's beginning. The same distance holds in the live object, so the result works with
    // kMemberOps just as FIELD's does.
    const G& g = startOf<G>();
    return {&kMemberOps<G, T>, static_cast<uintptr_t>(reinterpret_cast<const char*>(&(g.*m)) -
                                                      reinterpret_cast<const char*>(&g))};
}

// Far above any real game (about nine and a half years of play), and its score still fits.
constexpr double kMostSeconds = 300000000;
// TopCount goes up to the largest controller's hotspot count: a scene entered by a door
// inside a close-up may hold another scene's number, which opens nothing.
double mostHotspots() {
    return contentBounds().mostHotspots;
}

// Hotspot list n of MyVar, reached through its index.
constexpr FieldOps kListOps{
    [](const StateRefs& v, uintptr_t n) { return Value(v.my->marr(static_cast<int>(n))); },
    [](StateRefs& v, uintptr_t n, const Value& x) { v.my->marr(static_cast<int>(n)) = x.asList(); },
    [](StateRefs& v, uintptr_t n) {
        // The start list comes from startList(n), not from the start object, because here the
        // second argument is a list number counted from 1 and not a byte offset.
        v.my->marr(static_cast<int>(n)) = MyVarT::startList(static_cast<int>(n));
    },
    [](uintptr_t n) { return Value(MyVarT::startList(static_cast<int>(n))); },
};

// Can only be read: the value sits in StateRefs itself, so the offset is ignored. With no set or
// reset function the load and the resets pass it by, and with no start function its row must not
// be marked onlyStart or AsStart.
constexpr FieldOps kAnsOps{[](const StateRefs& v, uintptr_t) { return Value(v.ans); }, nullptr,
                           nullptr, nullptr};

// The record keys of the hotspot lists, MArr1 on: the names a descriptor points at.
const char* listName(int n) {
    static std::deque<std::string> names;  // the names stay where they are as more are made
    // Makes the missing names up to n: with one name present, a call for 3 adds MArr2 and MArr3.
    // The rows keep the bare pointers for the life of the program, which is why the container must
    // not move its strings.
    while (static_cast<int>(names.size()) < n)
        names.push_back("MArr" + std::to_string(names.size() + 1));
    // Lists count from 1, so n must be at least 1; a 0 would wrap round to a huge index.
    return names[static_cast<size_t>(n - 1)].c_str();
}

using K = FieldKind;
using S = Stored;
// These are bit masks. A row marked kPlayAgain carries two bits and is reset by either pass, while
// one marked kStart is reset by the controller's start alone. So timerunss and score also return
// to their start in the kResetvaribl pass, but timeCnt does not.
constexpr uint8_t kStart = kControllerStart;
constexpr uint8_t kPlayAgain = kControllerStart | kResetvaribl;

// One row for a progress flag: saved, loaded and cleared by reset_fun's pass. The member pointer
// arrives at run time, so the row uses fieldOf and cannot stand in the constant table. Only the
// name's pointer is kept, so the text must outlive the schema.
FieldDesc flagRow(const char* name, bool MyVarT::*m) {
    return {.name = name,
            .kind = K::Bool,
            .stored = S::Yes,
            .resetBy = kResetFun,
            .access = fieldOf(m)};
}

constexpr Owner A = Owner::AdsField, R = Owner::RecordOnly;

// The record, in the order the save lays it out, up to the rows the content tables make.
constexpr FieldDesc kRecordHead[] = {
    {.name = "clueArr",
     .owner = A,
     .kind = K::List,
     .stored = S::AsStart,
     .absentReadsStart = true,
     .onlyStart = true,
     .access = FIELD(KeptFields, clueArr)},
    {.name = "lastFrame",
     .kind = K::Int,
     .stored = S::Yes,
     .resetBy = kResetFun,
     .access = FIELD(MyVarT, lastFrame)},
    {.name = "timeCnt",
     .owner = A,
     .kind = K::Number,
     .stored = S::Yes,
     .resetBy = kStart,
     .clampOnRead = Range{0, 480},
     .access = FIELD(ClockFields, timeCnt)},
    {.name = "gameStatus",
     .owner = A,
     .kind = K::Bool,
     .stored = S::Yes,
     .resetBy = kStart,
     .access = FIELD(ClockFields, gameStatus)},
    {.name = "bgSndObj",
     .owner = A,
     .kind = K::Handle,
     .stored = S::Empty,
     .access = FIELD(SoundFields, bgSndObj)},
    {.name = "gid",
     .owner = A,
     .kind = K::Handle,
     .stored = S::Empty,
     .access = FIELD(ClockFields, gid)},
    {.name = "cleartimer", .owner = R, .kind = K::Handle, .stored = S::Empty},
    {.name = "backArray",
     .owner = A,
     .kind = K::List,
     .stored = S::Yes,
     .onlyStart = true,
     .access = FIELD(KeptFields, backArray)},
    {.name = "unusedClipA",
     .key = "objClip",
     .owner = A,
     .kind = K::Handle,
     .stored = S::Empty,
     .access = FIELD(KeptFields, unusedClipA)},
    {.name = "unusedClipB",
     .key = "hitClip2",
     .owner = A,
     .kind = K::Handle,
     .stored = S::Empty,
     .access = FIELD(KeptFields, unusedClipB)},
    {.name = "min",
     .owner = A,
     .kind = K::Text,
     .stored = S::Yes,
     .resetBy = kStart,
     .digits = Range{0, kMostSeconds / 60},
     .access = FIELD(ClockFields, min)},
    {.name = "sec",
     .owner = A,
     .kind = K::Text,
     .stored = S::Yes,
     .resetBy = kStart,
     .digits = Range{0, 59},
     .access = FIELD(ClockFields, sec)},
    {.name = "ksk", .owner = A, .kind = K::Int, .stored = S::Yes, .access = FIELD(KeptFields, ksk)},
    {.name = "objectTaken",
     .owner = A,
     .kind = K::Int,
     .stored = S::Yes,
     .access = FIELD(KeptFields, objectTaken)},
    {.name = "timerunss",
     .owner = A,
     .kind = K::Int,
     .stored = S::Yes,
     .resetBy = kPlayAgain,
     .range = Range{0, kMostSeconds},
     .access = FIELD(ClockFields, timerunss)},
    {.name = "subSoundObj",
     .owner = A,
     .kind = K::Handle,
     .stored = S::Empty,
     .access = FIELD(SoundFields, subSoundObj)},
    {.name = "score",
     .owner = A,
     .kind = K::Int,
     .stored = S::Yes,
     .resetBy = kPlayAgain,
     .range = Range{0, 7 * kMostSeconds},
     .access = FIELD(ClockFields, score)},
    {.name = "anothermov",
     .owner = A,
     .kind = K::Handle,
     .stored = S::Empty,
     .clearedOnLoad = true,
     .access = FIELD(InventoryFields, anothermov)},
    {.name = "ans", .owner = R, .kind = K::Int, .stored = S::WriteOnly, .access = {&kAnsOps}},
    {.name = "pFrame",
     .owner = A,
     .kind = K::Text,
     .stored = S::Yes,
     .onlyStart = true,
     .access = FIELD(KeptFields, pFrame)},
    {.name = "gesec",
     .owner = A,
     .kind = K::Int,
     .stored = S::Yes,
     .access = FIELD(KeptFields, gesec)},
    {.name = "puzzlearry",
     .owner = A,
     .kind = K::List,
     .stored = S::Yes,
     .onlyStart = true,
     .access = FIELD(KeptFields, puzzlearry)},
    {.name = "arr",
     .owner = A,
     .kind = K::List,
     .stored = S::Yes,
     .onlyStart = true,
     .access = FIELD(KeptFields, arr)},
    // The same key again: its value replaces arr's and the place stays.
    {.name = "dummyarry",
     .key = "arr",
     .owner = A,
     .kind = K::List,
     .stored = S::Yes,
     .onlyStart = true,
     .access = FIELD(KeptFields, dummyarry)},
    {.name = "sub", .owner = A, .kind = K::Int, .stored = S::Yes, .access = FIELD(KeptFields, sub)},
    {.name = "mm", .owner = A, .kind = K::Int, .stored = S::Yes, .access = FIELD(KeptFields, mm)},
    {.name = "array",
     .owner = A,
     .kind = K::Items,
     .stored = S::Yes,
     .resetBy = kPlayAgain,
     // .most: one per slot (set from MyVar's slot count)
     .heldAreTaken = true,
     .access = FIELD(InventoryFields, array)},
    {.name = "lastFrame", .kind = K::Int, .stored = S::Again, .access = FIELD(MyVarT, lastFrame)},
    {.name = "TopCount",
     .kind = K::Int,
     .stored = S::Yes,
     .resetBy = kResetFun,
     // .range: up to mostHotspots()
     .access = FIELD(MyVarT, TopCount)},
    {.name = "ZoomCount",
     .kind = K::Text,
     .stored = S::Yes,
     .resetBy = kResetFun,
     .onlyStart = true,
     .access = FIELD(MyVarT, ZoomCount)},
    {.name = "NCount", .kind = K::Int, .stored = S::Yes, .access = FIELD(MyVarT, NCount)},
    {.name = "cnt", .kind = K::Int, .stored = S::Yes, .access = FIELD(MyVarT, cnt)},
    {.name = "ClueCount", .kind = K::Int, .stored = S::Yes, .access = FIELD(MyVarT, ClueCount)},
    {.name = "menu_clicked",
     .kind = K::Bool,
     .stored = S::Yes,
     .access = FIELD(MyVarT, menu_clicked)},
    // reset_fun leaves HitClip to the next first entry.
    {.name = "HitClip", .kind = K::Bool, .stored = S::Yes, .access = FIELD(MyVarT, HitClip)},
    {.name = "EntClip", .kind = K::Bool, .stored = S::Yes, .access = FIELD(MyVarT, EntClip)},
    {.name = "down_num",
     .kind = K::Int,
     .stored = S::Yes,
     .resetBy = kResetFun,
     .range = Range{0, 1},
     .access = FIELD(MyVarT, down_num)},
    {.name = "ZoomClip",
     .kind = K::Handle,
     .stored = S::Empty,
     .resetBy = kResetFun,
     .clearedOnLoad = true,
     .access = FIELD(MyVarT, ZoomClip)},
};

// Puts the rows together in record order: the constant head, the hotspot lists, the flags, then
// `once` and the fields that live only in the running process. Moving a stored row moves its key
// in the order of writing.
std::vector<FieldDesc> buildSchema() {
    std::vector<FieldDesc> t(std::begin(kRecordHead), std::end(kRecordHead));
    for (FieldDesc& f : t) {
        // The two limits that are not compile-time constants are filled in on the copy. Ntotal
        // starts at 21, so the inventory may hold 22 items. The start value is used, so a later
        // change to the live Ntotal does not move the limit.
        if (f.kind == K::Items) f.most = static_cast<size_t>(startOf<MyVarT>().Ntotal) + 1;
        if (std::string_view(f.name) == "TopCount") f.range = Range{0, mostHotspots()};
    }
    const auto& lists = contentBounds().lists;
    // One row per list, with n itself passed as the access argument that kListOps expects. A list
    // with 4 hotspots gets the range 1 to 4, so a stored 5 is refused by checkRecord. If the key
    // is absent the load puts the start list back.
    for (size_t n = 1; n <= lists.size(); ++n)
        t.push_back({.name = listName(static_cast<int>(n)),
                     .kind = K::Hotspots,
                     .stored = S::Yes,
                     .resetBy = kResetFun,
                     .range = Range{1, static_cast<double>(lists[n - 1].hotspots)},
                     .absentReadsStart = true,
                     .access = {&kListOps, n}});
    // The groups go in the record's order, which differs from the order of the fields in MyVarT.
    // `flower` belongs to no flag list and so needs its own row between the taken and the use
    // flags.
    for (auto g : {puzzleFlags(), openFlags(), seenFlags(), takenFlags()})
        for (const auto& f : g) t.push_back(flagRow(f.name, f.field));
    t.push_back(flagRow("flower", &MyVarT::flower));
    for (const auto& f : useFlags()) t.push_back(flagRow(f.name, f.field));

    // Read back, never written: the next scene entry sets the game up again.
    t.push_back({.name = "once",
                 .owner = A,
                 .kind = K::Bool,
                 .stored = S::ReadOnly,
                 .resetBy = kPlayAgain,
                 .access = FIELD(ScreenFields, once)});

    // The running process only.
    struct Plain {
        const char* name;
        FieldKind kind;
        uint8_t resetBy;
        FieldAccess access;
    };
    // These rows exist for resetting and for printing by name. They give no stored mark, range or
    // key.
    static constexpr Plain myVarOnly[] = {
        {"monopen", K::Bool, kResetFun, FIELD(MyVarT, monopen)},
        {"monVal", K::Bool, kResetFun, FIELD(MyVarT, monVal)},
        {"Hint_clicked", K::Bool, kResetFun, FIELD(MyVarT, Hint_clicked)},
        {"yes_Clicked", K::Bool, kResetFun, FIELD(MyVarT, yes_Clicked)},
        {"no_Clicked", K::Bool, kResetFun, FIELD(MyVarT, no_Clicked)},
        {"screenDismiss", K::Bool, kResetFun, FIELD(MyVarT, screenDismiss)},
        {"bgf", K::Int, kResetFun, FIELD(MyVarT, bgf)},
        {"Ntotal", K::Int, kResetFun, FIELD(MyVarT, Ntotal)},
    };
    for (const auto& p : myVarOnly)
        t.push_back({.name = p.name, .kind = p.kind, .resetBy = p.resetBy, .access = p.access});
    static constexpr Plain adsOnly[] = {
        {"total", K::Int, kPlayAgain, FIELD(InventoryFields, total)},
        {"gametimeStart", K::Bool, kStart, FIELD(ClockFields, gametimeStart)},
        {"gametimePause", K::Bool, kStart, FIELD(ClockFields, gametimePause)},
        {"timedeactive", K::Bool, kStart, FIELD(ClockFields, timedeactive)},
        {"adStatus", K::Bool, kNoReset, FIELD(AdBreakFields, adStatus)},
        {"smartVis1", K::Bool, kNoReset, FIELD(AdBreakFields, smartVis1)},
        {"smartVis2", K::Bool, kNoReset, FIELD(AdBreakFields, smartVis2)},
        {"cur_app_id", K::Text, kNoReset, FIELD(HintFields, cur_app_id)},
        {"cur_video_zone", K::Text, kNoReset, FIELD(HintFields, cur_video_zone)},
        {"videoRequested", K::Bool, kNoReset, FIELD(HintFields, videoRequested)},
        {"hasWifi", K::Bool, kNoReset, FIELD(ConnectivityFields, hasWifi)},
        {"mutStart", K::Bool, kPlayAgain, FIELD(SoundFields, mutStart)},
        {"bg_mut", K::Bool, kPlayAgain, FIELD(SoundFields, bg_mut)},
        {"ef_mut", K::Bool, kPlayAgain, FIELD(SoundFields, ef_mut)},
        {"Tstr", K::Text, kStart, FIELD(ScreenFields, Tstr)},
        {"Rstr", K::Text, kStart, FIELD(ScreenFields, Rstr)},
        {"lstr", K::Text, kStart, FIELD(ScreenFields, lstr)},
        {"bgChannel", K::Handle, kNoReset, FIELD(SoundFields, bgChannel)},
        {"tInt", K::Handle, kNoReset, FIELD(ClockFields, tInt)},
    };
    // The owner is set here because printField looks a name up together with its owner; the MyVar
    // rows above leave it at its default.
    for (const auto& p : adsOnly)
        t.push_back({.name = p.name,
                     .owner = Owner::AdsField,
                     .kind = p.kind,
                     .resetBy = p.resetBy,
                     .access = p.access});
    return t;
}

// Finishes the sentence "key '...' is not ..." that checkRecord reports, so each text must read on
// from it.
std::string kindName(FieldKind k) {
    switch (k) {
        case K::Int:
            return "a whole number";
        case K::Number:
            return "a number";
        case K::Bool:
            return "true or false";
        case K::Text:
            return "a text";
        case K::List:
            return "a list";
        case K::Items:
            return "a list of item numbers 1 to " + std::to_string(contentBounds().items) +
                   ", each held once";
        case K::Hotspots:
            return "a hotspot list (\"\" then numbers)";
        case K::Any:
        case K::Handle:
            return "anything";
    }
    // Reached only by a value outside the cases. The switch has no default, which lets the
    // compiler warn when a new kind is added and not handled.
    return "?";
}

// Tests the shape of a value only; ranges and rules come later in checkRecord. Those later steps
// convert the value without asking again, so they depend on this having passed.
bool fits(const Value& v, FieldKind k) {
    switch (k) {
        case K::Int:
            return v.isInt();
        case K::Number:
            return v.isNumber() || v.isInt();
        case K::Bool:
            return v.isBool();
        case K::Text:
            return v.isText();
        case K::List:
            return v.isList();
        case K::Any:
        case K::Handle:
            return true;
        case K::Items: {
            // insert reports false for a number already seen, so 3, 5, 3 fails at its last
            // element. The lower bound of 1 matters beyond this test: breaksRule uses the item
            // number minus 1 as an index.
            if (!v.isList()) return false;
            std::set<int32_t> seen;
            for (const Value& e : v.asList())
                if (!e.isInt() || e.asInt() < 1 || e.asInt() > contentBounds().items ||
                    !seen.insert(e.asInt()).second)
                    return false;
            return true;
        }
        case K::Hotspots: {
            // Element 0 must be the empty text and the rest whole numbers. A list with only
            // element 0 passes, as all its hotspots may have been removed, but a list with no
            // elements does not. Other code here starts at position 1 and relies on this layout.
            if (!v.isList() || v.asList().empty()) return false;
            const List& l = v.asList();
            if (!(l[0].isText() && l[0].asText().empty())) return false;
            for (size_t i = 1; i < l.size(); ++i)
                if (!l[i].isInt()) return false;
            return true;
        }
    }
    return false;
}

// Why a value of the right kind is still not one the game could have written.
std::optional<std::string> breaksRule(const FieldDesc& f, const Value& v,
                                      const plat::KeyValueStore& so) {
    // Compares with the start value that the row's own access gives, so a row marked onlyStart
    // must have a start function.
    if (f.onlyStart && !(v == f.access.start()))
        return "is not " + plat::toDisplay(f.access.start()) + " (the game never gives it a value)";
    if (f.digits) {
        const std::string& t = v.asText();
        const std::string hi = plat::formatNumber(f.digits->hi);
        // Allows at least two characters, so that a value padded with a zero fits. For sec the
        // upper limit 59 gives a longest of 2: "07" passes, "007" is too long, and "60" has the
        // right form but fails the limit.
        const size_t longest = std::max<size_t>(2, hi.size());
        const bool digitsOnly =
            !t.empty() && t.size() <= longest &&
            std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The form is tested first, so parseDecimal runs only on a non-empty text made of digits.
        // The message shows at most 20 characters of a long text.
        if (!digitsOnly || plat::parseDecimal(t) < f.digits->lo ||
            plat::parseDecimal(t) > f.digits->hi)
            return "is \"" + t.substr(0, 20) + (t.size() > 20 ? "..." : "") + "\", not a number " +
                   plat::formatNumber(f.digits->lo) + " to " + hi;
    }
    // Everything below reads the value as a list of item numbers, which fits has proved for this
    // kind only.
    if (f.kind != FieldKind::Items) return std::nullopt;
    const List& held = v.asList();
    if (f.most && held.size() > *f.most)
        return "holds " + std::to_string(held.size()) + " items, more than the " +
               std::to_string(*f.most) + " slots";
    if (f.heldAreTaken)
        for (const Value& e : held) {
            bool MyVarT::*taken = contentBounds().itemTaken[static_cast<size_t>(e.asInt() - 1)];
            // Finds the record key that belongs to the item's flag by comparing member pointers.
            // An item whose pointer matches no taken flag is let through without a further test.
            for (const FlagField& flag : takenFlags()) {
                if (flag.field != taken) continue;
                // Asks the record and not MyVar, since nothing has been loaded at this point. An
                // absent flag counts as not set.
                const auto set = so.read(flag.name);
                if (!set || !set->isBool() || !set->asBool())
                    return "holds item " + std::to_string(e.asInt()) + " but '" + flag.name +
                           "' is not set";
            }
        }
    return std::nullopt;
}

}  // namespace

// Stored::Again is written but never read: the second lastFrame row repeats the key, and the first
// row does the loading.
bool FieldDesc::written() const {
    return stored == Stored::Yes || stored == Stored::Empty || stored == Stored::AsStart ||
           stored == Stored::WriteOnly || stored == Stored::Again;
}

bool FieldDesc::read() const {
    return stored == Stored::Yes || stored == Stored::AsStart || stored == Stored::ReadOnly;
}

// A record-only row has no field to show, and leaving out Again keeps lastFrame from being listed
// twice. Handles have no value to print.
bool FieldDesc::printable() const {
    return owner != Owner::RecordOnly && kind != FieldKind::Handle && stored != Stored::Again &&
           access.gets();
}

// Built once, on the first call, and kept for the whole run. The content bounds are read at that
// moment, so they must be ready before anything asks for the schema.
const std::vector<FieldDesc>& stateSchema() {
    static const std::vector<FieldDesc> schema = buildSchema();
    return schema;
}

// A row is reset when it shares any bit with `by`. Rows without a reset function are passed over,
// and a row with no resetBy, such as HitClip, keeps its value.
void resetFields(StateRefs& v, ResetBy by) {
    for (const auto& f : stateSchema())
        if ((f.resetBy & by) && f.access.resets()) f.access.reset(v);
}

void writeRecord(const StateRefs& v, plat::KeyValueStore& so) {
    for (const auto& f : stateSchema()) {
        if (!f.written()) continue;
        // Tested before any access is used: cleartimer has a key but no access, so a call to its
        // get would go through a null pointer. The key is still written, with an empty value.
        if (f.stored == Stored::Empty) {
            so.write(f.recordKey(), Value{});
        } else if (f.stored == Stored::AsStart) {
            // The live value is ignored, so whatever the field holds, the record gets the start
            // value.
            so.write(f.recordKey(), f.access.start());
        } else {
            so.write(f.recordKey(), f.access.get(v));
        }
    }
}

// Returns the first reason found, in schema order, and changes nothing. For each row the kind is
// tested first, then the rule, then the range, because each step converts the value on the
// strength of the one before.
std::optional<std::string> checkRecord(const plat::KeyValueStore& so) {
    auto lf = so.read("lastFrame");
    if (!lf) return "it holds no lastFrame";
    for (const auto& f : stateSchema()) {
        // Skips rows that live only in the running process, and the second lastFrame row, whose
        // key the first row has already covered.
        if (!(f.written() || f.read()) || f.stored == Stored::Again) continue;
        auto v = so.read(f.recordKey());
        if (!v) continue;  // absent: read as its start value
        if (!fits(*v, f.kind))
            return "key '" + std::string(f.recordKey()) + "' is not " + kindName(f.kind);
        if (auto why = breaksRule(f, *v, so))
            return "key '" + std::string(f.recordKey()) + "' " + *why;
        // timeCnt has no range on purpose of loading: its limits are in clampOnRead, so a value
        // beyond them does not refuse the record but is pulled in by readRecord.
        if (!f.range) continue;
        const Range r = *f.range;
        // Both ends of the range are allowed: down_num with its range 0 to 1 accepts 0 and 1 and
        // refuses 2.
        auto outside = [&](const Value& n) { return n.asNumber() < r.lo || n.asNumber() > r.hi; };
        const std::string span = plat::formatNumber(r.lo) + " to " + plat::formatNumber(r.hi);
        const std::string key = f.recordKey();
        if (f.kind == FieldKind::Hotspots) {
            const List& l = v->asList();
            for (size_t i = 1; i < l.size(); ++i)
                if (outside(l[i]))
                    return "key '" + key + "' holds hotspot " + plat::toDisplay(l[i]) +
                           ", not one of " + span;
        } else if (outside(*v)) {
            return "key '" + key + "' is " + plat::toDisplay(*v) + ", not " + span;
        }
    }
    const ContentBounds& b = contentBounds();
    // Comes after the loop, which has by now proved that lastFrame is a whole number.
    if (lf->asInt() < b.firstScene || lf->asInt() > b.lastScene)
        return "lastFrame " + std::to_string(lf->asInt()) + " is not a scene (" +
               std::to_string(b.firstScene) + " to " + std::to_string(b.lastScene) + ")";
    return std::nullopt;
}

// Copies the record into the live state row by row. Values are converted without a test, so a
// record that checkRecord refuses should not get this far, or the state may be left partly
// replaced.
void readRecord(StateRefs& v, const plat::KeyValueStore& so) {
    for (const auto& f : stateSchema()) {
        // The handles marked clearedOnLoad, anothermov and ZoomClip, would otherwise still point
        // at clips from before the load. Other handles keep what they hold.
        if (f.stored == Stored::Empty && f.clearedOnLoad && f.access.resets()) {
            f.access.reset(v);
            continue;
        }
        if (!f.read() || !f.access.sets()) continue;
        static const Value none;
        const auto stored = so.read(f.recordKey());
        // Four cases in order: a clamped value (timeCnt 500 becomes 480), a plain stored value, an
        // absent key whose row asks for the start value, and any other absent key, whose field
        // takes what an empty Value converts to.
        if (stored && f.clampOnRead)
            f.access.set(
                v, Value(std::clamp(stored->asNumber(), f.clampOnRead->lo, f.clampOnRead->hi)));
        else if (stored)
            f.access.set(v, *stored);
        else if (f.absentReadsStart)
            f.access.reset(v);
        else
            f.access.set(v, none);
    }
}

// Makes the open close-up agree with the scene. It reads lastFrame, TopCount and the hotspot
// lists, so these must be loaded first.
void fitCloseUpToScene(StateRefs& v) {
    MyVarT& my = *v.my;
    if (my.TopCount == 0) {
        // Open with no close-up named: a hotspot press would find it "already zoomed in"
        // and never give input back.
        my.down_num = 0;
        return;
    }
    const ContentBounds& b = contentBounds();
    // Scenes are numbered from firstScene, so the index is the difference: with a first scene of
    // 2, scene 5 is at index 3. A lastFrame outside the scenes gives 0, which means no list.
    const int list = my.lastFrame >= b.firstScene && my.lastFrame <= b.lastScene
                         ? b.sceneList[static_cast<size_t>(my.lastFrame - b.firstScene)]
                         : 0;
    bool listed = false;
    if (list > 0) {
        const List& l = my.marr(list);
        // The close-up stays only if its number is still in the scene's list. With a list of "",
        // 1, 3 a TopCount of 3 is kept and a TopCount of 2 is cleared.
        for (size_t i = 1; i < l.size(); ++i)
            if (l[i].isInt() && l[i].asInt() == my.TopCount) listed = true;
    }
    if (listed) return;  // re-opened on entry, at once or with its zoom-in
    // The three are cleared together, so that no zoom state remains for a close-up this scene
    // cannot open again.
    my.TopCount = 0;
    my.down_num = 0;
    my.HitClip = false;
}

// Matches the field's name and not its record key, so dummyarry is found under its own name
// although it is stored as arr. When nothing matches, `out` is left as it was.
bool printField(const StateRefs& v, Owner owner, const std::string& name, Value& out) {
    for (const auto& f : stateSchema())
        if (f.owner == owner && f.printable() && name == f.name) {
            out = f.access.get(v);
            return true;
        }
    return false;
}

}  // namespace game
