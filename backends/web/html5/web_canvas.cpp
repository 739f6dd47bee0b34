#include "backends/web/html5/web_canvas.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

namespace plat::web {

namespace {

// Shape kinds as the page's path call knows them.
constexpr int kRect = 0, kEllipse = 1, kPolygon = 2;

// clang-format off
// 2: the canvas was resized (its pixels are gone), 1: ready, 0: nothing to draw on.
EM_JS(int, canvas_begin, (const char* id, int stageW, int stageH), {
    var el = document.getElementById(UTF8ToString(id));
    if (!el) return 0;
    var s = Module.escapeCanvas;
    if (!s || s.el !== el) {
        s = Module.escapeCanvas = {el: el, ctx: el.getContext('2d'), sx: 1, sy: 1, shift: 0,
                                   colours: new Map()};
        // rgba() texts are made once per colour.
        s.colour = function(v) {
            var t = s.colours.get(v);
            if (t === undefined) {
                if (s.colours.size > 1024) s.colours.clear();
                t = 'rgba(' + (v >>> 24) + ',' + ((v >>> 16) & 255) + ',' + ((v >>> 8) & 255) + ',' +
                    ((v & 255) / 255) + ')';
                s.colours.set(v, t);
            }
            return t;
        };
        s.transform = function(a, b, c, d, e, f) {
            s.ctx.setTransform(s.sx * a, s.sy * b, s.sx * c, s.sy * d, s.sx * e - s.shift, s.sy * f);
        };
    }
    if (!s.ctx) return 0;
    var r = el.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    var resized = 0;
    if (el.width !== w || el.height !== h) { el.width = w; el.height = h; resized = 1; }
    s.sx = w / stageW;
    s.sy = h / stageH;
    s.shift = 0;
    s.ctx.shadowColor = 'rgba(0,0,0,0)';
    s.ctx.globalAlpha = 1;
    if (!(r.width > 0 && r.height > 0)) return 0;
    return resized ? 2 : 1;
});
EM_JS(void, canvas_clear, (unsigned colour), {
    var s = Module.escapeCanvas, c = s.ctx;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    if ((colour & 255) < 255) c.clearRect(0, 0, s.el.width, s.el.height);
    c.fillStyle = s.colour(colour);
    c.fillRect(0, 0, s.el.width, s.el.height);
});
// Vertex: x, y as floats, then r, g, b, a as bytes: 12 bytes.
EM_JS(void, canvas_triangles, (const void* verts, int count), {
    var s = Module.escapeCanvas, c = s.ctx;
    s.transform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    for (var i = 0; i + 2 < count; i += 3) {
        var p = verts + i * 12;
        c.fillStyle = 'rgba(' + HEAPU8[p + 8] + ',' + HEAPU8[p + 9] + ',' + HEAPU8[p + 10] + ',' +
                      (HEAPU8[p + 11] / 255) + ')';
        c.beginPath();
        c.moveTo(HEAPF32[p >> 2], HEAPF32[(p + 4) >> 2]);
        c.lineTo(HEAPF32[(p + 12) >> 2], HEAPF32[(p + 16) >> 2]);
        c.lineTo(HEAPF32[(p + 24) >> 2], HEAPF32[(p + 28) >> 2]);
        c.fill();
    }
});
// A closed path filled, then outlined centred on its edge with mitred corners.
EM_JS(void, canvas_path, (int kind, const float* pts, int n, double x, double y, double w,
                          double h, unsigned fill, unsigned stroke, double strokeW, double ma,
                          double mb, double mc, double md, double tx, double ty, double opacity), {
    var s = Module.escapeCanvas, c = s.ctx;
    s.transform(ma, mb, mc, md, tx, ty);
    c.globalAlpha = opacity;
    c.beginPath();
    if (kind === 0) {
        c.rect(x, y, w, h);
    } else if (kind === 1) {
        c.ellipse(x, y, Math.abs(w), Math.abs(h), 0, 0, 2 * Math.PI);
    } else {
        var b = pts >> 2;
        c.moveTo(HEAPF32[b], HEAPF32[b + 1]);
        for (var i = 1; i < n; i++) c.lineTo(HEAPF32[b + 2 * i], HEAPF32[b + 2 * i + 1]);
        c.closePath();
    }
    if (fill & 255) {
        c.fillStyle = s.colour(fill);
        c.fill();
    }
    if ((stroke & 255) && strokeW > 0) {
        c.lineWidth = strokeW;
        c.lineJoin = 'miter';
        c.miterLimit = 4;
        c.strokeStyle = s.colour(stroke);
        c.stroke();
    }
});
// An open polyline with round caps.
EM_JS(void, canvas_line, (const float* pts, int n, unsigned colour, double width, double ma,
                          double mb, double mc, double md, double tx, double ty, double opacity), {
    var s = Module.escapeCanvas, c = s.ctx;
    s.transform(ma, mb, mc, md, tx, ty);
    c.globalAlpha = opacity;
    c.beginPath();
    var b = pts >> 2;
    c.moveTo(HEAPF32[b], HEAPF32[b + 1]);
    for (var i = 1; i < n; i++) c.lineTo(HEAPF32[b + 2 * i], HEAPF32[b + 2 * i + 1]);
    c.lineWidth = width;
    c.lineCap = 'round';
    c.lineJoin = 'miter';
    c.miterLimit = 4;
    c.strokeStyle = s.colour(colour);
    c.stroke();
    c.lineCap = 'butt';
});
// Lines of text from the box's top-left, placed as the desktop places DejaVu Sans: the
// baseline 0.928 of the size down, one line every 1.164 of it.
EM_JS(void, canvas_text, (const char* text, double size, int bold, int align, double boxW,
                          unsigned colour, double ma, double mb, double mc, double md, double tx,
                          double ty, double opacity), {
    var s = Module.escapeCanvas, c = s.ctx;
    s.transform(ma, mb, mc, md, tx, ty);
    c.globalAlpha = opacity;
    c.font = (bold ? 'bold ' : "") + size +
             'px "DejaVu Sans", "Bitstream Vera Sans", Verdana, "Noto Sans", Roboto, Arial, sans-serif';
    c.textBaseline = 'alphabetic';
    c.textAlign = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
    c.fillStyle = s.colour(colour);
    var x = align === 1 ? boxW / 2 : align === 2 ? boxW : 0;
    var lines = UTF8ToString(text).split('\n');
    for (var i = 0; i < lines.length; i++)
        if (lines[i]) c.fillText(lines[i], x, size * (0.928 + 1.164 * i));
});
// The shapes drawn between these are moved out of sight while their shadow is moved back.
EM_JS(void, canvas_glow_begin, (unsigned colour, double blurStage), {
    var s = Module.escapeCanvas, c = s.ctx;
    s.shift = s.el.width + 4096;
    c.shadowColor = s.colour(colour);
    c.shadowBlur = blurStage * Math.max(s.sx, s.sy);
    c.shadowOffsetX = s.shift;
    c.shadowOffsetY = 0;
});
EM_JS(void, canvas_glow_end, (), {
    var s = Module.escapeCanvas, c = s.ctx;
    s.shift = 0;
    c.shadowColor = 'rgba(0,0,0,0)';
    c.shadowBlur = 0;
    c.shadowOffsetX = 0;
});
EM_JS(void, canvas_push_clip, (double x, double y, double w, double h), {
    var s = Module.escapeCanvas, c = s.ctx;
    c.save();
    s.transform(1, 0, 0, 1, 0, 0);
    c.beginPath();
    c.rect(x, y, w, h);
    c.clip();
});
EM_JS(void, canvas_pop_clip, (), { Module.escapeCanvas.ctx.restore(); });
// clang-format on

unsigned packed(Color c) {
    return (static_cast<unsigned>(c.r) << 24) | (static_cast<unsigned>(c.g) << 16) |
           (static_cast<unsigned>(c.b) << 8) | c.a;
}

int alignCode(TextAlign a) {
    return a == TextAlign::Center ? 1 : a == TextAlign::Right ? 2 : 0;
}

// Outlines thinner than one stage pixel are drawn one pixel wide, as on the desktop.
float visibleWidth(float w, const Affine& m) {
    const float s = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    return s > 0 ? std::max(w, 1.0f / s) : w;
}

float clamped(float opacity) {
    return std::clamp(opacity, 0.0f, 1.0f);
}

}  // namespace

static_assert(sizeof(Vertex) == 12, "the page reads vertices as 12 bytes");
static_assert(sizeof(Vec2) == 8, "the page reads points as two floats");

WebCanvas::WebCanvas(std::string canvasId, int stageW, int stageH)
    : id_(std::move(canvasId)), stageW_(stageW), stageH_(stageH) {}

bool WebCanvas::begin() {
    clipDepth_ = 0;
    const int state = canvas_begin(id_.c_str(), stageW_, stageH_);
    retains_ = state == 1;
    return state != 0;
}

void WebCanvas::end() {
    for (; clipDepth_ > 0; --clipDepth_) canvas_pop_clip();
    retains_ = true;
}

void WebCanvas::clear(Color c) {
    canvas_clear(packed(c));
}

void WebCanvas::triangles(const std::vector<Vertex>& verts) {
    if (verts.size() < 3) return;
    canvas_triangles(verts.data(), static_cast<int>(verts.size()));
}

void WebCanvas::text(const std::string& s, const TextStyle& style, Color c, const Affine& m,
                     float opacity) {
    if (s.empty() || c.a == 0 || !(style.size > 0) || !(opacity > 0)) return;
    canvas_text(s.c_str(), style.size, style.bold ? 1 : 0, alignCode(style.align), style.boxW,
                packed(c), m.a, m.b, m.c, m.d, m.tx, m.ty, clamped(opacity));
}

void WebCanvas::path(int kind, std::span<const Vec2> pts, float x, float y, float w, float h,
                     const Paint& p, const Affine& m, float opacity) {
    if (!(opacity > 0) || (!p.fills() && !p.strokes())) return;
    canvas_path(kind, pts.empty() ? nullptr : &pts[0].x, static_cast<int>(pts.size()), x, y, w, h,
                packed(p.fill), p.strokes() ? packed(p.stroke) : 0u, visibleWidth(p.strokeW, m),
                m.a, m.b, m.c, m.d, m.tx, m.ty, clamped(opacity));
}

void WebCanvas::rect(float x, float y, float w, float h, const Paint& p, const Affine& m,
                     float opacity) {
    path(kRect, {}, x, y, w, h, p, m, opacity);
}

void WebCanvas::ellipse(float cx, float cy, float rx, float ry, const Paint& p, const Affine& m,
                        float opacity) {
    path(kEllipse, {}, cx, cy, rx, ry, p, m, opacity);
}

void WebCanvas::polygon(std::span<const Vec2> pts, const Paint& p, const Affine& m, float opacity) {
    if (pts.size() < 3) return;
    path(kPolygon, pts, 0, 0, 0, 0, p, m, opacity);
}

void WebCanvas::line(std::span<const Vec2> pts, Color c, float width, const Affine& m,
                     float opacity) {
    if (pts.size() < 2 || c.a == 0 || !(width > 0) || !(opacity > 0)) return;
    canvas_line(&pts[0].x, static_cast<int>(pts.size()), packed(c), visibleWidth(width, m), m.a,
                m.b, m.c, m.d, m.tx, m.ty, clamped(opacity));
}

void WebCanvas::glow(std::span<const Art* const> art, const Glow& g, const Affine& m,
                     float opacity) {
    const float alpha = clamped(opacity * g.alpha);
    if (!(alpha > 0)) return;
    Color shadow = g.color;
    shadow.a = static_cast<uint8_t>(std::lround(alpha * 255.0f));
    // The blur is given in the clip's own units; the shadow's is in stage pixels.
    const float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    canvas_glow_begin(packed(shadow), std::max(g.blurX, g.blurY) * scale);
    // A stronger glow is the same shadow laid on again.
    const int passes = std::clamp(static_cast<int>(std::ceil(g.strength)), 1, 3);
    const Color solid{g.color.r, g.color.g, g.color.b, 255};
    for (int pass = 0; pass < passes; ++pass)
        for (const Art* shapes : art)
            for (Shape s : *shapes) {
                if (s.kind == ShapeKind::Text) continue;
                if (s.fill.a) s.fill = solid;
                if (s.stroke.a) s.stroke = solid;
                drawShape(*this, s, m, 1.0f);
            }
    canvas_glow_end();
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
