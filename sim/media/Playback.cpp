#include "media/Playback.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "commands/CommandContext.h"
#include "media/MediaFrame.h"
#include "media/VideoEncoder.h"
#include "server/Log.h"
#include "server/Session.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/ResultCodes.h"

namespace camsim {

namespace {

using Clock = std::chrono::steady_clock;

double _factor(int32_t iCode)
{
    switch (iCode) {
    case 1: return 2.0;
    case 4: return 0.5;
    default: return 1.0;
    }
}

int64_t _floor_div(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

// Everything the thread, the requests and the push checks share; guarded by mtx.
struct CPlayback::CState {
    const CPlaybackSetup setup;
    std::mutex mtx;
    std::condition_variable cv;
    bool bStop = false;
    bool bPaused = false;
    int32_t iSpeed = 0;
    uint64_t uGeneration = 0;     // changes with every reposition; older frames are dropped
    int64_t llCursor = 0;         // next frame to make (second * kFps + frame)
    int64_t llGenStart = 0;       // where the current generation began
    int64_t llDelivered = -1;     // last frame of this generation that left, -1 none
    bool bForceKey = true;
    bool bEndPosted = false;      // the end signal of this generation is on its way
    bool bEndDelivered = false;   // the end signal left: the playback is over
    Clock::time_point tAnchor;    // pacing: frame llAnchor is due at tAnchor
    int64_t llAnchor = 0;
    int32_t iSequence = 0;
    uint64_t uFramesMade = 0;

    explicit CState(CPlaybackSetup s) : setup(std::move(s)) {}

    // First recorded second at or after llSecond inside the range, -1 when none.
    int64_t NextRecorded(int64_t llSecond) const
    {
        llSecond = std::max(llSecond, setup.llFrom);
        const auto& vec = setup.vecSpans;
        auto it = std::upper_bound(vec.begin(), vec.end(), llSecond,
                                   [](int64_t v, const CRecordCalendar::CSpan& s) { return v < s.llEnd; });
        if (it == vec.end()) {
            return -1;
        }
        const int64_t ll = std::max(llSecond, it->llStart);
        return ll < setup.llTo ? ll : -1;
    }

    void Reanchor()
    {
        tAnchor = Clock::now();
        llAnchor = llCursor;
    }

    // A new position: frames of the old one still on their way are dropped by their checks.
    void Reposition(int64_t llFrame)
    {
        ++uGeneration;
        llCursor = llFrame;
        llGenStart = llFrame;
        llDelivered = -1;
        bForceKey = true;
        bEndPosted = false;
        Reanchor();
    }
};

CPlayback::CPlayback(std::weak_ptr<CSession> pSession, CPlaybackSetup setup)
    : m_pSession(std::move(pSession)), m_p(std::make_shared<CState>(std::move(setup)))
{
    const int64_t llFirst = m_p->NextRecorded(m_p->setup.llFrom);
    m_p->llCursor = (llFirst < 0 ? m_p->setup.llTo : llFirst) * kFps;
    m_p->llGenStart = m_p->llCursor;
    m_p->Reanchor();
}

CPlayback::~CPlayback()
{
    Stop();
}

void CPlayback::Start()
{
    if (!m_thread.joinable()) {
        m_thread = std::thread(&CPlayback::_run, m_pSession, m_p);
    }
}

void CPlayback::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_p->mtx);
        m_p->bStop = true;
        ++m_p->uGeneration;  // whatever is still on its way is dropped
    }
    m_p->cv.notify_all();
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id()) {
            m_thread.detach();
        } else {
            m_thread.join();
        }
    }
}

uint32_t CPlayback::StreamId() const
{
    return m_p->setup.uStreamId;
}

uint64_t CPlayback::FramesMade() const
{
    std::lock_guard<std::mutex> lock(m_p->mtx);
    return m_p->uFramesMade;
}

void CPlayback::Pause(bool bPause)
{
    CState& s = *m_p;
    {
        std::lock_guard<std::mutex> lock(s.mtx);
        if (bPause && !s.bPaused) {
            s.bPaused = true;
            // Go on later right after the last frame that left; frames made beyond it are dropped.
            if (!s.bEndDelivered) {
                s.Reposition(s.llDelivered >= 0 ? s.llDelivered + 1 : s.llGenStart);
            }
        } else if (!bPause && s.bPaused) {
            s.bPaused = false;
            s.Reanchor();
        }
    }
    s.cv.notify_all();
}

void CPlayback::SetSpeed(int32_t iCode)
{
    CState& s = *m_p;
    {
        std::lock_guard<std::mutex> lock(s.mtx);
        s.iSpeed = iCode;
        s.Reanchor();
    }
    s.cv.notify_all();
}

bool CPlayback::Seek(int64_t llSecond)
{
    CState& s = *m_p;
    {
        std::lock_guard<std::mutex> lock(s.mtx);
        if (s.bEndDelivered) {
            return false;
        }
        const int64_t ll = s.NextRecorded(llSecond);
        s.Reposition((ll < 0 ? s.setup.llTo : ll) * kFps);
    }
    s.cv.notify_all();
    return true;
}

void CPlayback::_run(std::weak_ptr<CSession> pWeak, std::shared_ptr<CState> p)
{
    CState& s = *p;
    const uint32_t uStreamId = s.setup.uStreamId;
    CVideoEncoder encoder;
    CVideoParams params;
    params.iWidth = kWidth;
    params.iHeight = kHeight;
    params.iFps = kFps;
    params.iKbps = kKbps;
    params.iKeyInterval = kFps;
    params.iRateControl = 1;
    params.iProfile = 2;
    params.iThreads = 1;
    std::string strError;
    const bool bEncoder = encoder.Open(params, strError) == 0;
    if (!bEncoder) {
        Logf(LOG_ERROR, "playback %u: %s", uStreamId, strError.c_str());
    }
    CPicture pic(kWidth, kHeight);

    // Pushes go out with the lock released: a reference to the session is never dropped under it.
    auto push = [&](uint16_t uType, std::vector<uint8_t> vec, CSession::PushCheck fnCheck) {
        if (auto pSession = pWeak.lock()) {
            pSession->PushIf(uType, std::move(vec), std::move(fnCheck));
        }
    };
    std::unique_lock<std::mutex> lock(s.mtx);
    while (!s.bStop) {
        if (s.bPaused || s.bEndPosted) {
            s.cv.wait(lock);
            continue;
        }
        // Put the cursor on a recorded second; past the last one the range is done.
        const int64_t llSecond = _floor_div(s.llCursor, kFps);
        const int64_t llRecorded = bEncoder ? s.NextRecorded(llSecond) : -1;
        if (llRecorded < 0) {
            s.bEndPosted = true;
            const uint64_t uGen = s.uGeneration;
            std::vector<uint8_t> vecEnd;
            wire::EncodePayload(wire::PlaybackEnd{uStreamId, bEncoder ? 0 : wire::RESULT_REFUSED}, vecEnd);
            lock.unlock();
            push(wire::MSG_PLAYBACK_END, std::move(vecEnd), [p, uGen, uStreamId](const CLoginState& l, std::vector<uint8_t>&) {
                if (l.uPlaybackId != uStreamId) {
                    return false;
                }
                std::lock_guard<std::mutex> g(p->mtx);
                if (p->uGeneration != uGen) {
                    return false;
                }
                p->bEndDelivered = true;
                return true;
            });
            lock.lock();
            continue;
        }
        if (llRecorded != llSecond) {
            // A gap: jump over it at once and pace on from there.
            s.llCursor = llRecorded * kFps;
            s.bForceKey = true;
            s.Reanchor();
        }
        if (s.iSpeed != 2) {
            const double dAhead = double(s.llCursor - s.llAnchor) / kFps / _factor(s.iSpeed);
            const auto tDue = s.tAnchor + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dAhead));
            if (Clock::now() < tDue) {
                s.cv.wait_until(lock, tDue);
                continue;
            }
        }
        const int64_t llFrame = s.llCursor;
        const uint64_t uGen = s.uGeneration;
        const bool bForce = s.bForceKey;
        lock.unlock();

        // Flow control: while the login has much unsent, wait (a download goes as fast as it reads).
        bool bGone = false, bBusy = false;
        {
            const auto pSession = pWeak.lock();
            bGone = !pSession;
            bBusy = pSession && pSession->Backlog() > kBacklogLimit;
        }
        if (bGone) {
            break;
        }
        if (bBusy) {
            lock.lock();
            s.cv.wait_for(lock, std::chrono::milliseconds(2));
            continue;
        }
        const int64_t llMs = llFrame * 1000 / kFps;
        RenderScene(pic, RecordingView(), static_cast<double>(llMs) / 1000.0, s.setup.text);
        DrawCaptions(pic, static_cast<double>(llMs) / 1000.0, s.setup.text);
        CEncodedFrame frame;
        const int r = encoder.Encode(pic, bForce || llFrame % kFps == 0, frame);

        lock.lock();
        ++s.uFramesMade;
        if (uGen != s.uGeneration || s.llCursor != llFrame || s.bStop) {
            continue;  // moved meanwhile; the new position starts with a key frame
        }
        s.llCursor = llFrame + 1;
        s.bForceKey = s.bForceKey && !bForce;
        if (r != 0) {
            continue;
        }
        const FrameInfo info = VideoFrameInfo(WIRE_VIDEO_H264, frame.bKey, llMs, kWidth, kHeight);
        std::vector<uint8_t> vec = MakeMediaFrame(uStreamId, info, frame.vecData.data(), frame.vecData.size());
        lock.unlock();
        push(wire::MSG_PLAYBACK_FRAME, std::move(vec), [p, uGen, uStreamId, llFrame](const CLoginState& l, std::vector<uint8_t>& v) {
            if (l.uPlaybackId != uStreamId) {
                return false;
            }
            std::lock_guard<std::mutex> g(p->mtx);
            if (p->uGeneration != uGen) {
                return false;
            }
            p->llDelivered = llFrame;
            SetMediaFrameSequence(v, p->iSequence++);
            return true;
        });
        lock.lock();
    }
}

void StopPlayback(CLoginState& login)
{
    std::shared_ptr<CPlayback> p = std::move(login.pPlayback);
    login.pPlayback.reset();
    login.uPlaybackId = 0;
    if (p) {
        p->Stop();
    }
}

}  // namespace camsim
