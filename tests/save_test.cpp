// Saving a game, Continue in a new process, and records the game must refuse.
#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backends/sdl/file_store.h"
#include "game/content/items.h"
#include "game/content/scene_map.h"
#include "game/shell/interrupted_uses.h"
#include "game/state/bounds.h"
#include "game_fixture.h"
#include "host/store.h"

using game::MyVar;
using plat::List;
using plat::Value;
using Json = nlohmann::ordered_json;

namespace {

// Stderr without the lines of operations that say they are not built yet.
std::string withoutNotBuiltYet(const std::string& err) {
    // Each line that is kept gets its newline back, even a last one that had none, so the caller
    // can count messages by counting newlines. Two messages give a count of 2, and input with
    // nothing left after the filter gives an empty string.
    std::istringstream in(err);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find(": not built yet") == std::string::npos) out += line + "\n";
    return out;
}

// Binary mode keeps the bytes as they are on disk, since the tests compare whole records byte for
// byte. A file that can't be opened comes back as an empty string and not as an error.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// the caller restarts the game and reads the file.
void spit(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// An unknown name fails the test but still returns a default Value, because the ASSERT macros
// can't be used in a function that returns a value.
Value myVar(const std::string& name) {
    Value v;
    EXPECT_TRUE(game::readMyVar(name, v)) << name;
    return v;
}

// The variant index is printed as well because two values can look alike as text and still differ
// in type, for example the number 1 and the text "1".
std::string shown(const Value& v) {
    return plat::toDisplay(v) + " (kind " + std::to_string(v.v.index()) + ")";
}

List ints(const std::vector<int32_t>& v) {
    List l;
    for (int32_t n : v) l.emplace_back(n);
    return l;
}

// The keys of a saved record in the order the save lays them out; a key written twice keeps
// its first place.
std::vector<std::string> recordKeys() {
    // The expected order is built from the game's own tables: the fixed keys, the hotspot lists
    // numbered from 1, then the flags by group. A flag added to a table is picked up here without
    // an edit, but a new fixed key must be put at its place by hand.
    std::vector<std::string> k{
        "clueArr",    "lastFrame",    "timeCnt",   "gameStatus",  "bgSndObj", "gid",
        "cleartimer", "backArray",    "objClip",   "hitClip2",    "min",      "sec",
        "ksk",        "objectTaken",  "timerunss", "subSoundObj", "score",    "anothermov",
        "ans",        "pFrame",       "gesec",     "puzzlearry",  "arr",      "sub",
        "mm",         "array",        "TopCount",  "ZoomCount",   "NCount",   "cnt",
        "ClueCount",  "menu_clicked", "HitClip",   "EntClip",     "down_num", "ZoomClip"};
    for (size_t n = 1; n <= game::contentBounds().lists.size(); ++n)
        k.push_back("MArr" + std::to_string(n));
    for (const auto& f : game::puzzleFlags()) k.push_back(f.name);
    for (const auto& f : game::openFlags()) k.push_back(f.name);
    for (const auto& f : game::seenFlags()) k.push_back(f.name);
    for (const auto& f : game::takenFlags()) k.push_back(f.name);
    k.push_back("flower");
    for (const auto& f : game::useFlags()) k.push_back(f.name);
    return k;
}

// Returns a pointer into the global MyVar, so writing through it changes the running game.
// "flower" belongs to none of the tables and is handled first. An unknown name gives nullptr, and
// callers dereference the result directly, so pass only names that come from the flag tables.
bool* flagField(const std::string& name) {
    if (name == "flower") return &MyVar.flower;
    for (auto g : {game::takenFlags(), game::useFlags(), game::puzzleFlags(), game::openFlags(),
                   game::seenFlags()})
        for (const auto& f : g)
            if (name == f.name) return &(MyVar.*f.field);
    return nullptr;
}

// The record key of item n's taken flag (the flags are stored in another order).
std::string takenFlagOf(int n) {
    // The item's row and the flag table are matched by their pointer to member, not by position or
    // by name. An item whose field is in no row of the table gives an empty string.
    for (const auto& f : game::takenFlags())
        if (f.field == game::itemRow(n).taken) return f.name;
    return "";
}

// Lists the same names that flagField() can resolve. The order matters to the round trip test,
// which sets every second flag in this sequence, so two neighbours start out with different
// values.
std::vector<std::string> flagNames() {
    std::vector<std::string> names;
    for (auto g : {game::takenFlags(), game::useFlags(), game::puzzleFlags(), game::openFlags(),
                   game::seenFlags()})
        for (const auto& f : g) names.push_back(f.name);
    names.push_back("flower");
    return names;
}

}  // namespace

struct SaveFixture : GameFixture {
    std::filesystem::path file() const { return dir / "vestrake.json"; }
    // Finds the records the game has moved out of the way, by the prefix of their file name: rfind
    // with position 0 can match only at the start. The live record, which lacks the suffix, is not
    // among them.
    std::vector<std::filesystem::path> setAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("vestrake.json.unreadable-", 0) == 0)
                found.push_back(e.path());
        return found;
    }
    // Expects a game that has just been restarted. The ASSERT leaves only this helper when
    // Continue is not offered; the calling test is marked as failed but runs on.
    void continueGame() {
        toMenu();
        ASSERT_TRUE(clip("loadbtn")->visible);
        tap("loadbtn");
    }
};

struct RoundTrip : SaveFixture, ::testing::WithParamInterface<double> {};

// Every row pairs a field with the value it should hold. The rows are checked once before the
// save, which proves the set-up, and again after restart and Continue, which proves the record.
// Fields are given values unlike their neighbours', so that two swapped keys do not pass.
TEST_P(RoundTrip, EveryKeyComesBackWithItsType) {
    newGame();
    run("goto f2");
    run("give 2");
    run("give 7");
    wait(1500);
    tap("pannals.content.md2");  // the item pressed last goes into the record as `ans`
    // Together with the 1500 ms above this makes 61000 ms of play, which is where the rows below
    // get their clock: timerunss 61, min "01" and sec "01". The score of 427 is 61 times 7.
    // Changing either wait means changing all of these.
    wait(59500);
    game::Ads& a = ads();
    // Set after the last wait, because the running countdown would otherwise move it away from the
    // value the row expects.
    a.timeCnt = GetParam();
    a.ksk = 1;
    a.objectTaken = 2;
    a.gesec = 3;
    a.sub = 4;
    a.mm = 5;
    MyVar.NCount = 6;
    MyVar.cnt = 7;
    MyVar.ClueCount = 8;
    MyVar.menu_clicked = true;
    MyVar.EntClip = true;
    a.MarrSpliceFun1(2);
    // A list holding nothing but its "" placeholder is a valid state and must survive, whereas a
    // list with no entries at all makes a record unreadable. List 6 gets an extra entry, so growth
    // is covered as well as shrinking.
    MyVar.marr(10) = {Value("")};
    MyVar.marr(6).emplace_back(int32_t{3});
    // Every other flag, so a flag read into its neighbour's field shows.
    const std::vector<std::string> flags = flagNames();
    for (size_t i = 0; i < flags.size(); ++i) *flagField(flags[i]) = i % 2 == 0;
    // The held items' own flags are set, or the record is unreadable.
    *flagField(takenFlagOf(2)) = *flagField(takenFlagOf(7)) = true;

    // `got` is a function and not a stored value because each row is read twice, before the save
    // and after Continue. It looks the field up anew on each call, so it does not depend on
    // references taken before the restart.
    struct Row {
        std::string name;
        Value want;
        std::function<Value()> got;
    };
    // The type of `want` counts as much as its number: int32_t{6} and 6.0 are different values
    // here. The array row is {7, 2} because the item given last stands first, and the press on md2
    // above changes `ans` but not this order.
    std::vector<Row> rows{
        {"lastFrame", int32_t{6}, [] { return myVar("lastFrame"); }},
        {"TopCount", int32_t{0}, [] { return myVar("TopCount"); }},
        {"down_num", int32_t{0}, [] { return myVar("down_num"); }},
        {"ZoomCount", "", [] { return myVar("ZoomCount"); }},
        {"NCount", int32_t{6}, [] { return myVar("NCount"); }},
        {"cnt", int32_t{7}, [] { return myVar("cnt"); }},
        {"ClueCount", int32_t{8}, [] { return myVar("ClueCount"); }},
        {"menu_clicked", true, [] { return myVar("menu_clicked"); }},
        {"EntClip", true, [] { return myVar("EntClip"); }},
        {"array", ints({7, 2}), [this] { return Value(ints(ads().array)); }},
        {"timeCnt", GetParam(), [this] { return Value(ads().timeCnt); }},
        {"gameStatus", false, [this] { return Value(ads().gameStatus); }},
        {"min", "01", [this] { return Value(ads().min); }},
        {"sec", "01", [this] { return Value(ads().sec); }},
        {"timerunss", int32_t{61}, [this] { return Value(ads().timerunss); }},
        {"score", int32_t{427}, [this] { return Value(ads().score); }},
        {"ksk", int32_t{1}, [this] { return Value(ads().ksk); }},
        {"objectTaken", int32_t{2}, [this] { return Value(ads().objectTaken); }},
        {"gesec", int32_t{3}, [this] { return Value(ads().gesec); }},
        {"sub", int32_t{4}, [this] { return Value(ads().sub); }},
        {"mm", int32_t{5}, [this] { return Value(ads().mm); }},
        // Never given a value by the game: a record holding another is unreadable (below).
        {"pFrame", "", [this] { return Value(ads().pFrame); }},
        {"arr", List{}, [this] { return Value(ads().arr); }},
        {"dummyarry", List{}, [this] { return Value(ads().dummyarry); }},
        {"backArray", List{}, [this] { return Value(ads().backArray); }},
        {"puzzlearry", List{}, [this] { return Value(ads().puzzlearry); }},
        {"clueArr", List{Value("")}, [this] { return Value(ads().clueArr); }},
    };
    // The expected value is read from the live field, after the flags of held items 2 and 7 were
    // forced to true. The name is copied into the lambda, since the lambda outlives this pass of
    // the loop.
    for (size_t i = 0; i < flags.size(); ++i)
        rows.push_back({flags[i], *flagField(flags[i]), [n = flags[i]] { return myVar(n); }});
    // Stops before anything is saved if the game does not hold the expected values, so that a
    // mistake in the set-up is not taken for a fault in saving.
    for (const Row& r : rows) {
        ASSERT_TRUE(r.got() == r.want) << "set-up of " << r.name << ": " << shown(r.got());
    }
    // Continue also makes the hotspot changes of uses recorded before their input-on frame
    // (several of the flags set above are such uses): the lists come back as those leave them.
    const game::MyVarT before = MyVar;
    // Run on the live state just to learn what the lists will look like after Continue. The copy
    // taken above is then put back; without that the record would already hold the finished lists,
    // and Continue would have nothing left to prove.
    game::completeInputOnCalls();
    for (size_t n = 1; n <= game::contentBounds().lists.size(); ++n) {
        const std::string name = "MArr" + std::to_string(n);
        rows.push_back({name, myVar(name), [name] { return myVar(name); }});
    }
    MyVar = before;

    run("background");

    // On disk: the save's keys in its order, one entry per key.
    const Json disk = Json::parse(slurp(file()));
    // ordered_json keeps the keys as they stand in the file. The plain json type would sort them
    // by name, and the comparison with recordKeys() would then say nothing about the order of the
    // save.
    std::vector<std::string> keys;
    for (const auto& [k, v] : disk.items()) keys.push_back(k);
    EXPECT_EQ(keys, recordKeys());
    EXPECT_EQ(disk["ans"], 2) << "the item pressed last";
    // Matters for the 480.0 run: written as a bare 480 it would be read back as an integer, and
    // the timeCnt row, which expects a double, would fail.
    EXPECT_TRUE(disk["timeCnt"].is_number_float());

    run("restart");
    // Shows that the restart really cleared the state, so what the rows find after Continue came
    // from the record and not from memory.
    ASSERT_EQ(ads().score, 0);
    continueGame();
    EXPECT_EQ(ads().currentFrame(), 6);
    for (const Row& r : rows)
        EXPECT_TRUE(r.got() == r.want)
            << r.name << ": " << shown(r.got()) << " for " << shown(r.want);
    EXPECT_EQ(clip("tmt.timer_txt")->text, "01:01");
    EXPECT_TRUE(ads().once) << "the first-entry set-up ran again";
    // The play clock must be running again under the restored gid, not merely show the saved time.
    EXPECT_TRUE(st().timerActive(ads().gid));
}

// One countdown with a fraction and one whole number stored as a double; 480 is also the top of
// the range, where a larger value would be cut down.
INSTANTIATE_TEST_SUITE_P(TimeLeft, RoundTrip, ::testing::Values(479.5, 480.0));

// The file is compared byte for byte after the menu has been sent to the background and given the
// Back key. A save made from the menu would replace the real game with an empty one, and Continue
// would then be lost or lead nowhere.
TEST_F(SaveFixture, ContinueIsOfferedOnlyForASavedGame) {
    newGame();
    run("background");
    const std::string saved = slurp(file());
    run("restart");
    toMenu();
    ASSERT_TRUE(clip("loadbtn")->visible);
    // The menu saves nothing, by deactivation or key.
    run("background");
    run("key Back");
    run("foreground");
    EXPECT_EQ(slurp(file()), saved);
    run("restart");
    toMenu();
    EXPECT_TRUE(clip("loadbtn")->visible);
}

// Continue returns to frame 7, the scene "f3" visited before the end screen, because a record that
// names the end screen itself is refused. What marks the game as over is gameStatus, so it must
// come back true, and five more seconds must move neither the countdown nor the play clock.
TEST_F(SaveFixture, AGameSavedOnTheEndScreenNeverCountsDownAgain) {
    newGame();
    run("goto f3");
    ads().allremovedfuns();
    run("goto finalpages");
    run("background");
    run("restart");
    continueGame();
    EXPECT_TRUE(ads().gameStatus);
    EXPECT_EQ(ads().currentFrame(), 7);
    const double left = ads().timeCnt;
    const int32_t clock = ads().timerunss;
    wait(5000);
    EXPECT_EQ(ads().timeCnt, left);
    EXPECT_EQ(clip("txt1")->text, "");
    EXPECT_EQ(ads().timerunss, clock) << "nor does the play clock count";
}

// Opening d2 leaves TopCount 2 and down_num 1, and Continue has to rebuild the view from these: m2
// on frame 2, at full scale and without a tween, the back button shown and the arrow hidden. The
// taps afterwards check that it also behaves as open, blocking d1 and closing through Down_btn.
TEST_F(SaveFixture, ACloseUpOpenAtTheSaveIsOpenAfterContinue) {
    newGame();
    run("goto f1");
    tap("scene.dor.d2");
    wait(500);
    ASSERT_EQ(clip("scene.dor.m2")->currentFrame(), 2);
    ASSERT_EQ(MyVar.down_num, 1);
    run("background");
    run("restart");
    continueGame();
    EXPECT_EQ(ads().currentLabel(), "f1");
    EXPECT_EQ(clip("scene.dor.m2")->currentFrame(), 2);
    EXPECT_EQ(clip("scene.dor.m2.dc")->scaleX, 1.0f) << "at full size at once";
    EXPECT_EQ(st().tweenCount(), 0u);
    EXPECT_TRUE(MyVar.HitClip);
    EXPECT_EQ(MyVar.TopCount, 2);
    EXPECT_TRUE(clip("scene.Down_btn")->visible);
    EXPECT_FALSE(clip("Left_btn")->visible);
    tap("scene.dor.d1");
    EXPECT_EQ(clip("scene.dor.m1")->currentFrame(), 1) << "no second close-up opens";
    tap("scene.Down_btn");
    wait(500);
    EXPECT_EQ(clip("scene.dor.m2")->currentFrame(), 1);
    EXPECT_TRUE(clip("Left_btn")->visible);
}

// These records are odd but must be accepted, in contrast to the refused ones in the next test.
// Each case starts from a copy of one good record, so an edit does not carry over into the next
// case.
TEST_F(SaveFixture, StoredNumbersAtTheEdgesOfTheirRangesAreKept) {
    newGame();
    run("background");
    const Json good = Json::parse(slurp(file()));
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::function<void(SaveFixture&)> then;
    };
    const Case cases[] = {
        {"the countdown above 480 comes back at 480", [](Json& j) { j["timeCnt"] = 9999.5; },
         [](SaveFixture& f) { EXPECT_EQ(f.ads().timeCnt, 480); }},
        {"a negative countdown comes back at 0", [](Json& j) { j["timeCnt"] = -3; },
         [](SaveFixture& f) { EXPECT_EQ(f.ads().timeCnt, 0); }},
        {"another scene's close-up number opens nothing",
         [](Json& j) {
             // The number 6 is within the range a record may hold, so the load accepts it, but the
             // record was saved in "main", which has no such close-up. Continue must then leave
             // the back button hidden.
             j["TopCount"] = 6;
             j["down_num"] = 1;
         },
         [](SaveFixture& f) {
             EXPECT_EQ(f.ads().currentLabel(), "main");
             EXPECT_FALSE(f.clip("scene.Down_btn")->visible);
         }},
        {"a long game",
         [](Json& j) {
             // This is the highest clock accepted; 300000001 is refused in the next test. It
             // equals 5000000 minutes, so two seconds later the text reads "5000000:02". The score
             // is 7 times the clock and still fits below the int32 maximum of 2147483647.
             j["timerunss"] = 300000000;
             j["score"] = 2100000000;
         },
         [](SaveFixture& f) {
             EXPECT_EQ(f.ads().timerunss, 300000000);
             f.wait(2000);
             EXPECT_EQ(f.clip("tmt.timer_txt")->text, "5000000:02");
         }},
        {"the clock's texts at their edges",
         [](Json& j) {
             // The stored texts are shown as they are until the clock next writes them, so a
             // one-digit "0" is not padded to "00".
             j["min"] = "5000000";
             j["sec"] = "0";
         },
         [](SaveFixture& f) { EXPECT_EQ(f.clip("tmt.timer_txt")->text, "5000000:0"); }},
        {"all 22 slots full",
         [](Json& j) {
             j["array"] = Json::array();
             // Items 30 to 51 make exactly 22. Each needs its taken flag set too, since a held
             // item without its flag makes the whole record unreadable.
             for (int n = 30; n < 52; ++n) {
                 j["array"].push_back(n);
                 j[takenFlagOf(n)] = true;
             }
         },
         [](SaveFixture& f) { EXPECT_EQ(f.ads().array.size(), 22u); }},
        {"every hotspot of the busiest scene",
         [](Json& j) {
             // The order of the entries is part of the value: the list must come back neither
             // sorted nor without its leading placeholder.
             j["MArr5"] = Json::array({"", 6, 5, 4, 3, 2, 1});
         },
         [](SaveFixture&) {
             EXPECT_EQ(plat::toDisplay(MyVar.marr(5)), "[\"\", 6, 5, 4, 3, 2, 1]");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json j = good;
        c.edit(j);
        spit(file(), j.dump(2));
        run("restart");
        toMenu();
        // An ASSERT in the test body ends the test, whereas the one inside continueGame() would
        // let c.then run against a game that never loaded.
        ASSERT_TRUE(clip("loadbtn")->visible);
        tap("loadbtn");
        c.then(*this);
    }
}

// Each spoiled record must have the same outcome: no Continue, one line on stderr, the file moved
// aside with its bytes unchanged and an empty store. The second half then hands the same values
// straight to loadFun(), which must refuse them without changing any field checked here.
TEST_F(SaveFixture, ARecordThatCannotBeReadBackIsSetAsideWhole) {
    newGame();
    run("goto f2");
    run("give 5");
    wait(11500);
    // With item 5 held, some time on the clock and this flag set, the good record differs from a
    // fresh game. The checks for zero and false at the end would otherwise pass even if a refused
    // load had copied fields over.
    MyVar.open3 = true;
    run("background");
    const std::string good = slurp(file());

    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;  // empty: cut the file in half
    };
    const Case cases[] = {
        {"not parseable", {}},
        {"score is text", [](Json& j) { j["score"] = "70"; }},
        {"a flag is a number", [](Json& j) { j["open3"] = 1; }},
        {"min is not text", [](Json& j) { j["min"] = 0; }},
        {"sec is null", [](Json& j) { j["sec"] = nullptr; }},
        {"timeCnt is text", [](Json& j) { j["timeCnt"] = "470"; }},
        {"array is not a list", [](Json& j) { j["array"] = 5; }},
        {"no lastFrame", [](Json& j) { j.erase("lastFrame"); }},
        {"lastFrame before the scenes",
         [](Json& j) { j["lastFrame"] = game::kFirstSceneFrame - 1; }},
        {"lastFrame the end screen", [](Json& j) { j["lastFrame"] = game::kEndFrame; }},
        {"lastFrame text", [](Json& j) { j["lastFrame"] = "6"; }},
        {"item 0", [](Json& j) { j["array"] = Json::array({0}); }},
        {"item past the item table",
         [](Json& j) {
             // Valid items run from 1 to itemCount(), so this is the first number past the end.
             // The valid 5 beside it shows that a single bad entry refuses the whole record
             // instead of being dropped.
             j["array"] = Json::array({5, game::itemCount() + 1});
         }},
        {"item held twice",
         [](Json& j) {
             j["array"] = Json::array({5, 5});
         }},
        {"item as text", [](Json& j) { j["array"] = Json::array({"5"}); }},
        {"hotspot list without placeholder",
         [](Json& j) {
             j["MArr3"] = Json::array({1, 2});
         }},
        {"hotspot list with text",
         [](Json& j) {
             j["MArr3"] = Json::array({"", 1, "2"});
         }},
        {"hotspot list empty", [](Json& j) { j["MArr3"] = Json::array(); }},
        {"hotspot list not a list", [](Json& j) { j["MArr9"] = ""; }},
        // Stored numbers out of their range: they would overflow the clock step or open
        // nothing behind a back button.
        {"clock near the top of int32",
         [](Json& j) {
             // Both values still fit after one more second, as 2147483646 + 1 and 2147483640 + 7
             // each give 2147483647, but the second after that would overflow int32.
             j["timerunss"] = 2147483646;
             j["score"] = 2147483640;
         }},
        {"clock far above any game", [](Json& j) { j["timerunss"] = 300000001; }},
        {"negative clock", [](Json& j) { j["timerunss"] = -100; }},
        {"negative score", [](Json& j) { j["score"] = -7; }},
        {"hotspot above the scene's",
         [](Json& j) {
             j["MArr3"] = Json::array({"", 1, 4});
         }},
        {"hotspot 0",
         [](Json& j) {
             j["MArr1"] = Json::array({"", 0, 2});
         }},
        {"negative hotspot",
         [](Json& j) {
             j["MArr5"] = Json::array({"", -6});
         }},
        {"TopCount 99", [](Json& j) { j["TopCount"] = 99; }},
        {"TopCount -1", [](Json& j) { j["TopCount"] = -1; }},
        {"down_num 2", [](Json& j) { j["down_num"] = 2; }},
        // More items than slots, each with its flag set: the panel would hold 30.
        {"items 1 to 30 held",
         [](Json& j) {
             j["array"] = Json::array();
             // With the flags set, the number of items is the one thing left to object to.
             for (int n = 1; n <= 30; ++n) {
                 j["array"].push_back(n);
                 j[takenFlagOf(n)] = true;
             }
         }},
        {"23 items held",
         [](Json& j) {
             j["array"] = Json::array();
             for (int n = 1; n <= 23; ++n) j["array"].push_back(n);
         }},
        // A held item whose pickup is armed again would be taken a second time.
        {"held item's taken flag false", [](Json& j) { j["ook_taken"] = false; }},
        {"held item's taken flag absent", [](Json& j) { j.erase("ook_taken"); }},
        // Fields the game never assigns are written back at every save.
        {"pFrame holds 2 MB", [](Json& j) { j["pFrame"] = std::string(2 << 20, 'x'); }},
        {"pFrame holds a number", [](Json& j) { j["pFrame"] = 1; }},
        {"ZoomCount holds text", [](Json& j) { j["ZoomCount"] = "f3"; }},
        {"arr holds data", [](Json& j) { j["arr"] = Json::array({std::string(1000, 'a')}); }},
        {"backArray holds data", [](Json& j) { j["backArray"] = Json::array({1}); }},
        {"puzzlearry holds data", [](Json& j) { j["puzzlearry"] = Json::array({true}); }},
        {"clueArr holds more",
         [](Json& j) {
             j["clueArr"] = Json::array({"", "x"});
         }},
        // The clock's texts are what the clock writes: digits.
        {"min not digits", [](Json& j) { j["min"] = "1a"; }},
        {"min far above any game", [](Json& j) { j["min"] = "99999999"; }},
        {"min empty", [](Json& j) { j["min"] = ""; }},
        {"sec 60", [](Json& j) { j["sec"] = "60"; }},
        {"sec 2 MB", [](Json& j) { j["sec"] = std::string(2 << 20, '0'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left by the previous case would spoil the check below for exactly one file set
        // aside.
        for (const auto& p : setAside()) std::filesystem::remove(p);
        std::string bad = good.substr(0, good.size() / 2);
        if (c.spoil) {
            Json j = Json::parse(good);
            c.spoil(j);
            bad = j.dump(2);
        }
        spit(file(), bad);

        testing::internal::CaptureStderr();
        run("restart");
        toMenu();
        // The capture covers just the restart and the way to the menu. Notices about operations
        // not built yet are taken out, so that one remaining line means one message about the
        // record.
        const std::string err = withoutNotBuiltYet(testing::internal::GetCapturedStderr());

        EXPECT_FALSE(clip("loadbtn")->visible);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(std::filesystem::exists(file()));
        const auto aside = setAside();
        // Has to be an ASSERT, because the next lines read aside[0].
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].parent_path(), dir);
        EXPECT_EQ(slurp(aside[0]), bad);
        EXPECT_EQ(MyVar.so->size(), 0u);

        // The load itself takes all or nothing, whoever calls it.
        plat::Record rec;
        std::string why;
        // The record cut in half can't be decoded, so it has no entries to hand over and ends
        // here. The others are written into the store entry by entry, which gets the bad values to
        // loadFun() without going through the file.
        if (!plat::decodeRecord(bad, rec, why)) continue;
        for (const auto& [k, v] : rec.entries()) MyVar.so->write(k, v);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ads().loadFun());
        const std::string err2 = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err2.begin(), err2.end(), '\n'), 1) << err2;
        EXPECT_EQ(MyVar.lastFrame, 0);
        EXPECT_FALSE(MyVar.open3 || MyVar.ook_taken);
        EXPECT_TRUE(ads().array.empty());
        EXPECT_EQ(ads().score, 0);
        EXPECT_EQ(ads().timeCnt, 0);
    }
}

// The close-up fields of a record must fit its scene: Continue closes one that does not, and
// touches nothing else. Probed along a whole playthrough, real saves hold (K listed, 1, true),
// (0, 0, false) and (0, 0, true) only.
TEST_F(SaveFixture, ACloseUpThatDoesNotFitItsSceneIsClosedOnContinue) {
    // The record is saved in "f1", frame 5, whose hotspots are in MArr2. The cases change the
    // close-up fields around it, and the expected numbers in each row are those after Continue.
    newGame();
    run("goto f1");
    wait(1000);
    run("background");
    const Json good = Json::parse(slurp(file()));
    ASSERT_EQ(good["lastFrame"], 5);
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        int topCount, downNum;  // after Continue
        bool closeUpOpen;
    };
    const Case cases[] = {
        {"open with no close-up named",
         [](Json& j) {
             j["TopCount"] = 0;
             j["down_num"] = 1;
         },
         0, 0, false},
        {"open with no close-up named, HitClip set",
         [](Json& j) {
             j["TopCount"] = 0;
             j["down_num"] = 1;
             j["HitClip"] = true;
         },
         0, 0, false},
        {"a hotspot the scene's list no longer holds",
         [](Json& j) {
             // Hotspot 3 is missing from this list while TopCount still names it, so the close-up
             // is closed and TopCount goes back to 0. The list must keep its four entries all the
             // same.
             j["MArr2"] = Json::array({"", 1, 2, 4});
             j["TopCount"] = 3;
             j["down_num"] = 1;
             j["HitClip"] = true;
         },
         0, 0, false},
        {"a hotspot the scene does not have",
         [](Json& j) {
             j["TopCount"] = 6;
             j["down_num"] = 0;
         },
         0, 0, false},
        {"a listed close-up saved before its zoom-in: it zooms in",
         [](Json& j) {
             // The press was recorded but the zoom-in had not finished. Continue carries it
             // through, so down_num goes from 0 in the record to 1.
             j["TopCount"] = 3;
             j["down_num"] = 0;
             j["HitClip"] = true;
         },
         3, 1, true},
        {"a listed close-up, open",
         [](Json& j) {
             j["TopCount"] = 2;
             j["down_num"] = 1;
             j["HitClip"] = true;
         },
         2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json j = good;
        c.edit(j);
        spit(file(), j.dump(2));
        run("restart");
        continueGame();
        // Gives a close-up that zooms in on Continue time to finish before its state is checked.
        wait(500);
        EXPECT_EQ(ads().currentLabel(), "f1");
        EXPECT_EQ(MyVar.TopCount, c.topCount);
        EXPECT_EQ(MyVar.down_num, c.downNum);
        EXPECT_EQ(MyVar.HitClip, c.closeUpOpen);
        EXPECT_EQ(clip("scene.Down_btn")->visible, c.closeUpOpen);
        EXPECT_EQ(clip("Left_btn")->visible, !c.closeUpOpen);
        EXPECT_EQ(MyVar.marr(2).size(), j["MArr2"].size()) << "the list stays as stored";
        EXPECT_FALSE(st().inputLocked);
        // Every hotspot press opens its close-up and gives input back.
        if (c.closeUpOpen) tap("scene.Down_btn");
        wait(500);
        tap("scene.dor.d1");
        // A full minute, so that any animation has ended; input still locked after that would stay
        // locked for good.
        wait(60000);
        EXPECT_FALSE(st().inputLocked) << "a hotspot press left input locked";
        EXPECT_EQ(clip("scene.dor.m1")->currentFrame(), 2);
        EXPECT_TRUE(clip("scene.Down_btn")->visible);
    }
}

// The edited fields describe an open close-up, TopCount 2 with down_num 1, in frame 14. The scene
// "f10" has none to show, so Continue must reset all three fields and still enter the scene.
TEST_F(SaveFixture, TheSideSceneContinuesWithNoCloseUpOpen) {
    newGame();
    run("goto f10");
    wait(1000);
    run("background");
    Json j = Json::parse(slurp(file()));
    ASSERT_EQ(j["lastFrame"], 14);
    j["TopCount"] = 2;
    j["down_num"] = 1;
    j["HitClip"] = true;
    spit(file(), j.dump(2));
    run("restart");
    continueGame();
    EXPECT_EQ(ads().currentLabel(), "f10");
    EXPECT_EQ(MyVar.TopCount, 0);
    EXPECT_EQ(MyVar.down_num, 0);
    EXPECT_FALSE(MyVar.HitClip);
}

// A save that fails keeps the old record whole and says so in a strip at the top that holds
// nothing up: it takes no press, goes after four seconds and comes back at each failed save.
TEST_F(SaveFixture, AFailedSaveShowsWhyWithoutHoldingTheGame) {
    newGame();
    run("goto f2");
    wait(1000);
    run("background");
    run("foreground");
    const std::string good = slurp(file());
    // Within this test the name hides the helper shown() above. Both lambdas look the clip up at
    // each call, so they go on working after the restart near the end.
    auto shown = [this]() -> bool { return clip("saveNotice")->visible; };
    auto text = [this]() -> std::string { return clip("saveNotice.msg")->text; };
    EXPECT_FALSE(shown());

    // Moving to "f3" first makes the next record differ from `good`. A failed save that wrote
    // anyway would then be noticed in the comparison below.
    run("goto f3");
    run("store fail full");
    testing::internal::CaptureStderr();
    run("key Back");
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), "Could not save the game: the disk is full");
    // Presses go through the strip to what lies under it.
    plat::Clip* under = st().hitTest({660, 20});
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(st().pathOf(*under), "mute_btn");
    tap("mute_btn");
    wait(300);
    EXPECT_TRUE(ads().mutStart) << "the settings panel opened under the notice";
    tap("mute_bg.cls");
    wait(1000);
    // With the 300 and 1000 ms before it this makes 3999 ms since the failed save, so the strip
    // must still be there. The next single millisecond completes the four seconds and takes it
    // away.
    wait(2699);
    EXPECT_TRUE(shown());
    wait(1);
    EXPECT_FALSE(shown());

    // In the background nobody sees it: it shows on the way back, for its whole time.
    run("store fail unwritable");
    // The save made on going to the background fails, but the notice waits. The ten seconds spent
    // there must not be counted, or it would be gone before the player returns.
    run("background");
    EXPECT_FALSE(shown());
    wait(10000);
    run("foreground");
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), "Could not save the game: the save folder cannot be written");
    // A second failure while it shows starts its time again.
    wait(3000);
    // By the next check 6000 ms have passed since the strip appeared but just 3000 since this
    // failure, so it is still visible only if its time was started again. Another 1000 ms then
    // ends it.
    run("key Back");
    wait(3000);
    EXPECT_TRUE(shown());
    wait(1000);
    EXPECT_FALSE(shown());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(slurp(file()), good) << "the old record stays whole";

    // The next save tries again.
    run("store fail off");
    run("key Back");
    EXPECT_FALSE(shown());
    EXPECT_NE(slurp(file()), good);
    run("restart");
    continueGame();
    EXPECT_EQ(ads().currentLabel(), "f3");

    ads().saveFailed(plat::SaveFailure::StorageRefused);  // the page's localStorage
    EXPECT_EQ(text(), "Could not save the game: the browser refused to store it");
    // Lets the first notice run out, so that the check below can tell whether the TakenOver
    // failure brings up one of its own.
    wait(4000);
    ads().saveFailed(plat::SaveFailure::TakenOver);  // another tab's own notice says it
    EXPECT_FALSE(shown());
}

// The save must create the folder again, open to its owner alone, and count as a success, so no
// notice appears. Continue afterwards shows that the new file is a complete record.
TEST_F(SaveFixture, AStoreFolderRemovedDuringPlayIsMadeAgainByTheNextSave) {
    newGame();
    run("background");
    run("foreground");
    std::filesystem::remove_all(dir);
    run("goto f2");
    wait(1000);
    testing::internal::CaptureStderr();
    run("background");
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(clip("saveNotice")->visible);
    ASSERT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(std::filesystem::status(dir).permissions(), std::filesystem::perms::owner_all);
    run("restart");
    continueGame();
    EXPECT_EQ(ads().currentLabel(), "f2");
}

// The side scene is left only by its own ways: a game continued there hides the arrows as its
// door does, and they come back in "f3".
TEST_F(SaveFixture, AGameContinuedInTheSideSceneHidesTheArrows) {
    newGame();
    run("goto f3");
    wait(1000);
    tap("scene.f10.ms");
    ASSERT_EQ(ads().currentLabel(), "f10");
    ASSERT_FALSE(clip("Left_btn")->visible);
    run("background");
    run("restart");
    continueGame();
    ASSERT_EQ(ads().currentLabel(), "f10");
    EXPECT_FALSE(clip("Left_btn")->visible);
    EXPECT_FALSE(clip("Right_btn")->visible);
    // hitTest() returns null when nothing takes a press at that point, which is just as good here
    // as finding some other clip, so both pass.
    plat::Clip* where = st().hitTest({30, 240});
    EXPECT_NE(where ? st().pathOf(*where) : "", "Left_btn");
    tap("scene.f3");
    wait(1000);
    EXPECT_EQ(ads().currentLabel(), "f3");
    EXPECT_TRUE(clip("Left_btn")->visible);
    EXPECT_TRUE(clip("Right_btn")->visible);
}
