#pragma once
// SDL's per-pixel alpha blend of 32-bit pixels (alpha in the top byte), as its software
// renderer blits a texture at its own size, done here without its per-pixel format handling.
#include <cstdint>

namespace plat {

// Blends n source pixels over n target pixels: each channel becomes
// s * a / 256 + d * (255 - a) / 256, each product truncated, with 255 standing for the
// source's own alpha; a clear pixel leaves the target be and an opaque one replaces it.
void blendOver(uint32_t* dst, const uint32_t* src, int n);

}  // namespace plat
