/*
 * Finds the stage area to repaint between two frames: equal calls are trimmed from both ends of
 * the lists, and the boxes of the rest are joined. Values are compared exactly, so the slightest
 * change in a number counts as a different call.
 */
#include "backends/web/draw_list.h"

#include <algorithm>

namespace plat {

namespace {

bool samePoints(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Vec2 p, Vec2 q) {
               return p.x == q.x && p.y == q.y;
           });
}

bool sameVerts(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const Vertex& p, const Vertex& q) {
               return p.pos.x == q.pos.x && p.pos.y == q.pos.y && p.color == q.color;
           });
}

}  // namespace

bool DrawCmd::sameCall(const DrawCmd& o) const {
    return op == o.op && num == o.num && text == o.text && samePoints(pts, o.pts) &&
           sameVerts(verts, o.verts);
}

Bounds stageBox(float x0, float y0, float x1, float y1, const Affine& m, float pad) {
    Bounds b;
    // All four corners are needed: under a rotation, any of them can become an extreme.
    for (Vec2 p : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) b.add(m.apply(p));
    b.x0 -= pad;
    b.y0 -= pad;
    b.x1 += pad;
    b.y1 += pad;
    return b;
}

bool overlaps(const Bounds& a, const Bounds& b) {
    // Boxes that only share an edge, such as 0 to 10 and 10 to 20, do not overlap.
    return !a.empty && !b.empty && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

Bounds changedArea(const std::vector<DrawCmd>& before, const std::vector<DrawCmd>& after) {
    size_t head = 0;
    const size_t shorter = std::min(before.size(), after.size());
    while (head < shorter && before[head].sameCall(after[head])) ++head;
    size_t tail = 0;
    // Stopping at shorter - head keeps a call from being matched twice. From A B to A B B, head is
    // 2 and tail 0, leaving just the third call's box.
    while (tail < shorter - head &&
           before[before.size() - 1 - tail].sameCall(after[after.size() - 1 - tail]))
        ++tail;
    Bounds area;
    for (size_t i = head; i + tail < before.size(); ++i) area.add(before[i].box);
    for (size_t i = head; i + tail < after.size(); ++i) area.add(after[i].box);
    return area;
}

}  // namespace plat
