// The pictures outside the game: every file rasterised alone by the desktop renderer (for the
// comparison with the browser's), and contact sheets of them all for a person to review.
//
//   escape-art --each DIR              DIR/NAME.svg (the embedded text) and DIR/NAME@K.png
//                                      for K = 1, 2 (NAME with its folders, "/" kept)
//   escape-art --sheet DIR [--no-labels] [GROUP...]
//                                      DIR/GROUP-N.png: every picture of the group (folder),
//                                      labelled with its file name (or only numbered)
//   escape-art --locks DIR             DIR/lock-NN-LOOK.png: each lock's face with its inputs,
//                                      and under it every card that shows its code, as the
//                                      game draws them (for the colour-blindness check)
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "backends/sdl/picture_cache.h"
#include "backends/sdl/run_time_libs.h"
#include "backends/sdl/sdl_canvas.h"
#include "game/content/art.h"
#include "game/content/locks.h"
#include "game/puzzles/lock_art.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: escape-art --each DIR\n"
                 "       escape-art --sheet DIR [--no-labels] [GROUP...]\n"
                 "       escape-art --locks DIR\n");
    return 2;
}

// Only what an earlier run wrote goes: pictures since removed must not be compared.
void clearEach(const fs::path& dir) {
    if (!fs::is_directory(dir)) return;
    std::vector<fs::path> old;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (e.is_regular_file() &&
            (e.path().extension() == ".svg" || n.find("@1.png") != std::string::npos ||
             n.find("@2.png") != std::string::npos ||
             n.find("-chromium.png") != std::string::npos || n == "index.json"))
            old.push_back(e.path());
    }
    for (const fs::path& p : old) fs::remove(p);
}

int each(const fs::path& dir) {
    int failed = 0;
    clearEach(dir);
    fs::create_directories(dir);
    std::ofstream index(dir / "index.json");
    index << "{\"scales\": [1, 2], \"pictures\": [";
    bool first = true;
    for (const plat::PictureFile& f : game::art::pictures().all()) {
        index << (first ? "\n  " : ",\n  ") << "{\"name\": \"" << f.name << "\", \"w\": " << f.w
              << ", \"h\": " << f.h << "}";
        first = false;
        const fs::path base = dir / std::string(f.name);
        fs::create_directories(base.parent_path());
        std::ofstream(base.string() + ".svg", std::ios::binary) << f.svg;
        for (int k : {1, 2}) {
            const int w = static_cast<int>(std::lround(f.w * static_cast<float>(k)));
            const int h = static_cast<int>(std::lround(f.h * static_cast<float>(k)));
            SDL_Surface* s = plat::rasterizePicture(f, w, h);
            const std::string png = base.string() + "@" + std::to_string(k) + ".png";
            const plat::ImageCalls* img = plat::imageCalls();
            if (!s || !img || img->SavePNG(s, png.c_str()) != 0) {
                std::fprintf(stderr, "escape-art: %.*s: cannot rasterise (%s)\n",
                             static_cast<int>(f.name.size()), f.name.data(), SDL_GetError());
                ++failed;
            }
            if (s) SDL_FreeSurface(s);
        }
    }
    index << "\n]}\n";
    std::printf("escape-art: %zu pictures in %s\n", game::art::pictures().all().size(),
                dir.string().c_str());
    return failed ? 1 : 0;
}

std::string groupOf(std::string_view name) {
    const size_t slash = name.find('/');
    return std::string(slash == std::string_view::npos ? std::string_view("top")
                                                       : name.substr(0, slash));
}

// One group's sheets: the pictures at one scale (so their sizes compare), on a checkerboard
// that shows what is transparent, each with its file name under it.
int sheets(const fs::path& dir, const std::string& group,
           const std::vector<const plat::PictureFile*>& files, bool labels) {
    float maxW = 1, maxH = 1;
    for (const auto* f : files) {
        maxW = std::max(maxW, f->w);
        maxH = std::max(maxH, f->h);
    }
    // Small pictures (icons) twice their size, large ones (rooms) at half.
    float k = std::min({1.0f, 400.0f / maxW, 300.0f / maxH});
    if (maxW <= 128 && maxH <= 128) k = 2;
    const int pad = 12, label = 22;
    const int cellW = std::max(static_cast<int>(std::ceil(maxW * k)), 150) + pad;
    const int cellH = static_cast<int>(std::ceil(maxH * k)) + label + pad;
    const int cols = std::clamp(1700 / cellW, 1, 10);
    const int rowsPerSheet = std::max(1, 1300 / cellH);
    const int perSheet = cols * rowsPerSheet;
    const int count = static_cast<int>(files.size());
    int written = 0;
    for (int first = 0, page = 1; first < count; first += perSheet, ++page) {
        const int n = std::min(perSheet, count - first);
        const int rows = (n + cols - 1) / cols;
        const int W = cols * cellW + pad, H = rows * cellH + pad;
        plat::OffscreenTarget t(W, H);
        plat::SdlCanvas& cv = t.canvas();
        cv.usePictures(&game::art::pictures());
        cv.clear({56, 56, 60, 255});
        for (int i = 0; i < n; ++i) {
            const plat::PictureFile& f = *files[static_cast<size_t>(first + i)];
            const float x0 = static_cast<float>(pad + (i % cols) * cellW);
            const float y0 = static_cast<float>(pad + (i / cols) * cellH);
            const float pw = f.w * k, ph = f.h * k;
            const float bw = static_cast<float>(cellW - pad), bh = maxH * k;
            const float px = x0 + std::floor((bw - pw) / 2), py = y0 + std::floor((bh - ph) / 2);
            // A checkerboard behind the picture's own box.
            const plat::Paint light{{92, 92, 98, 255}, {0, 0, 0, 0}, 0},
                dark{{72, 72, 78, 255}, {0, 0, 0, 0}, 0};
            for (float cy = 0; cy < ph; cy += 8)
                for (float cx = 0; cx < pw; cx += 8)
                    cv.rect(
                        px + cx, py + cy, std::min(8.0f, pw - cx), std::min(8.0f, ph - cy),
                        (static_cast<int>(cx / 8) + static_cast<int>(cy / 8)) % 2 ? dark : light,
                        {}, 1);
            plat::drawShape(cv, game::art::picture(f.name, 0, 0, f.w, f.h),
                            plat::Affine{k, 0, 0, k, px, py}, 1);
            const std::string text = labels ? std::string(f.name.substr(f.name.find('/') + 1))
                                            : std::to_string(first + i + 1);
            cv.text(text, {14, false, plat::TextAlign::Center, bw}, {235, 235, 235, 255},
                    plat::Affine{1, 0, 0, 1, x0, y0 + bh + 4}, 1);
        }
        const fs::path out = dir / (group + "-" + std::to_string(page) + ".png");
        if (!t.savePng(out.string())) return -1;
        std::printf("%s\n", out.string().c_str());
        ++written;
    }
    return written;
}

int sheet(const fs::path& dir, bool labels, const std::vector<std::string>& only) {
    std::map<std::string, std::vector<const plat::PictureFile*>> groups;
    for (const plat::PictureFile& f : game::art::pictures().all()) {
        std::string g = groupOf(f.name);
        if (only.empty() || std::find(only.begin(), only.end(), g) != only.end())
            groups[g].push_back(&f);
    }
    // Icons get sheets of their own, at twice their size, beside a group's larger pictures.
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        auto& files = it->second;
        auto small = [](const plat::PictureFile* f) { return f->w <= 128 && f->h <= 128; };
        const auto n = std::count_if(files.begin(), files.end(), small);
        if (n == 0 || n == static_cast<long>(files.size())) continue;
        std::vector<const plat::PictureFile*> icons;
        std::copy_if(files.begin(), files.end(), std::back_inserter(icons), small);
        std::erase_if(files, small);
        it = groups.emplace_hint(std::next(it), it->first + "-icons", std::move(icons));
    }
    if (groups.empty()) {
        std::fprintf(stderr, "escape-art: no pictures to put on a sheet\n");
        return 1;
    }
    fs::create_directories(dir);
    for (const auto& [g, files] : groups)
        if (sheets(dir, g, files, labels) < 0) return 1;
    return 0;
}

// The face waits with its inputs as a player first sees them (dials at 1); the cards follow,
// each as large as the game draws it; all at twice the stage, to look at the marks closely.
int locks(const fs::path& dir) {
    constexpr float kW = 600, kFaceH = 320, kCardH = 170;
    fs::create_directories(dir);
    for (const game::LockRow& r : game::lockTable()) {
        std::vector<const game::LockClue*> cards;
        for (const game::LockClue& c : game::lockClues())
            if (c.puzzle == r.puzzle) cards.push_back(&c);
        float h = kFaceH;
        for (const auto* c : cards) h += kCardH * std::max(1.0f, c->scale);
        constexpr float kScale = 2;
        plat::OffscreenTarget t(static_cast<int>(kW * kScale), static_cast<int>(h * kScale));
        plat::SdlCanvas& cv = t.canvas();
        cv.usePictures(&game::art::pictures());
        cv.clear({120, 120, 124, 255});
        plat::Art a = game::lockBodyArt(r, 1);
        const int inputs = r.dials() ? static_cast<int>(r.solution.size()) : r.buttons;
        for (int k = 1; k <= inputs; ++k) {
            plat::Art in = r.dials() ? game::dialFace(r, k, 1, 1) : game::buttonFace(r, k, 1);
            const plat::Vec2 at = game::lockInputPos(r, k);
            game::shiftArt(in, at.x, at.y);
            a.insert(a.end(), in.begin(), in.end());
        }
        game::shiftArt(a, kW / 2, kFaceH / 2);
        float y = kFaceH;
        for (const auto* c : cards) {
            const float ch = kCardH * std::max(1.0f, c->scale);
            plat::Art card = game::lockSolutionArt(r, kW / 2 + 20, y + ch / 2, c->scale, c->dial);
            a.insert(a.end(), card.begin(), card.end());
            y += ch;
        }
        for (const plat::Shape& s : a)
            plat::drawShape(cv, s, plat::Affine{kScale, 0, 0, kScale, 0, 0}, 1);
        std::string look(r.look.face);
        look = look.substr(look.find('/') + 1);
        if (look.size() > 5 && look.ends_with("-face")) look.resize(look.size() - 5);
        char num[8];
        std::snprintf(num, sizeof num, "%02d", r.puzzle);
        const fs::path out = dir / ("lock-" + std::string(num) + "-" + look + ".png");
        if (!t.savePng(out.string())) return 1;
        std::printf("%s\n", out.string().c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return usage();
    // No window: the pictures are drawn in memory.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (args[0] == "--each" && args.size() == 2) return each(args[1]);
    if (args[0] == "--locks" && args.size() == 2) return locks(args[1]);
    if (args[0] == "--sheet") {
        bool labels = true;
        std::vector<std::string> only;
        for (size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--no-labels")
                labels = false;
            else
                only.push_back(args[i]);
        }
        return sheet(args[1], labels, only);
    }
    return usage();
}
