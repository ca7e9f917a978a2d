/*
 * Scales one YUV 4:2:0 picture into another. The centre of the source is first cropped to the
 * output's aspect by CropToAspect, then libswscale scales it bilinearly, and the context is
 * rebuilt only when the crop or output size changes.
 */
#include "media/Scaler.h"

#include <algorithm>

extern "C" {
#include <libswscale/swscale.h>
}

namespace camsim {

void CropToAspect(int w, int h, int aw, int ah, int& x, int& y, int& cw, int& ch)
{
    cw = w;
    ch = h;
    // Compares aspects by cross-multiplying in 64 bits. For 1920x1080 into 640x480, 921600 >
    // 691200, so cw = 1440 and x = 240.
    if (int64_t(w) * ah > int64_t(h) * aw) {
        cw = static_cast<int>(int64_t(h) * aw / ah) & ~1;
    } else {
        ch = static_cast<int>(int64_t(w) * ah / aw) & ~1;
    }
    cw = std::clamp(cw, 2, w);
    ch = std::clamp(ch, 2, h);
    // Even offsets keep the chroma planes, which start at x/2 and y/2, aligned with luma.
    x = ((w - cw) / 2) & ~1;
    y = ((h - ch) / 2) & ~1;
}

CScaler::~CScaler()
{
    sws_freeContext(m_pSws);
}

bool CScaler::Scale(const CPicture& src, CPicture& dst)
{
    int x = 0, y = 0, cw = 0, ch = 0;
    CropToAspect(src.Width(), src.Height(), dst.Width(), dst.Height(), x, y, cw, ch);
    if (m_pSws == nullptr || cw != m_iSrcW || ch != m_iSrcH || dst.Width() != m_iDstW || dst.Height() != m_iDstH) {
        sws_freeContext(m_pSws);
        m_pSws = sws_getContext(cw, ch, AV_PIX_FMT_YUV420P, dst.Width(), dst.Height(), AV_PIX_FMT_YUV420P,
                                SWS_BILINEAR, nullptr, nullptr, nullptr);
        // The sizes are stored even when the context fails, but the null context still forces
        // another attempt on the next call.
        m_iSrcW = cw;
        m_iSrcH = ch;
        m_iDstW = dst.Width();
        m_iDstH = dst.Height();
        if (m_pSws == nullptr) {
            return false;
        }
    }
    const uint8_t* apSrc[3];
    int aiSrcStride[3];
    uint8_t* apDst[3];
    int aiDstStride[3];
    for (int i = 0; i < 3; ++i) {
        const int iShift = i == 0 ? 0 : 1;
        apSrc[i] = src.Plane(i) + (y >> iShift) * src.Stride(i) + (x >> iShift);
        aiSrcStride[i] = src.Stride(i);
        apDst[i] = dst.Plane(i);
        aiDstStride[i] = dst.Stride(i);
    }
    // sws_scale returns the number of output rows written; success means all rows of dst.
    return sws_scale(m_pSws, apSrc, aiSrcStride, 0, ch, apDst, aiDstStride) == dst.Height();
}

}  // namespace camsim
