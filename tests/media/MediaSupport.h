#pragma once
// Test and benchmark helpers around FFmpeg: H.264 access units made with libx264, and read-back of
// MP4 files and still images.
#include <cstdint>
#include <string>
#include <vector>

namespace mediatest {

struct CEncodedFrame {
    std::vector<uint8_t> vecData;  // one access unit, Annex B
    bool bKey = false;
    int iWidth = 0;
    int iHeight = 0;
};

// How EncodeH264 encodes: the tests' default is fast and small; a benchmark asks for what cameras send.
struct CEncodeOptions {
    const char* pszPreset = "ultrafast";
    int iBitrateKbps = 0;   // 0: constant quality (crf 30)
    int iThreads = 1;
    bool bNoise = false;    // sensor-like noise over the picture, as a camera's scene has
};

// nFrames of a moving test picture at iWidth x iHeight, a key frame (with SPS/PPS) every iGop
// frames, no B-frames, so every unit decodes to its picture at once. iSeed shifts the picture.
std::vector<CEncodedFrame> EncodeH264(int iWidth, int iHeight, int nFrames, int iFps, int iGop, int iSeed = 0,
                                      const CEncodeOptions& options = CEncodeOptions{});

// Decodes the units with a fresh libavcodec decoder; the Y plane checksum of every picture.
std::vector<uint64_t> DecodeChecksums(const std::vector<CEncodedFrame>& vecFrames);

struct CMp4Info {
    bool bOpened = false;
    int iCodecId = 0;          // AVCodecID
    int iWidth = 0;
    int iHeight = 0;
    int nPackets = 0;
    int nKeyPackets = 0;
    int nDecoded = 0;          // pictures the file decodes to
    double dDurationSec = 0;   // of the video stream
    std::vector<int64_t> vecPtsMs;
};
CMp4Info ProbeMp4(const std::string& strPath);

struct CImageInfo {
    bool bDecoded = false;
    int iWidth = 0;
    int iHeight = 0;
    std::string strCodec;      // "mjpeg", "png", "bmp"
};
// Decodes a still image file with the decoder its first bytes call for.
CImageInfo ProbeImage(const std::string& strPath);

// A fresh empty folder for one test's files.
std::string TempDir(const std::string& strName);
size_t FileSize(const std::string& strPath);

}  // namespace mediatest
