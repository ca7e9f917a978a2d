#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wire/RecordsMedia.h"

// The payload of a live or playback frame push: stream id, frame info, data.
namespace camsim {

// Empty when the data is too large for one frame.
std::vector<uint8_t> MakeMediaFrame(uint32_t uStreamId, const FrameInfo& info, const uint8_t* pData, size_t nSize);
// Rewrites the sequence number inside such a payload.
void SetMediaFrameSequence(std::vector<uint8_t>& vecPayload, int32_t iSequence);

FrameInfo VideoFrameInfo(int32_t iCodec, bool bKey, int64_t llWallMs, int iWidth, int iHeight);
FrameInfo AudioFrameInfo(int32_t iCodec, int64_t llWallMs, int iSampleRate, int iChannels);

}  // namespace camsim
