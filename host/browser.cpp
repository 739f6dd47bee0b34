/*
 * Tells web addresses from others by their scheme and length alone.
 */
#include "host/browser.h"

namespace plat {

// Only s is folded to lower case, so prefix must already be lower case.
static bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool isWebUrl(std::string_view url) {
    if (url.find('\0') != std::string_view::npos) return false;
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithNoCase(url, scheme)) return url.size() > scheme.size();
    return false;
}

}  // namespace plat
