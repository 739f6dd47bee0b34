#pragma once
// Opens a web page outside the game.
#include <string>
#include <string_view>
#include <vector>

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
// The opener's argument list: the program, then the URL as one argument.
std::vector<std::string> openerArgv(const std::string& opener, const std::string& url);

class DesktopBrowser : public Browser {
  public:
    explicit DesktopBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    // Starts the opener without waiting for it; a background thread collects it when it ends.
    // Refuses anything but web addresses, with one line on stderr.
    bool open(const std::string& url) override;

  private:
    std::string opener_;
};

}  // namespace plat
