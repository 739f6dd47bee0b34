#pragma once
// The game's state as one table: a descriptor for every field of MyVar and of the game
// controller, and for every key of the saved record. Reset, the record's write, its check
// and its read, and the driver's `print` all work from this table, so a field is added in
// one place (see the README, "Adding a state field").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"
#include "game/state/ads_fields.h"
#include "game/state/my_var.h"

namespace plat {
class KeyValueStore;
}

namespace game {

// What a stored value must be to be read back.
enum class FieldKind {
    Bool,
    Int,
    Number,  // whole or not
    Text,
    List,      // anything in a list
    Items,     // item numbers of the item table, each once
    Hotspots,  // "" then numbers
    Any,
    Handle,  // a clip, timer or sound: written empty, never printed
};

enum class Stored {
    No,         // the running process only
    Yes,        // written and read back
    Empty,      // written as an empty value; read back only if `clearedOnLoad` (to its start)
    AsStart,    // written as its start value, read back as stored
    ReadOnly,   // read back, never written
    WriteOnly,  // written, never read back
    Again,      // the key written a second time at this place (it keeps its first place)
};

// Where a field goes back to its start value.
enum ResetBy : uint8_t {
    kNoReset = 0,
    kResetFun = 1,         // MyVar.reset_fun
    kControllerStart = 2,  // the game controller's frame 1
    kResetvaribl = 4,      // Ads.resetvaribl (play again)
};

enum class Owner { MyVarField, AdsField, RecordOnly };

// A stored number outside [lo, hi] makes the record unreadable.
struct Range {
    double lo, hi;
};

// The state the table reads and writes: MyVar and the game controller's field groups.
struct StateRefs {
    MyVarT* my = nullptr;
    ClockFields* clock = nullptr;
    InventoryFields* inventory = nullptr;
    SoundFields* sound = nullptr;
    AdBreakFields* adBreak = nullptr;
    ConnectivityFields* connectivity = nullptr;
    HintFields* hint = nullptr;
    ScreenFields* screens = nullptr;
    KeptFields* kept = nullptr;
    int32_t ans = 0;  // written as `ans`: the item number of the item pressed last
};

// How a descriptor reaches its field: one shared set of functions per group and type of
// field, given the field's place, so a row is plain data; no functions for a key with no
// field (and only `get` for a key with no place to read back into).
struct FieldOps {
    plat::Value (*get)(const StateRefs&, uintptr_t at);
    void (*set)(StateRefs&, uintptr_t at, const plat::Value&);
    void (*reset)(StateRefs&, uintptr_t at);  // to the field's initialiser
    plat::Value (*start)(uintptr_t at);       // the initialiser's value
};

struct FieldAccess {
    const FieldOps* ops = nullptr;
    uintptr_t at = 0;  // which field: its offset in its group, or a list's number

    bool gets() const { return ops && ops->get; }
    bool sets() const { return ops && ops->set; }
    bool resets() const { return ops && ops->reset; }
    bool starts() const { return ops && ops->start; }
    plat::Value get(const StateRefs& v) const { return ops->get(v, at); }
    void set(StateRefs& v, const plat::Value& x) const { ops->set(v, at, x); }
    void reset(StateRefs& v) const { ops->reset(v, at); }
    plat::Value start() const { return ops->start(at); }
};

struct FieldDesc {
    const char* name;           // MyVar.<name> or Ads.<name> in `print`
    const char* key = nullptr;  // its key in the record; nullptr: the name
    Owner owner = Owner::MyVarField;
    FieldKind kind = FieldKind::Any;
    Stored stored = Stored::No;
    uint8_t resetBy = kNoReset;
    std::optional<Range> range{};        // (Hotspots: each of its numbers)
    std::optional<Range> clampOnRead{};  // a stored number outside is brought into range
    bool absentReadsStart = false;       // a record without the key reads the start value
    // The game never gives it a value: a stored value other than its start value makes the
    // record unreadable (it would be read back and written again at every save).
    bool onlyStart = false;
    std::optional<Range> digits{};  // (Text) decimal digits whose number lies in range
    std::optional<size_t> most{};   // (Items) at most this many held
    bool heldAreTaken = false;      // (Items) each held item's taken flag is set
    bool clearedOnLoad = false;     // (Empty) a load sets it back to its start value
    FieldAccess access{};

    const char* recordKey() const { return key ? key : name; }
    bool written() const;
    bool read() const;
    bool printable() const;
};

// Every descriptor, in the record's write order (fields not stored come last).
const std::vector<FieldDesc>& stateSchema();

// Sets back every field that `by` resets.
void resetFields(StateRefs& v, ResetBy by);
// Writes every stored key in the record's order (no flush).
void writeRecord(const StateRefs& v, plat::KeyValueStore& so);
// (The record's check, checkRecord, is in game/state/record.h.)
// Reads a checked record into the state.
void readRecord(StateRefs& v, const plat::KeyValueStore& so);
// After a read: brings the open close-up's fields in line with the stored scene, so a record
// whose close-up does not fit its scene continues with no close-up open.
void fitCloseUpToScene(StateRefs& v);
// The printed value of MyVar.<name> or Ads.<name>; false when there is none.
bool printField(const StateRefs& v, Owner owner, const std::string& name, plat::Value& out);

}  // namespace game
