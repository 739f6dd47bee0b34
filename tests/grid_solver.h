#pragma once
// Breadth-first search over the grids' tabled move lists, from both ends at once, for the
// least number of moves from the start layout to the goal and one such sequence.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "game/content/puzzles.h"

namespace solver {

using State = uint64_t;

// A layout as images of tiles 1..n, 3 bits each.
inline State pack(const auto& images) {
    State s = 0;
    for (size_t i = 0; i < images.size(); ++i) s |= static_cast<State>(images[i]) << (3 * i);
    return s;
}
inline int imageAt(State s, int tile) {
    return static_cast<int>((s >> (3 * (tile - 1))) & 7);
}
inline State withImage(State s, int tile, int image) {
    const int sh = 3 * (tile - 1);
    return (s & ~(State{7} << sh)) | (static_cast<State>(image) << sh);
}

// A turn of rotator k as the clip does it: each tile of the cycle takes the image of the
// tile its take-image list names, all read before any changes.
inline State turn(const game::RotationGridRow& row, State s, int k) {
    const auto& r = row.rotators[static_cast<size_t>(k)];
    State out = s;
    for (size_t i = 0; i < 4; ++i) out = withImage(out, r.cycle[i], imageAt(s, r.takeImage[i]));
    return out;
}

// First pick a, second pick b: the two trade images.
inline State swapTiles(State s, int a, int b) {
    const int ia = imageAt(s, a), ib = imageAt(s, b);
    return withImage(withImage(s, a, ib), b, ia);
}

struct Move {
    int a, b;  // rotator index and 0, or first and second pick
};

inline std::vector<Move> rotatorMoves(const game::RotationGridRow& row) {
    std::vector<Move> m;
    for (int k = 0; k < static_cast<int>(row.rotators.size()); ++k) m.push_back({k, 0});
    return m;
}
inline std::vector<Move> swapMoves(const game::SwapGridRow& row) {
    std::vector<Move> m;
    for (int a = 1; a <= static_cast<int>(row.swaps.size()); ++a)
        for (int b : row.swaps[static_cast<size_t>(a - 1)]) m.push_back({a, b});
    return m;
}

struct Result {
    int length = -1;         // -1: the goal cannot be reached
    std::vector<Move> path;  // forward moves from the start
};

// `forward` applies a move; `backward` undoes it (its inverse).
inline Result shortest(State start, State goal, const std::vector<Move>& moves,
                       const std::function<State(State, Move)>& forward,
                       const std::function<State(State, Move)>& backward,
                       size_t limit = 40'000'000) {
    struct Seen {
        int dist;
        int move;  // index into moves that reached it; -1 at the root
        State from;
    };
    std::unordered_map<State, Seen> a{{start, {0, -1, 0}}}, b{{goal, {0, -1, 0}}};
    std::vector<State> fa{start}, fb{goal};
    auto pathTo = [&](State meet) {
        Result r;
        for (State s = meet; a.at(s).move >= 0; s = a.at(s).from)
            r.path.push_back(moves[static_cast<size_t>(a.at(s).move)]);
        std::reverse(r.path.begin(), r.path.end());
        for (State s = meet; b.at(s).move >= 0; s = b.at(s).from)
            r.path.push_back(moves[static_cast<size_t>(b.at(s).move)]);
        r.length = static_cast<int>(r.path.size());
        return r;
    };
    if (start == goal) return {0, {}};
    while (!fa.empty() && !fb.empty() && a.size() + b.size() < limit) {
        const bool fromStart = fa.size() <= fb.size();
        auto& seen = fromStart ? a : b;
        auto& other = fromStart ? b : a;
        auto& frontier = fromStart ? fa : fb;
        std::vector<State> next;
        State meet = 0;
        bool met = false;
        for (State s : frontier) {
            const int d = seen.at(s).dist;
            for (size_t i = 0; i < moves.size(); ++i) {
                const State t = fromStart ? forward(s, moves[i]) : backward(s, moves[i]);
                if (seen.count(t)) continue;
                seen.emplace(t, Seen{d + 1, static_cast<int>(i), s});
                next.push_back(t);
                if (!met && other.count(t)) {
                    met = true;
                    meet = t;
                }
            }
        }
        if (met) return pathTo(meet);
        frontier = std::move(next);
    }
    return {};
}

}  // namespace solver
