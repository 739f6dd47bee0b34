#include "backends/web/quarter_turns.h"

#include <cmath>
#include <numbers>

namespace plat::web {

int quarterTurns(const double* parts, int count, int e0, double& rest) {
    // At most 53 bits are set across the parts: the angle is exact in one double.
    double x = 0;
    for (int i = count - 1; i >= 0; --i) x = x * 0x1p-24 + parts[i];
    x = std::ldexp(x, e0);
    // The remainder by a turn is exact; only the turn itself (2 pi to double precision) is
    // off, by 2.4e-16 a turn.
    const double r = std::fmod(x, 2 * std::numbers::pi);
    const double q = std::nearbyint(r / (std::numbers::pi / 2));
    // pi/2 in two parts, so that q times the first is exact.
    constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
    constexpr double kHalfPiLow = 6.07710050650619224932e-11;
    rest = (r - q * kHalfPiHigh) - q * kHalfPiLow;
    return static_cast<int>(q);
}

}  // namespace plat::web
