#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "wire/Frame.h"
#include "wire/FrameReader.h"
#include "wire/Login.h"
#include "wire/Payloads.h"

// A blocking wire-protocol client for the simulator tests: one TCP connection, requests answered by
// request id, pushes kept aside. Every wait has a generous time-out that only guards against hangs.
namespace simtest {

inline constexpr int32_t kNoAnswer = -1000;  // nothing came within the time-out
inline constexpr int32_t kClosed = -1001;    // the camera closed the connection
inline constexpr int kWaitMs = 5000;

class CWireClient {
public:
    CWireClient() = default;
    ~CWireClient();
    CWireClient(const CWireClient&) = delete;
    CWireClient& operator=(const CWireClient&) = delete;

    bool Connect(const std::string& strIp, uint16_t uPort);
    void Close();
    bool Connected() const { return m_fd >= 0; }

    // The whole handshake; 0 or the refusal (or kNoAnswer / kClosed).
    int32_t Login(const std::string& strUser, const std::string& strPassword, int32_t iChannel = 0);
    const wire::Nonce& Nonce() const { return m_nonce; }

    // Sends a request and waits for its answer. The answer payload lands in *pAnswer.
    int32_t Request(uint16_t uType, const std::vector<uint8_t>& vecPayload, std::vector<uint8_t>* pAnswer = nullptr,
                    int iTimeoutMs = kWaitMs);
    // Request with a record or codec payload, decoding the answer into out.
    template <class Req, class Ans>
    int32_t Call(uint16_t uType, const Req& req, Ans& out)
    {
        std::vector<uint8_t> vecReq;
        wire::EncodePayload(req, vecReq);
        std::vector<uint8_t> vecAns;
        const int32_t r = Request(uType, vecReq, &vecAns);
        if (r == 0 && wire::DecodePayload(vecAns.data(), vecAns.size(), out) != wire::WIRE_OK) {
            return kNoAnswer - 1;
        }
        return r;
    }
    template <class Req>
    int32_t Send(uint16_t uType, const Req& req)
    {
        std::vector<uint8_t> vecReq;
        wire::EncodePayload(req, vecReq);
        return Request(uType, vecReq);
    }
    // Sends the request without waiting; returns its request id.
    uint32_t SendRequest(uint16_t uType, const std::vector<uint8_t>& vecPayload);
    // Waits for the answer of a request sent earlier.
    int32_t WaitAnswer(uint32_t uRequestId, std::vector<uint8_t>* pAnswer, int iTimeoutMs = kWaitMs);

    bool SendRaw(const void* pData, size_t nSize);
    // True when the camera closed (FIN or reset) within the time.
    bool WaitClosed(int iTimeoutMs = kWaitMs);
    // The next push of a type (others are kept), false on time-out.
    bool WaitPush(uint16_t uType, wire::CFrame& frame, int iTimeoutMs = kWaitMs);
    // The next push (of the types fnType accepts; all when empty) in the order they came.
    bool NextPush(wire::CFrame& frame, int iTimeoutMs = kWaitMs, const std::function<bool(uint16_t)>& fnType = {});
    // The pushes that came before the answer taken last, taken out of the queue; those after it stay.
    std::vector<wire::CFrame> TakePushesBeforeLastAnswer();
    void DropPushesBeforeLastAnswer() { TakePushesBeforeLastAnswer(); }

private:
    struct CArrived {
        uint64_t uIndex;  // arrival order over answers and pushes
        wire::CFrame frame;
    };
    // Reads one chunk and queues the frames in it; false on time-out, close or a broken stream.
    bool _read_more(std::chrono::steady_clock::time_point tEnd);

    int m_fd = -1;
    bool m_bPeerClosed = false;
    uint32_t m_uNextId = 1;
    wire::CFrameReader m_reader;
    std::deque<CArrived> m_deqAnswers;
    std::deque<CArrived> m_deqPushes;
    uint64_t m_uArrivals = 0;
    uint64_t m_uLastAnswer = 0;
    wire::Nonce m_nonce{};
};

// Sends one datagram to ip:port and gathers every reply that comes within iWaitMs.
std::vector<wire::CFrame> LanExchange(const std::string& strIp, uint16_t uPort, uint16_t uType,
                                      const std::vector<uint8_t>& vecPayload, int iWaitMs = 400);
// Raw datagram, replies as above.
std::vector<wire::CFrame> LanExchangeRaw(const std::string& strIp, uint16_t uPort, const std::vector<uint8_t>& vecData,
                                         int iWaitMs = 400);

// A TCP port on the address that nothing listens on right now.
uint16_t FreePort(const std::string& strIp);

}  // namespace simtest
