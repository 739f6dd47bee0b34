// The page's single-precision sine, cosine and rounding, through the double-precision ones
// that the synthesizer needs anyway: the C library's separate float family (its own
// reduction and polynomials) is left out. Rounding the double sine or cosine to float is as
// close as sinf gets; rounding a float in double is exact.
#include <cmath>

extern "C" float sinf(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

extern "C" float cosf(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

extern "C" float roundf(float x) {
    return static_cast<float>(std::round(static_cast<double>(x)));
}

extern "C" long lroundf(float x) {
    return std::lround(static_cast<double>(x));
}
