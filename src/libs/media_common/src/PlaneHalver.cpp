/*
 * Halves an 8-bit image plane in both directions, each output sample being the rounded mean of a
 * 2x2 source block. An AVX2 path is chosen at run time, an SSE2 path is used when compiled in, and
 * a scalar loop finishes each row. Every path averages the two rows first and then the two
 * columns, each rounding halves up, so they all give the same bytes. Each of the 2 × iDstHeight
 * source rows read must hold 2 × iDstWidth bytes.
 */
#include "media/PlaneHalver.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// A 32-byte step where the processor has AVX2 (checked once at run time): a 1080p plane is halved in
// about half the time of the SSE2 loop when the decoder has just written it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VANTREL_HALVE_AVX2 1
#include <immintrin.h>
#endif

namespace media {

namespace {

inline uint8_t _mean4(uint8_t a0, uint8_t a1, uint8_t b0, uint8_t b1)
{
    // This order matches the SIMD averages: a0=1, b0=2 gives 2 and a1=1, b1=1 gives 1, then
    // (2+1+1)>>1 = 2, where the exact mean of 1.25 would round to 1.
    const unsigned v0 = (static_cast<unsigned>(a0) + b0 + 1) >> 1;
    const unsigned v1 = (static_cast<unsigned>(a1) + b1 + 1) >> 1;
    return static_cast<uint8_t>((v0 + v1 + 1) >> 1);
}

// Output samples x .. iDstWidth - 1 of one row from source rows a and b.
inline void _row_rest(const uint8_t* a, const uint8_t* b, uint8_t* o, int x, int iDstWidth)
{
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi16(0x00FF);
    // Each step reads 32 bytes from each row and writes 16 samples.
    for (; x + 16 <= iDstWidth; x += 16) {
        const __m128i v0 = _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * x)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * x)));
        const __m128i v1 = _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * x + 16)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * x + 16)));
        // The mask and the shift put the even and odd columns in separate 16-bit lanes, so their
        // average is the horizontal step; results fit in a byte, so the pack does not clip.
        const __m128i h0 = _mm_avg_epu16(_mm_and_si128(v0, mask), _mm_srli_epi16(v0, 8));
        const __m128i h1 = _mm_avg_epu16(_mm_and_si128(v1, mask), _mm_srli_epi16(v1, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), _mm_packus_epi16(h0, h1));
    }
#endif
    // Handles the samples left after the 16-wide steps, or the whole row without SSE2.
    for (; x < iDstWidth; ++x) {
        o[x] = _mean4(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
    }
}

#if defined(VANTREL_HALVE_AVX2)
__attribute__((target("avx2"))) void _halve_avx2(const uint8_t* pSrc, int iSrcStride, uint8_t* pDst, int iDstStride,
                                                 int iDstWidth, int iDstHeight)
{
    const __m256i mask = _mm256_set1_epi16(0x00FF);
    for (int y = 0; y < iDstHeight; ++y) {
        const uint8_t* a = pSrc + static_cast<std::ptrdiff_t>(2 * y) * iSrcStride;
        const uint8_t* b = a + iSrcStride;
        uint8_t* o = pDst + static_cast<std::ptrdiff_t>(y) * iDstStride;
        int x = 0;
        // Each step reads 64 bytes from each row and writes 32 samples.
        for (; x + 32 <= iDstWidth; x += 32) {
            const __m256i v0 = _mm256_avg_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 2 * x)),
                                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 2 * x)));
            const __m256i v1 = _mm256_avg_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 2 * x + 32)),
                                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 2 * x + 32)));
            const __m256i h0 = _mm256_avg_epu16(_mm256_and_si256(v0, mask), _mm256_srli_epi16(v0, 8));
            const __m256i h1 = _mm256_avg_epu16(_mm256_and_si256(v1, mask), _mm256_srli_epi16(v1, 8));
            // The pack works per 128-bit lane: put the four 64-bit quarters back in order.
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(h0, h1), 0xD8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + x), packed);
        }
        // The fewer than 32 samples left are done by the SSE2 or scalar code.
        _row_rest(a, b, o, x, iDstWidth);
    }
}

bool _has_avx2()
{
    // The static local makes the CPU check run only once.
    static const bool s_bAvx2 = __builtin_cpu_supports("avx2") != 0;
    return s_bAvx2;
}
#endif

}  // namespace

void HalvePlane(const uint8_t* pSrc, int iSrcStride, uint8_t* pDst, int iDstStride, int iDstWidth, int iDstHeight)
{
#if defined(VANTREL_HALVE_AVX2)
    if (_has_avx2()) {
        _halve_avx2(pSrc, iSrcStride, pDst, iDstStride, iDstWidth, iDstHeight);
        return;
    }
#endif
    for (int y = 0; y < iDstHeight; ++y) {
        const uint8_t* a = pSrc + static_cast<std::ptrdiff_t>(2 * y) * iSrcStride;
        _row_rest(a, a + iSrcStride, pDst + static_cast<std::ptrdiff_t>(y) * iDstStride, 0, iDstWidth);
    }
}

}  // namespace media
