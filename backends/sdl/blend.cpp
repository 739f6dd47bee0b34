/*
 * Blends a row of pixels in two stages: where SSE2 is compiled in, groups of four go through
 * vector code, and a scalar loop finishes whatever is left. Both stages must give identical
 * results, or a pixel's colour would depend on its place in the row. For example, source 200 at
 * alpha 128 over target 100 gives 100 + 49 = 149.
 */
#include "backends/sdl/blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes, a run of clear or opaque ones without arithmetic;
// returns how many it did (the rest are left to the plain loop).
int blendOverSse2(uint32_t* d, const uint32_t* s, int n) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255),
                  alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u)),
                  opaque = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i a32 = _mm_srli_epi32(sp, 24);
        const __m128i clear = _mm_cmpeq_epi32(a32, zero), solid = _mm_cmpeq_epi32(a32, opaque);
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        auto* at = reinterpret_cast<__m128i*>(d + i);
        if (_mm_movemask_epi8(solid) == 0xFFFF) {
            _mm_storeu_si128(at, sp);
            continue;
        }
        const __m128i dp = _mm_loadu_si128(at);
        // Copies each alpha into both halves of its 32-bit lane; the unpacks then double that,
        // giving one 16-bit alpha per channel for two pixels in each register.
        const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        const __m128i alo = _mm_unpacklo_epi32(a16, a16), ahi = _mm_unpackhi_epi32(a16, a16);
        const __m128i s1 = _mm_or_si128(sp, alphaByte);
        auto mix = [&](__m128i sv, __m128i dv, __m128i av) {
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sv, av), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(dv, _mm_sub_epi16(full, av)), 8));
        };
        __m128i r =
            _mm_packus_epi16(mix(_mm_unpacklo_epi8(s1, zero), _mm_unpacklo_epi8(dp, zero), alo),
                             mix(_mm_unpackhi_epi8(s1, zero), _mm_unpackhi_epi8(dp, zero), ahi));
        // In a mixed group the formula would darken clear and opaque pixels, 200 * 255 / 256 being
        // 199, so those take the target or source unchanged.
        r = _mm_or_si128(_mm_andnot_si128(clear, r), _mm_and_si128(clear, dp));
        r = _mm_or_si128(_mm_andnot_si128(solid, r), _mm_and_si128(solid, sp));
        _mm_storeu_si128(at, r);
    }
    return i;
}
#endif

}  // namespace

void blendOver(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#if defined(__SSE2__)
    i = blendOverSse2(dst, src, n);
#endif
    // Starts where the vector code stopped, with at most three pixels left, or at 0 without SSE2.
    for (; i < n; ++i) {
        uint32_t sp = src[i];
        const uint32_t a = sp >> 24;
        if (a == 0) continue;
        if (a == 255) {
            dst[i] = sp;
            continue;
        }
        const uint32_t dp = dst[i], na = 255 - a;
        sp |= 0xFF000000u;
        // Two channels share one multiply: 255 * 255 is 65025, which fits in 16 bits, so the lower
        // product never carries into the upper one.
        const uint32_t rb = (((sp & 0x00FF00FFu) * a >> 8) & 0x00FF00FFu) +
                            (((dp & 0x00FF00FFu) * na >> 8) & 0x00FF00FFu);
        const uint32_t ag = ((((sp >> 8) & 0x00FF00FFu) * a >> 8) & 0x00FF00FFu) +
                            ((((dp >> 8) & 0x00FF00FFu) * na >> 8) & 0x00FF00FFu);
        dst[i] = ag << 8 | rb;
    }
}

}  // namespace plat
