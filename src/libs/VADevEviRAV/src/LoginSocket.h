#pragma once
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "wire/Frame.h"
#include "wire/FrameReader.h"

// The socket of a login while it logs in, driven by the logging-in thread itself: connect, then one
// request and its answer at a time, each waited for with poll until the login's deadline. No other
// thread takes part, so a login costs what its round trips cost and its time-out does not depend on
// how busy the library's I/O threads are. Once the camera accepted the login, the connection takes
// the socket over (Release).
namespace vadev {

class CLoginSocket {
public:
    using Clock = std::chrono::steady_clock;

    explicit CLoginSocket(std::string strWho) : m_strWho(std::move(strWho)) {}
    ~CLoginSocket();
    CLoginSocket(const CLoginSocket&) = delete;
    CLoginSocket& operator=(const CLoginSocket&) = delete;

    // 0, SDK_ERR_CONNECT (refused, unreachable) or SDK_ERR_TIMEOUT.
    int Connect(const sockaddr* pAddress, socklen_t nAddressSize, Clock::time_point deadline);
    // Sends a request and reads until its answer. 0 with the answer (result 0, payload checked against
    // the message table), the camera's negative result, SDK_ERR_TIMEOUT, SDK_ERR_CONN_BROKEN (closed,
    // reset, bytes that do not frame) or SDK_ERR_BAD_ANSWER.
    int Call(uint16_t uType, const std::vector<uint8_t>& vecPayload, Clock::time_point deadline, wire::CFrame& answer);
    // Hands the descriptor over (the caller closes it from now on) with the bytes read beyond the last
    // answer. -1 when there is none.
    int Release(std::vector<uint8_t>& vecUnread);

private:
    // 1 when the descriptor is ready for events, 0 at the deadline, -1 on an error.
    int _wait(short nEvents, Clock::time_point deadline) const;
    int _send_all(const std::vector<uint8_t>& vecBytes, Clock::time_point deadline);
    // The next frame that arrives. 0, SDK_ERR_TIMEOUT or SDK_ERR_CONN_BROKEN.
    int _read_frame(Clock::time_point deadline, wire::CFrame& frame);

    const std::string m_strWho;
    int m_iFd = -1;
    uint32_t m_uLastId = 0;
    wire::CFrameReader m_reader;
    std::array<uint8_t, 4096> m_abyBuffer{};
    size_t m_nBufferPos = 0;   // bytes before this were fed to the reader
    size_t m_nBufferEnd = 0;
};

}  // namespace vadev
