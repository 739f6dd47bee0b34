// The page's sinf and cosf, through the double-precision sin and cos that the synthesizer
// needs anyway: the C library's separate single-precision family (its own reduction and
// polynomials) is left out. Rounding the double result to float is as close as sinf gets.
#include <cmath>

extern "C" float sinf(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

extern "C" float cosf(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
