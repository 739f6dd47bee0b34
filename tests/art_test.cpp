// Pictures: every name a clip uses has its file and every file is used; the files keep to
// what both renderers draw alike; the desktop canvas draws them where their box is, keeps
// them per pixel size within its budget and sharpens a moved picture once it rests.
#include "game/content/art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "backends/fake/memory_store.h"
#include "backends/sdl/blend.h"
#include "backends/sdl/sdl_canvas.h"
#include "engine/stage.h"
#include "game/content/scenes.h"
#include "game/content/spots.h"
#include "game/game.h"
#include "game/library.h"

namespace {

using plat::PictureFile;

// Every picture name in the art of every definition, with the definitions naming it.
std::map<std::string, std::set<std::string>> namedPictures(const plat::Library& lib) {
    std::map<std::string, std::set<std::string>> names;
    for (const plat::ClipDef* d : lib.all())
        for (const plat::ArtRange& r : d->art)
            for (const plat::Shape& s : r.art)
                if (s.kind == plat::ShapeKind::Picture) names[s.text].insert(d->name);
    return names;
}

// "missing NAME (in DEF)" for a name with no file, "unused NAME" for a file nothing names.
std::vector<std::string> pictureFaults(const plat::Library& lib, const plat::PictureBook& book) {
    std::vector<std::string> faults;
    const auto names = namedPictures(lib);
    for (const auto& [name, defs] : names)
        if (!book.find(name)) faults.push_back("missing " + name + " (in " + *defs.begin() + ")");
    for (const PictureFile& f : book.all())
        if (!names.count(std::string(f.name))) faults.push_back("unused " + std::string(f.name));
    return faults;
}

// Left half red, right half blue; 40 x 20.
constexpr std::string_view kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" width="40" height="20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#ff0000"/>)"
    R"(<rect x="20" y="0" width="20" height="20" fill="#0000ff"/></svg>)";
constexpr PictureFile kHalvesFile{"test/halves", kHalves, 40, 20};
const plat::PictureTable& testBook() {
    static const plat::PictureTable book(std::span<const PictureFile>(&kHalvesFile, 1));
    return book;
}

struct Game : ::testing::Test {
    static void SetUpTestSuite() {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
};

uint8_t red(uint32_t p) {
    return static_cast<uint8_t>(p >> 24);
}
uint8_t blue(uint32_t p) {
    return static_cast<uint8_t>(p >> 8);
}

// Every row names the pictures it is drawn by: a row without one would be drawn as nothing.
// "KIND NAME: what is missing" for each gap.
std::vector<std::string> rowsWithoutPictures() {
    using namespace game;
    std::vector<std::string> faults;
    auto need = [&faults](std::string_view picture, const std::string& what) {
        if (picture.empty()) faults.push_back(what);
    };
    for (const SceneRow& sc : sceneTable()) {
        const std::string scene(sc.label);
        need(sc.picture, "scene " + scene + ": the room");
        if (sc.controller.pairs == 0) continue;
        for (const SpotRow& s : sc.spots) {
            const std::string at = "spot " + scene + " " + std::string(s.name);
            need(s.look, at + ": its look in the room");
            need(s.closeup, at + ": its close-up");
        }
    }
    for (const UseSpot& r : useSpots()) {
        const std::string at = "use spot " + std::string(r.name);
        if (!r.pictured()) faults.push_back(at + ": its looks");
        for (const Step& s : r.steps)
            if (s.slot > 0) need(s.slotLook, at + ": slot s" + std::to_string(s.slot));
    }
    for (const StateView& v : stateViews()) {
        const std::string at = "state view " + std::string(v.scene) + " " + std::to_string(v.n);
        if (v.openPart) {
            need(v.partBefore, at + ": its part before");
            need(v.partAfter, at + ": its part after");
        }
    }
    for (const Door& d : doors()) need(d.look, "door " + std::string(d.name) + ": its look");
    if (finalDoor().looks.empty()) faults.push_back("the final door: its escape");
    for (const Pickup& p : pickups()) {
        if (!p.clue) continue;
        const std::string at = "pickup " + std::string(p.name);
        if (p.pullLooks.empty()) faults.push_back(at + ": its pull");
        if (p.clueLooks.empty()) faults.push_back(at + ": its note");
    }
    for (const Clue& c : clues()) need(c.picture, "clue " + std::string(c.name) + ": its look");
    return faults;
}

// A surface's pixel as the offscreen target gives its own: RGBA, red in the top byte.
uint32_t rgbaAt(const SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g,
                &b, &a);
    return static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 |
           static_cast<uint32_t>(b) << 8 | a;
}

// How many of the first w x h pixels of what SDL drew differ from the target's.
int pixelsApart(plat::OffscreenTarget& t, const SDL_Surface* s, int w, int h) {
    int apart = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) apart += t.pixel(x, y) != rgbaAt(s, x, y);
    return apart;
}

// A backdrop over the whole 200 x 120 stage and an opaque panel centred on it over a third of
// it ("back" and "panel" under the root, the panel's middle at 100, 60), with their pictures.
const plat::PictureTable& roomBook() {
    static constexpr std::string_view kBack =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 120" width="200" height="120">)"
        R"(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#102030"/>)"
        R"(<stop offset="1" stop-color="#f0c080"/></linearGradient></defs>)"
        R"svg(<rect width="200" height="120" fill="url(#g)"/>)svg"
        R"(<path d="M0 120 L200 0 L200 30 Z" fill="#30a050"/></svg>)";
    static constexpr std::string_view kPanel =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 70" width="120" height="70">)"
        R"(<rect width="120" height="70" fill="#604020"/><circle cx="60" cy="35" r="20" fill="#d0d0f0"/></svg>)";
    static constexpr PictureFile kFiles[] = {{"test/back", kBack, 200, 120},
                                             {"test/panel", kPanel, 120, 70}};
    static const plat::PictureTable book{std::span<const PictureFile>(kFiles)};
    return book;
}
void addRoomAndPanel(plat::Library& lib, plat::ClipDef& root) {
    root.placements.push_back({.name = "back", .def = "Back"});
    root.placements.push_back({.name = "panel", .def = "Panel", .x = 100, .y = 60});
    plat::ClipDef back;
    back.name = "Back";
    back.art.push_back({1, 1, {game::art::picture("test/back", 0, 0, 200, 120)}});
    lib.add(std::move(back));
    plat::ClipDef panel;
    panel.name = "Panel";
    panel.art.push_back({1, 1, {game::art::picture("test/panel", -60, -35, 120, 70)}});
    lib.add(std::move(panel));
}

// Pixels in which two targets of the same size differ.
int pixelsApart(plat::OffscreenTarget& a, plat::OffscreenTarget& b, int w, int h) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}
}  // namespace

TEST(Pictures, TheCheckFindsANameWithNoFileAndAFileNothingNames) {
    plat::Library lib;
    plat::ClipDef d;
    d.name = "Sign";
    d.art.push_back({1, 1, {game::art::picture("test/nowhere", 0, 0, 10, 10)}});
    lib.add(std::move(d));
    EXPECT_EQ(pictureFaults(lib, testBook()),
              (std::vector<std::string>{"missing test/nowhere (in Sign)", "unused test/halves"}));
}

TEST_F(Game, EveryPictureNamedHasItsFileAndEveryFileIsNamed) {
    game::Platform p;
    p.store = std::make_unique<plat::MemoryStore>();
    game::Game g(std::move(p));
    for (const std::string& fault : pictureFaults(g.stage().library(), game::art::pictures()))
        ADD_FAILURE() << fault;
    EXPECT_FALSE(game::art::pictures().all().empty());
}

// What both renderers draw alike; the rest is refused before anyone sees it differ.
TEST(Pictures, EveryRowIsDrawnByItsPictures) {
    for (const std::string& fault : rowsWithoutPictures()) ADD_FAILURE() << fault;
}

TEST(Pictures, EveryFileKeepsToTheSubsetBothRenderersDraw) {
    struct Rule {
        std::regex pattern;
        const char* why;
    };
    const std::vector<Rule> rules = {
        {std::regex("<(text|tspan|filter|mask|clipPath|pattern|image|use|style|script|"
                    "foreignObject|symbol|marker)[ />]"),
         "an element outside the subset"},
        {std::regex("[ \"](style|class|href|xlink:href|filter|mask|clip-path)="),
         "CSS, a reference or an effect"},
        {std::regex("url\\((?!#)"), "a reference outside the file"},
        {std::regex("<g[^>]* opacity="), "opacity on a group (put it on the shapes)"},
        // The desktop rasteriser draws a gradient flat when its coordinates are bare
        // fractions of the box.
        {std::regex("<(linear|radial)Gradient(?![^>]*userSpaceOnUse)[^>]* "
                    "(x1|y1|x2|y2|cx|cy|r|fx|fy)=\"-?[0-9.]+\""),
         "gradient coordinates as bare fractions (write them in %)"},
    };
    for (const PictureFile& f : game::art::pictures().all()) {
        const std::string svg(f.svg);
        for (const Rule& r : rules)
            EXPECT_FALSE(std::regex_search(svg, r.pattern)) << f.name << ".svg: " << r.why;
        EXPECT_GT(f.w, 0) << f.name;
        EXPECT_GT(f.h, 0) << f.name;
        EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos) << f.name;
    }
}

// The table finds each text's end and size in the texts themselves: every picture must come
// out whole, one file, with the size its own file gives.
TEST(Pictures, EachPictureIsItsWholeFileWithTheSizeItsFileGives) {
    const std::regex box("viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\"");
    for (const PictureFile& f : game::art::pictures().all()) {
        const std::string svg(f.svg);
        EXPECT_EQ(svg.rfind("<svg", 0), 0u) << f.name;
        EXPECT_EQ(svg.find("</svg>"), svg.size() - 6) << f.name;
        std::ifstream in(std::string(ESCAPE_SOURCE_DIR) + "/game/content/art/" +
                         std::string(f.name) + ".svg");
        const std::string file{std::istreambuf_iterator<char>(in), {}};
        std::smatch m;
        ASSERT_TRUE(std::regex_search(file, m, box)) << f.name;
        EXPECT_EQ(f.w, std::stof(m[1])) << f.name;
        EXPECT_EQ(f.h, std::stof(m[2])) << f.name;
    }
}

TEST_F(Game, TheDesktopCanvasDrawsAPictureOverItsBox) {
    struct Probe {
        int x, y, red, blue;
    };
    struct Case {
        const char* what;
        plat::Affine m;
        float opacity;
        Probe a, b;
        uint8_t shapeAlpha = 255;  // the picture shape's own opacity (its fill's alpha)
    };
    // The box is 10, 10, 80 x 40: red on its left half, blue on its right.
    const Case cases[] = {
        {"as it is", {}, 1, {30, 30, 255, 0}, {70, 30, 0, 255}},
        {"mirrored", {-1, 0, 0, 1, 100, 0}, 1, {30, 30, 0, 255}, {70, 30, 255, 0}},
        {"half faded", {}, 0.5f, {30, 30, 128, 0}, {70, 30, 0, 128}},
        {"a faint shape", {}, 1, {30, 30, 128, 0}, {70, 30, 0, 128}, 128},
        {"faint and faded", {}, 0.5f, {30, 30, 64, 0}, {70, 30, 0, 64}, 128},
        // A quarter turn about the box's centre (50, 30): the red half on top.
        {"turned", {0, 1, -1, 0, 80, -20}, 1, {50, 5, 255, 0}, {50, 55, 0, 255}},
        {"outside the box", {}, 1, {5, 5, 0, 0}, {95, 55, 0, 0}},
    };
    for (const Case& c : cases) {
        plat::OffscreenTarget t(100, 60);
        t.canvas().usePictures(&testBook());
        plat::Shape s = game::art::picture("test/halves", 10, 10, 80, 40);
        s.fill.a = c.shapeAlpha;
        plat::drawShape(t.canvas(), s, c.m, c.opacity);
        for (const Probe& p : {c.a, c.b}) {
            const uint32_t px = t.pixel(p.x, p.y);
            EXPECT_NEAR(red(px), p.red, 3) << c.what << " at " << p.x << "," << p.y;
            EXPECT_NEAR(blue(px), p.blue, 3) << c.what << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(Game, AMissingPictureDrawsNothingAndSaysSoOnce) {
    plat::OffscreenTarget t(40, 40);
    t.canvas().usePictures(&testBook());
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        plat::drawShape(t.canvas(), game::art::picture("test/gone", 0, 0, 40, 40), {}, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.pixel(20, 20), 0x000000FFu);
    EXPECT_EQ(err, "canvas: no picture named \"test/gone\"\n");
}

// A picture that changes size is drawn from the copy it has while it moves and rasterised
// again at its resting size; the frame that drew it scaled asks to be drawn again.
TEST_F(Game, AMovingPictureIsScaledAndSharpenedWhenItRests) {
    plat::OffscreenTarget t(200, 120);
    plat::SdlCanvas& cv = t.canvas();
    cv.setStill(false);
    cv.usePictures(&testBook());
    const plat::PictureCache& cache = cv.pictureCache();
    auto frame = [&](float k) {
        plat::drawShape(cv, game::art::picture("test/halves", 0, 0, 80, 40),
                        plat::Affine{k, 0, 0, k, 10, 10}, 1);
        return cv.frameDone();
    };
    EXPECT_TRUE(frame(1).empty);
    EXPECT_EQ(cache.rasterised(), 1u);
    // Growing: a new size every frame, each drawn from the copy at 80 x 40.
    for (float k : {1.1f, 1.2f, 1.3f, 1.4f}) {
        plat::Bounds again = frame(k);
        ASSERT_FALSE(again.empty) << k;
        EXPECT_LE(again.x0, 10);
        EXPECT_GE(again.x1, 10 + 80 * k);
    }
    EXPECT_EQ(cache.rasterised(), 1u) << "nothing rasterised while it moves";
    EXPECT_TRUE(frame(1.4f).empty) << "at rest it is drawn exactly";
    EXPECT_EQ(cache.rasterised(), 2u);
    EXPECT_TRUE(frame(1.4f).empty);
    EXPECT_EQ(cache.rasterised(), 2u) << "and kept";
    EXPECT_NEAR(blue(t.pixel(10 + 100, 30)), 255, 3);
}

// A picture that zooms into view is not held at its full size while it grows (the room
// behind it still shows then); once it rests it is rasterised at that size, the copy it
// grew with goes, and the frame matches one drawn afresh.
TEST_F(Game, AZoomingPictureIsNotRasterisedAtFullSizeBeforeItRests) {
    struct Case {
        const char* what;
        float from;          // its scale on first sight
        int firstW, firstH;  // the copy it grows with
    };
    // The box is 160 x 80 at 2x: 320 x 160 pixels at rest.
    const Case cases[] = {
        {"from a speck", 0.02f, 80, 40},
        {"from a quarter", 0.25f, 80, 40},
        {"from past a quarter", 0.4f, 128, 64},
        {"from past half", 0.7f, 224, 112},
    };
    const auto box = [] { return game::art::picture("test/halves", 0, 0, 160, 80); };
    for (const Case& c : cases) {
        plat::OffscreenTarget t(200, 120, 2);
        plat::SdlCanvas& cv = t.canvas();
        cv.setStill(false);
        cv.usePictures(&testBook());
        const plat::PictureCache& cache = cv.pictureCache();
        auto frame = [&](float k) {
            plat::drawShape(cv, box(), plat::Affine{k, 0, 0, k, 20, 20}, 1);
            return cv.frameDone();
        };
        for (float k = c.from; k < 1; k += 0.1f) {
            // (Past a quarter, its first frame is drawn at its own size.)
            const bool again = !frame(k).empty;
            EXPECT_TRUE(again || k == c.from) << c.what << " at " << k << ": drawn again";
            EXPECT_FALSE(cache.has(kHalvesFile, 320, 160, false)) << c.what << " at " << k;
        }
        EXPECT_TRUE(cache.has(kHalvesFile, c.firstW, c.firstH, false)) << c.what;
        EXPECT_EQ(cache.rasterised(), 1u) << c.what << ": one copy while it grows";
        frame(1);
        EXPECT_TRUE(frame(1).empty) << c.what << ": at rest it is drawn exactly";
        EXPECT_TRUE(cache.has(kHalvesFile, 320, 160, false)) << c.what;
        EXPECT_EQ(cache.count(), 1u) << c.what << ": the copy it grew with is let go";

        plat::OffscreenTarget fresh(200, 120, 2);
        fresh.canvas().usePictures(&testBook());
        plat::drawShape(fresh.canvas(), box(), plat::Affine{1, 0, 0, 1, 20, 20}, 1);
        int differ = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 400; ++x) differ += t.pixel(x, y) != fresh.pixel(x, y);
        EXPECT_EQ(differ, 0) << c.what << ": pixels unlike a fresh draw at rest";
    }
}

// A moving picture is scaled straight into the target's pixels, as SDL's smooth scaling of
// its texture draws it, within three levels: grown, grown and faded, shrunk, and grown past
// the target's edge. Every pixel of the picture is inked, at alphas from a wash to opaque, so
// the edges and the blend both count.
TEST_F(Game, AMovingPictureIsScaledAsSdlScalesItSmoothly) {
    static constexpr std::string_view kSoft =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" width="40" height="20">)"
        R"(<rect width="40" height="20" fill="#3060c0" fill-opacity="0.35"/>)"
        R"(<circle cx="14" cy="10" r="7" fill="#e0a020"/>)"
        R"(<rect x="26" y="3" width="10" height="14" fill="#20a040" fill-opacity="0.8"/>)"
        R"(<path d="M2 18 L38 2" stroke="#ffffff" stroke-width="1.5"/></svg>)";
    static constexpr PictureFile kFile{"test/soft", kSoft, 40, 20};
    static const plat::PictureTable book{std::span<const PictureFile>(&kFile, 1)};
    struct Case {
        const char* what;
        float k, opacity, x;
    };
    const Case cases[] = {{"grown", 1.37f, 1, 7},
                          {"grown and faded", 1.37f, 0.6f, 7},
                          {"shrunk", 0.71f, 0.85f, 7},
                          {"grown past the edge", 1.6f, 1, 61}};
    const plat::Color backdrop{90, 40, 60, 255};
    for (const Case& c : cases) {
        plat::OffscreenTarget t(100, 60, 2);
        plat::SdlCanvas& cv = t.canvas();
        cv.usePictures(&book);
        cv.setStill(false);
        auto frame = [&](float k, float opacity) {
            plat::drawShape(cv, game::art::rect(0, 0, 100, 60, backdrop), {}, 1);
            plat::drawShape(cv, game::art::picture("test/soft", 0, 0, 40, 20),
                            plat::Affine{k, 0, 0, k, c.x, 5}, opacity);
            return cv.frameDone();
        };
        frame(1, 1);  // kept at 80 x 40
        ASSERT_FALSE(frame(c.k, c.opacity).empty) << c.what << ": drawn scaled";

        SDL_Surface* want =
            SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(want);
        ASSERT_NE(r, nullptr);
        SDL_FillRect(want, nullptr, SDL_MapRGB(want->format, backdrop.r, backdrop.g, backdrop.b));
        SDL_RenderSetScale(r, 2, 2);
        SDL_Surface* raster = plat::rasterizePicture(kFile, 80, 40);
        ASSERT_NE(raster, nullptr);
        SDL_Texture* tex = SDL_CreateTextureFromSurface(r, raster);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(c.opacity * 255)));
        const SDL_FRect to{c.x, 5, 40 * c.k, 20 * c.k};
        SDL_RenderCopyF(r, tex, nullptr, &to);
        SDL_RenderFlush(r);
        int worst = 0, apart = 0, inked = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint32_t a = t.pixel(x, y), b = rgbaAt(want, x, y);
                int most = 0;
                for (int sh = 8; sh < 32; sh += 8)
                    most = std::max(most, std::abs(static_cast<int>((a >> sh) & 255) -
                                                   static_cast<int>((b >> sh) & 255)));
                worst = std::max(worst, most);
                apart += most > 0;
                inked += b != rgbaAt(want, 0, 0);
            }
        EXPECT_GT(inked, 1000) << c.what << ": the fixture draws the picture";
        EXPECT_LE(worst, 3) << c.what << " (" << apart << " pixels apart)";
        SDL_DestroyTexture(tex);
        SDL_FreeSurface(raster);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(want);
    }
}

// Through the stage: a clip that grows by a tween ends sharp without any other change, as
// the stage draws the scaled picture's area once more by itself.
TEST_F(Game, TheStageDrawsAScaledPictureAgainOnceItRests) {
    plat::Library lib;
    plat::ClipDef root;
    root.name = "root";
    root.placements.push_back({.name = "pic", .def = "Pic", .x = 10, .y = 10});
    lib.add(std::move(root));
    plat::ClipDef pic;
    pic.name = "Pic";
    pic.art.push_back({1, 1, {game::art::picture("test/halves", 0, 0, 80, 40)}});
    lib.add(std::move(pic));
    plat::Stage st(lib, "root", 200, 120);
    st.pictures = &testBook();
    st.start();
    plat::OffscreenTarget t(200, 120);
    plat::SdlCanvas& cv = t.canvas();
    cv.setStill(false);
    cv.setRetained(true);
    st.render(cv);
    st.tween(*st.find("pic"), 0.3, {{plat::Prop::ScaleX, 2}, {plat::Prop::ScaleY, 2}}, {},
             plat::Ease::Linear);
    int scaled = 0;
    for (int i = 0; i < 30 && st.tweenCount() > 0; ++i) {
        st.advanceMs(1000.0 / 30);
        st.render(cv);
        scaled += st.dirty;
    }
    ASSERT_EQ(st.tweenCount(), 0u);
    EXPECT_GE(scaled, 8) << "every frame of the growth drew it scaled and asked for another";
    // Nothing moves any more; the frames the stage asked for by itself sharpen it.
    for (int i = 0; i < 3 && st.dirty; ++i) st.render(cv);
    EXPECT_FALSE(st.dirty);
    EXPECT_TRUE(cv.pictureCache().has(kHalvesFile, 160, 80, false)) << "at its resting size";
    EXPECT_EQ(cv.pictureCache().rasterised(), 2u) << "at its first and its resting size only";
}

TEST_F(Game, ThePictureCacheStaysWithinItsBudget) {
    plat::OffscreenTarget t(800, 480);
    plat::SdlCanvas& cv = t.canvas();
    cv.usePictures(&testBook());
    const plat::PictureCache& cache = cv.pictureCache();
    // Whole-stage pictures of a new size each frame, as room after room is entered.
    for (int i = 0; i < 20; ++i) {
        plat::drawShape(
            cv, game::art::picture("test/halves", 0, 0, 700.0f + 4.0f * static_cast<float>(i), 470),
            {}, 1);
        cv.frameDone();
        EXPECT_LE(cache.bytes(), plat::PictureCache::kBudgetBytes) << i;
    }
    EXPECT_GE(cache.count(), 2u) << "the budget holds more than one room";
    // What the frame under way draws is never dropped, even past the budget (see-through, so
    // none hides the ones under it).
    for (int i = 0; i < 9; ++i)
        plat::drawShape(
            cv, game::art::picture("test/halves", 0, 0, 790.0f - static_cast<float>(i), 480), {},
            0.5f);
    EXPECT_EQ(cache.count(), 9u);
    EXPECT_GT(cache.bytes(), plat::PictureCache::kBudgetBytes);
    cv.frameDone();
    plat::drawShape(cv, game::art::picture("test/halves", 0, 0, 100, 50), {}, 1);
    EXPECT_LE(cache.bytes(), plat::PictureCache::kBudgetBytes);
}

// Before a picture of a quarter of the target or more is rasterised, pictures drawn in neither
// of the last two frames make room for it, largest first and only as much as it needs (the
// splash under the menu); within the budget a smaller new one drops nothing.
TEST_F(Game, APictureNotDrawnLatelyIsLetGoBeforeALargeOneIsRasterised) {
    struct Case {
        const char* what;
        int newW, newH;
        bool staleKept;
    };
    const Case cases[] = {{"a large new picture", 400, 240, false},
                          {"a small new picture", 100, 60, true}};
    for (const Case& c : cases) {
        plat::OffscreenTarget t(800, 480);
        plat::SdlCanvas& cv = t.canvas();
        cv.usePictures(&testBook());
        const plat::PictureCache& cache = cv.pictureCache();
        // See-through, so none hides another.
        auto draw = [&cv](float x, float y, float w, float h) {
            plat::drawShape(cv, game::art::picture("test/halves", x, y, w, h), {}, 0.5f);
        };
        draw(0, 0, 360, 300);  // more than the large new one needs
        draw(700, 0, 60, 40);
        draw(400, 0, 200, 100);
        cv.frameDone();
        draw(400, 0, 200, 100);  // the only one drawn in the last frame
        cv.frameDone();
        draw(0, 300, static_cast<float>(c.newW), static_cast<float>(c.newH));
        EXPECT_EQ(cache.has(kHalvesFile, 360, 300, false), c.staleKept) << c.what;
        EXPECT_TRUE(cache.has(kHalvesFile, 60, 40, false))
            << c.what << ": the largest was room enough";
        EXPECT_TRUE(cache.has(kHalvesFile, 200, 100, false))
            << c.what << ": drawn in the last frame";
        EXPECT_TRUE(cache.has(kHalvesFile, c.newW, c.newH, false)) << c.what;
        EXPECT_LE(cache.bytes(), plat::PictureCache::kBudgetBytes) << c.what;
    }
}

// A picture keeps only its inked part; drawn at rest it lands pixel for pixel where the whole
// picture would, mirrored, at twice the stage, or over a backdrop that an opaque picture partly
// hides (the backdrop is then filled only around it). (Mirrored at 2x, SDL's flipping copy is
// a pixel off either way.)
TEST_F(Game, APictureKeptByItsInkDrawsAsTheWholePictureWould) {
    // 40 x 20 with a clear margin around a soft-edged green patch; and a fully opaque one.
    static constexpr std::string_view kPatch =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" width="40" height="20">)"
        R"(<ellipse cx="22" cy="11" rx="9.3" ry="5.6" fill="#20c040" fill-opacity="0.8"/></svg>)";
    static constexpr std::string_view kSolid =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" width="40" height="20">)"
        R"(<rect width="40" height="20" fill="#d08020"/><circle cx="9" cy="9" r="4.5" fill="#203080"/></svg>)";
    static constexpr PictureFile kFiles[] = {{"test/patch", kPatch, 40, 20},
                                             {"test/solid", kSolid, 40, 20}};
    static const plat::PictureTable book{std::span<const PictureFile>(kFiles)};
    struct Case {
        const char* what;
        const char* name;
        float scale;
        bool mirrored;
    };
    const Case cases[] = {{"inked part", "test/patch", 1, false},
                          {"inked part at 2x", "test/patch", 2, false},
                          {"inked part mirrored", "test/patch", 1, true},
                          {"opaque over the backdrop", "test/solid", 1, false},
                          {"opaque over the backdrop at 2x", "test/solid", 2, false}};
    const plat::Color backdrop{60, 70, 80, 255};
    for (const Case& c : cases) {
        const PictureFile& file = *book.find(c.name);
        plat::OffscreenTarget t(100, 60, c.scale);
        plat::SdlCanvas& cv = t.canvas();
        cv.usePictures(&book);
        cv.clear({0, 0, 0, 255});
        plat::drawShape(cv, game::art::rect(0, 0, 100, 60, backdrop), {}, 1);
        const plat::Affine m = c.mirrored ? plat::Affine{-1, 0, 0, 1, 100, 0} : plat::Affine{};
        plat::drawShape(cv, game::art::picture(c.name, 7, 5, 40, 20), m, 1);
        cv.frameDone();
        // The same by hand: the whole picture rasterised and blended over the backdrop.
        const int s = static_cast<int>(c.scale);
        SDL_Surface* whole = plat::rasterizePicture(file, 40 * s, 20 * s);
        ASSERT_NE(whole, nullptr);
        SDL_Surface* want =
            SDL_CreateRGBSurfaceWithFormat(0, 100 * s, 60 * s, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(want, nullptr,
                     SDL_MapRGBA(want->format, backdrop.r, backdrop.g, backdrop.b, 255));
        SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_BLEND);
        if (c.mirrored) {
            // Mirrored about the stage's middle: the box 7..47 lands on 53..93, read backwards.
            SDL_Surface* flipped =
                SDL_CreateRGBSurfaceWithFormat(0, whole->w, whole->h, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < whole->h; ++y)
                for (int x = 0; x < whole->w; ++x)
                    static_cast<uint32_t*>(flipped->pixels)[y * flipped->pitch / 4 + x] =
                        static_cast<uint32_t*>(
                            whole->pixels)[y * whole->pitch / 4 + whole->w - 1 - x];
            SDL_FreeSurface(whole);
            whole = flipped;
            SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_BLEND);
        }
        SDL_Rect at{(c.mirrored ? 53 : 7) * s, 5 * s, 40 * s, 20 * s};
        SDL_BlitSurface(whole, nullptr, want, &at);
        int wrong = 0;
        for (int y = 0; y < 60 * s; ++y)
            for (int x = 0; x < 100 * s; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(static_cast<uint32_t*>(want->pixels)[y * want->pitch / 4 + x],
                            want->format, &r, &g, &b, &a);
                const uint32_t px = t.pixel(x, y);
                const int d =
                    std::max({std::abs(int(px >> 24) - r), std::abs(int(px >> 16 & 255) - g),
                              std::abs(int(px >> 8 & 255) - b)});
                wrong += d > 1;
            }
        EXPECT_EQ(wrong, 0) << c.what;
        SDL_FreeSurface(whole);
        SDL_FreeSurface(want);
        if (std::string_view(c.name) == "test/patch") {
            // Only the inked part is kept: the patch with its one-pixel edge, not the margins.
            EXPECT_LT(cv.pictureCache().bytes(), size_t(40 * s * 20 * s * 4) / 2) << c.what;
        }
    }
}

// A picture's inked part is kept in the loader's own memory, its rows moved up in place: every
// pixel of the part must come through, and the surface must free that memory as its own.
TEST(PictureCache, APartKeptInPlaceHoldsThePixelsItCovers) {
    struct Case {
        const char* what;
        SDL_Rect part;
    };
    const Case cases[] = {{"whole", {0, 0, 7, 5}},
                          {"inner", {2, 1, 3, 3}},
                          {"bottom row", {0, 4, 7, 1}},
                          {"right column", {6, 0, 1, 5}},
                          {"lower right corner", {3, 2, 4, 3}},
                          {"top rows", {0, 0, 7, 2}}};
    auto value = [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x << 8 | y); };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                    value(x, y);
        SDL_Surface* k = plat::keepPart(s, c.part);
        ASSERT_NE(k, nullptr) << c.what;
        EXPECT_EQ(k->w, c.part.w) << c.what;
        EXPECT_EQ(k->h, c.part.h) << c.what;
        EXPECT_EQ(k->format->format, SDL_PIXELFORMAT_ARGB8888) << c.what;
        for (int y = 0; y < k->h; ++y)
            for (int x = 0; x < k->w; ++x)
                EXPECT_EQ(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(k->pixels) +
                                                            y * k->pitch)[x],
                          value(c.part.x + x, c.part.y + y))
                    << c.what << " at " << x << "," << y;
        SDL_FreeSurface(k);
    }
}

// The canvas blends pictures into the target's pixels itself; SDL's own blit is the measure,
// for every source colour, alpha and background, on both 32-bit targets it draws into, in
// runs of every length the four-at-a-time loop splits differently.
// A backdrop under an opaque panel keeps only what shows around it, and every frame still
// looks as if drawn whole: the panel at rest, moved a little (part of the hole shows), gone
// (all of it shows), back again, and growing from its middle (SDL scales it).
TEST_F(Game, APictureHiddenUnderAnOpaqueOneKeepsWhatShowsAndDrawsAsTheWhole) {
    plat::Library lib;
    plat::ClipDef root;
    root.name = "root";
    addRoomAndPanel(lib, root);
    lib.add(std::move(root));

    struct Step {
        const char* what;
        bool shown;
        float x, scale;
    };
    const Step steps[] = {{"at rest", true, 100, 1}, {"at rest again", true, 100, 1},
                          {"moved", true, 104, 1},   {"gone", false, 104, 1},
                          {"back", true, 100, 1},    {"growing", true, 100, 0.5f},
                          {"grown", true, 100, 1},   {"grown, at rest", true, 100, 1}};
    for (float scale : {2.0f, 3.0f}) {
        plat::Stage st(lib, "root", 200, 120);
        st.pictures = &roomBook();
        st.start();
        plat::OffscreenTarget t(200, 120, scale);
        plat::SdlCanvas& cv = t.canvas();
        cv.setStill(false);
        cv.setRetained(true);
        const int w = static_cast<int>(200 * scale), h = static_cast<int>(120 * scale);
        const size_t whole = size_t(w) * size_t(h) * 4, panelBytes = whole * 120 * 70 / (200 * 120);
        for (const Step& s : steps) {
            plat::Clip& p = *st.find("panel");
            p.visible = s.shown;
            p.x = s.x;
            p.scaleX = p.scaleY = s.scale;
            st.noteChanged(p);
            for (int i = 0; i < 3 && st.dirty; ++i) st.render(cv);
            const std::string at = std::string(s.what) + " at " + std::to_string(scale) + "x";
            plat::OffscreenTarget want(200, 120, scale);
            st.render(want.canvas());
            EXPECT_EQ(pixelsApart(t, want, w, h), 0) << at;
            // Let the stage catch up on the kept picture, whose last frame went elsewhere.
            st.noteChanged(p);
            st.render(cv);
            if (std::string_view(s.what).find("rest") != std::string_view::npos) {
                EXPECT_LT(cv.pictureCache().bytes(), whole - panelBytes / 2 + panelBytes) << at;
            }
        }
    }
}

// A black fade at its darkest covers the whole stage: the room drawn under it lets go of all
// its pixels (the old room is not held beside the next one's), and is drawn whole again once
// the fade lightens. A cover that leaves any of the stage, or lets it show through, keeps it.
TEST_F(Game, ARoomUnderAFadeAtItsDarkestLetsGoOfItsPixels) {
    plat::Library lib;
    plat::ClipDef root;
    root.name = "root";
    addRoomAndPanel(lib, root);
    root.placements.push_back({.name = "fade", .def = "Fade"});
    lib.add(std::move(root));
    plat::ClipDef fade;
    fade.name = "Fade";
    fade.art.push_back({1, 1, plat::artOf({game::art::rect(0, 0, 200, 120, {0, 0, 0, 255})})});
    lib.add(std::move(fade));

    struct Step {
        const char* what;
        bool shown;
        float alpha, width;
        bool panel;  // an opaque panel over a third of the room, which holes it
        bool kept;   // the room's pixels still held after the frame
    };
    const Step steps[] = {{"the room", false, 1, 200, false, true},
                          {"black over all of it", true, 1, 200, false, false},
                          {"lightening", true, 0.5f, 200, false, true},
                          {"black again", true, 1, 200, false, false},
                          {"gone", false, 1, 200, false, true},
                          {"black over most of it", true, 1, 190, false, true},
                          {"a panel over the room", false, 1, 200, true, true},
                          {"black over the room with its hole", true, 1, 200, true, false}};
    plat::Stage st(lib, "root", 200, 120);
    st.pictures = &roomBook();
    st.start();
    plat::OffscreenTarget t(200, 120, 2);
    plat::SdlCanvas& cv = t.canvas();
    cv.setStill(false);
    cv.setRetained(true);
    for (const Step& s : steps) {
        plat::Clip& f = *st.find("fade");
        f.visible = s.shown;
        f.alpha = s.alpha;
        f.scaleX = s.width / 200;
        st.noteChanged(f);
        plat::Clip& p = *st.find("panel");
        p.visible = s.panel;
        st.noteChanged(p);
        for (int i = 0; i < 3 && st.dirty; ++i) st.render(cv);
        plat::OffscreenTarget want(200, 120, 2);
        st.render(want.canvas());
        EXPECT_EQ(pixelsApart(t, want, 400, 240), 0) << s.what;
        EXPECT_EQ(cv.pictureCache().bytes() > 0, s.kept) << s.what;
    }
}

// A text line an opaque picture hides is let go at the end of the frame unless it is drawn
// again over it (a clock's last second under the backdrop redrawn behind the new one).
TEST_F(Game, ATextLineHiddenUnderAnOpaquePictureIsLetGo) {
    struct Case {
        const char* what;
        bool covered, drawnAgain;
        float coverX;  // the picture's left edge; the line lies at 20..~70
        size_t kept;
    };
    const Case cases[] = {{"hidden", true, false, 10, 0},
                          {"hidden, then drawn over it", true, true, 10, 1},
                          {"only partly hidden", true, false, 40, 1},
                          {"not hidden", false, false, 10, 1}};
    for (const Case& c : cases) {
        plat::OffscreenTarget t(200, 120, 2);
        plat::SdlCanvas& cv = t.canvas();
        cv.usePictures(&testBook());
        cv.clear({0, 0, 0, 255});
        const plat::TextStyle style{20, false, plat::TextAlign::Left, 0};
        const plat::Affine at{1, 0, 0, 1, 20, 30};
        cv.text("00:05", style, {255, 255, 255, 255}, at, 1);
        ASSERT_EQ(cv.cachedTextLines(), 1u) << c.what;
        if (c.covered)
            plat::drawShape(cv, game::art::picture("test/halves", c.coverX, 20, 160, 80), {}, 1);
        if (c.drawnAgain) cv.text("00:05", style, {255, 255, 255, 255}, at, 1);
        cv.frameDone();
        EXPECT_EQ(cv.cachedTextLines(), c.kept) << c.what;
    }
}

TEST(PictureBlend, MatchesSdlsBlitForEveryColourAlphaAndBackground) {
    struct Case {
        const char* what;
        Uint32 format;
        int step;  // source values tried: every step-th
    };
    const Case cases[] = {{"onto ARGB8888", SDL_PIXELFORMAT_ARGB8888, 1},
                          {"onto RGB888 (a window)", SDL_PIXELFORMAT_RGB888, 7}};
    // Every alpha over every background, neighbours of different alphas side by side.
    constexpr int kW = 256, kH = 256;
    for (const Case& c : cases) {
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, c.format);
        ASSERT_TRUE(src && want);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        std::vector<uint32_t> got(kW * kH), back(kW * kH);
        long wrong = 0;
        for (uint32_t v = 0; v < 256; v += static_cast<uint32_t>(c.step)) {
            auto* s = static_cast<uint32_t*>(src->pixels);
            auto* w = static_cast<uint32_t*>(want->pixels);
            for (uint32_t y = 0; y < kH; ++y)
                for (uint32_t x = 0; x < kW; ++x) {
                    s[y * kW + x] =
                        ((y + x * 37) & 255) << 24 | v << 16 | (255 - v) << 8 | (v ^ 0x5a);
                    back[y * kW + x] = x << 24 | x << 16 | (255 - x) << 8 | (x ^ 0xa5);
                }
            std::memcpy(w, back.data(), back.size() * 4);
            got = back;
            SDL_BlitSurface(src, nullptr, want, nullptr);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW;) {
                    const int run = std::min(kW - x, 1 + (x + y) % 11);
                    plat::blendOver(&got[y * kW + x], &s[y * kW + x], run);
                    x += run;
                }
            // A window's picture has no alpha: only the colour counts there.
            const uint32_t mask = c.format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
            for (int i = 0; i < kW * kH; ++i) {
                if (((got[i] ^ w[i]) & mask) == 0) continue;
                if (wrong++ < 3)
                    ADD_FAILURE() << c.what << ": source " << std::hex << s[i] << " over "
                                  << back[i] << " gives " << got[i] << ", SDL " << w[i];
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
        SDL_FreeSurface(src);
        SDL_FreeSurface(want);
    }
}

// Drawn straight into the target's pixels, a picture leaves exactly what SDL's renderer
// leaves when it copies the same texture itself: clipped, partly off the target, over a
// backdrop of other pictures, at the stage's scale and at twice it.
TEST_F(Game, APictureDrawnIntoThePixelsIsWhatSdlWouldDraw) {
    static constexpr std::string_view kSoft =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" width="40" height="20">)svg"
        R"svg(<defs><radialGradient id="g"><stop offset="0" stop-color="#f0e0a0"/>)svg"
        R"svg(<stop offset="1" stop-color="#302010" stop-opacity="0"/></radialGradient></defs>)svg"
        R"svg(<ellipse cx="20" cy="10" rx="19" ry="9.5" fill="url(#g)"/>)svg"
        R"svg(<rect x="3" y="4" width="9" height="7" fill="#4070c0" fill-opacity="0.55"/></svg>)svg";
    static constexpr std::string_view kBack =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 60" width="100" height="60">)svg"
        R"svg(<defs><linearGradient id="b"><stop offset="0" stop-color="#203040"/>)svg"
        R"svg(<stop offset="1" stop-color="#c08060"/></linearGradient></defs>)svg"
        R"svg(<rect width="100" height="60" fill="url(#b)"/></svg>)svg";
    static constexpr PictureFile kFiles[] = {{"test/soft", kSoft, 40, 20},
                                             {"test/back", kBack, 100, 60}};
    static const plat::PictureTable book{std::span<const PictureFile>(kFiles)};
    struct Case {
        const char* what;
        float scale;
        float x, y;
        bool clipped;
    };
    const Case cases[] = {
        {"inside", 1, 31, 17, false},
        {"inside at 2x", 2, 31, 17, false},
        {"off the top left", 1, -13, -7, false},
        {"off the bottom right at 2x", 2, 77, 49, false},
        {"clipped", 1, 20, 15, true},
        {"clipped at 2x", 2, 20.5f, 15.25f, true},
    };
    auto draw = [](plat::SdlCanvas& cv, const Case& c) {
        cv.usePictures(&book);
        cv.clear({0, 0, 0, 255});
        plat::drawShape(cv, game::art::picture("test/back", 0, 0, 100, 60), {}, 1);
        if (c.clipped) cv.pushClip(25.5f, 18, 20, 9.5f);
        for (float i : {0.0f, 1.0f, 2.0f})  // each over the one before
            plat::drawShape(
                cv, game::art::picture("test/soft", c.x + 4.0f * i, c.y + 2.0f * i, 40, 20), {}, 1);
        if (c.clipped) cv.popClip();
        cv.frameDone();
        cv.flushClear();
    };
    for (const Case& c : cases) {
        plat::OffscreenTarget direct(100, 60, c.scale);
        draw(direct.canvas(), c);
        // The same on a software renderer the canvas may not write into itself.
        const int w = static_cast<int>(100 * c.scale), h = static_cast<int>(60 * c.scale);
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
        ASSERT_TRUE(surf && r);
        {
            plat::SdlCanvas cv(r, 100, 60);
            cv.setStill(true);
            if (c.scale != 1) {
                SDL_RenderSetScale(r, c.scale, c.scale);
                cv.setOutputScale(c.scale, c.scale);
            }
            draw(cv, c);
            SDL_RenderFlush(r);
            EXPECT_EQ(pixelsApart(direct, surf, w, h), 0) << c.what;
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surf);
    }
}

// A window's first frame is drawn from rasters of a quarter of the pictures' size, so it
// shows sooner; the frames after it draw the pictures again, rasterised at their own size, until
// they look exactly as they would have without the draft.
TEST_F(Game, TheFirstFrameIsADraftSharpenedInTheNext) {
    auto frame = [](plat::SdlCanvas& cv) {
        cv.clear({0, 0, 0, 255});
        plat::drawShape(cv, game::art::picture("test/halves", 10, 10, 80, 40), {}, 1);
        return cv.frameDone();
    };
    static constexpr std::string_view kLater =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" width="40" height="20">)"
        R"(<rect x="5" y="5" width="30" height="10" fill="#30a050"/></svg>)";
    static constexpr PictureFile kFiles[] = {kHalvesFile, {"test/later", kLater, 40, 20}};
    static const plat::PictureTable book{std::span<const PictureFile>(kFiles)};
    // At the stage's scale and at the window's usual twice that.
    for (const int scale : {1, 2}) {
        const int w = 100 * scale, h = 60 * scale;
        plat::OffscreenTarget plain(100, 60, static_cast<float>(scale)),
            drafted(100, 60, static_cast<float>(scale));
        for (plat::OffscreenTarget* t : {&plain, &drafted}) {
            t->canvas().setStill(false);
            t->canvas().usePictures(&book);
        }
        drafted.canvas().setDraftFirstFrame(true);
        const plat::PictureCache& cache = drafted.canvas().pictureCache();
        EXPECT_TRUE(frame(plain.canvas()).empty) << scale;

        const plat::Bounds again = frame(drafted.canvas());
        ASSERT_FALSE(again.empty) << scale << ": a draft must be drawn again";
        EXPECT_LE(again.x0, 10) << scale;
        EXPECT_GE(again.x1, 90) << scale;
        EXPECT_EQ(cache.bytes(), size_t(20 * scale * 10 * scale * 4))
            << scale << ": only the quarter-size raster was made";
        EXPECT_TRUE(frame(drafted.canvas()).empty) << scale << ": the second frame is sharp";
        EXPECT_EQ(cache.rasterised(), 2u) << scale;
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) wrong += plain.pixel(x, y) != drafted.pixel(x, y);
        EXPECT_EQ(wrong, 0) << scale;
        // Only the first frame is a draft: a picture first drawn later is rasterised as it is.
        plat::drawShape(drafted.canvas(), game::art::picture("test/later", 10, 10, 40, 20), {}, 1);
        EXPECT_TRUE(drafted.canvas().frameDone().empty) << scale;
        EXPECT_EQ(cache.rasterised(), 3u) << scale;
    }
}

TEST(Pictures, ABandedRasterIsTheWholeRasterToAFewLevels) {
    // Edges across every band's seam, a gradient over the whole and a ring, so a band
    // placed a row off or drawn at another scale shows as a wide difference. (A long slanted
    // edge may land a pixel or so apart: the loader steps it down the rows in fixed point,
    // and a band starts its steps afresh.)
    static constexpr std::string_view kBoard =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s" width="400" height="240">)svg"
        R"svg(<defs><radialGradient id="g" cx="50%" cy="45%" r="65%"><stop offset="0" )svg"
        R"svg(stop-color="#4a3826"/><stop offset="1" stop-color="#120d0b"/></radialGradient></defs>)svg"
        R"svg(<rect x="-40" y="-40" width="480" height="320" fill="url(#g)"/>)svg"
        R"svg(<path d="M10 10 H390 V230 H10 Z" fill="none" stroke="#f2d27a" stroke-width="3"/>)svg"
        R"svg(<circle cx="200" cy="120" r="70" fill="none" stroke="#c79a3a" stroke-width="9"/>)svg"
        R"svg(<rect x="30" y="59.5" width="340" height="121" fill="#3070c0" fill-opacity="0.5"/>)svg"
        R"svg(</svg>)svg";
    struct Case {
        const char* what;
        const char* viewBox;
        int w, h;
        bool silhouette;
    };
    const Case cases[] = {
        {"twice its size", "0 0 400 240", 800, 480, false},
        {"a view that does not start at 0", "-20 15 400 240", 800, 480, false},
        {"stretched to another shape", "0 0 400 240", 900, 420, false},
        {"a silhouette", "0 0 400 240", 800, 480, true},
    };
    for (const Case& c : cases) {
        std::string svg(kBoard);
        svg.replace(svg.find("%s"), 2, c.viewBox);
        const PictureFile file{"test/board", svg, 400, 240};
        SDL_Surface* whole = plat::rasterizePicture(file, c.w, c.h, c.silhouette);
        SDL_Surface* banded = plat::rasterizePictureInBands(file, c.w, c.h, c.silhouette);
        ASSERT_TRUE(whole && banded) << c.what;
        ASSERT_EQ(banded->w, c.w) << c.what;
        ASSERT_EQ(banded->h, c.h) << c.what;
        ASSERT_EQ(banded->format->format, Uint32{SDL_PIXELFORMAT_ARGB8888}) << c.what;
        int worst = 0, off = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const auto* p =
                    static_cast<const uint8_t*>(whole->pixels) + y * whole->pitch + x * 4;
                const auto* q =
                    static_cast<const uint8_t*>(banded->pixels) + y * banded->pitch + x * 4;
                int d = 0;
                for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(p[k] - q[k]));
                worst = std::max(worst, d);
                off += d > 0;
            }
        EXPECT_LE(worst, 4) << c.what;
        EXPECT_LT(off, c.w * c.h / 100) << c.what;
        SDL_FreeSurface(whole);
        SDL_FreeSurface(banded);
    }
}

TEST_F(Game, ADraftCopiedIntoThePixelsIsWhatSdlWouldDraw) {
    static constexpr std::string_view kBack =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 60" width="100" height="60">)svg"
        R"svg(<defs><linearGradient id="b"><stop offset="0" stop-color="#203040"/>)svg"
        R"svg(<stop offset="1" stop-color="#c08060"/></linearGradient></defs>)svg"
        R"svg(<rect width="100" height="60" fill="url(#b)"/>)svg"
        R"svg(<circle cx="50" cy="30" r="20" fill="#f2d27a"/></svg>)svg";
    static constexpr std::string_view kSeeThrough =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" width="40" height="20">)svg"
        R"svg(<ellipse cx="20" cy="10" rx="19" ry="9.5" fill="#f0e0a0" fill-opacity="0.6"/></svg>)svg";
    static constexpr PictureFile kFiles[] = {{"test/back", kBack, 100, 60},
                                             {"test/see-through", kSeeThrough, 40, 20}};
    static const plat::PictureTable book{std::span<const PictureFile>(kFiles)};
    struct Case {
        const char* what;
        const char* name;
        float scale;
        float x, y, w, h;
        bool clipped;
    };
    const Case cases[] = {
        {"the whole target", "test/back", 1, 0, 0, 100, 60, false},
        {"the whole target at 2x", "test/back", 2, 0, 0, 100, 60, false},
        {"large enough to be copied in bands", "test/back", 8, 0, 0, 100, 60, false},
        {"on odd pixels at 2x", "test/back", 2, 3.5f, 7.5f, 60, 36, false},
        {"a box of an odd size", "test/back", 1, 3, 5, 61, 37, false},
        {"partly off the target", "test/back", 2, 40, 30, 100, 60, false},
        {"inside a clip", "test/back", 2, 10, 10, 50, 30, true},
        {"across a clip's edge", "test/back", 1, 0, 0, 100, 60, true},
        {"see-through", "test/see-through", 2, 20, 10, 40, 20, false},
    };
    auto draw = [](plat::SdlCanvas& cv, const Case& c) {
        cv.usePictures(&book);
        cv.setStill(false);
        cv.setDraftFirstFrame(true);
        cv.clear({10, 20, 30, 255});
        if (c.clipped) cv.pushClip(5, 5, 70, 45);
        plat::drawShape(cv, game::art::picture(c.name, c.x, c.y, c.w, c.h), {}, 1);
        if (c.clipped) cv.popClip();
        EXPECT_FALSE(cv.frameDone().empty) << c.what << ": a draft is drawn again";
        cv.flushClear();
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(100 * c.scale), h = static_cast<int>(60 * c.scale);
        plat::OffscreenTarget direct(100, 60, c.scale);
        draw(direct.canvas(), c);
        // The same on a software renderer the canvas may not write into itself.
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
        ASSERT_TRUE(surf && r);
        {
            plat::SdlCanvas cv(r, 100, 60);
            if (c.scale != 1) {
                SDL_RenderSetScale(r, c.scale, c.scale);
                cv.setOutputScale(c.scale, c.scale);
            }
            draw(cv, c);
            SDL_RenderFlush(r);
            EXPECT_EQ(pixelsApart(direct, surf, w, h), 0) << c.what;
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surf);
    }
}

// A table given out of order is looked up by name all the same: in name order, where a name
// comes before the longer ones it begins (path order puts "b-c.svg" before "b.svg").
TEST(PictureTableOrder, AnyOrderIsFoundByName) {
    const std::vector<std::string_view> given = {"z", "a/b-c", "a/b", "m/x", "a/a", "a", "a/b-"};
    std::vector<PictureFile> rows;
    for (std::string_view n : given) rows.push_back({n, n, 1, 1});
    for (int turn = 0; turn < 3; ++turn) {
        const plat::PictureTable book{std::span<const PictureFile>(rows)};
        std::vector<std::string_view> names;
        for (const PictureFile& f : book.all()) names.push_back(f.name);
        std::vector<std::string_view> sorted = given;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(names, sorted);
        for (std::string_view n : given) {
            const PictureFile* f = book.find(n);
            ASSERT_NE(f, nullptr) << n;
            EXPECT_EQ(f->svg, n);
        }
        EXPECT_EQ(book.find("a/c"), nullptr);
        EXPECT_EQ(book.find(""), nullptr);
        std::reverse(rows.begin(), rows.end());
        if (turn == 1)
            std::sort(rows.begin(), rows.end(), [](auto& x, auto& y) { return x.name < y.name; });
    }
}
