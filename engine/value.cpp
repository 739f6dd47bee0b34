/*
 * Turns numbers and values into text. toDisplay picks a printer by the type a Value holds and
 * calls itself for the elements of a list, while doubles go to formatNumber. That writes whole
 * numbers through appendInteger, takes the digits of other numbers from roundedDigits, then lays
 * them out plain or with an exponent. Nothing here keeps state between calls.
 */
#include "engine/value.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace plat {

namespace {
void appendInteger(std::string& out, uint64_t n) {
    // 20 characters hold the largest uint64_t, 18446744073709551615. Digits come out lowest first,
    // so the second loop copies them backwards.
    char buf[20];
    int k = 0;
    do buf[k++] = static_cast<char>('0' + n % 10);
    while ((n /= 10) > 0);
    while (k > 0) out += buf[--k];
}
}  // namespace

// As printf's "%.0f" for whole numbers below 10^15, "%.10g" for the rest (what the page's
// texts always showed), without printf.
std::string formatNumber(double d) {
    std::string out = std::signbit(d) ? "-" : "";
    if (std::isnan(d)) return out + "nan";
    if (std::isinf(d)) return out + "inf";
    const double a = std::fabs(d);
    // Zero must leave here, since roundedDigits takes no zero; -0.0 gives "-0".
    if (a == std::floor(a) && a < 1e15) {
        appendInteger(out, static_cast<uint64_t>(a));
        return out;
    }
    constexpr int kDigits = 10;
    char dig[kDigits];
    const int x = roundedDigits(a, kDigits, dig);
    int n = kDigits;  // trailing zeros are not shown
    while (n > 1 && dig[n - 1] == '0') --n;
    // 1.5e15 has x = 15 and n = 2 and gives "1.5e+15"; 0.00001 gives "1e-05".
    if (x < -4 || x >= kDigits) {
        out += dig[0];
        if (n > 1) out.append(".").append(dig + 1, static_cast<size_t>(n - 1));
        out += x < 0 ? "e-" : "e+";
        if (std::abs(x) < 10) out += '0';
        appendInteger(out, static_cast<uint64_t>(std::abs(x)));
    } else if (x >= 0) {
        out.append(dig, static_cast<size_t>(x + 1));
        if (n > x + 1) out.append(".").append(dig + x + 1, static_cast<size_t>(n - x - 1));
    } else {
        // 0.05 has x = -2: one zero after the point, then "5".
        out.append("0.")
            .append(static_cast<size_t>(-x - 1), '0')
            .append(dig, static_cast<size_t>(n));
    }
    return out;
}

std::string toDisplay(const Value& v) {
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return formatNumber(d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const List& l) const {
            std::string out = "[";
            for (size_t i = 0; i < l.size(); ++i) {
                if (i) out += ", ";
                out += toDisplay(l[i]);
            }
            return out + "]";
        }
    };
    return std::visit(V{}, v.v);
}

}  // namespace plat
