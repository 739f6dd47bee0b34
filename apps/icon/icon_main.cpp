// Draws the page's home-screen icon from the game's own art: the key of the way out (the
// last item of the table) on the buttons' blue. escape-icon SIZE OUT.png, run under node.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "game/content/art.h"
#include "game/content/items.h"

namespace {

// Triangles into an RGBA picture, each pixel sampled on a 4 x 4 grid; text is left out (the
// icon has none).
class RasterCanvas : public plat::Canvas {
  public:
    explicit RasterCanvas(int size) : size_(size), px_(static_cast<size_t>(size) * size * 4, 0.f) {}
    int width() const override { return size_; }
    int height() const override { return size_; }
    void clear(plat::Color c) override {
        for (size_t i = 0; i < px_.size(); i += 4) {
            px_[i] = c.r / 255.f;
            px_[i + 1] = c.g / 255.f;
            px_[i + 2] = c.b / 255.f;
            px_[i + 3] = c.a / 255.f;
        }
    }
    void text(const std::string&, const plat::TextStyle&, plat::Color, const plat::Affine&,
              float) override {}
    // A run of triangles of one colour is one part of a shape (its fill, its outline): their
    // samples are gathered first and each pixel blended once, so no seams show between them.
    void triangles(const std::vector<plat::Vertex>& v) override {
        std::vector<uint16_t> mask(static_cast<size_t>(size_) * size_, 0);
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            cover(v[i].pos, v[i + 1].pos, v[i + 2].pos, mask);
            if (i + 5 >= v.size() || !(v[i + 3].color == v[i].color)) blend(mask, v[i].color);
        }
    }
    std::vector<unsigned char> rgba() const {
        std::vector<unsigned char> out(px_.size());
        for (size_t i = 0; i < px_.size(); ++i)
            out[i] = static_cast<unsigned char>(std::lround(std::clamp(px_[i], 0.f, 1.f) * 255));
        return out;
    }

  private:
    void blend(std::vector<uint16_t>& mask, plat::Color col) {
        for (size_t p = 0; p < mask.size(); ++p) {
            if (!mask[p]) continue;
            const float k = static_cast<float>(std::popcount(mask[p])) / 16.f * col.a / 255.f;
            float* d = &px_[p * 4];
            d[0] += (col.r / 255.f - d[0]) * k;
            d[1] += (col.g / 255.f - d[1]) * k;
            d[2] += (col.b / 255.f - d[2]) * k;
            d[3] += (1 - d[3]) * k;
            mask[p] = 0;
        }
    }
    void cover(plat::Vec2 a, plat::Vec2 b, plat::Vec2 c, std::vector<uint16_t>& mask) const {
        const float area = edge(a, b, c);
        if (area == 0) return;
        auto lo = [](float x) { return static_cast<int>(std::floor(x)); };
        auto hi = [](float x) { return static_cast<int>(std::ceil(x)); };
        const int x0 = std::max(0, lo(std::min({a.x, b.x, c.x})));
        const int x1 = std::min(size_ - 1, hi(std::max({a.x, b.x, c.x})));
        const int y0 = std::max(0, lo(std::min({a.y, b.y, c.y})));
        const int y1 = std::min(size_ - 1, hi(std::max({a.y, b.y, c.y})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                uint16_t bits = 0;
                for (int n = 0; n < 16; ++n) {
                    const plat::Vec2 p{
                        static_cast<float>(x) + (static_cast<float>(n % 4) + 0.5f) / 4,
                        static_cast<float>(y) + (static_cast<float>(n / 4) + 0.5f) / 4};
                    const float w0 = edge(b, c, p), w1 = edge(c, a, p), w2 = edge(a, b, p);
                    if (area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0)
                                 : (w0 <= 0 && w1 <= 0 && w2 <= 0))
                        bits = static_cast<uint16_t>(bits | (1u << n));
                }
                mask[static_cast<size_t>(y) * size_ + x] |= bits;
            }
    }
    static float edge(plat::Vec2 a, plat::Vec2 b, plat::Vec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }

    int size_;
    std::vector<float> px_;
};

// clang-format off
// PNG through node's zlib; 0 on success.
EM_JS(int, write_png, (const char* path, const unsigned char* rgba, int size), {
    var fs = require('fs'), zlib = require('zlib');
    var table = [];
    for (var n = 0; n < 256; n++) {
        var c = n;
        for (var k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        table[n] = c >>> 0;
    }
    function crc(buf) {
        var c = 0xffffffff;
        for (var i = 0; i < buf.length; i++) c = table[(c ^ buf[i]) & 255] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    }
    function chunk(type, data) {
        var head = Buffer.alloc(8);
        head.writeUInt32BE(data.length, 0);
        head.write(type, 4, 'ascii');
        var tail = Buffer.alloc(4);
        tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
        return Buffer.concat([head, data, tail]);
    }
    var ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(size, 0);
    ihdr.writeUInt32BE(size, 4);
    ihdr[8] = 8; ihdr[9] = 6; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
    var rows = Buffer.alloc(size * (size * 4 + 1));
    for (var y = 0; y < size; y++) {
        rows[y * (size * 4 + 1)] = 0;
        Buffer.from(HEAPU8.subarray(rgba + y * size * 4, rgba + (y + 1) * size * 4)).copy(rows, y * (size * 4 + 1) + 1);
    }
    var sig = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
    var png = Buffer.concat([sig, chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(rows, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
    try { fs.writeFileSync(UTF8ToString(path), png); return 0; } catch (e) { return 1; }
});
// clang-format on

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 2048) {
        std::fprintf(stderr, "usage: escape-icon SIZE OUT.png (SIZE 16 to 2048)\n");
        return 2;
    }
    RasterCanvas canvas(size);
    canvas.clear(game::art::kButton);
    // Full bleed, so the system may cut any shape out of it; the key keeps to the middle
    // 60%, inside the circle every mask leaves whole.
    const float k = static_cast<float>(size) / 100.f;
    const plat::Affine m{k, 0, 0, k, size / 2.f, size / 2.f};
    const game::ItemRow& key = game::itemTable().back();
    for (const plat::Shape& s : game::itemArt(key.number, 60))
        if (s.kind != plat::ShapeKind::Text) plat::drawShape(canvas, s, m, 1);
    const std::vector<unsigned char> px = canvas.rgba();
    if (write_png(argv[2], px.data(), size) != 0) {
        std::fprintf(stderr, "escape-icon: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
