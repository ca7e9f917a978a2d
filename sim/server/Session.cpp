/*
 * Drives one TCP connection through reading, framing, checking, dispatching, answering and
 * writing, with every step on the socket's executor (a strand as the camera accepts it). Bytes
 * arrive in a 64 KiB buffer and go to the frame reader. Each complete frame is checked for
 * direction, known type, transport, payload, login, injected failure and injected delay before its
 * command handler runs. Answers and pushes are encoded into m_vecOut, and one async_write at a
 * time sends them from m_vecSending. Work deferred by a handler runs once both buffers are empty.
 * Every callback holds a shared_ptr to the session, and _close_now is the one place a connection
 * is torn down.
 */
#include "server/Session.h"

#include <algorithm>

#include "media/Playback.h"
#include "server/Log.h"
#include "server/SimCamera.h"
#include "wire/Errors.h"
#include "wire/Messages.h"
#include "wire/ResultCodes.h"

namespace camsim {

// The idle timer shares the socket's executor, so its handler runs on the same strand as reads and
// writes. m_tLastRx starts now, so idleness is measured from construction until the first byte.
CSession::CSession(std::shared_ptr<CSimCamera> pCam, asio::ip::tcp::socket socket, uint32_t uId, uint32_t uIdleMs)
    : m_pCam(std::move(pCam)),
      m_socket(std::move(socket)),
      m_idleTimer(m_socket.get_executor()),
      m_uId(uId),
      m_uIdleMs(uIdleMs)
{
    asio::error_code ec;
    const auto ep = m_socket.remote_endpoint(ec);
    // The peer text is computed once here; it is "?" when remote_endpoint fails, e.g. for a socket
    // the peer already dropped.
    m_strPeer = ec ? std::string("?") : ep.address().to_string() + ":" + std::to_string(ep.port());
    m_tLastRx = std::chrono::steady_clock::now();
}

CSession::~CSession() = default;

std::string CSession::_tag() const
{
    return m_pCam->Tag() + " session " + std::to_string(m_uId) + " (" + m_strPeer + ")";
}

void CSession::Start()
{
    // Posted so setup runs on the strand whatever thread calls Start. shared_from_this requires
    // the session to be owned by a shared_ptr already. A failure to set no_delay is ignored.
    asio::post(m_socket.get_executor(), [self = shared_from_this()] {
        asio::error_code ec;
        self->m_socket.set_option(asio::ip::tcp::no_delay(true), ec);
        self->_read();
        self->_arm_idle();
    });
}

void CSession::Close(bool bReset, std::string strReason)
{
    // Later calls are harmless: _close_now returns at once once m_bClosed is set.
    asio::post(m_socket.get_executor(), [self = shared_from_this(), bReset, strReason = std::move(strReason)] {
        self->_close_now(bReset, strReason);
    });
}

void CSession::Push(uint16_t uType, std::vector<uint8_t> vecPayload)
{
    PushIf(uType, std::move(vecPayload), nullptr);
}

void CSession::PushIf(uint16_t uType, std::vector<uint8_t> vecPayload, PushCheck fnCheck)
{
    // Backlog rises at once on the caller's thread, so producers see it before the posted work
    // runs. The lambda takes the estimate back off, and _queue adds the actual encoded size, which
    // leaves Backlog when the write completes. Example: a 1000-byte payload adds 1000 plus the
    // header size now, removes the same amount on the strand, then adds the encoded length until
    // it is written.
    const size_t nBytes = vecPayload.size() + wire::kFrameHeaderSize;
    m_nBacklog += nBytes;
    asio::post(m_socket.get_executor(),
               [self = shared_from_this(), uType, vec = std::move(vecPayload), fn = std::move(fnCheck), nBytes]() mutable {
                   self->m_nBacklog -= nBytes;
                   // The check runs on the strand with the login as it is now, and the mutable
                   // lambda lets it edit vec before encoding. Frames for a closed or silent
                   // session are dropped without a trace.
                   if (self->m_bClosed || self->m_pCam->IsSilent() || (fn && !fn(self->m_login, vec))) {
                       return;
                   }
                   self->_queue(wire::MakePushHeader(uType), vec);
                   self->_write();
               });
}

void CSession::NoteLogin(bool bLoggedIn, int32_t iChannel)
{
    // Stored in atomics so other threads (the camera's channel reset, LoginCount) can read them.
    // The channel is -1 whenever the session is not logged in.
    m_bLoggedIn = bLoggedIn;
    m_iChannel = bLoggedIn ? iChannel : -1;
}

void CSession::_read()
{
    if (m_bClosed) {
        return;
    }
    m_socket.async_read_some(asio::buffer(m_abyRead),
                             [self = shared_from_this()](const asio::error_code& ec, size_t n) { self->_on_read(ec, n); });
}

void CSession::_on_read(const asio::error_code& ec, size_t nBytes)
{
    if (m_bClosed) {
        return;
    }
    if (ec) {
        // EOF and reset are normal ends, reported differently when a partial frame was pending.
        // operation_aborted comes from the session's own close and is ignored.
        if (ec == asio::error::eof || ec == asio::error::connection_reset) {
            const size_t nPending = m_reader.Pending();
            if (nPending > 0) {
                _close_now(false, "peer closed in the middle of a frame (" + std::to_string(nPending) + " bytes read)");
            } else {
                _close_now(false, "closed by the peer");
            }
        } else if (ec != asio::error::operation_aborted) {
            _close_now(false, "read failed: " + ec.message());
        }
        return;
    }
    m_tLastRx = std::chrono::steady_clock::now();
    const uint8_t* p = m_abyRead.data();
    size_t n = nBytes;
    // Each Feed consumes nUsed bytes, and a completed frame is handled before more bytes are fed.
    // If a handler closes the session, the rest of the buffer is discarded.
    while (n > 0 && !m_bClosed) {
        size_t nUsed = 0;
        const int r = m_reader.Feed(p, n, &nUsed);
        if (r != wire::WIRE_OK) {
            // A malformed frame ends the connection with a reset (RST), not a FIN.
            _close_now(true, std::string("bad frame from the peer: ") + wire::WireErrorText(r));
            return;
        }
        p += nUsed;
        n -= nUsed;
        if (m_reader.HasFrame()) {
            _on_frame(m_reader.TakeFrame());
        }
    }
    if (m_bClosed) {
        return;
    }
    // Back pressure: reading is not re-armed while more than kReadPauseBytes of output waits, and
    // _on_write resumes it. A peer that sends requests without reading answers stalls here instead
    // of growing the buffer.
    if (m_vecOut.size() + m_vecSending.size() > kReadPauseBytes) {
        m_bReadPaused = true;  // resumes when the output drains
    } else {
        _read();
    }
}

void CSession::_on_frame(wire::CFrame&& frame)
{
    // A silent camera answers nothing, but the bytes were still read and m_tLastRx still advanced.
    if (m_pCam->IsSilent()) {
        return;
    }
    const wire::CFrameHeader& h = frame.stHeader;
    // Answers and pushes sent by the client get no reply at all, only a log line.
    if (h.IsAnswer() || h.IsPush()) {
        Logf(LOG_WARN, "%s: ignored a %s frame the camera never asked for (type 0x%04X)", _tag().c_str(),
             h.IsAnswer() ? "answer" : "push", h.uType);
        return;
    }
    const wire::MessageInfo* pInfo = wire::FindMessage(h.uType);
    if (pInfo == nullptr) {
        Logf(LOG_INFO, "%s: unknown message type 0x%04X", _tag().c_str(), h.uType);
        _answer(h, wire::RESULT_UNKNOWN_TYPE, {});
        return;
    }
    if (pInfo->eTransport != wire::Transport::kTcp || pInfo->eDirection != wire::Direction::kRequest) {
        Logf(LOG_INFO, "%s: %s is no request on a login", _tag().c_str(), pInfo->pszName);
        _answer(h, wire::RESULT_BAD_REQUEST, {});
        return;
    }
    // The payload is checked before the login, so a malformed request gets RESULT_BAD_REQUEST even
    // from a session that is not logged in.
    const int iCheck = pInfo->pfnCheckRequest(frame.vecPayload.data(), frame.vecPayload.size());
    if (iCheck != wire::WIRE_OK) {
        Logf(LOG_INFO, "%s: %s payload refused (%s, %zu bytes)", _tag().c_str(), pInfo->pszName,
             wire::WireErrorText(iCheck), frame.vecPayload.size());
        _answer(h, wire::RESULT_BAD_REQUEST, {});
        return;
    }
    if (pInfo->bNeedsLogin && !m_login.bLoggedIn) {
        _answer(h, wire::RESULT_NOT_LOGGED_IN, {});
        return;
    }
    // An injected failure is answered at once and takes precedence over an injected delay for the
    // same type.
    const int32_t iFail = m_pCam->CommandFailure(h.uType);
    if (iFail != 0) {
        _answer(h, iFail, {});
        return;
    }
    const uint32_t uDelay = m_pCam->CommandDelayMs(h.uType);
    if (uDelay == 0) {
        _dispatch(frame);
        return;
    }
    // At most kMaxDelayed (256) requests wait at once; any more are answered RESULT_BUSY at once.
    if (m_setDelayTimers.size() >= kMaxDelayed) {
        _answer(h, wire::RESULT_BUSY, {});
        return;
    }
    // The timer and the frame live in shared_ptrs the handler owns. The set also holds the timer
    // so _close_now can cancel it. A cancelled wait drops the request with no answer.
    auto pTimer = std::make_shared<asio::steady_timer>(m_socket.get_executor(), std::chrono::milliseconds(uDelay));
    m_setDelayTimers.insert(pTimer);
    auto pFrame = std::make_shared<wire::CFrame>(std::move(frame));
    pTimer->async_wait([self = shared_from_this(), pTimer, pFrame](const asio::error_code& ec) {
        self->m_setDelayTimers.erase(pTimer);
        // Closing or going silent during the wait is checked again before the request runs.
        if (!ec && !self->m_bClosed && !self->m_pCam->IsSilent()) {
            self->_dispatch(*pFrame);
        }
    });
}

void CSession::_dispatch(const wire::CFrame& frame)
{
    const CommandHandler pfn = FindCommandHandler(frame.stHeader.uType);
    if (pfn == nullptr) {
        _answer(frame.stHeader, wire::RESULT_NOT_SUPPORTED, {});
        return;
    }
    // The context starts with an empty answer, no follow-up work and no close request; the handler
    // fills these in.
    CCommandContext ctx{*m_pCam, *this, m_login, {}, {}, false};
    const int32_t iResult = pfn(ctx, frame.vecPayload.data(), frame.vecPayload.size());
    // An answer payload is sent only with RESULT_OK; any other result carries an empty payload.
    _answer(frame.stHeader, iResult, iResult == wire::RESULT_OK ? ctx.vecAnswer : std::vector<uint8_t>{});
    // Follow-up work waits until all queued output, this answer included, has left the socket.
    if (ctx.fnAfterAnswer) {
        m_vecAfterFlush.push_back(std::move(ctx.fnAfterAnswer));
    }
    if (ctx.bCloseAfterAnswer) {
        m_bCloseAfterFlush = true;
    }
    // _answer has already called _write. This second call matters when nothing is left to send,
    // e.g. the answer was too big to encode: it then runs the follow-up work and the logout close
    // pushed just above.
    _write();
}

void CSession::_answer(const wire::CFrameHeader& request, int32_t iResult, const std::vector<uint8_t>& vecPayload)
{
    _queue(wire::MakeAnswerHeader(request, iResult), vecPayload);
    _write();
}

void CSession::_queue(const wire::CFrameHeader& header, const std::vector<uint8_t>& vecPayload)
{
    if (m_bClosed) {
        return;
    }
    // Encoding appends to m_vecOut, so the size difference is exactly this frame's encoded length.
    // A frame that fails to encode is logged and dropped, and the peer gets no answer for it.
    const size_t nBefore = m_vecOut.size();
    if (wire::EncodeFrame(header, vecPayload.data(), vecPayload.size(), m_vecOut) != wire::WIRE_OK) {
        Logf(LOG_ERROR, "%s: frame of type 0x%04X too big to send", _tag().c_str(), header.uType);
        return;
    }
    m_nBacklog += m_vecOut.size() - nBefore;
    // Only m_vecOut counts here, not the buffer already being written. Past 32 MiB the connection
    // is reset.
    if (m_vecOut.size() > kMaxPendingBytes) {
        _close_now(true, "peer does not read its data");
    }
}

void CSession::_write()
{
    if (m_bClosed || m_bWriting) {
        return;
    }
    // With nothing left to send, the follow-up work runs and then a requested close. Swapping
    // first lets callbacks queue new work without touching the vector being iterated.
    if (m_vecOut.empty()) {
        // Everything has left: run what waited for it.
        std::vector<std::function<void()>> vecAfter;
        vecAfter.swap(m_vecAfterFlush);
        for (auto& fn : vecAfter) {
            fn();
        }
        if (m_bCloseAfterFlush) {
            _close_now(false, "logged out");
        }
        return;
    }
    // The queued bytes move to m_vecSending. m_vecOut takes the former sending buffer, which
    // _on_write emptied, and clear keeps its capacity. New frames queue up there while this write
    // is in flight.
    m_vecSending.swap(m_vecOut);
    m_vecOut.clear();
    m_bWriting = true;
    asio::async_write(m_socket, asio::buffer(m_vecSending),
                      [self = shared_from_this()](const asio::error_code& ec, size_t) { self->_on_write(ec); });
}

void CSession::_on_write(const asio::error_code& ec)
{
    // The accounting is done even after a close, so Backlog returns to zero once the aborted write
    // completes.
    m_bWriting = false;
    m_nBacklog -= m_vecSending.size();
    m_vecSending.clear();
    if (m_bClosed) {
        return;
    }
    if (ec) {
        _close_now(false, "write failed: " + ec.message());
        return;
    }
    // Sends what queued during the write, or runs follow-up work when nothing did. Reading resumes
    // only once pending output is back at or below kReadPauseBytes.
    _write();
    if (m_bReadPaused && !m_bClosed && m_vecOut.size() + m_vecSending.size() <= kReadPauseBytes) {
        m_bReadPaused = false;
        _read();
    }
}

void CSession::_arm_idle()
{
    if (m_bClosed) {
        return;
    }
    // Ticks at most once a second and compares against the last receive time. Example: m_uIdleMs
    // 6000 ticks every 1000 ms and closes 6 to 7 s after the last byte; m_uIdleMs 500 ticks every
    // 500 ms.
    m_idleTimer.expires_after(std::chrono::milliseconds(std::min<uint32_t>(m_uIdleMs, 1000)));
    m_idleTimer.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (ec || self->m_bClosed) {
            return;
        }
        const auto idle = std::chrono::steady_clock::now() - self->m_tLastRx;
        // A silent camera never notices anything, not even an idle peer.
        if (!self->m_pCam->IsSilent() && idle > std::chrono::milliseconds(self->m_uIdleMs)) {
            self->_close_now(false, "nothing received for " + std::to_string(self->m_uIdleMs) + " ms");
            return;
        }
        self->_arm_idle();
    });
}

void CSession::_close_now(bool bReset, const std::string& strReason)
{
    // Runs only on the strand, and only once; every later caller returns here.
    if (m_bClosed) {
        return;
    }
    m_bClosed = true;
    // m_bClosedFlag is the atomic mirror that Closed() gives other threads; the camera prunes its
    // session list by it.
    m_bClosedFlag = true;
    m_bLoggedIn = false;
    m_iChannel = -1;
    Logf(LOG_INFO, "%s: closed: %s", _tag().c_str(), strReason.c_str());
    asio::error_code ec;
    m_idleTimer.cancel();
    // Cancelled delay timers run their handlers with an error; each handler erases its timer and
    // dispatches nothing.
    for (const auto& pTimer : m_setDelayTimers) {
        pTimer->cancel();
    }
    if (bReset) {
        // Linger on with a zero timeout makes close send an RST.
        m_socket.set_option(asio::socket_base::linger(true, 0), ec);
    }
    m_socket.close(ec);
    // Unsent output is discarded along with its Backlog share. m_vecSending is released by
    // _on_write when the aborted write completes.
    m_nBacklog -= m_vecOut.size();
    m_vecOut.clear();
    m_vecAfterFlush.clear();
    // A playback's thread ends here, on the strand, never inside the session's destructor.
    StopPlayback(m_login);
    // The camera drops this session's viewer entry and overlay, and an upgrade still receiving
    // through it.
    m_pCam->OnSessionClosed(m_uId);
}

}  // namespace camsim
