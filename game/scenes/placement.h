#pragma once
// How a mechanism puts its clips into the scenes.
//
// A mechanism (a spot family, a lock, a grid) builds its clip definitions into the library
// and, for every row, tells the Placements where an instance of it lies:
//
//     void buildMyLocks(plat::Library& lib, Placements& at) {
//         for (const LockRow& r : lockRows()) {
//             lib.add(makeLockDef(r));                        // "Lock_puzzle3"
//             at.add(r.at, "puzzle3", "Lock_puzzle3");        // r.at = inCloseup("f6", 3)
//             at.zoom("f6", 3, [&r](plat::ClipDef& z) { ... });  // its zoom clip's looks
//         }
//     }
//
// and game/library.cpp calls it before the scenes are built. The library then places each
// clip in its holder (game/content/places.h): the content clip `dc` of a close-up
// (`Dc_<scene>_<n>`), a zoom clip's scene look or after-look (`Zoom_<scene>_<n>`), the scene
// container (`Scene_<scene>`), a frame of the examine view, or the finished frame of a spot.
// Instance names follow one rule: a clip is named after the flag it sets or tests first, so
// a script finds `scene.dor.m3.dc.gkey_hitted.mc2` from the rows alone.
//
// A zoom clip belongs to one mechanism at most: `zoom` hands its definition (three frames:
// 1 the scene look, 2 the open close-up holding `dc`, 3 "end", the after-look) to a function
// that may give it other frames, labels, scripts, art and children.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clip.h"
#include "game/content/places.h"

namespace game {

struct PlacedClip {
    Place at;
    std::string instance;
    std::string def;
};

class Placements {
  public:
    void add(Place at, std::string instance, std::string def);
    void zoom(std::string_view scene, int n, std::function<void(plat::ClipDef&)> shape);

    // What lies in a holder, in the order the mechanisms added it.
    std::vector<const PlacedClip*> in(Holder h, std::string_view scene, int n) const;
    std::vector<const PlacedClip*> inView(int item) const;
    std::vector<const PlacedClip*> onSpot(std::string_view spot) const;
    std::vector<const PlacedClip*> duringSpot(std::string_view spot) const;
    std::vector<const PlacedClip*> whileSpotWaits(std::string_view spot) const;
    void shapeZoom(std::string_view scene, int n, plat::ClipDef& zoom) const;
    const std::vector<PlacedClip>& all() const { return clips_; }

  private:
    std::vector<PlacedClip> clips_;
    struct ZoomShape {
        std::string scene;
        int n;
        std::function<void(plat::ClipDef&)> fn;
    };
    std::vector<ZoomShape> zooms_;
};

// Places into a definition every clip that lies on its frames from..to.
void placeInto(plat::ClipDef& holder, const std::vector<const PlacedClip*>& clips, int from, int to,
               float ox = 0, float oy = 0);

}  // namespace game
