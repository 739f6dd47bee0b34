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
};

// Only http:// and https:// (scheme in any case) with something after it; no NUL bytes,
// which would cut the address short on its way to the opener.
bool isWebUrl(std::string_view url);
}  // namespace plat
