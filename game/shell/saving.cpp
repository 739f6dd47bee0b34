// Writing the game to the store and reading it back, and the life-cycle handlers.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "game/content/scenes.h"
#include "game/shell/ads.h"
#include "game/shell/clips.h"
#include "game/state/record.h"
#include "host/store.h"

namespace game {

using plat::Clip;
using plat::List;
using plat::Value;

namespace {

Value ints(const std::vector<int32_t>& v) {
    List l;
    for (int32_t n : v) l.emplace_back(n);
    return l;
}

// Keys of the game controller that no operation ever gives a clip.
constexpr const char* kClipKeyA = "objClip";
constexpr const char* kClipKeyB = "hitClip2";

enum class Kind { Int, Number, Bool, Text, List, Items, Hotspots, Any };

// A stored number outside [lo, hi] makes the record unreadable (for a hotspot list: each
// of its numbers).
struct Range {
    double lo, hi;
};

struct KeyCheck {
    std::string key;
    Kind kind;
    std::optional<Range> range = std::nullopt;
};

// Far above any real game (about nine and a half years of play), and its score still fits.
constexpr double kMostSeconds = 300000000;
// The largest controller's hotspot count: a scene entered by a door inside a close-up may
// hold another scene's number, which opens nothing.
constexpr double kMostHotspots = 6;

int hotspotsOfList(int list) {
    for (const auto& sc : sceneTable())
        if (sc.controller.list == list) return sc.controller.pairs;
    return 0;
}

// Every key the load reads, with what it must hold to be read back.
std::vector<KeyCheck> recordChecks() {
    std::vector<KeyCheck> c{
        {"clueArr", Kind::List},
        {"lastFrame", Kind::Int},
        {"timeCnt", Kind::Number},
        {"gameStatus", Kind::Bool},
        {"bgSndObj", Kind::Any},
        {"gid", Kind::Any},
        {"cleartimer", Kind::Any},
        {"backArray", Kind::List},
        {kClipKeyA, Kind::Any},
        {kClipKeyB, Kind::Any},
        {"min", Kind::Text},
        {"sec", Kind::Text},
        {"ksk", Kind::Int},
        {"objectTaken", Kind::Int},
        {"timerunss", Kind::Int, Range{0, kMostSeconds}},
        {"subSoundObj", Kind::Any},
        {"score", Kind::Int, Range{0, 7 * kMostSeconds}},
        {"anothermov", Kind::Any},
        {"ans", Kind::Int},
        {"pFrame", Kind::Any},
        {"gesec", Kind::Int},
        {"puzzlearry", Kind::List},
        {"arr", Kind::List},
        {"sub", Kind::Int},
        {"mm", Kind::Int},
        {"array", Kind::Items},
        {"TopCount", Kind::Int, Range{0, kMostHotspots}},
        {"ZoomCount", Kind::Text},
        {"NCount", Kind::Int},
        {"cnt", Kind::Int},
        {"ClueCount", Kind::Int},
        {"menu_clicked", Kind::Bool},
        {"HitClip", Kind::Bool},
        {"EntClip", Kind::Bool},
        {"down_num", Kind::Int, Range{0, 1}},
        {"ZoomClip", Kind::Any},
        {"once", Kind::Bool},
    };
    for (int n = 1; n <= 10; ++n)
        c.push_back({plat::numbered("MArr", n), Kind::Hotspots,
                     Range{1, static_cast<double>(hotspotsOfList(n))}});
    for (const auto* g : {&puzzleFlags(), &openFlags(), &seenFlags(), &takenFlags(), &useFlags()})
        for (const auto& f : *g) c.push_back({f.name, Kind::Bool});
    c.push_back({"flower", Kind::Bool});
    return c;
}

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Int:
            return "a whole number";
        case Kind::Number:
            return "a number";
        case Kind::Bool:
            return "true or false";
        case Kind::Text:
            return "a text";
        case Kind::List:
            return "a list";
        case Kind::Items:
            return "a list of item numbers 1 to 51, each held once";
        case Kind::Hotspots:
            return "a hotspot list (\"\" then numbers)";
        case Kind::Any:
            return "anything";
    }
    return "?";
}

bool fits(const Value& v, Kind k) {
    switch (k) {
        case Kind::Int:
            return v.isInt();
        case Kind::Number:
            return v.isNumber() || v.isInt();
        case Kind::Bool:
            return v.isBool();
        case Kind::Text:
            return v.isText();
        case Kind::List:
            return v.isList();
        case Kind::Any:
            return true;
        case Kind::Items: {
            if (!v.isList()) return false;
            std::set<int32_t> seen;
            for (const Value& e : v.asList())
                if (!e.isInt() || e.asInt() < 1 || e.asInt() > 51 || !seen.insert(e.asInt()).second)
                    return false;
            return true;
        }
        case Kind::Hotspots: {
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

}  // namespace

std::optional<std::string> checkRecord(const plat::KeyValueStore& so) {
    auto lf = so.read("lastFrame");
    if (!lf) return "it holds no lastFrame";
    for (const auto& c : recordChecks()) {
        auto v = so.read(c.key);
        if (!v) continue;  // absent: read as its start value
        if (!fits(*v, c.kind)) return "key '" + c.key + "' is not " + kindName(c.kind);
        if (!c.range) continue;
        const Range r = *c.range;
        auto outside = [&](const Value& n) { return n.asNumber() < r.lo || n.asNumber() > r.hi; };
        const std::string span = plat::formatNumber(r.lo) + " to " + plat::formatNumber(r.hi);
        if (c.kind == Kind::Hotspots) {
            const List& l = v->asList();
            for (size_t i = 1; i < l.size(); ++i)
                if (outside(l[i]))
                    return "key '" + c.key + "' holds hotspot " + plat::toDisplay(l[i]) +
                           ", not one of " + span;
        } else if (outside(*v)) {
            return "key '" + c.key + "' is " + plat::toDisplay(*v) + ", not " + span;
        }
    }
    if (lf->asInt() < 4 || lf->asInt() > 14)
        return "lastFrame " + std::to_string(lf->asInt()) + " is not a scene (4 to 14)";
    return std::nullopt;
}

void Ads::saveFun() {
    if (!once || !MyVar.so) return;
    plat::KeyValueStore& so = *MyVar.so;
    const MyVarT& m = MyVar;
    plat::Clip* last = st().resolve(anothermov);
    // The scene entry may have put lastFrame into a record that has no file yet; start such a
    // record afresh so the first save is laid out in its own order (a rewrite keeps its place).
    if (so.size() == 0) so.clear();
    // Sounds, timers and clips are written as empty values: nothing reads them back for use.
    so.write("clueArr", List{Value("")});
    so.write("lastFrame", m.lastFrame);
    so.write("timeCnt", timeCnt);
    so.write("gameStatus", gameStatus);
    so.write("bgSndObj", Value{});
    so.write("gid", Value{});
    so.write("cleartimer", Value{});
    so.write("backArray", backArray);
    so.write(kClipKeyA, Value{});
    so.write(kClipKeyB, Value{});
    so.write("min", min);
    so.write("sec", sec);
    so.write("ksk", ksk);
    so.write("objectTaken", objectTaken);
    so.write("timerunss", timerunss);
    so.write("subSoundObj", Value{});
    so.write("score", score);
    so.write("anothermov", Value{});
    so.write("ans", last ? itemNumber(*last) : int32_t{0});
    so.write("pFrame", pFrame);
    so.write("gesec", gesec);
    so.write("puzzlearry", puzzlearry);
    so.write("arr", arr);
    so.write("arr", dummyarry);
    so.write("sub", sub);
    so.write("mm", mm);
    so.write("array", ints(array));
    so.write("lastFrame", m.lastFrame);
    so.write("TopCount", m.TopCount);
    so.write("ZoomCount", m.ZoomCount);
    so.write("NCount", m.NCount);
    so.write("cnt", m.cnt);
    so.write("ClueCount", m.ClueCount);
    so.write("menu_clicked", m.menu_clicked);
    so.write("HitClip", m.HitClip);
    so.write("EntClip", m.EntClip);
    so.write("down_num", m.down_num);
    so.write("ZoomClip", Value{});
    for (int n = 1; n <= 10; ++n) so.write(plat::numbered("MArr", n), MyVar.marr(n));
    for (const auto* g : {&puzzleFlags(), &openFlags(), &seenFlags(), &takenFlags()})
        for (const auto& f : *g) so.write(f.name, m.*f.field);
    so.write("flower", m.flower);
    for (const auto& f : useFlags()) so.write(f.name, m.*f.field);
    so.flush();
}

bool Ads::loadFun() {
    if (!MyVar.so) return false;
    plat::KeyValueStore& so = *MyVar.so;
    if (auto bad = checkRecord(so)) {
        so.setAside(*bad);
        return false;
    }
    auto get = [&](const char* k) { return so.read(k).value_or(Value{}); };
    auto getInt = [&](const char* k) { return get(k).asInt(); };
    auto getList = [&](const char* k) { return get(k).asList(); };
    auto textOf = [&](const char* k) { return get(k).asText(); };
    MyVarT& m = MyVar;

    m.lastFrame = getInt("lastFrame");
    // A countdown out of its range is brought back into it rather than lost with the game.
    timeCnt = std::clamp(get("timeCnt").asNumber(), 0.0, 480.0);
    gameStatus = get("gameStatus").asBool();
    array.clear();
    for (const Value& v : getList("array")) array.push_back(v.asInt());
    clueArr = so.read("clueArr") ? getList("clueArr") : List{Value("")};
    // bgSndObj, gid, cleartimer, the two clip keys and subSoundObj hold no live object:
    // the first scene entry makes new music and a new clock, and the live handles stay.
    backArray = getList("backArray");
    min = textOf("min");
    sec = textOf("sec");
    ksk = getInt("ksk");
    objectTaken = getInt("objectTaken");
    timerunss = getInt("timerunss");
    score = getInt("score");
    once = get("once").asBool();  // never written: the next scene entry sets the game up again
    anothermov = {};
    pFrame = textOf("pFrame");
    gesec = getInt("gesec");
    puzzlearry = getList("puzzlearry");
    arr = getList("arr");
    dummyarry = getList("arr");
    sub = getInt("sub");
    mm = getInt("mm");
    m.lastFrame = getInt("lastFrame");
    m.TopCount = getInt("TopCount");
    m.down_num = getInt("down_num");
    m.ZoomCount = textOf("ZoomCount");
    m.NCount = getInt("NCount");
    m.cnt = getInt("cnt");
    m.ClueCount = getInt("ClueCount");
    m.menu_clicked = get("menu_clicked").asBool();
    m.HitClip = get("HitClip").asBool();
    m.EntClip = get("EntClip").asBool();
    m.ZoomClip = {};
    for (int n = 1; n <= 10; ++n) {
        std::string key = plat::numbered("MArr", n);
        auto v = so.read(key);
        MyVar.marr(n) = v ? v->asList() : MyVarT::startList(n);
    }
    for (const auto* g : {&puzzleFlags(), &openFlags(), &seenFlags(), &takenFlags(), &useFlags()})
        for (const auto& f : *g) m.*f.field = get(f.name).asBool();
    m.flower = get("flower").asBool();
    return true;
}

void Ads::handleDeactivate() {
    stopAllSounds();
    Clip& nmc = ch("nMc");
    if (nmc.currentLabel() == "adv") {
        Clip& ins = nmc.ch("ins");
        if (ins.currentFrame() >= 2 && ins.currentFrame() <= 88) {
            adStatus = true;
            ins.stop();
        }
    }
    if (gametimeStart) timedeactive = true;
    if (once) saveFun();
}

void Ads::handleKeys(const std::string&) {
    saveFun();
}

void Ads::onResume() {
    // A change notice missed while in the background must not leave the notice up (or the
    // game running offline): look again first.
    isConnectionOn();
    Clip& nmc = ch("nMc");
    if (nmc.currentLabel() == "adv" && adStatus) {
        adStatus = false;
        nmc.ch("ins").play();
    }
    timedeactive = false;
    soundFun_new();
    banner_new();
}

}  // namespace game
