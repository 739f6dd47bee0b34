/*
 * Turns shapes into coloured triangles and answers geometric questions about them. drawShape picks
 * the canvas call for a shape's kind; closed paths then go through paintPath, which fills and
 * outlines them, and open ones through strokePath, both ending in one triangles() call. Points
 * stay in the shape's own coordinates until Tris applies the matrix, so widths and curve detail
 * are adjusted for scale beforehand. Hit tests and bounds work in those same local coordinates and
 * take no matrix. Text and pictures bypass the triangles and have canvas calls of their own.
 */
#include "engine/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"

namespace plat {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Taps on thin lines are hard to land; give them a little slack beyond the stroke.
constexpr float kLineHitSlack = 2.0f;
// Past this a sharp corner's miter would spike far out of the shape.
constexpr float kMiterLimit = 4.0f;

Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
Vec2 operator*(Vec2 a, float k) {
    return {a.x * k, a.y * k};
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float length(Vec2 a) {
    return std::sqrt(dot(a, a));
}

// A zero vector comes back as zero instead of dividing by zero; joinOffset relies on that when two
// normals cancel out.
Vec2 normalized(Vec2 a) {
    float l = length(a);
    return l > 0 ? a * (1.0f / l) : Vec2{0, 0};
}

Vec2 perp(Vec2 a) {
    return {-a.y, a.x};
}

// The larger of the two axis stretches of m: how many stage pixels one local unit can span.
float maxScale(const Affine& m) {
    return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

// Scales the alpha the colour already has: 200 at 0.5 gives 100. The clamp comes before the cast
// because a value outside 0 to 255 would wrap round in a byte.
Color withAlpha(Color c, float alpha) {
    float a = static_cast<float>(c.a) * alpha;
    c.a = static_cast<uint8_t>(std::clamp(std::lround(a), 0L, 255L));
    return c;
}

// Collects triangles in stage space.
struct Tris {
    // The matrix and the output list are held by reference, so both must outlive this object. Fill
    // and stroke share one list that way.
    const Affine& m;
    Color color;
    std::vector<Vertex>& out;

    void add(Vec2 a, Vec2 b, Vec2 c) {
        out.push_back({m.apply(a), color});
        out.push_back({m.apply(b), color});
        out.push_back({m.apply(c), color});
    }
    // Split along the diagonal from a to c, so the corners must be given in order round the
    // outline.
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
        add(a, b, c);
        add(a, c, d);
    }
};

// The radius in stage pixels decides how many sides: 50 gives 30. Below about 27 it stays at 16,
// above about 107 at 64, so small ellipses still look round and large ones stay cheap.
int ellipseSegments(float rx, float ry, const Affine& m) {
    float r = std::max(std::fabs(rx), std::fabs(ry)) * maxScale(m);
    return static_cast<int>(std::clamp(r * 0.6f, 16.0f, 64.0f));
}

// The first point is not repeated at the end, since filling and stroking close the loop
// themselves.
std::vector<Vec2> ellipsePoints(float cx, float cy, float rx, float ry, const Affine& m) {
    int n = ellipseSegments(rx, ry, m);
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return pts;
}

bool same(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

// Drops repeated points (and, for a loop, a closing copy of the first) that would make
// zero-length edges and confuse the convexity test, the ear clipper and the miters.
std::vector<Vec2> withoutRepeats(std::span<const Vec2> in, bool closed) {
    std::vector<Vec2> out;
    out.reserve(in.size());
    for (Vec2 p : in)
        if (out.empty() || !same(p, out.back())) out.push_back(p);
    while (closed && out.size() > 1 && same(out.back(), out.front())) out.pop_back();
    return out;
}

// Sums the cross products of neighbouring points, starting with the edge from last to first. The
// sign tells which way the outline runs, which earClip needs.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += cross(p[j], p[i]);
    return a * 0.5f;
}

// Compares the direction of the turn at each corner; straight corners count for neither side. If
// all points lie on one line the answer is true, and the fan then adds triangles without area.
bool isConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        float c = cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        if (c == 0) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Inclusive so a reflex vertex touching the ear's edge still blocks it.
    float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    // A point outside has some edges on its left and others on its right. Testing for mixed signs
    // works whichever way the triangle runs.
    bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Cuts off one corner at a time whose triangle holds no other point of the outline. Each pass
// removes an index or ends in the fan, so the loop must finish. The points themselves stay put;
// only idx shrinks.
void earClip(const std::vector<Vec2>& p, Tris& tris) {
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Walk the outline so its signed area is positive; its ears are then the positive turns.
    if (signedArea(p) < 0) std::reverse(idx.begin(), idx.end());
    while (idx.size() > 3) {
        size_t n = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            size_t ip = idx[(i + n - 1) % n], ic = idx[i], in = idx[(i + 1) % n];
            Vec2 a = p[ip], b = p[ic], c = p[in];
            float turn = cross(b - a, c - b);
            if (turn <= 0) {
                if (turn == 0) {  // collinear: drop the middle point, it adds no area
                    idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                    clipped = true;
                    break;
                }
                continue;
            }
            bool blocked = false;
            for (size_t k : idx) {
                if (k == ip || k == ic || k == in) continue;
                Vec2 q = p[k];
                // An outline may touch itself, giving equal points under different indices. As
                // inTriangle counts the border, such a twin would block its own ear.
                if (same(q, a) || same(q, b) || same(q, c)) continue;
                if (inTriangle(q, a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            tris.add(a, b, c);
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // Erasing has shifted the indices and changed the neighbours, so the search starts
            // again with a fresh n.
            break;
        }
        // A self-intersecting outline has no ear left; fill the rest as a fan rather than
        // looping forever or dropping it.
        if (!clipped) {
            for (size_t i = 1; i + 1 < idx.size(); ++i)
                tris.add(p[idx[0]], p[idx[i]], p[idx[i + 1]]);
            return;
        }
    }
    if (idx.size() == 3) tris.add(p[idx[0]], p[idx[1]], p[idx[2]]);
}

void fillPolygon(std::span<const Vec2> raw, Tris& tris) {
    std::vector<Vec2> p = withoutRepeats(raw, true);
    if (p.size() < 3) return;
    // A fan from the first point covers a convex outline exactly and spares the much slower ear
    // search.
    if (isConvex(p)) {
        for (size_t i = 1; i + 1 < p.size(); ++i) tris.add(p[0], p[i], p[i + 1]);
    } else {
        earClip(p, tris);
    }
}

// Offsets of a join between two edge directions: the miter, shortened at sharp corners.
Vec2 joinOffset(Vec2 dirIn, Vec2 dirOut, float half) {
    Vec2 nIn = perp(dirIn), nOut = perp(dirOut);
    Vec2 mid = normalized(nIn + nOut);
    float c = dot(mid, nIn);
    if (c < 1e-4f) return nIn * half;  // a full reversal: no sensible miter
    // c is the cosine of half the turn, so half / c keeps the edges at full width through the
    // corner. At a right angle with half = 1, c is 0.71 and the offset 1.41. The limit of 4 times
    // half takes over once c falls below 0.25.
    float len = std::min(half / c, half * kMiterLimit);
    return mid * len;
}

// A stroke of width `width` centred on the path, as one quad per edge with mitred joins
// so neighbouring quads neither gap nor overlap (overlaps would show at partial alpha).
void strokePath(std::span<const Vec2> raw, bool closed, float width, Tris& tris) {
    std::vector<Vec2> p = withoutRepeats(raw, closed);
    size_t n = p.size();
    if (n < 2) return;
    float half = width * 0.5f;
    // A closed path has one more edge, from the last point back to the first; the % n below makes
    // that step.
    size_t edges = closed ? n : n - 1;
    std::vector<Vec2> dir(edges);
    for (size_t i = 0; i < edges; ++i) dir[i] = normalized(p[(i + 1) % n] - p[i]);
    std::vector<Vec2> off(n);
    for (size_t i = 0; i < n; ++i) {
        // The ends of an open path have an edge on one side only, so they take that edge's plain
        // normal instead of a join.
        bool hasIn = closed || i > 0, hasOut = closed || i + 1 < n;
        if (hasIn && hasOut)
            off[i] = joinOffset(dir[(i + edges - 1) % edges], dir[i % edges], half);
        else if (hasOut)
            off[i] = perp(dir[i]) * half;
        else
            off[i] = perp(dir[i - 1]) * half;
    }
    for (size_t i = 0; i < edges; ++i) {
        size_t j = (i + 1) % n;
        // Both edges meeting at a point use the same off value, so their quads share that side
        // exactly.
        tris.quad(p[i] + off[i], p[j] + off[j], p[j] - off[j], p[i] - off[i]);
    }
    if (!closed) {
        // Round caps, so a thick line's ends match its generous hit area.
        const int kCapSegments = 8;
        // Fans a half circle from one side of the line, round through outward, to the other.
        // outward must have length 1, or the cap would not match the line's width.
        auto cap = [&](Vec2 c, Vec2 outward) {
            Vec2 side = perp(outward) * half;
            for (int k = 0; k < kCapSegments; ++k) {
                float t0 = kPi * static_cast<float>(k) / kCapSegments;
                float t1 = kPi * static_cast<float>(k + 1) / kCapSegments;
                Vec2 e0 = side * std::cos(t0) + outward * (half * std::sin(t0));
                Vec2 e1 = side * std::cos(t1) + outward * (half * std::sin(t1));
                tris.add(c, c + e0, c + e1);
            }
        };
        cap(p[0], dir[0] * -1.0f);
        cap(p[n - 1], dir[edges - 1]);
    }
}

// Keeps a thin outline at least one stage pixel wide so scaled-down art does not lose
// its edges to rasterisation.
float visibleWidth(float w, const Affine& m) {
    // Works back from stage pixels to local units: at scale 0.5 a width of 1 becomes 2, which is
    // one pixel on the stage. A matrix that flattens everything has scale 0 and must not be
    // divided by.
    float s = maxScale(m);
    return s > 0 ? std::max(w, 1.0f / s) : w;
}

float distToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float l2 = dot(ab, ab);
    // t is how far along the segment the nearest point lies; the clamp keeps it between the ends.
    // A segment without length uses a.
    float t = l2 > 0 ? std::clamp(dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return length(p - (a + ab * t));
}

bool polygonContains(const std::vector<Vec2>& pts, Vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        Vec2 a = pts[i], b = pts[j];
        // Counts the edges crossed by a ray to the right; an odd count means inside. Taking one
        // end as strict and the other not counts a shared corner once, and it skips level edges,
        // so the division below never meets zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool visible(Color c) {
    return c.a > 0;
}

// Fill, then outline, of a closed path: one triangles() call for both.
void paintPath(Canvas& canvas, std::span<const Vec2> path, const Paint& p, const Affine& m,
               float opacity) {
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    Color fill = withAlpha(p.fill, opacity), stroke = withAlpha(p.stroke, opacity);
    std::vector<Vertex> verts;
    if (visible(fill)) {
        Tris t{m, fill, verts};
        fillPolygon(path, t);
    }
    // Added after the fill in the same list, so the outline is drawn over it.
    if (visible(stroke) && p.strokeW > 0) {
        Tris t{m, stroke, verts};
        strokePath(path, true, visibleWidth(p.strokeW, m), t);
    }
    if (!verts.empty()) canvas.triangles(verts);
}

}  // namespace

void Canvas::rect(float x, float y, float w, float h, const Paint& p, const Affine& m,
                  float opacity) {
    const Vec2 path[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    paintPath(*this, path, p, m, opacity);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Paint& p, const Affine& m,
                     float opacity) {
    paintPath(*this, ellipsePoints(cx, cy, rx, ry, m), p, m, opacity);
}

void Canvas::polygon(std::span<const Vec2> pts, const Paint& p, const Affine& m, float opacity) {
    paintPath(*this, pts, p, m, opacity);
}

void Canvas::line(std::span<const Vec2> pts, Color c, float width, const Affine& m, float opacity) {
    c = withAlpha(c, std::clamp(opacity, 0.0f, 1.0f));
    // Written as a negation so that a width that is not a number is turned away too.
    if (!visible(c) || !(width > 0)) return;
    std::vector<Vertex> verts;
    Tris t{m, c, verts};
    strokePath(pts, false, visibleWidth(width, m), t);
    if (!verts.empty()) triangles(verts);
}

// The text is copied into the shape's own string. The point list is not set here.
Shape shapeOf(const ShapeRow& r) {
    Shape s;
    s.kind = r.kind;
    s.x = r.x;
    s.y = r.y;
    s.w = r.w;
    s.h = r.h;
    s.fill = r.fill;
    s.stroke = r.stroke;
    s.strokeW = r.strokeW;
    s.text = std::string(r.text);
    s.size = r.size;
    s.align = r.align;
    s.bold = r.bold;
    return s;
}

ShapeRow::operator Shape() const {
    return shapeOf(*this);
}

Art artOf(std::span<const ShapeRow> rows) {
    Art a;
    a.reserve(rows.size());
    for (const ShapeRow& r : rows) a.push_back(shapeOf(r));
    return a;
}

namespace {
// A picture has no fill to paint, so the fill's alpha serves as its opacity: 51 means 0.2.
float pictureOpacity(const Shape& s) {
    return static_cast<float>(s.fill.a) / 255.0f;
}
}  // namespace

void Canvas::glow(std::span<const Art* const> art, const Glow& g, const Affine& m, float opacity) {
    // A cheap halo: the art in the glow colour, shifted a little each way.
    const float offs[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    // Each of the eight copies gets this opacity. Strength 5 gives a factor of 0.6, and from about
    // 8.3 on it stays at 1.
    float a = opacity * g.alpha * std::min(1.0f, 0.12f * g.strength);
    Color solid{g.color.r, g.color.g, g.color.b, 255};
    for (const auto& o : offs) {
        // The shift stands left of m and so is applied last, in stage units: scaling or turning
        // the art does not change it. A blurX of 10 moves a copy by 6.
        Affine gm = Affine{1, 0, 0, 1, o[0] * g.blurX * 0.6f, o[1] * g.blurY * 0.6f} * m;
        for (const Art* shapes : art)
            for (Shape s : *shapes) {
                if (s.kind == ShapeKind::Text) continue;
                if (s.kind == ShapeKind::Picture) {
                    if (const PictureFile* f = findPicture(s.text))
                        picture(*f, s.x, s.y, s.w, s.h, gm, a * pictureOpacity(s), solid);
                    continue;
                }
                // The loop works on a copy, so the art keeps its colours. Parts with zero alpha
                // stay unseen; a half-transparent one glows like a solid one.
                if (s.fill.a) s.fill = solid;
                if (s.stroke.a) s.stroke = solid;
                drawShape(*this, s, gm, a);
            }
    }
}

void Canvas::picture(const PictureFile& file, float x, float y, float w, float h, const Affine& m,
                     float opacity, Color solid) {
    (void)file, (void)x, (void)y, (void)w, (void)h, (void)m, (void)opacity, (void)solid;
}

const PictureFile* Canvas::findPicture(const std::string& name) {
    const PictureFile* f = pictures_ ? pictures_->find(name) : nullptr;
    // insert reports true only for a new name, so a picture missing in every frame is logged once
    // per canvas. Without a picture source every name counts as missing.
    if (!f && missing_.insert(name).second) logLine("canvas: no picture named \"" + name + "\"");
    return f;
}

void drawShape(Canvas& canvas, const Shape& s, const Affine& m, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= 0) return;
    Paint p{s.fill, s.stroke, s.strokeW};
    switch (s.kind) {
        case ShapeKind::Text:
            if (!visible(s.fill) || s.text.empty()) return;
            // The text's position goes into the matrix, right of m, so it is moved, scaled and
            // turned along with the shape.
            canvas.text(s.text, {s.size, s.bold, s.align, s.w}, s.fill,
                        m * Affine{1, 0, 0, 1, s.x, s.y}, alpha);
            return;
        case ShapeKind::Line:
            canvas.line(s.pts, s.stroke, s.strokeW, m, alpha);
            return;
        case ShapeKind::Rect:
            if (p.fills() || p.strokes()) canvas.rect(s.x, s.y, s.w, s.h, p, m, alpha);
            return;
        case ShapeKind::Ellipse:
            // For an ellipse x and y are the centre and w and h the radii, unlike the corner and
            // size of a rectangle.
            if (p.fills() || p.strokes()) canvas.ellipse(s.x, s.y, s.w, s.h, p, m, alpha);
            return;
        case ShapeKind::Polygon:
            if (p.fills() || p.strokes()) canvas.polygon(s.pts, p, m, alpha);
            return;
        case ShapeKind::Picture:
            // The lookup comes before the size test, so a missing name is logged even for a box
            // without area.
            if (const PictureFile* f = canvas.findPicture(s.text); f && s.w != 0 && s.h != 0)
                canvas.picture(*f, s.x, s.y, s.w, s.h, m, alpha * pictureOpacity(s));
            return;
    }
}

// Takes p in the shape's own coordinates. Colours play no part, so a fully transparent shape can
// still be hit.
bool shapeContains(const Shape& s, Vec2 p) {
    switch (s.kind) {
        case ShapeKind::Rect:
        case ShapeKind::Picture:  // a picture takes taps over its whole box
            return p.x >= std::min(s.x, s.x + s.w) && p.x <= std::max(s.x, s.x + s.w) &&
                   p.y >= std::min(s.y, s.y + s.h) && p.y <= std::max(s.y, s.y + s.h);
        case ShapeKind::Ellipse: {
            if (s.w == 0 || s.h == 0) return false;
            // Dividing by the radii turns the ellipse into a circle of radius 1, and the squares
            // make negative radii harmless.
            float dx = (p.x - s.x) / s.w, dy = (p.y - s.y) / s.h;
            return dx * dx + dy * dy <= 1.0f;
        }
        case ShapeKind::Polygon:
            return s.pts.size() >= 3 && polygonContains(s.pts, p);
        case ShapeKind::Line: {
            // A stroke of width 3 is hit up to 3.5 units from its middle, measured before any
            // scaling.
            float reach = s.strokeW * 0.5f + kLineHitSlack;
            if (s.pts.size() == 1) return length(p - s.pts[0]) <= reach;
            for (size_t i = 0; i + 1 < s.pts.size(); ++i)
                if (distToSegment(p, s.pts[i], s.pts[i + 1]) <= reach) return true;
            return false;
        }
        case ShapeKind::Text:
            return p.x >= s.x && p.x <= s.x + s.w && p.y >= s.y && p.y <= s.y + s.size * 1.25f;
    }
    return false;
}

void Bounds::add(Vec2 p) {
    if (empty) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        empty = false;
        return;
    }
    // Widens each side on its own, so points may come in any order.
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
}

void Bounds::add(const Bounds& b) {
    // An empty box's coordinates mean nothing; adding them would stretch this one to a place
    // nothing occupies.
    if (b.empty) return;
    add(Vec2{b.x0, b.y0});
    add(Vec2{b.x1, b.y1});
}

Bounds shapeBounds(const Shape& s) {
    Bounds b;
    switch (s.kind) {
        case ShapeKind::Rect:
            b.add(Vec2{s.x, s.y});
            b.add(Vec2{s.x + s.w, s.y + s.h});
            break;
        case ShapeKind::Picture:
            b.add(Vec2{s.x, s.y});
            b.add(Vec2{s.x + s.w, s.y + s.h});
            // Returns early, as text does below, because neither is drawn with an outline to make
            // room for.
            return b;
        case ShapeKind::Ellipse:
            b.add(Vec2{s.x - std::fabs(s.w), s.y - std::fabs(s.h)});
            b.add(Vec2{s.x + std::fabs(s.w), s.y + std::fabs(s.h)});
            break;
        case ShapeKind::Polygon:
        case ShapeKind::Line:
            for (Vec2 p : s.pts) b.add(p);
            break;
        case ShapeKind::Text:
            b.add(Vec2{s.x, s.y});
            b.add(Vec2{s.x + s.w, s.y + s.size * 1.25f});
            return b;
    }
    // The drawn outline straddles the edge, so half of it lies outside.
    bool stroked = s.stroke.a > 0 && s.strokeW > 0;
    // Text and pictures have left by now. A path without points must stay empty and is not
    // widened.
    if (stroked && !b.empty) {
        float h = s.strokeW * 0.5f;
        b.x0 -= h;
        b.y0 -= h;
        b.x1 += h;
        b.y1 += h;
    }
    return b;
}

}  // namespace plat
