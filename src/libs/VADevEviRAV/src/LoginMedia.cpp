/*
 * Routes one login's media traffic to its live and playback streams. The connection's strand calls
 * OnStartAnswer, OnPush and OnConnectionLost; caller threads swap streams through the Set and Take
 * methods. m_lock guards only the two stream pointers. Each caller works on a shared_ptr copy
 * taken under the lock, so a stream replaced meanwhile stays alive until that caller is done.
 * Frames and ends are matched by stream id, so traffic of a stopped or replaced stream is dropped.
 */
#include "LoginMedia.h"

#include <chrono>

#include "LibLog.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"

namespace vadev {

namespace {

// Steady-clock arrival time in nanoseconds; the live stream hands it to the video decoder.
int64_t _now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

CLoginMedia::CLoginMedia()
    : m_pFlow(std::make_shared<CFlowControl>()), m_pSoundOpen(std::make_shared<std::atomic<bool>>(false))
{
}

CLoginMedia::~CLoginMedia() = default;

// ---- Strand

void CLoginMedia::OnStartAnswer(const wire::CFrame& answer)
{
    wire::StreamStarted started;
    if (wire::DecodePayload(answer.vecPayload.data(), answer.vecPayload.size(), started) != wire::WIRE_OK ||
        started.uStreamId == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    // Only a stream still waiting for its id (0) takes one. An answer for a stream that already
    // has an id, or for no stream, is ignored; id 0 was refused above.
    if (answer.stHeader.uType == wire::MSG_LIVE_START && m_pLive && m_pLive->StreamId() == 0) {
        m_pLive->SetStreamId(started.uStreamId);
    } else if (answer.stHeader.uType == wire::MSG_PLAYBACK_START && m_pPlayback && m_pPlayback->StreamId() == 0) {
        m_pPlayback->SetStreamId(started.uStreamId);
    }
}

void CLoginMedia::OnPush(wire::CFrame&& frame)
{
    const uint16_t uType = frame.stHeader.uType;
    if (uType == wire::MSG_PLAYBACK_END) {
        wire::PlaybackEnd end;
        if (wire::DecodePayload(frame.vecPayload.data(), frame.vecPayload.size(), end) != wire::WIRE_OK) {
            return;
        }
        std::shared_ptr<CPlaybackStream> p = Playback();
        // An end with id 0 or with another stream's id is ignored.
        if (p && end.uStreamId != 0 && p->StreamId() == end.uStreamId) {
            p->PushEnd(end.iReason);
        }
        return;
    }
    wire::MediaFrameView view;
    if (wire::DecodePayload(frame.vecPayload.data(), frame.vecPayload.size(), view) != wire::WIRE_OK ||
        view.uStreamId == 0) {
        return;
    }
    CMediaItem item;
    item.stInfo = view.stInfo;
    // An offset rather than a pointer is kept, because the payload vector moves into the item
    // below and the offset does not depend on where the buffer lives.
    item.nOffset = static_cast<size_t>(view.pData - frame.vecPayload.data());
    item.nSize = view.nSize;
    item.llArrivalNs = _now_ns();
    if (uType == wire::MSG_PLAYBACK_FRAME) {
        // For playback, the frame's own type field decides video or sound; for live, the message
        // type decides.
        item.iKind = view.stInfo.iFrameType == WIRE_FRAME_VIDEO ? CMediaItem::kVideo : CMediaItem::kAudio;
        std::shared_ptr<CPlaybackStream> p = Playback();
        if (p && p->StreamId() == view.uStreamId) {
            // The payload moves only after the ids match, so a dropped frame keeps its buffer
            // here.
            item.vecPayload = std::move(frame.vecPayload);
            p->Push(std::move(item));
            return;
        }
    } else {
        item.iKind = uType == wire::MSG_LIVE_VIDEO_FRAME ? CMediaItem::kVideo : CMediaItem::kAudio;
        std::shared_ptr<CLiveStream> p = Live();
        if (p && p->StreamId() == view.uStreamId) {
            item.vecPayload = std::move(frame.vecPayload);
            p->Push(std::move(item));
            return;
        }
    }
    // Logged on the 1st, 501st, 1001st drop, and so on.
    if (m_llDropped++ % 500 == 0) {
        LibLog(LOG_DETAIL, "%s of stream %u: no such stream on this login (stopped or replaced); dropped",
               wire::MessageName(uType), view.uStreamId);
    }
}

void CLoginMedia::OnConnectionLost()
{
    std::shared_ptr<CLiveStream> pLive = Live();
    std::shared_ptr<CPlaybackStream> pPlayback = Playback();
    if (pLive) {
        pLive->OnConnectionLost();
    }
    // A playback without a stream id yet gets no end pushed here.
    if (pPlayback && pPlayback->StreamId() != 0) {
        pPlayback->PushEnd(SDK_ERR_CONN_BROKEN);
    }
}

// ---- Streams

std::shared_ptr<CLiveStream> CLoginMedia::Live() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pLive;
}

std::shared_ptr<CLiveStream> CLoginMedia::TakeLive()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The move leaves m_pLive empty, so later pushes find no live stream.
    return std::move(m_pLive);
}

std::shared_ptr<CLiveStream> CLoginMedia::SetLive(std::shared_ptr<CLiveStream> pStream)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::shared_ptr<CLiveStream> pOld = std::move(m_pLive);
    m_pLive = std::move(pStream);
    return pOld;
}

bool CLoginMedia::TakeLiveIf(const std::shared_ptr<CLiveStream>& pStream)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Compare-and-clear: a caller removes only the stream it holds, so a newer stream set
    // meanwhile stays in place.
    if (m_pLive != pStream) {
        return false;
    }
    m_pLive.reset();
    return true;
}

std::shared_ptr<CPlaybackStream> CLoginMedia::Playback() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pPlayback;
}

std::shared_ptr<CPlaybackStream> CLoginMedia::TakePlayback()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return std::move(m_pPlayback);
}

std::shared_ptr<CPlaybackStream> CLoginMedia::SetPlayback(std::shared_ptr<CPlaybackStream> pStream)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::shared_ptr<CPlaybackStream> pOld = std::move(m_pPlayback);
    m_pPlayback = std::move(pStream);
    return pOld;
}

bool CLoginMedia::TakePlaybackIf(const std::shared_ptr<CPlaybackStream>& pStream)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pPlayback != pStream) {
        return false;
    }
    m_pPlayback.reset();
    return true;
}

void CLoginMedia::Shutdown()
{
    // Both streams are taken out under the lock and stopped outside it, so a slow Stop does not
    // block OnPush, which takes m_lock for every frame.
    std::shared_ptr<CLiveStream> pLive = TakeLive();
    std::shared_ptr<CPlaybackStream> pPlayback = TakePlayback();
    if (pLive) {
        pLive->Stop();
    }
    if (pPlayback) {
        pPlayback->Stop();
    }
    // The sound and record flags are cleared, so a later stream on this login starts with both
    // off.
    m_pSoundOpen->store(false);
    m_bRecordRequested.store(false);
}

}  // namespace vadev
