#pragma once
// Which network interfaces exist and whether they are up, with a notice when that changes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/lifecycle.h"

namespace plat {

struct NetInterface {
    std::string name;
    bool active = false;    // up and running
    bool loopback = false;  // never reaches the internet, however active
    bool operator==(const NetInterface&) const = default;
};

// One entry per name (the system lists an interface once per address family), sorted by name.
// An interface counts as active when any of its entries is.
std::vector<NetInterface> mergeInterfaces(std::vector<NetInterface> raw);
// Order of the lists does not matter.
bool interfacesDiffer(std::vector<NetInterface> before, std::vector<NetInterface> after);
// An interface that can carry the game's traffic: up and running, and not the loopback.
inline bool carriesTraffic(const NetInterface& n) {
    return n.active && !n.loopback;
}
bool anyConnection(const std::vector<NetInterface>& list);

class NetworkInfo {
  public:
    virtual ~NetworkInfo() = default;
    // nullopt: this platform gives no list at all.
    virtual std::optional<std::vector<NetInterface>> interfaces() = 0;
    // Same key rules as the life-cycle notices.
    bool subscribeChange(const std::string& key, std::function<void()> fn) {
        return change_.add(key, std::move(fn));
    }
    bool unsubscribeChange(const std::string& key) { return change_.remove(key); }

  protected:
    void notifyChange() { change_.emit(); }

  private:
    HandlerSet<> change_;
};

}  // namespace plat
