#pragma once
// The reference a client's video cost is compared with: plain libavcodec decoding of the same access
// units with the decoder settings the camera library uses (low delay, one slice thread), nothing
// scaled or shown.
//
// Two ways: back to back on one thread (warm caches, a busy core: the tightest figure), or paced like
// live streams: nThreads threads at once, each decoding one unit every 1/iPaceFps s and sleeping in
// between (cold caches after every sleep, cores that slow down when idle), which is what a client's
// decoding of that many live streams meets.
#include "MediaSupport.h"

#include <cstddef>
#include <vector>

namespace bench {

struct CDecodeReference {
    double dCpuPerFrame = 0;   // CPU seconds per decoded picture (0 when none decoded)
    double dCpuSeconds = 0;    // all threads together
    long long nDecoded = 0;    // pictures, all threads together
};

// Each of nThreads threads decodes nCount units (the clip looped); iPaceFps 0 decodes back to back.
CDecodeReference DecodeOnly(const std::vector<mediatest::CEncodedFrame>& vecFrames, size_t nCount, int iPaceFps,
                            int nThreads);

}  // namespace bench
