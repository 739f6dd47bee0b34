// The page's reduction of huge angles, fed as the C library splits its arguments: the
// quarter turns and the rest must give the sine and cosine of the whole angle.
#include "backends/web/quarter_turns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

namespace {

struct Split {
    std::vector<double> parts;
    int e0;
};

// A double as three 24-bit parts with the last zero parts dropped.
Split splitDouble(double x) {
    const int e = std::ilogb(x);
    double z = std::scalbn(x, -e + 23);
    Split s{{}, e - 23};
    for (int i = 0; i < 2; ++i) {
        s.parts.push_back(static_cast<double>(static_cast<int32_t>(z)));
        z = (z - s.parts.back()) * 0x1p24;
    }
    s.parts.push_back(z);
    while (s.parts.back() == 0) s.parts.pop_back();
    return s;
}

// A float as its one 24-bit part.
Split splitFloat(float x) {
    const int e = std::ilogb(x);
    return {{std::scalbn(static_cast<double>(x), -e + 23)}, e - 23};
}

// sin and cos of the whole angle from the reduction.
std::pair<double, double> sinCos(const Split& s) {
    double r = 0;
    const int n =
        plat::web::quarterTurns(s.parts.data(), static_cast<int>(s.parts.size()), s.e0, r);
    EXPECT_LE(std::abs(r), std::numbers::pi / 4 + 1e-9);
    switch (n & 3) {
        case 0:
            return {std::sin(r), std::cos(r)};
        case 1:
            return {std::cos(r), -std::sin(r)};
        case 2:
            return {-std::sin(r), -std::cos(r)};
        default:
            return {-std::cos(r), std::sin(r)};
    }
}

// The turn is 2 pi to double precision: each turn in the angle shifts the rest by 2.4e-16.
double tolerance(double x) {
    return x * 4e-17 + 1e-15;
}

TEST(QuarterTurns, AnglesPastTheLibrarysOwnReductionKeepTheirSineAndCosine) {
    const double limit = 0x1p20 * std::numbers::pi / 2;
    const double table[] = {limit, limit * 1.0000001, 3.3e6, 12345678.9,
                            1e9,   0x1p40 + 0.5,      1e12,  std::nextafter(1e12, 0.0)};
    for (double x : table) {
        const auto [s, c] = sinCos(splitDouble(x));
        EXPECT_NEAR(s, std::sin(x), tolerance(x)) << x;
        EXPECT_NEAR(c, std::cos(x), tolerance(x)) << x;
    }
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> exponent(std::log(limit), std::log(1e12));
    for (int i = 0; i < 20000; ++i) {
        const double x = std::exp(exponent(rng));
        const auto [s, c] = sinCos(splitDouble(x));
        ASSERT_NEAR(s, std::sin(x), tolerance(x)) << x;
        ASSERT_NEAR(c, std::cos(x), tolerance(x)) << x;
    }
}

TEST(QuarterTurns, FloatAnglesPastTheirReductionKeepTheirSine) {
    const float table[] = {0x1p28f * 1.5707964f, 5e8f, 1e9f, 3.3e10f};
    for (float x : table) {
        const double d = x;
        const auto [s, c] = sinCos(splitFloat(x));
        EXPECT_NEAR(s, std::sin(d), tolerance(d)) << x;
        EXPECT_NEAR(c, std::cos(d), tolerance(d)) << x;
    }
}

TEST(QuarterTurns, HugeAnglesGiveABoundedRest) {
    for (double x : {1e20, 1e100, 1.7e308, 0x1p1023}) {
        const Split s = splitDouble(x);
        double r = 0;
        const int n =
            plat::web::quarterTurns(s.parts.data(), static_cast<int>(s.parts.size()), s.e0, r);
        EXPECT_TRUE(std::isfinite(r)) << x;
        EXPECT_LE(std::abs(r), std::numbers::pi / 4 + 1e-9) << x;
        EXPECT_GE(n, 0) << x;
        EXPECT_LE(n, 4) << x;
    }
}

}  // namespace
