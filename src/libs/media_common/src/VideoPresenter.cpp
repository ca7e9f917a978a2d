/*
 * Keeps the newest decoded video picture and shows it, scaled, in a window registered with the
 * video surface registry. Decode runs the decoder and swaps each produced frame into m_pNewest
 * under m_pictureLock, waking Snapshot callers waiting for a first picture. PresentNewest and
 * Refresh work out a place from the target set by SetWindow or MoveRect, scale the stored frame to
 * it and hand it to the registry. m_targetLock guards the target and m_bTargetChanged flags each
 * change.
 */
#include "media/VideoPresenter.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <chrono>

#include "media/SnapshotWriter.h"
#include "media/VideoSurface.h"

namespace media {

CVideoPresenter::CVideoPresenter()
{
    m_pNewest = av_frame_alloc();
}

CVideoPresenter::~CVideoPresenter()
{
    av_frame_free(&m_pNewest);
}

void CVideoPresenter::SetWindow(void* hWnd, int iWidth, int iHeight)
{
    {
        std::lock_guard<std::mutex> lock(m_targetLock);
        // Resetting the whole target drops any rectangle an earlier MoveRect set, so the window's
        // play size or registered size applies again.
        m_target = CTarget{};
        m_target.hWnd = hWnd;
        m_target.iPlayWidth = iWidth;
        m_target.iPlayHeight = iHeight;
    }
    m_bTargetChanged.store(true);
}

void CVideoPresenter::MoveRect(int x, int y, int iWidth, int iHeight)
{
    {
        std::lock_guard<std::mutex> lock(m_targetLock);
        m_target.bRectSet = true;
        m_target.iX = x;
        m_target.iY = y;
        m_target.iWidth = iWidth;
        m_target.iHeight = iHeight;
    }
    m_bTargetChanged.store(true);
}

void* CVideoPresenter::Window() const
{
    std::lock_guard<std::mutex> lock(m_targetLock);
    return m_target.hWnd;
}

bool CVideoPresenter::_place(CPlace& place) const
{
    // The target is copied under the lock so the registry call below runs without holding
    // m_targetLock.
    CTarget target;
    {
        std::lock_guard<std::mutex> lock(m_targetLock);
        target = m_target;
    }
    place.hWnd = target.hWnd;
    if (target.hWnd == nullptr) {
        return false;
    }
    // Size comes from the explicit rectangle first, then a positive play size, then the registry's
    // size for the window.
    if (target.bRectSet) {
        place.iX = target.iX;
        place.iY = target.iY;
        place.iWidth = target.iWidth;
        place.iHeight = target.iHeight;
    } else if (target.iPlayWidth > 0 && target.iPlayHeight > 0) {
        place.iWidth = target.iPlayWidth;
        place.iHeight = target.iPlayHeight;
    } else {
        CVideoSurfaceRegistry::Get().GetSize(target.hWnd, place.iWidth, place.iHeight);
    }
    // Any side of zero, a negative value or a value above kMaxSide makes the place unusable, for
    // example a 0x480 play size.
    return place.iWidth > 0 && place.iHeight > 0 && place.iWidth <= CPictureScaler::kMaxSide &&
           place.iHeight <= CPictureScaler::kMaxSide;
}

int CVideoPresenter::Decode(const uint8_t* pData, size_t nSize, int iCodec, int iSequence, int64_t llArrivalNs)
{
    const int iResult = m_decoder.Decode(pData, nSize, iCodec, [&](AVFrame* pFrame) {
        {
            std::lock_guard<std::mutex> lock(m_pictureLock);
            // The previous picture is released before the new one is referenced, so m_pNewest
            // always holds at most one frame.
            av_frame_unref(m_pNewest);
            av_frame_ref(m_pNewest, pFrame);
            m_iNewestSequence = iSequence;
            m_llNewestArrivalNs = llArrivalNs;
        }
        m_cvPicture.notify_all();
        m_bUnpresented = true;
        m_llDecoded.fetch_add(1);
    });
    if (iResult == CVideoDecoder::kRefused) {
        m_llRefused.fetch_add(1);
    }
    return iResult;
}

bool CVideoPresenter::PresentNewest()
{
    // Nothing is done until Decode has produced a picture that has not been shown yet.
    if (!m_bUnpresented) {
        return false;
    }
    CPlace place;
    return _place(place) && _present_at(place);
}

void CVideoPresenter::Refresh()
{
    CPlace place;
    if (!_place(place)) {
        // With a window but no usable size the old picture is wiped instead of being left stale.
        if (place.hWnd != nullptr) {
            CVideoSurfaceRegistry::Get().Clear(place.hWnd);
        }
        return;
    }
    _present_at(place);
}

void CVideoPresenter::ClearSurface()
{
    void* hWnd = Window();
    if (hWnd != nullptr) {
        CVideoSurfaceRegistry::Get().Clear(hWnd);
    }
}

bool CVideoPresenter::_present_at(const CPlace& place)
{
    if (!CVideoSurfaceRegistry::Get().IsRegistered(place.hWnd)) {
        return false;
    }
    // Only this thread writes m_pNewest, so reading it here needs no lock.
    if (m_pNewest->width <= 0) {
        return false;
    }
    CVideoPicture picture;
    if (!m_scaler.Scale(m_pNewest, place.iWidth, place.iHeight, picture)) {
        return false;
    }
    picture.iX = place.iX;
    picture.iY = place.iY;
    picture.iSequence = m_iNewestSequence;
    picture.llArrivalNs = m_llNewestArrivalNs;
    // The flag is cleared once a scaled picture exists, before the registry accepts it.
    m_bUnpresented = false;
    if (!CVideoSurfaceRegistry::Get().Present(place.hWnd, picture)) {
        return false;
    }
    m_llPresented.fetch_add(1);
    return true;
}

int CVideoPresenter::Snapshot(const char* pszPath, int iWaitMs)
{
    if (SnapshotFormatOf(pszPath) == 0) {
        return kSnapshotBadPath;
    }
    AVFrame* pCopy = av_frame_alloc();
    if (pCopy == nullptr) {
        return kSnapshotConvert;
    }
    {
        std::unique_lock<std::mutex> lock(m_pictureLock);
        // A non-positive wait, such as -5, becomes 0, so the predicate is checked once without
        // blocking.
        m_cvPicture.wait_for(lock, std::chrono::milliseconds(iWaitMs > 0 ? iWaitMs : 0),
                             [this] { return m_pNewest->width > 0; });
        if (m_pNewest->width > 0) {
            av_frame_ref(pCopy, m_pNewest);
        }
    }
    // The file is written from the referenced copy outside m_pictureLock, so Decode can keep
    // replacing m_pNewest meanwhile.
    const int iResult = pCopy->width > 0 ? WriteSnapshot(pCopy, pszPath) : kSnapshotNoPicture;
    av_frame_free(&pCopy);
    return iResult;
}

void CVideoPresenter::PictureSize(int& iWidth, int& iHeight) const
{
    std::lock_guard<std::mutex> lock(m_pictureLock);
    iWidth = m_pNewest->width;
    iHeight = m_pNewest->height;
}

}  // namespace media
