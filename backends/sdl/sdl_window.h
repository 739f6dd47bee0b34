#pragma once
// The desktop window: one resizable SDL window whose renderer stretches the stage over
// the whole client area, and its input reduced to what the game understands.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/sdl_canvas.h"
#include "engine/canvas.h"

namespace plat {

struct WindowEvent {
    enum Kind {
        PointerDown,
        PointerUp,
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        CloseRequested,
        Key,
        Resized,  // also "exposed" and "renderer reset": anything that needs a redraw
        None
    } kind = None;
    float x = 0, y = 0;  // stage coordinates for pointers
    std::string key;     // SDL's key name, e.g. "Escape", "F11"; the phone back key is "Back"
};

// Turns SDL events into WindowEvents. Mouse and touch become one stream of single
// presses: real left-button clicks and the first finger down, never SDL's mouse copies of
// touches (nor its touch copies of the mouse), and nothing else while a press is held.
class EventTranslator {
  public:
    EventTranslator(int stageW, int stageH) : stageW_(stageW), stageH_(stageH) {}
    // winW/winH: the window size in points, the unit mouse coordinates come in.
    std::optional<WindowEvent> translate(const SDL_Event& e, int winW, int winH);

  private:
    enum class Held { Nothing, Mouse, Finger };
    int stageW_, stageH_;
    Held held_ = Held::Nothing;
    SDL_FingerID finger_ = 0;
};

// F11 or Alt+Enter, pressed (not repeated).
bool isFullscreenToggle(const SDL_Event& e);

// How the window draws. Software: SDL's own rasteriser straight into the window's surface,
// with no OpenGL loaded, showing only the changed rectangles. Accelerated: SDL's GPU
// renderer (OpenGL through Mesa on most Linux desktops) with a kept picture texture.
enum class RenderPath { Software, Accelerated };

// The path asked for: `--accelerated` / `--software` on the command line win over the
// environment variable ESCAPE_RENDERER ("accelerated" or "software"); software otherwise.
// Unknown values are an error (nullopt, with the reason in `why`).
std::optional<RenderPath> chooseRenderPath(bool acceleratedFlag, bool softwareFlag, const char* env,
                                           std::string& why);

class DesktopWindow {
  public:
    // nullptr (with the reason on stderr) when there is no display to open a window on.
    static std::unique_ptr<DesktopWindow> create(const std::string& title, int stageW, int stageH,
                                                 RenderPath path = RenderPath::Software);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Waits at most timeoutMs (-1 = forever) for events; returns the events that arrived
    // (may be empty on timeout).
    std::vector<WindowEvent> wait(int timeoutMs);
    Canvas& canvas() { return *canvas_; }  // draw the frame into this, stretched to the window
    // Sets the stretch scale and aims drawing at the window's picture, which keeps what the
    // last frame drew so a frame may redraw only a part of it.
    void beginFrame();
    // Shows the picture (show = false: nothing changed, the screen stays as it is). `part`,
    // in stage coordinates, is all that changed since the last frame shown; null: all of it.
    void present(bool show = true, const Bounds* part = nullptr);
    RenderPath path() const { return path_; }
    void toggleFullscreen();
    bool fullscreen() const;
    SDL_Window* sdlWindow() const { return window_; }

  private:
    DesktopWindow(int stageW, int stageH)
        : stageW_(stageW), stageH_(stageH), input_(stageW, stageH) {}
    void handle(const SDL_Event& e, std::vector<WindowEvent>& out);
    bool bindSurface();  // software path: (re)aims the renderer at the window's surface

    int stageW_, stageH_;
    EventTranslator input_;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RenderPath path_ = RenderPath::Software;
    SDL_Surface* surface_ = nullptr;  // software path: the window's own pixels, kept by SDL
    SDL_Texture* picture_ = nullptr;  // accelerated path: the pixels between frames
    int pictureW_ = 0, pictureH_ = 0;
    bool keepPicture_ = true;  // false once the renderer would not make one
    int presented_ = 0;
    std::unique_ptr<SdlCanvas> canvas_;
};

}  // namespace plat
