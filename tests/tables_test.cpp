// What the compiler cannot check in the content tables: every item, hotspot list, scene and
// close-up a row names exists, and the tables agree with each other. A row added with a
// wrong number fails here instead of doing nothing at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "game/content/items.h"
#include "game/content/locks.h"
#include "game/content/puzzles.h"
#include "game/content/scene_map.h"
#include "game/content/scenes.h"
#include "game/content/spots.h"
#include "game/shell/ads.h"
#include "game/state/bounds.h"
#include "game_fixture.h"

namespace {

using game::Holder;
using game::Place;

// Item numbers start at 1 and the last one, itemCount(), is included. 0 is therefore not an item,
// and rows that may hold 0 have to allow for it beside this call, as the checks on steps and
// examined items do.
bool isItem(int n) {
    return n >= 1 && n <= game::itemCount();
}

// Walks the table and returns a pointer to the first row with this label, or null when none has
// it, so a caller must test the result before reading the row.
const game::SceneRow* scene(std::string_view label) {
    for (const auto& s : game::sceneTable())
        if (s.label == label) return &s;
    return nullptr;
}

// The place names a scene, and a close-up of it where the holder is one.
std::string placeFault(const Place& p) {
    // An Examine place is judged by its item number alone, so it is settled before the scene
    // lookup: its scene label is not looked at.
    if (p.in == Holder::Examine) return game::examineView(p.item) ? "" : "an item with no view";
    if (p.in == Holder::SpotEnd || p.in == Holder::SpotAnim || p.in == Holder::SpotWait) return "";
    const game::SceneRow* s = scene(p.scene);
    if (!s) return "no scene '" + std::string(p.scene) + "'";
    // Close-ups count from 1 to the controller's pairs. With 3 pairs, 1 and 3 pass while 0 and 4
    // are faults; with 0 pairs every number is a fault. A place held by the scene itself skips
    // this, so its n does not matter.
    if (p.in != Holder::Scene && (p.n < 1 || p.n > s->controller.pairs))
        return "no close-up " + std::to_string(p.n) + " in '" + std::string(p.scene) + "'";
    return "";
}

TEST(Tables, ItemsHaveTheirOwnTakenFlagsAndNames) {
    // These are pointers to members: they tell which flag a row names, not whether it is set. They
    // can be compared for equality but have no order, hence a vector with std::count where the
    // names use a set.
    std::vector<bool game::MyVarT::*> flags;
    std::set<std::string_view> names;
    for (const game::ItemRow& r : game::itemTable()) {
        // Counted before this row's flag is added, or each row would find itself.
        EXPECT_EQ(std::count(flags.begin(), flags.end(), r.taken), 0)
            << "item " << r.number << " shares its flag";
        flags.push_back(r.taken);
        EXPECT_TRUE(names.insert(r.name).second) << "item " << r.number << " shares its name";
        // Compares addresses: looking a row up by its own number must lead back to that very row,
        // which fails if a number does not match its position.
        EXPECT_EQ(&game::itemRow(r.number), &r);
    }
    EXPECT_EQ(game::contentBounds().items, game::itemCount());
    // The two numbers just outside the range, one on each side.
    for (const auto& v : {0, game::itemCount() + 1})
        EXPECT_EQ(&game::itemRow(v), &game::itemRow(1)) << "a number outside reads item 1";
}

TEST(Tables, ScenesAreTheSceneMapsAndEachListBelongsToOneController) {
    // Must stop the test on a mismatch, since the loop below reads both tables with one index.
    ASSERT_EQ(game::sceneTable().size(), game::kSceneMap.size());
    std::map<int, std::string_view> lists;
    for (size_t i = 0; i < game::kSceneMap.size(); ++i) {
        const game::SceneRow& s = game::sceneTable()[i];
        SCOPED_TRACE(std::string(s.label));
        EXPECT_EQ(s.frame, game::kSceneMap[i].frame);
        EXPECT_EQ(s.label, game::kSceneMap[i].label);
        const game::ControllerRow& c = s.controller;
        // Holds both ways: a side scene with hotspots fails, and so does any other scene without
        // them.
        EXPECT_EQ(c.pairs == 0, game::kSceneMap[i].entry.side) << "only a side scene has none";
        if (c.pairs == 0) continue;
        EXPECT_TRUE(lists.emplace(c.list, s.label).second) << "list " << c.list << " twice";
        // More spot rows than pairs are allowed; fewer are not.
        EXPECT_GE(s.spots.size(), static_cast<size_t>(c.pairs)) << "a hotspot with no spot row";
        for (int32_t k : c.start) EXPECT_TRUE(k >= 1 && k <= c.pairs) << "starts with " << k;
        EXPECT_LE(c.clue.hotspot, c.pairs);
    }
    // Lists are numbered 1, 2, ...: each is a key of the record.
    int n = 0;
    // The map yields its keys in rising order, so a gap shows up here: lists 1, 2, 4 fail at 4,
    // where n is 3.
    for (const auto& [list, label] : lists) EXPECT_EQ(list, ++n) << "list after " << label;
    EXPECT_EQ(game::contentBounds().lists.size(), lists.size());
    EXPECT_EQ(game::contentBounds().firstScene, game::kFirstSceneFrame);
    EXPECT_EQ(game::contentBounds().lastScene, game::kLastSceneFrame);
}

// A lock cuts a hotspot only from a list that clips also cut by name, and the game
// controller has that operation for exactly those lists.
TEST(Tables, LocksNameWhatExists) {
    std::set<int> namedCut;
    for (const auto& s : game::sceneTable())
        if (s.controller.pairs && s.controller.namedCut) namedCut.insert(s.controller.list);
    for (const game::LockRow& r : game::lockTable()) {
        SCOPED_TRACE("puzzle " + std::to_string(r.puzzle));
        EXPECT_EQ(placeFault(game::inCloseup(r.scene, r.hotspot)), "");
        for (const auto& w : r.rewards) EXPECT_TRUE(isItem(w.item)) << "reward " << w.item;
        for (const auto& cut : r.retires) {
            // A cut holds either a hotspot taken from a list or an item taken out, and each kind
            // is checked against its own range.
            if (const auto* c = std::get_if<game::ListCut>(&cut)) {
                EXPECT_TRUE(namedCut.count(c->list)) << "cuts list " << c->list;
                // Lists count from 1 but the bounds are indexed from 0, so list 4 reads entry 3. A
                // bad list number still gets here after the check above fails, and at() then
                // throws rather than reading outside.
                EXPECT_LE(c->hotspot, game::contentBounds().lists.at(c->list - 1).hotspots);
            } else {
                EXPECT_TRUE(isItem(std::get<game::ItemOut>(cut).item));
            }
        }
    }
    for (const auto& c : game::lockClues()) {
        EXPECT_NE(game::lockRow(c.puzzle), nullptr) << "a clue of puzzle " << c.puzzle;
        EXPECT_EQ(placeFault(c.at), "") << "a clue of puzzle " << c.puzzle;
    }
}

// The controller's named cuts, each on its own list, are there for the lists whose row says
// clips cut them by name.
TEST_F(GameFixture, NamedCutsAreTheListsThatSayTheyHaveOne) {
    std::set<int> namedCut;
    for (const auto& s : game::sceneTable())
        if (s.controller.pairs && s.controller.namedCut) namedCut.insert(s.controller.list);
    using Cut = void (game::Ads::*)(int32_t);
    const std::map<int, Cut> named{
        {1, &game::Ads::MarrSpliceFun1}, {2, &game::Ads::MarrSpliceFun2},
        {3, &game::Ads::MarrSpliceFun3}, {4, &game::Ads::MarrSpliceFun4},
        {9, &game::Ads::MarrSpliceFun9}, {10, &game::Ads::MarrSpliceFun10}};
    std::set<int> withName;
    for (const auto& [list, cut] : named) withName.insert(list);
    // Comparing whole sets catches both a row that claims a cut with no function here and a
    // function whose row does not claim it.
    EXPECT_EQ(withName, namedCut);
    newGame();
    game::Ads& a = ads();
    for (const auto& [list, cut] : named) {
        // Starts each round from fresh lists; otherwise the cut of the round before would show up
        // as a change in another list.
        game::MyVar.reset_fun();
        const int first = game::MyVar.marr(list)[1].asInt();
        (a.*cut)(first);
        EXPECT_EQ(game::MyVar.marr(list).size(), game::MyVarT::startList(list).size() - 1);
        // The cut must leave the other lists as they start, which catches a function that works on
        // the wrong list.
        for (int other = 1; other <= static_cast<int>(game::contentBounds().lists.size()); ++other)
            EXPECT_TRUE(other == list || game::MyVar.marr(other) == game::MyVarT::startList(other));
    }
}

// Every way of taking an item sets the item's own flag (game::takeItem reads it from the
// item table), so a row that takes an item must name that flag.
TEST(Tables, RowsThatGiveAnItemNameItsOwnFlag) {
    // The range test has to come first: itemRow answers with item 1 for a number outside, so item
    // 0 paired with item 1's flag would otherwise pass.
    auto own = [](int item, game::Flag taken) {
        return isItem(item) && game::itemRow(item).taken == taken;
    };
    for (const game::LockRow& r : game::lockTable())
        for (const auto& w : r.rewards) EXPECT_TRUE(own(w.item, w.taken)) << "puzzle " << r.puzzle;
    for (const game::UseSpot& r : game::useSpots())
        for (const game::Reward& w : r.rewards) EXPECT_TRUE(own(w.item, w.taken)) << r.name;
    for (const game::Pickup& p : game::pickups()) EXPECT_TRUE(own(p.item, p.taken)) << p.name;
    for (const auto* rewards : {&game::iconPuzzle().rewards, &game::tinPuzzle().rewards})
        for (const auto& w : *rewards) EXPECT_TRUE(own(w.item, w.taken)) << w.clip;
    const auto& fire = game::fireCloseup().pickup;
    EXPECT_TRUE(own(fire.item, fire.taken)) << "the fire close-up's pickup";
}

TEST(Tables, SpotRowsNameWhatExists) {
    for (const game::UseSpot& r : game::useSpots()) {
        SCOPED_TRACE(std::string(r.name));
        EXPECT_EQ(placeFault(r.at), "");
        // A step may have 0 for its item, which isItem alone would reject.
        for (const game::Step& s : r.steps) EXPECT_TRUE(s.item == 0 || isItem(s.item));
        for (const game::Reward& w : r.rewards) {
            EXPECT_TRUE(isItem(w.item)) << "reward " << w.item;
            EXPECT_TRUE(w.examined == 0 || isItem(w.examined));
        }
    }
    for (const game::Pickup& p : game::pickups()) {
        SCOPED_TRACE(std::string(p.name));
        EXPECT_EQ(placeFault(p.at), "");
        EXPECT_TRUE(isItem(p.item));
    }
    for (const game::Clue& c : game::clues()) EXPECT_EQ(placeFault(c.at), "") << c.name;
    for (const game::StateView& v : game::stateViews()) {
        EXPECT_EQ(placeFault(game::inCloseup(v.scene, v.n)), "") << v.scene << " " << v.n;
        for (const auto& p : v.pictures) EXPECT_TRUE(isItem(p.item)) << v.scene << " " << v.n;
    }
    for (const game::Door& d : game::doors()) {
        EXPECT_EQ(placeFault(d.at), "") << d.name;
        // A door is checked at both ends: the place it stands in and the label of the scene it
        // opens to.
        EXPECT_NE(scene(d.to), nullptr) << d.name << " leads to " << d.to;
    }
}

}  // namespace
