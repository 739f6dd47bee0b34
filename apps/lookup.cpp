/*
 * Resolves dotted names to values in a running game, finds the point to tap on a clip, and hands
 * out items. readName() splits the name and picks the source: MyVar, Ads or a clip on the stage.
 * It and clipCentre() put the reason for a failure in error, while giveItem() just returns false
 * for a number out of range.
 */
#include "apps/lookup.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/stage.h"
#include "game/content/items.h"
#include "game/game.h"
#include "game/scenes/spot_kit.h"
#include "game/services/nudge.h"
#include "game/state/my_var.h"
#include "game/state/schema.h"

namespace apps {

using plat::Value;

namespace {

// The names listed here are worked out from the stage and the nudge; any other goes to
// printField(), whose result becomes the answer.
bool readAds(game::Ads& a, const std::string& f, Value& out) {
    if (f == "inputLocked")
        out = Value(a.stage().inputLocked);
    else if (f == "clockRunning")
        out = Value(a.stage().timerActive(a.gid));
    else if (f == "countdownRunning")
        out = Value(a.stage().timerActive(a.tInt));
    else if (f == "nudge")
        out = Value(a.nudge->path());
    else
        return game::printField(a.state(), game::Owner::AdsField, f, out);
    return true;
}

// An unlisted property leaves out untouched and returns false, which readName() turns into its
// "unknown name" error.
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
    // Split at the last dot, since clip paths hold dots themselves: "scene.Down_btn.visible" gives
    // head "scene.Down_btn" and field "visible". MyVar and Ads are tested first, so they win over
    // a clip path spelled the same.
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
    // Bounds from (100, 20) to (140, 60) give the point (120, 40).
    return plat::Vec2{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

bool giveItem(game::Game& g, int n) {
    // The last valid number is itemCount() itself, as numbering starts at 1.
    if (n < 1 || n > game::itemCount()) return false;
    plat::Stage& st = g.stage();
    // Cast before halving, so an odd width keeps its half: 641 gives 320.5.
    const plat::Vec2 centre{static_cast<float>(st.width()) / 2,
                            static_cast<float>(st.height()) / 2};
    st.fromOutside([&] { game::takeItem(g.ads(), n, centre); });
    return true;
}

}  // namespace apps
