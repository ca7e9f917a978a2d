#include "media/PlaneHalver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace media {

namespace {

inline uint8_t _mean4(uint8_t a0, uint8_t a1, uint8_t b0, uint8_t b1)
{
    const unsigned v0 = (static_cast<unsigned>(a0) + b0 + 1) >> 1;
    const unsigned v1 = (static_cast<unsigned>(a1) + b1 + 1) >> 1;
    return static_cast<uint8_t>((v0 + v1 + 1) >> 1);
}

}  // namespace

void HalvePlane(const uint8_t* pSrc, int iSrcStride, uint8_t* pDst, int iDstStride, int iDstWidth, int iDstHeight)
{
    for (int y = 0; y < iDstHeight; ++y) {
        const uint8_t* a = pSrc + static_cast<std::ptrdiff_t>(2 * y) * iSrcStride;
        const uint8_t* b = a + iSrcStride;
        uint8_t* o = pDst + static_cast<std::ptrdiff_t>(y) * iDstStride;
        int x = 0;
#if defined(__SSE2__)
        const __m128i mask = _mm_set1_epi16(0x00FF);
        for (; x + 16 <= iDstWidth; x += 16) {
            const __m128i v0 = _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * x)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * x)));
            const __m128i v1 = _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * x + 16)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * x + 16)));
            const __m128i h0 = _mm_avg_epu16(_mm_and_si128(v0, mask), _mm_srli_epi16(v0, 8));
            const __m128i h1 = _mm_avg_epu16(_mm_and_si128(v1, mask), _mm_srli_epi16(v1, 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), _mm_packus_epi16(h0, h1));
        }
#endif
        for (; x < iDstWidth; ++x) {
            o[x] = _mean4(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
        }
    }
}

}  // namespace media
