/*
 * A fake camera server on a loopback port drives the camera library tests. The constructor binds a
 * kernel-chosen port and starts an accept thread, which gives each connection a reader thread
 * (_serve) and a sender thread (_send_loop) sharing one CConn. The reader decodes frames; _handle
 * picks a test-installed handler or _default_reply, runs any one-shot hold, adds jitter, and
 * _answer queues encoded bytes with a due time that the sender honours. Camera-wide settings and
 * counters sit under m_lock, per-connection queue state under the connection's own lock. Breaks
 * are requested by setting iAction, which the reader polls every 10 ms before tearing the
 * connection down.
 */
#include "FakeCamera.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <stdexcept>

#include "wire/Constants.h"
#include "wire/FrameReader.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/ResultCodes.h"

namespace camtest {

using Clock = std::chrono::steady_clock;

// Held by shared_ptr in m_vecConns and by both of its threads, so it outlives whichever finishes
// last.
struct CFakeCamera::CConn {
    // Bytes still waiting in mapQueue; atomic so QueuedBytes can sum it without taking the
    // connection lock.
    std::atomic<size_t> nQueued{0};
    int iFd = -1;
    std::thread reader;
    std::thread sender;
    std::mutex lock;
    std::condition_variable cv;
    // A multimap because several chunks may share a due time; ordering by due time lets the sender
    // always take begin(), so jitter can reorder answers.
    std::multimap<Clock::time_point, std::vector<uint8_t>> mapQueue;  // due time -> bytes
    bool bClosed = false;
    // The reader checks this once per poll round; any nonzero value ends the connection.
    std::atomic<int> iAction{0};  // 1 reset, 2 close
    // A fixed seed makes each connection's jitter sequence repeatable.
    std::mt19937 rng{12345};
    // Reader-only login state
    wire::Nonce nonce{};
    std::string strUser;
    int32_t iChannel = 0;
    bool bHello = false;
    bool bLoggedIn = false;

    // Bytes queued after the connection closed are dropped silently; a delay of 0 makes them due
    // at once, and the notify happens after unlocking so the sender wakes to a free lock.
    void Queue(std::vector<uint8_t> vecBytes, int iDelayMs)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (bClosed) {
                return;
            }
            nQueued.fetch_add(vecBytes.size());
            mapQueue.emplace(Clock::now() + std::chrono::milliseconds(iDelayMs), std::move(vecBytes));
        }
        cv.notify_all();
    }
};

namespace {

std::vector<uint8_t> _text(const char* psz)
{
    std::vector<uint8_t> vec;
    // The second argument, 1 << 20 = 1048576, is passed as the text encoder's bound.
    wire::EncodeText(psz, 1u << 20, vec);
    return vec;
}

std::vector<uint8_t> _i32(int32_t i)
{
    std::vector<uint8_t> vec;
    wire::EncodeI32(i, vec);
    return vec;
}

}  // namespace

CFakeCamera::CFakeCamera()
{
    m_iListen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_iListen < 0) {
        throw std::runtime_error("fake camera: no socket");
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one was chosen.
    addr.sin_port = 0;
    socklen_t nLen = sizeof(addr);
    if (::bind(m_iListen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(m_iListen, 64) != 0 ||
        ::getsockname(m_iListen, reinterpret_cast<sockaddr*>(&addr), &nLen) != 0) {
        ::close(m_iListen);
        throw std::runtime_error("fake camera: can not listen");
    }
    m_wPort = ntohs(addr.sin_port);
    // The accept thread starts only after the port is known and the socket listens.
    m_acceptThread = std::thread([this] { _accept_loop(); });
}

// m_bStop is set first so a failing accept exits; StopListening joins the accept thread, so the
// snapshot below is complete. Every connection is then told to close (action 2) and its reader
// joined outside m_lock; each reader joins its own sender.
CFakeCamera::~CFakeCamera()
{
    m_bStop.store(true);
    StopListening();
    std::vector<std::shared_ptr<CConn>> vecConns;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        vecConns = m_vecConns;
    }
    for (auto& p : vecConns) {
        p->iAction.store(2);
    }
    for (auto& p : vecConns) {
        if (p->reader.joinable()) {
            p->reader.join();
        }
    }
}

// Swapping m_iListen to -1 under the lock makes a second call a no-op and tells the accept loop to
// stop; shutdown makes the blocked accept return, and the join comes before close so the
// descriptor is not closed while accept may still use it.
void CFakeCamera::StopListening()
{
    int iFd = -1;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        iFd = m_iListen;
        m_iListen = -1;
    }
    if (iFd >= 0) {
        ::shutdown(iFd, SHUT_RDWR);
        if (m_acceptThread.joinable()) {
            m_acceptThread.join();
        }
        ::close(iFd);
    }
}

void CFakeCamera::SetAccount(const std::string& strUser, const std::string& strPassword)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_strUser = strUser;
    m_strPassword = strPassword;
}

void CFakeCamera::SetHold(uint16_t uType, std::function<void()> fnHold)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_mapHolds[uType] = std::move(fnHold);
}

void CFakeCamera::SetIdentity(const wire::LoginIdentity& identity)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_identity = identity;
}

std::string CFakeCamera::Password() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_strPassword;
}

// Both values are sent to the client in every login answer from _default_reply.
void CFakeCamera::SetKeepAlive(uint32_t uPeriodMs, uint32_t uLossMs)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_uKeepAliveMs = uPeriodMs;
    m_uLossMs = uLossMs;
}

// A handler replaces the default reply for its type on every connection; _handle copies it out
// under the lock and calls it unlocked.
void CFakeCamera::SetHandler(uint16_t uType, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_mapHandlers[uType] = std::move(handler);
}

// Counts only framed answers built by _answer; raw and no-answer replies are not counted.
int CFakeCamera::Answered(uint16_t uType) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_mapAnswered.find(uType);
    return it == m_mapAnswered.end() ? 0 : it->second;
}

// Action 1 makes the reader discard queued bytes and close with a zero linger, which sends a reset
// instead of a FIN.
void CFakeCamera::ResetConnections()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& p : m_vecConns) {
        p->iAction.store(1);
    }
}

// Action 2 lets bytes already due go out, then shuts the socket down normally.
void CFakeCamera::CloseConnections()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& p : m_vecConns) {
        p->iAction.store(2);
    }
}

void CFakeCamera::SendToAll(const std::vector<uint8_t>& vecBytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& p : m_vecConns) {
        // Queued with no delay; a connection already closed drops the bytes.
        p->Queue(vecBytes, 0);
    }
}

size_t CFakeCamera::QueuedBytes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t n = 0;
    for (const auto& p : m_vecConns) {
        n += p->nQueued.load();
    }
    return n;
}

// Polls every 5 ms; the predicate is checked before the deadline, so one that becomes true just at
// the deadline still yields true.
bool CFakeCamera::WaitFor(const std::function<bool()>& pred, int iMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(iMs);
    while (!pred()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The listening descriptor is re-read under the lock each round so StopListening can end the loop;
// a failed accept ends it when stopping or no longer listening, and is otherwise retried.
void CFakeCamera::_accept_loop()
{
    for (;;) {
        int iListen = -1;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            iListen = m_iListen;
        }
        if (iListen < 0) {
            return;
        }
        const int iFd = ::accept(iListen, nullptr, nullptr);
        if (iFd < 0) {
            if (m_bStop.load()) {
                return;
            }
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_iListen < 0) {
                return;
            }
            continue;
        }
        int iOne = 1;
        ::setsockopt(iFd, IPPROTO_TCP, TCP_NODELAY, &iOne, sizeof(iOne));
        auto pConn = std::make_shared<CConn>();
        pConn->iFd = iFd;
        m_nOpen.fetch_add(1);
        // Both threads are started while m_lock is held, so ResetConnections and the destructor
        // can never find a connection whose threads do not exist yet.
        std::lock_guard<std::mutex> lock(m_lock);
        m_vecConns.push_back(pConn);
        pConn->sender = std::thread([this, pConn] { _send_loop(pConn); });
        pConn->reader = std::thread([this, pConn] { _serve(pConn); });
    }
}

// Holds the connection lock except while sending; it waits for work or for the earliest due time
// and loops after every wake, since a new earlier chunk or a spurious wake may occur. A failed
// send abandons the rest of that chunk, and MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
void CFakeCamera::_send_loop(std::shared_ptr<CConn> pConn)
{
    std::unique_lock<std::mutex> lock(pConn->lock);
    for (;;) {
        if (pConn->bClosed) {
            return;
        }
        if (pConn->mapQueue.empty()) {
            pConn->cv.wait(lock);
            continue;
        }
        auto it = pConn->mapQueue.begin();
        if (it->first > Clock::now()) {
            pConn->cv.wait_until(lock, it->first);
            continue;
        }
        std::vector<uint8_t> vecBytes = std::move(it->second);
        pConn->mapQueue.erase(it);
        pConn->nQueued.fetch_sub(vecBytes.size());
        lock.unlock();
        size_t nSent = 0;
        while (nSent < vecBytes.size()) {
            const ssize_t n = ::send(pConn->iFd, vecBytes.data() + nSent, vecBytes.size() - nSent, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            nSent += static_cast<size_t>(n);
        }
        lock.lock();
    }
}

// The 10 ms poll bounds how long a requested break takes to be seen. A recv of 0 or an error, or
// any frame-reader error such as garbage or an oversize announcement, ends the loop; while frozen,
// frames are decoded but dropped.
void CFakeCamera::_serve(std::shared_ptr<CConn> pConn)
{
    wire::CFrameReader reader;
    uint8_t abyBuffer[64 * 1024];
    int iAction = 0;
    for (;;) {
        iAction = pConn->iAction.load();
        if (iAction != 0) {
            break;
        }
        pollfd pfd{pConn->iFd, POLLIN, 0};
        const int iReady = ::poll(&pfd, 1, 10);
        if (iReady <= 0) {
            continue;
        }
        const ssize_t n = ::recv(pConn->iFd, abyBuffer, sizeof(abyBuffer), 0);
        if (n <= 0) {
            break;
        }
        const int iWire = reader.FeedAll(abyBuffer, static_cast<size_t>(n), [this, &pConn](wire::CFrame&& frame) {
            if (!m_bFrozen.load()) {
                _handle(*pConn, frame);
            }
        });
        if (iWire != wire::WIRE_OK) {
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(pConn->lock);
        // A reset discards everything still queued; a close or peer-side end flushes only chunks
        // already due.
        if (iAction != 1) {
            // Let what is due now leave before the FIN.
            while (!pConn->mapQueue.empty() && pConn->mapQueue.begin()->first <= Clock::now()) {
                const auto& vec = pConn->mapQueue.begin()->second;
                ::send(pConn->iFd, vec.data(), vec.size(), MSG_NOSIGNAL);
                pConn->mapQueue.erase(pConn->mapQueue.begin());
            }
        }
        // bClosed is set under the lock and the sender joined before the descriptor is closed, so
        // the sender never writes to a closed or reused descriptor.
        pConn->bClosed = true;
    }
    pConn->cv.notify_all();
    pConn->sender.join();
    if (iAction == 1) {
        // Linger on with zero time makes close send a reset instead of a FIN.
        linger stLinger{1, 0};
        ::setsockopt(pConn->iFd, SOL_SOCKET, SO_LINGER, &stLinger, sizeof(stLinger));
    } else {
        ::shutdown(pConn->iFd, SHUT_RDWR);
    }
    ::close(pConn->iFd);
    m_nOpen.fetch_sub(1);
}

// Keep-alives and logouts are counted whatever the reply turns out to be. A hold is one-shot and
// removed on first use; it runs on the reader thread after the reply is built but before it is
// queued, so it stalls all further reading on that connection. Jitter applies only to replies with
// no delay of their own: a jitter of 4 gives rng() % 5, so 0 to 4 ms.
void CFakeCamera::_handle(CConn& conn, const wire::CFrame& frame)
{
    const uint16_t uType = frame.stHeader.uType;
    if (uType == wire::MSG_KEEPALIVE) {
        m_nKeepAlives.fetch_add(1);
    } else if (uType == wire::MSG_LOGOUT) {
        m_nLogouts.fetch_add(1);
    }
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_mapHandlers.find(uType);
        if (it != m_mapHandlers.end()) {
            handler = it->second;
        }
    }
    CReply reply = handler ? handler(frame) : _default_reply(conn, frame);
    std::function<void()> fnHold;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_mapHolds.find(uType);
        if (it != m_mapHolds.end()) {
            fnHold = std::move(it->second);
            m_mapHolds.erase(it);
        }
    }
    if (fnHold) {
        fnHold();
    }
    const int iJitter = m_iJitterMs.load();
    if (iJitter > 0 && reply.iDelayMs == 0) {
        reply.iDelayMs = static_cast<int>(conn.rng() % static_cast<unsigned>(iJitter + 1));
    }
    _answer(conn, frame, reply);
}

// Raw bytes go out exactly as given and are not counted; otherwise the answer header mirrors the
// request with the reply's result, and a nonzero uAnswerType overrides its type. fnAfter runs once
// the bytes are queued, which may be before they are sent.
void CFakeCamera::_answer(CConn& conn, const wire::CFrame& request, const CReply& reply)
{
    if (reply.bNoAnswer) {
        return;
    }
    if (!reply.vecRaw.empty()) {
        conn.Queue(reply.vecRaw, reply.iDelayMs);
        if (reply.fnAfter) {
            reply.fnAfter();
        }
        return;
    }
    wire::CFrameHeader header = wire::MakeAnswerHeader(request.stHeader, reply.iResult);
    if (reply.uAnswerType != 0) {
        header.uType = reply.uAnswerType;
    }
    std::vector<uint8_t> vecBytes;
    wire::EncodeFrame(header, reply.vecPayload.data(), reply.vecPayload.size(), vecBytes);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_mapAnswered[request.stHeader.uType];
    }
    conn.Queue(std::move(vecBytes), reply.iDelayMs);
    if (reply.fnAfter) {
        reply.fnAfter();
    }
}

namespace {

// What the reads of the name, the SD flags and the network record answer.
wire::WatchedValues _watched_values()
{
    wire::WatchedValues values;
    values.strName = CFakeCamera::kName;
    values.sdFlags = SdCardFlags{1, 1};
    values.network.iKind = WIRE_NET_KIND_STATIC;
    std::strcpy(values.network.stAddress.szIp, "127.0.0.1");
    std::strcpy(values.network.stAddress.szMask, "255.0.0.0");
    return values;
}

}  // namespace

// A complete push frame is returned, ready for SendToAll.
std::vector<uint8_t> CFakeCamera::ValuesChangedPush(uint32_t uMask)
{
    std::vector<uint8_t> vecPayload;
    wire::EncodePayload(wire::ValuesChanged{uMask}, vecPayload);
    std::vector<uint8_t> vecBytes;
    wire::EncodeFrame(wire::MakePushHeader(wire::MSG_VALUES_CHANGED), vecPayload.data(), vecPayload.size(), vecBytes);
    return vecBytes;
}

// Settings are snapshotted under m_lock so the rest runs unlocked. A payload that fails
// CheckFramePayload is refused before any login handling. A hello stores user, channel and a fresh
// nonce; a proof needs that hello, the configured user and a proof matching password, nonce, user
// and channel. The three proof types build growing answers, and every other type is refused until
// the connection has logged in.
CReply CFakeCamera::_default_reply(CConn& conn, const wire::CFrame& frame)
{
    const uint16_t uType = frame.stHeader.uType;
    const uint8_t* p = frame.vecPayload.data();
    const size_t n = frame.vecPayload.size();
    CReply reply;
    std::string strUser;
    std::string strPassword;
    uint32_t uKeepAliveMs = 0;
    uint32_t uLossMs = 0;
    wire::LoginIdentity identity;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        strUser = m_strUser;
        strPassword = m_strPassword;
        uKeepAliveMs = m_uKeepAliveMs;
        uLossMs = m_uLossMs;
        identity = m_identity;
    }
    if (wire::CheckFramePayload(frame) != wire::WIRE_OK) {
        reply.iResult = wire::RESULT_BAD_REQUEST;
        return reply;
    }
    if (uType == wire::MSG_LOGIN_HELLO) {
        wire::LoginHello hello;
        wire::DecodePayload(p, n, hello);
        conn.strUser = hello.strUser;
        conn.iChannel = hello.iChannel;
        conn.bHello = true;
        wire::MakeNonce(conn.nonce);
        wire::LoginChallenge challenge;
        challenge.abyNonce = conn.nonce;
        wire::EncodePayload(challenge, reply.vecPayload);
        return reply;
    }
    // The watch variant exists only while m_bWatching is set; otherwise it is refused as an
    // unknown type before its proof is checked.
    if (uType == wire::MSG_LOGIN_PROOF_WATCH && !m_bWatching.load()) {
        reply.iResult = wire::RESULT_UNKNOWN_TYPE;
        return reply;
    }
    if (uType == wire::MSG_LOGIN_PROOF || uType == wire::MSG_LOGIN_PROOF_ID || uType == wire::MSG_LOGIN_PROOF_WATCH) {
        wire::LoginProof proof;
        wire::DecodePayload(p, n, proof);
        if (!conn.bHello || conn.strUser != strUser ||
            !wire::VerifyLoginProof(strPassword, conn.nonce, conn.strUser, conn.iChannel, proof.abyProof)) {
            reply.iResult = wire::RESULT_WRONG_ACCOUNT;
            return reply;
        }
        conn.bLoggedIn = true;
        m_nLogins.fetch_add(1);
        wire::LoginAcceptedIdentity answer;
        answer.accepted.uKeepAliveMs = uKeepAliveMs;
        answer.accepted.uLossMs = uLossMs;
        if (uType == wire::MSG_LOGIN_PROOF) {
            wire::EncodePayload(answer.accepted, reply.vecPayload);
            return reply;
        }
        answer.identity = identity;
        if (uType == wire::MSG_LOGIN_PROOF_ID) {
            wire::EncodePayload(answer, reply.vecPayload);
            return reply;
        }
        wire::LoginAcceptedWatch watch;
        watch.accepted = answer.accepted;
        watch.identity = answer.identity;
        watch.values = _watched_values();
        wire::EncodePayload(watch, reply.vecPayload);
        return reply;
    }
    if (!conn.bLoggedIn) {
        reply.iResult = wire::RESULT_NOT_LOGGED_IN;
        return reply;
    }
    // The first group answers with an empty payload and the reply's default result.
    switch (uType) {
    case wire::MSG_KEEPALIVE:
    case wire::MSG_LOGOUT:
    case wire::MSG_SET_NETWORK:
    case wire::MSG_SET_CAMERA_NAME:
    case wire::MSG_REBOOT:
    case wire::MSG_SD_CLEAR:
    case wire::MSG_SD_SET_RECORD_FLAG:
    case wire::MSG_PTZ_CONTROL:
    case wire::MSG_PTZ_PRESET:
    case wire::MSG_OSD_SET:
        return reply;
    case wire::MSG_GET_CAMERA_ID:
        reply.vecPayload = _i32(identity.iCameraId);
        return reply;
    case wire::MSG_GET_CAMERA_TYPE:
        reply.vecPayload = _i32(identity.iTypeCode);
        return reply;
    case wire::MSG_GET_CAMERA_NAME:
        reply.vecPayload = _text(kName);
        return reply;
    case wire::MSG_GET_CAMERA_SN:
        reply.vecPayload = _text(identity.strSerial.c_str());
        return reply;
    case wire::MSG_GET_CAMERA_MODEL:
        reply.vecPayload = _text(identity.strModel.c_str());
        return reply;
    case wire::MSG_GET_FIRMWARE_VERSION:
        reply.vecPayload = _text(identity.strFirmware.c_str());
        return reply;
    case wire::MSG_GET_ISP_VERSION:
        reply.vecPayload = _text(identity.strIsp.c_str());
        return reply;
    case wire::MSG_GET_SD_FLAGS:
        wire::EncodePayload(_watched_values().sdFlags, reply.vecPayload);
        return reply;
    case wire::MSG_GET_NETWORK:
        wire::EncodePayload(_watched_values().network, reply.vecPayload);
        return reply;
    case wire::MSG_CONFIG_STREAM: {
        StreamConfigRequest stRequest{};
        wire::DecodePayload(p, n, stRequest);
        StreamSettings stAnswer = stRequest.stSettings;
        // Reads get fixed values; writes echo what was sent, with bitrate capped, so a request of
        // 10000 comes back as 8192.
        if (stRequest.iOperation == WIRE_OP_READ) {
            stAnswer.iResolution = 3;
            stAnswer.iMaxBitrate = 4096 + stAnswer.iStream;
            stAnswer.iFrameRate = 13;
            stAnswer.iKeyInterval = 25;
            stAnswer.iCodingType = 1;
        } else if (stAnswer.iMaxBitrate > 8192) {
            stAnswer.iMaxBitrate = 8192;  // the camera answers with what it applied
        }
        wire::EncodePayload(stAnswer, reply.vecPayload);
        return reply;
    }
    case wire::MSG_CONFIG_AUDIO: {
        AudioSettings stAudio{};
        wire::DecodePayload(p, n, stAudio);
        if (stAudio.iOperation == WIRE_OP_READ) {
            stAudio.iChannels = 1;
            stAudio.iEncoding = 1;
            stAudio.iVolume = 50;
        }
        wire::EncodePayload(stAudio, reply.vecPayload);
        return reply;
    }
    case wire::MSG_RECORD_DAYS: {
        wire::RecordDays days;
        days.vecDays = {20240301, 20240302};
        wire::EncodePayload(days, reply.vecPayload);
        return reply;
    }
    case wire::MSG_RECORD_TIME: {
        wire::RecordTime times;
        times.llFirst = 1709251200;
        times.llLast = 1709337599;
        wire::EncodePayload(times, reply.vecPayload);
        return reply;
    }
    case wire::MSG_GET_CAPABILITY: {
        CapabilityRequest stHead{};
        wire::DecodePayload(p, n, stHead);
        // Language 0 selects the first XML text; any other value selects the second.
        reply.vecPayload = _text(stHead.iLanguage == 0 ? "<Capability><Model><Name>QRA</Name></Model></Capability>"
                                                       : "<Capability><Model><Name>QRA-cn</Name></Model></Capability>");
        return reply;
    }
    case wire::MSG_ETC_CONTROL: {
        EtcControlRequest stRequest{};
        wire::DecodePayload(p, n, stRequest);
        EtcParamResponse stResponse{};
        stResponse.iFirstLength = 4;
        // Byte 0 carries the command truncated to 8 bits, bytes 1 and 2 are echoed from the
        // request, and byte 3 is always 1.
        stResponse.abyFirst[0] = static_cast<uint8_t>(stRequest.iCommand);
        stResponse.abyFirst[1] = stRequest.stRequest.abyFirst[1];
        stResponse.abyFirst[2] = stRequest.stRequest.abyFirst[2];
        stResponse.abyFirst[3] = 1;
        wire::EncodePayload(stResponse, reply.vecPayload);
        return reply;
    }
    case wire::MSG_SET_PASSWORD: {
        wire::PasswordChange change;
        wire::DecodePayload(p, n, change);
        std::string strNew;
        // The change is opened with the current password and this connection's login nonce; on
        // failure the password stays as it was.
        if (wire::OpenPasswordChange(strPassword, conn.nonce, change, strNew) != wire::WIRE_OK) {
            reply.iResult = wire::RESULT_WRONG_ACCOUNT;
            return reply;
        }
        // m_lock is taken again because the snapshot lock was released; the new password applies
        // to every later login.
        std::lock_guard<std::mutex> lock(m_lock);
        m_strPassword = strNew;
        return reply;
    }
    default:
        // Any type not listed above is answered with RESULT_NOT_SUPPORTED.
        reply.iResult = wire::RESULT_NOT_SUPPORTED;
        return reply;
    }
}

}  // namespace camtest
