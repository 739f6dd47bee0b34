#include "backends/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include "backends/sdl/blend.h"
#include "backends/sdl/run_time_libs.h"

namespace plat {

namespace {

constexpr int kMaxTextPx = 512;
// Every size a tween passes through opens a font; past this many, start over.
constexpr size_t kFontLimit = 32;

// SDL_ttf must stay initialised while any canvas holds fonts, and several canvases (the
// window and a screenshot) can live at once.
std::mutex ttfMutex;
int ttfUsers = 0;

const TtfCalls* acquireTtf() {
    const TtfCalls* t = ttfCalls();
    if (!t) return nullptr;
    std::lock_guard<std::mutex> lock(ttfMutex);
    if (ttfUsers == 0 && t->Init() != 0) {
        std::cerr << "canvas: cannot start SDL_ttf (" << TTF_GetError() << "), text is not drawn\n";
        return nullptr;
    }
    ++ttfUsers;
    return t;
}

void releaseTtf(const TtfCalls* t) {
    std::lock_guard<std::mutex> lock(ttfMutex);
    if (--ttfUsers == 0) t->Quit();
}

// The two faces opened ahead on a thread of their own (SdlCanvas::openFontsAhead), regular
// and bold, until a canvas takes them. While they are being opened no other call may go
// into SDL_ttf, so a canvas that wants a font waits for them first.
struct FacesAhead {
    std::mutex mutex;
    std::condition_variable opened;
    bool opening = false;
    const TtfCalls* ttf = nullptr;  // held (one share of SDL_ttf) while a face is left
    TTF_Font* face[2] = {nullptr, nullptr};
    int taken = 0;
};
FacesAhead ahead;

std::string boldFontPath() {
    std::string regular = ESCAPE_FONT_PATH;
    auto slash = regular.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : regular.substr(0, slash + 1);
    return dir + "DejaVuSans-Bold.ttf";
}

float maxScale(const Affine& m) {
    return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

SDL_FPoint fpoint(Vec2 p) {
    return {p.x, p.y};
}

}  // namespace

Vec2 windowToStage(Vec2 windowPt, int winW, int winH, int stageW, int stageH) {
    if (winW <= 0 || winH <= 0) return windowPt;
    return {windowPt.x * static_cast<float>(stageW) / static_cast<float>(winW),
            windowPt.y * static_cast<float>(stageH) / static_cast<float>(winH)};
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, int stageW, int stageH)
    : renderer_(nullptr), stageW_(stageW), stageH_(stageH) {
    setRenderer(renderer);
}

const TtfCalls* SdlCanvas::ttf() {
    // Started at the first text, not with the canvas: the window's canvas is made while the
    // libraries are still being opened ahead, and would wait for them.
    if (!ttfTried_) {
        ttfTried_ = true;
        ttf_ = acquireTtf();
    }
    return ttf_;
}

void SdlCanvas::openFontsAhead() {
    {
        std::lock_guard<std::mutex> lock(ahead.mutex);
        if (ahead.opening || ahead.ttf) return;
        ahead.opening = true;
    }
    auto open = [] {
        // The image library first: the first frame's pictures come before its text.
        imageCalls();
        const TtfCalls* t = acquireTtf();
        TTF_Font* face[2] = {nullptr, nullptr};
        if (t) {
            // Opened at any size: set to the size wanted later, a face draws as one opened
            // at that size. A line measured once has the shaper read the face's tables.
            constexpr int kAnySize = 24;
            face[0] = t->OpenFont(ESCAPE_FONT_PATH, kAnySize);
            face[1] = t->OpenFont(boldFontPath().c_str(), kAnySize);
            for (TTF_Font* f : face) {
                int w = 0, h = 0;
                if (f) t->SizeUTF8(f, "Ag", &w, &h);
            }
        }
        std::lock_guard<std::mutex> lock(ahead.mutex);
        ahead.opening = false;
        if (t && !face[0] && !face[1]) releaseTtf(t);
        ahead.ttf = face[0] || face[1] ? t : nullptr;
        ahead.face[0] = face[0];
        ahead.face[1] = face[1];
        ahead.opened.notify_all();
    };
    try {
        std::thread(open).detach();
    } catch (const std::system_error&) {
        open();
    }
}

int SdlCanvas::fontsTakenAhead() {
    std::lock_guard<std::mutex> lock(ahead.mutex);
    return ahead.taken;
}

void SdlCanvas::setRenderer(SDL_Renderer* renderer) {
    dropTextLines();
    clips_.clear();
    clippedAway_ = false;
    pixels_ = nullptr;
    renderer_ = renderer;
    pictureCache_.setRenderer(renderer);
    software_ = false;
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlCanvas::~SdlCanvas() {
    dropTextLines();
    for (auto& [key, f] : fonts_)
        if (f) ttf_->CloseFont(f);
    if (ttf_) releaseTtf(ttf_);
}

void SdlCanvas::dropTextLines() {
    hasPicture_ = false;
    for (Line& l : lru_) SDL_DestroyTexture(l.texture);
    lru_.clear();
    textBytes_ = 0;
    byKey_.clear();
    dropShapes();
    pictureCache_.clear();
}

void SdlCanvas::dropShapes() {
    for (auto& [key, k] : shapes_)
        if (k.texture) SDL_DestroyTexture(k.texture);
    shapes_.clear();
}

size_t SdlCanvas::cachedShapes() const {
    size_t n = 0;
    for (const auto& [key, k] : shapes_) n += k.texture != nullptr;
    return n;
}

void SdlCanvas::setOutputScale(float sx, float sy) {
    outScaleX_ = sx > 0 ? sx : 1;
    outScaleY_ = sy > 0 ? sy : 1;
}

void SdlCanvas::clear(Color c) {
    clearPending_ = true;
    clearColor_ = c;
    hasPicture_ = true;  // a whole frame starts here
}

void SdlCanvas::flushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    const Color c = clearColor_;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlCanvas::flushClearAround(const SDL_Rect& cover) {
    if (!clearPending_) return;
    int tw = 0, th = 0;
    if (SDL_GetRendererOutputSize(renderer_, &tw, &th) != 0 || cover.x > 0 || cover.y > 0) {
        flushClear();
        return;
    }
    SDL_Rect whole{0, 0, tw, th}, inside;
    if (!SDL_IntersectRect(&cover, &whole, &inside)) {
        flushClear();
        return;
    }
    clearPending_ = false;
    // What the cover leaves of the target: a band below it and one to its right.
    const SDL_Rect rest[2] = {
        {0, inside.y + inside.h, tw, th - inside.y - inside.h},
        {inside.x + inside.w, 0, tw - inside.x - inside.w, inside.y + inside.h}};
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const Color c = clearColor_;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& r : rest) {
        if (r.w <= 0 || r.h <= 0) continue;
        // Whole output pixels through the render scale, which truncates.
        const SDL_FRect f{
            (static_cast<float>(r.x) + 0.25f) / sx, (static_cast<float>(r.y) + 0.25f) / sy,
            (static_cast<float>(r.w) + 0.25f) / sx, (static_cast<float>(r.h) + 0.25f) / sy};
        SDL_RenderFillRectF(renderer_, &f);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::triangles(const std::vector<Vertex>& verts) {
    if (capture_) {
        capture_->insert(capture_->end(), verts.begin(), verts.end());
        return;
    }
    if (clippedAway_) return;
    size_t n = verts.size() - verts.size() % 3;
    if (n == 0) return;
    flushClear();
    scratch_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vertex& v = verts[i];
        scratch_[i] = {fpoint(v.pos), {v.color.r, v.color.g, v.color.b, v.color.a}, {0, 0}};
    }
    SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), static_cast<int>(n), nullptr, 0);
}

// A box of stage coordinates, x0 < x1 and y0 < y1, filled as a triangle pair would be.
void SdlCanvas::fillBox(float x0, float y0, float x1, float y1, Color c) {
    if (pixels_ && c.a < 255) return blendBox(x0, y0, x1, y1, c);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // Blending an opaque colour gives the colour itself; without blending the software
    // renderer fills whole rows at once instead of mixing every pixel. (A GPU blends for
    // free, and one more blend state would cost it a pipeline at the first frame.)
    bool solid = software_ && c.a == 255;
    if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRectF(renderer_, &r);
    if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::drawDirectlyInto(SDL_Surface* pixels) {
    // With or without alpha: a window's surface has none, and blending leaves that byte be.
    const bool ours = pixels && (pixels->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                                 pixels->format->format == SDL_PIXELFORMAT_RGB888);
    pixels_ = ours && software_ ? pixels : nullptr;
}

bool SdlCanvas::drawableArea(SDL_Rect* area) const {
    *area = SDL_Rect{0, 0, pixels_->w, pixels_->h};
    if (clips_.empty()) return true;
    // The clip as applyClip gives it to SDL in whole stage units, then as SDL scales it:
    // corner and size each scaled and truncated.
    const Clip& k = clips_.back();
    const double kx0 = std::floor(k.x0), ky0 = std::floor(k.y0);
    const double kx1 = std::ceil(k.x1), ky1 = std::ceil(k.y1);
    const double sx = outScaleX_, sy = outScaleY_;
    SDL_Rect clip{static_cast<int>(kx0 * sx), static_cast<int>(ky0 * sy),
                  static_cast<int>((kx1 - kx0) * sx), static_cast<int>((ky1 - ky0) * sy)};
    return SDL_IntersectRect(area, &clip, area) == SDL_TRUE;
}

bool SdlCanvas::blitDirect(SDL_Texture* tex, int x, int y, bool opaque) {
    void* texels = nullptr;
    int texPitch = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return false;
    SDL_Rect bounds;
    if (!drawableArea(&bounds)) return true;
    SDL_Rect to{x, y, tw, th}, box;
    if (!SDL_IntersectRect(&to, &bounds, &box)) return true;
    SDL_RenderFlush(renderer_);
    if (SDL_LockTexture(tex, nullptr, &texels, &texPitch) != 0) return false;
    const bool done = blendInto(texels, texPitch, box, x, y, opaque);
    SDL_UnlockTexture(tex);
    return done;
}

bool SdlCanvas::blitDirect(SDL_Surface* s, int x, int y, bool opaque) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
    SDL_Rect bounds;
    if (!drawableArea(&bounds)) return true;
    SDL_Rect to{x, y, s->w, s->h}, box;
    if (!SDL_IntersectRect(&to, &bounds, &box)) return true;
    SDL_RenderFlush(renderer_);
    return blendInto(s->pixels, s->pitch, box, x, y, opaque);
}

bool SdlCanvas::blendInto(const void* pixels, int fromPitch, SDL_Rect box, int x, int y,
                          bool opaque) {
    if (SDL_MUSTLOCK(pixels_) && SDL_LockSurface(pixels_) != 0) return false;
    const int pitch = pixels_->pitch, bw = box.w;
    auto* base = static_cast<uint8_t*>(pixels_->pixels);
    const auto* from = static_cast<const uint8_t*>(pixels);
    for (int row = box.y; row < box.y + box.h; ++row) {
        uint32_t* d =
            reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(row) * pitch) + box.x;
        const auto* src =
            reinterpret_cast<const uint32_t*>(from + static_cast<ptrdiff_t>(row - y) * fromPitch) +
            (box.x - x);
        if (opaque) {
            std::memcpy(d, src, static_cast<size_t>(bw) * 4);
            continue;
        }
        blendOver(d, src, bw);
    }
    if (SDL_MUSTLOCK(pixels_)) SDL_UnlockSurface(pixels_);
    return true;
}

void SdlCanvas::spreadInto(const SDL_Surface* s, const SDL_Rect& to, int k) {
    const int pitch = pixels_->pitch;
    auto* base = static_cast<uint8_t*>(pixels_->pixels);
    const size_t rowBytes = static_cast<size_t>(s->w) * static_cast<size_t>(k) * 4;
    // Rows of the picture, each spread over k rows of the target.
    auto rows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
            auto* d =
                reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(to.y + k * y) * pitch) +
                to.x;
            for (int x = 0; x < s->w; ++x)
                for (int i = 0; i < k; ++i) d[k * x + i] = src[x];
            for (int i = 1; i < k; ++i)
                std::memcpy(reinterpret_cast<uint8_t*>(d) + static_cast<ptrdiff_t>(i) * pitch, d,
                            rowBytes);
        }
    };
    // The target's pages are touched here for the first time, each a fault into the system:
    // in bands of rows on threads of their own, those are taken side by side.
    constexpr long kMinBandPixels = 64L * 1024L;
    const int n = bandsFor(s->w * k * k, s->h, kMinBandPixels);
    inBands(n, [&](int i) { rows(s->h * i / n, s->h * (i + 1) / n); });
}

// What SDL's software renderer does for a translucent filled rectangle, pixel for pixel,
// without its per-pixel format handling: the same corners, clip and rounding.
void SdlCanvas::blendBox(float x0, float y0, float x1, float y1, Color c) {
    SDL_RenderFlush(renderer_);
    // The corners and size as SDL takes them from a float rectangle through its render scale;
    // never less than a pixel.
    const float sx = outScaleX_, sy = outScaleY_;
    SDL_Rect r{static_cast<int>(x0 * sx), static_cast<int>(y0 * sy),
               std::max(static_cast<int>((x1 - x0) * sx), 1),
               std::max(static_cast<int>((y1 - y0) * sy), 1)};
    SDL_Rect bounds;
    if (!drawableArea(&bounds)) return;
    SDL_Rect box;
    if (!SDL_IntersectRect(&r, &bounds, &box)) return;
    const uint32_t inva = 255u - c.a;
    // The colour already weighted by its alpha, added to what is left of the picture
    // beneath; no channel can carry into the next, as each sum stays within 255.
    const uint32_t add = static_cast<uint32_t>(c.a) << 24 |
                         static_cast<uint32_t>(c.r * c.a / 255) << 16 |
                         static_cast<uint32_t>(c.g * c.a / 255) << 8 | (c.b * c.a / 255u);
    // Two channels at a time in 16-bit lanes; v / 255 for v up to 255 * 255 is
    // (v + 1 + (v >> 8)) >> 8.
    auto scaled = [inva](uint32_t two) {
        uint32_t v = two * inva;
        return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    if (SDL_MUSTLOCK(pixels_) && SDL_LockSurface(pixels_) != 0) return;
    // Locals, so the compiler knows the stores cannot change them and vectorises the rows.
    const int bx = box.x, by = box.y, bw = box.w, bh = box.h, pitch = pixels_->pitch;
    auto* base = static_cast<uint8_t*>(pixels_->pixels);
    for (int y = by; y < by + bh; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * pitch) + bx;
        for (int x = 0; x < bw; ++x) {
            uint32_t d = row[x];
            row[x] = (scaled((d >> 8) & 0x00FF00FFu) << 8 | scaled(d & 0x00FF00FFu)) + add;
        }
    }
    if (SDL_MUSTLOCK(pixels_)) SDL_UnlockSurface(pixels_);
}

void SdlCanvas::rect(float x, float y, float w, float h, const Paint& p, const Affine& m,
                     float opacity) {
    if (clippedAway_) return;
    const bool unscaled = outScaleX_ == 1 && outScaleY_ == 1;
    if (m.b != 0 || m.c != 0) {
        flushClear();
        return Canvas::rect(x, y, w, h, p, m, opacity);
    }
    Vec2 a = m.apply({x, y}), b = m.apply({x + w, y + h});
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    auto faded = [&](Color c) {
        c.a = static_cast<uint8_t>(
            std::clamp(std::lround(static_cast<float>(c.a) * opacity), 0L, 255L));
        return c;
    };
    Color fill = faded(p.fill), stroke = faded(p.stroke);
    float hx = 0, hy = 0;  // half the outline's width on each axis, in stage units
    bool band = false;     // the outline can be drawn as four rectangles
    if (stroke.a > 0 && p.strokeW > 0) {
        // As wide as the tessellated outline: never thinner than one stage pixel.
        float sc = std::max(std::fabs(m.a), std::fabs(m.d));
        float half = (sc > 0 ? std::max(p.strokeW, 1.0f / sc) : p.strokeW) * 0.5f;
        hx = half * std::fabs(m.a);
        hy = half * std::fabs(m.d);
        // The mitred band is a frame only while its inner edge encloses something; a
        // thicker outline overlaps itself, as its triangles show.
        band = x1 - hx > x0 + hx && y1 - hy > y0 + hy;
        // The software rasteriser snaps the mitred corners of a band whose edges fall
        // between output pixels its own way: only bands on whole output pixels are sure to
        // match (widths 1 and 3 on whole stage units are, at twice the stage's scale).
        // Translucent ones blend their slanted triangles with other rounding than
        // rectangles (by one in 255): at the stage's own scale (the screenshots) they stay
        // triangles; scaled, they are blended as boxes, the same pixels covered, each once.
        if (software_ && stroke.a < 255 && (unscaled || !pixels_)) band = false;
        if (software_) {
            auto whole = [](float v) { return v == std::floor(v); };
            for (float v : {x0 - hx, x0 + hx, x1 - hx, x1 + hx})
                band = band && whole(v * outScaleX_);
            for (float v : {y0 - hy, y0 + hy, y1 - hy, y1 + hy})
                band = band && whole(v * outScaleY_);
        }
    }
    // Nothing of it on the picture or in the clip: nothing to draw.
    {
        float px0 = 0, py0 = 0, px1 = static_cast<float>(stageW_),
              py1 = static_cast<float>(stageH_);
        if (!clips_.empty()) {
            const Clip& k = clips_.back();
            px0 = std::max(px0, std::floor(k.x0));
            py0 = std::max(py0, std::floor(k.y0));
            px1 = std::min(px1, std::ceil(k.x1));
            py1 = std::min(py1, std::ceil(k.y1));
        }
        // A pixel of slack either way: the rasteriser snaps to whole pixels.
        if (x1 + hx < px0 - 1 || y1 + hy < py0 - 1 || x0 - hx > px1 + 1 || y0 - hy > py1 + 1)
            return;
        // An opaque fill over the whole picture is a clear in its colour: owed like one, so
        // an opaque picture drawn over it next is not filled under first.
        if (clips_.empty() && fill.a == 255 && x0 <= 0 && y0 <= 0 &&
            x1 >= static_cast<float>(stageW_) && y1 >= static_cast<float>(stageH_)) {
            if (!(hx > 0)) {
                clearPending_ = true;
                clearColor_ = fill;
                coveredWhole();
                return;
            }
            clearPending_ = false;
        }
    }
    flushClear();
    if (fill.a > 0 && x1 > x0 && y1 > y0) fillBox(x0, y0, x1, y1, fill);
    if (!(hx > 0)) return;
    if (!band) {
        // The fill is drawn; the outline alone goes through the triangles.
        Canvas::rect(x, y, w, h, Paint{{0, 0, 0, 0}, p.stroke, p.strokeW}, m, opacity);
    } else {
        float ox0 = x0 - hx, oy0 = y0 - hy, ox1 = x1 + hx, oy1 = y1 + hy;
        float ix0 = x0 + hx, iy0 = y0 + hy, ix1 = x1 - hx, iy1 = y1 - hy;
        fillBox(ox0, oy0, ox1, iy0, stroke);  // top, full width
        fillBox(ox0, iy1, ox1, oy1, stroke);  // bottom, full width
        fillBox(ox0, iy0, ix0, iy1, stroke);  // left, between them
        fillBox(ix1, iy0, ox1, iy1, stroke);  // right
    }
}

namespace {

template <class T>
void putBytes(std::string& key, const T& v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Everything that decides a shape's pixels: its geometry, its paint and its exact place.
std::string shapeKey(char kind, std::span<const float> geometry, std::span<const Vec2> pts,
                     const Paint& p, const Affine& m) {
    std::string key(1, kind);
    key.reserve(1 + 4 * geometry.size() + 8 * pts.size() + 40);
    for (float f : geometry) putBytes(key, f);
    for (Vec2 v : pts) putBytes(key, v);
    putBytes(key, p.fill);
    putBytes(key, p.stroke);
    putBytes(key, p.strokeW);
    putBytes(key, m);
    return key;
}

bool opaqueOrNone(Color c) {
    return c.a == 0 || c.a == 255;
}

// Past this a kept texture would cost as much to copy as its triangles cost to draw.
constexpr int kMaxKeptPixels = 256 * 256;

}  // namespace

// Is the whole shape, its local bounds grown by pad, outside the picture or the clip?
bool SdlCanvas::offPicture(const Bounds& local, float pad, const Affine& m) const {
    if (local.empty) return false;
    Bounds b;
    for (Vec2 q : {Vec2{local.x0 - pad, local.y0 - pad}, Vec2{local.x1 + pad, local.y0 - pad},
                   Vec2{local.x0 - pad, local.y1 + pad}, Vec2{local.x1 + pad, local.y1 + pad}})
        b.add(m.apply(q));
    float x0 = 0, y0 = 0, x1 = static_cast<float>(stageW_), y1 = static_cast<float>(stageH_);
    if (!clips_.empty()) {
        const Clip& c = clips_.back();
        x0 = std::max(x0, std::floor(c.x0));
        y0 = std::max(y0, std::floor(c.y0));
        x1 = std::min(x1, std::ceil(c.x1));
        y1 = std::min(y1, std::ceil(c.y1));
    }
    // A pixel of slack either way: the rasteriser snaps vertices to whole pixels.
    return b.x1 < x0 - 1 || b.y1 < y0 - 1 || b.x0 > x1 + 1 || b.y0 > y1 + 1;
}

template <class Draw>
bool SdlCanvas::drawKept(const std::string& key, Draw&& draw) {
    auto it = shapes_.find(key);
    if (it == shapes_.end()) {
        if (shapes_.size() >= kShapeCacheLimit) dropShapes();
        it = shapes_.emplace(key, KeptShape{}).first;
    }
    KeptShape& k = it->second;
    if (k.texture) {
        SDL_RenderCopy(renderer_, k.texture, nullptr, &k.dst);
        return true;
    }
    // A shape seen once may be moving (a tween passes through every place once).
    if (!k.keep || ++k.seen < 2) return false;
    std::vector<Vertex> verts;
    capture_ = &verts;
    draw();
    capture_ = nullptr;
    k.keep = false;
    if (verts.empty()) return true;
    Bounds b;
    for (const Vertex& v : verts) b.add(v.pos);
    // Negative coordinates are truncated towards zero, so only a shape wholly on the
    // positive side looks the same moved by whole pixels into its own texture.
    int x0 = static_cast<int>(std::floor(b.x0)), y0 = static_cast<int>(std::floor(b.y0));
    int w = static_cast<int>(std::ceil(b.x1)) - x0 + 1,
        h = static_cast<int>(std::ceil(b.y1)) - y0 + 1;
    SDL_Texture* tex = nullptr;
    if (b.x0 >= 0 && b.y0 >= 0 && w * h <= kMaxKeptPixels)
        tex =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) {
        triangles(verts);
        return true;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, tex);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    for (Vertex& v : verts)
        v.pos = {v.pos.x - static_cast<float>(x0), v.pos.y - static_cast<float>(y0)};
    std::vector<SDL_Vertex> sv(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const Color& c = verts[i].color;
        sv[i] = {fpoint(verts[i].pos), {c.r, c.g, c.b, c.a}, {0, 0}};
    }
    SDL_RenderGeometry(renderer_, nullptr, sv.data(), static_cast<int>(sv.size()), nullptr, 0);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    k.texture = tex;
    k.dst = {x0, y0, w, h};
    k.keep = true;
    SDL_RenderCopy(renderer_, k.texture, nullptr, &k.dst);
    return true;
}

void SdlCanvas::ellipse(float cx, float cy, float rx, float ry, const Paint& p, const Affine& m,
                        float opacity) {
    if (clippedAway_) return;
    Bounds local;
    local.add(Vec2{cx - std::fabs(rx), cy - std::fabs(ry)});
    local.add(Vec2{cx + std::fabs(rx), cy + std::fabs(ry)});
    // The outline is never thinner than a stage pixel, and a miter reaches past the edge.
    float pad = std::max(p.strokeW, 1.0f / std::max(maxScale(m), 1e-6f)) * 4;
    if (offPicture(local, pad, m)) return;
    flushClear();
    if (software_ && outScaleX_ == 1 && outScaleY_ == 1 && opacity >= 1 && opaqueOrNone(p.fill) &&
        opaqueOrNone(p.stroke)) {
        const float g[] = {cx, cy, rx, ry};
        if (drawKept(shapeKey('e', g, {}, p, m),
                     [&] { Canvas::ellipse(cx, cy, rx, ry, p, m, opacity); }))
            return;
    }
    Canvas::ellipse(cx, cy, rx, ry, p, m, opacity);
}

void SdlCanvas::polygon(std::span<const Vec2> pts, const Paint& p, const Affine& m, float opacity) {
    if (clippedAway_) return;
    Bounds local;
    for (Vec2 q : pts) local.add(q);
    float pad = std::max(p.strokeW, 1.0f / std::max(maxScale(m), 1e-6f)) * 4;
    if (offPicture(local, pad, m)) return;
    flushClear();
    if (software_ && outScaleX_ == 1 && outScaleY_ == 1 && opacity >= 1 && opaqueOrNone(p.fill) &&
        opaqueOrNone(p.stroke)) {
        if (drawKept(shapeKey('p', {}, pts, p, m), [&] { Canvas::polygon(pts, p, m, opacity); }))
            return;
    }
    Canvas::polygon(pts, p, m, opacity);
}

TTF_Font* SdlCanvas::font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!ttf_) return nullptr;
    TTF_Font* f = nullptr;
    {
        std::unique_lock<std::mutex> lock(ahead.mutex);
        ahead.opened.wait(lock, [] { return !ahead.opening; });
        if (TTF_Font*& face = ahead.face[bold ? 1 : 0]) {
            if (ttf_->SetFontSize(face, px) == 0) {
                f = face;
                ++ahead.taken;
            } else {
                ttf_->CloseFont(face);
            }
            face = nullptr;
            // This canvas holds SDL_ttf now; the share kept for the faces goes with the last.
            if (!ahead.face[0] && !ahead.face[1]) {
                releaseTtf(ahead.ttf);
                ahead.ttf = nullptr;
            }
        }
    }
    if (fonts_.size() >= kFontLimit) {
        for (auto& [k, open] : fonts_)
            if (open) ttf_->CloseFont(open);
        fonts_.clear();
    }
    if (!f) f = ttf_->OpenFont(bold ? boldFontPath().c_str() : ESCAPE_FONT_PATH, px);
    if (!f && bold) {
        // No bold face installed: let FreeType embolden the regular one.
        f = ttf_->OpenFont(ESCAPE_FONT_PATH, px);
        if (f) ttf_->SetFontStyle(f, TTF_STYLE_BOLD);
    }
    if (!f && !fontFailed_) {
        std::cerr << "canvas: cannot open font " << ESCAPE_FONT_PATH << " (" << TTF_GetError()
                  << "), text is not drawn\n";
        fontFailed_ = true;
    }
    fonts_[key] = f;  // a failure is remembered too, so it is not retried every frame
    return f;
}

SdlCanvas::Line* SdlCanvas::textLine(const std::string& s, int px, bool bold, const Color* inked) {
    std::string key = std::to_string(px) + (bold ? 'b' : 'r');
    if (inked) putBytes(key, *inked);
    key += '|';
    key += s;
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return &*it->second;
    }
    TTF_Font* f = font(px, bold);
    if (!f) return nullptr;
    // Rendered white and tinted by the vertex colours, so one texture serves every colour;
    // or in its own colour, to be blended into the pixels as it is.
    const SDL_Color col =
        inked ? SDL_Color{inked->r, inked->g, inked->b, 255} : SDL_Color{255, 255, 255, 255};
    SDL_Surface* surf = ttf_->RenderUTF8_Blended(f, s.c_str(), col);
    if (!surf) return nullptr;
    SDL_Texture* tex = textureOf(renderer_, surf);
    Line l{key, tex, surf->w, surf->h};
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    const size_t bytes = static_cast<size_t>(l.w) * static_cast<size_t>(l.h) * 4;
    while (!lru_.empty() &&
           (lru_.size() >= kTextCacheLimit || textBytes_ + bytes > kTextCacheBytes)) {
        SDL_DestroyTexture(lru_.back().texture);
        textBytes_ -= static_cast<size_t>(lru_.back().w) * static_cast<size_t>(lru_.back().h) * 4;
        byKey_.erase(lru_.back().key);
        lru_.pop_back();
    }
    textBytes_ += bytes;
    lru_.push_front(std::move(l));
    byKey_[key] = lru_.begin();
    return &lru_.front();
}

void SdlCanvas::text(const std::string& s, const TextStyle& style, Color c, const Affine& m,
                     float opacity) {
    const float size = style.size, boxW = style.boxW;
    const bool bold = style.bold;
    const TextAlign align = style.align;
    c.a = static_cast<uint8_t>(std::clamp(
        std::lround(static_cast<float>(c.a) * std::clamp(opacity, 0.0f, 1.0f)), 0L, 255L));
    if (s.empty() || !(size > 0) || c.a == 0 || clippedAway_ || !ttf()) return;
    flushClear();
    // Output pixels per local unit: the glyphs are rasterised at that density so each
    // texel lands on one screen pixel.
    float k = std::max(outScaleX_, outScaleY_) * maxScale(m);
    float target = size * k;
    if (!(k > 0) || !std::isfinite(target)) return;
    long want = std::lround(std::min(target, 1e6f));
    int px = static_cast<int>(std::clamp(want, 1L, static_cast<long>(kMaxTextPx)));
    TTF_Font* f = font(px, bold);
    if (!f) return;
    // Local units per texel; when the raster size was capped the texels stretch instead.
    float unit = want == px ? 1.0f / k : size / static_cast<float>(px);
    float skip = static_cast<float>(ttf_->FontLineSkip(f)) * unit;
    bool axisAligned = m.b == 0 && m.c == 0;
    // Texel for output pixel, opaque and unmirrored: each line is rendered in its colour and
    // blended straight into the target's pixels instead of through textured triangles.
    const bool direct = pixels_ && axisAligned && c.a == 255 && want == px && m.a > 0 &&
                        m.a == m.d && outScaleX_ == outScaleY_;

    // A line's left end in the box's units.
    auto leftOf = [&](float w) {
        if (align == TextAlign::Center) return (boxW - w) * 0.5f;
        if (align == TextAlign::Right) return boxW - w;
        return 0.0f;
    };
    std::string_view rest = s;
    for (int row = 0;; ++row) {
        size_t nl = rest.find('\n');
        std::string_view part = rest.substr(0, nl);
        if (!part.empty()) {
            Line* l = textLine(std::string(part), px, bold, direct ? &c : nullptr);
            const float w = l ? static_cast<float>(l->w) * unit : 0,
                        h = l ? static_cast<float>(l->h) * unit : 0;
            const float x = leftOf(w), y = static_cast<float>(row) * skip;
            // Its corner on the output pixel the triangles below would snap it to.
            const Vec2 corner = m.apply({x, y});
            const int ox = static_cast<int>(std::lround(corner.x * outScaleX_)),
                      oy = static_cast<int>(std::lround(corner.y * outScaleY_));
            const bool blitted = l && direct && blitDirect(l->texture, ox, oy, false);
            if (l) {
                l->at = blitted ? SDL_Rect{ox, oy, l->w, l->h} : SDL_Rect{0, 0, 0, 0};
                l->drawnAt = ++drawOrder_;
            }
            if (l && !blitted) {
                Vec2 p[4] = {m.apply({x, y}), m.apply({x + w, y}), m.apply({x + w, y + h}),
                             m.apply({x, y + h})};
                if (axisAligned) {
                    // Start on a whole output pixel: a half-pixel offset blurs every glyph.
                    float dx = std::round(p[0].x * outScaleX_) / outScaleX_ - p[0].x;
                    float dy = std::round(p[0].y * outScaleY_) / outScaleY_ - p[0].y;
                    for (Vec2& q : p) q = {q.x + dx, q.y + dy};
                }
                // A line in its own colour is not tinted again.
                const SDL_Color col =
                    direct ? SDL_Color{255, 255, 255, 255} : SDL_Color{c.r, c.g, c.b, c.a};
                SDL_Vertex v[4] = {{fpoint(p[0]), col, {0, 0}},
                                   {fpoint(p[1]), col, {1, 0}},
                                   {fpoint(p[2]), col, {1, 1}},
                                   {fpoint(p[3]), col, {0, 1}}};
                const int idx[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(renderer_, l->texture, v, 4, idx, 6);
            }
        }
        if (nl == std::string_view::npos) break;
        rest = rest.substr(nl + 1);
    }
}

void SdlCanvas::dropHiddenLines() {
    for (auto it = lru_.begin(); it != lru_.end();) {
        if (it->hiddenAt <= it->drawnAt) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->texture);
        textBytes_ -= static_cast<size_t>(it->w) * static_cast<size_t>(it->h) * 4;
        byKey_.erase(it->key);
        it = lru_.erase(it);
    }
}

void SdlCanvas::pushClip(float x, float y, float w, float h) {
    Clip c{x, y, x + w, y + h};
    if (!clips_.empty()) {
        const Clip& o = clips_.back();
        c = {std::max(c.x0, o.x0), std::max(c.y0, o.y0), std::min(c.x1, o.x1),
             std::min(c.y1, o.y1)};
    }
    clips_.push_back(c);
    applyClip();
}

void SdlCanvas::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlCanvas::resetClip() {
    clips_.clear();
    applyClip();
}

void SdlCanvas::applyClip() {
    clippedAway_ = false;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Clip& c = clips_.back();
    // Stage units; SDL applies the render scale to the clip itself.
    int x0 = static_cast<int>(std::floor(c.x0)), y0 = static_cast<int>(std::floor(c.y0));
    int x1 = static_cast<int>(std::ceil(c.x1)), y1 = static_cast<int>(std::ceil(c.y1));
    if (!(c.x1 > c.x0) || !(c.y1 > c.y0) || x1 <= x0 || y1 <= y0) {
        // SDL would read an empty rectangle as "no clip"; nothing may be drawn instead.
        clippedAway_ = true;
        return;
    }
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace plat
