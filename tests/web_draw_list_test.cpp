// The area a page redraws when a frame differs from the last one.
#include <gtest/gtest.h>

#include "backends/web/draw_list.h"

using plat::Bounds;
using plat::DrawCmd;

namespace {

// Width and height become corners here, and the zero last argument adds no margin, so the box is
// exactly the rectangle. The colour sits only in num: two shapes can differ as commands while
// their boxes stay equal.
DrawCmd shape(float x, float y, float w, float h, double colour = 1) {
    DrawCmd c;
    c.op = DrawCmd::Path;
    c.num = {0, x, y, w, h, colour};
    c.box = plat::stageBox(x, y, x + w, y + h, plat::Affine{}, 0);
    return c;
}

DrawCmd marker(DrawCmd::Op op, Bounds box = {}) {
    DrawCmd c;
    c.op = op;
    c.box = box;
    return c;
}

// The casts drop fractions, so this suits only boxes with whole-number edges, as in these tests.
std::string show(const Bounds& b) {
    if (b.empty) return "nothing";
    return std::to_string(static_cast<int>(b.x0)) + "," + std::to_string(static_cast<int>(b.y0)) +
           " " + std::to_string(static_cast<int>(b.x1)) + "," +
           std::to_string(static_cast<int>(b.y1));
}

TEST(WebDrawList, OnlyWhatChangedIsRedrawn) {
    // This one spans the stage and is unchanged in the cases that expect a smaller area; if it
    // counted there, each would read 0,0 800,480.
    const DrawCmd clear = shape(0, 0, 800, 480);
    const DrawCmd a = shape(10, 10, 20, 20), b = shape(100, 100, 50, 50),
                  c = shape(300, 10, 10, 10);
    DrawCmd bMoved = shape(110, 100, 50, 50), bRecoloured = shape(100, 100, 50, 50, 2);
    struct Case {
        const char* what;
        std::vector<DrawCmd> before, after;
        const char* area;
    };
    // When b appears or goes, c shifts one place in the list yet must still match itself; pairing
    // by index alone would stretch the area to x 310. In the two-change case the changed shapes
    // reach down only to y 31 and 21, so the 150 comes from the unchanged b between them in the
    // list.
    const Case cases[] = {
        {"the same frame", {clear, a, b, c}, {clear, a, b, c}, "nothing"},
        {"a shape moved: where it was and where it is",
         {clear, a, b, c},
         {clear, a, bMoved, c},
         "100,100 160,150"},
        {"a colour changed in place",
         {clear, a, b, c},
         {clear, a, bRecoloured, c},
         "100,100 150,150"},
        {"a shape appeared", {clear, a, c}, {clear, a, b, c}, "100,100 150,150"},
        {"a shape went", {clear, a, b, c}, {clear, a, c}, "100,100 150,150"},
        {"two changes: everything between them",
         {clear, a, b, c},
         {clear, shape(10, 10, 20, 21), b, shape(300, 10, 10, 11)},
         "10,10 310,150"},
        {"the first frame after nothing", {}, {clear, a}, "0,0 800,480"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(show(plat::changedArea(k.before, k.after)), k.area) << k.what;
}

TEST(WebDrawList, GlowAndClipChangesReachTheirShapes) {
    const DrawCmd s = shape(100, 100, 20, 20);
    // A glow that changes colour changes every shadow under it, though its shapes are the
    // same calls: the glow's own area covers them.
    DrawCmd glowRed = marker(DrawCmd::GlowBegin, plat::stageBox(90, 90, 130, 130, {}, 0));
    glowRed.num = {1, 5};
    DrawCmd glowBlue = glowRed;
    glowBlue.num = {2, 5};
    // The shape covers only 100..120, so the expected 90..130 can come only from the glow's box.
    EXPECT_EQ(show(plat::changedArea({glowRed, s, marker(DrawCmd::GlowEnd)},
                                     {glowBlue, s, marker(DrawCmd::GlowEnd)})),
              "90,90 130,130");
    // A mask that moves shows other parts of the same shapes: both rectangles redraw.
    DrawCmd clipA = marker(DrawCmd::PushClip, plat::stageBox(0, 0, 50, 50, {}, 0));
    clipA.num = {0, 0, 50, 50};
    DrawCmd clipB = marker(DrawCmd::PushClip, plat::stageBox(20, 0, 70, 50, {}, 0));
    clipB.num = {20, 0, 50, 50};
    // The shape at 100..120 is the same in both lists and adds nothing: 0..50 joined with 20..70
    // gives 0..70.
    EXPECT_EQ(show(plat::changedArea({clipA, s, marker(DrawCmd::PopClip)},
                                     {clipB, s, marker(DrawCmd::PopClip)})),
              "0,0 70,50");
}

TEST(WebDrawList, StageBoxFollowsTheTransform) {
    // Turned a quarter and moved: the local 0..10 x 0..20 box lies at x -20..0, y 5..15.
    const plat::Affine turned{0, 1, -1, 0, 0, 5};
    // Here x becomes -y and y becomes x + 5, so corner (10, 20) lands on (-20, 15).
    EXPECT_EQ(show(plat::stageBox(0, 0, 10, 20, turned, 0)), "-20,5 0,15");
    EXPECT_EQ(show(plat::stageBox(0, 0, 10, 10, {}, 2)), "-2,-2 12,12");
    EXPECT_TRUE(
        plat::overlaps(plat::stageBox(0, 0, 10, 10, {}, 0), plat::stageBox(9, 9, 20, 20, {}, 0)));
    // Boxes that merely share the edge x = 10 don't overlap, while the pair above shares 9..10 on
    // both axes.
    EXPECT_FALSE(
        plat::overlaps(plat::stageBox(0, 0, 10, 10, {}, 0), plat::stageBox(10, 0, 20, 10, {}, 0)));
}

}  // namespace
