#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wire/RecordsConfig.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// The camera's sound: a recognisable chime (four rising notes, then a pause) at the configured
// volume, encoded as AAC in ADTS frames (libavcodec's aac encoder) or as G.711 A-law / µ-law
// (8 kHz mono, 20 ms frames).
namespace camsim {

struct CAudioParams {
    int iEncoding = 1;       // 1 AAC, 2 G.711 A-law, 3 G.711 µ-law
    int iSampleRate = 16000; // Hz (G.711: always 8000)
    int iChannels = 1;       // G.711: always 1
    int iKbps = 64;
    bool operator==(const CAudioParams& o) const
    {
        return iEncoding == o.iEncoding && iSampleRate == o.iSampleRate && iChannels == o.iChannels && iKbps == o.iKbps;
    }
    bool operator!=(const CAudioParams& o) const { return !(*this == o); }
};

// What the camera's audio settings mean for the encoder.
CAudioParams AudioParamsOf(const AudioSettings& st);

// The chime's sample number llSample (at iRate Hz), -1..1 before the volume.
float ChimeSample(int64_t llSample, int iRate);

uint8_t LinearToAlaw(int16_t iSample);
uint8_t LinearToUlaw(int16_t iSample);

class CAudioEncoder {
public:
    CAudioEncoder() = default;
    ~CAudioEncoder();
    CAudioEncoder(const CAudioEncoder&) = delete;
    CAudioEncoder& operator=(const CAudioEncoder&) = delete;

    // 0 ready, 1 no encoder, 2 refused (strError).
    int Open(const CAudioParams& params, std::string& strError);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    const CAudioParams& Params() const { return m_params; }
    // Samples per channel that one Encode call takes.
    int FrameSamples() const { return m_iFrameSamples; }
    // The codec's delay: the first frames out belong this many samples earlier.
    int DelaySamples() const { return m_iDelay; }

    // Encodes FrameSamples() samples of the chime starting at sample llFirst with volume 0..100.
    // Whatever frames come out are appended to vecFrames (AAC with its ADTS header).
    int Encode(int64_t llFirst, int iVolume, std::vector<std::vector<uint8_t>>& vecFrames);

private:
    CAudioParams m_params;
    bool m_bOpen = false;
    int m_iFrameSamples = 160;
    int m_iDelay = 0;
    AVCodecContext* m_pCtx = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
};

}  // namespace camsim
