// The SDL canvas's pictures: textures from the picture cache, placed by the clip's affine.
#include <algorithm>
#include <cmath>

#include "backends/sdl/sdl_canvas.h"

namespace plat {

namespace {

int pixelsAlong(Vec2 edge, float sx, float sy) {
    return static_cast<int>(std::lround(std::hypot(edge.x * sx, edge.y * sy)));
}

}  // namespace

void SdlCanvas::picture(const PictureFile& file, float x, float y, float w, float h,
                        const Affine& m, float opacity, Color solid) {
    if (clippedAway_ || !(opacity > 0)) return;
    const Vec2 p0 = m.apply({x, y}), p1 = m.apply({x + w, y}), p2 = m.apply({x + w, y + h}),
               p3 = m.apply({x, y + h});
    Bounds local;
    local.add(Vec2{x, y});
    local.add(Vec2{x + w, y + h});
    if (offPicture(local, 1, m)) return;
    flushClear();
    // Output pixels along each side of the box, as the target shows it.
    int pw = pixelsAlong({p1.x - p0.x, p1.y - p0.y}, outScaleX_, outScaleY_);
    int ph = pixelsAlong({p3.x - p0.x, p3.y - p0.y}, outScaleX_, outScaleY_);
    if (pw < 1 || ph < 1) return;
    if (pw > PictureCache::kMaxSide || ph > PictureCache::kMaxSide) {
        const float k =
            static_cast<float>(PictureCache::kMaxSide) / static_cast<float>(std::max(pw, ph));
        pw = std::max(1, static_cast<int>(static_cast<float>(pw) * k));
        ph = std::max(1, static_cast<int>(static_cast<float>(ph) * k));
    }
    const bool sil = solid.a > 0;
    bool exact = true;
    SDL_Texture* tex = nullptr;
    if (still_) {
        tex = pictureCache_.exact(file, pw, ph, sil);
    } else if ((tex = pictureCache_.kept(file, pw, ph, sil, &exact))) {
        if (!exact) {
            // Drawn at this size for the second frame running: it has come to rest.
            if (pictureCache_.askedBefore(file, pw, ph, sil)) {
                if (SDL_Texture* t = pictureCache_.exact(file, pw, ph, sil)) {
                    tex = t;
                    exact = true;
                }
            } else {
                pictureCache_.ask(file, pw, ph, sil);
            }
        }
    } else {
        // First sight: at least at the box's own size, so a picture that grows into view
        // (from scale 0) is scaled down from its resting size rather than up from a speck.
        const int nw = static_cast<int>(std::lround(std::fabs(w) * outScaleX_)),
                  nh = static_cast<int>(std::lround(std::fabs(h) * outScaleY_));
        if (nw > pw && nh > ph && nw <= PictureCache::kMaxSide && nh <= PictureCache::kMaxSide) {
            tex = pictureCache_.exact(file, nw, nh, sil);
            exact = false;
            pictureCache_.ask(file, pw, ph, sil);
        } else {
            tex = pictureCache_.exact(file, pw, ph, sil);
        }
    }
    if (!tex) return;
    if (!exact) {
        Bounds b;
        for (Vec2 q : {p0, p1, p2, p3}) b.add(q);
        drawAgain_.add(Bounds{b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1, false});
    }

    const float a = std::clamp(opacity, 0.0f, 1.0f) * (sil ? static_cast<float>(solid.a) / 255 : 1);
    const auto alpha = static_cast<Uint8>(std::clamp(std::lround(a * 255), 0L, 255L));
    const Color tint = sil ? solid : Color{255, 255, 255, 255};
    SDL_SetTextureScaleMode(tex, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (m.b == 0 && m.c == 0) {
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, alpha);
        SDL_FRect dst{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x),
                      std::fabs(p2.y - p0.y)};
        int flip = SDL_FLIP_NONE;
        if (p1.x < p0.x) flip |= SDL_FLIP_HORIZONTAL;
        if (p3.y < p0.y) flip |= SDL_FLIP_VERTICAL;
        // Unturned and unmirrored: a plain copy, which SDL's software renderer blits
        // straight, where its "Ex" path goes through a copy of the texture.
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        else
            SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned or skewed: two textured triangles.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    const SDL_Color col{tint.r, tint.g, tint.b, alpha};
    const SDL_Vertex v[4] = {{{p0.x, p0.y}, col, {0, 0}},
                             {{p1.x, p1.y}, col, {1, 0}},
                             {{p2.x, p2.y}, col, {1, 1}},
                             {{p3.x, p3.y}, col, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

Bounds SdlCanvas::frameDone() {
    pictureCache_.endFrame();
    Bounds again = drawAgain_;
    drawAgain_ = Bounds{};
    return again;
}

}  // namespace plat
