#pragma once
// A page's touches and mouse buttons as the one stream of single presses the game takes:
// the first finger down and its lift, or the left mouse button, and nothing else while a
// press is held. Coordinates are the canvas's CSS pixels; the stage is stretched over the
// canvas in each axis on its own.
#include <optional>
#include <string>

#include "engine/canvas.h"

namespace plat {

struct Press {
    enum Kind { Down, Up, Cancel } kind;
    Vec2 view;  // CSS pixels inside the canvas
};

class PointerStream {
  public:
    std::optional<Press> touchStart(long id, Vec2 view);
    std::optional<Press> touchMove(long id, Vec2 view);
    std::optional<Press> touchEnd(long id, Vec2 view);
    // The browser took the touch over (a system gesture, say): the press ends without a click.
    std::optional<Press> touchCancel(long id);
    // button as the DOM numbers it (0 = main).
    std::optional<Press> mouseDown(int button, Vec2 view);
    std::optional<Press> mouseUp(int button, Vec2 view);
    // Page hidden or focus lost mid-press: nothing is held any more.
    std::optional<Press> reset();

    bool holding() const { return held_ != Held::Nothing; }
    bool holdingTouch() const { return held_ == Held::Touch; }

  private:
    enum class Held { Nothing, Touch, Mouse };
    Held held_ = Held::Nothing;
    long touch_ = 0;
    Vec2 last_{};
};

// CSS pixels inside a canvas of viewW x viewH to stage coordinates.
Vec2 viewToStage(Vec2 view, float viewW, float viewH, int stageW, int stageH);

// The desktop's key names for a DOM KeyboardEvent.key ("a" -> "A", "Enter" -> "Return"), with
// the browser's and the phone's back keys named "Back". "" for keys the game has no name for
// (modifiers alone, dead keys).
std::string webKeyName(const std::string& domKey);

}  // namespace plat
