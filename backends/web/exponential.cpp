#include "backends/web/exponential.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace plat::web {

namespace {

// ln 2 split so that k * kLn2Hi is exact for every k the range allows (its low 11 bits are 0).
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;

// e^r for |r| <= ln2 / 2 by its series to r^13: the first term left out is below 2^-57.
double expSmall(double r) {
    double p = 1.0 / 6227020800.0;  // 1/13!
    constexpr double kInverseFactorials[] = {
        1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
        1.0 / 40320.0,     1.0 / 5040.0,     1.0 / 720.0,     1.0 / 120.0,
        1.0 / 24.0,        1.0 / 6.0,        1.0 / 2.0,       1.0,
    };
    for (double c : kInverseFactorials) p = p * r + c;
    // 1 + r * p last, so the leading 1 is rounded once.
    return 1.0 + r * p;
}

// y * 2^k for y in about [0.7, 1.42], k a whole number.
double scaled(double y, int k) {
    auto power = [](int e) {
        const uint64_t bits = static_cast<uint64_t>(e + 1023) << 52;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    };
    if (k > 1023) return y * power(1023) * power(k - 1023);
    // Below the normal range: one rounding, at the last step.
    if (k < -1022) return y * power(k + 1022) * power(-1022);
    return y * power(k);
}

}  // namespace

double expOf(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.782712893384) return HUGE_VAL;
    if (x < -745.1332191019412) return 0.0;
    const double k = std::nearbyint(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    return scaled(expSmall(r), static_cast<int>(k));
}

double exp2Of(double x) {
    if (std::isnan(x)) return x;
    if (x >= 1024.0) return HUGE_VAL;
    if (x < -1075.0) return 0.0;
    const double k = std::nearbyint(x);
    const double f = x - k;  // exact
    return scaled(expSmall(f * kLn2Hi + f * kLn2Lo), static_cast<int>(k));
}

}  // namespace plat::web
