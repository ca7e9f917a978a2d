#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/Picture.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// One H.264 stream: libavcodec's libx264 encoder at preset ultrafast, tune zerolatency (no B-frames,
// no lookahead: each picture comes back as its access unit at once), Annex B with SPS/PPS in front of
// every IDR, a fixed key-frame interval (no scene-cut key frames) and a key frame on demand.
//
// Threads: one encoder thread per stream up to 1920x1080 and two above. A simulator process runs
// many cameras and streams at once, so whole-picture single-thread encoding gives the most frames
// per CPU second and keeps each stream's cost on the camera's own media thread, where it is measured;
// at ultrafast a 1080p picture takes a few milliseconds, well inside a frame period. Larger pictures
// get a second (slice) thread so a 4K stream still keeps its frame rate.
namespace camsim {

struct CVideoParams {
    int iWidth = 0;
    int iHeight = 0;
    int iFps = 25;
    int iKbps = 4096;
    int iKeyInterval = 25;   // frames
    int iRateControl = 0;    // 0 CBR, 1 VBR, 2 ARB (treated as VBR)
    int iProfile = 2;        // 0 baseline, 1 main, 2 high
    int iThreads = 0;        // 0: the rule above

    bool operator==(const CVideoParams& o) const
    {
        return iWidth == o.iWidth && iHeight == o.iHeight && iFps == o.iFps && iKbps == o.iKbps &&
               iKeyInterval == o.iKeyInterval && iRateControl == o.iRateControl && iProfile == o.iProfile &&
               iThreads == o.iThreads;
    }
    bool operator!=(const CVideoParams& o) const { return !(*this == o); }
};

struct CEncodedFrame {
    std::vector<uint8_t> vecData;  // one access unit, Annex B
    bool bKey = false;
};

class CVideoEncoder {
public:
    CVideoEncoder() = default;
    ~CVideoEncoder();
    CVideoEncoder(const CVideoEncoder&) = delete;
    CVideoEncoder& operator=(const CVideoEncoder&) = delete;

    // 0 ready; 1 no H.264 encoder in libavcodec, 2 the encoder refused the parameters (strError).
    int Open(const CVideoParams& params, std::string& strError);
    void Close();
    bool IsOpen() const { return m_pCtx != nullptr; }
    const CVideoParams& Params() const { return m_params; }

    // Encodes a picture of the opened size; bKey asks for an IDR. 0 with the access unit in out,
    // 1 nothing came out, 2 failed.
    int Encode(const CPicture& pic, bool bKey, CEncodedFrame& out);

private:
    CVideoParams m_params;
    AVCodecContext* m_pCtx = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    int64_t m_llPts = 0;
};

}  // namespace camsim
