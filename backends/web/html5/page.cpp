#include "backends/web/html5/page.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

namespace plat::web {

namespace {

struct PageState {
    PageListener* listener = nullptr;
    std::string canvasId;
    // The last key's DOM name, written by the page.
    char key[32] = {};
    int stageW = 800, stageH = 480;
    PointerStream stream;
    bool lastTouch = false;
};
PageState page;

// clang-format off
EM_JS(int, page_is_hidden, (), { return document.visibilityState === 'hidden' ? 1 : 0; });
EM_JS(int, page_is_portrait, (), { return window.innerHeight > window.innerWidth ? 1 : 0; });
EM_JS(void, page_show_turn, (int on), {
    var t = document.getElementById('turn');
    if (t) t.hidden = !on;
});
EM_JS(void, page_watch_key, (const char* key), {
    var k = UTF8ToString(key);
    window.addEventListener('storage', function(e) {
        if (e.storageArea === window.localStorage && (e.key === k || e.key === null)) _escape_page_store();
    });
});

// The canvas's box in CSS pixels: left, top, width, height.
EM_JS(void, page_canvas_box, (const char* id, double* out), {
    var c = document.getElementById(UTF8ToString(id));
    var r = c ? c.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

// visibilitychange covers switching apps and tabs; pagehide also covers closing the tab and
// leaving the page, and pageshow a page brought back from the browser's page cache.
EM_JS(void, page_listen_document, (const char* canvasId), {
    document.addEventListener('visibilitychange', function() {
        _escape_page_visibility(document.visibilityState === 'hidden' ? 1 : 0);
    });
    window.addEventListener('pagehide', function() { _escape_page_visibility(1); });
    window.addEventListener('pageshow', function() {
        if (document.visibilityState !== 'hidden') _escape_page_visibility(0);
    });
    window.addEventListener('online', function() { _escape_page_online(); });
    window.addEventListener('offline', function() { _escape_page_online(); });
    // A finger held still on the canvas must not open the context menu.
    var c = document.getElementById(UTF8ToString(canvasId));
    if (c) c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // Its pixels are gone: the next frame must be drawn whole.
    if (c) c.addEventListener('contextrestored', function() { _escape_page_redraw(); });
});
// The canvas's input, straight to the exports below. Coordinates are whole client pixels.
// Touches go one changed finger at a time, in the order of their identifiers.
EM_JS(void, page_listen_input, (const char* canvasId, char* key), {
    var c = document.getElementById(UTF8ToString(canvasId));
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(name, type) {
        c.addEventListener(name, function(e) {
            var t = Array.prototype.slice.call(e.changedTouches);
            t.sort(function(a, b) { return a.identifier - b.identifier; });
            for (var i = 0; i < t.length; ++i)
                _escape_page_touch(type, t[i].identifier, t[i].clientX | 0, t[i].clientY | 0);
            // Handled: no scrolling, no zoom and no mouse events made up from the touch.
            e.preventDefault();
        });
    });
    var mouse = function(e) {
        _escape_page_mouse(e.type === 'mousedown' ? 1 : 0, e.button, e.clientX | 0, e.clientY | 0);
        e.preventDefault();
    };
    c.addEventListener('mousedown', mouse);
    // Up anywhere in the window, so a press dragged off the canvas still ends.
    window.addEventListener('mouseup', mouse);
    // The browser keeps its own keys (reload, back, zoom): nothing is prevented.
    window.addEventListener('keydown', function(e) {
        if (e.repeat) return;
        stringToUTF8(e.key || "", key, 32);
        _escape_page_key();
    });
    window.addEventListener('resize', function() { _escape_page_resized(); });
    window.addEventListener('blur', function() { _escape_page_blur(); });
});
// clang-format on

// Client coordinates to the canvas's own CSS pixels.
Vec2 inCanvas(int clientX, int clientY) {
    double box[4];
    page_canvas_box(page.canvasId.c_str(), box);
    return {static_cast<float>(clientX - box[0]), static_cast<float>(clientY - box[1])};
}

void deliver(const std::optional<Press>& p, bool touch) {
    if (!p || !page.listener) return;
    page.lastTouch = touch;
    double box[4];
    page_canvas_box(page.canvasId.c_str(), box);
    page.listener->pagePress(*p,
                             viewToStage(p->view, static_cast<float>(box[2]),
                                         static_cast<float>(box[3]), page.stageW, page.stageH),
                             touch);
}

}  // namespace

void watchStoredKey(const std::string& key) {
    page_watch_key(key.c_str());
}

bool pagePortrait() {
    return page_is_portrait() != 0;
}

void showTurnPrompt(bool on) {
    page_show_turn(on ? 1 : 0);
}

bool pageHidden() {
    return page_is_hidden() != 0;
}

double pageNowMs() {
    return emscripten_get_now();
}

void listenToPage(PageListener& listener, const std::string& canvasId, int stageW, int stageH) {
    page.listener = &listener;
    page.canvasId = canvasId;
    page.stageW = stageW;
    page.stageH = stageH;
    page_listen_input(page.canvasId.c_str(), page.key);
    page_listen_document(page.canvasId.c_str());
}

}  // namespace plat::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void escape_page_visibility(int hidden) {
    using plat::web::page;
    if (hidden) {
        // A finger still down when the page goes is never lifted as far as we will hear.
        auto p = page.stream.reset();
        if (p && page.listener) page.listener->pagePress(*p, {-1, -1}, page.lastTouch);
    }
    if (page.listener) page.listener->pageHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void escape_page_touch(int type, int id, int clientX, int clientY) {
    using plat::web::page;
    const plat::Vec2 v = plat::web::inCanvas(clientX, clientY);
    switch (type) {
        case 0:
            plat::web::deliver(page.stream.touchStart(id, v), true);
            break;
        case 1:
            page.stream.touchMove(id, v);
            break;
        case 2:
            plat::web::deliver(page.stream.touchEnd(id, v), true);
            break;
        default:
            plat::web::deliver(page.stream.touchCancel(id), true);
            break;
    }
}

EMSCRIPTEN_KEEPALIVE void escape_page_mouse(int down, int button, int clientX, int clientY) {
    using plat::web::page;
    const plat::Vec2 v = plat::web::inCanvas(clientX, clientY);
    plat::web::deliver(down ? page.stream.mouseDown(button, v) : page.stream.mouseUp(button, v),
                       false);
}

EMSCRIPTEN_KEEPALIVE void escape_page_key() {
    using plat::web::page;
    if (!page.listener) return;
    const std::string name = plat::webKeyName(page.key);
    if (!name.empty()) page.listener->pageKey(name);
}

EMSCRIPTEN_KEEPALIVE void escape_page_resized() {
    if (plat::web::page.listener) plat::web::page.listener->pageResized();
}

EMSCRIPTEN_KEEPALIVE void escape_page_blur() {
    using plat::web::page;
    // A mouse button released outside the window never reports its release.
    if (!page.stream.holdingTouch()) plat::web::deliver(page.stream.reset(), false);
}

EMSCRIPTEN_KEEPALIVE void escape_page_redraw() {
    if (plat::web::page.listener) plat::web::page.listener->pageResized();
}

EMSCRIPTEN_KEEPALIVE void escape_page_store() {
    if (plat::web::page.listener) plat::web::page.listener->pageStoreChanged();
}

EMSCRIPTEN_KEEPALIVE void escape_page_online() {
    if (plat::web::page.listener) plat::web::page.listener->pageOnlineChanged();
}
}
