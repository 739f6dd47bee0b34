#pragma once
// The page's sine and cosine come from the C library, whose reduction of angles past a
// million radians brings 5 KB (code and a table of the digits of 2/pi) to the download. The
// game never takes the sine of such an angle, so the page replaces that part with this one:
// exact below about 1e9 radians to a few ulps of the turn, bounded and finite above.
namespace plat::web {

// The angle sum(parts[i] * 2^(e0 - 24 i)), i < count (each part a whole number below 2^24,
// as the library splits its argument), as a number of quarter turns (its low bits are what
// counts) and the rest, in about [-pi/4, pi/4].
int quarterTurns(const double* parts, int count, int e0, double& rest);

}  // namespace plat::web
