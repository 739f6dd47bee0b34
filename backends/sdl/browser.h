#pragma once
// The desktop's system browser: the opener program started with the address.
#include <string>
#include <vector>

#include "host/browser.h"

namespace plat {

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
