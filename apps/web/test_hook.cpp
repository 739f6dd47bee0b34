#include "apps/web/test_hook.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/lookup.h"
#include "apps/web/web_app.h"
#include "backends/sim/sim_rating.h"
#include "host/network.h"

namespace {

apps::WebApp* hooked = nullptr;
int networkNotices = 0;

char* copyOut(const std::string& s) {
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (p) std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

// clang-format off
EM_JS(int, hook_wanted, (), {
    return new URLSearchParams(window.location.search).has('test') ? 1 : 0;
});
// Stage points become client points through the canvas's box, as a tap would land.
EM_JS(void, hook_install, (int stageW, int stageH), {
    function text(p) {
        if (!p) return null;
        var s = UTF8ToString(p);
        _free(p);
        return s;
    }
    function withText(s, fn) {
        var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
        stringToUTF8(s, p, n);
        try { return fn(p); } finally { _free(p); }
    }
    window.escapeTest = {
        // The value as escape-drive prints it ("true", "[1, 3]", "\"f4\""); throws on a bad name.
        value: function(name) {
            var s = withText(name, function(p) { return text(_escape_test_value(p)); });
            if (s.startsWith('error: ')) throw new Error(s.slice(7));
            return s;
        },
        // Where to tap the clip at PATH, in client coordinates; null when nothing is there.
        point: function(path) {
            var out = _malloc(16);
            try {
                var ok = withText(path, function(p) { return _escape_test_centre(p, out); });
                if (!ok) return null;
                var r = document.getElementById('stage').getBoundingClientRect();
                return {x: r.left + HEAPF64[out >> 3] * r.width / stageW,
                        y: r.top + HEAPF64[(out >> 3) + 1] * r.height / stageH};
            } finally { _free(out); }
        },
        give: function(n) { return _escape_test_give(n) === 1; },
        // The network interfaces as the game is told them.
        network: function() { return JSON.parse(text(_escape_test_network())); },
        // How many network change notices the game has been sent.
        networkNotices: function() { return _escape_test_network_notices(); },
        // Launches the rating component has counted (in its own store, across reloads).
        launches: function() { return _escape_test_launches(); },
        framesDrawn: function() { return _escape_test_frames(); },
        areaDrawn: function() { return _escape_test_area(); },
        redrawWhole: function() { _escape_test_redraw_whole(); },
        firstFrameMs: function() { return _escape_test_first_frame_ms(); },
        // Why the game is held: 1 the page is hidden, 2 upright, 4 the game is in another tab.
        holds: function() { return _escape_test_holds(); },
        // Bytes of the wasm memory now (it grows on demand) and in use by the game's heap.
        wasmMemory: function() { return HEAP8.length; },
        heapInUse: function() { return _escape_test_heap(); }
    };
});
// clang-format on

}  // namespace

namespace apps {

void installTestHook(WebApp& app) {
    if (!hook_wanted()) return;
    hooked = &app;
    plat::Stage& st = app.game().stage();
    app.game().platform().network->subscribeChange("testHook", [] { ++networkNotices; });
    hook_install(st.width(), st.height());
}

}  // namespace apps

extern "C" {

EMSCRIPTEN_KEEPALIVE char* escape_test_value(const char* name) {
    if (!hooked) return copyOut("error: no game");
    hooked->poke();
    plat::Value v;
    std::string error;
    if (!apps::readName(hooked->game(), name, v, error)) return copyOut("error: " + error);
    return copyOut(plat::toDisplay(v));
}

EMSCRIPTEN_KEEPALIVE int escape_test_centre(const char* path, double* out) {
    if (!hooked) return 0;
    hooked->poke();
    std::string error;
    auto p = apps::clipCentre(hooked->game(), path, error);
    if (!p) return 0;
    out[0] = p->x;
    out[1] = p->y;
    return 1;
}

EMSCRIPTEN_KEEPALIVE int escape_test_give(int n) {
    if (!hooked) return 0;
    hooked->poke();
    const bool ok = apps::giveItem(hooked->game(), n);
    hooked->poke();
    return ok ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE char* escape_test_network() {
    std::string out = "[";
    const auto list = hooked ? hooked->game().platform().network->interfaces() : std::nullopt;
    if (list)
        for (const plat::NetInterface& n : *list) {
            if (out.size() > 1) out += ",";
            // Interface names here are our own ("browser"): nothing to escape.
            out += "{\"name\":\"" + n.name + "\",\"active\":" + (n.active ? "true" : "false") + "}";
        }
    return copyOut(out + "]");
}

EMSCRIPTEN_KEEPALIVE int escape_test_network_notices() {
    return networkNotices;
}

EMSCRIPTEN_KEEPALIVE int escape_test_launches() {
    // The page's rating is always the simulated one (apps/platforms.h); the page is built
    // without run-time type information, so no dynamic_cast.
    auto* r =
        hooked ? static_cast<plat::SimRating*>(hooked->game().platform().rating.get()) : nullptr;
    return r ? r->launches() : -1;
}

EMSCRIPTEN_KEEPALIVE int escape_test_frames() {
    return hooked ? hooked->framesDrawn() : 0;
}

EMSCRIPTEN_KEEPALIVE double escape_test_area() {
    return hooked ? hooked->areaDrawn() : 0;
}

EMSCRIPTEN_KEEPALIVE void escape_test_redraw_whole() {
    if (hooked) hooked->redrawWhole();
}

EMSCRIPTEN_KEEPALIVE double escape_test_heap() {
    // The top of the heap: everything below it is taken or was once.
    return static_cast<double>(reinterpret_cast<uintptr_t>(sbrk(0)));
}

EMSCRIPTEN_KEEPALIVE int escape_test_holds() {
    return hooked ? static_cast<int>(hooked->holds()) : 0;
}

EMSCRIPTEN_KEEPALIVE double escape_test_first_frame_ms() {
    return hooked ? hooked->firstFrameMs() : -1;
}
}
