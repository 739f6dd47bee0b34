/*
 * Reduces a raw interface list to one entry per name, then compares lists or looks for a usable
 * connection. Comparison merges both sides first, so order and repeated entries make no
 * difference.
 */
#include "host/network.h"

#include <algorithm>

namespace plat {

std::vector<NetInterface> mergeInterfaces(std::vector<NetInterface> raw) {
    // Sorting puts equal names side by side, so the loop need only look at the last merged entry.
    std::stable_sort(raw.begin(), raw.end(),
                     [](const NetInterface& a, const NetInterface& b) { return a.name < b.name; });
    std::vector<NetInterface> out;
    for (auto& n : raw) {
        if (!out.empty() && out.back().name == n.name) {
            // Flags are joined with "or": eth0 listed as inactive and then as active becomes one
            // active eth0.
            out.back().active = out.back().active || n.active;
            out.back().loopback = out.back().loopback || n.loopback;
        } else {
            out.push_back(std::move(n));
        }
    }
    return out;
}

bool interfacesDiffer(std::vector<NetInterface> before, std::vector<NetInterface> after) {
    return mergeInterfaces(std::move(before)) != mergeInterfaces(std::move(after));
}

bool anyConnection(const std::vector<NetInterface>& list) {
    return std::any_of(list.begin(), list.end(), carriesTraffic);
}

}  // namespace plat
