/*
 * Tests the drawing layer from shapes down to pixels, along with hit testing, input translation
 * and the desktop window. Recording canvases stand in for a real one: Recorder collects triangles
 * and text, ShapeRecorder collects whole shape calls, and KeepingRecorder claims to keep its
 * picture so that the stage redraws only what changed. The offscreen tests draw with SdlCanvas and
 * read pixels back, often comparing a fast path with the base class's triangles or with a second
 * canvas. The window tests run on SDL's dummy video driver, which is selected by a hint just
 * before the window is created and reset right after.
 */
#include "engine/canvas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "backends/sdl/sdl_canvas.h"
#include "backends/sdl/sdl_window.h"
#include "engine/stage.h"

using plat::Affine;
using plat::Color;
using plat::Shape;
using plat::ShapeKind;
using plat::Vec2;
using plat::Vertex;

namespace {

// Leaves the shape calls to the base class, so rectangles, ellipses, polygons and lines arrive
// here already cut into triangles. It does not claim to keep its picture, so a stage draws a whole
// frame into it.
struct Recorder : plat::Canvas {
    struct TextCall {
        std::string s;
        float size;
        bool bold;
        Color c;
        plat::TextAlign align;
        float boxW;
        Affine m;
        float opacity;
    };
    // A flat list with three vertices for each triangle, all batches joined in drawing order;
    // later entries lie on top.
    std::vector<Vertex> tris;
    std::vector<TextCall> texts;
    int calls = 0;

    int width() const override { return 800; }
    int height() const override { return 480; }
    void clear(Color) override {}
    void triangles(const std::vector<Vertex>& v) override {
        // Counts batches rather than vertices, so an empty batch shows too and a count of 0 means
        // that nothing was sent at all.
        ++calls;
        tris.insert(tris.end(), v.begin(), v.end());
    }
    void text(const std::string& s, const plat::TextStyle& st, Color c, const Affine& m,
              float opacity) override {
        texts.push_back({s, st.size, st.bold, c, st.align, st.boxW, m, opacity});
    }
};

// Half the cross product of two edges. The absolute value makes the winding irrelevant: (0,0),
// (10,0), (0,4) gives 20 in either order.
float triArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    return 0.5f * std::fabs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) -
                            (b.pos.y - a.pos.y) * (c.pos.x - a.pos.x));
}

// Overlapping triangles count twice, so the sum equals the area of the shape only if they neither
// overlap nor leave gaps. Writing i + 2 < size avoids the unsigned wrap that size - 2 would have
// on an empty list.
float totalArea(const std::vector<Vertex>& v) {
    float sum = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) sum += triArea(v[i], v[i + 1], v[i + 2]);
    return sum;
}

// Leaves kind at its default, the rectangle. Tests that switch it to Ellipse reuse the same fields
// with x, y as the centre and w, h as the two radii.
Shape rect(float x, float y, float w, float h, Color fill) {
    Shape s;
    s.x = x, s.y = y, s.w = w, s.h = h, s.fill = fill;
    return s;
}

Shape poly(std::vector<Vec2> pts, Color fill) {
    Shape s;
    s.kind = ShapeKind::Polygon;
    s.pts = std::move(pts);
    s.fill = fill;
    return s;
}

// Sets only the stroke, since a line has no inside to fill.
Shape line(std::vector<Vec2> pts, float w) {
    Shape s;
    s.kind = ShapeKind::Line;
    s.pts = std::move(pts);
    s.stroke = {0, 0, 0, 255};
    s.strokeW = w;
    return s;
}

Shape text(float x, float y, float w, const std::string& t, float size, Color c,
           plat::TextAlign align = plat::TextAlign::Left, bool bold = false) {
    Shape s;
    s.bold = bold;
    s.kind = ShapeKind::Text;
    s.x = x, s.y = y, s.w = w, s.text = t, s.size = size, s.fill = c, s.align = align;
    return s;
}

constexpr Color kRed{255, 0, 0, 255};

// An L whose first point makes a fan from pts[0] spill outside the shape.
const std::vector<Vec2> kL{{10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}};

}  // namespace

TEST(CanvasTessellation, RectCoversItsAreaInStageSpace) {
    Recorder r;
    // Corner 10, 20 goes to 2 * 10 + 100 = 120 and 2 * 20 + 50 = 90, the opposite corner 40, 60 to
    // 180 and 170. The area grows by 2 x 2, and alpha 200 at opacity 0.5 becomes 100.
    Affine m{2, 0, 0, 2, 100, 50};  // scale 2 then move
    plat::drawShape(r, rect(10, 20, 30, 40, {10, 20, 30, 200}), m, 0.5f);
    ASSERT_EQ(r.tris.size(), 6u);
    EXPECT_FLOAT_EQ(totalArea(r.tris), 30 * 40 * 4);
    for (const Vertex& v : r.tris) {
        EXPECT_TRUE(v.pos.x == 120 || v.pos.x == 180) << v.pos.x;
        EXPECT_TRUE(v.pos.y == 90 || v.pos.y == 170) << v.pos.y;
        EXPECT_EQ(v.color, (Color{10, 20, 30, 100}));  // alpha multiplies the colour's
    }
}

TEST(CanvasTessellation, InvisibleShapesDrawNothing) {
    Shape stroked = rect(0, 0, 10, 10, {0, 0, 0, 0});
    stroked.stroke = kRed;  // an outline colour but no width
    // The third row has alpha 1 at opacity 0.2, which rounds to 0. Such a shape must be dropped
    // before it reaches the canvas, not sent as invisible triangles.
    struct Case {
        const char* what;
        Shape s;
        float alpha;
    } cases[] = {
        {"transparent fill", rect(0, 0, 10, 10, {255, 0, 0, 0}), 1},
        {"zero alpha", rect(0, 0, 10, 10, kRed), 0},
        {"alpha rounding to zero", rect(0, 0, 10, 10, {255, 0, 0, 1}), 0.2f},
        {"outline without width", stroked, 1},
        {"transparent text", text(0, 0, 10, "hi", 12, {0, 0, 0, 0}), 1},
    };
    for (const Case& c : cases) {
        Recorder r;
        plat::drawShape(r, c.s, {}, c.alpha);
        EXPECT_EQ(r.calls, 0) << c.what;
        EXPECT_TRUE(r.texts.empty()) << c.what;
    }
}

TEST(CanvasTessellation, EllipseIsSmoothAtEverySize) {
    const float pi = 3.14159265f;
    for (float radius : {3.0f, 20.0f, 100.0f, 400.0f}) {
        Recorder r;
        Shape e = rect(50, 60, radius, radius * 0.5f, kRed);
        e.kind = ShapeKind::Ellipse;
        plat::drawShape(r, e, {}, 1);
        // The radii are r and r / 2. A 16-sided polygon inscribed in an ellipse covers about 97.4
        // % of it, just inside the 3 % limit; staying within 0.5 % takes about 37 sides, so the
        // number of segments has to grow with the size.
        float want = pi * radius * radius * 0.5f;
        // 16 segments already keep a small dot within 3 %; big ones must be far closer.
        float tolerance = radius >= 100 ? 0.005f : 0.03f;
        EXPECT_NEAR(totalArea(r.tris) / want, 1.0f, tolerance) << radius;
    }
}

TEST(CanvasTessellation, ConcavePolygonFillsExactlyItsArea) {
    // Both windings, because a fill that relies on one direction would fail or spill on the other.
    std::vector<Vec2> reversed(kL.rbegin(), kL.rend());
    for (const auto& pts : {kL, reversed}) {
        Recorder r;
        plat::drawShape(r, poly(pts, kRed), {}, 1);
        Shape hit = poly(pts, kRed);
        EXPECT_FLOAT_EQ(totalArea(r.tris), 64);  // 10x4 + 4x6: no overlaps, nothing outside
        for (size_t i = 0; i + 2 < r.tris.size(); i += 3) {
            // Together with the exact area this pins down the fill: a triangle laid across the
            // notch would have its centre outside the L.
            Vec2 c{(r.tris[i].pos.x + r.tris[i + 1].pos.x + r.tris[i + 2].pos.x) / 3,
                   (r.tris[i].pos.y + r.tris[i + 1].pos.y + r.tris[i + 2].pos.y) / 3};
            EXPECT_TRUE(plat::shapeContains(hit, c)) << c.x << "," << c.y;
        }
    }
}

TEST(CanvasTessellation, PolygonWithRepeatedAndCollinearPointsStillFills) {
    // A closing copy of the first point and a midpoint on an edge, as hand-made art has.
    std::vector<Vec2> pts{{0, 0}, {5, 0},  {10, 0}, {10, 4}, {4, 4},
                          {4, 4}, {4, 10}, {0, 10}, {0, 0}};
    Recorder r;
    plat::drawShape(r, poly(pts, kRed), {}, 1);
    // The doubled points make edges of no length and the midpoint a corner of no area. The result
    // must still be the 64 of the plain L.
    EXPECT_FLOAT_EQ(totalArea(r.tris), 64);
}

TEST(CanvasTessellation, OutlineIsClosedWithoutGapsOrOverlaps) {
    Recorder r;
    Shape s = rect(0, 0, 10, 20, {0, 0, 255, 255});
    s.stroke = kRed;
    s.strokeW = 2;
    plat::drawShape(r, s, {}, 1);
    // The first 6 vertices are the two triangles of the fill. This check makes the begin() + 6
    // below valid and the outline non-empty.
    ASSERT_GT(r.tris.size(), 6u);
    // Fill first, outline on top.
    EXPECT_EQ(r.tris.front().color, (Color{0, 0, 255, 255}));
    EXPECT_EQ(r.tris.back().color, kRed);
    std::vector<Vertex> outline(r.tris.begin() + 6, r.tris.end());
    // A 2-wide band centred on the edge: 12x22 minus 8x18. Overlapping corners would add
    // area (and show as darker corners at partial alpha); gaps would take it away.
    EXPECT_NEAR(totalArea(outline), 12 * 22 - 8 * 18, 1e-3);

    Recorder concave;
    // The fill has alpha 0 and is not drawn, so the triangles recorded here are the outline alone.
    Shape l = poly(kL, {0, 0, 0, 0});
    l.stroke = kRed;
    l.strokeW = 1;
    plat::drawShape(concave, l, {}, 1);
    // Perimeter 40, width 1; the miters trade equal area in and out at right angles.
    EXPECT_NEAR(totalArea(concave.tris), 40, 1e-3);
}

TEST(CanvasTessellation, LineIsAsWideAsItsStroke) {
    Recorder r;
    plat::drawShape(r, line({{0, 0}, {100, 0}}, 4), {}, 1);
    // The round ends are two half circles of radius 2, together about 12.6. Straight-sided pieces
    // stay below the true circle, so the area must be under 412.6 but not below 95 % of the ends.
    float body = 100 * 4, caps = 3.14159265f * 2 * 2;
    float a = totalArea(r.tris);
    EXPECT_GT(a, body + caps * 0.95f);
    EXPECT_LT(a, body + caps);
    // Half of the width 4 on either side of the axis, with a little room for rounding.
    for (const Vertex& v : r.tris) EXPECT_LE(std::fabs(v.pos.y), 2.0001f);
}

TEST(CanvasTessellation, TextGoesToTheCanvasAtItsBox) {
    Recorder r;
    Affine m{2, 0, 0, 2, 100, 50};
    plat::drawShape(r, text(10, 5, 120, "Key", 18, {1, 2, 3, 255}, plat::TextAlign::Center), m,
                    0.5f);
    ASSERT_EQ(r.texts.size(), 1u);
    const auto& t = r.texts[0];
    EXPECT_EQ(t.s, "Key");
    // Size and box width stay in the units of the shape; the scale travels in the matrix. Opacity
    // is also passed apart from the colour, whose alpha remains 255, whereas triangles get the two
    // multiplied.
    EXPECT_EQ(t.size, 18);
    EXPECT_EQ(t.boxW, 120);
    EXPECT_EQ(t.align, plat::TextAlign::Center);
    EXPECT_EQ(t.c, (Color{1, 2, 3, 255}));
    EXPECT_FLOAT_EQ(t.opacity, 0.5f);
    // The origin of the text box, 10, 5, maps to 2 * 10 + 100 = 120 and 2 * 5 + 50 = 60.
    Vec2 origin = t.m.apply({0, 0}), right = t.m.apply({1, 0});
    EXPECT_FLOAT_EQ(origin.x, 120);
    EXPECT_FLOAT_EQ(origin.y, 60);
    EXPECT_FLOAT_EQ(right.x - origin.x, 2);  // keeps the clip's scale
    EXPECT_EQ(r.calls, 0);
}

namespace {

// Records the shape-level calls, as a backend with native shapes sees them.
struct ShapeRecorder : Recorder {
    struct Call {
        std::string what;
        Affine m;
        float opacity;
        plat::Paint p;
    };
    // Order matters here: the tests read the drawing order and the stacking from it.
    std::vector<Call> shapes;
    void rect(float, float, float, float, const plat::Paint& p, const Affine& m, float o) override {
        shapes.push_back({"rect", m, o, p});
    }
    void ellipse(float, float, float, float, const plat::Paint& p, const Affine& m,
                 float o) override {
        shapes.push_back({"ellipse", m, o, p});
    }
    void polygon(std::span<const Vec2>, const plat::Paint& p, const Affine& m, float o) override {
        shapes.push_back({"polygon", m, o, p});
    }
    void line(std::span<const Vec2>, Color c, float w, const Affine& m, float o) override {
        // A line has a colour and a width but no Paint, so they are stored as its stroke with an
        // empty fill.
        shapes.push_back({"line", m, o, {{}, c, w}});
    }
    void glow(std::span<const plat::Art* const> art, const plat::Glow&, const Affine& m,
              float o) override {
        // Notes how many shapes the first art holds, which needs at least one art in the span.
        shapes.push_back({"glow x" + std::to_string(art.front()->size()), m, o, {}});
    }
    void text(const std::string& s, const plat::TextStyle& st, Color c, const Affine& m,
              float o) override {
        // Also fills texts through the base version, so a text call appears in both lists.
        Recorder::text(s, st, c, m, o);
        shapes.push_back({"text", m, o, {c, {}, 0}});
    }
};

}  // namespace

TEST(CanvasShapeCalls, StageDrawsEveryShapeThroughItsCallWithTransformAndOpacity) {
    plat::Library lib;
    Shape ell = rect(0, 0, 5, 5, kRed);
    ell.kind = ShapeKind::Ellipse;
    ell.stroke = {0, 0, 255, 255};
    ell.strokeW = 2;
    plat::ClipDef kid;
    kid.name = "kid";
    // One shape of each kind in a single art, so that each drawing call gets its turn.
    kid.art.push_back({1, 1, {rect(0, 0, 10, 10, kRed), ell, poly(kL, kRed), line(kL, 3)}});
    kid.textField = text(0, 0, 50, "", 12, kRed);
    lib.add(std::move(kid));
    plat::ClipDef root;
    root.name = "root";
    // Places the kid at 100, 50 with scale 2 and alpha 0.5, the values that the loop below expects
    // on each recorded call.
    root.placements.push_back({"k", "kid", 1, 1, 100, 50, 2, 2, 0, 0.5f});
    lib.add(std::move(root));
    plat::Stage st(lib, "root");
    st.start();
    plat::Clip& k = *st.root().findChild("k");
    k.text = "Hi";
    k.glow = plat::Glow{};

    ShapeRecorder r;
    st.render(r);
    std::vector<std::string> order;
    for (const auto& c : r.shapes) order.push_back(c.what);
    // The glow comes first, so the art covers its middle. Its x4 counts the four art shapes; the
    // text field is not among them.
    EXPECT_EQ(order,
              (std::vector<std::string>{"glow x4", "rect", "ellipse", "polygon", "line", "text"}));
    for (const auto& c : r.shapes) {
        EXPECT_FLOAT_EQ(c.opacity, 0.5f) << c.what;
        EXPECT_FLOAT_EQ(c.m.a, 2) << c.what;
        EXPECT_FLOAT_EQ(c.m.tx, 100) << c.what;
        EXPECT_FLOAT_EQ(c.m.ty, 50) << c.what;
    }
    // Index 2 is the ellipse and index 4 the line, according to the order just compared.
    EXPECT_EQ(r.shapes[2].p.stroke, (Color{0, 0, 255, 255}));
    EXPECT_FLOAT_EQ(r.shapes[2].p.strokeW, 2);
    EXPECT_FLOAT_EQ(r.shapes[4].p.strokeW, 3);
    EXPECT_EQ(r.calls, 0) << "nothing was tessellated behind the backend's back";
}

TEST(CanvasShapeCalls, DefaultGlowIsTheArtInTheGlowColourAroundIt) {
    Recorder r;
    // The art holds a text as well, to show that the glow leaves it out.
    plat::Art art{rect(0, 0, 10, 10, kRed), text(0, 0, 10, "never glowed", 12, kRed)};
    const plat::Art* arts[] = {&art};
    plat::Glow g;
    g.color = {0, 255, 0, 255};
    g.blurX = g.blurY = 10;
    g.strength = 4;  // 0.48 of full
    r.glow(arts, g, Affine{1, 0, 0, 1, 100, 100}, 0.5f);
    EXPECT_TRUE(r.texts.empty());
    // Eight shifted copies of the square with two triangles each make 48 vertices; the text adds
    // none.
    ASSERT_EQ(r.tris.size(), 8u * 6u);
    plat::Bounds b;
    for (const Vertex& v : r.tris) {
        // 255 x 0.5 x 0.48 is 61.2, stored as 61. The red of the art plays no part, only the glow
        // colour.
        EXPECT_EQ(v.color, (Color{0, 255, 0, 61})) << "glow colour at 0.5 x 0.48";
        b.add(v.pos);
    }
    // Shifted 6 px each way around the 10 px square at 100, 100.
    EXPECT_FLOAT_EQ(b.x0, 94);
    EXPECT_FLOAT_EQ(b.y0, 94);
    EXPECT_FLOAT_EQ(b.x1, 116);
    EXPECT_FLOAT_EQ(b.y1, 116);
}

namespace {

// A canvas that keeps its picture, as a window texture does: records what each frame draws.
struct KeepingRecorder : ShapeRecorder {
    std::vector<std::array<float, 4>> clips;
    int clears = 0;
    // Tells the stage that the last picture is still there, which is what allows it to draw only a
    // part. pictureLost() is left as the base class has it.
    bool retainsPicture() const override { return true; }
    void clear(Color) override { ++clears; }
    // Only notes the rectangle and cuts nothing off. What appears in shapes is therefore what the
    // stage itself chose to draw.
    void pushClip(float x, float y, float w, float h) override { clips.push_back({x, y, w, h}); }
    // Call it between frames so that the lists describe one frame. The tris and calls of the base
    // are left as they are.
    void reset() {
        shapes.clear();
        clips.clear();
        texts.clear();
        clears = 0;
    }
};

struct PartialRedraw : ::testing::Test {
    // Declared before st and so destroyed after it: the stage goes on looking up clips here, even
    // ones that a test adds once the stage exists.
    plat::Library lib;
    std::unique_ptr<plat::Stage> st;
    void SetUp() override {
        plat::ClipDef box;
        box.name = "box";
        box.art.push_back({1, 1, {rect(0, 0, 20, 10, kRed)}});
        lib.add(std::move(box));
        plat::ClipDef label;
        label.name = "label";
        label.textField = text(0, 0, 40, "", 12, kRed);
        lib.add(std::move(label));
        plat::ClipDef root;
        root.name = "root";
        // The three clips stand far apart, a at 100..120, b at 400..420 and the clock from 10, so
        // redrawing one of them does not touch the others.
        root.placements.push_back({"a", "box", 1, 1, 100, 100});
        root.placements.push_back({"b", "box", 1, 1, 400, 300});
        root.placements.push_back({"clock", "label", 1, 1, 10, 10});
        lib.add(std::move(root));
        st = std::make_unique<plat::Stage>(lib, "root");
        st->start();
    }
    // The pointer is not checked, so n must name a child that is still on the stage.
    plat::Clip& clip(const char* n) { return *st->root().findChild(n); }
};

}  // namespace

TEST_F(PartialRedraw, OnlyWhatChangedIsDrawnAgain) {
    KeepingRecorder r;
    st->render(r);
    EXPECT_EQ(r.clears, 1) << "the first frame is whole";
    // The right edge at 800 is the full width of the recorder.
    EXPECT_EQ(st->redrawn().x1, 800);

    r.reset();
    st->render(r);
    EXPECT_TRUE(st->redrawn().empty) << "nothing changed, nothing drawn";
    EXPECT_TRUE(r.shapes.empty());
    EXPECT_TRUE(r.clips.empty());

    clip("a").x = 130;  // 100..120 to 130..150
    r.reset();
    st->render(r);
    const plat::Bounds& d = st->redrawn();
    EXPECT_EQ(r.clears, 0);
    ASSERT_EQ(r.clips.size(), 1u);
    // The old place has to be included, or the box would remain visible there as well as at its
    // new spot.
    EXPECT_LE(d.x0, 100);  // where it was
    EXPECT_GE(d.x1, 150);  // and where it is
    // Keeps the margin around the box below 10 px; without an upper limit a full redraw would pass
    // too.
    EXPECT_LT(d.x1, 160);
    EXPECT_LE(d.y0, 100);
    EXPECT_GE(d.y1, 110);
    // The background over the rectangle, then the one clip that meets it.
    ASSERT_EQ(r.shapes.size(), 2u);
    // The background wipes the rectangle before the box is drawn over it. Clip b and the clock do
    // not meet the rectangle and must not appear.
    EXPECT_EQ(r.shapes[0].p.fill, st->background);
    EXPECT_FLOAT_EQ(r.shapes[1].m.tx, 130);
}

TEST_F(PartialRedraw, TextStackingAndRemovalCountAsChanges) {
    KeepingRecorder r;
    st->render(r);
    // The changes add up, since the cases share one stage. The first text starts at 10 in a box 40
    // wide but runs over it, so the redraw must reach 180 and not stop at 50.
    struct Case {
        const char* what;
        std::function<void()> change;
        float x0, x1;  // the span that must be redrawn
    } cases[] = {
        {"new text, longer than its box", [&] { clip("clock").text = "00:01 and a long tail"; }, 10,
         180},
        {"stacking", [&] { st->root().setChildIndex(clip("b"), 0); }, 400, 420},
        {"hidden", [&] { clip("a").visible = false; }, 100, 120},
        {"faded", [&] { clip("b").alpha = 0.5f; }, 400, 420},
    };
    for (const Case& c : cases) {
        c.change();
        r.reset();
        st->render(r);
        const plat::Bounds& d = st->redrawn();
        EXPECT_FALSE(d.empty) << c.what;
        EXPECT_LE(d.x0, c.x0) << c.what;
        EXPECT_GE(d.x1, c.x1) << c.what;
        // A full redraw would meet both limits above, so it is ruled out separately.
        EXPECT_FALSE(d.x0 == 0 && d.x1 == 800) << c.what << ": only a part";
    }
}

// Changes are noted where they happen: what changes nothing is not drawn, what goes away
// is drawn over, and a flood of changes gives one whole frame.
TEST_F(PartialRedraw, NotedChangesDecideWhatIsDrawn) {
    plat::ClipDef still;  // three frames, one picture
    still.name = "still";
    still.frames = 3;
    still.art.push_back({1, 3, {rect(0, 0, 10, 10, kRed)}});
    lib.add(std::move(still));
    // The reference is good until a case below removes the clip. Rows after that one must not
    // touch s.
    plat::Clip& s = st->root().addChild("still", "s");
    // With art 10 wide the clip covers 600..610, the span expected when it is removed.
    s.x = 600;
    KeepingRecorder r;
    st->render(r);
    // The rows run in order on the same stage. The first two end in nothing drawn: writing an
    // equal value is no change, and neither is moving to a frame that shows the same art.
    struct Case {
        const char* what;
        std::function<void()> change;
        float x0, x1;  // the span redrawn; x1 < x0: nothing
    } cases[] = {
        {"the same value again", [&] { clip("a").x = clip("a").x.get(); }, 1, 0},
        {"a frame with the same art", [&] { s.gotoAndStop(3); }, 1, 0},
        {"a removed clip", [&] { st->root().removeChild(s); }, 600, 610},
        {"many changes",
         [&] {
             for (int i = 0; i < 5000; ++i)
                 st->root().addChild("box").x = static_cast<float>(i % 700);
         },
         0, 800},
    };
    for (const Case& c : cases) {
        c.change();
        r.reset();
        st->render(r);
        const plat::Bounds& d = st->redrawn();
        if (c.x1 < c.x0) {
            EXPECT_TRUE(d.empty) << c.what;
            EXPECT_TRUE(r.shapes.empty()) << c.what;
            continue;
        }
        ASSERT_FALSE(d.empty) << c.what;
        EXPECT_LE(d.x0, c.x0) << c.what;
        EXPECT_GE(d.x1, c.x1) << c.what;
    }
    // reset() zeroes the count before each case, so this is the last frame alone.
    EXPECT_EQ(r.clears, 1) << "the flood of changes is one whole frame";
}

TEST_F(PartialRedraw, AScreenshotLeavesTheKeptPictureItsChangesAndAnotherOneStartsWhole) {
    KeepingRecorder r;
    st->render(r);
    clip("a").x = 130;
    Recorder screenshot;  // keeps nothing
    // Drawing elsewhere must not use up the noted move: the next frame on r still has to cover
    // both the old and the new place.
    st->render(screenshot);
    EXPECT_EQ(st->redrawn().x1, 800) << "a canvas that keeps nothing always gets everything";
    r.reset();
    st->render(r);
    EXPECT_EQ(r.clears, 0);
    EXPECT_FALSE(st->redrawn().empty) << "the move made before the screenshot is still drawn";
    EXPECT_LE(st->redrawn().x0, 100);
    EXPECT_LT(st->redrawn().x1, 160);

    KeepingRecorder other;  // a second kept picture knows nothing yet
    // Here the second canvas does use up the notes, because it keeps a picture of its own. When r
    // comes back, the stage cannot tell what it lacks and starts over.
    st->render(other);
    EXPECT_EQ(other.clears, 1);
    r.reset();
    st->render(r);
    EXPECT_EQ(r.clears, 1) << "its picture is older than the stage's last frame";
}

TEST(CanvasHitTest, PointsInsideAndOutsideShapes) {
    // Centre 50, 50 with radii 20 and 10. The point 69, 50 gives 0.95 squared, about 0.90, and
    // lies inside; 69, 59 gives 0.90 + 0.81 and lies outside, though it is within the surrounding
    // box.
    Shape ell = rect(50, 50, 20, 10, kRed);
    ell.kind = ShapeKind::Ellipse;
    // The box runs from 10 to 110 across and from 20 to 40 down, 1.25 times the size of 16. So
    // 100, 35 hits, while 111 across and 41 down do not.
    Shape lbl = text(10, 20, 100, "Label", 16, kRed);
    // Lines are easier to hit than they look: with a width of 4 the ink ends 2 from the axis, yet
    // 3.9 still hits and 4.2 does not. The ends reach equally far, 103.5 being a hit and 104.5 a
    // miss. Edges of a rectangle count as inside.
    struct Case {
        const char* what;
        Shape s;
        Vec2 p;
        bool inside;
    } cases[] = {
        {"rect inside", rect(0, 0, 10, 10, kRed), {5, 5}, true},
        {"rect edge", rect(0, 0, 10, 10, kRed), {10, 10}, true},
        {"rect outside", rect(0, 0, 10, 10, kRed), {10.5f, 5}, false},
        {"rect with negative size", rect(10, 10, -10, -10, kRed), {5, 5}, true},
        {"ellipse centre", ell, {50, 50}, true},
        {"ellipse near its rim", ell, {69, 50}, true},
        {"ellipse box corner", ell, {69, 59}, false},
        {"L lower arm", poly(kL, kRed), {2, 8}, true},
        {"L upper arm", poly(kL, kRed), {8, 2}, true},
        {"L notch", poly(kL, kRed), {8, 8}, false},
        {"L far away", poly(kL, kRed), {-1, 5}, false},
        {"line on it", line({{0, 0}, {100, 0}}, 4), {50, 0}, true},
        {"line within reach", line({{0, 0}, {100, 0}}, 4), {50, 3.9f}, true},
        {"line beyond reach", line({{0, 0}, {100, 0}}, 4), {50, 4.2f}, false},
        {"line past its end", line({{0, 0}, {100, 0}}, 4), {103.5f, 0}, true},
        {"line far past its end", line({{0, 0}, {100, 0}}, 4), {104.5f, 0}, false},
        {"polyline second leg", line({{0, 0}, {10, 0}, {10, 50}}, 2), {11, 40}, true},
        {"polyline inside corner", line({{0, 0}, {10, 0}, {10, 50}}, 2), {5, 20}, false},
        {"text in box", lbl, {100, 35}, true},
        {"text below box", lbl, {100, 41}, false},
        {"text right of box", lbl, {111, 25}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::shapeContains(c.s, c.p), c.inside) << c.what;
}

TEST(CanvasHitTest, BoundsCoverWhatIsDrawn) {
    Shape s = rect(10, 20, 30, 40, kRed);
    s.stroke = kRed;
    // The stroke is centred on the edge, so half of it, 2, is added on each side: 10 becomes 8 and
    // 10 + 30 becomes 42.
    s.strokeW = 4;
    plat::Bounds b = plat::shapeBounds(s);
    EXPECT_FALSE(b.empty);
    EXPECT_EQ(b.x0, 8);
    EXPECT_EQ(b.y0, 18);
    EXPECT_EQ(b.x1, 42);
    EXPECT_EQ(b.y1, 62);

    Shape e = rect(0, 0, 5, 3, kRed);
    e.kind = ShapeKind::Ellipse;
    // The ellipse is centred on 0, 0, so its bounds run from minus to plus each radius, not from 0
    // to 5.
    plat::Bounds all = plat::shapeBounds(e);
    all.add(plat::shapeBounds(poly({}, kRed)));  // an empty shape adds nothing
    EXPECT_EQ(all.x0, -5);
    EXPECT_EQ(all.y1, 3);
    // The text adds its whole box whatever it says: 100 + 50 across and 100 + 1.25 * 16 = 120
    // down.
    all.add(plat::shapeBounds(text(100, 100, 50, "x", 16, kRed)));
    EXPECT_EQ(all.x1, 150);
    EXPECT_EQ(all.y1, 120);
    EXPECT_EQ(all.x0, -5);
}

TEST(CanvasWindowMapping, StageStretchesOverTheWholeWindow) {
    // Each axis is scaled by itself, with no bars at the sides. In a 400 x 960 window the point
    // 100, 960 becomes 100 * 800 / 400 = 200 and 960 * 480 / 960 = 480.
    struct Case {
        int w, h;
        Vec2 in, out;
    } cases[] = {
        {800, 480, {123, 45}, {123, 45}},     {1600, 480, {800, 240}, {400, 240}},
        {1600, 480, {1600, 480}, {800, 480}}, {400, 960, {200, 480}, {400, 240}},
        {400, 960, {100, 960}, {200, 480}},   {400, 960, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        Vec2 p = plat::windowToStage(c.in, c.w, c.h, 800, 480);
        EXPECT_FLOAT_EQ(p.x, c.out.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(p.y, c.out.y) << c.w << "x" << c.h;
    }
}

namespace {

// Positions are in window pixels. Passing SDL_TOUCH_MOUSEID as which marks the event as the mouse
// copy that SDL makes of a touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Positions are fractions of the window from 0 to 1, as SDL reports fingers, unlike the pixels of
// the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A nonzero repeat marks the events that a held key goes on sending.
SDL_Event key(SDL_Keycode k, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

TEST(CanvasEvents, TouchArrivesOnceAsTheFirstFinger) {
    using K = plat::WindowEvent::Kind;
    plat::EventTranslator in(800, 480);
    // What SDL posts for one touch with a second finger landing meanwhile.
    EXPECT_FALSE(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID), 1600, 960));
    // 0.5 of 800 is 400 and 0.25 of 480 is 120. The window size does not matter, since fractions
    // are already free of it.
    auto down = in.translate(finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f), 1600, 960);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, K::PointerDown);
    EXPECT_FLOAT_EQ(down->x, 400);
    EXPECT_FLOAT_EQ(down->y, 120);
    EXPECT_FALSE(in.translate(finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f), 1600, 960));
    // The release of an ignored finger must not end the press of the first one, whose id is
    // remembered.
    EXPECT_FALSE(in.translate(finger(SDL_FINGERUP, 4, 0.9f, 0.9f), 1600, 960));
    EXPECT_FALSE(in.translate(mouse(SDL_MOUSEBUTTONUP, 50, 50, SDL_TOUCH_MOUSEID), 1600, 960));
    // A real mouse click while the finger is held is not a second pointer.
    EXPECT_FALSE(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), 1600, 960));
    auto up = in.translate(finger(SDL_FINGERUP, 3, 0.25f, 1.0f), 1600, 960);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, K::PointerUp);
    EXPECT_FLOAT_EQ(up->x, 200);
    EXPECT_FLOAT_EQ(up->y, 480);
    // The press of this mouse was turned down while the finger was held, so its release is dropped
    // as well; otherwise an up would arrive without a down.
    EXPECT_FALSE(in.translate(mouse(SDL_MOUSEBUTTONUP, 10, 10), 1600, 960));
    // Touch copies SDL makes of mouse input are ignored in favour of the mouse itself.
    EXPECT_FALSE(in.translate(finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), 800, 480));
}

TEST(CanvasEvents, LeftMouseButtonMapsThroughTheWindowSize) {
    using K = plat::WindowEvent::Kind;
    plat::EventTranslator in(800, 480);
    EXPECT_FALSE(in.translate(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT), 400, 960));
    // In a 400 x 960 window x doubles and y halves: 100, 960 becomes 200, 480.
    auto down = in.translate(mouse(SDL_MOUSEBUTTONDOWN, 100, 960), 400, 960);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, K::PointerDown);
    EXPECT_FLOAT_EQ(down->x, 200);
    EXPECT_FLOAT_EQ(down->y, 480);
    // The rule of one pointer works both ways: while the mouse is held, a finger is turned away.
    EXPECT_FALSE(in.translate(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), 400, 960));
    auto up = in.translate(mouse(SDL_MOUSEBUTTONUP, 200, 480), 400, 960);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, K::PointerUp);
    EXPECT_FLOAT_EQ(up->x, 400);
    EXPECT_FLOAT_EQ(up->y, 240);
    // A release with no press of ours (pressed outside the window) is not a click.
    EXPECT_FALSE(in.translate(mouse(SDL_MOUSEBUTTONUP, 200, 480), 400, 960));
}

TEST(CanvasEvents, LosingFocusForgetsTheHeldPointer) {
    plat::EventTranslator in(800, 480);
    ASSERT_TRUE(in.translate(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), 800, 480));
    // If finger 1 still counted as held, finger 2 would be ignored below as a second pointer, and
    // input would stay blocked.
    auto lost = in.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), 800, 480);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->kind, plat::WindowEvent::FocusLost);
    // The finger's release went elsewhere; the next touch must still work.
    auto next = in.translate(finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), 800, 480);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->kind, plat::WindowEvent::PointerDown);
}

TEST(CanvasEvents, KeysAndWindowChanges) {
    using K = plat::WindowEvent::Kind;
    plat::EventTranslator in(800, 480);
    // An empty kind means that no event comes out. The toggle is judged apart from it: F11 is
    // delivered as a key and also toggles, Alt+Enter only toggles, and a repeating F11 does
    // neither, so holding it does not flip the window back and forth.
    struct Case {
        const char* what;
        SDL_Event e;
        std::optional<K> kind;
        std::string key;
        bool togglesFullscreen;
    } cases[] = {
        {"escape", key(SDLK_ESCAPE), K::Key, "Escape", false},
        {"android back", key(SDLK_AC_BACK), K::Key, "Back", false},
        {"letter", key(SDLK_a), K::Key, "A", false},
        {"held key repeating", key(SDLK_a, 0, 1), std::nullopt, "", false},
        {"F11", key(SDLK_F11), K::Key, "F11", true},
        {"F11 repeating", key(SDLK_F11, 0, 1), std::nullopt, "", false},
        {"enter", key(SDLK_RETURN), K::Key, "Return", false},
        {"alt+enter", key(SDLK_RETURN, KMOD_LALT), std::nullopt, "", true},
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), K::FocusGained, "", false},
        {"minimized", windowEvent(SDL_WINDOWEVENT_MINIMIZED), K::Minimized, "", false},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), K::Restored, "", false},
        {"resized", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), K::Resized, "", false},
        {"uncovered", windowEvent(SDL_WINDOWEVENT_EXPOSED), K::Resized, "", false},
        {"window close (SDL_QUIT follows)", windowEvent(SDL_WINDOWEVENT_CLOSE), std::nullopt, "",
         false},
        {"quit", SDL_Event{SDL_QUIT}, K::CloseRequested, "", false},
    };
    for (const Case& c : cases) {
        // One translator serves all rows, so none of these events may leave a state behind that
        // spoils the next.
        auto got = in.translate(c.e, 800, 480);
        ASSERT_EQ(got.has_value(), c.kind.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(got->kind, *c.kind) << c.what;
            EXPECT_EQ(got->key, c.key) << c.what;
        }
        EXPECT_EQ(plat::isFullscreenToggle(c.e), c.togglesFullscreen) << c.what;
    }
}

namespace {

class CanvasOffscreen : public ::testing::Test {
  protected:
    // Screenshots are taken on machines with no display at all.
    static void SetUpTestSuite() {
        // Runs once, before the first test of this suite, and affects the whole process from then
        // on.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }

    // pixel() packs red into the top byte, then green, blue and alpha, so 0xC80000FF is red 200
    // and opaque.
    static uint8_t red(uint32_t p) { return static_cast<uint8_t>(p >> 24); }
    static uint8_t green(uint32_t p) { return static_cast<uint8_t>(p >> 16); }

    // How many pixels in the box differ from the given colour.
    static int changed(plat::OffscreenTarget& t, int x0, int y0, int x1, int y1, uint32_t bg) {
        int n = 0;
        // The right and bottom limits are not included, so boxes that share an edge count no pixel
        // twice.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += t.pixel(x, y) != bg;
        return n;
    }
};

// Opaque black, the colour of a new target: several tests compare with it without clearing first.
constexpr uint32_t kBlackPx = 0x000000FF;

}  // namespace

TEST_F(CanvasOffscreen, FillsAndBlends) {
    plat::OffscreenTarget t(200, 100);
    plat::drawShape(t.canvas(), rect(10, 10, 50, 30, kRed), {}, 1);
    plat::drawShape(t.canvas(), rect(100, 10, 50, 30, {255, 255, 255, 255}), {}, 0.5f);
    EXPECT_EQ(t.pixel(30, 20), 0xFF0000FFu);
    EXPECT_EQ(t.pixel(5, 5), kBlackPx);
    EXPECT_EQ(t.pixel(61, 20), kBlackPx);
    // White at half opacity over black is 127.5; the tolerance allows for the way SDL rounds its
    // blending.
    uint32_t grey = t.pixel(120, 20);
    EXPECT_NEAR(red(grey), 128, 2);
    EXPECT_EQ(red(grey), green(grey));
    // Outside the picture pixel() returns 0, which differs from opaque black by its alpha.
    EXPECT_EQ(t.pixel(-1, 0), 0u);
    EXPECT_EQ(t.pixel(200, 0), 0u);
}

// The filled-rectangle paths must leave exactly the pixels the triangles would.
TEST_F(CanvasOffscreen, RectanglesMatchTheirTrianglesPixelForPixel) {
    constexpr Color kNone{0, 0, 0, 0}, kBlue{0, 0, 255, 255};
    struct Case {
        const char* what;
        float x, y, w, h;
        Color fill, stroke;
        float strokeW, opacity;
        Affine m;
    } cases[] = {
        {"whole pixels", 10, 10, 20, 20, kRed, kNone, 0, 1, {}},
        {"fractional corners", 10.7f, 10.2f, 20.6f, 20.3f, kRed, kNone, 0, 1, {}},
        {"partly off the picture", -5.5f, -3.2f, 20, 20, kRed, kNone, 0, 1, {}},
        {"negative size", 30, 30, -20, -15, kRed, kNone, 0, 1, {}},
        {"translucent fill", 10, 10, 20, 20, {255, 0, 0, 128}, kNone, 0, 1, {}},
        {"translucent between pixels",
         10.7f,
         10.2f,
         20.6f,
         20.3f,
         {20, 200, 90, 77},
         kNone,
         0,
         1,
         {}},
        {"translucent, thinner than a pixel",
         10.2f,
         10,
         0.6f,
         20,
         {255, 0, 0, 128},
         kNone,
         0,
         1,
         {}},
        {"translucent, partly off the picture",
         -6.5f,
         30,
         20,
         40,
         {0, 0, 255, 100},
         kNone,
         0,
         1,
         {}},
        {"nearly invisible fill", 10, 10, 20, 20, {255, 255, 255, 1}, kBlue, 2, 1, {}},
        {"opaque fill at half opacity", 10, 10, 20, 20, kRed, kNone, 0, 0.5f, {}},
        {"even outline", 10, 10, 20, 20, kRed, kBlue, 2, 1, {}},
        {"odd outline", 10, 10, 20, 20, kRed, kBlue, 1, 1, {}},
        {"outline between pixels", 10.3f, 10.6f, 20.2f, 20.7f, kNone, kBlue, 3, 1, {}},
        {"translucent outline", 10, 10, 20, 20, kRed, {0, 0, 255, 200}, 2, 1, {}},
        {"outline at half opacity", 10, 10, 20, 20, {200, 100, 50, 255}, kBlue, 2, 0.5f, {}},
        {"outline wider than the box", 10, 10, 4, 30, kRed, kBlue, 6, 1, {}},
        {"scaled and moved", 2, 3, 10, 8, kRed, kBlue, 1, 1, {2, 0, 0, 1.5f, 5, 4}},
        {"thin outline scaled down", 0, 0, 60, 50, kRed, kBlue, 0.5f, 1, {0.5f, 0, 0, 0.5f, 8, 8}},
        {"mirrored", 10, 10, 20, 20, kRed, kBlue, 2, 1, {-1, 0, 0, 1, 50, 0}},
        {"rotated", 0, 0, 20, 10, kRed, kBlue, 2, 1, {0.8f, 0.6f, -0.6f, 0.8f, 25, 10}},
    };
    // At the stage's scale (the screenshots) and stretched as a window draws them. Scaled,
    // a translucent outline is blended as boxes: the same pixels, each colour within one.
    for (float scale : {1.0f, 2.0f, 1.5f}) {
        // The target is 48 stage units wide, which makes 48, 96 or 72 pixels at the three scales.
        const int side = static_cast<int>(48 * scale);
        for (bool clipped : {false, true}) {
            for (const Case& c : cases) {
                plat::OffscreenTarget tris(48, 48, scale), fast(48, 48, scale);
                for (auto* t : {&tris, &fast}) {
                    // A backdrop with three different channels shows mix-ups and blending errors
                    // that black would hide.
                    t->canvas().clear({30, 60, 90, 255});
                    // Edges at half pixels check that both paths round the clip alike. It is never
                    // popped, because the targets live for one case only.
                    if (clipped) t->canvas().pushClip(12.5f, 5, 20, 21.5f);
                }
                plat::Paint p{c.fill, c.stroke, c.strokeW};
                // The qualified name bypasses the override and runs the base version, which cuts
                // the rectangle into triangles. Both versions end up in the same SDL canvas, so
                // only the path differs.
                tris.canvas().Canvas::rect(c.x, c.y, c.w, c.h, p, c.m, c.opacity);
                fast.canvas().rect(c.x, c.y, c.w, c.h, p, c.m, c.opacity);
                const float strokeA = static_cast<float>(c.stroke.a) * c.opacity;
                // Only a scaled picture with a translucent outline may be off by one. A stroke
                // alpha of 200 at scale 2 gets that room; at scale 1, or when opaque, the match
                // must be exact.
                const int slack = scale != 1 && strokeA > 0 && strokeA < 255 ? 1 : 0;
                int differ = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        const uint32_t a = tris.pixel(x, y), b = fast.pixel(x, y);
                        // Shifts 8, 16 and 24 pick blue, green and red. The break makes a pixel
                        // count once, however many of its channels differ.
                        for (int k = 8; k < 32; k += 8) {
                            const int d =
                                static_cast<int>((a >> k) & 255) - static_cast<int>((b >> k) & 255);
                            if (std::abs(d) > slack) {
                                ++differ;
                                break;
                            }
                        }
                    }
                EXPECT_EQ(differ, 0) << c.what << (clipped ? ", clipped" : "") << " at " << scale;
                if (!clipped) {
                    // Two empty pictures would match as well, so something must differ from the
                    // backdrop 30, 60, 90. This is not asked when clipped: the box from 10.2 to
                    // 10.8 lies wholly left of the clip, which starts at 12.5.
                    EXPECT_GT(changed(fast, 0, 0, side, side, 0x1E3C5AFF), 0)
                        << c.what << ": drew nothing";
                }
            }
        }
    }
}

// A whole-picture opaque rectangle (a scene's background) makes the frame's clear moot; the
// clear still reaches a picture that gets no such rectangle, however little it is drawn.
TEST_F(CanvasOffscreen, AClearUnderAFullBackgroundIsSkippedAndOtherwiseKept) {
    // At scale 2 the picture has 128 x 96 pixels, which makes 127, 95 the last one.
    plat::OffscreenTarget t(64, 48, 2);
    t.canvas().clear({10, 20, 30, 255});
    EXPECT_EQ(t.pixel(5, 5), 0x0A141EFFu) << "a frame with nothing drawn is the clear";
    t.canvas().clear({200, 0, 0, 255});
    t.canvas().rect(0, 0, 64, 48, {{0, 90, 0, 255}, {0, 0, 0, 0}, 0}, {}, 1);
    t.canvas().rect(10, 10, 4, 4, {{0, 0, 200, 128}, {0, 0, 0, 0}, 0}, {}, 1);
    EXPECT_EQ(t.pixel(0, 0), 0x005A00FFu);
    EXPECT_EQ(t.pixel(127, 95), 0x005A00FFu);
    t.canvas().clear({200, 0, 0, 255});
    // The clip ends at stage x 32, pixel 64. If the clear were dropped here too, pixel 100 would
    // still show the green of the frame before instead of 200, 0, 0.
    t.canvas().pushClip(0, 0, 32, 48);  // clipped: not the whole picture
    t.canvas().rect(0, 0, 64, 48, {{0, 90, 0, 255}, {0, 0, 0, 0}, 0}, {}, 1);
    t.canvas().popClip();
    EXPECT_EQ(t.pixel(100, 10), 0xC80000FFu);
    EXPECT_EQ(t.pixel(10, 10), 0x005A00FFu);
}

// Shapes kept as textures must look exactly as drawn afresh, on every later frame too.
TEST_F(CanvasOffscreen, KeptShapesMatchTheirTrianglesPixelForPixel) {
    constexpr Color kNone{0, 0, 0, 0}, kBlue{0, 0, 255, 255};
    // A concave star around the origin, so that the matrix alone decides where it stands.
    const std::vector<Vec2> star{{0, -10}, {3, -3}, {10, 0},  {3, 3},
                                 {0, 10},  {-3, 3}, {-10, 0}, {-3, -3}};
    struct Case {
        const char* what;
        bool ellipse;
        Color fill, stroke;
        float strokeW;
        Affine m;
        // Whether a kept copy is expected after three frames. Of these rows, only the ellipse that
        // sticks out at the top left is not kept; the one cut off at the bottom right is.
        bool kept;
    } cases[] = {
        {"ellipse on whole pixels", true, kRed, kBlue, 2, {1, 0, 0, 1, 24, 24}, true},
        {"ellipse between pixels", true, kRed, kBlue, 1, {1, 0, 0, 1, 23.37f, 20.81f}, true},
        {"ellipse scaled and turned",
         true,
         kRed,
         kBlue,
         3,
         {1.2f, 0.5f, -0.4f, 0.9f, 25.5f, 22},
         true},
        {"ellipse outline only", true, kNone, kBlue, 2, {1, 0, 0, 1, 24.5f, 24.25f}, true},
        {"ellipse partly off the top left", true, kRed, kBlue, 2, {1, 0, 0, 1, 3.5f, 2.25f}, false},
        {"ellipse partly off the bottom right",
         true,
         kRed,
         kBlue,
         2,
         {1, 0, 0, 1, 44.5f, 46},
         true},
        {"concave polygon", false, kRed, kBlue, 1.5f, {1.1f, 0, 0, 1.1f, 24.2f, 23.9f}, true},
        {"polygon, fill only", false, {10, 200, 30, 255}, kNone, 0, {2, 0, 0, 2, 24, 24}, true},
    };
    for (const Case& c : cases) {
        plat::OffscreenTarget fresh(48, 48), kept(48, 48);
        plat::Paint p{c.fill, c.stroke, c.strokeW};
        // With base set, the qualified calls draw through the triangles of the base class;
        // otherwise the overrides run, which may keep a copy.
        auto draw = [&](plat::Canvas& cv, bool base) {
            if (c.ellipse && base) cv.Canvas::ellipse(0, 0, 12, 9, p, c.m, 1);
            if (c.ellipse && !base) cv.ellipse(0, 0, 12, 9, p, c.m, 1);
            if (!c.ellipse && base) cv.Canvas::polygon(star, p, c.m, 1);
            if (!c.ellipse && !base) cv.polygon(star, p, c.m, 1);
        };
        fresh.canvas().clear({30, 60, 90, 255});
        draw(fresh.canvas(), true);
        // Repeating the frame compares the first drawing as well as the ones that may come from a
        // kept copy. The reference is drawn once.
        for (int frame = 1; frame <= 3; ++frame) {
            kept.canvas().clear({30, 60, 90, 255});
            draw(kept.canvas(), false);
            int differ = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x) differ += fresh.pixel(x, y) != kept.pixel(x, y);
            EXPECT_EQ(differ, 0) << c.what << ", frame " << frame;
        }
        // One entry after three frames: the same shape in the same place is found again, not
        // stored anew.
        EXPECT_EQ(kept.canvas().cachedShapes(), c.kept ? 1u : 0u) << c.what;
    }
}

TEST_F(CanvasOffscreen, ShapesOutsideThePictureCostNothing) {
    plat::OffscreenTarget t(64, 64);
    plat::Paint p{kRed, {0, 0, 0, 0}, 0};
    // Repeated, so that a cache that waits for a second use would get its chance to fill; it has
    // to stay empty.
    for (int i = 0; i < 3; ++i) {
        t.canvas().ellipse(0, 0, 10, 10, p, {1, 0, 0, 1, 200, 20}, 1);
        t.canvas().polygon(kL, p, {1, 0, 0, 1, 20, -40}, 1);
    }
    EXPECT_EQ(changed(t, 0, 0, 64, 64, kBlackPx), 0);
    EXPECT_EQ(t.canvas().cachedShapes(), 0u);
    // Inside the picture but outside the clip is just as far away.
    t.canvas().pushClip(0, 0, 16, 16);
    // The ellipse covers 35..45 both ways, well inside the 64 px picture but beyond the clip,
    // which ends at 16.
    for (int i = 0; i < 3; ++i) t.canvas().ellipse(0, 0, 5, 5, p, {1, 0, 0, 1, 40, 40}, 1);
    t.canvas().popClip();
    EXPECT_EQ(changed(t, 0, 0, 64, 64, kBlackPx), 0);
    EXPECT_EQ(t.canvas().cachedShapes(), 0u);
}

TEST_F(CanvasOffscreen, ClipsNest) {
    plat::OffscreenTarget t(200, 100);
    plat::Canvas& cv = t.canvas();
    cv.pushClip(20, 0, 100, 100);
    cv.pushClip(0, 0, 60, 50);  // intersects to x 20..60, y 0..50
    plat::drawShape(cv, rect(0, 0, 200, 100, kRed), {}, 1);
    // The intersection is empty, and that must hide everything. Taking an empty rectangle to mean
    // no clip would turn the picture green.
    cv.pushClip(500, 500, 10, 10);  // nothing left
    plat::drawShape(cv, rect(0, 0, 200, 100, {0, 255, 0, 255}), {}, 1);
    cv.popClip();
    cv.popClip();
    cv.popClip();
    // Three pushes and three pops, so this one is drawn without any clip.
    plat::drawShape(cv, rect(150, 80, 10, 10, {0, 0, 255, 255}), {}, 1);
    EXPECT_EQ(t.pixel(30, 20), 0xFF0000FFu);
    EXPECT_EQ(t.pixel(10, 20), kBlackPx);
    EXPECT_EQ(t.pixel(70, 20), kBlackPx);
    EXPECT_EQ(t.pixel(30, 60), kBlackPx);
    EXPECT_EQ(t.pixel(155, 85), 0x0000FFFFu);  // unclipped again
}

TEST_F(CanvasOffscreen, DrawsTextInsideItsBox) {
    plat::OffscreenTarget t(300, 120);
    plat::drawShape(t.canvas(), text(0, 10, 300, "Hello", 24, {255, 255, 255, 255}), {}, 1);
    plat::drawShape(t.canvas(),
                    text(0, 60, 300, "Right", 24, {255, 255, 255, 255}, plat::TextAlign::Right), {},
                    1);
    // The limits are counts of touched pixels, loose enough for differences between fonts. The
    // empty halves show the alignment.
    int box = changed(t, 0, 10, 150, 40, kBlackPx);
    EXPECT_GT(box, 100);
    EXPECT_EQ(changed(t, 150, 10, 300, 40, kBlackPx), 0);  // left aligned: right half empty
    EXPECT_EQ(changed(t, 0, 0, 300, 8, kBlackPx), 0);      // nothing above the box
    EXPECT_GT(changed(t, 220, 60, 300, 90, kBlackPx), 100);
    EXPECT_EQ(changed(t, 0, 60, 150, 90, kBlackPx), 0);
    // Some glyph pixels are solid white: the text is sharp, not smeared.
    bool solid = false;
    // Both loops stop at the first solid pixel.
    for (int y = 10; y < 40 && !solid; ++y)
        for (int x = 0; x < 150 && !solid; ++x) solid = t.pixel(x, y) == 0xFFFFFFFFu;
    EXPECT_TRUE(solid);
}

TEST_F(CanvasOffscreen, TextColourAndAlphaComeFromTheShape) {
    plat::OffscreenTarget t(200, 60);
    plat::drawShape(t.canvas(),
                    text(0, 0, 200, "IIIIII", 40, {0, 255, 0, 255}, plat::TextAlign::Left, true),
                    {}, 0.5f);
    uint8_t brightest = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            uint32_t p = t.pixel(x, y);
            // Checked on each pixel: green ink over black must not bring in any red, not even on
            // the soft edges of the glyphs.
            EXPECT_EQ(red(p), 0);
            brightest = std::max(brightest, green(p));
        }
    // The brightest pixels are those fully covered by the bold stems; at half opacity they reach
    // 127.5.
    EXPECT_NEAR(brightest, 128, 2);
}

TEST_F(CanvasOffscreen, MultilineTextStacksLines) {
    plat::OffscreenTarget t(200, 120);
    plat::drawShape(t.canvas(), text(0, 0, 200, "One\n\nThree", 20, {255, 255, 255, 255}), {}, 1);
    EXPECT_GT(changed(t, 0, 0, 200, 24, kBlackPx), 50);
    // If an empty line took up no height, "Three" would move up into this band.
    EXPECT_EQ(changed(t, 0, 26, 200, 46, kBlackPx), 0);  // the empty line
    EXPECT_GT(changed(t, 0, 48, 200, 72, kBlackPx), 50);
}

TEST_F(CanvasOffscreen, TextCacheStaysBounded) {
    plat::OffscreenTarget t(100, 40);
    plat::SdlCanvas& cv = t.canvas();
    for (int i = 0; i < 3; ++i) plat::drawShape(cv, text(0, 0, 100, "same", 12, kRed), {}, 1);
    // Three identical draws share one entry.
    EXPECT_EQ(cv.cachedTextLines(), 1u);
    for (int i = 0; i < 300; ++i)
        plat::drawShape(cv, text(0, 0, 100, std::to_string(i), 12, kRed), {}, 1);
    // Exactly at the limit after 300 different lines: the cache fills up and then drops an entry
    // for each new one.
    EXPECT_EQ(cv.cachedTextLines(), plat::SdlCanvas::kTextCacheLimit);
    // Big lines are bounded by their bytes long before their count.
    for (int i = 0; i < 40; ++i)
        plat::drawShape(cv, text(0, 0, 100, "wide line " + std::to_string(i), 90, kRed),
                        Affine{2, 0, 0, 2, 0, 0}, 1);
    EXPECT_LE(cv.cachedTextBytes(), plat::SdlCanvas::kTextCacheBytes);
    EXPECT_LT(cv.cachedTextLines(), 100u);
    // Evicted lines draw again when they come back.
    t.canvas().clear({0, 0, 0, 255});
    plat::drawShape(cv, text(0, 0, 100, "0", 30, kRed), {}, 1);
    EXPECT_GT(changed(t, 0, 0, 40, 40, kBlackPx), 20);
}

TEST_F(CanvasOffscreen, SavesAPng) {
    plat::OffscreenTarget t(64, 32);
    plat::drawShape(t.canvas(), rect(0, 0, 32, 32, kRed), {}, 1);
    // The process id keeps test runs that go on side by side from writing to the same file.
    auto path = std::filesystem::temp_directory_path() /
                ("canvas_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(t.savePng(path.string()));
    std::ifstream f(path, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    // The eight bytes that open every PNG file. The length is given because sig has no terminating
    // zero.
    EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    f.close();
    std::filesystem::remove(path);
    // A path that cannot be written gives false rather than an exception.
    EXPECT_FALSE(t.savePng("/nonexistent-dir/x.png"));
}

// The window path: the stage drawn through a render scale onto a larger, non-uniform
// output, as DesktopWindow does.
TEST_F(CanvasOffscreen, StretchedOutputScalesShapesClipsAndText) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1600, 480, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surf);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    ASSERT_TRUE(r);
    // SDL queues drawing commands, so they are flushed before the surface is read. Rows are pitch
    // bytes apart, which may be more than the width times 4.
    auto at = [&](int x, int y) {
        SDL_RenderFlush(r);
        Uint8 cr, cg, cb, ca;
        Uint32 v;
        std::memcpy(&v, static_cast<uint8_t*>(surf->pixels) + y * surf->pitch + x * 4, 4);
        SDL_GetRGBA(v, surf->format, &cr, &cg, &cb, &ca);
        return std::array<int, 3>{cr, cg, cb};
    };
    {
        // Lives in a block of its own so that it is gone before the renderer is destroyed; the
        // textures it keeps belong to that renderer.
        plat::SdlCanvas cv(r, 800, 480);
        // The renderer and the canvas must be told the same factors: the first stretches what is
        // drawn, the second lets the canvas take the stretch into account.
        SDL_RenderSetScale(r, 2, 1);
        cv.setOutputScale(2, 1);
        cv.clear({0, 0, 0, 255});
        // Given in stage units: 30 ends at output pixel 60, so 58 is painted and 62 is not.
        cv.pushClip(0, 0, 30, 480);
        plat::drawShape(cv, rect(10, 10, 40, 20, kRed), {}, 1);
        cv.popClip();
        EXPECT_EQ(at(25, 20), (std::array<int, 3>{255, 0, 0}));  // stage x 12.5
        EXPECT_EQ(at(58, 20), (std::array<int, 3>{255, 0, 0}));  // stage x 29
        EXPECT_EQ(at(62, 20), (std::array<int, 3>{0, 0, 0}));    // clipped at stage x 30
        EXPECT_EQ(at(25, 35), (std::array<int, 3>{0, 0, 0}));

        plat::drawShape(cv, text(0, 100, 400, "Wide", 30, {255, 255, 255, 255}), {}, 1);
        // Finds the rightmost lit pixel. Text that missed the horizontal stretch would end near 70
        // and fail the lower limit.
        int lastLit = -1;
        for (int y = 100; y < 140; ++y)
            for (int x = 0; x < 800; ++x)
                if (at(x, y)[0] > 0) lastLit = std::max(lastLit, x);
        // "Wide" at 30 px is roughly 70 stage px wide: twice that in output pixels.
        EXPECT_GT(lastLit, 110);
        EXPECT_LT(lastLit, 200);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

// The real window on SDL's display-less driver: opening, drawing, and the event loop.
TEST(CanvasDesktopWindow, DeliversEventsFromTheQueue) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    auto w = plat::DesktopWindow::create("canvas test", 800, 480);
    // Reset at once, so that the dummy driver is asked for by this window alone.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ASSERT_TRUE(w);
    w->beginFrame();
    plat::drawShape(w->canvas(), rect(10, 10, 100, 50, kRed), {}, 1);
    plat::drawShape(w->canvas(), text(0, 100, 800, "Window", 20, kRed), {}, 1);
    w->present();
    // Empties the queue, so that the events of the window's own opening do not mix with those
    // pushed below.
    w->wait(0);  // whatever the window posted about itself

    SDL_Window* win = w->sdlWindow();
    SDL_SetWindowSize(win, 1600, 480);
    // Lets the window take in its new size before the click is mapped with it.
    w->wait(0);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win, &ww, &wh);
    ASSERT_EQ(ww, 1600);

    SDL_Event touchCopy = mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    // In the 1600 x 480 window this is stage point 400, 240, as checked below.
    SDL_Event click = mouse(SDL_MOUSEBUTTONDOWN, 800, 240);
    SDL_Event f11 = key(SDLK_F11);
    SDL_Event quit{SDL_QUIT};
    for (SDL_Event* e : {&touchCopy, &click, &f11, &quit}) ASSERT_EQ(SDL_PushEvent(e), 1);
    // All four events are queued beforehand, so one call returns the lot.
    auto got = w->wait(-1);
    using K = plat::WindowEvent::Kind;
    std::vector<K> kinds;
    for (const auto& e : got)
        if (e.kind != K::Resized) kinds.push_back(e.kind);  // fullscreen resizes the window
    // The touch copy is gone, and F11 is both delivered as a key and acted on, as the fullscreen
    // check below shows.
    EXPECT_EQ(kinds, (std::vector<K>{K::PointerDown, K::Key, K::CloseRequested}));
    ASSERT_FALSE(got.empty());
    EXPECT_FLOAT_EQ(got[0].x, 400);
    EXPECT_FLOAT_EQ(got[0].y, 240);
    EXPECT_TRUE(w->fullscreen());
    w->toggleFullscreen();
    EXPECT_FALSE(w->fullscreen());
}

// The default path draws into the window's own surface, and keeps drawing into the new one
// a resize brings; a frame shows only the part it changed.
TEST(CanvasDesktopWindow, SoftwarePathDrawsIntoTheWindowSurfaceAcrossResizes) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    auto w = plat::DesktopWindow::create("canvas test", 800, 480);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->path(), plat::RenderPath::Software);
    auto surfacePixel = [&](int x, int y) {
        // Asked for anew on each read, because a resize replaces the surface and an older pointer
        // would be stale.
        SDL_Surface* s = SDL_GetWindowSurface(w->sdlWindow());
        Uint32 v;
        std::memcpy(&v, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    // The first pass uses the opening size and the second makes SDL hand out a new surface.
    for (int width : {800, 1600}) {
        SDL_SetWindowSize(w->sdlWindow(), width, 480);
        w->wait(0);
        w->beginFrame();
        EXPECT_TRUE(w->canvas().retainsPicture());
        EXPECT_TRUE(w->canvas().pictureLost()) << "a new surface starts with a whole frame";
        w->canvas().clear({0, 0, 0, 255});
        plat::drawShape(w->canvas(), rect(10, 10, 100, 50, kRed), {}, 1);
        // The part is in stage units and encloses the red box; the last field says that it is not
        // empty.
        const plat::Bounds part{10, 10, 110, 60, false};
        w->present(true, &part);
        // Only the width changes, so x is multiplied by 1 or 2 and y is used as it is.
        const int k = width / 800;
        EXPECT_EQ(surfacePixel(20 * k, 20), (std::array<int, 3>{255, 0, 0})) << width;
        EXPECT_EQ(surfacePixel(120 * k, 20), (std::array<int, 3>{0, 0, 0})) << width;
        // The next frame on the same surface draws over what is there.
        w->beginFrame();
        // The same surface as before, so the frame does not clear, and the red box of the last one
        // must still be there afterwards.
        EXPECT_FALSE(w->canvas().pictureLost());
        plat::drawShape(w->canvas(), rect(200, 10, 10, 10, kRed), {}, 1);
        w->present(true, &part);
        EXPECT_EQ(surfacePixel(20 * k, 20), (std::array<int, 3>{255, 0, 0})) << width;
    }
}

TEST(CanvasDesktopWindow, RenderPathFromFlagsAndEnvironment) {
    using P = plat::RenderPath;
    // A flag beats the environment, an empty variable counts as unset, and both flags together or
    // an unknown word give no path.
    struct Case {
        bool accelerated, software;
        const char* env;
        std::optional<P> want;
    };
    const Case cases[] = {
        {false, false, nullptr, P::Software},          {false, false, "", P::Software},
        {false, false, "accelerated", P::Accelerated}, {false, false, "software", P::Software},
        {true, false, "software", P::Accelerated},     {false, true, "accelerated", P::Software},
        {false, false, "opengl", std::nullopt},        {true, true, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(plat::chooseRenderPath(c.accelerated, c.software, c.env, why), c.want)
            << (c.env ? c.env : "(unset)");
        // The reason is filled in exactly when no path was chosen, so a caller can print it
        // whenever the result is empty.
        EXPECT_EQ(why.empty(), c.want.has_value()) << why;
    }
}

TEST_F(CanvasOffscreen, HugeTextKeepsItsSize) {
    // Past the largest raster size the glyphs are stretched, not shrunk.
    auto capHeight = [](float scale) {
        // Finds the first and last lit rows of an "H". Looking at every second column is enough
        // for stems this thick and halves the reads.
        plat::OffscreenTarget t(300, 800);
        plat::drawShape(t.canvas(), text(0, 0, 30, "H", 10, {255, 255, 255, 255}),
                        Affine{scale, 0, 0, scale, 0, 0}, 1);
        int top = -1, bottom = -1;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 300; x += 2)
                if (t.pixel(x, y) != kBlackPx) {
                    if (top < 0) top = y;
                    bottom = y;
                    break;
                }
        // If nothing was drawn, both are -1 and the height is 0; the ratio below is then NaN or
        // far off and fails.
        return static_cast<float>(bottom - top);
    };
    // Text size 10 becomes 400 px and 600 px, so the letter must grow by 1.5. Glyphs held at a
    // largest size without stretching would give a smaller ratio.
    float normal = capHeight(40), capped = capHeight(60);
    EXPECT_NEAR(capped / normal, 1.5f, 0.03f);
}

// A canvas that keeps its picture only from its second frame on (a web canvas after a
// resize): the first frame after it has nothing noted to compare against.
TEST_F(PartialRedraw, AFrameWithNothingNotedIsFollowedByAWholeOne) {
    // Starts as a canvas that keeps nothing and is switched over by the test between two frames.
    struct Late : KeepingRecorder {
        bool keeping = false;
        bool retainsPicture() const override { return keeping; }
    } r;
    st->render(r);
    r.keeping = true;
    clip("a").visible = false;  // gone since a frame nobody noted
    r.reset();
    st->render(r);
    // The hidden clip may still be in the picture, and no earlier frame says where it was, so the
    // stage has to start over. From the next frame on there is something to compare with.
    EXPECT_EQ(r.clears, 1);
    r.reset();
    st->render(r);
    EXPECT_TRUE(st->redrawn().empty);
}

// Opaque text is blended straight into the target's pixels; it must look as it did through
// SDL's textured triangles (the same glyphs on the same pixels, within a step of rounding),
// aligned, at the stage's scale and twice it, over a light and a dark backdrop.
TEST_F(CanvasOffscreen, TextBlendedIntoThePixelsLooksAsItsTrianglesDid) {
    // In the last row the box runs from -150 to 40, so the right-aligned text crosses the left
    // edge and has to be cut there.
    struct Case {
        const char* what;
        float scale;
        plat::TextAlign align;
        float x, y;
        Color ink, back;
    };
    const Case cases[] = {
        {"left", 1, plat::TextAlign::Left, 3.3f, 4.6f, {20, 30, 40, 255}, {240, 230, 200, 255}},
        {"centred at 2x",
         2,
         plat::TextAlign::Center,
         0,
         2.25f,
         {250, 240, 90, 255},
         {30, 20, 60, 255}},
        {"right, off the left edge",
         1,
         plat::TextAlign::Right,
         -150,
         0,
         {200, 60, 60, 255},
         {10, 10, 10, 255}},
    };
    for (const Case& c : cases) {
        auto draw = [&c](plat::SdlCanvas& cv) {
            cv.clear(c.back);
            cv.text("Hall 3 - the gold key\nsecond line", {18, true, c.align, 190}, c.ink,
                    Affine{1, 0, 0, 1, c.x, c.y}, 1);
            // The clear may be held back until something covers it, as the full-background test
            // shows. This carries it out before the pixels are read directly.
            cv.flushClear();
        };
        plat::OffscreenTarget direct(200, 60, c.scale);
        draw(direct.canvas());
        const int w = static_cast<int>(200 * c.scale), h = static_cast<int>(60 * c.scale);
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
        ASSERT_TRUE(surf && r);
        int inked = 0, far = 0;
        {
            // Again in its own block, so that it ends before the renderer does.
            plat::SdlCanvas cv(r, 200, 60);  // never given the pixels: SDL draws every line
            if (c.scale != 1) {
                // At scale 2 both the renderer and the canvas need the factor, as in the
                // stretched-output test above.
                SDL_RenderSetScale(r, c.scale, c.scale);
                cv.setOutputScale(c.scale, c.scale);
            }
            draw(cv);
            SDL_RenderFlush(r);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    Uint8 cr, cg, cb, ca;
                    SDL_GetRGBA(static_cast<uint32_t*>(surf->pixels)[y * surf->pitch / 4 + x],
                                surf->format, &cr, &cg, &cb, &ca);
                    const uint32_t p = direct.pixel(x, y);
                    // The largest difference among red, green and blue. The two pictures store
                    // their channels in different orders, so both are taken apart first.
                    const int d =
                        std::max({std::abs(int(p >> 24) - cr), std::abs(int(p >> 16 & 255) - cg),
                                  std::abs(int(p >> 8 & 255) - cb)});
                    // Counts the pixels the text touched in the reference, so that two blank
                    // pictures cannot pass. far allows two steps out of 255 for rounding.
                    inked += cr != c.back.r || cg != c.back.g || cb != c.back.b;
                    far += d > 2;
                }
        }
        EXPECT_GT(inked, 300) << c.what << ": the text should be drawn";
        EXPECT_EQ(far, 0) << c.what;
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surf);
    }
}

// The window opens its two faces ahead at a size of their own and sets each to the size first
// wanted; what they draw must be what faces opened at that size draw, to the last pixel.
TEST_F(CanvasOffscreen, FacesOpenedAheadDrawAsFacesOpenedAtTheirSize) {
    // Text sizes are multiplied by the scale: 18 and 12.5 at scale 2 need faces of 36 and 25
    // pixels. The last row asks for the size the faces already have.
    struct Case {
        const char* what;
        float scale;
        float regular, bold;  // text sizes, stage units
    };
    const Case cases[] = {
        {"the sizes of the title screen", 1, 14, 30},
        {"twice the stage", 2, 18, 12.5f},
        {"the size opened at", 1, 24, 24},
    };
    for (const Case& c : cases) {
        auto draw = [&c](plat::SdlCanvas& cv) {
            cv.clear({250, 250, 240, 255});
            cv.text("Hall 3 - the gold key", {c.regular, false, plat::TextAlign::Left, 200},
                    {20, 30, 40, 255}, Affine{1, 0, 0, 1, 2, 2}, 1);
            cv.text("Wq@ 1/2 jiggle", {c.bold, true, plat::TextAlign::Left, 200},
                    {120, 30, 40, 255}, Affine{1, 0, 0, 1, 2, 32}, 1);
            cv.flushClear();
        };
        // Drawn before openFontsAhead() is called in this round, so that this canvas opens its
        // faces at the wanted size by itself.
        plat::OffscreenTarget opened(200, 70, c.scale);
        draw(opened.canvas());
        plat::SdlCanvas::openFontsAhead();
        // The counter belongs to the class and runs on through the process, so the difference is
        // what counts: two, the regular and the bold face.
        const int before = plat::SdlCanvas::fontsTakenAhead();
        plat::OffscreenTarget ahead(200, 70, c.scale);
        draw(ahead.canvas());
        EXPECT_EQ(plat::SdlCanvas::fontsTakenAhead() - before, 2) << c.what;
        const int w = static_cast<int>(200 * c.scale), h = static_cast<int>(70 * c.scale);
        int wrong = 0, inked = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Compared exactly, unlike in the test above, because both pictures go through the
                // same drawing path and only the history of the faces differs.
                wrong += opened.pixel(x, y) != ahead.pixel(x, y);
                // 0xFAFAF0FF is the backdrop 250, 250, 240. Counting the other pixels makes sure
                // that there was text to compare.
                inked += opened.pixel(x, y) != 0xFAFAF0FFu;
            }
        EXPECT_GT(inked, 300) << c.what << ": the text should be drawn";
        EXPECT_EQ(wrong, 0) << c.what;
    }
}
