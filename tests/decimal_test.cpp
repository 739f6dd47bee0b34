// Decimal text both ways against the C library: parseDecimal against strtod bit for bit, and
// formatNumber against the printf formats it replaced, so every double the record or the lock
// rows read, and every number a text shows, is the one it always was.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/value.h"

namespace {

void sameAsStrtod(const std::string& text) {
    const double want = std::strtod(text.c_str(), nullptr);
    const double got = plat::parseDecimal(text);
    ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
        << text << ": got " << got << ", strtod " << want;
}

TEST(ParseDecimal, RoundsAsStrtodAtTheEdges) {
    const std::vector<std::string> cases = {
        "0",
        "-0",
        "0.0",
        "-0.0e5",
        "1",
        "-1",
        "10",
        "0.1",
        "0.3",
        "1e23",
        "8e-1",
        "123.456e-2",
        "9007199254740992",
        "9007199254740993",
        "9007199254740994",
        "9007199254740995",
        // The largest double, the halfway point above it, and past it.
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.797693134862315807e308",
        "1.7976931348623159e308",
        "1e309",
        "1e400",
        "-1e400",
        "1e99999999999",
        // The smallest normal and subnormal doubles, half of the latter, below that.
        "2.2250738585072014e-308",
        "2.2250738585072011e-308",
        "2.225073858507201136e-308",
        "4.9406564584124654e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "2.47032822920623272e-324",
        "1e-324",
        "1e-400",
        "1e-99999999999",
        "0.000000000000000000000000000000000000000000001",
        "00000123",
        "123000000000000000000000",
        "1E+2",
        "1e-0",
        "1.e3",
        // Longer than the digits kept, with the deciding digit past them.
        "1." + std::string(900, '0') + "1",
        std::string(850, '9'),
        "9007199254740993" + std::string(900, '0'),
        "9007199254740993" + std::string(900, '0') + "1",
        "0." + std::string(300, '0') + std::string(600, '7') + "e-5",
    };
    for (const std::string& c : cases) sameAsStrtod(c);
}

TEST(ParseDecimal, RoundsAsStrtodOnRandomAndHalfwayNumbers) {
    std::mt19937_64 rng(2026);
    char buf[1200];
    for (int n = 0; n < 20000; ++n) {
        // Any double, printed at every precision, and a random text of digits.
        double d;
        do d = std::bit_cast<double>(rng());
        while (!std::isfinite(d));
        std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(rng() % 20), d);
        sameAsStrtod(buf);
        std::string t = rng() % 2 ? "-" : "";
        for (auto k = 1 + rng() % 25; k > 0; --k) t += static_cast<char>('0' + rng() % 10);
        if (rng() % 2) t.insert(1 + rng() % (t.size()), ".");
        if (t.back() == '.') t += '5';
        if (rng() % 2) t += "e" + std::to_string(static_cast<int>(rng() % 700) - 350);
        if (t.front() == '.' || (t[0] == '-' && t[1] == '.')) t.insert(t.find('.'), "0");
        sameAsStrtod(t);
        // Exactly halfway between two neighbouring doubles, and a hair either side: the
        // halfway point needs 54 bits, which the long double holds exactly.
        const double lo = std::fabs(d), hi = std::nextafter(lo, INFINITY);
        if (!std::isfinite(hi)) continue;
        const long double mid = (static_cast<long double>(lo) + hi) / 2;
        std::snprintf(buf, sizeof buf, "%.800Le", mid);
        std::string exact = buf;
        sameAsStrtod(exact);
        const size_t e = exact.find('e');
        sameAsStrtod(exact.substr(0, e) + "1" + exact.substr(e));
        std::snprintf(buf, sizeof buf, "%.40Le", mid);
        sameAsStrtod(buf);
    }
}

// What formatNumber always gave, through printf.
std::string printfNumber(double d) {
    char buf[64];
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", d);
    else
        std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
}

TEST(FormatNumber, WritesWhatPrintfWroteAtTheEdges) {
    const std::vector<double> cases = {
        0.0, -0.0, 1, -1, 0.5, -0.25, 0.1, 1.0 / 3, 2.0 / 3, 59, 3600, 1e-4, 1.5e-4,
        9.99999999995e-5, 1e-5, 0.000123456789012, 123456789.5, 999999999.95, 9999999999.5,
        99999.999995, 1e15, -1e15, 999999999999999.0, 999999999999999.5, 1e16, 1e21, 1e100,
        1.7976931348623157e308, 2.2250738585072014e-308, 4.9406564584124654e-324, 1234567890.5,
        1234567891.5,
        // Exactly halfway at the tenth digit: to even.
        1234567890500000.0, 1234567891500000.0, 0.00048828125, 9.5367431640625e-07, INFINITY,
        -INFINITY, NAN, -NAN, 12.75, -4503599627370495.5};
    for (double d : cases) EXPECT_EQ(plat::formatNumber(d), printfNumber(d)) << d;
}

TEST(FormatNumber, WritesWhatPrintfWroteOnRandomNumbers) {
    std::mt19937_64 rng(1225);
    for (int n = 0; n < 50000; ++n) {
        // Any double; a number of cents or of seconds as the game's texts show; a short
        // decimal that lies near a rounding edge of the tenth digit.
        const double any = std::bit_cast<double>(rng());
        const double cents =
            static_cast<double>(static_cast<int64_t>(rng() % 2000000001) - 1000000000) / 100;
        const double near = std::ldexp(1.0 + static_cast<double>(rng() % 1000000) / 1e6,
                                       static_cast<int>(rng() % 120) - 60);
        for (double d : {any, cents, near}) ASSERT_EQ(plat::formatNumber(d), printfNumber(d)) << d;
    }
}

}  // namespace
