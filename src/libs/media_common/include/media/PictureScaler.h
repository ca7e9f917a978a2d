#pragma once
// CPictureScaler: a decoded picture scaled to the target rectangle and converted to BGRA, scaling
// first, so that the colour conversion only ever touches the target's pixels:
//
//  1. while the target is at most half the picture (4:2:0 pictures), the picture is halved with a
//     2x2 box filter (PlaneHalver.h) - the cheapest step down and the right low-pass for it (a
//     1080p stream in a 2x2 grid cell is one such step);
//  2. libswscale scales what is left to the target size, still YUV 4:2:0 (fast bilinear; skipped
//     when the size already fits);
//  3. libswscale's SIMD YUV-to-RGB converter makes BGRA at the target size.
//
// Separate passes are cheaper than libswscale's single scaled YUV-to-BGRA pass, whose packed-RGB
// output path is slow, and than its downscaling filters at large ratios.
//
// Output buffers come from a small pool: a surface keeps a picture as long as it likes, and a
// buffer it lets go of is used again for a later picture of the same size.
//
// One thread at a time.

#include <memory>

#include "media/VideoSurface.h"

struct AVFrame;
struct SwsContext;

namespace media {

class CPictureScaler {
public:
    // Largest target accepted (either side).
    static constexpr int kMaxSide = 8192;

    CPictureScaler();
    ~CPictureScaler();
    CPictureScaler(const CPictureScaler&) = delete;
    CPictureScaler& operator=(const CPictureScaler&) = delete;

    // Fills out's pixels, size and stride (and the source size); false when the frame or the target
    // size is unusable or the conversion fails.
    bool Scale(const AVFrame* pFrame, int iWidth, int iHeight, CVideoPicture& out);

private:
    struct CPool;
    // The picture halved as often as the target allows (or pFrame itself).
    const AVFrame* _halve(const AVFrame* pFrame, int iWidth, int iHeight);
    bool _scale_yuv(const AVFrame* pFrame, int iWidth, int iHeight);

    static constexpr int kMaxHalvings = 3;
    AVFrame* m_apHalf[kMaxHalvings] = {};  // reused halving outputs
    SwsContext* m_pScale = nullptr;    // decoded YUV -> YUV 4:2:0 at the target size
    SwsContext* m_pConvert = nullptr;  // YUV 4:2:0 -> BGRA at the target size
    AVFrame* m_pScaled = nullptr;      // the first pass's output, reused
    std::shared_ptr<CPool> m_pPool;
};

}  // namespace media
