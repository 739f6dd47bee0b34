// The state schema: every stored field comes back from the record, every field prints, every
// stored key is checked, and every reset sets its fields back to their start values.
#include "game/state/schema.h"

#include <gtest/gtest.h>

#include <set>

#include "backends/fake/memory_store.h"
#include "game/content/items.h"
#include "game/state/bounds.h"
#include "game/state/record.h"

using game::FieldDesc;
using game::FieldKind;
using game::Stored;
using plat::List;
using plat::Value;

namespace {

// A game controller's fields and a MyVar of its own, away from the running game's.
struct State : game::ClockFields,
               game::InventoryFields,
               game::SoundFields,
               game::AdBreakFields,
               game::ConnectivityFields,
               game::HintFields,
               game::ScreenFields,
               game::KeptFields {
    // Held by value, so each State in a test has its own copy, which resets and reads reach
    // through the pointer that refs() hands out.
    game::MyVarT my;
    // The result points into this State: it must not outlive it, and a copied State needs a refs()
    // call of its own. Each use of this below converts to the base that holds that group of
    // fields.
    game::StateRefs refs() {
        game::StateRefs r;
        r.my = &my;
        r.clock = this;
        r.inventory = this;
        r.sound = this;
        r.adBreak = this;
        r.connectivity = this;
        r.hint = this;
        r.screens = this;
        r.kept = this;
        return r;
    }
};

// A value of the field's kind that no field starts with; n makes them differ.
Value unusual(FieldKind k, int32_t n) {
    const int32_t items = game::contentBounds().items;
    switch (k) {
        case FieldKind::Bool:
            return true;
        case FieldKind::Int:
            return int32_t{1000 + n};
        case FieldKind::Number:
            return 0.5 + n;
        case FieldKind::Text:
        case FieldKind::Any:
            return "t" + std::to_string(n);
        case FieldKind::List:
            return List{Value(n), Value("x")};
        case FieldKind::Items:
            // The modulo keeps both entries within 1 to items. With 20 items, n = 15 gives 16 and
            // 1 + 22 % 20 = 3.
            return List{Value(int32_t{1 + n % items}), Value(int32_t{1 + (n + 7) % items})};
        case FieldKind::Hotspots:
            return List{Value(""), Value(n)};
        case FieldKind::Handle:
            break;
    }
    // Only Handle gets here, and the reset test leaves Handle fields out of its comparison.
    return {};
}

// What a field holds is never a valid value of this other kind.
Value wrongFor(FieldKind k) {
    // A number stands against flags and text, and a string against numbers and lists. The default
    // is an empty Value; the key test skips Any and Handle before it would need one.
    switch (k) {
        case FieldKind::Bool:
        case FieldKind::Text:
            return int32_t{1};
        case FieldKind::Int:
        case FieldKind::Number:
        case FieldKind::List:
        case FieldKind::Items:
        case FieldKind::Hotspots:
            return "1";
        default:
            return {};
    }
}

// An unusual value that the record's check still accepts.
Value inRange(const FieldDesc& f, int32_t n) {
    // The order of these checks matters: a field held to its start value gets just that, whatever
    // other limits it has.
    if (f.onlyStart) return f.access.start();
    // Limited fields take their upper bound, so n plays no part and the check has to accept the
    // bound itself.
    if (f.digits) return plat::formatNumber(f.digits->hi);
    if (f.range && f.kind == FieldKind::Hotspots)
        return List{Value(""), Value(static_cast<int32_t>(f.range->hi))};
    if (f.range) return static_cast<int32_t>(f.range->hi);
    // Stays below the upper bound, so clamping to it does not alter the value and it can compare
    // equal after reading. With hi = 100, n = 250 gives 50.5. The bound has to be at least 1, or
    // the modulo would divide by zero.
    if (f.clampOnRead) return 0.5 + n % static_cast<int32_t>(f.clampOnRead->hi);
    return unusual(f.kind, n);
}

const char* key(const FieldDesc& f) {
    return f.recordKey();
}

}  // namespace

TEST(StateSchema, EveryStoredFieldRoundTrips) {
    State a;
    game::StateRefs ra = a.refs();
    int32_t n = 0;
    // Keeps pointers to the descriptors, so the table must stay in place after the loop that fills
    // this.
    std::vector<std::pair<const FieldDesc*, Value>> given;
    for (const auto& f : game::stateSchema())
        if (f.stored == Stored::Yes || f.stored == Stored::AsStart) {
            given.push_back({&f, inRange(f, ++n)});
            f.access.set(ra, given.back().second);
        }
    // A second pass, once every value is set: had two descriptors shared a member, the first would
    // now read back the second's value.
    for (const auto& [f, v] : given)
        EXPECT_EQ(f->access.get(ra), v) << f->name << ": two descriptors share one member";
    ra.ans = 12;
    a.my.lastFrame = 9;
    // A held item's taken flag is set in any record the game writes.
    for (int32_t item : a.array) a.my.*(game::itemRow(item).taken) = true;

    plat::MemoryStore so;
    game::writeRecord(ra, so);
    EXPECT_EQ(game::checkRecord(so), std::nullopt);

    State b;
    game::StateRefs rb = b.refs();
    game::readRecord(rb, so);
    // A set, so a key that two descriptors write counts once, as it does in the store.
    std::set<std::string> keys;
    for (const auto& f : game::stateSchema()) {
        SCOPED_TRACE(f.name);
        if (f.written()) keys.insert(key(f));
        // arr is left out here because a's own arr value is replaced in the record; it is compared
        // after the loop.
        if (f.stored == Stored::Yes && std::string(key(f)) != "arr") {
            EXPECT_EQ(f.access.get(rb), f.access.get(ra));
        } else if (f.stored == Stored::AsStart) {
            EXPECT_EQ(*so.read(key(f)), f.access.start()) << "written as its start value";
            EXPECT_EQ(f.access.get(rb), f.access.start());
        }
    }
    // arr is written twice: the second value (dummyarry's) is the one both read back.
    EXPECT_EQ(Value(b.arr), Value(a.dummyarry));
    EXPECT_EQ(Value(b.dummyarry), Value(a.dummyarry));
    EXPECT_EQ(*so.read("ans"), Value(int32_t{12}));
    EXPECT_EQ(so.keys().size(), keys.size()) << "every key once, in its first place";
}

TEST(StateSchema, EveryFieldPrintsUnderOneName) {
    State s;
    game::StateRefs r = s.refs();
    // Names need to be unique only within one owner, hence the pair.
    std::set<std::pair<int, std::string>> seen;
    for (const auto& f : game::stateSchema()) {
        if (!f.printable()) continue;
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(seen.insert({static_cast<int>(f.owner), f.name}).second) << "printed twice";
        Value v;
        ASSERT_TRUE(game::printField(r, f.owner, f.name, v));
        EXPECT_EQ(v, f.access.get(r));
    }
    // Without a floor the loop would also pass if hardly any field were printable.
    EXPECT_GT(seen.size(), 200u);
    Value v;
    // The owner must match as well as the name, so a lookup cannot fall through to another owner's
    // field.
    EXPECT_FALSE(game::printField(r, game::Owner::MyVarField, "timeCnt", v)) << "an Ads field";
    EXPECT_FALSE(game::printField(r, game::Owner::AdsField, "gid", v)) << "a timer";
}

TEST(StateSchema, EveryStoredKeyIsChecked) {
    State s;
    s.my.lastFrame = 5;
    game::StateRefs r = s.refs();
    for (const auto& f : game::stateSchema()) {
        if (!(f.written() || f.read()) || f.stored == Stored::Again) continue;
        if (f.kind == FieldKind::Any || f.kind == FieldKind::Handle) continue;
        SCOPED_TRACE(key(f));
        // A fresh, valid record for each field, so the one key overwritten below is the only thing
        // wrong with it.
        plat::MemoryStore so;
        game::writeRecord(r, so);
        so.write(key(f), wrongFor(f.kind));
        auto why = game::checkRecord(so);
        ASSERT_TRUE(why);
        // The message must quote this very key; a refusal for another reason does not count.
        EXPECT_NE(why->find("'" + std::string(key(f)) + "'"), std::string::npos) << *why;
    }
}

TEST(StateSchema, ResetsSetTheirFieldsBackToTheStart) {
    // Each entry is a mask that is tested against the field's resetBy, and each round starts from
    // a new State.
    for (auto by : {game::kResetFun, game::kControllerStart, game::kResetvaribl}) {
        State s;
        game::StateRefs r = s.refs();
        int32_t n = 0;
        // Moves every settable field off its start value first. Otherwise a field that the reset
        // skipped would look the same as one it had set back.
        for (const auto& f : game::stateSchema())
            if (f.access.sets()) f.access.set(r, unusual(f.kind, ++n));
        game::resetFields(r, by);
        for (const auto& f : game::stateSchema()) {
            if (!f.access.starts() || f.kind == FieldKind::Handle || f.stored == Stored::Again)
                continue;
            SCOPED_TRACE(std::string(f.name) + " by " + std::to_string(by));
            // Checked both ways: fields of this reset are back at the start, and the others must
            // still differ from it.
            if (f.resetBy & by)
                EXPECT_EQ(f.access.get(r), f.access.start());
            else
                EXPECT_NE(f.access.get(r), f.access.start()) << "left as it was";
        }
    }
}
