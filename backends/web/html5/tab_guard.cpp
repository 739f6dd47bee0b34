#include "backends/web/html5/tab_guard.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace plat::web {

namespace {

TabListener* listener = nullptr;

// The tab that has the game holds the lock named after the store (or, without Web Locks, is
// the oldest tab that answered "mine"). A tab that asks for the game first says "take": the
// holder saves, lets go and shows the notice; after a second without an answer the lock is
// taken anyway (the holder may be frozen in the background). A tab whose own game is under
// way reloads first, so that it goes on from what is stored, not from its own old state.
// The tab that has the game takes it back when it is reloaded: the lock it lets go of on the
// way may go to a waiting tab meanwhile.
// States passed to C++: 0 owner, 1 waiting, 2 lost.
// clang-format off
EM_JS(void, tabs_start, (const char* namePtr), {
    var name = UTF8ToString(namePtr);
    var G = {owner: false, lost: false, unsure: false, release: null, wait: null, taking: null};
    Module.escapeTabs = G;
    var id = Date.now().toString(36) + Math.random().toString(36).slice(2);
    var since = performance.timeOrigin || Date.now();
    var note = document.getElementById('tabs');
    var locks = navigator.locks && navigator.locks.request ? navigator.locks : null;
    var chan = null;
    try { if (typeof BroadcastChannel == 'function') chan = new BroadcastChannel(name + '.tabs'); } catch (e) { chan = null; }
    function show(on) { if (note) note.hidden = !on; }
    function post(t) {
        var m = {t: t, id: id, since: since};
        if (chan) { chan.postMessage(m); return; }
        m.n = Math.random();
        try { localStorage.setItem(name + '.tabs', JSON.stringify(m)); } catch (e) {}
    }
    function older(m) { return m.since < since || (m.since == since && m.id < id); }
    function owned() { G.owner = true; G.lost = false; show(false); _escape_tab_state(0); }
    function waiting() { G.owner = false; show(true); _escape_tab_state(1); }
    G.giveUp = function(force) {
        if (!G.owner && !force) return;
        var was = G.owner;
        G.owner = false;
        G.lost = true;
        show(true);
        _escape_tab_state(2);
        if (G.release) { var r = G.release; G.release = null; r(); }
        if (was) post('free');
    };
    function hear(m) {
        if (!m || m.id == id) return;
        if (m.t == 'take') G.giveUp(false);
        else if (locks) return;
        else if (m.t == 'hello' && G.owner) post('mine');
        else if (m.t == 'mine' && G.owner && G.unsure && older(m)) waiting();
        else if (m.t == 'free' && G.taking) G.taking();
    }
    if (chan) chan.onmessage = function(e) { hear(e.data); };
    else window.addEventListener('storage', function(e) {
        if (e.key != name + '.tabs' || !e.newValue) return;
        try { hear(JSON.parse(e.newValue)); } catch (x) {}
    });
    function hold() { return new Promise(function(r) { G.release = r; owned(); }); }
    function stolen() { if (G.owner) G.giveUp(false); }
    function waitForIt() {
        waiting();
        G.wait = new AbortController();
        locks.request(name, {signal: G.wait.signal}, function() { G.wait = null; return hold(); }).catch(stolen);
    }
    function take() {
        post('take');
        if (locks) {
            if (G.wait) { G.wait.abort(); G.wait = null; }
            var ctl = new AbortController();
            var timer = setTimeout(function() {
                ctl.abort();
                locks.request(name, {steal: true}, hold).catch(stolen);
            }, 1000);
            locks.request(name, {signal: ctl.signal}, function() { clearTimeout(timer); return hold(); }).catch(stolen);
            return;
        }
        var done = false;
        G.taking = function() { if (done) return; done = true; G.taking = null; owned(); };
        setTimeout(G.taking, 1000);
    }
    var btn = document.getElementById('tabs-take');
    if (btn) btn.addEventListener('click', function() {
        if (G.owner) return;
        if (_escape_tab_under_way()) {
            try { sessionStorage.setItem(name + '.take', '1'); } catch (e) {}
            post('take');
            location.reload();
            return;
        }
        take();
    });
    window.addEventListener('pagehide', function() {
        if (!G.owner) return;
        try { sessionStorage.setItem(name + '.take', '1'); } catch (e) {}
    });
    var again = false;
    try { again = sessionStorage.getItem(name + '.take') == '1'; sessionStorage.removeItem(name + '.take'); } catch (e) {}
    if (again) take();
    else if (locks) locks.request(name, {ifAvailable: true}, function(lock) { if (!lock) { waitForIt(); return; } return hold(); }).catch(stolen);
    else {
        G.unsure = true;
        owned();
        post('hello');
        setTimeout(function() { G.unsure = false; }, 500);
    }
});
EM_JS(void, tabs_give_up, (), {
    if (Module.escapeTabs) Module.escapeTabs.giveUp(true);
});
// clang-format on

}  // namespace

void startTabGuard(TabListener& l, const std::string& name) {
    listener = &l;
    tabs_start(name.c_str());
}

void loseGameToOtherTab() {
    emscripten_set_timeout([](void*) { tabs_give_up(); }, 0, nullptr);
}

}  // namespace plat::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void escape_tab_state(int s) {
    using S = plat::web::TabListener::State;
    if (plat::web::listener)
        plat::web::listener->tabState(s == 0 ? S::Owner : s == 1 ? S::Waiting : S::Lost);
}

EMSCRIPTEN_KEEPALIVE int escape_tab_under_way() {
    return plat::web::listener && plat::web::listener->tabGameUnderWay() ? 1 : 0;
}
}
