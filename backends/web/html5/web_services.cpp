/*
 * Connects the engine's network, browser and life cycle calls to the page through small JavaScript
 * functions. An address asked for during a touch press is parked in `pending_` and opened at the
 * lift, since the browser may refuse a new tab during the press. The wake lock's state lives on
 * `Module` because a lock is granted and released asynchronously, after the call that asked for it
 * has returned.
 */
#include "backends/web/html5/web_services.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/log.h"

namespace plat::web {

namespace {

// clang-format off
EM_JS(int, net_online, (), { return navigator.onLine === false ? 0 : 1; });

// 1 when the browser gave a tab for it.
EM_JS(int, browser_open, (const char* url), {
    var w = null;
    try { w = window.open(UTF8ToString(url), '_blank'); } catch (e) { w = null; }
    if (!w) return 0;
    try { w.opener = null; } catch (e) {}
    return 1;
});

// The page's own address with its last part replaced by `file` (malloc'd; the caller frees).
EM_JS(char*, beside_page, (const char* file), {
    var u = "";
    try { u = new URL(UTF8ToString(file), document.baseURI).href; } catch (e) { u = ""; }
    var n = lengthBytesUTF8(u) + 1, p = _malloc(n);
    if (p) stringToUTF8(u, p, n);
    return p;
});

EM_JS(void, wake_lock, (int on), {
    var s = Module.escapeWake = Module.escapeWake || {want: false, lock: null};
    s.want = !!on;
    if (!s.want) {
        if (s.lock) s.lock.release().catch(function() {});
        s.lock = null;
        return;
    }
    if (s.lock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then(function(l) {
        // The wish may have turned to off while the request was pending; kept, this lock would
        // hold the screen awake.
        if (!s.want) { l.release().catch(function() {}); return; }
        s.lock = l;
        // Forgetting a dropped lock lets the next wake_lock(1) ask again. The comparison keeps a
        // late event from an old lock from clearing a newer one.
        l.addEventListener('release', function() { if (s.lock === l) s.lock = null; });
    }).catch(function() {});
});

EM_JS(void, page_show_closed, (), {
    if (Module.escapeClosed) Module.escapeClosed();
});
// clang-format on

}  // namespace

std::optional<std::vector<NetInterface>> WebNetwork::interfaces() {
    return std::vector<NetInterface>{{"browser", net_online() != 0, false}};
}

bool WebBrowser::openNow(const std::string& url) {
    if (browser_open(url.c_str())) return true;
    logLine("browser: the browser did not open the page (blocked outside a tap?)");
    return false;
}

bool WebBrowser::open(const std::string& url) {
    if (!isWebUrl(url)) {
        logLine("browser: refusing to open a non-web address");
        return false;
    }
    if (inTouchPress_) {
        // True means only that the address was accepted: a later one in the same press replaces
        // it, and a failure at the lift is only logged.
        pending_ = url;
        return true;
    }
    return openNow(url);
}

bool WebBrowser::openWalkthroughPage() {
    char* u = beside_page(kWalkthroughPage);
    std::string url = u ? u : "";
    std::free(u);
    // Served over http(s), the page's own address is a web one; anything else is refused.
    return open(url);
}

void WebBrowser::touchLifted() {
    if (pending_.empty()) return;
    std::string url;
    // Emptied before opening, so the next lift does not open the page again.
    url.swap(pending_);
    openNow(url);
}

void WebLifecycle::keepAwake(bool on) {
    LifecycleHub::keepAwake(on);
    wake_lock(on ? 1 : 0);
}

void WebLifecycle::shown() {
    if (keepingAwake()) wake_lock(1);
}

void WebLifecycle::quit() {
    LifecycleHub::quit();
    page_show_closed();
}

}  // namespace plat::web
