#pragma once
// Annex B access units (start code 00 00 01 or 00 00 00 01 before every NAL unit), as cameras send
// H.264 and H.265: walking the NAL units, spotting key pictures and the parameter sets.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace media {

// Video codec codes, the same numbers as the wire protocol's frame info.
inline constexpr int kCodecH264 = 1;
inline constexpr int kCodecH265 = 2;

struct CNalUnit {
    const uint8_t* pData = nullptr;  // first byte after the start code (the NAL header)
    size_t nSize = 0;                // up to the next start code, trailing zero bytes removed
    int iType = -1;                  // nal_unit_type of the codec
};

// The NAL units of an access unit, in order. Bytes before the first start code are ignored; units
// are capped at nMaxUnits (the rest of the buffer is then left out).
std::vector<CNalUnit> SplitNalUnits(const uint8_t* pData, size_t nSize, int iCodec, size_t nMaxUnits = 256);

// True when the access unit holds a key picture (H.264 IDR, H.265 IRAP).
bool HasKeyPicture(const uint8_t* pData, size_t nSize, int iCodec);

// The parameter sets of the access unit (H.264 SPS and PPS; H.265 VPS, SPS and PPS), each behind a
// 4-byte start code, in the order found. Empty unless every kind needed is present.
std::vector<uint8_t> ParameterSets(const uint8_t* pData, size_t nSize, int iCodec);

}  // namespace media
