#pragma once
// CPictureScaler: a decoded picture scaled to the target rectangle and converted to BGRA with
// libswscale, scaling first: the decoder's YUV is scaled to the target size (still YUV 4:2:0), then
// converted to BGRA at that size by libswscale's SIMD YUV-to-RGB converter. The colour conversion
// only ever touches the target's pixels. Two passes are cheaper than libswscale's single scaled
// YUV-to-BGRA pass, whose packed-RGB output path is slower: for 1080p into a 960x540 cell about
// 0.8 ms against 1.2 ms per picture on a desktop core. A target of the decoded size skips the
// first pass.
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
    bool _scale_yuv(const AVFrame* pFrame, int iWidth, int iHeight);

    SwsContext* m_pScale = nullptr;    // decoded YUV -> YUV 4:2:0 at the target size
    SwsContext* m_pConvert = nullptr;  // YUV 4:2:0 -> BGRA at the target size
    AVFrame* m_pScaled = nullptr;      // the first pass's output, reused
    std::shared_ptr<CPool> m_pPool;
};

}  // namespace media
