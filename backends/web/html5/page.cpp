#include "backends/web/html5/page.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace plat::web {

namespace {

struct PageState {
    PageListener* listener = nullptr;
    std::string canvasId, selector;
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
// clang-format on

// Client coordinates to the canvas's own CSS pixels.
Vec2 inCanvas(double clientX, double clientY) {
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

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 v = inCanvas(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                deliver(page.stream.touchStart(t.identifier, v), true);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                page.stream.touchMove(t.identifier, v);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                deliver(page.stream.touchEnd(t.identifier, v), true);
                break;
            default:
                deliver(page.stream.touchCancel(t.identifier), true);
                break;
        }
    }
    // Handled: no scrolling, no zoom and no mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    const Vec2 v = inCanvas(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        deliver(page.stream.mouseDown(e->button, v), false);
    else
        deliver(page.stream.mouseUp(e->button, v), false);
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat || !page.listener) return EM_FALSE;
    const std::string name = webKeyName(e->key);
    if (!name.empty()) page.listener->pageKey(name);
    // The browser keeps its own keys (reload, back, zoom).
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    if (page.listener) page.listener->pageResized();
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    // A mouse button released outside the window never reports its release.
    if (!page.stream.holdingTouch()) deliver(page.stream.reset(), false);
    return EM_FALSE;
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
    page.selector = "#" + canvasId;
    page.stageW = stageW;
    page.stageH = stageH;
    const char* sel = page.selector.c_str();
    emscripten_set_touchstart_callback(sel, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(sel, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(sel, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(sel, nullptr, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(sel, nullptr, EM_FALSE, onMouse);
    // Up anywhere in the window, so a press dragged off the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onBlur);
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
