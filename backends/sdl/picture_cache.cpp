#include "backends/sdl/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "backends/sdl/run_time_libs.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat {

bool releasePages(void* from, void* to) {
#if defined(__linux__)
    static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    if (page == 0 || (page & (page - 1)) != 0) return false;
    // Only whole pages that lie within the range.
    const uintptr_t a = (reinterpret_cast<uintptr_t>(from) + page - 1) & ~(page - 1);
    const uintptr_t b = reinterpret_cast<uintptr_t>(to) & ~(page - 1);
    if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
    return true;
#else
    (void)from;
    (void)to;
    return false;
#endif
}

namespace {

// The root tag with `attrs` put in place of its own width, height and aspect (and viewBox,
// when `attrs` has one).
std::string withRoot(std::string_view svg, const std::string& attrs) {
    size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::string(svg);
    size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::string(svg);
    std::string tag(svg.substr(open, close - open));
    auto drop = [&tag](const char* attr) {
        size_t at = 0;
        while ((at = tag.find(attr, at)) != std::string::npos) {
            // Only the attribute itself, not the end of another's name.
            char before = at > 0 ? tag[at - 1] : ' ';
            if (before != ' ' && before != '\n' && before != '\t') {
                ++at;
                continue;
            }
            size_t q1 = tag.find('"', at);
            size_t q2 = q1 == std::string::npos ? q1 : tag.find('"', q1 + 1);
            if (q2 == std::string::npos) return;
            tag.erase(at, q2 + 1 - at);
        }
    };
    drop("width=");
    drop("height=");
    drop("preserveAspectRatio=");
    if (attrs.find("viewBox=") != std::string::npos) drop("viewBox=");
    std::string out(svg.substr(0, open));
    out += tag;
    out += attrs;
    out += svg.substr(close);
    return out;
}

// The root's width and height set to w x h and its aspect let go, so the loader fills
// exactly w x h (it keeps the file's own aspect otherwise).
std::string stretched(std::string_view svg, int w, int h) {
    return withRoot(svg, " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                             "\" preserveAspectRatio=\"none\"");
}

// The root's viewBox as x, y, width, height; false when it has none that can be read.
bool viewBoxOf(std::string_view svg, float box[4]) {
    size_t open = svg.find("<svg");
    size_t close = open == std::string_view::npos ? open : svg.find('>', open);
    if (close == std::string_view::npos) return false;
    std::string tag(svg.substr(open, close - open));
    size_t at = tag.find(" viewBox=\"");
    if (at == std::string::npos) return false;
    const char* p = tag.c_str() + at + 10;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        box[i] = std::strtof(p, &end);
        if (end == p) return false;
        p = end;
        while (*p == ' ' || *p == ',') ++p;
    }
    return box[2] > 0 && box[3] > 0;
}

SDL_Surface* loadSvg(std::string_view text, int w, int h) {
    const ImageCalls* img = imageCalls();
    if (!img) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = img->LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
#if defined(__GLIBC__)
    // The loader's parse is thousands of small blocks, freed by now; glibc keeps their pages
    // (a megabyte or two across the heap, beside the next picture's pixels) unless told to
    // give them back, which takes a fraction of a millisecond.
    malloc_trim(0);
#endif
    return raw;
}

void whiten(SDL_Surface* out) {
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    for (int y = 0; y < out->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                static_cast<ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < out->w; ++x) row[x] |= 0x00FFFFFFu;
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
}

}  // namespace

SDL_Surface* rasterizePicture(const PictureFile& file, int w, int h, bool silhouette) {
    if (w < 1 || h < 1 || file.svg.empty()) return nullptr;
    // The loader keeps the file's aspect; a box of another shape gets the file stretched.
    bool sameShape = file.w > 0 && file.h > 0 &&
                     std::fabs(static_cast<float>(w) / static_cast<float>(h) - file.w / file.h) <
                         0.5f / static_cast<float>(std::min(w, h));
    std::string text = sameShape ? std::string() : stretched(file.svg, w, h);
    SDL_Surface* raw = loadSvg(sameShape ? file.svg : std::string_view(text), w, h);
    if (!raw) return nullptr;
    SDL_Surface* out = nullptr;
    const Uint32 fmt = raw->format->format;
    if (raw->w == w && raw->h == h && !SDL_MUSTLOCK(raw) &&
        (fmt == SDL_PIXELFORMAT_ARGB8888 || fmt == SDL_PIXELFORMAT_ABGR8888)) {
        // Reordered where it lies: a second picture-sized buffer would be most of the peak.
        if (fmt == SDL_PIXELFORMAT_ABGR8888)
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(raw->pixels) +
                                                        static_cast<ptrdiff_t>(y) * raw->pitch);
                for (int x = 0; x < w; ++x) {
                    const uint32_t p = row[x];
                    row[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
                }
            }
        out = keepPart(raw, SDL_Rect{0, 0, w, h});
        if (!out) return nullptr;
    } else {
        // Rounding may leave the loader's picture a pixel short or long of the box.
        out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) {
            SDL_FreeSurface(raw);
            return nullptr;
        }
        SDL_FillRect(out, nullptr, 0);
        SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);
        SDL_Rect from{0, 0, std::min(raw->w, w), std::min(raw->h, h)};
        SDL_Rect to = from;
        SDL_BlitSurface(raw, &from, out, &to);
        SDL_FreeSurface(raw);
    }
    if (silhouette) whiten(out);
    return out;
}

void inBands(int n, const std::function<void(int)>& band) {
    std::vector<std::thread> helpers;
    for (int i = 1; i < n; ++i) {
        try {
            helpers.emplace_back(band, i);
        } catch (const std::system_error&) {
            band(i);  // no thread to be had: this one does it
        }
    }
    if (n > 0) band(0);
    for (std::thread& t : helpers) t.join();
}

int bandsFor(int w, int rows, long minPixels) {
    constexpr int kMinBandRows = 32, kMaxBands = 4;
    const auto cores = static_cast<int>(std::thread::hardware_concurrency());
    const long bySize = static_cast<long>(w) * rows / std::max(minPixels, 1L);
    return std::max(1, std::min({kMaxBands, std::max(cores, 1), rows / kMinBandRows,
                                 static_cast<int>(std::min(bySize, 64L))}));
}

SDL_Surface* rasterizePictureInBands(const PictureFile& file, int w, int h, bool silhouette) {
    float box[4];
    // Below this a band's share of the work is not worth a thread.
    constexpr long kMinBandPixels = 16L * 1024L;
    const int n = w < 1 || h < 1 ? 1 : bandsFor(w, h, kMinBandPixels);
    if (n < 2 || !viewBoxOf(file.svg, box)) return rasterizePicture(file, w, h, silhouette);
    // Each band is the picture's own file with its view narrowed to the band's rows.
    std::vector<SDL_Surface*> bands(static_cast<size_t>(n), nullptr);
    auto band = [&](int i) {
        const int r0 = h * i / n, r1 = h * (i + 1) / n;
        const float unit = box[3] / static_cast<float>(h);
        char attrs[192];
        std::snprintf(attrs, sizeof attrs,
                      " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\""
                      " preserveAspectRatio=\"none\"",
                      w, r1 - r0, static_cast<double>(box[0]),
                      static_cast<double>(box[1] + static_cast<float>(r0) * unit),
                      static_cast<double>(box[2]),
                      static_cast<double>(static_cast<float>(r1 - r0) * unit));
        bands[static_cast<size_t>(i)] = loadSvg(withRoot(file.svg, attrs), w, r1 - r0);
    };
    inBands(n, band);
    // Put together here, not on the threads: a blit counts its target's references
    // unguarded.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool whole = out != nullptr;
    if (out) SDL_FillRect(out, nullptr, 0);
    for (int i = 0; i < n; ++i) {
        SDL_Surface* raw = bands[static_cast<size_t>(i)];
        if (!raw) {
            whole = false;
            continue;
        }
        const int r0 = h * i / n, r1 = h * (i + 1) / n;
        SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);
        SDL_Rect from{0, 0, std::min(raw->w, w), std::min(raw->h, r1 - r0)};
        SDL_Rect to{0, r0, from.w, from.h};
        if (whole && SDL_BlitSurface(raw, &from, out, &to) != 0) whole = false;
        SDL_FreeSurface(raw);
    }
    if (!whole) {
        SDL_FreeSurface(out);
        return rasterizePicture(file, w, h, silhouette);
    }
    if (silhouette) whiten(out);
    return out;
}

SDL_Surface* keepPart(SDL_Surface* s, SDL_Rect part) {
    // Rows moved up to sit side by side from the start of the pixels; each row's new place
    // ends before any later row's old one begins.
    auto* base = static_cast<uint8_t*>(s->pixels);
    const int pitch = part.w * 4;
    if (part.x != 0 || part.y != 0 || pitch != s->pitch)
        for (int r = 0; r < part.h; ++r)
            std::memmove(base + static_cast<ptrdiff_t>(r) * pitch,
                         base + static_cast<ptrdiff_t>(part.y + r) * s->pitch + part.x * 4,
                         static_cast<size_t>(pitch));
    SDL_Surface* v = SDL_CreateRGBSurfaceWithFormatFrom(base, part.w, part.h, 32, pitch,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!v || (s->flags & SDL_PREALLOC)) {
        SDL_FreeSurface(v);
        SDL_FreeSurface(s);
        return nullptr;
    }
    // The rows left behind are of no more use.
    releasePages(base + static_cast<ptrdiff_t>(part.h) * pitch,
                 base + static_cast<ptrdiff_t>(s->h) * s->pitch);
    // The new surface frees the pixels as the old one would have, and the old one no more.
    v->flags = (v->flags & ~Uint32{SDL_PREALLOC}) | (s->flags & SDL_SIMD_ALIGNED);
    s->flags |= SDL_PREALLOC;
    SDL_FreeSurface(s);
    return v;
}

SDL_Texture* textureOf(SDL_Renderer* renderer, SDL_Surface* s) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE) ||
        s->format->format != SDL_PIXELFORMAT_ARGB8888)
        return SDL_CreateTextureFromSurface(renderer, s);
    // Streaming, so its pixels can be read where they are (the software renderer keeps
    // them in a surface of its own and lends that out without a copy).
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    if (!t) return nullptr;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const int ok = SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (ok != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

namespace {

// Under this many pixels a hole is not worth cutting, nor a solid part worth finding.
constexpr int kMinHolePixels = 32 * 1024;

// The largest rectangle within `box` of `s` where every pixel is opaque (by rows: the
// opaque run above each pixel, then the widest box each row's runs make).
SDL_Rect solidPart(SDL_Surface* s, SDL_Rect box, long minPixels = kMinHolePixels) {
    SDL_Rect best{0, 0, 0, 0};
    std::vector<int> run(static_cast<size_t>(box.w) + 1, 0), stack;
    stack.reserve(run.size());
    long bestArea = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
        for (int i = 0; i < box.w; ++i)
            run[static_cast<size_t>(i)] =
                (row[box.x + i] >> 24) == 0xFF ? run[static_cast<size_t>(i)] + 1 : 0;
        stack.clear();
        for (int i = 0; i <= box.w; ++i) {
            const int hi = i < box.w ? run[static_cast<size_t>(i)] : 0;
            while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= hi) {
                const int height = run[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(height) * (i - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = SDL_Rect{box.x + left, y - height + 1, i - left, height};
                }
            }
            if (i < box.w) stack.push_back(i);
        }
    }
    return bestArea >= minPixels && bestArea > 0 ? best : SDL_Rect{0, 0, 0, 0};
}

// The rows and columns of `s` with any ink, grown by one clear pixel where there is room so a
// scaled copy filters its edge as the whole picture would; whether every pixel is opaque.
SDL_Rect inkOf(SDL_Surface* s, bool* opaque, SDL_Rect* solid) {
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    bool full = true;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t a = row[x] >> 24;
            if (a != 0xFF) full = false;
            if (a == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    *opaque = full;
    *solid = SDL_Rect{0, 0, 0, 0};
    if (full)
        *solid = SDL_Rect{0, 0, s->w, s->h};
    else if (x1 >= 0 && (x1 - x0 + 1) * (y1 - y0 + 1) >= kMinHolePixels)
        *solid = solidPart(s, SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1});
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (x1 < 0) return SDL_Rect{0, 0, 0, 0};
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(s->w - 1, x1 + 1);
    y1 = std::min(s->h - 1, y1 + 1);
    return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

KeptPicture PictureCache::exact(const PictureFile& file, int w, int h, bool silhouette,
                                bool inBands) {
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    for (Entry& e : entries_)
        if (e.file == file.svg.data() && e.w == w && e.h == h && e.silhouette == silhouette) {
            e.lastUsed = frame_;
            return e.kept();
        }
    // Room first, so the new picture and the kept ones stay within the budget together.
    const size_t full = static_cast<size_t>(w) * static_cast<size_t>(h) * 4u;
    if (large(w, h)) letGoUnseen(full);
    fitBudget(full);
    SDL_Surface* s = inBands ? rasterizePictureInBands(file, w, h, silhouette)
                             : rasterizePicture(file, w, h, silhouette);
    if (!s) return {};
    bool opaque = false;
    SDL_Rect solid;
    SDL_Rect crop = inkOf(s, &opaque, &solid);
    if (crop.w == 0) {
        // Nothing drawn: one clear pixel stands for it, so it is not rasterised again.
        crop = SDL_Rect{0, 0, 1, 1};
    }
    size_t b = full;
    if (crop.w != w || crop.h != h) {
        const size_t inked = static_cast<size_t>(crop.w) * static_cast<size_t>(crop.h) * 4u;
        if (inked * 2 < full) {
            // Mostly margin: a tight copy is worth its moment of two buffers.
            SDL_Surface* part =
                SDL_CreateRGBSurfaceWithFormat(0, crop.w, crop.h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (part) {
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect to{0, 0, crop.w, crop.h};
                SDL_BlitSurface(s, &crop, part, &to);
                b = inked;
            }
            SDL_FreeSurface(s);
            s = part;
        } else {
            s = keepPart(s, crop);
#if defined(__linux__)
            b = inked;  // the rows left behind went back to the system
#endif
        }
        if (!s) return {};
    }
    SDL_RendererInfo info;
    const bool software =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Texture* t = nullptr;
    if (!software) {
        // The GPU keeps its own copy; ours is not needed.
        t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        s = nullptr;
        if (!t) return {};
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        b = static_cast<size_t>(crop.w) * static_cast<size_t>(crop.h) * 4u;
    }
    ++rasterised_;
    entries_.push_back(
        {file.svg.data(), w, h, silhouette, t, s, crop, opaque, solid, b, frame_, nextId_++});
    bytes_ += b;
    KeptPicture k = entries_.back().kept();
    fitBudget(0);
    return k;
}

KeptPicture PictureCache::Entry::kept() const {
    KeptPicture k{texture, surface, w, h, crop, opaque, solid, hole};
    for (int i = 0; i < partCount; ++i) k.parts[i] = parts[i];
    k.partCount = partCount;
    k.id = id;
    return k;
}

bool PictureCache::hide(uint64_t id, SDL_Rect hole) {
    auto e =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& x) { return x.id == id; });
    if (e == entries_.end() || e->hole.w > 0) return false;
    // The pixels where they lie: a surface's, or those of a texture of the software renderer
    // (kept in memory of ours, read in place).
    uint8_t* base = nullptr;
    int pitch = 0;
    if (e->surface) {
        SDL_Surface* s = e->surface;
        if (SDL_MUSTLOCK(s) || s->w != e->crop.w || s->h != e->crop.h) return false;
        base = static_cast<uint8_t*>(s->pixels);
        pitch = s->pitch;
    } else if (e->texture) {
        Uint32 format = 0;
        int access = 0, tw = 0, th = 0;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE) ||
            SDL_QueryTexture(e->texture, &format, &access, &tw, &th) != 0 ||
            format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING ||
            tw != e->crop.w || th != e->crop.h)
            return false;
        void* texels = nullptr;
        if (SDL_LockTexture(e->texture, nullptr, &texels, &pitch) != 0) return false;
        SDL_UnlockTexture(e->texture);
        base = static_cast<uint8_t*>(texels);
    } else {
        return false;
    }
    SDL_Rect h;
    if (!SDL_IntersectRect(&hole, &e->crop, &h)) return false;
    if (SDL_RectEquals(&h, &e->crop)) {
        // Hidden whole: nothing of it is kept.
        if (e->surface) SDL_FreeSurface(e->surface);
        if (e->texture) SDL_DestroyTexture(e->texture);
        e->surface = nullptr;
        e->texture = nullptr;
        e->hole = e->crop;
        e->partCount = 0;
        bytes_ -= e->bytes;
        e->bytes = 0;
        return true;
    }
    // A small hole would only stand in the way of a larger one later.
    if (h.w * h.h < std::max(kMinHolePixels, e->crop.w * e->crop.h / 4)) return false;
    // Moved up where they lie, each piece after the last: the band above the hole, the rows
    // beside it (left and right part side by side), the band below. Every piece's new place
    // lies at or before its old one and after what is still to be moved.
    const int cw = e->crop.w, ch = e->crop.h;
    const int hx = h.x - e->crop.x, hy = h.y - e->crop.y;
    const int lw = hx, rw = cw - hx - h.w, below = ch - hy - h.h;
    auto rowAt = [&](int y) { return base + static_cast<ptrdiff_t>(y) * pitch; };
    uint8_t* to = base;
    e->partCount = 0;
    auto part = [&](SDL_Rect at, const uint8_t* px, int partPitch) {
        if (at.w > 0 && at.h > 0) e->parts[e->partCount++] = KeptPart{at, px, partPitch};
    };
    const uint8_t* top = to;
    for (int y = 0; y < hy; ++y, to += cw * 4) std::memmove(to, rowAt(y), size_t(cw) * 4);
    part({e->crop.x, e->crop.y, cw, hy}, top, cw * 4);
    const uint8_t* mid = to;
    for (int y = hy; y < hy + h.h; ++y) {
        std::memmove(to, rowAt(y), size_t(lw) * 4);
        to += lw * 4;
        std::memmove(to, rowAt(y) + (hx + h.w) * 4, size_t(rw) * 4);
        to += rw * 4;
    }
    part({e->crop.x, h.y, lw, h.h}, mid, (lw + rw) * 4);
    part({h.x + h.w, h.y, rw, h.h}, mid + lw * 4, (lw + rw) * 4);
    const uint8_t* bottom = to;
    for (int y = hy + h.h; y < ch; ++y, to += cw * 4) std::memmove(to, rowAt(y), size_t(cw) * 4);
    part({e->crop.x, h.y + h.h, cw, below}, bottom, cw * 4);
    e->hole = h;
    if (releasePages(to, rowAt(ch))) {
        const auto kept = static_cast<size_t>(to - base);
        bytes_ = bytes_ - e->bytes + kept;
        e->bytes = kept;
    }
    return true;
}

bool PictureCache::keepsAny(const PictureFile& file, bool silhouette) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.file == file.svg.data() && e.silhouette == silhouette;
    });
}

SDL_Rect PictureCache::solidGuess(const PictureFile& file, int w, int h) {
    constexpr int kTrial = 8;
    const int tw = w / kTrial, th = h / kTrial;
    if (tw < 4 || th < 4) return {0, 0, 0, 0};
    SDL_Surface* t = rasterizePicture(file, tw, th);
    if (!t) return {0, 0, 0, 0};
    if (SDL_MUSTLOCK(t)) SDL_LockSurface(t);
    const SDL_Rect r = solidPart(t, SDL_Rect{0, 0, tw, th}, 1);
    if (SDL_MUSTLOCK(t)) SDL_UnlockSurface(t);
    SDL_FreeSurface(t);
    // One trial pixel in from each edge, mapped onto the whole picture's pixels.
    if (r.w < 3 || r.h < 3) return {0, 0, 0, 0};
    const int x0 = (r.x + 1) * w / tw + 1, y0 = (r.y + 1) * h / th + 1;
    const int x1 = (r.x + r.w - 1) * w / tw - 1, y1 = (r.y + r.h - 1) * h / th - 1;
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

void PictureCache::forget(uint64_t id) {
    auto e =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& x) { return x.id == id; });
    if (e == entries_.end()) return;
    drop(*e);
    entries_.erase(e);
}

SDL_Texture* PictureCache::texture(const KeptPicture& k) {
    if (k.holed()) return nullptr;  // the canvas has it rasterised whole first
    if (!k.surface) return k.texture;
    // Room first: dropping entries moves the others in the list.
    fitBudget(static_cast<size_t>(k.crop.w) * static_cast<size_t>(k.crop.h) * 4u);
    for (Entry& e : entries_) {
        if (e.surface != k.surface) continue;
        // SDL draws this one itself (scaled, mirrored, faded, tinted or turned): its pixels
        // move into a texture, which can still be blended straight into the target.
        const size_t b = static_cast<size_t>(e.crop.w) * static_cast<size_t>(e.crop.h) * 4u;
        SDL_Texture* t = textureOf(renderer_, e.surface);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(e.surface);
        e.surface = nullptr;
        e.texture = t;
        bytes_ = bytes_ - e.bytes + b;
        e.bytes = b;
        return t;
    }
    return nullptr;
}

KeptPicture PictureCache::kept(const PictureFile& file, int w, int h, bool silhouette,
                               bool* isExact) {
    Entry* best = nullptr;
    float bestScore = 0;
    for (Entry& e : entries_) {
        if (e.file != file.svg.data() || e.silhouette != silhouette) continue;
        if (e.w == w && e.h == h) {
            best = &e;
            break;
        }
        // Nearest by area, a larger copy preferred: scaled down it stays sharp.
        float ratio = static_cast<float>(e.w) * static_cast<float>(e.h) /
                      std::max(1.0f, static_cast<float>(w) * static_cast<float>(h));
        float score = ratio >= 1 ? ratio : 4.0f / ratio;
        if (!best || score < bestScore) {
            best = &e;
            bestScore = score;
        }
    }
    if (!best) return {};
    best->lastUsed = frame_;
    if (isExact) *isExact = best->w == w && best->h == h;
    return best->kept();
}

bool PictureCache::has(const PictureFile& file, int w, int h, bool silhouette) const {
    for (const Entry& e : entries_)
        if (e.file == file.svg.data() && e.w == w && e.h == h && e.silhouette == silhouette)
            return true;
    return false;
}

bool PictureCache::askedBefore(const PictureFile& file, int w, int h, bool silhouette) const {
    for (const Ask& a : asks_)
        if (a.file == file.svg.data() && a.w == w && a.h == h && a.silhouette == silhouette &&
            a.frame + 1 >= frame_)
            return true;
    return false;
}

void PictureCache::ask(const PictureFile& file, int w, int h, bool silhouette) {
    for (Ask& a : asks_)
        if (a.file == file.svg.data() && a.w == w && a.h == h && a.silhouette == silhouette) {
            a.frame = frame_;
            return;
        }
    asks_.push_back({file.svg.data(), w, h, silhouette, frame_});
}

void PictureCache::endFrame() {
    ++frame_;

    std::erase_if(asks_, [this](const Ask& a) { return a.frame + 1 < frame_; });
}

bool PictureCache::large(int w, int h) const {
    int tw = 0, th = 0;
    if (SDL_GetRendererOutputSize(renderer_, &tw, &th) != 0 || tw < 1 || th < 1) return false;
    return static_cast<long>(w) * h * 4 >= static_cast<long>(tw) * th;
}

void PictureCache::letGoUnseen(size_t room) {
    size_t freed = 0;
    while (freed < room) {
        auto largest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->lastUsed + 1 < frame_ && it->bytes > 0 &&
                (largest == entries_.end() || it->bytes > largest->bytes))
                largest = it;
        if (largest == entries_.end()) return;
        freed += largest->bytes;
        drop(*largest);
        entries_.erase(largest);
    }
}

void PictureCache::fitBudget(size_t room) {
    while (bytes_ + room > kBudgetBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->lastUsed < frame_ &&
                (oldest == entries_.end() || it->lastUsed < oldest->lastUsed))
                oldest = it;
        // Everything left is on screen now: the frame under way may pass the budget.
        if (oldest == entries_.end()) return;
        drop(*oldest);
        entries_.erase(oldest);
    }
}

void PictureCache::drop(Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.surface) SDL_FreeSurface(e.surface);
    bytes_ -= e.bytes;
    e.texture = nullptr;
    e.surface = nullptr;
}

void PictureCache::clear() {
    for (Entry& e : entries_) drop(e);
    entries_.clear();
    asks_.clear();
    bytes_ = 0;
}

}  // namespace plat
