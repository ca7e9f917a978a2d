#include "WireTestClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "wire/Messages.h"

namespace simtest {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in _addr(const std::string& strIp, uint16_t uPort)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uPort);
    inet_pton(AF_INET, strIp.c_str(), &sa.sin_addr);
    return sa;
}

int _ms_left(Clock::time_point tEnd)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - Clock::now()).count();
    return ms < 0 ? 0 : static_cast<int>(ms);
}

}  // namespace

CWireClient::~CWireClient()
{
    Close();
}

bool CWireClient::Connect(const std::string& strIp, uint16_t uPort)
{
    Close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        return false;
    }
    const sockaddr_in sa = _addr(strIp, uPort);
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa)) != 0) {
        Close();
        return false;
    }
    int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    m_bPeerClosed = false;
    m_reader.Reset();
    m_deqAnswers.clear();
    m_deqPushes.clear();
    return true;
}

void CWireClient::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool CWireClient::SendRaw(const void* pData, size_t nSize)
{
    const auto* p = static_cast<const uint8_t*>(pData);
    while (nSize > 0 && m_fd >= 0) {
        const ssize_t n = ::send(m_fd, p, nSize, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        nSize -= static_cast<size_t>(n);
    }
    return nSize == 0;
}

uint32_t CWireClient::SendRequest(uint16_t uType, const std::vector<uint8_t>& vecPayload)
{
    const uint32_t uId = m_uNextId++;
    std::vector<uint8_t> vec;
    wire::EncodeFrame(wire::MakeRequestHeader(uType, uId), vecPayload.data(), vecPayload.size(), vec);
    SendRaw(vec.data(), vec.size());
    return uId;
}

bool CWireClient::_read_more(Clock::time_point tEnd)
{
    while (m_fd >= 0 && !m_bPeerClosed) {
        pollfd pfd{m_fd, POLLIN, 0};
        const int r = ::poll(&pfd, 1, _ms_left(tEnd));
        if (r == 0) {
            return false;
        }
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        uint8_t aby[65536];
        const ssize_t n = ::recv(m_fd, aby, sizeof(aby), 0);
        if (n <= 0) {
            m_bPeerClosed = true;
            return false;
        }
        // Every frame of the chunk goes into its queue in the order it came.
        const uint8_t* p = aby;
        size_t nLeft = static_cast<size_t>(n);
        bool bGot = false;
        while (nLeft > 0) {
            size_t nUsed = 0;
            if (m_reader.Feed(p, nLeft, &nUsed) != wire::WIRE_OK) {
                m_bPeerClosed = true;
                return false;
            }
            p += nUsed;
            nLeft -= nUsed;
            if (m_reader.HasFrame()) {
                CArrived a{++m_uArrivals, m_reader.TakeFrame()};
                (a.frame.stHeader.IsPush() ? m_deqPushes : m_deqAnswers).push_back(std::move(a));
                bGot = true;
            }
        }
        if (bGot) {
            return true;
        }
    }
    return false;
}

int32_t CWireClient::WaitAnswer(uint32_t uRequestId, std::vector<uint8_t>* pAnswer, int iTimeoutMs)
{
    const auto tEnd = Clock::now() + std::chrono::milliseconds(iTimeoutMs);
    for (;;) {
        for (auto it = m_deqAnswers.begin(); it != m_deqAnswers.end(); ++it) {
            if (it->frame.stHeader.uRequestId == uRequestId) {
                const int32_t r = it->frame.stHeader.iResult;
                if (pAnswer) {
                    *pAnswer = std::move(it->frame.vecPayload);
                }
                m_uLastAnswer = it->uIndex;
                m_deqAnswers.erase(it);
                return r;
            }
        }
        if (!_read_more(tEnd)) {
            return m_bPeerClosed ? kClosed : kNoAnswer;
        }
    }
}

int32_t CWireClient::Request(uint16_t uType, const std::vector<uint8_t>& vecPayload, std::vector<uint8_t>* pAnswer,
                             int iTimeoutMs)
{
    if (m_fd < 0) {
        return kClosed;
    }
    return WaitAnswer(SendRequest(uType, vecPayload), pAnswer, iTimeoutMs);
}

int32_t CWireClient::Login(const std::string& strUser, const std::string& strPassword, int32_t iChannel)
{
    wire::LoginHello hello;
    hello.strUser = strUser;
    hello.iChannel = iChannel;
    wire::LoginChallenge challenge;
    int32_t r = Call(wire::MSG_LOGIN_HELLO, hello, challenge);
    if (r != 0) {
        return r;
    }
    m_nonce = challenge.abyNonce;
    wire::LoginProof proof;
    if (wire::ComputeLoginProof(strPassword, m_nonce, strUser, iChannel, proof.abyProof) != wire::WIRE_OK) {
        return kNoAnswer - 2;
    }
    wire::LoginAccepted accepted;
    return Call(wire::MSG_LOGIN_PROOF, proof, accepted);
}

bool CWireClient::WaitClosed(int iTimeoutMs)
{
    const auto tEnd = Clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (!m_bPeerClosed) {
        if (!_read_more(tEnd) && !m_bPeerClosed) {
            return false;
        }
    }
    return true;
}

bool CWireClient::WaitPush(uint16_t uType, wire::CFrame& frame, int iTimeoutMs)
{
    return NextPush(frame, iTimeoutMs, [uType](uint16_t u) { return u == uType; });
}

bool CWireClient::NextPush(wire::CFrame& frame, int iTimeoutMs, const std::function<bool(uint16_t)>& fnType)
{
    const auto tEnd = Clock::now() + std::chrono::milliseconds(iTimeoutMs);
    for (;;) {
        for (auto it = m_deqPushes.begin(); it != m_deqPushes.end(); ++it) {
            if (!fnType || fnType(it->frame.stHeader.uType)) {
                frame = std::move(it->frame);
                m_deqPushes.erase(it);
                return true;
            }
        }
        if (!_read_more(tEnd)) {
            return false;
        }
    }
}

std::vector<wire::CFrame> CWireClient::TakePushesBeforeLastAnswer()
{
    std::vector<wire::CFrame> vec;
    while (!m_deqPushes.empty() && m_deqPushes.front().uIndex < m_uLastAnswer) {
        vec.push_back(std::move(m_deqPushes.front().frame));
        m_deqPushes.pop_front();
    }
    return vec;
}

std::vector<wire::CFrame> LanExchangeRaw(const std::string& strIp, uint16_t uPort, const std::vector<uint8_t>& vecData,
                                         int iWaitMs)
{
    std::vector<wire::CFrame> vec;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return vec;
    }
    const sockaddr_in sa = _addr(strIp, uPort);
    ::sendto(fd, vecData.data(), vecData.size(), 0, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa));
    const auto tEnd = Clock::now() + std::chrono::milliseconds(iWaitMs);
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, _ms_left(tEnd)) <= 0) {
            break;
        }
        uint8_t aby[16384];
        const ssize_t n = ::recv(fd, aby, sizeof(aby), 0);
        if (n <= 0) {
            break;
        }
        wire::CFrame frame;
        if (wire::DecodeDatagram(aby, static_cast<size_t>(n), frame) == wire::WIRE_OK) {
            vec.push_back(std::move(frame));
        }
    }
    ::close(fd);
    return vec;
}

std::vector<wire::CFrame> LanExchange(const std::string& strIp, uint16_t uPort, uint16_t uType,
                                      const std::vector<uint8_t>& vecPayload, int iWaitMs)
{
    std::vector<uint8_t> vec;
    wire::EncodeFrame(wire::MakeRequestHeader(uType, 77), vecPayload.data(), vecPayload.size(), vec);
    return LanExchangeRaw(strIp, uPort, vec, iWaitMs);
}

uint16_t FreePort(const std::string& strIp)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa = _addr(strIp, 0);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof(sa));
    socklen_t n = sizeof(sa);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &n);
    ::close(fd);
    return ntohs(sa.sin_port);
}

}  // namespace simtest
