#include "backends/sdl/network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {

std::optional<std::vector<NetInterface>> readSystemInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        std::fprintf(stderr, "network: cannot list interfaces: %s\n", std::strerror(errno));
        return std::nullopt;
    }
    std::vector<NetInterface> raw;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        const unsigned flags = a->ifa_flags;
        raw.push_back(
            {a->ifa_name, (flags & IFF_UP) && (flags & IFF_RUNNING), (flags & IFF_LOOPBACK) != 0});
    }
    freeifaddrs(list);
    return mergeInterfaces(std::move(raw));
}

DesktopNetwork::DesktopNetwork() {
    if (auto now = readSystemInterfaces()) last_ = std::move(*now);
}

std::vector<NetInterface> DesktopNetwork::interfaces() {
    if (auto now = readSystemInterfaces()) return *now;
    return last_;
}

void DesktopNetwork::poll() {
    auto now = readSystemInterfaces();
    if (!now) return;  // cannot tell; keep the old reading rather than report a change
    if (!interfacesDiffer(last_, *now)) return;
    last_ = std::move(*now);
    notifyChange();
}

}  // namespace plat
