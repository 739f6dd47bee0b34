#pragma once
// A frame as the list of drawing calls it makes, each with the stage area it can touch, and
// the area where two frames differ. A canvas that keeps its pixels redraws only that area:
// a resting scene whose clock ticks repaints the clock, not the stage.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas.h"

namespace plat {

struct DrawCmd {
    enum Op : uint8_t {
        Clear,
        Path,
        Line,
        Text,
        Triangles,
        Picture,
        // Markers: they draw nothing themselves.
        GlowBegin,
        GlowEnd,
        PushClip,
        PopClip
    };
    Op op = Clear;
    std::vector<double> num;  // the call's numbers, in the order the page takes them
    std::vector<Vec2> pts;
    std::vector<Vertex> verts;
    std::string text;
    // Stage pixels the call can change (antialiasing, outlines and shadows included); for a
    // glow, everything its shapes' shadows reach; for a clip, its rectangle. Empty for the
    // calls that draw nothing themselves.
    Bounds box;

    bool sameCall(const DrawCmd& o) const;
};

// The stage rectangle around the local box (x0, y0)-(x1, y1) under m, grown by pad stage
// pixels on every side.
Bounds stageBox(float x0, float y0, float x1, float y1, const Affine& m, float pad);
bool overlaps(const Bounds& a, const Bounds& b);

// Where `after` draws differently from `before`: the calls between the first and the last
// that differ, in either frame. Empty when both make the same calls.
Bounds changedArea(const std::vector<DrawCmd>& before, const std::vector<DrawCmd>& after);

}  // namespace plat
