#include "media/PictureScaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <mutex>
#include <vector>

namespace media {

// Free buffers of one size; buffers of another size are freed when they come back.
struct CPictureScaler::CPool {
    static constexpr size_t kKeep = 4;
    std::mutex lock;
    size_t nBytes = 0;
    std::vector<uint8_t*> vecFree;

    ~CPool()
    {
        for (uint8_t* p : vecFree) {
            av_free(p);
        }
    }

    uint8_t* Take(size_t nSize)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (nSize != nBytes) {
                for (uint8_t* p : vecFree) {
                    av_free(p);
                }
                vecFree.clear();
                nBytes = nSize;
            } else if (!vecFree.empty()) {
                uint8_t* p = vecFree.back();
                vecFree.pop_back();
                return p;
            }
        }
        return static_cast<uint8_t*>(av_malloc(nSize));
    }

    void Give(uint8_t* p, size_t nSize)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (nSize == nBytes && vecFree.size() < kKeep) {
                vecFree.push_back(p);
                return;
            }
        }
        av_free(p);
    }
};

CPictureScaler::CPictureScaler() : m_pPool(std::make_shared<CPool>()) {}

CPictureScaler::~CPictureScaler()
{
    sws_freeContext(m_pScale);
    sws_freeContext(m_pConvert);
    av_frame_free(&m_pScaled);
}

bool CPictureScaler::_scale_yuv(const AVFrame* pFrame, int iWidth, int iHeight)
{
    if (m_pScaled == nullptr || m_pScaled->width != iWidth || m_pScaled->height != iHeight) {
        av_frame_free(&m_pScaled);
        m_pScaled = av_frame_alloc();
        if (m_pScaled == nullptr) {
            return false;
        }
        m_pScaled->format = AV_PIX_FMT_YUV420P;
        m_pScaled->width = iWidth;
        m_pScaled->height = iHeight;
        if (av_frame_get_buffer(m_pScaled, 64) < 0) {
            av_frame_free(&m_pScaled);
            return false;
        }
    }
    // Fast bilinear: the picture is shown at most at its rectangle's size, where the difference to
    // the slower filters does not show.
    m_pScale = sws_getCachedContext(m_pScale, pFrame->width, pFrame->height, static_cast<AVPixelFormat>(pFrame->format),
                                    iWidth, iHeight, AV_PIX_FMT_YUV420P, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    return m_pScale != nullptr &&
           sws_scale(m_pScale, pFrame->data, pFrame->linesize, 0, pFrame->height, m_pScaled->data,
                     m_pScaled->linesize) == iHeight;
}

bool CPictureScaler::Scale(const AVFrame* pFrame, int iWidth, int iHeight, CVideoPicture& out)
{
    if (pFrame == nullptr || pFrame->width <= 0 || pFrame->height <= 0 || iWidth <= 0 || iHeight <= 0 ||
        iWidth > kMaxSide || iHeight > kMaxSide) {
        return false;
    }
    const bool bSameSize = pFrame->width == iWidth && pFrame->height == iHeight;
    const AVFrame* pSource = pFrame;
    if (!bSameSize) {
        if (!_scale_yuv(pFrame, iWidth, iHeight)) {
            return false;
        }
        pSource = m_pScaled;
    }
    m_pConvert = sws_getCachedContext(m_pConvert, iWidth, iHeight, static_cast<AVPixelFormat>(pSource->format), iWidth,
                                      iHeight, AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (m_pConvert == nullptr) {
        return false;
    }
    const int iStride = (iWidth * 4 + 63) & ~63;
    const size_t nBytes = static_cast<size_t>(iStride) * static_cast<size_t>(iHeight);
    uint8_t* pBuffer = m_pPool->Take(nBytes);
    if (pBuffer == nullptr) {
        return false;
    }
    std::weak_ptr<CPool> wPool = m_pPool;
    std::shared_ptr<const uint8_t> pPixels(pBuffer, [wPool, nBytes](const uint8_t* p) {
        uint8_t* pMutable = const_cast<uint8_t*>(p);
        if (auto pPool = wPool.lock()) {
            pPool->Give(pMutable, nBytes);
        } else {
            av_free(pMutable);
        }
    });
    uint8_t* apDst[4] = {pBuffer, nullptr, nullptr, nullptr};
    int aiDstStride[4] = {iStride, 0, 0, 0};
    if (sws_scale(m_pConvert, pSource->data, pSource->linesize, 0, iHeight, apDst, aiDstStride) != iHeight) {
        return false;
    }
    out.pPixels = std::move(pPixels);
    out.iWidth = iWidth;
    out.iHeight = iHeight;
    out.iStride = iStride;
    out.iSourceWidth = pFrame->width;
    out.iSourceHeight = pFrame->height;
    return true;
}

}  // namespace media
