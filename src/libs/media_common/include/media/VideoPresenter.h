#pragma once
// CVideoPresenter: one video stream from access units to the window's surface. It decodes every unit
// (CVideoDecoder), keeps the newest decoded picture (for presenting and for snapshots) and presents
// it scaled to the target rectangle (CPictureScaler) on the surface registered for the stream's window
// handle (VideoSurface.h). Both the camera library's live streams and the playback library use it.
//
// Target: the window handle and the picture rectangle inside it. Until MoveRect is called the
// rectangle is (0, 0, width, height) of SetWindow, or the surface's whole client area when those are
// not positive; MoveRect with a width or height <= 0 hides the picture (nothing is scaled or
// presented, the surface is cleared). A window without a registered surface costs only the decoding.
//
// Threads: Decode, PresentNewest, Refresh and ClearSurface on the stream's decoding thread (one at a
// time); SetWindow, MoveRect, Snapshot and the getters from any thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "media/PictureScaler.h"
#include "media/VideoDecoder.h"

struct AVFrame;

namespace media {

class CVideoPresenter {
public:
    CVideoPresenter();
    ~CVideoPresenter();
    CVideoPresenter(const CVideoPresenter&) = delete;
    CVideoPresenter& operator=(const CVideoPresenter&) = delete;

    // ---- Target (any thread)
    void SetWindow(void* hWnd, int iWidth, int iHeight);
    void MoveRect(int x, int y, int iWidth, int iHeight);
    void* Window() const;
    // True once after every SetWindow / MoveRect: the decoding thread should Refresh.
    bool TakeTargetChanged() { return m_bTargetChanged.exchange(false); }

    // ---- Decoding thread
    // Decodes one access unit (CVideoDecoder::Result). iSequence and llArrivalNs travel with the
    // picture to the surface.
    int Decode(const uint8_t* pData, size_t nSize, int iCodec, int iSequence, int64_t llArrivalNs);
    // Drops the decoder's state: decoding goes on at the next key picture.
    void ResetDecoder() { m_decoder.Reset(); }
    // Presents the newest picture when one was decoded since the last present. True when presented.
    bool PresentNewest();
    // After a target change: clears the surface when hidden, else presents the newest picture again.
    void Refresh();
    // Tells the surface that the picture is gone.
    void ClearSurface();

    // ---- Any thread
    // Writes the newest picture as a still (SnapshotWriter.h); waits up to iWaitMs for a first picture.
    int Snapshot(const char* pszPath, int iWaitMs);
    // Size of the newest decoded picture (0 x 0 before the first).
    void PictureSize(int& iWidth, int& iHeight) const;
    long long Presented() const { return m_llPresented.load(); }
    long long Decoded() const { return m_llDecoded.load(); }
    long long Refused() const { return m_llRefused.load(); }

private:
    struct CTarget {
        void* hWnd = nullptr;
        int iPlayWidth = 0;
        int iPlayHeight = 0;
        bool bRectSet = false;
        int iX = 0;
        int iY = 0;
        int iWidth = 0;
        int iHeight = 0;
    };
    // Where to present: the target's window and the rectangle in it.
    struct CPlace {
        void* hWnd = nullptr;
        int iX = 0;
        int iY = 0;
        int iWidth = 0;
        int iHeight = 0;
    };
    // The current target's window and rectangle (from the target and the surface); false when there
    // is no window or the picture is hidden.
    bool _place(CPlace& place) const;
    // The newest picture scaled into place, whether presented before or not.
    bool _present_at(const CPlace& place);

    CVideoDecoder m_decoder;
    CPictureScaler m_scaler;

    mutable std::mutex m_targetLock;
    CTarget m_target;
    std::atomic<bool> m_bTargetChanged{false};

    mutable std::mutex m_pictureLock;
    std::condition_variable m_cvPicture;
    AVFrame* m_pNewest = nullptr;  // guarded by m_pictureLock; written only on the decoding thread
    int m_iNewestSequence = 0;
    int64_t m_llNewestArrivalNs = 0;
    bool m_bUnpresented = false;   // decoding thread only

    std::atomic<long long> m_llPresented{0};
    std::atomic<long long> m_llDecoded{0};
    std::atomic<long long> m_llRefused{0};
};

}  // namespace media
