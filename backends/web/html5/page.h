#pragma once
// The page around the game: the canvas, its pointer input as one stream of presses, the
// page being hidden and shown, keys, size changes and the browser's online state, all
// delivered to one listener (the front-end) from inside the browser's own event handlers,
// so that what needs a user gesture (sound, opening a page) can run there.
#include <string>

#include "backends/web/pointer_stream.h"

namespace plat::web {

class PageListener {
  public:
    virtual ~PageListener() = default;
    // stage: the press in stage coordinates; touch: it came from a finger.
    virtual void pagePress(const Press& p, Vec2 stage, bool touch) = 0;
    virtual void pageHidden(bool hidden) = 0;
    virtual void pageKey(const std::string& name) = 0;
    virtual void pageResized() = 0;
    virtual void pageOnlineChanged() = 0;
    // Another tab changed the stored string under the watched key.
    virtual void pageStoreChanged() = 0;
};

// Starts delivering; the canvas is the element with the given id. Once per page.
void listenToPage(PageListener& listener, const std::string& canvasId, int stageW, int stageH);

// Storage events for this key (or for all of storage cleared) reach pageStoreChanged.
void watchStoredKey(const std::string& key);

bool pageHidden();
// Taller than wide: the game waits for the phone to be turned.
bool pagePortrait();
// The picture of a phone turning and "Turn your phone sideways", over the game.
void showTurnPrompt(bool on);
// Monotonic milliseconds since navigation began.
double pageNowMs();

}  // namespace plat::web
