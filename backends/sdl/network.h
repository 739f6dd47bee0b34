#pragma once
// The desktop's network interfaces, read from the system.
#include <optional>
#include <vector>

#include "host/network.h"

namespace plat {

class DesktopNetwork : public NetworkInfo {
  public:
    DesktopNetwork();
    // A fresh reading; the last good one if the system cannot be asked.
    std::vector<NetInterface> interfaces() override;
    // The window loop calls this every couple of seconds; notifies when the list changed
    // since the last reading.
    void poll();

  private:
    std::vector<NetInterface> last_;
};

// nullopt when getifaddrs fails (said on stderr).
std::optional<std::vector<NetInterface>> readSystemInterfaces();

}  // namespace plat
