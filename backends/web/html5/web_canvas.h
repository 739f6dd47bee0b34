#pragma once
// The stage drawn on a page's canvas through its 2D context: every shape is one call with
// the engine's affine handed to setTransform as it is, so a frame is a few hundred calls
// and shapes have no seams. The stage is stretched over the whole canvas in each axis on
// its own and drawn at the device's pixel ratio, so that text is sharp on a phone.
//
// A frame is collected first and drawn at end(): the canvas keeps its pixels, so only the
// area where the new frame's calls differ from the last one's is drawn again, clipped to
// it. The stage therefore always hands it whole frames (retainsPicture stays false).
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/web/draw_list.h"
#include "engine/canvas.h"

namespace plat::web {

class WebCanvas : public Canvas {
  public:
    WebCanvas(std::string canvasId, int stageW, int stageH);

    int width() const override { return stageW_; }
    int height() const override { return stageH_; }
    void clear(Color c) override;
    void triangles(const std::vector<Vertex>& verts) override;
    void text(const std::string& s, const TextStyle& style, Color c, const Affine& m,
              float opacity) override;
    void rect(float x, float y, float w, float h, const Paint& p, const Affine& m,
              float opacity) override;
    void ellipse(float cx, float cy, float rx, float ry, const Paint& p, const Affine& m,
                 float opacity) override;
    void polygon(std::span<const Vec2> pts, const Paint& p, const Affine& m,
                 float opacity) override;
    void line(std::span<const Vec2> pts, Color c, float width, const Affine& m,
              float opacity) override;
    // Through the context's shadow: the art is drawn out of sight and only its blurred
    // shadow falls on the stage.
    void glow(std::span<const Art* const> art, const Glow& g, const Affine& m,
              float opacity) override;
    void pushClip(float x, float y, float w, float h) override;
    void popClip() override;
    // Pictures decoded by the browser from their SVG text and rasterised into canvases of
    // the size they are drawn at (at most 12 MB of them, those drawn longest ago dropped
    // first). One not decoded yet draws nothing and the page is redrawn when it is; one that
    // changes size is scaled from its nearest raster until it is drawn at one size twice.
    void picture(const PictureFile& file, float x, float y, float w, float h, const Affine& m,
                 float opacity, Color solid) override;
    Bounds frameDone() override;
    // Starts decoding a picture the first screen did not need; false once all are started.
    bool prepareNextPicture();

    // Before a frame: matches the canvas's pixels to its size on the page. False when the
    // canvas is missing or has no size (nothing can be drawn).
    bool begin();
    // Draws what changed since the last frame. Stage pixels drawn again (0 when nothing).
    float end();
    // The next frame is drawn whole (its pixels were lost).
    void forgetPicture() { whole_ = true; }

  private:
    DrawCmd& add(DrawCmd::Op op);
    void path(int kind, std::span<const Vec2> pts, float x, float y, float w, float h,
              const Paint& p, const Affine& m, float opacity);
    float textWidth(const std::string& s, float size, bool bold);
    void issue(const DrawCmd& c) const;

    std::string id_;
    int stageW_, stageH_;
    int clipDepth_ = 0;
    bool whole_ = true;
    std::vector<DrawCmd> frame_, shown_;
    std::vector<size_t> openGlows_;
    std::unordered_map<std::string, float> widths_;  // text width per size, weight and text
    double frameNo_ = 1;
    Bounds drawAgain_;
    size_t prepared_ = 0;  // pictures handed to prepareNextPicture so far
};

}  // namespace plat::web
