/*
 * Turns named sounds into samples held by the browser and plays them from there. The constructor
 * opens the context and collects the known names; play and warmUp both go through ensure, which
 * synthesizes a sound once and hands it to the page's buffers. The page side keeps its state in
 * Module.escapeAudio, and its functions do nothing when that was never set up.
 */
#include "backends/web/html5/web_audio.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "engine/log.h"
#include "engine/synth.h"

namespace plat::web {

namespace {

// clang-format off
// The sample rate of a new context, or 0 without Web Audio.
EM_JS(int, audio_open, (), {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    try {
        var ctx = new AC();
        Module.escapeAudio = {ctx: ctx, buffers: {}, playing: new Map()};
        return ctx.sampleRate | 0;
    } catch (e) {
        return 0;
    }
});
// HEAP16 is indexed in 16-bit units, so the byte address is halved. Dividing by 32768 maps samples
// into -1 up to just below 1: 16384 becomes 0.5.
EM_JS(void, audio_store, (const char* name, const short* pcm, int count, int rate), {
    var a = Module.escapeAudio;
    if (!a || count <= 0) return;
    var buf = a.ctx.createBuffer(1, count, rate);
    var out = buf.getChannelData(0);
    var base = pcm >> 1;
    for (var i = 0; i < count; i++) out[i] = HEAP16[base + i] / 32768;
    a.buffers[UTF8ToString(name)] = buf;
});
// loops counts repeats after the first pass: with loops 2, a 0.5 s buffer stops 1.5 s after its
// start. With loops 0 it ends by itself.
EM_JS(void, audio_play, (int id, const char* name, int loops, int forever), {
    var a = Module.escapeAudio;
    if (!a) return;
    var buf = a.buffers[UTF8ToString(name)];
    if (!buf) return;
    var src = a.ctx.createBufferSource();
    src.buffer = buf;
    src.connect(a.ctx.destination);
    var start = a.ctx.currentTime;
    if (forever || loops > 0) src.loop = true;
    src.onended = function() { a.playing.delete(id); };
    a.playing.set(id, src);
    src.start(start);
    if (!forever && loops > 0) src.stop(start + buf.duration * (loops + 1));
});
EM_JS(void, audio_stop_all, (), {
    var a = Module.escapeAudio;
    if (!a) return;
    a.playing.forEach(function(src) {
        src.onended = null;
        try { src.stop(); } catch (e) {}
        src.disconnect();
    });
    a.playing.clear();
});
EM_JS(void, audio_resume, (), {
    var a = Module.escapeAudio;
    if (a && a.ctx.state !== 'running' && a.ctx.state !== 'closed')
        a.ctx.resume().catch(function() {});
});
EM_JS(void, audio_suspend, (), {
    var a = Module.escapeAudio;
    if (a && a.ctx.state === 'running') a.ctx.suspend().catch(function() {});
});
// clang-format on

}  // namespace

WebAudio::WebAudio() : rate_(audio_open()) {
    for (const std::string& n : assetNames()) names_.insert(n);
    if (rate_ <= 0) logLine("audio: the browser gives no Web Audio, playing silently");
}

bool WebAudio::has(const std::string& name) const {
    return names_.count(name) != 0;
}

void WebAudio::ensure(const std::string& name) {
    // The insert both tests and marks the name. Without a context it is never reached, so nothing
    // gets marked as made.
    if (rate_ <= 0 || !made_.insert(name).second) return;
    const Pcm pcm = synthesize(name, synthRate(name, rate_));
    audio_store(name.c_str(), pcm.samples.data(), static_cast<int>(pcm.samples.size()), pcm.rate);
}

int WebAudio::play(const std::string& name, int loops) {
    if (!has(name)) {
        if (warned_.insert(name).second) logLine("audio: no sound named \"" + name + "\"");
        return 0;
    }
    // Ids start at 1, which leaves 0 to mean an unknown name. A silent page still hands out ids.
    const int id = nextId_++;
    ensure(name);
    const bool forever = loops >= kLoopForever;
    audio_play(id, name.c_str(), loops < 0 ? 0 : loops, forever ? 1 : 0);
    return id;
}

void WebAudio::stopAll() {
    audio_stop_all();
}

void WebAudio::resume() {
    audio_resume();
}

void WebAudio::suspend() {
    audio_suspend();
}

bool WebAudio::warmUp() {
    // Without this check ensure would mark nothing, and the loop would report the first name as
    // new work on every call.
    if (rate_ <= 0) return false;
    for (const std::string& n : names_)
        if (!made_.count(n)) {
            ensure(n);
            return true;
        }
    return false;
}

}  // namespace plat::web
