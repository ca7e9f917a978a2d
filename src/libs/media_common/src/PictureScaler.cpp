/*
 * Scales a decoded frame to a requested size and converts it to BGRA in a pooled buffer, which it
 * returns as the shared pixels of a CVideoPicture. Planar 4:2:0 frames are first halved by 2x2
 * averaging while the target still fits in half the current size. They are then scaled the rest of
 * the way with swscale's fast bilinear filter and converted to BGRA. The halved frames, the scaled
 * frame and both swscale contexts are members that Scale reuses and changes without a lock. Output
 * buffers go back to a CPool through the shared pointer's deleter, which holds only a weak
 * reference, so pictures may outlive the scaler.
 */
#include "media/PictureScaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <mutex>

#include "media/PlaneHalver.h"
#include <vector>

namespace media {

// Free buffers of one size; buffers of another size are freed when they come back.
struct CPictureScaler::CPool {
    // At most this many free buffers are kept.
    static constexpr size_t kKeep = 4;
    std::mutex lock;
    // The byte size of every buffer in vecFree.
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
            // A new size drops every pooled buffer, for example when the output changes from
            // 1280x720 to 640x360.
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
        // Allocation happens outside the lock.
        return static_cast<uint8_t*>(av_malloc(nSize));
    }

    void Give(uint8_t* p, size_t nSize)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            // A buffer of an old size, or one beyond kKeep, is freed instead of kept.
            if (nSize == nBytes && vecFree.size() < kKeep) {
                vecFree.push_back(p);
                return;
            }
        }
        av_free(p);
    }
};

// Held by shared_ptr so that the buffer deleters can reach the pool through a weak_ptr.
CPictureScaler::CPictureScaler() : m_pPool(std::make_shared<CPool>()) {}

CPictureScaler::~CPictureScaler()
{
    sws_freeContext(m_pScale);
    sws_freeContext(m_pConvert);
    av_frame_free(&m_pScaled);
    for (AVFrame*& p : m_apHalf) {
        av_frame_free(&p);
    }
}

namespace {

bool _is_planar_420(int iFormat)
{
    return iFormat == AV_PIX_FMT_YUV420P || iFormat == AV_PIX_FMT_YUVJ420P;
}

// A reusable frame of this format and size.
bool _ensure(AVFrame*& pFrame, int iFormat, int iWidth, int iHeight)
{
    // Reused only on an exact match of format and size; otherwise the frame is reallocated with
    // 64-byte alignment.
    if (pFrame != nullptr && pFrame->format == iFormat && pFrame->width == iWidth && pFrame->height == iHeight) {
        return true;
    }
    av_frame_free(&pFrame);
    pFrame = av_frame_alloc();
    if (pFrame == nullptr) {
        return false;
    }
    pFrame->format = iFormat;
    pFrame->width = iWidth;
    pFrame->height = iHeight;
    if (av_frame_get_buffer(pFrame, 64) < 0) {
        av_frame_free(&pFrame);
        return false;
    }
    return true;
}

}  // namespace

const AVFrame* CPictureScaler::_halve(const AVFrame* pFrame, int iWidth, int iHeight)
{
    const AVFrame* pCurrent = pFrame;
    for (AVFrame*& pHalf : m_apHalf) {
        const int w = pCurrent->width;
        const int h = pCurrent->height;
        // Whole 2x2 blocks in luma and chroma alike: sides divisible by 4.
        if (!_is_planar_420(pCurrent->format) || w % 4 != 0 || h % 4 != 0 || iWidth > w / 2 || iHeight > h / 2) {
            break;
        }
        if (!_ensure(pHalf, pCurrent->format, w / 2, h / 2)) {
            break;
        }
        HalvePlane(pCurrent->data[0], pCurrent->linesize[0], pHalf->data[0], pHalf->linesize[0], w / 2, h / 2);
        // A chroma plane of a w x h 4:2:0 frame is w/2 x h/2, so its half is w/4 x h/4.
        HalvePlane(pCurrent->data[1], pCurrent->linesize[1], pHalf->data[1], pHalf->linesize[1], w / 4, h / 4);
        HalvePlane(pCurrent->data[2], pCurrent->linesize[2], pHalf->data[2], pHalf->linesize[2], w / 4, h / 4);
        // Each level reads the one before it, and the size of m_apHalf caps how many halvings run.
        pCurrent = pHalf;
    }
    return pCurrent;
}

bool CPictureScaler::_scale_yuv(const AVFrame* pFrame, int iWidth, int iHeight)
{
    // The scaled frame is always YUV420P, whatever the source format.
    if (!_ensure(m_pScaled, AV_PIX_FMT_YUV420P, iWidth, iHeight)) {
        return false;
    }
    // Fast bilinear: after the halvings the ratio is above one half, where it looks as good as the
    // slower filters.
    m_pScale = sws_getCachedContext(m_pScale, pFrame->width, pFrame->height, static_cast<AVPixelFormat>(pFrame->format),
                                    iWidth, iHeight, AV_PIX_FMT_YUV420P, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    // Succeeds only when sws_scale reports every output row.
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
    const AVFrame* pSource = _halve(pFrame, iWidth, iHeight);
    // When halving alone reaches the exact size, the swscale scaling step is skipped.
    if (pSource->width != iWidth || pSource->height != iHeight) {
        if (!_scale_yuv(pSource, iWidth, iHeight)) {
            return false;
        }
        pSource = m_pScaled;
    }
    m_pConvert = sws_getCachedContext(m_pConvert, iWidth, iHeight, static_cast<AVPixelFormat>(pSource->format), iWidth,
                                      iHeight, AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (m_pConvert == nullptr) {
        return false;
    }
    // Rounds the BGRA row up to a multiple of 64 bytes: width 401 gives 1604 bytes, rounded to
    // 1664.
    const int iStride = (iWidth * 4 + 63) & ~63;
    const size_t nBytes = static_cast<size_t>(iStride) * static_cast<size_t>(iHeight);
    uint8_t* pBuffer = m_pPool->Take(nBytes);
    if (pBuffer == nullptr) {
        return false;
    }
    std::weak_ptr<CPool> wPool = m_pPool;
    // The deleter returns the buffer to the pool if it still exists, and frees it otherwise.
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
    // On failure pPixels is destroyed here, which returns the buffer to the pool.
    if (sws_scale(m_pConvert, pSource->data, pSource->linesize, 0, iHeight, apDst, aiDstStride) != iHeight) {
        return false;
    }
    out.pPixels = std::move(pPixels);
    out.iWidth = iWidth;
    out.iHeight = iHeight;
    out.iStride = iStride;
    // Records the original frame's size, not that of the halved frame.
    out.iSourceWidth = pFrame->width;
    out.iSourceHeight = pFrame->height;
    return true;
}

}  // namespace media
