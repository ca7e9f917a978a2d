// The playback library: every play id is one CVideoPresenter (decoder, scaler, newest picture), fed
// on the caller's thread. Calls on one play id are serialised by its lock, so a window move from the
// user-interface thread never meets a half-done picture of the feeding thread.
#include "ZAZeruZUR.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ZOVezovAza.h"
#include "media/NalUnits.h"
#include "media/VideoPresenter.h"

namespace {

constexpr int kErrNoStream = -1;   // unknown or closed play id
constexpr int kErrArgument = -2;   // null frame, not video, bad length
constexpr int kErrDecode = -3;     // the decoder refused the frame (it waits for the next key frame)
constexpr int kErrInternal = -4;   // out of memory and the like
constexpr int32_t kMaxFrameBytes = 8 * 1024 * 1024;

struct CPlay {
    // One play, shared through shared_ptr so that a call that already found it keeps it alive
    // while KVPlay_CloseStream removes it from the table. Its lock guards the presenter and
    // bPlaying, and bPlaying tells whether decoded pictures are drawn into the window.
    std::mutex lock;
    media::CVideoPresenter presenter;
    bool bPlaying = false;
};

class CPlayTable {
public:
    static CPlayTable& Get()
    {
        // Allocated once and never deleted, so calls made while static objects are being destroyed
        // at exit still find a live table.
        static CPlayTable* s_pTable = new CPlayTable();  // kept for the whole process
        return *s_pTable;
    }

    int Open()
    {
        // The play is built before the table lock is taken, so building a presenter does not hold
        // up lookups of other plays.
        auto pPlay = std::make_shared<CPlay>();
        std::lock_guard<std::mutex> lock(m_lock);
        // Pre-increment makes the first id 1. Since m_iLastId only grows, a closed id is never
        // handed out again and keeps returning kErrNoStream.
        const int iId = ++m_iLastId;
        m_mapPlays.emplace(iId, std::move(pPlay));
        return iId;
    }
    std::shared_ptr<CPlay> Find(int iId) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_mapPlays.find(iId);
        // Returns a shared copy that the caller uses after the table lock is released, so the
        // table lock and a play's lock are never held together.
        return it == m_mapPlays.end() ? nullptr : it->second;
    }
    std::shared_ptr<CPlay> Remove(int iId)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_mapPlays.find(iId);
        if (it == m_mapPlays.end()) {
            return nullptr;
        }
        // Moved out before the erase so that the caller gets the table's reference and stops the
        // play outside the table lock.
        std::shared_ptr<CPlay> p = std::move(it->second);
        m_mapPlays.erase(it);
        return p;
    }

private:
    mutable std::mutex m_lock;
    int m_iLastId = 0;
    std::unordered_map<int, std::shared_ptr<CPlay>> m_mapPlays;
};

int64_t _now_ns()
{
    // Steady-clock time in nanoseconds, passed to the decoder with each frame; it does not jump
    // when the wall clock is changed.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

template <class F>
int _guarded(const char* pszCall, F&& body) noexcept
{
    try {
        // Any exception from a call's body becomes a logged line and kErrInternal, so no C++
        // exception crosses the extern "C" boundary.
        return body();
    } catch (const std::exception& e) {
        PrintLog(1, "[KVPlay] %s: %s", pszCall, e.what());
    } catch (...) {
        PrintLog(1, "[KVPlay] %s: unexpected failure", pszCall);
    }
    return kErrInternal;
}

// Ends the showing of a play: its window's picture is cleared.
void _stop(CPlay& play)
{
    std::lock_guard<std::mutex> lock(play.lock);
    // Only a playing stream's picture is cleared, so a second Stop, or a Close after a Stop,
    // changes nothing more.
    if (play.bPlaying) {
        play.bPlaying = false;
        play.presenter.ClearSurface();
    }
}

}  // namespace

extern "C" int KVPlay_Init(void)
{
    return 0;
}

extern "C" int KVPlay_OpenStream(int /*nReserved*/)
{
    return _guarded("KVPlay_OpenStream", [] { return CPlayTable::Get().Open(); });
}

extern "C" int KVPlay_Play(int nPlayId, void* hWnd, int x, int y, int nWidth, int nHeight)
{
    return _guarded("KVPlay_Play", [&] {
        const auto pPlay = CPlayTable::Get().Find(nPlayId);
        if (!pPlay) {
            PrintLog(2, "[KVPlay] KVPlay_Play: no play id %d", nPlayId);
            return kErrNoStream;
        }
        std::lock_guard<std::mutex> lock(pPlay->lock);
        pPlay->presenter.SetWindow(hWnd, nWidth, nHeight);
        // For x=0, y=0 only SetWindow runs; for x=10, y=20 the picture rectangle is then moved to
        // that offset with the same size.
        if (x != 0 || y != 0) {
            pPlay->presenter.MoveRect(x, y, nWidth, nHeight);
        }
        pPlay->bPlaying = true;
        // The pending change flag is consumed here because the Refresh below already draws for the
        // new target; otherwise the next input frame would redraw the whole target again.
        pPlay->presenter.TakeTargetChanged();
        pPlay->presenter.Refresh();
        return 0;
    });
}

extern "C" int KVPlay_InputVideoData(int nPlayId, const KVPlay_VideoFrame* pFrame)
{
    return _guarded("KVPlay_InputVideoData", [&] {
        // Arguments are checked before the lookup, so a bad frame gives kErrArgument even for an
        // unknown play id.
        if (pFrame == nullptr || pFrame->iFrameType != 0 || pFrame->pData == nullptr || pFrame->nLength <= 0 ||
            pFrame->nLength > kMaxFrameBytes) {
            return kErrArgument;
        }
        const auto pPlay = CPlayTable::Get().Find(nPlayId);
        if (!pPlay) {
            return kErrNoStream;
        }
        std::lock_guard<std::mutex> lock(pPlay->lock);
        // Decoding runs whether or not the stream is playing, so KVPlay_Play has a newest picture
        // to show at once.
        const int iResult = pPlay->presenter.Decode(pFrame->pData, static_cast<size_t>(pFrame->nLength),
                                                    media::kCodecH264, pFrame->iSequence, _now_ns());
        if (pPlay->bPlaying) {
            // When the window or rectangle changed since the last draw, the whole target is
            // redrawn; otherwise only the newest picture is presented.
            if (pPlay->presenter.TakeTargetChanged()) {
                pPlay->presenter.Refresh();
            } else {
                pPlay->presenter.PresentNewest();
            }
        }
        // Only kRefused becomes an error; any other result of Decode returns 0.
        return iResult == media::CVideoDecoder::kRefused ? kErrDecode : 0;
    });
}

extern "C" int KVPlay_MoveWindow(int nPlayId, int x, int y, int nWidth, int nHeight)
{
    return _guarded("KVPlay_MoveWindow", [&] {
        const auto pPlay = CPlayTable::Get().Find(nPlayId);
        if (!pPlay) {
            return kErrNoStream;
        }
        std::lock_guard<std::mutex> lock(pPlay->lock);
        // The rectangle is stored even while the stream is stopped; only a playing stream is
        // redrawn at once.
        pPlay->presenter.MoveRect(x, y, nWidth, nHeight);
        if (pPlay->bPlaying) {
            pPlay->presenter.TakeTargetChanged();
            pPlay->presenter.Refresh();
        }
        return 0;
    });
}

extern "C" int KVPlay_Stop(int nPlayId)
{
    return _guarded("KVPlay_Stop", [&] {
        const auto pPlay = CPlayTable::Get().Find(nPlayId);
        if (!pPlay) {
            return kErrNoStream;
        }
        _stop(*pPlay);
        return 0;
    });
}

extern "C" int KVPlay_CloseStream(int nPlayId)
{
    return _guarded("KVPlay_CloseStream", [&] {
        // Removing the play first makes new calls with this id fail at once. A call that already
        // holds the play finishes under its lock before _stop clears the picture.
        const auto pPlay = CPlayTable::Get().Remove(nPlayId);
        if (!pPlay) {
            return kErrNoStream;
        }
        _stop(*pPlay);
        return 0;
    });
}
