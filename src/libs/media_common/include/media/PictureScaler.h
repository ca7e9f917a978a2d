#pragma once
// CPictureScaler: a decoded picture scaled to the target rectangle and converted to BGRA in one
// libswscale pass, straight from the decoder's YUV. Scaling first (inside the same pass) means the
// colour conversion only touches the target's pixels, never the full decoded size.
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
    SwsContext* m_pSws = nullptr;
    std::shared_ptr<CPool> m_pPool;
};

}  // namespace media
