/*
 * Hands addresses to the desktop through SDL_OpenURL, where success means the request was
 * accepted, not that a page appeared.
 */
#include "backends/sdl/browser.h"

#include <SDL.h>

#include <cstdio>

namespace plat {

bool DesktopBrowser::open(const std::string& url) {
    if (!isWebUrl(url)) {
        std::fprintf(stderr, "browser: refusing to open a non-web address\n");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::fprintf(stderr, "browser: cannot open the page: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool DesktopBrowser::openWalkthroughPage() {
    // Skips the isWebUrl check that open makes, since this address is fixed at build time and not
    // supplied by a caller.
    const char* url = ESCAPE_WALKTHROUGH_FILE_URL;
    if (!*url) {
        std::fprintf(stderr, "browser: this build has no walkthrough page\n");
        return false;
    }
    if (SDL_OpenURL(url) != 0) {
        std::fprintf(stderr, "browser: cannot open the walkthrough: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace plat
