/*
 * Two flat lists, one of placed clips and one of zoom functions, are filled first and then
 * searched from front to back. The queries return pointers into `clips_`, and a later `add` may
 * move its elements, so finish adding before using a result. `placeInto` turns such a result into
 * placements of a definition.
 */
#include "game/scenes/placement.h"

namespace game {

void Placements::add(Place at, std::string instance, std::string def) {
    clips_.push_back({at, std::move(instance), std::move(def)});
}

// The scene name is copied, but `shape` runs only in `shapeZoom`: whatever it captures by
// reference must live until then.
void Placements::zoom(std::string_view scene, int n, std::function<void(plat::ClipDef&)> shape) {
    zooms_.push_back({std::string(scene), n, std::move(shape)});
}

// A scene container has no number, so `n` is ignored for `Holder::Scene`.
std::vector<const PlacedClip*> Placements::in(Holder h, std::string_view scene, int n) const {
    std::vector<const PlacedClip*> out;
    for (const auto& c : clips_)
        if (c.at.in == h && c.at.scene == scene && (h == Holder::Scene || c.at.n == n))
            out.push_back(&c);
    return out;
}

std::vector<const PlacedClip*> Placements::inView(int item) const {
    std::vector<const PlacedClip*> out;
    for (const auto& c : clips_)
        if (c.at.in == Holder::Examine && c.at.item == item) out.push_back(&c);
    return out;
}

std::vector<const PlacedClip*> Placements::onSpot(std::string_view spot) const {
    std::vector<const PlacedClip*> out;
    for (const auto& c : clips_)
        if (c.at.in == Holder::SpotEnd && c.at.spot == spot) out.push_back(&c);
    return out;
}

std::vector<const PlacedClip*> Placements::duringSpot(std::string_view spot) const {
    std::vector<const PlacedClip*> out;
    for (const auto& c : clips_)
        if (c.at.in == Holder::SpotAnim && c.at.spot == spot) out.push_back(&c);
    return out;
}

std::vector<const PlacedClip*> Placements::whileSpotWaits(std::string_view spot) const {
    std::vector<const PlacedClip*> out;
    for (const auto& c : clips_)
        if (c.at.in == Holder::SpotWait && c.at.spot == spot) out.push_back(&c);
    return out;
}

// Matching functions run in the order added, each on the result of the one before; without a match
// `zoom` stays as it is.
void Placements::shapeZoom(std::string_view scene, int n, plat::ClipDef& zoom) const {
    for (const auto& z : zooms_)
        if (z.scene == scene && z.n == n) z.fn(zoom);
}

// Frames are inclusive, and the offset is added to each clip's own position: x 10 with `ox` 5
// gives 15.
void placeInto(plat::ClipDef& holder, const std::vector<const PlacedClip*>& clips, int from, int to,
               float ox, float oy) {
    for (const PlacedClip* c : clips) {
        plat::Placement p;
        p.name = c->instance;
        p.def = c->def;
        p.from = from;
        p.to = to;
        p.x = ox + c->at.x;
        p.y = oy + c->at.y;
        holder.placements.push_back(p);
    }
}

}  // namespace game
