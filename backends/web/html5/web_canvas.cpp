#include "backends/web/html5/web_canvas.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

namespace plat::web {

namespace {

// clang-format off
EM_JS(int, canvas_begin, (const char* id, int stageW, int stageH), {
    var el = document.getElementById(UTF8ToString(id));
    if (!el) return 0;
    var s = Module.escapeCanvas;
    if (!s || s.el !== el) s = Module.escapeCanvas = {el: el, ctx: el.getContext('2d'), sx: 1, sy: 1};
    if (!s.ctx) return 0;
    var r = el.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (el.width !== w || el.height !== h) { el.width = w; el.height = h; }
    s.sx = w / stageW;
    s.sy = h / stageH;
    s.ctx.setTransform(1, 0, 0, 1, 0, 0);
    return r.width > 0 && r.height > 0 ? 1 : 0;
});
EM_JS(void, canvas_clear, (int r, int g, int b, int a), {
    var s = Module.escapeCanvas, c = s.ctx;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    if (a < 255) c.clearRect(0, 0, s.el.width, s.el.height);
    c.fillStyle = 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
    c.fillRect(0, 0, s.el.width, s.el.height);
});
// Vertex: x, y as floats, then r, g, b, a as bytes: 12 bytes.
EM_JS(void, canvas_triangles, (const void* verts, int count), {
    var s = Module.escapeCanvas, c = s.ctx;
    c.setTransform(s.sx, 0, 0, s.sy, 0, 0);
    c.globalAlpha = 1;
    var last = -1;
    for (var i = 0; i + 2 < count; i += 3) {
        var p = verts + i * 12;
        var col = HEAPU32[(p + 8) >> 2];
        if (col !== last) {
            var r = HEAPU8[p + 8], g = HEAPU8[p + 9], b = HEAPU8[p + 10], a = HEAPU8[p + 11];
            c.fillStyle = 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
            last = col;
        }
        c.beginPath();
        c.moveTo(HEAPF32[p >> 2], HEAPF32[(p + 4) >> 2]);
        c.lineTo(HEAPF32[(p + 12) >> 2], HEAPF32[(p + 16) >> 2]);
        c.lineTo(HEAPF32[(p + 24) >> 2], HEAPF32[(p + 28) >> 2]);
        c.fill();
    }
});
EM_JS(void, canvas_text, (const char* text, double size, int bold, int r, int g, int b, int a,
                          int align, double boxW, double ma, double mb, double mc, double md,
                          double tx, double ty), {
    var s = Module.escapeCanvas, c = s.ctx;
    c.setTransform(s.sx * ma, s.sy * mb, s.sx * mc, s.sy * md, s.sx * tx, s.sy * ty);
    c.globalAlpha = 1;
    c.font = (bold ? 'bold ' : "") + size + 'px "DejaVu Sans", Verdana, "Noto Sans", Roboto, Arial, sans-serif';
    c.textBaseline = 'top';
    c.textAlign = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
    c.fillStyle = 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
    c.fillText(UTF8ToString(text), align === 1 ? boxW / 2 : align === 2 ? boxW : 0, 0);
});
EM_JS(void, canvas_push_clip, (double x, double y, double w, double h), {
    var s = Module.escapeCanvas, c = s.ctx;
    c.save();
    c.setTransform(s.sx, 0, 0, s.sy, 0, 0);
    c.beginPath();
    c.rect(x, y, w, h);
    c.clip();
});
EM_JS(void, canvas_pop_clip, (), { Module.escapeCanvas.ctx.restore(); });
// clang-format on

int alignCode(TextAlign a) {
    return a == TextAlign::Center ? 1 : a == TextAlign::Right ? 2 : 0;
}

}  // namespace

static_assert(sizeof(Vertex) == 12, "the page reads vertices as 12 bytes");

WebCanvas::WebCanvas(std::string canvasId, int stageW, int stageH)
    : id_(std::move(canvasId)), stageW_(stageW), stageH_(stageH) {}

bool WebCanvas::begin() {
    clipDepth_ = 0;
    return canvas_begin(id_.c_str(), stageW_, stageH_) != 0;
}

void WebCanvas::end() {
    for (; clipDepth_ > 0; --clipDepth_) canvas_pop_clip();
}

void WebCanvas::clear(Color c) {
    canvas_clear(c.r, c.g, c.b, c.a);
}

void WebCanvas::triangles(const std::vector<Vertex>& verts) {
    if (verts.size() < 3) return;
    canvas_triangles(verts.data(), static_cast<int>(verts.size()));
}

void WebCanvas::text(const std::string& s, float size, bool bold, Color c, TextAlign align,
                     float boxW, const Affine& m) {
    if (s.empty() || c.a == 0) return;
    canvas_text(s.c_str(), size, bold ? 1 : 0, c.r, c.g, c.b, c.a, alignCode(align), boxW, m.a, m.b,
                m.c, m.d, m.tx, m.ty);
}

void WebCanvas::pushClip(float x, float y, float w, float h) {
    ++clipDepth_;
    canvas_push_clip(x, y, w, h);
}

void WebCanvas::popClip() {
    if (clipDepth_ == 0) return;
    --clipDepth_;
    canvas_pop_clip();
}

}  // namespace plat::web
