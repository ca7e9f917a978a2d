/*
 * Builds the wire payload of a pushed media frame and the frame info that goes into it.
 * MakeMediaFrame wraps stream id, info and data in a view and encodes it. SetMediaFrameSequence
 * later patches the sequence field of an already built payload in place. The two info helpers
 * split a wall-clock time into seconds and milliseconds.
 */
#include "media/MediaFrame.h"

#include <cstring>

#include "wire/Payloads.h"

namespace camsim {

std::vector<uint8_t> MakeMediaFrame(uint32_t uStreamId, const FrameInfo& info, const uint8_t* pData, size_t nSize)
{
    std::vector<uint8_t> vec;
    // Oversized data and encoder failure both yield an empty vector, so callers only need to test
    // for emptiness.
    if (nSize > wire::kMaxMediaData) {
        return vec;
    }
    wire::MediaFrameView view;
    view.uStreamId = uStreamId;
    view.stInfo = info;
    view.pData = pData;
    view.nSize = static_cast<uint32_t>(nSize);
    vec.reserve(wire::kMediaFrameHead + nSize);
    if (wire::EncodePayload(view, vec) != wire::WIRE_OK) {
        vec.clear();
    }
    return vec;
}

void SetMediaFrameSequence(std::vector<uint8_t>& vecPayload, int32_t iSequence)
{
    // u32 stream id, then the frame info with the sequence at its offset 8 (little-endian).
    constexpr size_t kOffset = 4 + 8;
    // A payload too short to hold the field is left unchanged; -1 writes FF FF FF FF and
    // 0x01020304 writes 04 03 02 01.
    if (vecPayload.size() >= kOffset + 4) {
        const auto u = static_cast<uint32_t>(iSequence);
        for (size_t i = 0; i < 4; ++i) {
            vecPayload[kOffset + i] = static_cast<uint8_t>(u >> (8 * i));
        }
    }
}

FrameInfo VideoFrameInfo(int32_t iCodec, bool bKey, int64_t llWallMs, int iWidth, int iHeight)
{
    FrameInfo fi{};
    fi.iFrameType = WIRE_FRAME_VIDEO;
    fi.iCodec = iCodec;
    fi.bySub = bKey ? WIRE_SUB_KEY_FRAME : WIRE_SUB_OTHER_FRAME;
    // Floor division keeps milliseconds in 0..999 for times before zero: -1500 gives (-2499)/1000
    // = -2 seconds and -1500 + 2000 = 500 ms.
    const int64_t llSec = llWallMs >= 0 ? llWallMs / 1000 : (llWallMs - 999) / 1000;
    fi.iSeconds = static_cast<int32_t>(llSec);
    fi.iMilliseconds = static_cast<int32_t>(llWallMs - llSec * 1000);
    fi.iWidth = iWidth;
    fi.iHeight = iHeight;
    return fi;
}

FrameInfo AudioFrameInfo(int32_t iCodec, int64_t llWallMs, int iSampleRate, int iChannels)
{
    // Audio reuses the video path, so its sub type is the key-frame value and its width and height
    // are zero.
    FrameInfo fi = VideoFrameInfo(iCodec, true, llWallMs, 0, 0);
    fi.iFrameType = WIRE_FRAME_AUDIO;
    fi.iSampleRate = iSampleRate;
    fi.iChannels = iChannels;
    return fi;
}

}  // namespace camsim
