#pragma once
// The page's exp and exp2 come from the C library, whose fast versions carry a 2 KB table of
// powers of two that barely compresses. The synthesizer is their only user (its envelopes
// and note pitches), so the page uses these instead: no table, within an ulp of the exact
// value, the same infinities, zeros and NaNs.
namespace plat::web {

double expOf(double x);
double exp2Of(double x);

}  // namespace plat::web
