#include "game/content/items.h"

#include <cmath>

namespace game {

namespace {
using plat::Color;

constexpr Color kRed{214, 69, 65}, kOrange{235, 149, 50}, kYellow{242, 203, 72},
    kGreen{92, 168, 84}, kTeal{55, 160, 160}, kBlue{66, 118, 204}, kPurple{140, 90, 190},
    kPink{222, 120, 170}, kBrown{150, 100, 60}, kGrey{150, 150, 160}, kGold{212, 175, 55},
    kWhite{235, 235, 235};

// shape: 0 disc, 1 square, 2 triangle, 3 diamond, 4 key, 5 bar, 6 star, 7 drop
constexpr ItemRow kItems[] = {
    {1, "Rope", "Ro", 5, kBrown, &MyVarT::roap_taken},
    {2, "Small key", "Ke", 4, kGrey, &MyVarT::key1_taken},
    {3, "Bucket", "Bu", 1, kGrey, &MyVarT::bucket_taken},
    {4, "Bucket of water", "BW", 1, kBlue, &MyVarT::bucket1_taken},
    {5, "Hook", "Ho", 2, kGrey, &MyVarT::ook_taken},
    {6, "Hook on a rope", "HR", 2, kBrown, &MyVarT::ookroap_taken},
    {7, "Wooden plank", "Wo", 5, kOrange, &MyVarT::wood_taken},
    {8, "Flower crown", "FC", 6, kPink, &MyVarT::won_taken},
    {9, "Tool kit", "Ki", 1, kRed, &MyVarT::kits_taken},
    {10, "First icon", "I1", 3, kGold, &MyVarT::icon1_taken},
    {11, "Torn note", "Nt", 1, kWhite, &MyVarT::clue1_taken},
    {12, "Axe", "Ax", 2, kRed, &MyVarT::axe_taken},
    {13, "Punch", "Pu", 0, kOrange, &MyVarT::punch_taken},
    {14, "Rusty tongs", "Tg", 5, kGrey, &MyVarT::rts_taken},
    {15, "Second punch", "P2", 0, kYellow, &MyVarT::punch1_taken},
    {16, "Pipe", "Pi", 5, kTeal, &MyVarT::pipe_taken},
    {17, "Second icon", "I2", 3, kPurple, &MyVarT::icon2_taken},
    {18, "Tile", "T1", 1, kTeal, &MyVarT::dts1_taken},
    {19, "Second tile", "T2", 1, kPurple, &MyVarT::dts2_taken},
    {20, "Gold bar", "Go", 5, kGold, &MyVarT::gold_taken},
    {21, "Lens", "Le", 0, kBlue, &MyVarT::less_taken},
    {22, "Dress", "Dr", 2, kPink, &MyVarT::dress_taken},
    {23, "Second dress", "D2", 2, kPurple, &MyVarT::dress1_taken},
    {24, "Scissors", "Sc", 3, kGrey, &MyVarT::srs_taken},
    {25, "Paper piece 1/3", "1/3", 1, kWhite, &MyVarT::p1_taken},
    {26, "Paper piece 2/3", "2/3", 1, kYellow, &MyVarT::p2_taken},
    {27, "Paper piece 3/3", "3/3", 1, kOrange, &MyVarT::p3_taken},
    {28, "Brush", "Br", 5, kBrown, &MyVarT::bruss_taken},
    {29, "Red orb", "O1", 0, kRed, &MyVarT::o1_taken},
    {30, "Green orb", "O2", 0, kGreen, &MyVarT::o2_taken},
    {31, "Blue orb", "O3", 0, kBlue, &MyVarT::o3_taken},
    {32, "Rose", "R1", 6, kRed, &MyVarT::rose_taken},
    {33, "Pink rose", "R2", 6, kPink, &MyVarT::rose2_taken},
    {34, "White rose", "R3", 6, kWhite, &MyVarT::rose3_taken},
    {35, "Bronze tin", "B1", 1, kOrange, &MyVarT::b1_taken},
    {36, "Silver tin", "B2", 1, kGrey, &MyVarT::b2_taken},
    {37, "Cloth", "Cl", 2, kTeal, &MyVarT::cl1_taken},
    {38, "Lighter", "Li", 7, kOrange, &MyVarT::like_taken},
    {39, "Carved stone", "St", 3, kGrey, &MyVarT::stone_taken},
    {40, "Torch", "Fi", 7, kRed, &MyVarT::fire_taken},
    {41, "Beam", "Bm", 5, kBrown, &MyVarT::boam_taken},
    {42, "Gold key", "GK", 4, kGold, &MyVarT::goldkey_taken},
    {43, "Goblet", "Gb", 2, kGold, &MyVarT::goad_taken},
    {44, "Gear", "Gr", 6, kGrey, &MyVarT::gxr_taken},
    {45, "Vase", "Va", 7, kBlue, &MyVarT::vsr_taken},
    {46, "Golden ladle", "GL", 7, kGold, &MyVarT::vgolade_taken},
    {47, "Sacred token", "S1", 3, kGreen, &MyVarT::sakra1_taken},
    {48, "Second token", "S2", 3, kBlue, &MyVarT::sakra2_taken},
    {49, "Burner", "Bn", 7, kYellow, &MyVarT::bourn_taken},
    {50, "Puzzle piece", "PP", 3, kPink, &MyVarT::piece_taken},
    {51, "Exit key", "EK", 4, kGreen, &MyVarT::win_taken},
};

// Item numbers are the rows' places, from 1, each with a taken flag.
constexpr bool numbered() {
    int n = 0;
    for (const auto& r : kItems)
        if (r.number != ++n || !r.taken) return false;
    return true;
}
static_assert(numbered(), "items are numbered 1, 2, ... in the table's order");

const ExamineView kViews[] = {
    {3, 2, {{3, 11}}},          {5, 3, {{2, 2}, {4, 11}}},  {7, 4, {{2, 4}, {6, 11}}},
    {11, 5, {{2, 4}, {6, 11}}}, {26, 6, {{2, 3}, {6, 11}}}, {37, 7, {{2, 3}, {6, 11}}},
    {39, 8, {{2, 3}, {6, 11}}}, {45, 9, {{2, 3}, {6, 11}}}, {46, 10, {{2, 3}, {6, 11}}},
};

plat::Shape poly(std::initializer_list<plat::Vec2> pts, Color c) {
    plat::Shape s;
    s.kind = plat::ShapeKind::Polygon;
    s.pts = pts;
    s.fill = c;
    s.stroke = {40, 30, 20, 255};
    s.strokeW = 2;
    return s;
}
}  // namespace

std::span<const ItemRow> itemTable() {
    return kItems;
}

int itemCount() {
    return static_cast<int>(std::size(kItems));
}

const ItemRow& itemRow(int number) {
    if (number < 1 || number > itemCount()) return kItems[0];
    return kItems[static_cast<size_t>(number - 1)];
}

const ExamineView* examineView(int item) {
    for (const auto& v : kViews)
        if (v.item == item) return &v;
    return nullptr;
}

plat::Art itemArt(int number, float size) {
    const ItemRow& row = itemRow(number);
    const float h = size / 2;
    plat::Art art;
    plat::Shape s;
    s.stroke = {40, 30, 20, 255};
    s.strokeW = 2;
    s.fill = row.color;
    switch (row.shape) {
        case 0:
            s.kind = plat::ShapeKind::Ellipse;
            s.w = s.h = h * 0.85f;
            art.push_back(s);
            break;
        case 1:
            s.kind = plat::ShapeKind::Rect;
            s.x = s.y = -h * 0.8f;
            s.w = s.h = h * 1.6f;
            art.push_back(s);
            break;
        case 2:
            art.push_back(
                poly({{0, -h * 0.9f}, {h * 0.9f, h * 0.8f}, {-h * 0.9f, h * 0.8f}}, row.color));
            break;
        case 3:
            art.push_back(
                poly({{0, -h * 0.95f}, {h * 0.9f, 0}, {0, h * 0.95f}, {-h * 0.9f, 0}}, row.color));
            break;
        case 4: {
            s.kind = plat::ShapeKind::Ellipse;
            s.x = -h * 0.45f;
            s.w = s.h = h * 0.45f;
            art.push_back(s);
            plat::Shape bar = s;
            bar.kind = plat::ShapeKind::Rect;
            bar.x = -h * 0.1f;
            bar.y = -h * 0.12f;
            bar.w = h * 1.0f;
            bar.h = h * 0.24f;
            art.push_back(bar);
            break;
        }
        case 5:
            s.kind = plat::ShapeKind::Rect;
            s.x = -h * 0.9f;
            s.y = -h * 0.3f;
            s.w = h * 1.8f;
            s.h = h * 0.6f;
            art.push_back(s);
            break;
        case 6: {
            std::vector<plat::Vec2> pts;
            for (int i = 0; i < 10; ++i) {
                float r = (i % 2 == 0) ? h * 0.95f : h * 0.45f;
                float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
                pts.push_back({r * std::cos(a), r * std::sin(a)});
            }
            plat::Shape st = poly({}, row.color);
            st.pts = pts;
            art.push_back(st);
            break;
        }
        default: {
            std::vector<plat::Vec2> pts{{0, -h * 0.95f}};
            for (int i = 0; i <= 12; ++i) {
                float a = static_cast<float>(i) * 3.14159265f / 12.0f;
                pts.push_back({h * 0.6f * std::cos(a), h * 0.3f + h * 0.6f * std::sin(a) * 0.9f});
            }
            plat::Shape d = poly({}, row.color);
            d.pts = pts;
            art.push_back(d);
            break;
        }
    }
    plat::Shape t;
    t.kind = plat::ShapeKind::Text;
    t.text = std::string(row.glyph);
    t.size = size * 0.3f;
    t.bold = true;
    t.x = -h;
    // On the key the letters would cross the ring and the bar: they go below them, light on
    // the dark slot; elsewhere they contrast with the picture.
    t.y = row.shape == 4 ? h * 0.25f : -t.size * 0.6f;
    t.w = size;
    t.align = plat::TextAlign::Center;
    const float luma = 0.299f * row.color.r + 0.587f * row.color.g + 0.114f * row.color.b;
    t.fill = (row.shape != 4 && luma >= 125) ? Color{20, 20, 20, 255} : Color{250, 250, 250, 255};
    art.push_back(t);
    return art;
}

}  // namespace game
