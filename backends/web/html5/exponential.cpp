// The C library's exp and exp2, replaced in the page by the table-free ones of
// backends/web/exponential.h (pow(2, x) reaches exp2 too: the compiler rewrites it so).
#include "backends/web/exponential.h"

extern "C" double exp(double x) {
    return plat::web::expOf(x);
}

extern "C" double exp2(double x) {
    return plat::web::exp2Of(x);
}
