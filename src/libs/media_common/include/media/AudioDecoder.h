#pragma once
// CAudioDecoder: camera sound frames (AAC in ADTS, G.711 A-law or mu-law) into interleaved signed
// 16-bit PCM with libavcodec. A change of codec, rate or channels opens a new decoder; a damaged
// frame is dropped.
//
// One thread at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "media/DecoderParts.h"

struct AVFrame;

namespace media {

// Sound codec codes, the same numbers as the wire protocol's frame info.
inline constexpr int kAudioAac = 1;
inline constexpr int kAudioG711A = 2;
inline constexpr int kAudioG711U = 3;

class CAudioDecoder {
public:
    // pSamples: nFrames * iChannels values.
    using PcmFn = std::function<void(const int16_t* pSamples, int nFrames, int iSampleRate, int iChannels)>;

    CAudioDecoder();
    ~CAudioDecoder();
    CAudioDecoder(const CAudioDecoder&) = delete;
    CAudioDecoder& operator=(const CAudioDecoder&) = delete;

    // iSampleRate and iChannels are what the sender announced (G.711 needs them; AAC carries its own).
    // 0 decoded, 1 unknown codec or values out of range, 2 the decoder refused the frame.
    int Decode(const uint8_t* pData, size_t nSize, int iCodec, int iSampleRate, int iChannels, const PcmFn& fnPcm);

private:
    bool _open(int iCodec, int iSampleRate, int iChannels);
    void _close();
    bool _to_s16(const AVFrame* pFrame);

    CDecoderParts m_parts;
    int m_iCodec = 0;
    int m_iSampleRate = 0;
    int m_iChannels = 0;
    std::vector<int16_t> m_vecPcm;
};

}  // namespace media
