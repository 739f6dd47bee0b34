// The SDL canvas's pictures: textures from the picture cache, placed by the clip's affine.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "backends/sdl/blend.h"
#include "backends/sdl/sdl_canvas.h"

namespace plat {

namespace {

// The first frame's pictures are rasterised at a quarter of their size along each side, a
// sixteenth of the work, and drawn again at their own size in the frame after it.
constexpr int kDraftStep = 4;
// A picture growing into view grows from a copy a quarter of its size along each side.
constexpr int kGrowStep = 4;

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
    KeptPicture pic;
    // A large picture seen for the first time, over pictures drawn before it: when a small
    // trial raster shows it opaque, what it will hide is let go of before its own pixels are
    // made, so the two are never held together. (Drawn over them, it settles what they owe.)
    auto trial = [&] {
        constexpr long kTrialPixels = 64L * 1024L;
        if (keepWhole_ || drawn_.empty() || !pixels_ || sil || m.b != 0 || m.c != 0 ||
            p1.x < p0.x || p3.y < p0.y || static_cast<long>(pw) * ph < kTrialPixels ||
            std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255) != 255 ||
            pictureCache_.keepsAny(file, sil))
            return;
        const SDL_Rect g = PictureCache::solidGuess(file, pw, ph);
        SDL_Rect bounds, cover;
        const int ox = static_cast<int>(std::min(p0.x, p2.x) * outScaleX_),
                  oy = static_cast<int>(std::min(p0.y, p2.y) * outScaleY_);
        const SDL_Rect at{ox + g.x, oy + g.y, g.w, g.h};
        if (g.w <= 0 || !drawableArea(&bounds) || !SDL_IntersectRect(&at, &bounds, &cover)) return;
        for (const Drawn& d : drawn_)
            pictureCache_.hide(d.id, SDL_Rect{cover.x - d.x, cover.y - d.y, cover.w, cover.h});
    };
    if (still_) {
        if (!pictureCache_.has(file, pw, ph, sil)) trial();
        pic = pictureCache_.exact(file, pw, ph, sil);
    } else if ((pic = pictureCache_.kept(file, pw, ph, sil, &exact))) {
        if (!exact) {
            // Drawn at this size for the second frame running: it has come to rest.
            if (pictureCache_.askedBefore(file, pw, ph, sil)) {
                // A smaller copy it grew with goes first (a larger one may be another
                // drawing's own size), and what the resting picture will hide is let go of
                // before its own pixels are made.
                if (static_cast<long>(pic.w) * pic.h < static_cast<long>(pw) * ph) {
                    pictureCache_.forget(pic.id);
                    trial();
                }
                if (KeptPicture t = pictureCache_.exact(file, pw, ph, sil)) {
                    pic = t;
                    exact = true;
                }
            } else {
                pictureCache_.ask(file, pw, ph, sil);
            }
        }
    } else if (draft_) {
        const int dw = std::max(1, pw / kDraftStep), dh = std::max(1, ph / kDraftStep);
        // Shown for one frame: rasterised in bands at once, each on a thread of its own.
        pic = pictureCache_.exact(file, dw, dh, sil, true);
        exact = false;
        pictureCache_.ask(file, pw, ph, sil);
    } else {
        // First sight while scaled down (growing into view, perhaps from scale 0): at a
        // quarter of the box's own size, or the size it is drawn at if larger, so it is not
        // scaled up from a speck, yet no more than a sixteenth of its full size is held
        // beside the whole room behind it before it rests (and hides the room). The zoom
        // lasts a fraction of a second; it is sharp once it rests.
        const int nw = static_cast<int>(std::lround(std::fabs(w) * outScaleX_)),
                  nh = static_cast<int>(std::lround(std::fabs(h) * outScaleY_));
        const int gw = std::max(pw, nw / kGrowStep), gh = std::max(ph, nh / kGrowStep);
        if (gw > pw && gh > ph && nw <= PictureCache::kMaxSide && nh <= PictureCache::kMaxSide) {
            pic = pictureCache_.exact(file, gw, gh, sil);
            exact = false;
            pictureCache_.ask(file, pw, ph, sil);
        } else {
            trial();
            pic = pictureCache_.exact(file, pw, ph, sil);
        }
    }
    if (!pic) {
        flushClear();
        return;
    }
    const bool flipX = p1.x < p0.x, flipY = p3.y < p0.y;
    const float a = std::clamp(opacity, 0.0f, 1.0f) * (sil ? static_cast<float>(solid.a) / 255 : 1);
    const auto alpha = static_cast<Uint8>(std::clamp(std::lround(a * 255), 0L, 255L));
    // Pixel for pixel into the target's pixels, where a picture with a hole can be drawn.
    const bool direct =
        exact && m.b == 0 && m.c == 0 && !flipX && !flipY && pixels_ && alpha == 255 && !sil;
    if (pic.holed() && !direct) {
        // Moving or fading (SDL draws it): for now from a whole copy at half the size it is
        // drawn at, a quarter of the memory, and at its own size once it rests.
        // (A still frame has it at its own size at once.)
        pictureCache_.forget(pic.id);
        const int k = still_ ? 1 : 2;
        if (!(pic = pictureCache_.exact(file, std::max(1, pw / k), std::max(1, ph / k), sil))) {
            flushClear();
            return;
        }
        exact = still_;
        if (!exact) pictureCache_.ask(file, pw, ph, sil);
    }
    if (!exact) {
        Bounds b;
        for (Vec2 q : {p0, p1, p2, p3}) b.add(q);
        drawAgain_.add(Bounds{b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1, false});
    }

    const Color tint = sil ? solid : Color{255, 255, 255, 255};
    // Pictures SDL draws need a texture; those blended here are read where they lie.
    SDL_Texture* tex = nullptr;
    auto texture = [&] {
        if (!tex && (tex = pictureCache_.texture(pic)))
            // A draft is shown for one frame: nearest is far quicker to scale in software.
            SDL_SetTextureScaleMode(tex,
                                    exact || draft_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return tex;
    };
    // The inked part's share of the whole picture, along each side.
    const float u0 = static_cast<float>(pic.crop.x) / static_cast<float>(pic.w),
                u1 = static_cast<float>(pic.crop.x + pic.crop.w) / static_cast<float>(pic.w),
                v0 = static_cast<float>(pic.crop.y) / static_cast<float>(pic.h),
                v1 = static_cast<float>(pic.crop.y + pic.crop.h) / static_cast<float>(pic.h);
    if (m.b == 0 && m.c == 0) {
        const float bx = std::min(p0.x, p2.x), by = std::min(p0.y, p2.y),
                    bw = std::fabs(p2.x - p0.x), bh = std::fabs(p2.y - p0.y);
        SDL_FRect dst;
        if (exact) {
            // Pixel for pixel: the inked part lands on the whole picture's own pixel grid, as
            // the software renderer truncates the scaled box to whole pixels; mirrored, its
            // margins swap sides.
            // (The mirroring copy rounds where the plain copy truncates.)
            const bool plain = !flipX && !flipY;
            auto onGrid = [plain](int px, float scale) {
                const float bias = plain ? (px >= 0 ? 0.5f : -0.5f) : 0.0f;
                return (static_cast<float>(px) + bias) / scale;
            };
            const float grow = plain ? 0.5f : 0.0f;
            const int ox = static_cast<int>(bx * outScaleX_),
                      oy = static_cast<int>(by * outScaleY_);
            const int cx = flipX ? pic.w - pic.crop.x - pic.crop.w : pic.crop.x,
                      cy = flipY ? pic.h - pic.crop.y - pic.crop.h : pic.crop.y;
            dst = {onGrid(ox + cx, outScaleX_), onGrid(oy + cy, outScaleY_),
                   (static_cast<float>(pic.crop.w) + grow) / outScaleX_,
                   (static_cast<float>(pic.crop.h) + grow) / outScaleY_};
        } else {
            const float fx0 = flipX ? 1 - u1 : u0, fx1 = flipX ? 1 - u0 : u1;
            const float fy0 = flipY ? 1 - v1 : v0, fy1 = flipY ? 1 - v0 : v1;
            dst = {bx + bw * fx0, by + bh * fy0, bw * (fx1 - fx0), bh * (fy1 - fy0)};
        }
        // A draft of an opaque picture, whole on the target: each of its pixels copied onto
        // kDraftStep by kDraftStep straight into the target's pixels, where SDL's nearest
        // stretch would first want the pixels in a texture of their own.
        if (!exact && draft_ && !flipX && !flipY && pic.opaque && pic.surface && alpha == 255 &&
            !sil && pixels_) {
            // The box as SDL takes it: corner and size each scaled and truncated.
            const SDL_Rect to{
                static_cast<int>(dst.x * outScaleX_), static_cast<int>(dst.y * outScaleY_),
                static_cast<int>(dst.w * outScaleX_), static_cast<int>(dst.h * outScaleY_)};
            SDL_Rect area, inside;
            if (to.w == kDraftStep * pic.crop.w && to.h == kDraftStep * pic.crop.h &&
                drawableArea(&area) && SDL_IntersectRect(&to, &area, &inside) &&
                SDL_RectEquals(&to, &inside) && !SDL_MUSTLOCK(pixels_) &&
                pic.surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
                if (clips_.empty())
                    flushClearAround(to);
                else
                    flushClear();
                SDL_RenderFlush(renderer_);
                spreadInto(pic.surface, to, kDraftStep);
                return;
            }
        }
        if (exact && !flipX && !flipY && pic.opaque && alpha == 255 && clips_.empty()) {
            const int ox = static_cast<int>(bx * outScaleX_),
                      oy = static_cast<int>(by * outScaleY_);
            flushClearAround(SDL_Rect{ox + pic.crop.x, oy + pic.crop.y, pic.crop.w, pic.crop.h});
        } else {
            flushClear();
        }
        // Straight into the pixels, as SDL would blit it but without its per-pixel
        // format handling.
        if (direct) {
            const int ox = static_cast<int>(bx * outScaleX_),
                      oy = static_cast<int>(by * outScaleY_);
            bool done = true;
            if (pic.holed())
                blitParts(pic, ox, oy);
            else
                done = pic.surface
                           ? blitDirect(pic.surface, ox + pic.crop.x, oy + pic.crop.y, pic.opaque)
                           : blitDirect(pic.texture, ox + pic.crop.x, oy + pic.crop.y, pic.opaque);
            if (done) {
                covered(pic, ox, oy);
                return;
            }
        }
        // Moving (zooming, flying in): scaled here straight into the pixels, as SDL's smooth
        // scaling would, where SDL first makes a picture the size of the box for each.
        if (!exact && !draft_ && !flipX && !flipY && !sil && pixels_) {
            const SDL_Rect to{
                static_cast<int>(dst.x * outScaleX_), static_cast<int>(dst.y * outScaleY_),
                static_cast<int>(dst.w * outScaleX_), static_cast<int>(dst.h * outScaleY_)};
            if (scaleInto(pic, to, alpha)) return;
        }
        if (!texture()) return;
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, alpha);
        // An opaque picture drawn whole covers what lies under it: copied, not blended.
        SDL_SetTextureBlendMode(
            tex, pic.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        int flip = SDL_FLIP_NONE;
        if (flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (flipY) flip |= SDL_FLIP_VERTICAL;
        // Unturned and unmirrored: a plain copy, which SDL's software renderer blits
        // straight, where its "Ex" path goes through a copy of the texture.
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        else
            SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned or skewed: two textured triangles over the inked part of the box.
    flushClear();
    if (!texture()) return;
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const SDL_Color col{tint.r, tint.g, tint.b, alpha};
    auto at = [&](float u, float v) {
        const Vec2 q = m.apply({x + w * u, y + h * v});
        return SDL_FPoint{q.x, q.y};
    };
    const SDL_Vertex v[4] = {{at(u0, v0), col, {0, 0}},
                             {at(u1, v0), col, {1, 0}},
                             {at(u1, v1), col, {1, 1}},
                             {at(u0, v1), col, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

namespace {

// What is left of `r` outside `cut`, as up to four rectangles.
int outside(const SDL_Rect& r, const SDL_Rect& cut, SDL_Rect out[4]) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &cut, &in)) {
        out[0] = r;
        return 1;
    }
    int n = 0;
    auto add = [&](SDL_Rect x) {
        if (x.w > 0 && x.h > 0) out[n++] = x;
    };
    add({r.x, r.y, r.w, in.y - r.y});
    add({r.x, in.y + in.h, r.w, r.y + r.h - in.y - in.h});
    add({r.x, in.y, in.x - r.x, in.h});
    add({in.x + in.w, in.y, r.x + r.w - in.x - in.w, in.h});
    return n;
}

}  // namespace

bool SdlCanvas::scaleInto(const KeptPicture& k, const SDL_Rect& to, Uint8 alpha) {
    // The kept pixels where they lie: a surface's, or a streaming texture's of the software
    // renderer (kept in memory of ours).
    const int sw = k.crop.w, sh = k.crop.h;
    const uint8_t* from = nullptr;
    int pitch = 0;
    SDL_Texture* locked = nullptr;
    if (k.surface) {
        if (k.surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(k.surface) ||
            k.surface->w != sw || k.surface->h != sh)
            return false;
        from = static_cast<const uint8_t*>(k.surface->pixels);
        pitch = k.surface->pitch;
    } else if (k.texture) {
        Uint32 format = 0;
        int access = 0, tw = 0, th = 0;
        void* texels = nullptr;
        if (SDL_QueryTexture(k.texture, &format, &access, &tw, &th) != 0 ||
            format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING ||
            tw != sw || th != sh)
            return false;
        SDL_RenderFlush(renderer_);
        if (SDL_LockTexture(k.texture, nullptr, &texels, &pitch) != 0) return false;
        locked = k.texture;
        from = static_cast<const uint8_t*>(texels);
    } else {
        return false;
    }
    SDL_Rect bounds, box;
    const bool any = to.w > 0 && to.h > 0 && sw > 0 && sh > 0 && drawableArea(&bounds) &&
                     SDL_IntersectRect(&to, &bounds, &box);
    if (any && (!SDL_MUSTLOCK(pixels_) || SDL_LockSurface(pixels_) == 0)) {
        SDL_RenderFlush(renderer_);
        // Where each output pixel's centre falls in the picture, in 16.16, and the two pixels
        // either side of it with the weight of the second (8 bits); clamped at the edges.
        auto tap = [](int i, int origin, int out, int in) {
            const int64_t pos = (static_cast<int64_t>(2 * (i - origin) + 1) * in * 65536) /
                                    (2 * static_cast<int64_t>(out)) -
                                32768;
            const int64_t c = std::clamp<int64_t>(pos, 0, static_cast<int64_t>(in - 1) << 16);
            const int a = static_cast<int>(c >> 16);
            return Tap{a, std::min(a + 1, in - 1), static_cast<uint32_t>((c >> 8) & 0xFF)};
        };
        columns_.resize(static_cast<size_t>(box.w));
        for (int i = 0; i < box.w; ++i)
            columns_[static_cast<size_t>(i)] = tap(box.x + i, to.x, to.w, sw);
        row_.resize(static_cast<size_t>(box.w));
        // Two channels at a time: each 8-bit value weighted by up to 256 stays within its lane.
        auto mix = [](uint32_t p, uint32_t q, uint32_t f) {
            const uint32_t g = 256 - f;
            const uint32_t rb = ((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8;
            const uint32_t ag = (((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f) >> 8;
            return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
        };
        auto* base = static_cast<uint8_t*>(pixels_->pixels);
        for (int y = box.y; y < box.y + box.h; ++y) {
            const Tap r = tap(y, to.y, to.h, sh);
            const auto* r0 =
                reinterpret_cast<const uint32_t*>(from + static_cast<ptrdiff_t>(r.a) * pitch);
            const auto* r1 =
                reinterpret_cast<const uint32_t*>(from + static_cast<ptrdiff_t>(r.b) * pitch);
            for (int i = 0; i < box.w; ++i) {
                const Tap& c = columns_[static_cast<size_t>(i)];
                uint32_t p = mix(mix(r0[c.a], r0[c.b], c.f), mix(r1[c.a], r1[c.b], c.f), r.f);
                // Faded: its alpha weighted as SDL's blit weights it.
                if (alpha != 255) p = (p & 0x00FFFFFFu) | ((p >> 24) * alpha / 255) << 24;
                row_[static_cast<size_t>(i)] = p;
            }
            blendOver(
                reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * pixels_->pitch) +
                    box.x,
                row_.data(), box.w);
        }
        if (SDL_MUSTLOCK(pixels_)) SDL_UnlockSurface(pixels_);
    }
    if (locked) SDL_UnlockTexture(locked);
    return true;
}

void SdlCanvas::blitParts(const KeptPicture& k, int x, int y) {
    SDL_Rect bounds;
    if (!drawableArea(&bounds)) return;
    SDL_RenderFlush(renderer_);
    for (int i = 0; i < k.partCount; ++i) {
        const KeptPart& p = k.parts[i];
        SDL_Rect to{x + p.at.x, y + p.at.y, p.at.w, p.at.h}, box;
        if (SDL_IntersectRect(&to, &bounds, &box))
            blendInto(p.pixels, p.pitch, box, to.x, to.y, k.opaque);
    }
    SDL_Rect hole{x + k.hole.x, y + k.hole.y, k.hole.w, k.hole.h}, owed;
    if (SDL_IntersectRect(&hole, &bounds, &owed)) owed_.push_back({k.id, owed});
}

void SdlCanvas::covered(const KeptPicture& k, int x, int y) {
    if (k.id) drawn_.push_back({k.id, x, y});
    SDL_Rect bounds, cover;
    const SDL_Rect solid{x + k.solid.x, y + k.solid.y, k.solid.w, k.solid.h};
    if (k.solid.w <= 0 || !drawableArea(&bounds) || !SDL_IntersectRect(&solid, &bounds, &cover))
        return;
    // What it covers is drawn: what lies in its own hole is still owed.
    SDL_Rect pieces[4];
    int n = 1;
    pieces[0] = cover;
    if (k.holed())
        n = outside(cover, SDL_Rect{x + k.hole.x, y + k.hole.y, k.hole.w, k.hole.h}, pieces);
    hideUnder(cover, pieces, n, k.id);
}

void SdlCanvas::coveredWhole() {
    SDL_Rect bounds;
    if (!pixels_ || !drawableArea(&bounds)) return;
    hideUnder(bounds, &bounds, 1, 0);
    if (keepWhole_) return;
    // Hidden whole, holed before or not: nothing of them need be kept. Drawn again, they are
    // rasterised anew.
    for (const Drawn& d : drawn_) pictureCache_.forget(d.id);
    drawn_.clear();
}

void SdlCanvas::hideUnder(const SDL_Rect& cover, const SDL_Rect* pieces, int n, uint64_t self) {
    for (int i = 0; i < n; ++i) {
        // Lines it hides are of no more use unless drawn again (a clock's last second).
        const uint64_t now = ++drawOrder_;
        for (Line& l : lru_) {
            SDL_Rect both;
            if (l.at.w > 0 && SDL_IntersectRect(&l.at, &pieces[i], &both) &&
                SDL_RectEquals(&both, &l.at))
                l.hiddenAt = now;
        }
        std::vector<Owed> left;
        for (const Owed& o : owed_) {
            SDL_Rect rest[4];
            const int m = outside(o.r, pieces[i], rest);
            for (int j = 0; j < m; ++j) left.push_back({o.id, rest[j]});
        }
        owed_.swap(left);
    }
    if (keepWhole_) return;
    // The pictures drawn under it need not keep what it hides.
    for (const Drawn& d : drawn_)
        if (d.id != self)
            pictureCache_.hide(d.id, SDL_Rect{cover.x - d.x, cover.y - d.y, cover.w, cover.h});
}

Bounds SdlCanvas::undrawn() {
    Bounds out;
    for (const Owed& o : owed_) {
        pictureCache_.forget(o.id);
        out.add(Bounds{static_cast<float>(o.r.x) / outScaleX_ - 1,
                       static_cast<float>(o.r.y) / outScaleY_ - 1,
                       static_cast<float>(o.r.x + o.r.w) / outScaleX_ + 1,
                       static_cast<float>(o.r.y + o.r.h) / outScaleY_ + 1, false});
    }
    owed_.clear();
    // Drawn again now: nothing more is let go of until the frame is done.
    if (!out.empty) keepWhole_ = true;
    return out;
}

Bounds SdlCanvas::frameDone() {
    // Owed with no one to draw it now (the caller asked for nothing): drawn whole next time.
    drawAgain_.add(undrawn());
    drawn_.clear();
    keepWhole_ = false;
    dropHiddenLines();
    pictureCache_.endFrame();
    draft_ = false;
    Bounds again = drawAgain_;
    drawAgain_ = Bounds{};
    return again;
}

}  // namespace plat
