// The least a program can do to show a frame in the game's window: the same window and
// renderer, one cleared frame presented, then quit. The game's start-up to its first frame
// (escape --quit-after-first-frame) is timed against it. With --software it takes the
// game's default path (SDL's software renderer on the window's surface, no OpenGL); without,
// SDL's accelerated renderer, as the game's --accelerated does.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    constexpr int kStageW = 800, kStageH = 480;
    const bool software = argc > 1 && std::strcmp(argv[1], "--software") == 0;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "min_window: no video (%s)\n", SDL_GetError());
        return 1;
    }
    // As the game's window does: no vsync, and a whole multiple of the stage that fits.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        float fit = std::min(static_cast<float>(usable.w) * 0.9f / kStageW,
                             static_cast<float>(usable.h) * 0.9f / kStageH);
        scale = std::max(1, static_cast<int>(std::floor(fit)));
    }
    SDL_Window* window = SDL_CreateWindow("Ten Rooms Escape", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kStageW * scale, kStageH * scale,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = nullptr;
    if (window && software) {
        if (SDL_Surface* surface = SDL_GetWindowSurface(window))
            renderer = SDL_CreateSoftwareRenderer(surface);
    } else if (window) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        std::fprintf(stderr, "min_window: no window (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (software) {
        SDL_RenderFlush(renderer);
        SDL_UpdateWindowSurface(window);
    } else {
        SDL_RenderPresent(renderer);
    }
    // Ends as the game's --quit-after-first-frame does: at once, with no tidy-up.
    std::_Exit(0);
}
