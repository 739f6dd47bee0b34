#pragma once
// Pictures rasterised by SDL_image's SVG loader, kept per pixel size: as textures on the GPU,
// as the loader's own pixels on the software renderer (blended straight into the target). The cache
// is bounded: past its budget the pictures drawn longest ago go first (those of the rooms
// left behind), never one drawn in the frame under way; and before a large picture is
// rasterised, those not drawn in the last two frames make room for it first.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/pictures.h"

namespace plat {

// Runs band(0) to band(n - 1) at once, each from band 1 on a thread of its own (or on this
// one when no thread is to be had), band 0 on this thread; returns when all are done.
void inBands(int n, const std::function<void(int)>& band);

// How many bands a job over `rows` rows of `w` pixels is split into: none worth a thread of its
// own under `minPixels` or 32 rows, at most one per processor and four in all.
int bandsFor(int w, int rows, long minPixels);

// Rasterises one picture at exactly w x h pixels (stretched if the box's shape differs from
// its viewBox); as its silhouette (white, alpha kept) when asked. Null on failure.
SDL_Surface* rasterizePicture(const PictureFile& file, int w, int h, bool silhouette = false);

// The same, a large picture split into bands of rows rasterised side by side on threads of
// their own. Where two bands meet a pixel may be a level or two off the whole raster's (the
// loader's sums round differently there), so only a picture shown for a moment is made so.
SDL_Surface* rasterizePictureInBands(const PictureFile& file, int w, int h,
                                     bool silhouette = false);

// The `part` of `s` (32 bits a pixel, laid out as ARGB8888) as an ARGB8888 surface that takes
// over its pixels, rows moved up in place, so no second buffer is needed; `s` is freed. Null
// on failure.
SDL_Surface* keepPart(SDL_Surface* s, SDL_Rect part);

// A texture holding the surface's pixels; on the software renderer one whose pixels can be
// read in place through SDL_LockTexture (SdlCanvas::blitDirect blends them itself).
SDL_Texture* textureOf(SDL_Renderer* renderer, SDL_Surface* s);

// Lets the system have back the whole memory pages within [from, to), whose contents are
// lost; false where it cannot (nothing happens then).
bool releasePages(void* from, void* to);

// A piece of a kept picture's pixels: `at` in the picture's pixels.
struct KeptPart {
    SDL_Rect at{0, 0, 0, 0};
    const void* pixels = nullptr;
    int pitch = 0;
};

// A kept picture: its pixels (a texture, or on the software renderer a surface) hold only the part
// of the w x h picture that has any ink
// (`crop`, in the picture's pixels), so its empty margins cost neither memory nor blending.
struct KeptPicture {
    // One of the two: a surface on the software renderer until SDL must draw it itself.
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int w = 0, h = 0;
    SDL_Rect crop{0, 0, 0, 0};
    bool opaque = false;         // every pixel of the whole picture fully covers what lies under it
    SDL_Rect solid{0, 0, 0, 0};  // a part where every pixel is opaque (none: w == 0)
    // Pixels let go of while opaque pictures drawn over it hid them (none: w == 0); what is
    // left lies in `parts`, in the surface's memory (no surface: nothing is left).
    SDL_Rect hole{0, 0, 0, 0};
    KeptPart parts[4];
    int partCount = 0;
    uint64_t id = 0;  // the cache's entry
    bool holed() const { return hole.w > 0; }
    explicit operator bool() const { return texture != nullptr || surface != nullptr || holed(); }
};

class PictureCache {
  public:
    static constexpr size_t kBudgetBytes = 12u * 1024u * 1024u;
    static constexpr int kMaxSide = 4096;

    explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureCache() { clear(); }
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The texture of `file` at exactly w x h, rasterised now if it is not kept (in bands
    // side by side when asked).
    KeptPicture exact(const PictureFile& file, int w, int h, bool silhouette, bool inBands = false);
    // The texture of `file` at w x h if kept, else the kept one nearest that size (null
    // when none is), without rasterising anything.
    KeptPicture kept(const PictureFile& file, int w, int h, bool silhouette, bool* isExact);
    // Whether `file` is kept at exactly w x h.
    // A texture of a kept picture for SDL to draw; a kept surface's pixels move into one.
    SDL_Texture* texture(const KeptPicture& k);
    bool has(const PictureFile& file, int w, int h, bool silhouette) const;
    // Whether w x h of `file` was asked for in this frame or the one before (a picture that
    // stands still asks twice for the same size).
    bool askedBefore(const PictureFile& file, int w, int h, bool silhouette) const;
    void ask(const PictureFile& file, int w, int h, bool silhouette);

    // Lets go of the pixels of `hole` (the picture's pixels) of a picture kept in memory of
    // ours (a surface, or a texture of the software renderer), which opaque pictures drawn
    // over it hide, when that frees enough to matter; a picture holed once keeps its hole.
    // False when nothing changed.
    bool hide(uint64_t id, SDL_Rect hole);
    // Whether any size of `file` is kept.
    bool keepsAny(const PictureFile& file, bool silhouette) const;
    // From a trial raster at an eighth of w x h: a part of the w x h picture (its pixels)
    // that is surely opaque, a trial pixel in from every edge of the trial's; none: w == 0.
    static SDL_Rect solidGuess(const PictureFile& file, int w, int h);
    // Drops the entry: drawn next, its picture is rasterised whole again.
    void forget(uint64_t id);

    void endFrame();
    void clear();
    // Lets go of every texture and makes new ones with `renderer` from now on.
    void setRenderer(SDL_Renderer* renderer) {
        clear();
        renderer_ = renderer;
    }
    size_t bytes() const { return bytes_; }
    size_t count() const { return entries_.size(); }
    uint64_t rasterised() const { return rasterised_; }

  private:
    struct Entry {
        const void* file;  // the picture's row (the table lives as long as the program)
        int w, h;
        bool silhouette;
        SDL_Texture* texture;
        SDL_Surface* surface;
        SDL_Rect crop;
        bool opaque;
        SDL_Rect solid;
        size_t bytes;  // the pixels' memory still held
        uint64_t lastUsed;
        uint64_t id;
        SDL_Rect hole{0, 0, 0, 0};
        KeptPart parts[4]{};
        int partCount = 0;
        KeptPicture kept() const;
    };
    struct Ask {
        const void* file;
        int w, h;
        bool silhouette;
        uint64_t frame;
    };
    // Drops the pictures drawn longest ago until `room` more bytes fit.
    void fitBudget(size_t room);
    // Whether a w x h picture covers at least a quarter of the target: one that size is a
    // room's backdrop or a close-up's panel, a megabyte and a half or more at twice the stage.
    bool large(int w, int h) const;
    // Drops pictures drawn neither in this frame nor the one before, largest first, until
    // `room` bytes are let go of or none is left: a large picture about to be rasterised is
    // not held beside the screen it replaces (the splash under the menu), even within the
    // budget. Drawn again, they are rasterised anew.
    void letGoUnseen(size_t room);
    void drop(Entry& e);

    SDL_Renderer* renderer_;
    std::vector<Entry> entries_;
    std::vector<Ask> asks_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
    uint64_t rasterised_ = 0;
    uint64_t nextId_ = 1;
};

}  // namespace plat
