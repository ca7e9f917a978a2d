/*
 * Runs one logged-in camera connection. Activate hands the socket to a strand, where reads feed a
 * frame reader; answers complete the waiters that Call registered in m_pending, and pushes go to
 * the watched-value mask, the upgrade callback or the login's media. A send starts on the caller's
 * thread under m_writeLock, and whatever the socket does not take at once goes to a queue that the
 * strand drains with async_write. m_eState leaves kActive either through _break, which acts once
 * and not after Close, or through Close; both fail the waiting calls, but only a break of an
 * active login calls the broken handler. _shutdown_io ends reading, writing and both timers
 * together.
 */
#include "Connection.h"

#include <asio/bind_executor.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "AnswerCheck.h"
#include "LibLog.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/ResultCodes.h"

namespace vadev {

namespace {

// A camera that stops reading while we keep queueing is as good as gone.
constexpr size_t kMaxQueuedBytes = 16u * 1024u * 1024u;
// How long a logout waits for its LOGOUT frame to leave before the socket is closed anyway.
constexpr auto kLogoutFlush = std::chrono::milliseconds(500);

// Keep-alive and logout requests go out with an id from NextId and no waiter, so their answers
// always find none; for these two types that is expected and is not logged.
bool _is_quiet_answer(uint16_t uType)
{
    return uType == wire::MSG_KEEPALIVE || uType == wire::MSG_LOGOUT;
}

}  // namespace

const char* StateName(CConnection::State eState)
{
    switch (eState) {
    case CConnection::State::kNew: return "new";
    case CConnection::State::kActive: return "active";
    case CConnection::State::kBroken: return "broken";
    case CConnection::State::kClosed: return "closed";
    }
    return "?";
}

// The socket and both timers run on the strand, so their handlers never run at the same time as
// each other or as other strand work.
CConnection::CConnection(asio::io_context& io, asio::io_context& callbacks, std::string strIp, uint16_t wPort,
                         int iChannel)
    : m_strIp(std::move(strIp)),
      m_wPort(wPort),
      m_iChannel(iChannel),
      m_strand(asio::make_strand(io)),
      m_callbacks(callbacks.get_executor()),
      m_socket(m_strand),
      m_timerKeepAlive(m_strand),
      m_timerClose(m_strand),
      m_pMedia(std::make_shared<CLoginMedia>())
{
}

CConnection::~CConnection() = default;

wire::Nonce CConnection::LoginNonce() const
{
    std::lock_guard<std::mutex> lock(m_nonceLock);
    return m_nonce;
}

void CConnection::DetachCallbacks()
{
    m_slotRealData.Set(nullptr, nullptr);
    m_slotPlayback.Set(nullptr, nullptr);
    m_slotUpgrade.Set(nullptr, nullptr);
}

// Only the caller whose compare-exchange turns false into true gets true. Later callers get false
// until EndJob stores false again.
bool CConnection::TryStartJob()
{
    bool bExpected = false;
    return m_bJobRunning.compare_exchange_strong(bExpected, true);
}

void CConnection::EndJob()
{
    m_bJobRunning.store(false);
}

// ---- Start

void CConnection::SetFixedIdentity(const wire::LoginIdentity& identity)
{
    // Not locked: FixedIdentity reads these fields without a lock, which relies on them being
    // written before Activate and not afterwards.
    m_fixedIdentity = identity;
    m_bFixedIdentity = true;
}

void CConnection::SetWatchedValues(const wire::WatchedValues& values)
{
    std::lock_guard<std::mutex> lock(m_watchLock);
    m_watched = values;
    // All bits are marked current; only ForgetWatched clears them, and only this method sets them
    // again.
    m_uWatchedValid = wire::WATCHED_ALL;
}

bool CConnection::CopyWatched(uint32_t uWhich, wire::WatchedValues& values) const
{
    std::lock_guard<std::mutex> lock(m_watchLock);
    // An empty request is refused. Example: with valid bits 0b101, asking for 0b011 gives 0b001,
    // which differs from 0b011, so the result is false.
    if (uWhich == 0 || (m_uWatchedValid & uWhich) != uWhich) {
        return false;
    }
    values = m_watched;
    return true;
}

void CConnection::ForgetWatched(uint32_t uMask)
{
    std::lock_guard<std::mutex> lock(m_watchLock);
    m_uWatchedValid &= ~uMask;
}

bool CConnection::Activate(int iFd, std::vector<uint8_t> vecUnread, int iLoginId, const wire::Nonce& nonce,
                           uint32_t uKeepAliveMs, uint32_t uLossMs, BrokenHandler onBroken)
{
    std::error_code ec;
    // The descriptor now belongs to the connection: on failure it is closed here, and the caller
    // must not use it again.
    m_socket.assign(asio::ip::tcp::v4(), iFd, ec);
    if (ec) {
        LibLog(LOG_WARN, "login %d %s:%u: the logged-in socket can not be taken over: %s", iLoginId, m_strIp.c_str(),
               m_wPort, ec.message().c_str());
        ::close(iFd);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_nonceLock);
        m_nonce = nonce;
    }
    {
        std::lock_guard<std::mutex> lock(m_writeLock);
        // The descriptor is published under the write lock because _send reads it from any thread.
        m_iFd = iFd;
    }
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_iLoginId.store(iLoginId);
        m_onBroken = std::move(onBroken);
        m_eState.store(State::kActive);
    }
    std::weak_ptr<CConnection> wSelf = weak_from_this();
    // The resume function holds only a weak pointer, so storing it does not keep the connection
    // alive; once the connection is gone it does nothing.
    m_pMedia->Flow()->SetResume([wSelf] {
        if (auto p = wSelf.lock()) {
            p->ResumeReading();
        }
    });
    auto self = shared_from_this();
    // Strand-only fields are set on the strand. The bytes read beyond the login answer are framed
    // first; _on_bytes starts the next read itself, so only the empty case calls _read_on here.
    asio::post(m_strand, [self, uKeepAliveMs, uLossMs, vecUnread = std::move(vecUnread)] {
        self->m_uKeepAliveMs = uKeepAliveMs;
        self->m_uLossMs = uLossMs;
        self->m_tLastHeard = Clock::now();
        self->_arm_keepalive();
        if (!vecUnread.empty()) {
            self->_on_bytes(vecUnread.data(), vecUnread.size());
        } else {
            self->_read_on();
        }
    });
    return true;
}

// ---- Calls

int CConnection::CallableResult() const
{
    // kNew and kClosed both refuse calls with SDK_ERR_NO_LOGIN.
    switch (m_eState.load()) {
    case State::kActive: return 0;
    case State::kBroken: return SDK_ERR_CONN_BROKEN;
    default: return SDK_ERR_NO_LOGIN;
    }
}

int CConnection::Call(uint16_t uType, const std::vector<uint8_t>& vecPayload, Clock::time_point deadline,
                      wire::CFrame& answer)
{
    if (const int iRefused = CallableResult()) {
        return iRefused;
    }
    auto pWaiter = std::make_shared<CWaiter>(uType);
    // An id of 0 means no waiter was registered; the state then chooses the error the caller sees.
    const uint32_t uId = m_pending.Add(pWaiter);
    if (uId == 0) {
        return m_eState.load() == State::kClosed ? SDK_ERR_NO_LOGIN : SDK_ERR_CONN_BROKEN;
    }
    std::vector<uint8_t> vecBytes;
    // A request that does not encode drops its waiter again, so nothing stays in m_pending.
    if (wire::EncodeFrame(wire::MakeRequestHeader(uType, uId), vecPayload.data(), vecPayload.size(), vecBytes) !=
        wire::WIRE_OK) {
        m_pending.Remove(uId);
        return SDK_ERR_ARGUMENT;
    }
    if (LogEnabled(LOG_TRACE)) {
        LibLog(LOG_TRACE, "login %d: -> %s #%u (%zu bytes)", LoginId(), wire::MessageName(uType), uId,
               vecPayload.size());
    }
    // Depending on the queue, this may write the whole frame on the caller's thread before
    // returning.
    _send(std::move(vecBytes));

    // After a time-out the waiter is removed, so an answer that arrives later finds none in
    // _on_answer and is dropped.
    if (!pWaiter->WaitUntil(deadline)) {
        m_pending.Remove(uId);
        LibLog(LOG_INFO, "login %d %s:%u: %s #%u got no answer within the time-out", LoginId(), m_strIp.c_str(),
               m_wPort, wire::MessageName(uType), uId);
        return SDK_ERR_TIMEOUT;
    }
    // A non-zero result comes from the answer check or from FailAll on a break or close; the frame
    // is taken only on success.
    const int iResult = pWaiter->Result();
    if (iResult == 0) {
        answer = pWaiter->TakeFrame();
    }
    return iResult;
}

// kClosed is stored before the waiters fail, so a concurrent Call is refused and a later _break
// returns without reporting anything. LOGOUT is sent only when the login was active.
void CConnection::Close(bool bSayLogout)
{
    State eWas = State::kClosed;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        eWas = m_eState.load();
        m_eState.store(State::kClosed);
    }
    m_pending.FailAll(SDK_ERR_NO_LOGIN);
    const bool bSay = bSayLogout && eWas == State::kActive;
    auto self = shared_from_this();
    asio::post(m_strand, [self, bSay] {
        // A closed socket means a break or an earlier close already shut everything down.
        if (!self->m_socket.is_open()) {
            return;
        }
        if (!bSay) {
            self->_shutdown_io();
            return;
        }
        self->_close_after_logout();
    });
}

// ---- Strand

void CConnection::_close_after_logout()
{
    std::vector<uint8_t> vecBytes;
    // The LOGOUT frame gets a fresh id but no waiter; its answer is dropped without logging by
    // _is_quiet_answer.
    wire::EncodeFrame(wire::MakeRequestHeader(wire::MSG_LOGOUT, m_pending.NextId()), nullptr, 0, vecBytes);
    m_timerKeepAlive.cancel();
    {
        std::lock_guard<std::mutex> lock(m_writeLock);
        // Set before sending: if the frame has to be queued, _write_queued closes the socket as
        // soon as the queue has drained.
        m_bCloseAfterWrite = true;
    }
    _send(std::move(vecBytes));
    bool bLeft = false;
    {
        std::lock_guard<std::mutex> lock(m_writeLock);
        bLeft = !m_bWriting;
    }
    // Not writing means the frame left at once, or the descriptor was already gone, so the socket
    // closes now. Otherwise the timer caps the wait at 500 ms, and an earlier close cancels it, so
    // its handler gets an error and does nothing.
    if (bLeft) {
        _shutdown_io();
        return;
    }
    auto self = shared_from_this();
    m_timerClose.expires_after(kLogoutFlush);
    m_timerClose.async_wait([self](const std::error_code& ec) {
        if (!ec) {
            self->_shutdown_io();
        }
    });
}

void CConnection::_start_read()
{
    auto self = shared_from_this();
    // One read at a time into the 64 KiB buffer; the handler runs on the strand because the socket
    // belongs to it.
    m_socket.async_read_some(asio::buffer(m_abyRead),
                             [self](const std::error_code& ec, size_t nBytes) { self->_on_read(ec, nBytes); });
}

void CConnection::_on_read(const std::error_code& ec, size_t nBytes)
{
    // An error after Close was caused by Close's own shutdown: everything is shut down and no
    // break is reported.
    if (ec) {
        if (m_eState.load() == State::kClosed) {
            _shutdown_io();
            return;
        }
        if (ec == asio::error::eof) {
            _break("closed by the camera");
        } else {
            const std::string strWhy = "read failed: " + ec.message();
            _break(strWhy.c_str());
        }
        return;
    }
    _on_bytes(m_abyRead.data(), nBytes);
}

void CConnection::_on_bytes(const uint8_t* pData, size_t nBytes)
{
    m_tLastHeard = Clock::now();
    // Any bytes count as hearing from the camera, even a partial frame. FeedAll calls _on_frame
    // for each complete frame.
    const int iWire = m_reader.FeedAll(pData, nBytes, [this](wire::CFrame&& frame) { _on_frame(std::move(frame)); });
    if (iWire != wire::WIRE_OK) {
        LibLog(LOG_WARN, "login %d %s:%u: the camera sent bytes that are not frames (%s); dropping the connection",
               LoginId(), m_strIp.c_str(), m_wPort, wire::WireErrorText(iWire));
        _break("garbage from the camera");
        return;
    }
    // The next read is started only after every frame of this chunk has been handled, so reads
    // never overlap.
    _read_on();
}

void CConnection::_read_on()
{
    // Once the login is broken or closed, no further read is started.
    if (m_eState.load() != State::kActive || !m_socket.is_open()) {
        return;
    }
    // While the media queues are full, no read stays pending, so the camera's bytes wait in the
    // socket. ResumeReading starts reading again.
    if (m_pMedia->Flow()->PauseReading()) {
        m_bReadPaused = true;  // a stream thread resumes it once it caught up
        return;
    }
    _start_read();
}

void CConnection::ResumeReading()
{
    auto self = shared_from_this();
    // m_bReadPaused belongs to the strand, hence the post. The check keeps a resume that arrives
    // when nothing is paused from starting a second read.
    asio::post(m_strand, [self] {
        if (self->m_bReadPaused) {
            self->m_bReadPaused = false;
            self->_read_on();
        }
    });
}

void CConnection::_on_frame(wire::CFrame&& frame)
{
    // A break in the middle of a chunk stops the chunk's remaining frames here.
    if (m_eState.load() != State::kActive) {
        return;
    }
    if (frame.stHeader.IsAnswer()) {
        _on_answer(std::move(frame));
    } else if (frame.stHeader.IsPush()) {
        _on_push(std::move(frame));
    } else {
        LibLog(LOG_DETAIL, "login %d: the camera sent a request (%s), ignored", LoginId(),
               wire::MessageName(frame.stHeader.uType));
    }
}

void CConnection::_on_answer(wire::CFrame&& frame)
{
    const wire::CFrameHeader& h = frame.stHeader;
    // Take removes the waiter, so each answer completes at most one call, and a duplicate answer
    // finds nothing.
    std::shared_ptr<CWaiter> pWaiter = m_pending.Take(h.uRequestId);
    if (!pWaiter) {
        if (!_is_quiet_answer(h.uType)) {
            LibLog(LOG_DETAIL, "login %d: answer %s #%u came after its time-out or was never asked for; dropped",
                   LoginId(), wire::MessageName(h.uType), h.uRequestId);
        }
        return;
    }
    if (LogEnabled(LOG_TRACE)) {
        LibLog(LOG_TRACE, "login %d: <- %s #%u result %d (%u bytes)", LoginId(), wire::MessageName(h.uType),
               h.uRequestId, h.iResult, h.uPayloadSize);
    }
    char szWho[32];
    std::snprintf(szWho, sizeof(szWho), "login %d", LoginId());
    // The answer is checked against the type of the request the waiter sent. A failed check
    // completes the call with that error and an empty frame.
    const int iCheck = CheckAnswer(frame, pWaiter->Type(), szWho);
    if (iCheck != 0) {
        pWaiter->Complete(iCheck, wire::CFrame{});
        return;
    }
    if (h.uType == wire::MSG_LIVE_START || h.uType == wire::MSG_PLAYBACK_START) {
        // The stream's frames follow right behind this answer: its id must be known first.
        m_pMedia->OnStartAnswer(frame);
    }
    pWaiter->Complete(0, std::move(frame));
}

void CConnection::_on_push(wire::CFrame&& frame)
{
    const uint16_t uType = frame.stHeader.uType;
    // The payload is checked once here, so the decodes in the cases below do not check their
    // results again.
    const int iCheck = wire::CheckFramePayload(frame);
    if (iCheck != wire::WIRE_OK) {
        LibLog(LOG_WARN, "login %d: push %s (%u bytes) does not decode: %s; ignored", LoginId(),
               wire::MessageName(uType), frame.stHeader.uPayloadSize, wire::WireErrorText(iCheck));
        return;
    }
    switch (uType) {
    case wire::MSG_VALUES_CHANGED: {
        wire::ValuesChanged changed;
        wire::DecodePayload(frame.vecPayload.data(), frame.vecPayload.size(), changed);
        LibLog(LOG_DETAIL, "login %d: the camera announced changed values (0x%x)", LoginId(), changed.uMask);
        // The camera's mask clears only the named bits; other watched values stay current.
        ForgetWatched(changed.uMask);
        break;
    }
    case wire::MSG_UPGRADE_PROGRESS:
        _on_upgrade_progress(frame);
        break;
    case wire::MSG_LIVE_VIDEO_FRAME:
    case wire::MSG_LIVE_AUDIO_FRAME:
    case wire::MSG_PLAYBACK_FRAME:
    case wire::MSG_PLAYBACK_END:
        if (m_eState.load() == State::kActive) {
            m_pMedia->OnPush(std::move(frame));
        }
        break;
    default:
        LibLog(LOG_DETAIL, "login %d: unexpected push %s, ignored", LoginId(), wire::MessageName(uType));
        break;
    }
}

void CConnection::_on_upgrade_progress(const wire::CFrame& frame)
{
    UpgradeProgress stProgress{};
    if (wire::DecodePayload(frame.vecPayload.data(), frame.vecPayload.size(), stProgress) != wire::WIRE_OK) {
        return;
    }
    LibLog(LOG_INFO, "login %d: upgrade progress %d", LoginId(), stProgress.iCode);
    auto self = shared_from_this();
    // The progress is copied into the task and the callback runs on the callbacks' executor, off
    // the strand. The extra zeroed byte NUL-terminates a text field that fills its array.
    asio::post(m_callbacks, [self, stProgress] {
        char szText[sizeof(stProgress.szText) + 1] = {};
        std::memcpy(szText, stProgress.szText, sizeof(stProgress.szText));
        self->m_slotUpgrade.Invoke(self->LoginId(), static_cast<int>(stProgress.iCode),
                                   static_cast<const char*>(szText));
    });
}

void CConnection::_send(std::vector<uint8_t>&& vecBytes)
{
    // The lock is held across the send, so _shutdown_io can neither close the descriptor nor reset
    // it to -1 during the send. With no descriptor, the bytes are dropped.
    std::unique_lock<std::mutex> lock(m_writeLock);
    if (m_iFd < 0) {
        return;
    }
    if (m_bWriting) {
        // Queued bytes are appended behind earlier ones to keep frames in order. Example: 15 MiB
        // already queued plus a 2 MiB frame exceeds 16 MiB, so the connection breaks instead.
        if (m_vecOut.size() + vecBytes.size() > kMaxQueuedBytes) {
            lock.unlock();
            _post_break("the camera does not take what we send");
            return;
        }
        m_vecOut.insert(m_vecOut.end(), vecBytes.begin(), vecBytes.end());
        return;
    }
    size_t nSent = 0;
    while (nSent < vecBytes.size()) {
        const ssize_t n =
            ::send(m_iFd, vecBytes.data() + nSent, vecBytes.size() - nSent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            nSent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;  // the socket is full: the strand writes the rest when it can
        } else {
            const int iError = errno;
            lock.unlock();
            _post_break(std::string("write failed: ") + std::strerror(iError));
            return;
        }
    }
    if (nSent == vecBytes.size()) {
        return;
    }
    // Only the unsent tail is queued. m_bWriting makes every later send queue behind it until the
    // strand has drained the queue.
    m_vecOut.assign(vecBytes.begin() + static_cast<std::ptrdiff_t>(nSent), vecBytes.end());
    m_bWriting = true;
    lock.unlock();
    auto self = shared_from_this();
    asio::post(m_strand, [self] { self->_write_queued(); });
}

void CConnection::_post_break(std::string strWhy)
{
    auto self = shared_from_this();
    // _break touches strand-only state, so a break found on a caller's thread is carried out on
    // the strand.
    asio::post(m_strand, [self, strWhy = std::move(strWhy)] { self->_break(strWhy.c_str()); });
}

void CConnection::_write_queued()
{
    bool bClose = false;
    {
        std::lock_guard<std::mutex> lock(m_writeLock);
        if (m_iFd < 0) {
            return;
        }
        // Everything queued so far becomes one write. An empty queue ends the writing phase, and a
        // pending logout then closes the socket.
        m_vecFlight.swap(m_vecOut);
        m_vecOut.clear();
        if (m_vecFlight.empty()) {
            m_bWriting = false;
            bClose = m_bCloseAfterWrite;
        }
    }
    if (bClose) {
        _shutdown_io();
        return;
    }
    if (m_vecFlight.empty()) {
        return;
    }
    auto self = shared_from_this();
    // m_vecFlight is a strand-only member, so the buffer stays alive until the write completes.
    asio::async_write(m_socket, asio::buffer(m_vecFlight),
                      [self](const std::error_code& ec, size_t /*nBytes*/) { self->_on_written(ec); });
}

void CConnection::_on_written(const std::error_code& ec)
{
    m_vecFlight.clear();
    if (ec) {
        if (m_eState.load() == State::kClosed) {
            _shutdown_io();
        } else {
            const std::string strWhy = "write failed: " + ec.message();
            _break(strWhy.c_str());
        }
        return;
    }
    // After a successful write, any bytes queued meanwhile are written next; the loop ends when
    // the queue is empty.
    _write_queued();
}

void CConnection::_arm_keepalive()
{
    auto self = shared_from_this();
    m_timerKeepAlive.expires_after(std::chrono::milliseconds(m_uKeepAliveMs));
    m_timerKeepAlive.async_wait([self](const std::error_code& ec) {
        if (!ec && self->m_eState.load() == State::kActive) {
            self->_on_keepalive();
        }
    });
}

void CConnection::_on_keepalive()
{
    if (m_bReadPaused) {
        m_tLastHeard = Clock::now();  // the camera's bytes wait for us, not the other way round
    }
    const auto silence = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_tLastHeard);
    // Example: with a loss period of 10000 ms and nothing heard for 12000 ms, the login breaks
    // with "nothing heard for 12000 ms".
    if (silence.count() > static_cast<long long>(m_uLossMs)) {
        const std::string strWhy = "nothing heard for " + std::to_string(silence.count()) + " ms";
        _break(strWhy.c_str());
        return;
    }
    std::vector<uint8_t> vecBytes;
    // The keep-alive gets a fresh id but no waiter. Its answer only refreshes m_tLastHeard through
    // _on_bytes.
    wire::EncodeFrame(wire::MakeRequestHeader(wire::MSG_KEEPALIVE, m_pending.NextId()), nullptr, 0, vecBytes);
    _send(std::move(vecBytes));
    _arm_keepalive();
}

void CConnection::_break(const char* pszWhy)
{
    State eWas = State::kNew;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        eWas = m_eState.load();
        // Only the first break of a new or active connection acts; later breaks, and breaks after
        // Close, return here.
        if (eWas == State::kBroken || eWas == State::kClosed) {
            return;
        }
        m_eState.store(State::kBroken);
    }
    // Order: I/O stops first, then the waiting calls fail, the media learns of the loss, and last
    // the broken handler runs on the strand, only for a login that was active.
    _shutdown_io();
    m_pending.FailAll(SDK_ERR_CONN_BROKEN);
    m_pMedia->OnConnectionLost();
    const int iLevel = eWas == State::kActive ? LOG_WARN : LOG_INFO;
    LibLog(iLevel, "login %d %s:%u channel %d broken while %s: %s", LoginId(), m_strIp.c_str(), m_wPort, m_iChannel,
           StateName(eWas), pszWhy);
    if (eWas == State::kActive && m_onBroken) {
        m_onBroken(shared_from_this());
    }
}

void CConnection::_shutdown_io()
{
    std::error_code ignored;
    m_timerKeepAlive.cancel();
    m_timerClose.cancel();
    std::lock_guard<std::mutex> lock(m_writeLock);
    // With the descriptor reset under the write lock, sends from caller threads stop before the
    // socket closes. Clearing the queue and flags makes a later _write_queued return at once.
    m_iFd = -1;
    if (m_socket.is_open()) {
        m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        m_socket.close(ignored);
    }
    m_vecOut.clear();
    m_bWriting = false;
    m_bCloseAfterWrite = false;
}

}  // namespace vadev
