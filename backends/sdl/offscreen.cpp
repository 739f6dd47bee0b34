// The offscreen picture lives apart from the canvas so that a program that never takes a
// screenshot does not load the image library.
#include <cmath>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "backends/sdl/run_time_libs.h"
#include "backends/sdl/sdl_canvas.h"

namespace plat {

OffscreenTarget::OffscreenTarget(int stageW, int stageH, float scale) {
    // Written as a negation so that NaN falls back to 1 as well as zero and negatives.
    if (!(scale > 0)) scale = 1;
    const int w = static_cast<int>(std::lround(static_cast<float>(stageW) * scale));
    const int h = static_cast<int>(std::lround(static_cast<float>(stageH) * scale));
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The message is copied before SDL_FreeSurface can change it. The surface is freed here
        // because a constructor that throws never reaches its destructor.
        std::string why = SDL_GetError();
        SDL_FreeSurface(surface_);
        throw std::runtime_error("offscreen renderer: " + why);
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_, stageW, stageH);
    canvas_->drawDirectlyInto(surface_);
    canvas_->setStill(true);
    if (scale != 1) {
        // Uses the rounded size, not scale itself, so the stage fills the surface exactly: a width
        // of 333 at 0.5 gives 167 pixels, and a factor of 167/333, about 0.5015.
        SDL_RenderSetScale(renderer_, static_cast<float>(w) / static_cast<float>(stageW),
                           static_cast<float>(h) / static_cast<float>(stageH));
        canvas_->setOutputScale(static_cast<float>(w) / static_cast<float>(stageW),
                                static_cast<float>(h) / static_cast<float>(stageH));
    }
    canvas_->clear({0, 0, 0, 255});
}

OffscreenTarget::~OffscreenTarget() {
    canvas_.reset();  // its textures belong to the renderer
    // The software renderer draws into surface_, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

bool OffscreenTarget::savePng(const std::string& path) {
    canvas_->flushClear();
    // SDL may hold draw calls in a batch; until they are flushed the surface can lack the latest
    // drawing. The canvas's pending clear goes before this so that it is in the batch too.
    SDL_RenderFlush(renderer_);
    const ImageCalls* img = imageCalls();
    if (!img || img->SavePNG(surface_, path.c_str()) != 0) {
        std::cerr << "canvas: cannot save " << path << " (" << IMG_GetError() << ")\n";
        return false;
    }
    return true;
}

uint32_t OffscreenTarget::pixel(int x, int y) {
    // Outside the picture the answer is 0, the same as a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    canvas_->flushClear();
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return 0;
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 v;
    // The row is a byte pointer, since pitch counts bytes; memcpy reads the four bytes of a pixel
    // without an aliasing cast.
    std::memcpy(&v, row + x * 4, sizeof v);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
    // Packed as 0xRRGGBBAA whatever the surface's own order: opaque red 255, green 128, blue 0
    // gives 0xFF8000FF.
    return static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 |
           static_cast<uint32_t>(b) << 8 | a;
}

}  // namespace plat
