#include "backends/sdl/sdl_canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string_view>

namespace plat {

namespace {

constexpr int kMaxTextPx = 512;
// Every size a tween passes through opens a font; past this many, start over.
constexpr size_t kFontLimit = 32;

// SDL_ttf must stay initialised while any canvas holds fonts, and several canvases (the
// window and a screenshot) can live at once.
std::mutex ttfMutex;
int ttfUsers = 0;

bool acquireTtf() {
    std::lock_guard<std::mutex> lock(ttfMutex);
    if (ttfUsers == 0 && TTF_Init() != 0) {
        std::cerr << "canvas: cannot start SDL_ttf (" << TTF_GetError() << "), text is not drawn\n";
        return false;
    }
    ++ttfUsers;
    return true;
}

void releaseTtf() {
    std::lock_guard<std::mutex> lock(ttfMutex);
    if (--ttfUsers == 0) TTF_Quit();
}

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
    : renderer_(renderer), stageW_(stageW), stageH_(stageH) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ttf_ = acquireTtf();
}

SdlCanvas::~SdlCanvas() {
    dropTextLines();
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_) releaseTtf();
}

void SdlCanvas::dropTextLines() {
    for (Line& l : lru_) SDL_DestroyTexture(l.texture);
    lru_.clear();
    byKey_.clear();
}

void SdlCanvas::setOutputScale(float sx, float sy) {
    outScaleX_ = sx > 0 ? sx : 1;
    outScaleY_ = sy > 0 ? sy : 1;
}

void SdlCanvas::clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlCanvas::triangles(const std::vector<Vertex>& verts) {
    if (clippedAway_) return;
    size_t n = verts.size() - verts.size() % 3;
    if (n == 0) return;
    scratch_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vertex& v = verts[i];
        scratch_[i] = {fpoint(v.pos), {v.color.r, v.color.g, v.color.b, v.color.a}, {0, 0}};
    }
    SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), static_cast<int>(n), nullptr, 0);
}

TTF_Font* SdlCanvas::font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kFontLimit) {
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
        fonts_.clear();
    }
    TTF_Font* f = TTF_OpenFont(bold ? boldFontPath().c_str() : ESCAPE_FONT_PATH, px);
    if (!f && bold) {
        // No bold face installed: let FreeType embolden the regular one.
        f = TTF_OpenFont(ESCAPE_FONT_PATH, px);
        if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    if (!f && !fontFailed_) {
        std::cerr << "canvas: cannot open font " << ESCAPE_FONT_PATH << " (" << TTF_GetError()
                  << "), text is not drawn\n";
        fontFailed_ = true;
    }
    fonts_[key] = f;  // a failure is remembered too, so it is not retried every frame
    return f;
}

const SdlCanvas::Line* SdlCanvas::line(const std::string& s, int px, bool bold) {
    std::string key = std::to_string(px) + (bold ? 'b' : 'r') + '|' + s;
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return &*it->second;
    }
    TTF_Font* f = font(px, bold);
    if (!f) return nullptr;
    // Rendered white and tinted by the vertex colours, so one texture serves every colour.
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    Line l{key, tex, surf->w, surf->h};
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    while (lru_.size() >= kTextCacheLimit) {
        SDL_DestroyTexture(lru_.back().texture);
        byKey_.erase(lru_.back().key);
        lru_.pop_back();
    }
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
    if (!ttf_ || s.empty() || !(size > 0) || c.a == 0 || clippedAway_) return;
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
    float skip = static_cast<float>(TTF_FontLineSkip(f)) * unit;
    bool axisAligned = m.b == 0 && m.c == 0;

    std::string_view rest = s;
    for (int row = 0;; ++row) {
        size_t nl = rest.find('\n');
        std::string_view part = rest.substr(0, nl);
        if (!part.empty()) {
            const Line* l = line(std::string(part), px, bold);
            if (l) {
                float w = static_cast<float>(l->w) * unit, h = static_cast<float>(l->h) * unit;
                float x = 0;
                if (align == TextAlign::Center)
                    x = (boxW - w) * 0.5f;
                else if (align == TextAlign::Right)
                    x = boxW - w;
                float y = static_cast<float>(row) * skip;
                Vec2 p[4] = {m.apply({x, y}), m.apply({x + w, y}), m.apply({x + w, y + h}),
                             m.apply({x, y + h})};
                if (axisAligned) {
                    // Start on a whole output pixel: a half-pixel offset blurs every glyph.
                    float dx = std::round(p[0].x * outScaleX_) / outScaleX_ - p[0].x;
                    float dy = std::round(p[0].y * outScaleY_) / outScaleY_ - p[0].y;
                    for (Vec2& q : p) q = {q.x + dx, q.y + dy};
                }
                SDL_Color col{c.r, c.g, c.b, c.a};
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

OffscreenTarget::OffscreenTarget(int stageW, int stageH) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, stageW, stageH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        std::string why = SDL_GetError();
        SDL_FreeSurface(surface_);
        throw std::runtime_error("offscreen renderer: " + why);
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_, stageW, stageH);
    canvas_->clear({0, 0, 0, 255});
}

OffscreenTarget::~OffscreenTarget() {
    canvas_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

bool OffscreenTarget::savePng(const std::string& path) {
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        std::cerr << "canvas: cannot save " << path << " (" << IMG_GetError() << ")\n";
        return false;
    }
    return true;
}

uint32_t OffscreenTarget::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return 0;
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 v;
    std::memcpy(&v, row + x * 4, sizeof v);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
    return static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 |
           static_cast<uint32_t>(b) << 8 | a;
}

}  // namespace plat
