// The page's table-free exp and exp2 against the host's: within one ulp everywhere they are
// finite, and the same infinities, zeros and NaNs at and past the ends of the range.
#include "backends/web/exponential.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

using plat::web::exp2Of;
using plat::web::expOf;

// How many doubles apart two finite non-negative doubles are.
int64_t ulpsApart(double a, double b) {
    int64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x > y ? x - y : y - x;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Exponential, EdgesGiveTheLibrarysValues) {
    struct Case {
        double (*ours)(double);
        double (*host)(double);
        double x;
        bool exact;  // a power of two, a zero or an infinity: no rounding at all
    };
    double (*e)(double) = [](double x) { return std::exp(x); };
    double (*e2)(double) = [](double x) { return std::exp2(x); };
    const Case cases[] = {
        // exp: one, the overflow and underflow thresholds, subnormal results, infinities
        {expOf, e, 0.0, true},
        {expOf, e, -0.0, true},
        {expOf, e, 1.0, false},
        {expOf, e, 709.78, false},
        {expOf, e, 709.782712893384, false},
        {expOf, e, 709.79, true},
        {expOf, e, -708.39, false},
        {expOf, e, -710.0, false},
        {expOf, e, -740.0, false},
        {expOf, e, -745.13, false},
        {expOf, e, -745.14, true},
        {expOf, e, 1e-300, false},
        {expOf, e, kInf, true},
        {expOf, e, -kInf, true},
        // exp2: powers of two exactly, the largest finite, subnormals, past both ends
        {exp2Of, e2, 1.0, true},
        {exp2Of, e2, -1.0, true},
        {exp2Of, e2, 10.0, true},
        {exp2Of, e2, 1023.5, false},
        {exp2Of, e2, 1024.0, true},
        {exp2Of, e2, -1022.0, true},
        {exp2Of, e2, -1030.25, false},
        {exp2Of, e2, -1074.0, true},
        {exp2Of, e2, -1075.5, true},
        {exp2Of, e2, kInf, true},
        {exp2Of, e2, -kInf, true},
    };
    for (const Case& c : cases) {
        const double ours = c.ours(c.x), host = c.host(c.x);
        SCOPED_TRACE(c.x);
        if (c.exact)
            EXPECT_EQ(ours, host);
        else
            EXPECT_LE(ulpsApart(ours, host), 1) << ours << " vs " << host;
    }
    EXPECT_TRUE(std::isnan(expOf(std::nan(""))));
    EXPECT_TRUE(std::isnan(exp2Of(std::nan(""))));
}

TEST(Exponential, RandomArgumentsStayWithinAnUlp) {
    std::mt19937_64 gen(18);
    struct Range {
        double lo, hi;
    };
    // The synthesizer's envelopes and pitches, then the whole finite range.
    const Range expRanges[] = {{-60, 1}, {-745, 709.7}};
    const Range exp2Ranges[] = {{-4, 4}, {-1074, 1023.9}};
    for (int r = 0; r < 2; ++r) {
        std::uniform_real_distribution<double> xs(expRanges[r].lo, expRanges[r].hi);
        std::uniform_real_distribution<double> ys(exp2Ranges[r].lo, exp2Ranges[r].hi);
        int64_t worst = 0, worst2 = 0;
        for (int i = 0; i < 200000; ++i) {
            const double x = xs(gen), y = ys(gen);
            worst = std::max(worst, ulpsApart(expOf(x), std::exp(x)));
            worst2 = std::max(worst2, ulpsApart(exp2Of(y), std::exp2(y)));
        }
        EXPECT_LE(worst, 1) << "exp over [" << expRanges[r].lo << ", " << expRanges[r].hi << "]";
        EXPECT_LE(worst2, 1) << "exp2 over [" << exp2Ranges[r].lo << ", " << exp2Ranges[r].hi
                             << "]";
    }
}

}  // namespace
