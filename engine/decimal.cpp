#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/value.h"

namespace plat {

namespace {

// A number as decimal digits with a point, halved and doubled exactly. Reading: until its
// binary exponent is known, then the 53 bits read off and rounded; writing: a double's exact
// decimal value, then rounded. Slow but exact, and small: the page needs neither strtod (15 KB
// of long-double code) nor printf.
struct Decimal {
    static constexpr int kDigits = 800;  // beyond this only whether a digit was nonzero counts
    uint8_t d[kDigits + 1];              // digit values, most significant first
    int nd = 0;                          // digits held
    int dp = 0;                          // the point: value = 0.d[0]d[1]... * 10^dp
    bool trunc = false;                  // nonzero digits were dropped past kDigits

    void trim() {
        while (nd > 0 && d[nd - 1] == 0) --nd;
        if (nd == 0) dp = 0;
    }

    // Divides by 2^k, k at most 60.
    void shiftRight(int k) {
        int r = 0, w = 0;
        uint64_t n = 0;
        for (; (n >> k) == 0; ++r) {
            if (r >= nd) {
                if (n == 0) {
                    nd = 0;
                    return;
                }
                while ((n >> k) == 0) {
                    n *= 10;
                    ++r;
                }
                break;
            }
            n = n * 10 + d[r];
        }
        dp -= r - 1;
        const uint64_t mask = (uint64_t{1} << k) - 1;
        for (; r < nd; ++r) {
            const uint64_t c = d[r];
            d[w++] = static_cast<uint8_t>(n >> k);
            n = (n & mask) * 10 + c;
        }
        while (n > 0) {
            const uint64_t dig = n >> k;
            n &= mask;
            if (w < kDigits)
                d[w++] = static_cast<uint8_t>(dig);
            else if (dig > 0)
                trunc = true;
            n *= 10;
        }
        nd = w;
        trim();
    }

    // Multiplies by 2^k, k at most 60: from the last digit up, carrying.
    void shiftLeft(int k) {
        uint8_t out[kDigits + 24];
        int w = 0;
        uint64_t carry = 0;
        for (int r = nd - 1; r >= 0; --r) {
            const uint64_t n = (uint64_t{d[r]} << k) + carry;
            out[w++] = static_cast<uint8_t>(n % 10);
            carry = n / 10;
        }
        while (carry > 0) {
            out[w++] = static_cast<uint8_t>(carry % 10);
            carry /= 10;
        }
        // out holds the digits least significant first; nd + new digits of them.
        dp += w - nd;
        int keep = w < kDigits ? w : kDigits;
        for (int i = 0; i < w - keep; ++i)
            if (out[i] != 0) trunc = true;
        for (int i = 0; i < keep; ++i) d[i] = out[w - 1 - i];
        nd = keep;
        trim();
    }

    void shift(int k) {
        if (k > 0)
            for (; k > 0; k -= 60) shiftLeft(k < 60 ? k : 60);
        else
            for (; k < 0; k += 60) shiftRight(-k < 60 ? -k : 60);
    }

    bool roundsUp(int at) const {
        if (at < 0 || at >= nd) return false;
        // Exactly half: to even, unless dropped digits made it more than half.
        if (d[at] == 5 && at + 1 == nd) return trunc || (at > 0 && d[at - 1] % 2 == 1);
        return d[at] >= 5;
    }

    uint64_t roundedInteger() const {
        uint64_t n = 0;
        int i = 0;
        for (; i < dp && i < nd; ++i) n = n * 10 + d[i];
        for (; i < dp; ++i) n *= 10;
        return roundsUp(dp) ? n + 1 : n;
    }
};

}  // namespace

int roundedDigits(double x, int n, char* out) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mant = bits & ((uint64_t{1} << 52) - 1);
    int e2 = -1074;
    if (biased > 0) {
        mant |= uint64_t{1} << 52;
        e2 = biased - 1075;
    }
    // x = mant * 2^e2 exactly; at most 767 significant digits, all of them held.
    Decimal a;
    char tmp[20];
    int k = 0;
    for (; mant > 0; mant /= 10) tmp[k++] = static_cast<char>(mant % 10);
    for (int i = 0; i < k; ++i) a.d[i] = static_cast<uint8_t>(tmp[k - 1 - i]);
    a.nd = a.dp = k;
    a.trim();
    a.shift(e2);
    int exp10 = a.dp - 1;
    for (int i = 0; i < n; ++i) out[i] = static_cast<char>('0' + (i < a.nd ? a.d[i] : 0));
    if (a.roundsUp(n)) {
        int i = n - 1;
        for (; i >= 0 && out[i] == '9'; --i) out[i] = '0';
        if (i >= 0) {
            ++out[i];
        } else {
            out[0] = '1';  // 9.99... became 10.0...
            ++exp10;
        }
    }
    return exp10;
}

double parseDecimal(std::string_view s) {
    Decimal a;
    size_t i = 0;
    const bool neg = !s.empty() && s[0] == '-';
    if (neg) ++i;
    bool sawPoint = false, sawNonzero = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.') {
            sawPoint = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        if (c == '0' && !sawNonzero) {
            if (sawPoint) --a.dp;  // 0.000ddd: the point moves, no digit is kept
            continue;
        }
        sawNonzero = true;
        if (!sawPoint) ++a.dp;
        if (a.nd < Decimal::kDigits)
            a.d[a.nd++] = static_cast<uint8_t>(c - '0');
        else if (c != '0')
            a.trunc = true;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
        int e = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            if (e < 100000) e = e * 10 + (s[i] - '0');
        a.dp += eneg ? -e : e;
    }
    a.trim();

    uint64_t bits = 0;
    constexpr int kBias = -1023, kMantBits = 52;
    if (a.nd == 0) {
        bits = 0;
    } else if (a.dp > 310) {
        bits = uint64_t{0x7FF} << kMantBits;
    } else if (a.dp < -330) {
        bits = 0;
    } else {
        static constexpr int kPow[] = {1, 3, 6, 9, 13, 16, 19, 23, 26};
        int exp = 0;
        // Into [0.5, 1) by powers of two.
        while (a.dp > 0) {
            const int n = a.dp >= 9 ? 27 : kPow[a.dp];
            a.shift(-n);
            exp += n;
        }
        while (a.dp < 0 || (a.dp == 0 && a.d[0] < 5)) {
            const int n = -a.dp >= 9 ? 27 : kPow[-a.dp];
            a.shift(n);
            exp -= n;
        }
        --exp;  // [1, 2) from here
        if (exp < kBias + 1) {
            const int n = kBias + 1 - exp;
            a.shift(-n);
            exp += n;
        }
        if (exp - kBias >= 0x7FF) {
            bits = uint64_t{0x7FF} << kMantBits;
        } else {
            a.shift(1 + kMantBits);
            uint64_t mant = a.roundedInteger();
            if (mant == uint64_t{2} << kMantBits) {
                mant >>= 1;
                ++exp;
            }
            if (exp - kBias >= 0x7FF) {
                bits = uint64_t{0x7FF} << kMantBits;
            } else {
                if ((mant & (uint64_t{1} << kMantBits)) == 0) exp = kBias;  // subnormal
                bits = (mant & ((uint64_t{1} << kMantBits) - 1)) |
                       (static_cast<uint64_t>((exp - kBias) & 0x7FF) << kMantBits);
            }
        }
    }
    if (neg) bits |= uint64_t{1} << 63;
    double out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

}  // namespace plat
