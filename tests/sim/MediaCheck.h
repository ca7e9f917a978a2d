#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "WireTestClient.h"
#include "wire/Payloads.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// Test-side media helpers, independent of the simulator's own media code: media frame parsing,
// an H.264 and an audio decoder (libavcodec), picture comparison and a PPM dump.
namespace simtest {

struct CMediaFrame {
    uint16_t uType = 0;
    uint32_t uStreamId = 0;
    FrameInfo stInfo{};
    std::vector<uint8_t> vecData;
};

// False when the push is no well-formed media frame.
bool ParseMediaFrame(const wire::CFrame& frame, CMediaFrame& out);
// NAL unit types found in an Annex B access unit, in order.
std::vector<int> NalTypes(const std::vector<uint8_t>& vecAu);

struct CPictureYuv {
    int iWidth = 0;
    int iHeight = 0;
    std::vector<uint8_t> vecY, vecU, vecV;  // tightly packed planes (chroma at half size)
    uint8_t Y(int x, int y) const { return vecY[static_cast<size_t>(y * iWidth + x)]; }
    uint8_t V(int x, int y) const { return vecV[static_cast<size_t>((y / 2) * (iWidth / 2) + x / 2)]; }
};

class CDecoder {
public:
    // H.264 video, or audio: 1 AAC (ADTS), 2 A-law, 3 µ-law with the rate and channels of the frames.
    explicit CDecoder(bool bVideo, int iAudioCodec = 0, int iRate = 8000, int iChannels = 1);
    ~CDecoder();
    CDecoder(const CDecoder&) = delete;
    CDecoder& operator=(const CDecoder&) = delete;

    // Video: true when a picture came out (in pic). Audio: samples come out into vecSamples.
    bool DecodeVideo(const std::vector<uint8_t>& vecAu, CPictureYuv& pic);
    bool DecodeAudio(const std::vector<uint8_t>& vecData, std::vector<float>& vecSamples, int& iRate, int& iChannels);
    int Errors() const { return m_iErrors; }

private:
    // Hands one packet to the decoder; false (counted as an error) when it would not take it.
    bool _send(const std::vector<uint8_t>& vecData);

    AVCodecContext* m_pCtx = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    int m_iErrors = 0;
};

// Mean absolute luma difference (pictures of the same size; 255 otherwise).
double MeanLumaDiff(const CPictureYuv& a, const CPictureYuv& b);
// With VANTREL_SIM_FRAME_DIR set, writes the picture there as <name>.ppm (to look at).
void DumpPicture(const CPictureYuv& pic, const std::string& strName);

// Writes iFrames of the media tests' moving test picture (EncodeH264) as an Annex B H.264 file (key
// interval iGop) and gives its access units and key flags; false on failure.
bool WriteTestClip(const std::string& strPath, int iWidth, int iHeight, int iFrames, int iGop,
                   std::vector<std::vector<uint8_t>>& vecUnits, std::vector<bool>& vecKey);

}  // namespace simtest
