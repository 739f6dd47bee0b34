/*
 * Reads the system's interfaces with getifaddrs and turns changes into notices. The constructor
 * takes a first reading and tries to subscribe to netlink; whether sock_ is open then decides how
 * poll works. With a socket, kernel messages trigger a new reading and a notice; without one,
 * timed readings are compared with last_. Both ways, and interfaces, share last_, which keeps its
 * old value when a reading fails.
 */
#include "backends/sdl/network.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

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
        // getifaddrs lists an interface once per address, so a name can repeat here until
        // mergeInterfaces. Up needs both flags: IFF_UP alone stays set on a port with no cable.
        raw.push_back(
            {a->ifa_name, (flags & IFF_UP) && (flags & IFF_RUNNING), (flags & IFF_LOOPBACK) != 0});
    }
    freeifaddrs(list);
    return mergeInterfaces(std::move(raw));
}

DesktopNetwork::DesktopNetwork() {
    // Gives the first timed poll something to compare with.
    if (auto now = readSystemInterfaces()) last_ = std::move(*now);
    sock_ = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (sock_ < 0) {
        std::fprintf(stderr, "network: no netlink socket (%s); checking every two seconds\n",
                     std::strerror(errno));
        return;
    }
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (bind(sock_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::fprintf(stderr, "network: cannot watch netlink (%s); checking every two seconds\n",
                     std::strerror(errno));
        close(sock_);
        // -1 is what sends poll to timed readings and keeps the destructor from closing the
        // descriptor twice.
        sock_ = -1;
    }
}

DesktopNetwork::~DesktopNetwork() {
    if (sock_ >= 0) close(sock_);
}

std::optional<std::vector<NetInterface>> DesktopNetwork::interfaces() {
    if (auto now = readSystemInterfaces()) last_ = *now;
    return last_;
}

// Reads until the socket is empty, so a burst of messages waiting together gives one notice, not
// one for each. The socket is non-blocking, which is what ends the loop.
bool DesktopNetwork::drainNetlink() {
    bool any = false;
    alignas(nlmsghdr) char buf[8192];
    for (;;) {
        sockaddr_nl from{};
        socklen_t fromLen = sizeof from;
        ssize_t n =
            recvfrom(sock_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n > 0) {
            // Only the kernel's own messages count (port 0); another process could wake us
            // for nothing.
            if (from.nl_pid != 0) continue;
            for (auto* h = reinterpret_cast<nlmsghdr*>(buf); NLMSG_OK(h, static_cast<unsigned>(n));
                 h = NLMSG_NEXT(h, n)) {
                switch (h->nlmsg_type) {
                    case RTM_NEWLINK:
                    case RTM_DELLINK:
                    case RTM_NEWADDR:
                    case RTM_DELADDR:
                        any = true;
                        break;
                    default:
                        break;
                }
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == ENOBUFS) {  // the kernel dropped messages: something changed
            any = true;
            continue;
        }
        return any;  // EAGAIN: drained (or an error that the next poll meets again)
    }
}

void DesktopNetwork::poll(int64_t nowUs) {
    if (sock_ >= 0) {
        if (!drainNetlink()) return;
        // A failed reading keeps the old list, but the notice still goes out, since the kernel did
        // report a change.
        if (auto now = readSystemInterfaces()) last_ = std::move(*now);
        notifyChange();
        return;
    }
    if (nowUs < nextReadingUs_) return;
    // Counted from this poll, before the reading, so a failed one also waits its turn: read at
    // 5,000,000, and polls before 7,000,000 return at once.
    nextReadingUs_ = nowUs + 2'000'000;
    auto now = readSystemInterfaces();
    if (!now) return;  // cannot tell; keep the old reading rather than report a change
    if (!interfacesDiffer(last_, *now)) return;
    last_ = std::move(*now);
    notifyChange();
}

}  // namespace plat
