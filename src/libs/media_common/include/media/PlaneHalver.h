#pragma once
// Halving an 8-bit picture plane: every output sample is the rounded mean of a 2x2 block (the mean of
// the two rows' rounded means, as the SIMD average instructions give it). Used before libswscale when
// the target is at most half the decoded size: a box filter over 2x2 blocks is both the cheapest
// first step down (SSE2: 32 source bytes per step, AVX2 where the processor has it: 64) and the right
// low-pass for it.

#include <cstdint>

namespace media {

// dst is iDstWidth x iDstHeight; src must hold 2 * iDstWidth x 2 * iDstHeight samples.
void HalvePlane(const uint8_t* pSrc, int iSrcStride, uint8_t* pDst, int iDstStride, int iDstWidth, int iDstHeight);

}  // namespace media
