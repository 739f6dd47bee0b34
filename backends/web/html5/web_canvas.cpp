#include "backends/web/html5/web_canvas.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plat::web {

namespace {

// Shape kinds as the page's path call knows them.
constexpr int kRect = 0, kEllipse = 1, kPolygon = 2;
// Antialiasing reaches a little past a shape's edge.
constexpr float kEdgePad = 1.5f;
constexpr size_t kWidthCacheLimit = 2048;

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
    if (!s.watched) {
        // A context the browser took away comes back blank.
        s.watched = true;
        el.addEventListener('contextrestored', function() { s.restored = true; });
    }
    var r = el.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    var resized = 0;
    if (el.width !== w || el.height !== h) { el.width = w; el.height = h; resized = 1; }
    if (s.restored) { s.restored = false; resized = 1; }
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
// Measures the widest line of a text in the font canvas_text uses, in its own units.
EM_JS(double, canvas_measure, (const char* text, double size, int bold), {
    var c = Module.escapeCanvas.ctx;
    c.font = (bold ? 'bold ' : "") + size +
             'px "DejaVu Sans", "Bitstream Vera Sans", Verdana, "Noto Sans", Roboto, Arial, sans-serif';
    var lines = UTF8ToString(text).split('\n'), w = 0;
    for (var i = 0; i < lines.length; i++) w = Math.max(w, c.measureText(lines[i]).width);
    return w;
});
// Drawing between these stays inside the stage rectangle, widened to whole device pixels.
EM_JS(void, canvas_region_begin, (double x0, double y0, double x1, double y1), {
    var s = Module.escapeCanvas, c = s.ctx;
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    var l = Math.floor(x0 * s.sx), t = Math.floor(y0 * s.sy);
    c.beginPath();
    c.rect(l, t, Math.ceil(x1 * s.sx) - l, Math.ceil(y1 * s.sy) - t);
    c.clip();
});
EM_JS(void, canvas_region_end, (), { Module.escapeCanvas.ctx.restore(); });
EM_JS(void, canvas_push_clip, (double x, double y, double w, double h), {
    var s = Module.escapeCanvas, c = s.ctx;
    c.save();
    s.transform(1, 0, 0, 1, 0, 0);
    c.beginPath();
    c.rect(x, y, w, h);
    c.clip();
});
EM_JS(void, canvas_pop_clip, (), { Module.escapeCanvas.ctx.restore(); });
// Pictures, by the address of their SVG text: the decoded image and its rasters, canvases of
// the device pixel sizes they were drawn at.
EM_JS(void, pictures_init, (), {
    if (Module.escapePictures) return;
    var P = Module.escapePictures = {map: new Map(), bytes: 0, budget: 12 * 1024 * 1024};
    P.get = function(svg, len) {
        var p = P.map.get(svg);
        if (p) return p;
        p = {img: new Image(), ready: false, wanted: false, rasters: [], asks: new Map()};
        P.map.set(svg, p);
        var url = URL.createObjectURL(new Blob([UTF8ToString(svg, len)], {type: 'image/svg+xml'}));
        p.img.onload = function() {
            p.ready = true;
            URL.revokeObjectURL(url);
            // A frame drew nothing in its place: draw again.
            if (p.wanted) _escape_page_redraw();
        };
        p.img.onerror = function() { URL.revokeObjectURL(url); };
        p.img.src = url;
        return p;
    };
    P.raster = function(p, w, h, frame) {
        var c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        c.getContext('2d').drawImage(p.img, 0, 0, w, h);
        var r = {w: w, h: h, c: c, last: frame};
        p.rasters.push(r);
        P.bytes += w * h * 4;
        // Past the budget the rasters drawn longest ago go, never one of this frame.
        while (P.bytes > P.budget) {
            var oldest = null, owner = null;
            P.map.forEach(function(q) {
                q.rasters.forEach(function(x) {
                    if (x.last < frame && (!oldest || x.last < oldest.last)) { oldest = x; owner = q; }
                });
            });
            if (!oldest) break;
            owner.rasters.splice(owner.rasters.indexOf(oldest), 1);
            P.bytes -= oldest.w * oldest.h * 4;
            oldest.c.width = 0;
            oldest.c.height = 0;
        }
        return r;
    };
    // Device pixels along the two sides of the unit square under a, b, c, d.
    P.size = function(a, b, c, d) {
        var s = Module.escapeCanvas;
        return [Math.max(1, Math.round(Math.hypot(a * s.sx, b * s.sy))),
                Math.max(1, Math.round(Math.hypot(c * s.sx, d * s.sy)))];
    };
    // The raster to draw from: the exact size, else the nearest (a larger one preferred).
    P.pick = function(p, w, h) {
        var best = null, score = 0;
        for (var i = 0; i < p.rasters.length; i++) {
            var r = p.rasters[i];
            if (r.w === w && r.h === h) return r;
            var k = (r.w * r.h) / (w * h), sc = k >= 1 ? k : 4 / k;
            if (!best || sc < score) { best = r; score = sc; }
        }
        return best;
    };
});
// 0: not decoded yet (nothing drawn; the page is redrawn once it is), 1: drawn scaled from
// another size for now, 2: drawn from a raster of its exact size.
EM_JS(int, picture_prepare, (const char* svg, int len, double a, double b, double c, double d,
                             double boxW, double boxH, double frame), {
    var P = Module.escapePictures, s = Module.escapeCanvas;
    var p = P.get(svg, len);
    if (!p.ready) { p.wanted = true; return 0; }
    var wh = P.size(a, b, c, d), w = wh[0], h = wh[1], key = w + 'x' + h;
    var r = P.pick(p, w, h);
    if (r && r.w === w && r.h === h) { r.last = frame; return 2; }
    if (!r) {
        // First sight: at least at the box's own size, so a picture growing into view is
        // scaled down from its resting size rather than up from a speck.
        var nw = Math.round(boxW * s.sx), nh = Math.round(boxH * s.sy);
        if (nw > w && nh > h && nw <= 4096 && nh <= 4096) {
            P.raster(p, nw, nh, frame);
            p.asks.set(key, frame);
            return 1;
        }
        P.raster(p, Math.min(w, 4096), Math.min(h, 4096), frame);
        return 2;
    }
    r.last = frame;
    // The same size two frames running: it has come to rest.
    var asked = p.asks.get(key);
    if (asked !== undefined && asked + 1 >= frame && w <= 4096 && h <= 4096) {
        p.asks.delete(key);
        P.raster(p, w, h, frame);
        return 2;
    }
    p.asks.forEach(function(f, k) { if (f + 1 < frame) p.asks.delete(k); });
    p.asks.set(key, frame);
    return 1;
});
EM_JS(void, picture_draw, (const char* svg, double a, double b, double c, double d, double tx,
                           double ty, double opacity), {
    var P = Module.escapePictures, s = Module.escapeCanvas, x = s.ctx;
    var p = P && P.map.get(svg);
    if (!p || !p.ready) return;
    var wh = P.size(a, b, c, d), r = P.pick(p, wh[0], wh[1]);
    var exact = r && r.w === wh[0] && r.h === wh[1];
    if (exact && a > 0 && d > 0 && b === 0 && c === 0) {
        // On whole device pixels, so the raster is copied, not resampled.
        tx = Math.round(s.sx * tx) / s.sx;
        ty = Math.round(s.sy * ty) / s.sy;
    }
    s.transform(a, b, c, d, tx, ty);
    x.globalAlpha = opacity;
    x.imageSmoothingEnabled = true;
    x.imageSmoothingQuality = 'high';
    x.drawImage(r ? r.c : p.img, 0, 0, 1, 1);
});
EM_JS(void, picture_decode, (const char* svg, int len), { Module.escapePictures.get(svg, len); });
// clang-format on

unsigned packed(Color c) {
    return (static_cast<unsigned>(c.r) << 24) | (static_cast<unsigned>(c.g) << 16) |
           (static_cast<unsigned>(c.b) << 8) | c.a;
}

int alignCode(TextAlign a) {
    return a == TextAlign::Center ? 1 : a == TextAlign::Right ? 2 : 0;
}

float maxScale(const Affine& m) {
    return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

// Outlines thinner than one stage pixel are drawn one pixel wide, as on the desktop.
float visibleWidth(float w, const Affine& m) {
    const float s = maxScale(m);
    return s > 0 ? std::max(w, 1.0f / s) : w;
}

float clamped(float opacity) {
    return std::clamp(opacity, 0.0f, 1.0f);
}

void pushAffine(std::vector<double>& n, const Affine& m) {
    n.insert(n.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty});
}

Bounds pointsBox(std::span<const Vec2> pts, const Affine& m, float pad) {
    Bounds local;
    for (Vec2 p : pts) local.add(p);
    if (local.empty) return local;
    return stageBox(local.x0, local.y0, local.x1, local.y1, m, pad);
}

unsigned u(double v) {
    return static_cast<unsigned>(v);
}

}  // namespace

static_assert(sizeof(Vertex) == 12, "the page reads vertices as 12 bytes");
static_assert(sizeof(Vec2) == 8, "the page reads points as two floats");

WebCanvas::WebCanvas(std::string canvasId, int stageW, int stageH)
    : id_(std::move(canvasId)), stageW_(stageW), stageH_(stageH) {
    pictures_init();
}

bool WebCanvas::begin() {
    frame_.clear();
    openGlows_.clear();
    clipDepth_ = 0;
    const int state = canvas_begin(id_.c_str(), stageW_, stageH_);
    if (state == 2) whole_ = true;
    return state != 0;
}

DrawCmd& WebCanvas::add(DrawCmd::Op op) {
    frame_.emplace_back();
    frame_.back().op = op;
    return frame_.back();
}

void WebCanvas::clear(Color c) {
    DrawCmd& d = add(DrawCmd::Clear);
    d.num = {static_cast<double>(packed(c))};
    d.box = stageBox(0, 0, static_cast<float>(stageW_), static_cast<float>(stageH_), Affine{}, 0);
}

void WebCanvas::triangles(const std::vector<Vertex>& verts) {
    if (verts.size() < 3) return;
    DrawCmd& d = add(DrawCmd::Triangles);
    d.verts = verts;
    for (const Vertex& v : verts) d.box.add(v.pos);
    d.box = stageBox(d.box.x0, d.box.y0, d.box.x1, d.box.y1, Affine{}, kEdgePad);
}

float WebCanvas::textWidth(const std::string& s, float size, bool bold) {
    // The size's own bytes: printing it would bring printf into the page.
    std::string key(reinterpret_cast<const char*>(&size), sizeof size);
    key += bold ? 'b' : 'r';
    key += s;
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    if (widths_.size() >= kWidthCacheLimit) widths_.clear();
    const float w = static_cast<float>(canvas_measure(s.c_str(), size, bold ? 1 : 0));
    widths_.emplace(std::move(key), w);
    return w;
}

void WebCanvas::text(const std::string& s, const TextStyle& style, Color c, const Affine& m,
                     float opacity) {
    if (s.empty() || c.a == 0 || !(style.size > 0) || !(opacity > 0)) return;
    DrawCmd& d = add(DrawCmd::Text);
    d.text = s;
    d.num = {style.size, style.bold ? 1.0 : 0.0, static_cast<double>(alignCode(style.align)),
             style.boxW, static_cast<double>(packed(c))};
    pushAffine(d.num, m);
    d.num.push_back(clamped(opacity));
    const float w = textWidth(s, style.size, style.bold);
    const float x0 = style.align == TextAlign::Center  ? (style.boxW - w) / 2
                     : style.align == TextAlign::Right ? style.boxW - w
                                                       : 0;
    const float lines = static_cast<float>(std::count(s.begin(), s.end(), '\n') + 1);
    // Glyphs may lean a little past their advance; a line is 1.164 of the size.
    d.box = stageBox(x0 - style.size * 0.2f, 0, x0 + w + style.size * 0.2f,
                     style.size * (1.164f * lines + 0.2f), m, 2.0f);
}

void WebCanvas::path(int kind, std::span<const Vec2> pts, float x, float y, float w, float h,
                     const Paint& p, const Affine& m, float opacity) {
    if (!(opacity > 0) || (!p.fills() && !p.strokes())) return;
    DrawCmd& d = add(DrawCmd::Path);
    const float strokeW = visibleWidth(p.strokeW, m);
    d.num = {static_cast<double>(kind),
             x,
             y,
             w,
             h,
             static_cast<double>(packed(p.fill)),
             static_cast<double>(p.strokes() ? packed(p.stroke) : 0u),
             strokeW};
    pushAffine(d.num, m);
    d.num.push_back(clamped(opacity));
    d.pts.assign(pts.begin(), pts.end());
    // A mitred corner reaches out at most twice the width (the miter limit is 4).
    const float pad = (p.strokes() ? 2.0f * strokeW * maxScale(m) : 0.0f) + kEdgePad;
    if (kind == kPolygon)
        d.box = pointsBox(pts, m, pad);
    else if (kind == kEllipse)
        d.box = stageBox(x - std::fabs(w), y - std::fabs(h), x + std::fabs(w), y + std::fabs(h), m,
                         pad);
    else
        d.box = stageBox(std::min(x, x + w), std::min(y, y + h), std::max(x, x + w),
                         std::max(y, y + h), m, pad);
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
    DrawCmd& d = add(DrawCmd::Line);
    const float w = visibleWidth(width, m);
    d.num = {static_cast<double>(packed(c)), w};
    pushAffine(d.num, m);
    d.num.push_back(clamped(opacity));
    d.pts.assign(pts.begin(), pts.end());
    d.box = pointsBox(pts, m, 2.0f * w * maxScale(m) + kEdgePad);
}

void WebCanvas::glow(std::span<const Art* const> art, const Glow& g, const Affine& m,
                     float opacity) {
    const float alpha = clamped(opacity * g.alpha);
    if (!(alpha > 0)) return;
    Color shadow = g.color;
    shadow.a = static_cast<uint8_t>(std::lround(alpha * 255.0f));
    // The blur is given in the clip's own units; the shadow's is in stage pixels.
    const float blur = std::max(g.blurX, g.blurY) * maxScale(m);
    const size_t begin = frame_.size();
    add(DrawCmd::GlowBegin).num = {static_cast<double>(packed(shadow)), blur};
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
    add(DrawCmd::GlowEnd);
    // Only the shadows show, and they reach past the shapes by about twice the blur.
    Bounds all;
    for (size_t i = begin + 1; i + 1 < frame_.size(); ++i) {
        Bounds& b = frame_[i].box;
        if (b.empty) continue;
        b = stageBox(b.x0, b.y0, b.x1, b.y1, Affine{}, 2.0f * blur);
        all.add(b);
    }
    frame_[begin].box = all;
}

void WebCanvas::picture(const PictureFile& file, float x, float y, float w, float h,
                        const Affine& m, float opacity, Color) {
    if (!(opacity > 0)) return;
    // The unit square onto the box: the raster is drawn into it, mirrored where w or h is
    // below 0.
    const Affine u = m * Affine{w, 0, 0, h, x, y};
    const Bounds box = stageBox(std::min(x, x + w), std::min(y, y + h), std::max(x, x + w),
                                std::max(y, y + h), m, kEdgePad);
    // Off the stage (an item waiting beside its panel) it would only take a raster from the
    // cache's budget, every frame.
    if (box.x1 <= 0 || box.y1 <= 0 || box.x0 >= static_cast<float>(stageW_) ||
        box.y0 >= static_cast<float>(stageH_))
        return;
    const int state = picture_prepare(file.svg.data(), static_cast<int>(file.svg.size()), u.a, u.b,
                                      u.c, u.d, std::fabs(w), std::fabs(h), frameNo_);
    DrawCmd& d = add(DrawCmd::Picture);
    d.num = {static_cast<double>(reinterpret_cast<uintptr_t>(file.svg.data()))};
    pushAffine(d.num, u);
    d.num.push_back(clamped(opacity));
    d.num.push_back(state);  // a picture decoded or sharpened since differs from its last call
    d.text = std::string(file.name);
    d.box = box;
    if (state == 1) drawAgain_.add(d.box);
}

Bounds WebCanvas::frameDone() {
    ++frameNo_;
    Bounds again = drawAgain_;
    drawAgain_ = Bounds{};
    return again;
}

bool WebCanvas::prepareNextPicture() {
    if (!pictures() || prepared_ >= pictures()->all().size()) return false;
    const PictureFile& f = pictures()->all()[prepared_++];
    picture_decode(f.svg.data(), static_cast<int>(f.svg.size()));
    return true;
}

void WebCanvas::pushClip(float x, float y, float w, float h) {
    ++clipDepth_;
    DrawCmd& d = add(DrawCmd::PushClip);
    d.num = {x, y, w, h};
    d.box = stageBox(x, y, x + w, y + h, Affine{}, kEdgePad);
}

void WebCanvas::popClip() {
    if (clipDepth_ == 0) return;
    --clipDepth_;
    add(DrawCmd::PopClip);
}

void WebCanvas::issue(const DrawCmd& c) const {
    const std::vector<double>& n = c.num;
    switch (c.op) {
        case DrawCmd::Clear:
            canvas_clear(u(n[0]));
            break;
        case DrawCmd::Path:
            canvas_path(static_cast<int>(n[0]), c.pts.empty() ? nullptr : &c.pts[0].x,
                        static_cast<int>(c.pts.size()), n[1], n[2], n[3], n[4], u(n[5]), u(n[6]),
                        n[7], n[8], n[9], n[10], n[11], n[12], n[13], n[14]);
            break;
        case DrawCmd::Line:
            canvas_line(&c.pts[0].x, static_cast<int>(c.pts.size()), u(n[0]), n[1], n[2], n[3],
                        n[4], n[5], n[6], n[7], n[8]);
            break;
        case DrawCmd::Text:
            canvas_text(c.text.c_str(), n[0], static_cast<int>(n[1]), static_cast<int>(n[2]), n[3],
                        u(n[4]), n[5], n[6], n[7], n[8], n[9], n[10], n[11]);
            break;
        case DrawCmd::Triangles:
            canvas_triangles(c.verts.data(), static_cast<int>(c.verts.size()));
            break;
        case DrawCmd::Picture:
            picture_draw(reinterpret_cast<const char*>(static_cast<uintptr_t>(n[0])), n[1], n[2],
                         n[3], n[4], n[5], n[6], n[7]);
            break;
        case DrawCmd::GlowBegin:
            canvas_glow_begin(u(n[0]), n[1]);
            break;
        case DrawCmd::GlowEnd:
            canvas_glow_end();
            break;
        case DrawCmd::PushClip:
            canvas_push_clip(n[0], n[1], n[2], n[3]);
            break;
        case DrawCmd::PopClip:
            canvas_pop_clip();
            break;
    }
}

float WebCanvas::end() {
    for (; clipDepth_ > 0; --clipDepth_) add(DrawCmd::PopClip);
    Bounds area;
    if (whole_) {
        area =
            stageBox(0, 0, static_cast<float>(stageW_), static_cast<float>(stageH_), Affine{}, 0);
        for (const DrawCmd& c : frame_) issue(c);
    } else {
        area = changedArea(shown_, frame_);
        if (!area.empty) {
            area.x0 = std::max(area.x0, 0.0f);
            area.y0 = std::max(area.y0, 0.0f);
            area.x1 = std::min(area.x1, static_cast<float>(stageW_));
            area.y1 = std::min(area.y1, static_cast<float>(stageH_));
        }
        if (!area.empty && area.x0 < area.x1 && area.y0 < area.y1) {
            canvas_region_begin(area.x0, area.y0, area.x1, area.y1);
            // Markers always, so glows and clips open and close as in the whole frame.
            for (const DrawCmd& c : frame_)
                if (c.op >= DrawCmd::GlowBegin || c.box.empty || overlaps(c.box, area)) issue(c);
            canvas_region_end();
        } else {
            area = {};
        }
    }
    whole_ = false;
    shown_.swap(frame_);
    return area.empty ? 0.0f : (area.x1 - area.x0) * (area.y1 - area.y0);
}

}  // namespace plat::web
