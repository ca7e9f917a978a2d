/*
 * Runs a fake camera's LAN side on a background thread. The constructor binds two UDP sockets to
 * the loopback address on ephemeral ports, keeps the first socket's port as the camera's address,
 * and starts _run, which polls that socket and answers the requests it can decode. Each request is
 * counted under the mutex before it is answered, and the last accepted network write is stored
 * under the same mutex, so Requests and LastNetworkSet can be called from the test thread while
 * the loop runs. In rogue mode each answer goes out a second time from the other socket. The
 * destructor stops the loop through the atomic flag, joins the thread and only then closes both
 * sockets.
 */
#include "FakeLanCamera.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "wire/Frame.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/Text.h"

namespace camtest {

namespace {

// Binds a UDP socket to the loopback address with port 0, so the system picks a free port, then
// reads the chosen port back with getsockname; a failure in socket, bind or getsockname throws.
// pwPort may be null when the port is not needed, as for the rogue socket, which only ever sends.
int _udp_socket(uint16_t* pwPort)
{
    const int iFd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLen = sizeof(addr);
    if (iFd < 0 || ::bind(iFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::getsockname(iFd, reinterpret_cast<sockaddr*>(&addr), &nLen) != 0) {
        throw std::runtime_error("fake LAN camera: no socket");
    }
    if (pwPort != nullptr) {
        *pwPort = ntohs(addr.sin_port);
    }
    return iFd;
}

}  // namespace

// The thread starts last, after both sockets exist, because _run uses m_iFd and m_iRogueFd from
// its first turn.
CFakeLanCamera::CFakeLanCamera(const std::string& strSerial, int32_t iCameraId)
    : m_strSerial(strSerial), m_iCameraId(iCameraId)
{
    m_iFd = _udp_socket(&m_wPort);
    m_iRogueFd = _udp_socket(nullptr);
    m_thread = std::thread([this] { _run(); });
}

CFakeLanCamera::~CFakeLanCamera()
{
    // The loop checks the flag once per turn and poll waits at most 10 ms, so the join returns
    // within about one poll period; the sockets are closed only after the join, so the thread
    // never touches a closed descriptor.
    m_bStop.store(true);
    m_thread.join();
    ::close(m_iFd);
    ::close(m_iRogueFd);
}

// Counts every request that decoded, of any type, including those left unanswered because the type
// is unknown or the serial is another camera's; a type never seen gives 0.
int CFakeLanCamera::Requests(uint16_t uType) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_mapRequests.find(uType);
    return it == m_mapRequests.end() ? 0 : it->second;
}

// Returns a copy of the last MSG_LAN_NET_SET record whose serial matched, or the zeroed record
// when none has arrived.
LanNetworkInfo CFakeLanCamera::LastNetworkSet() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stLastSet;
}

void CFakeLanCamera::_run()
{
    // One receive buffer, reused for every datagram.
    std::vector<uint8_t> vecBuffer(16384);
    while (!m_bStop.load()) {
        pollfd pfd{m_iFd, POLLIN, 0};
        // Timeouts and poll errors just start the next turn, which is where m_bStop is checked
        // again.
        if (::poll(&pfd, 1, 10) <= 0) {
            continue;
        }
        sockaddr_in from{};
        socklen_t nFrom = sizeof(from);
        const ssize_t n = ::recvfrom(m_iFd, vecBuffer.data(), vecBuffer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                                     &nFrom);
        wire::CFrame request;
        // Datagrams that fail to arrive, to decode, or to pass the payload check are dropped with
        // no answer and are not counted.
        if (n <= 0 || wire::DecodeDatagram(vecBuffer.data(), static_cast<size_t>(n), request) != wire::WIRE_OK ||
            wire::CheckFramePayload(request) != wire::WIRE_OK) {
            continue;
        }
        const uint16_t uType = request.stHeader.uType;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_mapRequests[uType];
        }
        const uint8_t* p = request.vecPayload.data();
        const size_t nSize = request.vecPayload.size();
        std::vector<uint8_t> vecPayload;
        // bAnswer turns false when this camera stays silent: the request names another serial, or
        // its type is not one of the four handled below.
        bool bAnswer = true;
        switch (uType) {
        // The search carries no key, so every camera answers it; the last MAC byte is the low byte
        // of the camera id, so ids 11 and 12 give different MACs.
        case wire::MSG_LAN_SEARCH: {
            LanSearchResult stResult{};
            stResult.iCameraId = m_iCameraId;
            wire::WriteText(stResult.szSerial, m_strSerial);
            stResult.iNameEncoding = WIRE_NAME_ENCODING_UTF8;
            wire::WriteText(stResult.szName, "Fake " + m_strSerial);
            wire::WriteText(stResult.szIp, "127.0.0.1");
            stResult.wPort = 3478;
            stResult.abyMac[5] = static_cast<uint8_t>(m_iCameraId);
            wire::EncodePayload(stResult, vecPayload);
            break;
        }
        case wire::MSG_LAN_NET_GET: {
            LanNetworkInfo stInfo{};
            // The answer starts from the request's own record and has fixed network values written
            // over it, so the serial and any other fields the caller sent come back unchanged.
            wire::DecodePayload(p, nSize, stInfo);
            bAnswer = wire::ReadText(stInfo.szSerial) == m_strSerial;
            stInfo.iConnType = 2;
            stInfo.byStatic = 1;
            stInfo.dwIp = 0x7F000001u;
            stInfo.dwMask = 0xFF000000u;
            wire::EncodePayload(stInfo, vecPayload);
            break;
        }
        case wire::MSG_LAN_NET_SET: {
            LanNetworkInfo stInfo{};
            wire::DecodePayload(p, nSize, stInfo);
            // Only a write addressed to this serial is stored; its answer has an empty payload.
            bAnswer = wire::ReadText(stInfo.szSerial) == m_strSerial;
            if (bAnswer) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_stLastSet = stInfo;
            }
            break;
        }
        case wire::MSG_LAN_WIFI_GET: {
            LanKey stKey{};
            // Only the key's serial is used from the request; the reply is built anew with two
            // named access points, so entries from index 2 on stay zero.
            wire::DecodePayload(p, nSize, stKey);
            bAnswer = wire::ReadText(stKey.szSerial) == m_strSerial;
            WifiReply stReply{};
            wire::WriteText(stReply.szSerial, m_strSerial);
            stReply.stWifi.byEnable = 1;
            stReply.byLinkSpeed = 27;
            stReply.dwApCount = 2;
            wire::WriteText(stReply.astAp[0].szName, "classroom");
            wire::WriteText(stReply.astAp[1].szName, "corridor");
            wire::EncodePayload(stReply, vecPayload);
            break;
        }
        default:
            bAnswer = false;
            break;
        }
        if (!bAnswer) {
            continue;
        }
        std::vector<uint8_t> vecBytes;
        // The answer header is derived from the request's header with result 0 and is sent back to
        // the address the request came from.
        wire::EncodeFrame(wire::MakeAnswerHeader(request.stHeader, 0), vecPayload.data(), vecPayload.size(), vecBytes);
        ::sendto(m_iFd, vecBytes.data(), vecBytes.size(), 0, reinterpret_cast<sockaddr*>(&from), nFrom);
        // The rogue copy has the same bytes but leaves from the other socket's port, so it comes
        // from an address that no target names.
        if (m_bRogue.load()) {
            ::sendto(m_iRogueFd, vecBytes.data(), vecBytes.size(), 0, reinterpret_cast<sockaddr*>(&from), nFrom);
        }
    }
}

}  // namespace camtest
