#pragma once
// The desktop's system browser, reached through SDL's URL opener.
#include <string>

#include "host/browser.h"

namespace plat {

class DesktopBrowser : public Browser {
  public:
    // Refuses anything but web addresses, with one line on stderr; a failure of the opener
    // is said on stderr too.
    bool open(const std::string& url) override;
    // file:// and the walkthrough's path in the build folder, fixed when the game is built.
    bool openWalkthroughPage() override;
};

}  // namespace plat
