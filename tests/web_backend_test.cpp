// The browser backend's plain parts: the pointer stream, key names and the localStorage
// store over a scripted string storage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sdl/file_store.h"
#include "backends/web/local_store.h"
#include "backends/web/pointer_stream.h"

using plat::LocalStore;
using plat::PointerStream;
using plat::Press;
using plat::Value;

namespace {

// ---- pointer stream ----

struct Step {
    enum Op { TouchStart, TouchMove, TouchEnd, TouchCancel, MouseDown, MouseUp, Reset } op;
    long id = 0;  // touch id or mouse button
    float x = 0, y = 0;
};

// What the game receives for a run of page events, as "D x,y" / "U x,y" / "C x,y".
std::string run(const std::vector<Step>& steps) {
    PointerStream s;
    std::string out;
    for (const Step& st : steps) {
        const plat::Vec2 v{st.x, st.y};
        std::optional<Press> p;
        switch (st.op) {
            case Step::TouchStart:
                p = s.touchStart(st.id, v);
                break;
            case Step::TouchMove:
                p = s.touchMove(st.id, v);
                break;
            case Step::TouchEnd:
                p = s.touchEnd(st.id, v);
                break;
            case Step::TouchCancel:
                p = s.touchCancel(st.id);
                break;
            case Step::MouseDown:
                p = s.mouseDown(static_cast<int>(st.id), v);
                break;
            case Step::MouseUp:
                p = s.mouseUp(static_cast<int>(st.id), v);
                break;
            case Step::Reset:
                p = s.reset();
                break;
        }
        if (!p) continue;
        if (!out.empty()) out += " ";
        out += p->kind == Press::Down ? "D" : p->kind == Press::Up ? "U" : "C";
        std::ostringstream xy;
        xy << p->view.x << "," << p->view.y;
        out += xy.str();
    }
    return out;
}

TEST(WebPointerStream, TouchesAndMouseBecomeOneStreamOfSinglePresses) {
    using S = Step;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* want;
    };
    const Case cases[] = {
        {"a tap", {{S::TouchStart, 7, 10, 20}, {S::TouchEnd, 7, 11, 21}}, "D10,20 U11,21"},
        {"a second finger while the first is down is ignored, its lift too",
         {{S::TouchStart, 1, 10, 10},
          {S::TouchStart, 2, 50, 50},
          {S::TouchEnd, 2, 50, 50},
          {S::TouchEnd, 1, 12, 12}},
         "D10,10 U12,12"},
        {"the first finger may lift after the second came down",
         {{S::TouchStart, 1, 10, 10},
          {S::TouchStart, 2, 50, 50},
          {S::TouchEnd, 1, 10, 10},
          {S::TouchEnd, 2, 50, 50}},
         "D10,10 U10,10"},
        {"a lift of a finger never pressed does nothing", {{S::TouchEnd, 3, 5, 5}}, ""},
        {"a cancelled touch ends where the finger last was",
         {{S::TouchStart, 1, 10, 10}, {S::TouchMove, 1, 30, 40}, {S::TouchCancel, 1}},
         "D10,10 C30,40"},
        {"mouse events while a finger is down are ignored",
         {{S::TouchStart, 1, 10, 10},
          {S::MouseDown, 0, 10, 10},
          {S::MouseUp, 0, 10, 10},
          {S::TouchEnd, 1, 10, 10}},
         "D10,10 U10,10"},
        {"a click of the main button",
         {{S::MouseDown, 0, 3, 4}, {S::MouseUp, 0, 5, 6}},
         "D3,4 U5,6"},
        {"other buttons do nothing", {{S::MouseDown, 2, 3, 4}, {S::MouseUp, 2, 3, 4}}, ""},
        {"a finger while the mouse is held is ignored",
         {{S::MouseDown, 0, 1, 1},
          {S::TouchStart, 1, 9, 9},
          {S::TouchEnd, 1, 9, 9},
          {S::MouseUp, 0, 2, 2}},
         "D1,1 U2,2"},
        {"hidden mid-press: the press is cancelled and the late lift ignored",
         {{S::TouchStart, 1, 10, 10}, {S::Reset}, {S::TouchEnd, 1, 10, 10}},
         "D10,10 C10,10"},
        {"a reset with nothing held does nothing", {{S::Reset}}, ""},
        {"after a tap the next tap works",
         {{S::TouchStart, 1, 1, 1},
          {S::TouchEnd, 1, 1, 1},
          {S::TouchStart, 2, 2, 2},
          {S::TouchEnd, 2, 2, 2}},
         "D1,1 U1,1 D2,2 U2,2"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.steps), c.want) << c.what;
}

TEST(WebPointerStream, StageIsStretchedOverTheCanvasInEachAxis) {
    // A phone held sideways: 844 x 390 CSS pixels over the 800 x 480 stage.
    plat::Vec2 p = plat::viewToStage({844, 390}, 844, 390, 800, 480);
    EXPECT_FLOAT_EQ(p.x, 800);
    EXPECT_FLOAT_EQ(p.y, 480);
    p = plat::viewToStage({211, 97.5f}, 844, 390, 800, 480);
    EXPECT_FLOAT_EQ(p.x, 200);
    EXPECT_FLOAT_EQ(p.y, 120);
    // A canvas with no size yet: the press lands off the stage.
    p = plat::viewToStage({10, 10}, 0, 390, 800, 480);
    EXPECT_LT(p.x, 0);
}

TEST(WebKeys, DomKeysReadAsTheDesktopNamesThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"a", "A"},
        {"Z", "Z"},
        {"7", "7"},
        {"Escape", "Escape"},
        {"Esc", "Escape"},
        {"BrowserBack", "Back"},
        {"GoBack", "Back"},
        {"Enter", "Return"},
        {" ", "Space"},
        {"ArrowLeft", "Left"},
        {"Backspace", "Backspace"},
        {"Shift", ""},
        {"Dead", ""},
        {"Unidentified", ""},
    };
    for (const auto& [dom, name] : cases) EXPECT_EQ(plat::webKeyName(dom), name) << dom;
}

// ---- the localStorage store ----

// localStorage as a map, with switches for a browser that refuses.
struct FakeStorage : plat::StringStorage {
    std::map<std::string, std::string> items;
    bool refuseWrites = false;
    std::optional<std::string> get(const std::string& key) const override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    bool set(const std::string& key, const std::string& value) override {
        if (refuseWrites) return false;
        items[key] = value;
        return true;
    }
    void remove(const std::string& key) override { items.erase(key); }
};

struct WebStore : ::testing::Test {
    FakeStorage storage;
    std::vector<std::string> log;
    std::unique_ptr<LocalStore> open() {
        return std::make_unique<LocalStore>(
            storage, "vestrake", [] { return std::string("20261223-031500"); },
            [this](const std::string& line) { log.push_back(line); });
    }
};

TEST_F(WebStore, SaveAndReopenGiveTheRecordBackInOrder) {
    auto so = open();
    so->write("lastFrame", int32_t{6});
    so->write("min", std::string("01"));
    so->write("array", plat::List{Value(int32_t{3}), Value(int32_t{12})});
    so->write("lastFrame", int32_t{7});  // keeps its first place
    EXPECT_EQ(so->size(), 0u) << "nothing is stored before the flush";
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(so->size(), storage.items.at("vestrake").size());

    auto again = open();
    EXPECT_EQ(again->keys(), (std::vector<std::string>{"lastFrame", "min", "array"}));
    EXPECT_EQ(again->read("lastFrame"), Value(int32_t{7}));
    EXPECT_EQ(again->read("array"), Value(plat::List{Value(int32_t{3}), Value(int32_t{12})}));
    EXPECT_FALSE(again->read("once").has_value());
    EXPECT_TRUE(log.empty());
}

TEST_F(WebStore, SameBytesAsTheDesktopSaveFile) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "escape-web-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    {
        auto file = plat::FileStore::open(dir, "vestrake");
        file->write("lastFrame", int32_t{9});
        file->write("timeCnt", 480.0);
        file->write("gameStatus", false);
        file->write("sec", std::string("07"));
        ASSERT_TRUE(file->flush());
    }
    std::ifstream in(dir / "vestrake.json", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    fs::remove_all(dir);

    // A desktop save placed in the page's storage loads, and saves back byte for byte.
    storage.items["vestrake"] = bytes.str();
    auto so = open();
    EXPECT_EQ(so->read("timeCnt"), Value(480.0));
    EXPECT_EQ(so->read("sec"), Value(std::string("07")));
    storage.items.clear();
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(storage.items.at("vestrake"), bytes.str());
}

TEST_F(WebStore, UnreadableRecordIsSetAsideNeverDeleted) {
    storage.items["vestrake"] = "{\"lastFrame\": 6,";  // cut short
    storage.items["vestrake.unreadable-20261223-031500"] = "an earlier copy";
    auto so = open();
    EXPECT_TRUE(so->keys().empty());
    EXPECT_EQ(so->size(), 0u);
    EXPECT_FALSE(storage.items.count("vestrake"));
    EXPECT_EQ(so->lastSetAsideKey(), "vestrake.unreadable-20261223-031500-1");
    EXPECT_EQ(storage.items.at("vestrake.unreadable-20261223-031500-1"), "{\"lastFrame\": 6,");
    EXPECT_EQ(storage.items.at("vestrake.unreadable-20261223-031500"), "an earlier copy");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("set aside"), std::string::npos) << log[0];

    // The game's own check refuses a record it cannot use: the same way out.
    so->write("lastFrame", std::string("six"));
    ASSERT_TRUE(so->flush());
    so->setAside("lastFrame is not a number");
    EXPECT_FALSE(storage.items.count("vestrake"));
    EXPECT_EQ(storage.items.size(), 3u);
}

TEST_F(WebStore, RecordThatCannotBeCopiedAsideStaysWhereItIs) {
    storage.items["vestrake"] = "not json";
    storage.refuseWrites = true;
    auto so = open();
    EXPECT_TRUE(so->keys().empty());
    EXPECT_EQ(storage.items.at("vestrake"), "not json");
    EXPECT_EQ(storage.items.size(), 1u);
}

TEST_F(WebStore, RefusedSaveFailsAndKeepsThePreviousOne) {
    auto so = open();
    so->write("lastFrame", int32_t{5});
    ASSERT_TRUE(so->flush());
    const std::string before = storage.items.at("vestrake");
    storage.refuseWrites = true;
    so->write("lastFrame", int32_t{8});
    EXPECT_FALSE(so->flush());
    EXPECT_EQ(so->lastFailure(), plat::SaveFailure::StorageRefused) << "the game is told";
    EXPECT_EQ(storage.items.at("vestrake"), before);
    // Text that is not UTF-8 has no stored form: the save fails before touching storage.
    storage.refuseWrites = false;
    so->write("min", std::string("\xff"));
    EXPECT_FALSE(so->flush());
    EXPECT_EQ(storage.items.at("vestrake"), before);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WebStore, EmptyValueIsAnEmptyStoreAndClearRemovesTheKey) {
    storage.items["vestrake"] = "";
    auto so = open();
    EXPECT_TRUE(so->keys().empty());
    EXPECT_EQ(storage.items.count("vestrake"), 1u) << "nothing to set aside";
    EXPECT_TRUE(log.empty());

    so->write("lastFrame", int32_t{4});
    ASSERT_TRUE(so->flush());
    so->clear();
    EXPECT_FALSE(storage.items.count("vestrake"));
    EXPECT_EQ(so->size(), 0u);
    EXPECT_TRUE(so->keys().empty());
    // Flushing an empty record leaves no key behind either.
    ASSERT_TRUE(so->flush());
    EXPECT_TRUE(storage.items.empty());
}

// ---- two tabs over one storage ----

// Each tab opens its own store over the page's one storage, as two tabs of the page do.
struct TwoTabs : WebStore {
    int conflictsA = 0, conflictsB = 0;
    std::unique_ptr<LocalStore> a, b;
    void openBoth() {
        a = open();
        a->guardAgainstOtherWriters([this] { ++conflictsA; });
        b = open();
        b->guardAgainstOtherWriters([this] { ++conflictsB; });
    }
    static void save(LocalStore& so, int frame, plat::List items) {
        so.write("lastFrame", int32_t{frame});
        so.write("array", Value(std::move(items)));
    }
};

TEST_F(TwoTabs, ReadsSeeTheOtherTabsSaveAndAStaleSaveIsRefused) {
    openBoth();
    // A saves R1 while B is open on an empty store.
    save(*a, 5, {Value(int32_t{3})});
    ASSERT_TRUE(a->flush());
    const std::string r1 = storage.items.at("vestrake");
    // B's check and load read what is stored now, not what was there when it opened.
    EXPECT_EQ(b->size(), r1.size());
    EXPECT_EQ(b->read("lastFrame"), Value(int32_t{5}));

    // A plays on and saves R2; B, which last read R1, must not write R1 back over it.
    save(*a, 6, {Value(int32_t{5}), Value(int32_t{3})});
    ASSERT_TRUE(a->flush());
    const std::string r2 = storage.items.at("vestrake");
    save(*b, 5, {Value(int32_t{3})});
    EXPECT_FALSE(b->flush());
    EXPECT_EQ(b->lastFailure(), plat::SaveFailure::TakenOver) << "no save notice over the takeover";
    EXPECT_EQ(conflictsB, 1);
    EXPECT_EQ(storage.items.at("vestrake"), r2);
    // Nor erase it (Next in B), nor set it aside as unusable.
    b->clear();
    b->setAside("a reason");
    EXPECT_EQ(storage.items.at("vestrake"), r2);
    EXPECT_EQ(storage.items.size(), 1u) << "nothing was copied aside";
    EXPECT_EQ(conflictsB, 3);
    EXPECT_EQ(conflictsA, 0);

    // Once B reads again (the menu's check after the storage event), it goes on from R2.
    EXPECT_EQ(b->read("array"), Value(plat::List{Value(int32_t{5}), Value(int32_t{3})}));
    save(*b, 7, {Value(int32_t{5}), Value(int32_t{3})});
    ASSERT_TRUE(b->flush());
    // Now A is the stale one.
    save(*a, 6, {Value(int32_t{5}), Value(int32_t{3})});
    EXPECT_FALSE(a->flush());
    EXPECT_EQ(conflictsA, 1);
    EXPECT_EQ(b->read("lastFrame"), Value(int32_t{7}));
}

TEST_F(TwoTabs, AStoreThatOpenedEmptyFindsTheOtherTabsRecordAndKeepsIt) {
    openBoth();
    EXPECT_EQ(b->size(), 0u);
    EXPECT_TRUE(b->keys().empty());
    save(*a, 9, {});
    ASSERT_TRUE(a->flush());
    // The record B never saw is read whole, and nothing is set aside.
    EXPECT_EQ(b->keys(), (std::vector<std::string>{"lastFrame", "array"}));
    EXPECT_EQ(storage.items.size(), 1u);
    // Another tab's erase is seen too.
    a->clear();
    EXPECT_EQ(b->size(), 0u);
    EXPECT_TRUE(b->keys().empty());
}

TEST_F(TwoTabs, OwnWritesStayUntilTheFlushAndAStoppedTabWritesNothing) {
    openBoth();
    a->write("lastFrame", int32_t{4});
    // Reading with nothing changed outside keeps the tab's own unsaved writes.
    EXPECT_EQ(a->read("lastFrame"), Value(int32_t{4}));
    ASSERT_TRUE(a->flush());
    ASSERT_TRUE(a->flush()) << "its own save is no change by another tab";

    const std::string before = storage.items.at("vestrake");
    a->stopWriting();
    a->write("lastFrame", int32_t{8});
    EXPECT_FALSE(a->flush());
    a->clear();
    EXPECT_EQ(storage.items.at("vestrake"), before);
    EXPECT_EQ(conflictsA, 0) << "a tab that gave the game up is not told again";

    // Taking the game back starts from what is stored then, and the menu is told.
    EXPECT_EQ(b->read("lastFrame"), Value(int32_t{4}));
    save(*b, 10, {});
    ASSERT_TRUE(b->flush());
    int changes = 0;
    a->subscribeChange("menu", [&] { ++changes; });
    a->resumeWriting();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a->read("lastFrame"), Value(int32_t{10}));
    save(*a, 11, {});
    EXPECT_TRUE(a->flush());
}

TEST_F(TwoTabs, AnUnguardedStoreWritesAsBefore) {
    // The rating's launch count: every tab counts its own launch.
    auto x = open(), y = open();
    x->write("launches", int32_t{1});
    ASSERT_TRUE(x->flush());
    y->write("launches", int32_t{2});
    EXPECT_TRUE(y->flush());
    EXPECT_EQ(x->read("launches"), Value(int32_t{2}));
}

}  // namespace
