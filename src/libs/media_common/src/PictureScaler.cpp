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
    sws_freeContext(m_pSws);
}

bool CPictureScaler::Scale(const AVFrame* pFrame, int iWidth, int iHeight, CVideoPicture& out)
{
    if (pFrame == nullptr || pFrame->width <= 0 || pFrame->height <= 0 || iWidth <= 0 || iHeight <= 0 ||
        iWidth > kMaxSide || iHeight > kMaxSide) {
        return false;
    }
    // Fast bilinear: the picture is shown at most at its rectangle's size, where the difference to
    // the slower filters does not show, and it keeps the conversion a fraction of the decoding cost.
    m_pSws = sws_getCachedContext(m_pSws, pFrame->width, pFrame->height, static_cast<AVPixelFormat>(pFrame->format),
                                  iWidth, iHeight, AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (m_pSws == nullptr) {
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
    const int iRows = sws_scale(m_pSws, pFrame->data, pFrame->linesize, 0, pFrame->height, apDst, aiDstStride);
    if (iRows != iHeight) {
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
