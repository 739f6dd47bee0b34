#pragma once
// The stage drawn on a page's canvas through its 2D context, stretched over the whole
// canvas in each axis on its own and drawn at the device's pixel ratio, so that text is
// sharp on a phone.
#include <string>

#include "engine/canvas.h"

namespace plat::web {

class WebCanvas : public Canvas {
  public:
    WebCanvas(std::string canvasId, int stageW, int stageH);

    int width() const override { return stageW_; }
    int height() const override { return stageH_; }
    void clear(Color c) override;
    void triangles(const std::vector<Vertex>& verts) override;
    void text(const std::string& s, float size, bool bold, Color c, TextAlign align, float boxW,
              const Affine& m) override;
    void pushClip(float x, float y, float w, float h) override;
    void popClip() override;

    // Before a frame: matches the canvas's pixels to its size on the page. False when the
    // canvas is missing or has no size (nothing can be drawn).
    bool begin();
    // After a frame: forgets clips left open by an unbalanced frame.
    void end();

  private:
    std::string id_;
    int stageW_, stageH_;
    int clipDepth_ = 0;
};

}  // namespace plat::web
