#include "backends/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "backends/sdl/lifecycle.h"

namespace plat {

namespace {

WindowEvent of(WindowEvent::Kind k) {
    WindowEvent e;
    e.kind = k;
    return e;
}

WindowEvent pointer(WindowEvent::Kind k, Vec2 p) {
    WindowEvent e = of(k);
    e.x = p.x;
    e.y = p.y;
    return e;
}

}  // namespace

bool isFullscreenToggle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    SDL_Keycode k = e.key.keysym.sym;
    return k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT));
}

std::optional<WindowEvent> EventTranslator::translate(const SDL_Event& e, int winW, int winH) {
    using K = WindowEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; their mouse copies would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            Vec2 p = windowToStage({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                   winW, winH, stageW_, stageH_);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (held_ != Held::Nothing) return std::nullopt;
                held_ = Held::Mouse;
                return pointer(K::PointerDown, p);
            }
            if (held_ != Held::Mouse) return std::nullopt;
            held_ = Held::Nothing;
            return pointer(K::PointerUp, p);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            Vec2 p{e.tfinger.x * static_cast<float>(stageW_),
                   e.tfinger.y * static_cast<float>(stageH_)};
            if (e.type == SDL_FINGERDOWN) {
                if (held_ != Held::Nothing) return std::nullopt;
                held_ = Held::Finger;
                finger_ = e.tfinger.fingerId;
                return pointer(K::PointerDown, p);
            }
            if (held_ != Held::Finger || e.tfinger.fingerId != finger_) return std::nullopt;
            held_ = Held::Nothing;
            return pointer(K::PointerUp, p);
        }
        case SDL_KEYDOWN: {
            if (e.key.repeat) return std::nullopt;
            // Alt+Enter is the window's own; Enter alone still reaches the game.
            if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))
                return std::nullopt;
            std::string name = keyName(e.key.keysym.sym);
            if (name.empty()) return std::nullopt;
            WindowEvent k = of(K::Key);
            k.key = std::move(name);
            return k;
        }
        case SDL_QUIT:
            return of(K::CloseRequested);
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return of(K::Resized);
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release of a press held now may never reach us.
                    held_ = Held::Nothing;
                    return of(K::FocusLost);
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return of(K::FocusGained);
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    return of(K::Minimized);
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    return of(K::Restored);
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                    return of(K::Resized);
                // Closing the only window also posts SDL_QUIT; reporting both would close twice.
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

std::optional<RenderPath> chooseRenderPath(bool acceleratedFlag, bool softwareFlag, const char* env,
                                           std::string& why) {
    if (acceleratedFlag && softwareFlag) {
        why = "--accelerated and --software exclude each other";
        return std::nullopt;
    }
    if (acceleratedFlag) return RenderPath::Accelerated;
    if (softwareFlag) return RenderPath::Software;
    const std::string e = env ? env : "";
    if (e.empty() || e == "software") return RenderPath::Software;
    if (e == "accelerated") return RenderPath::Accelerated;
    why = "ESCAPE_RENDERER must be \"software\" or \"accelerated\", not \"" + e + "\"";
    return std::nullopt;
}

std::unique_ptr<DesktopWindow> DesktopWindow::create(const std::string& title, int stageW,
                                                     int stageH, RenderPath path) {
    std::unique_ptr<DesktopWindow> w(new DesktopWindow(stageW, stageH));
    w->path_ = path;
    // The window's surface is then SDL's own shared-memory picture, not a texture of a GPU
    // renderer: without this SDL emulates it with OpenGL, which loads Mesa and LLVM.
    if (path == RenderPath::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "window: no video (" << SDL_GetError() << ")\n";
        return nullptr;
    }
    w->videoUp_ = true;
    // The text and image libraries and the fonts are opened while the window is made and the
    // game is built. Not sooner: SDL's start opens a library too, and would wait for them.
    SdlCanvas::openFontsAhead();
    // We redraw only when something changed, so waiting for vsync would only add lag.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // A mouse is a mouse; its made-up touch copies would press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    // Start at a whole multiple of the stage if the screen has room for it.
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && stageW > 0 && stageH > 0) {
        float fit = std::min(static_cast<float>(usable.w) * 0.9f / static_cast<float>(stageW),
                             static_cast<float>(usable.h) * 0.9f / static_cast<float>(stageH));
        scale = std::max(1, static_cast<int>(std::floor(fit)));
    }
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  stageW * scale, stageH * scale,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        std::cerr << "window: cannot open a window (" << SDL_GetError() << ")\n";
        return nullptr;
    }
    if (path == RenderPath::Software) {
        if (!w->bindSurface()) return nullptr;
        return w;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!w->renderer_) {
        std::cerr << "window: no accelerated renderer (" << SDL_GetError()
                  << "), drawing in software\n";
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        std::cerr << "window: no renderer at all (" << SDL_GetError() << ")\n";
        return nullptr;
    }
    w->canvas_ = std::make_unique<SdlCanvas>(w->renderer_, stageW, stageH);
    w->canvas_->setDraftFirstFrame(true);
    return w;
}

bool DesktopWindow::bindSurface() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == surface_ && renderer_) return true;
    if (!s) {
        // SDL has already freed the old surface: nothing may draw into it any more.
        if (canvas_) canvas_->setRenderer(nullptr);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        surface_ = nullptr;
        std::cerr << "window: no window surface (" << SDL_GetError() << ")\n";
        return false;
    }
    // The old surface went with a resize; the renderer drew into it, so it goes too, and
    // with it every texture the canvas made.
    if (canvas_) canvas_->setRenderer(nullptr);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    surface_ = s;
    renderer_ = SDL_CreateSoftwareRenderer(s);
    if (!renderer_) {
        std::cerr << "window: no software renderer (" << SDL_GetError() << ")\n";
        return false;
    }
    if (canvas_)
        canvas_->setRenderer(renderer_);
    else {
        canvas_ = std::make_unique<SdlCanvas>(renderer_, stageW_, stageH_);
        canvas_->setDraftFirstFrame(true);
    }
    canvas_->drawDirectlyInto(s);
    return true;
}

DesktopWindow::~DesktopWindow() {
    canvas_.reset();  // its textures belong to the renderer
    if (picture_) SDL_DestroyTexture(picture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::handle(const SDL_Event& e, std::vector<WindowEvent>& out) {
    if (isFullscreenToggle(e)) toggleFullscreen();
    // After a device reset every texture is gone; the cached text lines with them.
    if (e.type == SDL_RENDER_DEVICE_RESET) {
        canvas_->dropTextLines();
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = nullptr;
    }
    // A target texture's pixels may be lost with the render targets.
    if (e.type == SDL_RENDER_TARGETS_RESET) canvas_->forgetPicture();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (auto we = input_.translate(e, w, h)) out.push_back(std::move(*we));
}

std::vector<WindowEvent> DesktopWindow::wait(int timeoutMs) {
    std::vector<WindowEvent> out;
    SDL_Event e;
    int got = timeoutMs < 0    ? SDL_WaitEvent(&e)
              : timeoutMs == 0 ? SDL_PollEvent(&e)
                               : SDL_WaitEventTimeout(&e, timeoutMs);
    while (got) {
        handle(e, out);
        got = SDL_PollEvent(&e);
    }
    return out;
}

void DesktopWindow::beginFrame() {
    if (path_ == RenderPath::Software) {
        // A resize or a lost surface: aim at the new one; its first frame is drawn whole.
        if (!bindSurface()) return;
        canvas_->setRetained(true);  // the surface keeps its pixels from frame to frame
        canvas_->resetClip();
        float sx = static_cast<float>(surface_->w) / static_cast<float>(stageW_);
        float sy = static_cast<float>(surface_->h) / static_cast<float>(stageH_);
        SDL_RenderSetScale(renderer_, sx, sy);
        canvas_->setOutputScale(sx, sy);
        return;
    }
    int ow = 0, oh = 0;
    // Output pixels, not window points: on a high-DPI screen these differ.
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        ow = stageW_;
        oh = stageH_;
    }
    float sx = static_cast<float>(ow) / static_cast<float>(stageW_);
    float sy = static_cast<float>(oh) / static_cast<float>(stageH_);
    // The first frame goes straight to the screen: the kept picture, and the copy that shows
    // it, would cost the start-up a texture and a pipeline of their own.
    if (keepPicture_ && presented_ > 0 && (!picture_ || pictureW_ != ow || pictureH_ != oh)) {
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     ow, oh);
        pictureW_ = ow;
        pictureH_ = oh;
        canvas_->forgetPicture();
        // Copied over the whole window as it is: no blending, which would cost a read of
        // every pixel beneath and mix in whatever the back buffer held.
        if (picture_) SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
        if (!picture_) {
            std::cerr << "window: no picture texture (" << SDL_GetError()
                      << "), every frame is drawn whole\n";
            keepPicture_ = false;
        }
    }
    canvas_->setRetained(picture_ != nullptr);
    if (picture_) SDL_SetRenderTarget(renderer_, picture_);
    canvas_->resetClip();
    SDL_RenderSetScale(renderer_, sx, sy);
    canvas_->setOutputScale(sx, sy);
    if (!picture_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
}

void DesktopWindow::present(bool show, const Bounds* part) {
    ++presented_;
    if (canvas_) canvas_->flushClear();
    if (path_ == RenderPath::Software) {
        if (!renderer_ || !surface_) return;
        canvas_->flushClear();
        SDL_RenderFlush(renderer_);
        if (!show) return;
        const int w = surface_->w, h = surface_->h;
        if (!part || part->empty) {
            SDL_UpdateWindowSurface(window_);
            return;
        }
        // The changed stage rectangle in window pixels, a pixel wider each way for the
        // rasteriser's snapping.
        const float sx = static_cast<float>(w) / static_cast<float>(stageW_);
        const float sy = static_cast<float>(h) / static_cast<float>(stageH_);
        int x0 = std::clamp(static_cast<int>(std::floor(part->x0 * sx)) - 1, 0, w);
        int y0 = std::clamp(static_cast<int>(std::floor(part->y0 * sy)) - 1, 0, h);
        int x1 = std::clamp(static_cast<int>(std::ceil(part->x1 * sx)) + 1, 0, w);
        int y1 = std::clamp(static_cast<int>(std::ceil(part->y1 * sy)) + 1, 0, h);
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_UpdateWindowSurfaceRects(window_, &r, 1);
        return;
    }
    if (picture_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (!show) return;
        SDL_RenderSetScale(renderer_, 1, 1);
        SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    }
    // Without a kept picture the whole frame was drawn, so it is shown even if unchanged.
    SDL_RenderPresent(renderer_);
}

bool DesktopWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopWindow::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace plat
