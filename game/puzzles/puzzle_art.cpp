/*
 * Builds the small clip definitions and animation frames the puzzles are put together from.
 * addArtDef is the base: it adds a definition to the library and returns it by reference, so a
 * caller can go on to add art, placements or scripts for single frames. The slot, reward and
 * picture helpers are built on it. Their pictures are centred on the clip's origin, so a placement
 * gives the centre.
 */
#include "game/puzzles/puzzle_art.h"

#include "game/content/art.h"
#include "game/content/items.h"

namespace game {

using namespace art;

plat::Shape pictureAt(std::string_view name, float cx, float cy, float w, float h) {
    return picture(name, cx - w / 2, cy - h / 2, w, h);
}

plat::Art shiftedArt(plat::Art a, float dx, float dy) {
    for (auto& s : a) {
        s.x += dx;
        s.y += dy;
        for (auto& p : s.pts) p = {p.x + dx, p.y + dy};
    }
    return a;
}

plat::ClipDef& addArtDef(plat::Library& lib, const std::string& name, int frames, plat::Art art) {
    plat::ClipDef d;
    d.name = name;
    d.frames = frames;
    if (!art.empty()) d.art.push_back({1, frames, std::move(art)});
    // Without this stop a clip of several frames would play on through its states by itself.
    if (frames > 1) d.scripts[1] = [](plat::Clip& c) { c.stop(); };
    return lib.add(std::move(d));
}

plat::Placement placeAt(const std::string& name, const std::string& def, int from, int to, float x,
                        float y) {
    plat::Placement p;
    p.name = name;
    p.def = def;
    p.from = from;
    p.to = to;
    p.x = x;
    p.y = y;
    return p;
}

void addSlotDef(plat::Library& lib, const std::string& name, int item, float size,
                std::string_view empty, std::string_view full) {
    // Empty, it shows a faint picture of the item it waits for.
    addArtDef(lib, name + "_awaits", 1, itemArt(item, size * 0.7f));
    plat::ClipDef& d = addArtDef(lib, name, 2);
    d.art.push_back({1, 1, {pictureAt(empty, 0, 0, size, size)}});
    plat::Placement awaits = placeAt("awaits", name + "_awaits", 1, 1, 0, 0);
    awaits.alpha = 0.3f;
    d.placements.push_back(awaits);
    plat::Art filled{pictureAt(full, 0, 0, size, size)};
    for (const auto& s : itemArt(item, size * 0.8f)) filled.push_back(s);
    d.art.push_back({2, 2, filled});
    d.scripts[2] = [](plat::Clip& c) { c.stop(); };
}

void addRewardDef(plat::Library& lib, const std::string& name, int item, float size) {
    // The glow goes in first so that the item is drawn over it.
    plat::Art a =
        plat::artOf({ellipse(0, 0, size * 0.62f, size * 0.62f, Color{255, 240, 170, 120})});
    for (const auto& s : itemArt(item, size)) a.push_back(s);
    addArtDef(lib, name, 1, a);
}

void addPictureDef(plat::Library& lib, const std::string& name, std::string_view picture, float w,
                   float h) {
    addArtDef(lib, name, 1, {pictureAt(picture, 0, 0, w, h)});
}

void addAnimatedArt(plat::ClipDef& def, int from, int to,
                    const std::function<plat::Art(float t)>& look) {
    // For frames 5 to 8, t is 0.25, 0.5, 0.75 and 1, so the last frame shows the finished move.
    // look is called here and not kept, so it may hold references to the caller's locals.
    const int n = to - from + 1;
    for (int f = from; f <= to; ++f)
        def.art.push_back({f, f, look(static_cast<float>(f - from + 1) / static_cast<float>(n))});
}

}  // namespace game
