#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wire/Records.h"

// One pushed media frame (or the end of a playback) on its way from the connection's strand to the
// stream's own thread. The frame's payload is moved along whole, without copying; the media data is
// nSize bytes at nOffset in it.
namespace vadev {

struct CMediaItem {
    enum Kind : int { kVideo, kAudio, kEnd };

    int iKind = kVideo;
    FrameInfo stInfo{};
    std::vector<uint8_t> vecPayload;
    size_t nOffset = 0;
    uint32_t nSize = 0;
    int64_t llArrivalNs = 0;  // steady clock when the strand took the frame
    int32_t iEndReason = 0;   // kEnd: 0 range done, else a result code

    const uint8_t* Data() const { return vecPayload.data() + nOffset; }
    size_t Bytes() const { return vecPayload.size(); }
};

}  // namespace vadev
