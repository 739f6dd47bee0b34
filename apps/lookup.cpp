#include "apps/lookup.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/stage.h"
#include "game/content/items.h"
#include "game/game.h"
#include "game/state/my_var.h"

namespace apps {

using plat::Value;

namespace {

Value ints(const std::vector<int32_t>& v) {
    plat::List l;
    for (int32_t n : v) l.emplace_back(n);
    return l;
}

bool readAds(game::Ads& a, const std::string& f, Value& out) {
    const std::vector<std::pair<const char*, std::function<Value()>>> rows{
        {"array", [&] { return ints(a.array); }},
        {"total", [&] { return Value(a.total); }},
        {"once", [&] { return Value(a.once); }},
        {"gametimeStart", [&] { return Value(a.gametimeStart); }},
        {"gameStatus", [&] { return Value(a.gameStatus); }},
        {"timerunss", [&] { return Value(a.timerunss); }},
        {"min", [&] { return Value(a.min); }},
        {"sec", [&] { return Value(a.sec); }},
        {"score", [&] { return Value(a.score); }},
        {"timeCnt", [&] { return Value(a.timeCnt); }},
        {"gametimePause", [&] { return Value(a.gametimePause); }},
        {"timedeactive", [&] { return Value(a.timedeactive); }},
        {"adStatus", [&] { return Value(a.adStatus); }},
        {"mutStart", [&] { return Value(a.mutStart); }},
        {"bg_mut", [&] { return Value(a.bg_mut); }},
        {"ef_mut", [&] { return Value(a.ef_mut); }},
        {"Tstr", [&] { return Value(a.Tstr); }},
        {"Rstr", [&] { return Value(a.Rstr); }},
        {"lstr", [&] { return Value(a.lstr); }},
        {"inputLocked", [&] { return Value(a.stage().inputLocked); }},
        {"clockRunning", [&] { return Value(a.stage().timerActive(a.gid)); }},
        {"countdownRunning", [&] { return Value(a.stage().timerActive(a.tInt)); }},
    };
    for (const auto& [n, get] : rows)
        if (f == n) {
            out = get();
            return true;
        }
    return false;
}

bool readProp(const plat::Clip& c, const std::string& p, Value& out) {
    if (p == "currentFrame")
        out = Value(int32_t{c.currentFrame()});
    else if (p == "currentLabel")
        out = Value(c.currentLabel());
    else if (p == "visible")
        out = Value(c.visible);
    else if (p == "alpha")
        out = Value(double{c.alpha});
    else if (p == "x")
        out = Value(double{c.x});
    else if (p == "y")
        out = Value(double{c.y});
    else if (p == "scaleX")
        out = Value(double{c.scaleX});
    else if (p == "scaleY")
        out = Value(double{c.scaleY});
    else if (p == "rotation")
        out = Value(double{c.rotation});
    else if (p == "text")
        out = Value(c.text);
    else if (p == "buttonMode")
        out = Value(c.buttonMode);
    else
        return false;
    return true;
}

plat::Clip* clipAt(game::Game& g, const std::string& path) {
    return g.stage().find(path == "root" ? "" : path);
}

}  // namespace

bool readName(game::Game& g, const std::string& name, Value& out, std::string& error) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        error = "NAME is MyVar.FIELD, Ads.FIELD or PATH.PROPERTY";
        return false;
    }
    std::string head = name.substr(0, dot), field = name.substr(dot + 1);
    bool ok = false;
    if (head == "MyVar") {
        ok = game::readMyVar(field, out);
    } else if (head == "Ads") {
        ok = readAds(g.ads(), field, out);
    } else if (plat::Clip* c = clipAt(g, head)) {
        ok = readProp(*c, field, out);
    } else {
        error = "no clip at path '" + head + "'";
        return false;
    }
    if (!ok) error = "unknown name '" + name + "'";
    return ok;
}

std::optional<plat::Vec2> clipCentre(game::Game& g, const std::string& path, std::string& error) {
    plat::Clip* c = clipAt(g, path);
    if (!c) {
        error = "no clip at path '" + path + "'";
        return std::nullopt;
    }
    plat::Bounds b = c->stageBounds();
    if (b.empty) {
        error = "clip '" + path + "' has nothing to tap";
        return std::nullopt;
    }
    return plat::Vec2{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

bool giveItem(game::Game& g, int n) {
    if (n < 1 || n > 51) return false;
    plat::Stage& st = g.stage();
    game::Ads& a = g.ads();
    // The item's own flag from the item table (the stored order of the flags differs).
    game::MyVar.*(game::itemRow(n).taken) = true;
    plat::Clip& marker = a.ch("called1");
    marker.x = static_cast<float>(st.width()) / 2;
    marker.y = static_cast<float>(st.height()) / 2;
    st.fromOutside([&] { a.subtakeInv(n); });
    return true;
}

}  // namespace apps
