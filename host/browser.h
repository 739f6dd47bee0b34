#pragma once
// Opens a web page outside the game.
#include <string>
#include <string_view>

namespace plat {

class Browser {
  public:
    virtual ~Browser() = default;
    // True when the page was handed to the system browser.
    virtual bool open(const std::string& url) = 0;
    // The game's own walkthrough page, written at build time beside the game: the desktop
    // opens its one fixed file address, the page the file beside it on its own server. No
    // address from outside is ever opened this way.
    virtual bool openWalkthroughPage() { return false; }
};

// The walkthrough page's file name, beside the game.
inline constexpr const char* kWalkthroughPage = "walkthrough.html";

// Only http:// and https:// (scheme in any case) with something after it; no NUL bytes,
// which would cut the address short on its way to the opener.
bool isWebUrl(std::string_view url);
}  // namespace plat
