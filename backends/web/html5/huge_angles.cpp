// The C library's reduction of huge angles, replaced (see backends/web/quarter_turns.h): its
// sin and cos (and through them the page's sinf and cosf, single_precision.cpp) call this only for
// angles past 2^20 pi/2. prec 0 asks for the rest in y[0] alone, else y[1] holds its tail (none
// here).
#include "backends/web/quarter_turns.h"

extern "C" int __rem_pio2_large(double* x, double* y, int e0, int nx, int prec) {
    const int n = plat::web::quarterTurns(x, nx, e0, y[0]);
    if (prec > 0) y[1] = 0;
    return n;
}
