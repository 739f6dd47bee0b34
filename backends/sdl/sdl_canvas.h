#pragma once
// Canvas over an SDL renderer: triangles through SDL_RenderGeometry, text through SDL_ttf
// with a small cache of rendered lines so a steady frame costs only geometry calls.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/picture_cache.h"
#include "backends/sdl/run_time_libs.h"
#include "engine/canvas.h"

namespace plat {

// Maps a pointer position in window points to stage coordinates when the stage is
// stretched over the whole window (no letterbox, each axis on its own).
Vec2 windowToStage(Vec2 windowPt, int winW, int winH, int stageW, int stageH);

class SdlCanvas : public Canvas {
  public:
    // The renderer stays owned by the caller and must outlive the canvas.
    explicit SdlCanvas(SDL_Renderer* renderer, int stageW = 800, int stageH = 480);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    int width() const override { return stageW_; }
    int height() const override { return stageH_; }
    // The clear waits for the first shape: a whole-picture opaque rectangle makes it moot.
    void clear(Color c) override;
    void triangles(const std::vector<Vertex>& verts) override;
    void text(const std::string& s, const TextStyle& style, Color c, const Affine& m,
              float opacity) override;
    // Axis-aligned rectangles and their outlines as filled rectangles, which SDL draws far
    // faster than triangles, at any output scale; anything rotated or skewed is tessellated,
    // and a rectangle wholly outside the picture or the clip is not drawn at all.
    void rect(float x, float y, float w, float h, const Paint& p, const Affine& m,
              float opacity) override;
    // Opaque ellipses and polygons that are drawn again where they were drawn before come
    // from a texture of their own triangles (software renderer only).
    void ellipse(float cx, float cy, float rx, float ry, const Paint& p, const Affine& m,
                 float opacity) override;
    void polygon(std::span<const Vec2> pts, const Paint& p, const Affine& m,
                 float opacity) override;
    void pushClip(float x, float y, float w, float h) override;
    void popClip() override;
    // Pictures from textures rasterised at the size they are drawn at. One that changes size
    // (a zoom, a fly-in) is scaled from the copy nearest its size while it moves and
    // rasterised again once it is drawn at the same size twice running.
    void picture(const PictureFile& file, float x, float y, float w, float h, const Affine& m,
                 float opacity, Color solid) override;
    Bounds frameDone() override;
    // A picture drawn straight into the pixels and then hidden under an opaque one lets go of
    // the hidden pixels; where a later frame would show them after all, they are answered
    // here, and the picture is rasterised whole when drawn again.
    Bounds undrawn() override;
    // Every picture rasterised at exactly the size it is drawn at, none scaled from another
    // size (a screenshot is one still frame).
    void setStill(bool still) { still_ = still; }
    // The first frame shows as soon as it can: its pictures are drawn scaled up from rasters
    // of a quarter of their size, and rasterised at their own size in the frame after it.
    void setDraftFirstFrame(bool draft) { draft_ = draft; }
    const PictureCache& pictureCache() const { return pictureCache_; }
    // The target keeps its pixels (see setRetained); lost until a whole frame was drawn.
    bool retainsPicture() const override { return retained_; }
    bool pictureLost() const override { return !hasPicture_; }

    // The target keeps its pixels from one frame to the next (a texture, not a window's
    // back buffer), so the stage may redraw only what changed.
    void setRetained(bool retained) { retained_ = retained; }
    // The target's pixels are gone (a new texture, a lost device): the next frame is whole.
    void forgetPicture() { hasPicture_ = false; }
    using Canvas::line;  // the shape calls of the base stay in view beside the text helper

    // Output pixels per stage pixel on each axis. Text is rasterised at the size it shows
    // at, so a window twice the stage size still gets crisp glyphs.
    void setOutputScale(float sx, float sy);
    // For a software renderer over a surface of ours (ARGB8888): translucent rectangles are
    // blended straight into its pixels, exactly as SDL would but several times faster.
    void drawDirectlyInto(SDL_Surface* pixels);
    // Draws with another renderer from now on (null: none, every call draws nothing); the
    // textures of the old one are let go and the next frame is whole. Fonts are kept.
    void setRenderer(SDL_Renderer* renderer);
    // Puts a clear still waiting for its first shape into the picture; call before reading
    // or showing the pixels.
    void flushClear();
    // The clear still owed, left out over `cover` (output pixels), which an opaque picture
    // drawn next fills whole.
    void flushClearAround(const SDL_Rect& cover);
    // Forgets clips left over from an unbalanced frame.
    void resetClip();

    // Opens SDL_ttf and SDL_image and the game's two faces on a thread of their own, for
    // the first canvas that wants a font to take (set to the size it wants). Meanwhile
    // nothing else may call into SDL_ttf; a canvas waits for them.
    static void openFontsAhead();
    // How many fonts canvases have taken from those opened ahead.
    static int fontsTakenAhead();

    // Lets go of every rendered text line, e.g. after the renderer lost its textures.
    void dropTextLines();
    // Number of rendered text lines currently kept, and their pixels' bytes.
    size_t cachedTextLines() const { return lru_.size(); }
    size_t cachedTextBytes() const { return textBytes_; }
    // Number of shapes currently kept as textures.
    size_t cachedShapes() const;

    static constexpr size_t kShapeCacheLimit = 256;
    static constexpr size_t kTextCacheLimit = 256;
    // A scene shows a few dozen lines; at twice the stage size they take about 1.5 MB.
    static constexpr size_t kTextCacheBytes = 3u * 1024u * 1024u;

  private:
    struct Line {
        std::string key;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;  // texture pixels
        // Where it was last blended straight into the pixels (none: w == 0), and when (in
        // drawing order) it was drawn there and last hidden there by an opaque picture.
        SDL_Rect at{0, 0, 0, 0};
        uint64_t drawnAt = 0, hiddenAt = 0;
    };
    struct Clip {
        float x0, y0, x1, y1;
    };

    // SDL_ttf, started for this canvas when first wanted; null without it.
    const TtfCalls* ttf();
    TTF_Font* font(int px, bool bold);
    // A rendered line, white (to be tinted) or in the colour given.
    Line* textLine(const std::string& s, int px, bool bold, const Color* inked = nullptr);
    // Lets go of the lines an opaque picture drawn over them hid and nothing drew again.
    void dropHiddenLines();
    void applyClip();
    void fillBox(float x0, float y0, float x1, float y1, Color c);
    void blendBox(float x0, float y0, float x1, float y1, Color c);
    // The target's pixels that may be drawn on (within the clip), as SDL would give them.
    bool drawableArea(SDL_Rect* area) const;
    // Copies (opaque) or blends a streaming texture onto the target's pixels with its
    // corner at output pixel (x, y), exactly as SDL's blit would; false when it cannot.
    bool blitDirect(SDL_Texture* tex, int x, int y, bool opaque);
    // The same from an ARGB8888 surface's pixels.
    bool blitDirect(SDL_Surface* s, int x, int y, bool opaque);
    // Copies or blends the `box` of the target (already within what may be drawn) from
    // pixels whose corner is at (x, y).
    bool blendInto(const void* from, int pitch, SDL_Rect box, int x, int y, bool opaque);
    // Copies the opaque ARGB8888 `s` onto the `to` box of the target (k times its size, wholly
    // within what may be drawn), each pixel onto k by k.
    void spreadInto(const SDL_Surface* s, const SDL_Rect& to, int k);
    // Scales a kept picture smoothly onto the `to` box of the target (output pixels) and
    // blends it there with `alpha` over all, straight into the pixels, a row at a time;
    // false when its pixels cannot be read in place (SDL draws it then).
    bool scaleInto(const KeptPicture& k, const SDL_Rect& to, Uint8 alpha);
    // Draws what a picture with a hole keeps, and notes the hole as owed by what is drawn
    // over it.
    void blitParts(const KeptPicture& k, int x, int y);
    // A picture just drawn straight into the pixels with its corner at (x, y): what it hides
    // of the pictures under it is let go of, and what they owe is settled.
    void covered(const KeptPicture& k, int x, int y);
    // An opaque fill over the whole target (a black fade at its darkest): everything drawn
    // before it in this frame is hidden whole.
    void coveredWhole();
    // What an opaque cover hides: `pieces` of `cover` (output pixels) are drawn, the lines
    // wholly in them are of no more use, and the pictures drawn before it (but `self`) need
    // not keep the part `cover` hides.
    void hideUnder(const SDL_Rect& cover, const SDL_Rect* pieces, int n, uint64_t self);
    bool offPicture(const Bounds& local, float pad, const Affine& m) const;
    // Draws what `draw` sends to triangles() from a kept texture when it can; false when
    // the caller must draw it itself.
    template <class Draw>
    bool drawKept(const std::string& key, Draw&& draw);
    void dropShapes();

    struct KeptShape {
        int seen = 0;
        bool keep = true;  // false: not worth or not safe to keep
        SDL_Texture* texture = nullptr;
        SDL_Rect dst{0, 0, 0, 0};
    };
    std::unordered_map<std::string, KeptShape> shapes_;
    std::vector<Vertex>* capture_ = nullptr;  // triangles() collects here instead of drawing

    SDL_Renderer* renderer_;
    int stageW_, stageH_;
    float outScaleX_ = 1, outScaleY_ = 1;
    const TtfCalls* ttf_ = nullptr;  // SDL_ttf, started for this canvas at its first text
    bool ttfTried_ = false;
    bool fontFailed_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::list<Line> lru_;  // most recently used first
    size_t textBytes_ = 0;
    std::unordered_map<std::string, std::list<Line>::iterator> byKey_;
    std::vector<Clip> clips_;
    bool clippedAway_ = false;  // the current clip is empty: draw nothing
    bool retained_ = false, hasPicture_ = false;
    bool software_ = false;  // SDL's own rasteriser, which snaps vertices to pixels
    bool clearPending_ = false;
    Color clearColor_{0, 0, 0, 255};
    SDL_Surface* pixels_ = nullptr;
    std::vector<SDL_Vertex> scratch_;
    // scaleInto's taps along a row and the row it blends: a box's width, not its area.
    struct Tap {
        int a, b;
        uint32_t f;
    };
    std::vector<Tap> columns_;
    std::vector<uint32_t> row_;
    PictureCache pictureCache_{renderer_};
    Bounds drawAgain_;  // pictures drawn scaled this frame
    // Pictures drawn straight into the pixels this frame (the cache's entry, the corner).
    struct Drawn {
        uint64_t id;
        int x, y;
    };
    std::vector<Drawn> drawn_;
    // Output pixels a picture with a hole left undrawn, until something opaque covers them.
    struct Owed {
        uint64_t id;
        SDL_Rect r;
    };
    std::vector<Owed> owed_;
    uint64_t drawOrder_ = 0;  // counts the lines and covers drawn
    bool keepWhole_ = false;  // until the frame is done: pictures drawn again lose nothing
    bool still_ = false;
    bool draft_ = false;  // until the end of the first frame
};

// A stage-sized picture in memory with no window or display: for screenshots and tests.
// With an output scale it holds that many pixels per stage pixel, as a window would.
class OffscreenTarget {
  public:
    explicit OffscreenTarget(int stageW = 800, int stageH = 480,
                             float scale = 1);  // throws on failure
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    SdlCanvas& canvas() { return *canvas_; }
    bool savePng(const std::string& path);
    // The pixel (in output pixels) as 0xRRGGBBAA; 0 outside the picture.
    uint32_t pixel(int x, int y);

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

}  // namespace plat
