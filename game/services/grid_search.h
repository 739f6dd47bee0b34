#pragma once
// Least moves between two layouts of a grid: breadth-first from both ends at once, over the
// moves a grid's rows allow. A layout is packed into 64 bits by the caller.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace game {

using Layout = uint64_t;

// `forward(s, i)` makes move i; `backward(s, i)` undoes it. The path is the move indices from
// `start`; empty when start is the goal or when no path is found within `limit` layouts.
inline std::vector<int> shortestMoves(Layout start, Layout goal, int moves,
                                      const std::function<Layout(Layout, int)>& forward,
                                      const std::function<Layout(Layout, int)>& backward,
                                      size_t limit = 20'000'000) {
    struct Seen {
        int move;  // -1 at the root
        Layout from;
    };
    if (start == goal) return {};
    std::unordered_map<Layout, Seen> a{{start, {-1, 0}}}, b{{goal, {-1, 0}}};
    std::vector<Layout> fa{start}, fb{goal};
    while (!fa.empty() && !fb.empty() && a.size() + b.size() < limit) {
        const bool fromStart = fa.size() <= fb.size();
        auto& seen = fromStart ? a : b;
        auto& other = fromStart ? b : a;
        auto& frontier = fromStart ? fa : fb;
        std::vector<Layout> next;
        for (Layout s : frontier)
            for (int i = 0; i < moves; ++i) {
                const Layout t = fromStart ? forward(s, i) : backward(s, i);
                if (seen.count(t)) continue;
                seen.emplace(t, Seen{i, s});
                next.push_back(t);
                if (!other.count(t)) continue;
                std::vector<int> path;
                for (Layout x = t; a.at(x).move >= 0; x = a.at(x).from)
                    path.push_back(a.at(x).move);
                std::reverse(path.begin(), path.end());
                for (Layout x = t; b.at(x).move >= 0; x = b.at(x).from)
                    path.push_back(b.at(x).move);
                return path;
            }
        frontier = std::move(next);
    }
    return {};
}

}  // namespace game
