#pragma once
// The desktop's network interfaces, read from the system, with a change notice fed by a
// netlink route socket (link and address changes), polled by the window loop.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/network.h"

namespace plat {

class DesktopNetwork : public NetworkInfo {
  public:
    DesktopNetwork();
    ~DesktopNetwork() override;
    DesktopNetwork(const DesktopNetwork&) = delete;
    DesktopNetwork& operator=(const DesktopNetwork&) = delete;

    // A fresh reading; the last good one if the system cannot be asked.
    std::optional<std::vector<NetInterface>> interfaces() override;
    // The window loop calls this at least once a second. With the netlink socket, every
    // batch of link or address messages is a change notice; without it (the socket could
    // not be opened), a reading every two seconds that differs from the last one is.
    void poll(int64_t nowUs);
    bool watchesNetlink() const { return sock_ >= 0; }

  private:
    // True when messages (or an overflow, which means lost messages) were waiting.
    bool drainNetlink();
    int sock_ = -1;
    std::vector<NetInterface> last_;
    int64_t nextReadingUs_ = 0;
};

// nullopt when getifaddrs fails (said on stderr).
std::optional<std::vector<NetInterface>> readSystemInterfaces();

}  // namespace plat
