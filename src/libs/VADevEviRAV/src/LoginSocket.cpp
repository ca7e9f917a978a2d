/*
 * Runs the whole login exchange on one nonblocking socket from the calling thread. Connect starts
 * a nonblocking connect and polls until the socket is writable. Call numbers a request, sends all
 * of it, and reads frames until the one that answers that id arrives. Release then hands the
 * descriptor and any buffered bytes over to the connection. Every wait goes through _wait, which
 * measures what is left of the one deadline on each pass. Received bytes sit in m_abyBuffer
 * between m_nBufferPos and m_nBufferEnd while the frame reader takes them in.
 */
#include "LoginSocket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AnswerCheck.h"
#include "LibLog.h"
#include "VADevEviRAV.h"
#include "wire/Messages.h"

namespace vadev {

CLoginSocket::~CLoginSocket()
{
    // The descriptor is closed here only while this object still owns it. After Release it is -1,
    // and a failed Connect leaves it open until this point.
    if (m_iFd >= 0) {
        ::close(m_iFd);
    }
}

int CLoginSocket::_wait(short nEvents, Clock::time_point deadline) const
{
    for (;;) {
        // The remaining time is worked out again on each pass, so a retry after EINTR waits only
        // what is left of the same deadline, not a fresh full time-out.
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            return 0;
        }
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        // ppoll takes a timespec; for example, 1.5 s left is 1500000000 ns, which becomes {1,
        // 500000000}.
        timespec stLeft{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        pollfd pfd{m_iFd, nEvents, 0};
        // An error or hang-up on the socket also makes ppoll return above 0, so the caller's next
        // send, recv or SO_ERROR read reports what went wrong.
        const int n = ::ppoll(&pfd, 1, &stLeft, nullptr);
        if (n > 0) {
            return 1;
        }
        if (n < 0 && errno != EINTR) {
            return -1;
        }
    }
}

int CLoginSocket::Connect(const sockaddr* pAddress, socklen_t nAddressSize, Clock::time_point deadline)
{
    // The socket is nonblocking so that connect, send and recv can all be bounded by the login's
    // deadline through poll.
    m_iFd = ::socket(pAddress->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_iFd < 0) {
        LibLog(LOG_WARN, "%s: no socket: %s", m_strWho.c_str(), std::strerror(errno));
        return SDK_ERR_CONNECT;
    }
    const int iOne = 1;
    ::setsockopt(m_iFd, IPPROTO_TCP, TCP_NODELAY, &iOne, sizeof(iOne));
    // A nonblocking connect can finish at once, for example to a local address.
    if (::connect(m_iFd, pAddress, nAddressSize) == 0) {
        return 0;
    }
    if (errno != EINPROGRESS) {
        LibLog(LOG_INFO, "%s: connect failed: %s", m_strWho.c_str(), std::strerror(errno));
        return SDK_ERR_CONNECT;
    }
    // Writability only says that the pending connect finished; whether it succeeded is read from
    // SO_ERROR below.
    const int iReady = _wait(POLLOUT, deadline);
    if (iReady == 0) {
        LibLog(LOG_INFO, "%s: no connection within the time-out", m_strWho.c_str());
        return SDK_ERR_TIMEOUT;
    }
    int iError = 0;
    socklen_t nLen = sizeof(iError);
    // When the poll or getsockopt itself fails, its errno becomes the error that is reported.
    if (iReady < 0 || ::getsockopt(m_iFd, SOL_SOCKET, SO_ERROR, &iError, &nLen) != 0) {
        iError = errno;
    }
    if (iError != 0) {
        LibLog(LOG_INFO, "%s: connect failed: %s", m_strWho.c_str(), std::strerror(iError));
        return SDK_ERR_CONNECT;
    }
    return 0;
}

int CLoginSocket::_send_all(const std::vector<uint8_t>& vecBytes, Clock::time_point deadline)
{
    size_t nSent = 0;
    while (nSent < vecBytes.size()) {
        // MSG_NOSIGNAL turns a write to a reset peer into an EPIPE error instead of a SIGPIPE that
        // would end the process.
        const ssize_t n = ::send(m_iFd, vecBytes.data() + nSent, vecBytes.size() - nSent, MSG_NOSIGNAL);
        if (n > 0) {
            nSent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // The send buffer is full, so it waits for room until the deadline; a poll error falls
        // through to the broken-connection report below.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int iReady = _wait(POLLOUT, deadline);
            if (iReady == 0) {
                return SDK_ERR_TIMEOUT;
            }
            if (iReady > 0) {
                continue;
            }
        }
        LibLog(LOG_INFO, "%s: send failed: %s", m_strWho.c_str(), std::strerror(errno));
        return SDK_ERR_CONN_BROKEN;
    }
    return 0;
}

int CLoginSocket::_read_frame(Clock::time_point deadline, wire::CFrame& frame)
{
    for (;;) {
        // Bytes left over from an earlier recv are fed first, because one recv can carry several
        // frames. The position moves by what Feed reports as used, so bytes after a completed
        // frame stay for the next call.
        while (m_nBufferPos < m_nBufferEnd) {
            size_t nUsed = 0;
            const int iWire = m_reader.Feed(m_abyBuffer.data() + m_nBufferPos, m_nBufferEnd - m_nBufferPos, &nUsed);
            m_nBufferPos += nUsed;
            if (iWire != wire::WIRE_OK) {
                LibLog(LOG_WARN, "%s: the camera sent bytes that are not frames (%s)", m_strWho.c_str(),
                       wire::WireErrorText(iWire));
                return SDK_ERR_CONN_BROKEN;
            }
            if (m_reader.HasFrame()) {
                frame = m_reader.TakeFrame();
                return 0;
            }
        }
        // Everything received has been fed, so the next recv fills the buffer from its start.
        m_nBufferPos = 0;
        m_nBufferEnd = 0;
        const int iReady = _wait(POLLIN, deadline);
        if (iReady == 0) {
            return SDK_ERR_TIMEOUT;
        }
        // When poll failed, n is -1 and the errno from ppoll reaches the failure log below.
        const ssize_t n = iReady > 0 ? ::recv(m_iFd, m_abyBuffer.data(), m_abyBuffer.size(), 0) : -1;
        if (n > 0) {
            m_nBufferEnd = static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        }
        // n == 0 means the camera closed the connection in an orderly way.
        LibLog(LOG_INFO, "%s: %s", m_strWho.c_str(),
               n == 0 ? "closed by the camera" : (std::string("read failed: ") + std::strerror(errno)).c_str());
        return SDK_ERR_CONN_BROKEN;
    }
}

int CLoginSocket::Call(uint16_t uType, const std::vector<uint8_t>& vecPayload, Clock::time_point deadline,
                       wire::CFrame& answer)
{
    if (m_iFd < 0) {
        return SDK_ERR_CONN_BROKEN;
    }
    // Ids start at 1 for each socket and grow with each Call; the answer is found by this id.
    const uint32_t uId = ++m_uLastId;
    std::vector<uint8_t> vecBytes;
    if (wire::EncodeFrame(wire::MakeRequestHeader(uType, uId), vecPayload.data(), vecPayload.size(), vecBytes) !=
        wire::WIRE_OK) {
        return SDK_ERR_ARGUMENT;
    }
    int iResult = _send_all(vecBytes, deadline);
    while (iResult == 0) {
        wire::CFrame frame;
        iResult = _read_frame(deadline, frame);
        if (iResult != 0) {
            break;
        }
        // Pushed frames and late answers to earlier calls that timed out are skipped, and reading
        // goes on until the same deadline.
        if (!frame.stHeader.IsAnswer() || frame.stHeader.uRequestId != uId) {
            LibLog(LOG_DETAIL, "%s: %s #%u is no answer to %s #%u; dropped", m_strWho.c_str(),
                   wire::MessageName(frame.stHeader.uType), frame.stHeader.uRequestId, wire::MessageName(uType), uId);
            continue;
        }
        // The answer is moved out only when CheckAnswer returns 0, so on any error the caller's
        // frame is left as it was.
        iResult = CheckAnswer(frame, uType, m_strWho.c_str());
        if (iResult == 0) {
            answer = std::move(frame);
        }
        return iResult;
    }
    if (iResult == SDK_ERR_TIMEOUT) {
        LibLog(LOG_INFO, "%s: %s #%u got no answer within the time-out", m_strWho.c_str(), wire::MessageName(uType),
               uId);
    }
    return iResult;
}

int CLoginSocket::Release(std::vector<uint8_t>& vecUnread)
{
    // The bytes between the position and the end have not been framed yet, and the new owner must
    // feed them first; for example, pos 100 and end 160 hand over 60 bytes.
    vecUnread.assign(m_abyBuffer.begin() + static_cast<std::ptrdiff_t>(m_nBufferPos),
                     m_abyBuffer.begin() + static_cast<std::ptrdiff_t>(m_nBufferEnd));
    const int iFd = m_iFd;
    // With -1 stored, the destructor no longer closes the descriptor and a later Call returns
    // SDK_ERR_CONN_BROKEN.
    m_iFd = -1;
    return iFd;
}

}  // namespace vadev
