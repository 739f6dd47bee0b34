#include "backends/web/html5/page_storage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

namespace plat::web {

namespace {

// clang-format off
// A malloc'ed UTF-8 copy of the value (the caller frees it), or 0 when absent or refused.
EM_JS(char*, storage_get, (const char* key), {
    var v = null;
    try { v = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { v = null; }
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    if (!p) return 0;
    stringToUTF8(v, p, n);
    return p;
});
EM_JS(int, storage_get_length, (const char* key), {
    var v = null;
    try { v = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { v = null; }
    return v === null ? -1 : lengthBytesUTF8(v);
});
EM_JS(int, storage_set, (const char* key, const char* value, int length), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value, length));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, local_stamp, (char* out), {
    var d = new Date();
    var two = function(n) { return (n < 10 ? "0" : "") + n; };
    stringToUTF8(d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
                 two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()), out, 32);
});
EM_JS(void, storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
// clang-format on

}  // namespace

std::string localStamp() {
    char buf[32];
    local_stamp(buf);
    return buf;
}

std::optional<std::string> PageStorage::get(const std::string& key) const {
    // An empty value and an absent one differ; the length tells them apart.
    const int length = storage_get_length(key.c_str());
    if (length < 0) return std::nullopt;
    char* p = storage_get(key.c_str());
    if (!p) return length == 0 ? std::optional<std::string>("") : std::nullopt;
    std::string out(p, static_cast<size_t>(length));
    std::free(p);
    return out;
}

bool PageStorage::set(const std::string& key, const std::string& value) {
    // A NUL would end the text early on its way to JavaScript.
    if (value.find('\0') != std::string::npos) return false;
    return storage_set(key.c_str(), value.c_str(), static_cast<int>(value.size())) != 0;
}

void PageStorage::remove(const std::string& key) {
    storage_remove(key.c_str());
}

}  // namespace plat::web
