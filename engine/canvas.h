#pragma once
// The small drawing interface the engine renders through. Art is data: shapes in a
// clip's local coordinates; the renderer hands them here already transformed.
#include <cstdint>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pictures.h"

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
    Picture,  // the picture named by text, stretched over the box x, y, w, h, at fill's
              // alpha as its opacity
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

// A shape as constant data: its text (or picture name) a view of text that outlives the
// row. Art lists written as tables of rows build their shapes in one loop (artOf) instead of
// code at each list.
struct ShapeRow {
    ShapeKind kind = ShapeKind::Rect;
    float x = 0, y = 0, w = 0, h = 0;
    Color fill{0, 0, 0, 0};
    Color stroke{0, 0, 0, 0};
    float strokeW = 0;
    std::string_view text{};
    float size = 16;
    TextAlign align = TextAlign::Left;
    bool bold = false;

    operator Shape() const;  // where one shape is wanted
};

Shape shapeOf(const ShapeRow& r);
Art artOf(std::span<const ShapeRow> rows);
inline Art artOf(std::initializer_list<ShapeRow> rows) {
    return artOf(std::span<const ShapeRow>(rows.begin(), rows.size()));
}

struct Vertex {
    Vec2 pos;
    Color color;
};

// How a closed shape is painted: the fill first, then an outline of width strokeW centred
// on the edge.
struct Paint {
    Color fill{0, 0, 0, 0};    // alpha 0 = no fill
    Color stroke{0, 0, 0, 0};  // alpha 0 = no outline
    float strokeW = 0;
    bool fills() const { return fill.a > 0; }
    bool strokes() const { return stroke.a > 0 && strokeW > 0; }
};

struct TextStyle {
    float size = 16;  // pixel height in local units
    bool bold = false;
    TextAlign align = TextAlign::Left;
    float boxW = 0;  // the width alignment works in
};

// A box: {minx, miny, maxx, maxy}.
struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
    void add(Vec2 p);
    void add(const Bounds& b);
};

// A halo behind a clip's own art (not its children).
struct Glow {
    Color color{255, 255, 255, 255};
    float alpha = 1, blurX = 5, blurY = 5, strength = 2;
    int quality = 2;
    bool inner = false;
    bool operator==(const Glow&) const = default;
};

// The drawing interface. The stage calls the shape-level calls below, in stacking order,
// each with the clip's transform m (local coordinates to stage coordinates, the engine's
// affine as it is) and its opacity (0..1, multiplies every colour's alpha). Opacity is per
// shape, not per clip: overlapping shapes of a half-transparent clip show through each
// other. Outlines and lines thinner than one stage pixel are drawn one pixel wide.
//
// What a backend must implement: width, height, clear, triangles and text. Every other
// call has a default here that tessellates into triangles(), so a backend that only draws
// triangles draws everything; a backend overrides a shape call to draw it natively (a
// vector context, a cached texture, a filled rectangle) and may fall back to the default
// (Canvas::rect(...)) for the cases it has no fast path for. pushClip/popClip must be
// honoured by any backend that draws masked content: the default ignores them.
//
// Drawing into a part of the stage: a backend whose picture survives from one frame to the
// next says so with retainsPicture() (and with pictureLost() when it has lost it, until its
// next whole frame, which starts with clear()); the stage may then redraw only the rectangle
// that changed, inside pushClip of that rectangle, starting with a background-coloured
// rect() instead of clear(). A backend that starts every frame from nothing keeps the
// default and always gets whole frames that start with clear().
class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual int width() const = 0;  // stage pixels
    virtual int height() const = 0;
    virtual void clear(Color c) = 0;
    // A list of triangles, three vertices each, in stage coordinates, colours final.
    virtual void triangles(const std::vector<Vertex>& verts) = 0;
    // Text whose box top-left is the local origin of m, one line per '\n'.
    virtual void text(const std::string& s, const TextStyle& style, Color c, const Affine& m,
                      float opacity) = 0;

    // Shapes in local coordinates. The defaults tessellate.
    virtual void rect(float x, float y, float w, float h, const Paint& p, const Affine& m,
                      float opacity);
    // Centre cx, cy; radii rx, ry.
    virtual void ellipse(float cx, float cy, float rx, float ry, const Paint& p, const Affine& m,
                         float opacity);
    // A simple (convex or concave) outline.
    virtual void polygon(std::span<const Vec2> pts, const Paint& p, const Affine& m, float opacity);
    // An open polyline with round caps.
    virtual void line(std::span<const Vec2> pts, Color c, float width, const Affine& m,
                      float opacity);
    // The glow of one clip, drawn just before its art: `art` are the clip's shapes for its
    // current frame (text is never glowed). The default draws the shapes in the glow colour
    // at eight small offsets through the calls above.
    virtual void glow(std::span<const Art* const> art, const Glow& g, const Affine& m,
                      float opacity);

    // Restricts drawing to a stage rectangle until the matching popClip (nested clips
    // intersect). Axis-aligned: masks are not rotated.
    virtual void pushClip(float x, float y, float w, float h) {
        (void)x, (void)y, (void)w, (void)h;
    }
    virtual void popClip() {}

    // A picture stretched over the local box x, y, w, h (w or h below 0 mirrors it). With a
    // visible `solid`, its shape only, filled with that colour (for glows). The default
    // draws nothing: only a backend with an SVG renderer shows pictures.
    virtual void picture(const PictureFile& file, float x, float y, float w, float h,
                         const Affine& m, float opacity, Color solid = {0, 0, 0, 0});
    // Where pictures are found by name (the stage sets it before every frame).
    void usePictures(const PictureBook* book) { pictures_ = book; }
    const PictureBook* pictures() const { return pictures_; }
    // The picture of that name; null (and one line on stderr per name) when there is none.
    const PictureFile* findPicture(const std::string& name);
    // The stage calls this once at the end of every frame. A backend that drew part of it
    // for now only (a picture scaled from a copy of another size while it moves, one not yet
    // decoded) answers the stage rectangle it wants drawn again soon; the stage draws it in
    // its next frame, which it asks for at once.
    virtual Bounds frameDone() { return {}; }
    // The stage asks this before frameDone, and again after drawing what it answered. A
    // backend that let go of pixels hidden under opaque pictures answers the stage rectangle
    // where this frame left such pixels showing; it has them whole for the next drawing,
    // which the stage does at once, clipped to that rectangle, before the frame is shown.
    virtual Bounds undrawn() { return {}; }

    // The target keeps its pixels from one frame to the next (a texture, a 2D context).
    virtual bool retainsPicture() const { return false; }
    // A canvas that retains its picture but has lost it (a new or resized target, a lost
    // device) says so here until it was given a whole frame again.
    virtual bool pictureLost() const { return false; }

  private:
    const PictureBook* pictures_ = nullptr;
    std::set<std::string, std::less<>> missing_;
};

// Draws one shape through the canvas's shape-level call for its kind. alpha (0..1)
// multiplies every colour's alpha.
void drawShape(Canvas& canvas, const Shape& s, const Affine& m, float alpha);

// Local-space test used for hit testing: does the shape's filled area (or text box, or a
// line's stroke) contain p?
bool shapeContains(const Shape& s, Vec2 p);

// Local-space bounds of a shape.
Bounds shapeBounds(const Shape& s);

}  // namespace plat
