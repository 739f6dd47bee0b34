#pragma once
// The small drawing interface the engine renders through. Art is data: shapes in a
// clip's local coordinates; the renderer hands them here already transformed.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color&) const = default;
};

struct Vec2 {
    float x = 0, y = 0;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

enum class TextAlign { Left, Center, Right };

enum class ShapeKind {
    Rect,     // x, y, w, h
    Ellipse,  // centre x, y; radii w, h
    Polygon,  // pts (convex or simple; drawn as a fan from pts[0] when convex, ear-clipped
              // otherwise)
    Line,     // pts as a polyline, stroke width strokeW
    Text,     // text in the box x, y, w (height from size), align
};

struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    float x = 0, y = 0, w = 0, h = 0;
    std::vector<Vec2> pts;
    Color fill{0, 0, 0, 0};    // alpha 0 = no fill
    Color stroke{0, 0, 0, 0};  // alpha 0 = no outline
    float strokeW = 0;
    std::string text;
    float size = 16;  // text pixel height
    TextAlign align = TextAlign::Left;
    bool bold = false;
};

using Art = std::vector<Shape>;

struct Vertex {
    Vec2 pos;
    Color color;
};

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual int width() const = 0;  // stage pixels
    virtual int height() const = 0;
    virtual void clear(Color c) = 0;
    // A list of triangles, three vertices each, in stage coordinates.
    virtual void triangles(const std::vector<Vertex>& verts) = 0;
    // Text whose box top-left is the local origin of m; alpha multiplies colour alpha.
    virtual void text(const std::string& s, float size, bool bold, Color c, TextAlign align,
                      float boxW, const Affine& m) = 0;
    // Restricts drawing to a stage rectangle until the matching popClip (nested clips
    // intersect). Axis-aligned: masks are not rotated.
    virtual void pushClip(float x, float y, float w, float h) {
        (void)x, (void)y, (void)w, (void)h;
    }
    virtual void popClip() {}
};

// Draws one shape through the canvas: tessellates fills and outlines, forwards text.
// alpha (0..1) multiplies every colour's alpha.
void drawShape(Canvas& canvas, const Shape& s, const Affine& m, float alpha);

// Local-space test used for hit testing: does the shape's filled area (or text box, or a
// line's stroke) contain p?
bool shapeContains(const Shape& s, Vec2 p);

// Local-space bounds of a shape: {minx, miny, maxx, maxy}.
struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
    void add(Vec2 p);
    void add(const Bounds& b);
};
Bounds shapeBounds(const Shape& s);

}  // namespace plat
