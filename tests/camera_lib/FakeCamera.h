#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "wire/Frame.h"
#include "wire/Login.h"
#include "wire/Payloads.h"

// A small camera for the camera library's tests: a TCP server on 127.0.0.1 (ephemeral port) that
// speaks the wire protocol with plain sockets, one thread per connection. It logs clients in by
// challenge and response (with its fixed identity in the answer of LOGIN_PROOF_ID), answers
// keep-alives and the identity and settings requests with fixed values, and can be told to misbehave: delay, drop or garble answers, refuse logins, stay silent,
// reset or close every connection, or send raw bytes.
namespace camtest {

// How one request is answered.
struct CReply {
    int32_t iResult = 0;
    std::vector<uint8_t> vecPayload;
    int iDelayMs = 0;                // sent this much later, without holding up later answers
    bool bNoAnswer = false;
    std::vector<uint8_t> vecRaw;     // when not empty: these bytes go out instead of an answer
    uint16_t uAnswerType = 0;        // when not 0: the answer carries this type instead
    std::function<void()> fnAfter;   // runs once the answer is queued (pushes then follow it)
};

using Handler = std::function<CReply(const wire::CFrame& request)>;

class CFakeCamera {
public:
    // Fixed identity answers.
    static constexpr int32_t kCameraId = 4711;
    static constexpr int32_t kCameraType = 28;
    static constexpr const char* kName = "Room 101";
    static constexpr const char* kSerial = "SN-0001";
    static constexpr const char* kModel = "QRA-200";
    static constexpr const char* kVersion = "1.2.3";
    static constexpr const char* kIspVersion = "ISP 7.1";

    CFakeCamera();
    ~CFakeCamera();
    CFakeCamera(const CFakeCamera&) = delete;
    CFakeCamera& operator=(const CFakeCamera&) = delete;

    uint16_t Port() const { return m_wPort; }

    void SetAccount(const std::string& strUser, const std::string& strPassword);
    // The fixed identity, answered with the login (LOGIN_PROOF_ID) and by the identity reads alike.
    // Starts as kCameraId, kCameraType, kSerial, kModel, kVersion, kIspVersion.
    void SetIdentity(const wire::LoginIdentity& identity);
    std::string Password() const;
    // A watching camera answers LOGIN_PROOF_WATCH with its name, SD flags and network record (the
    // values its reads answer); by default it is a camera that does not know the message (-3).
    void SetWatching(bool bWatching) { m_bWatching.store(bWatching); }
    // The VALUES_CHANGED push a watching camera sends when values of uMask changed.
    static std::vector<uint8_t> ValuesChangedPush(uint32_t uMask);
    // Keep-alive period and loss time named in the login answer.
    void SetKeepAlive(uint32_t uPeriodMs, uint32_t uLossMs);
    // Replaces the answer of one message type (login messages included).
    void SetHandler(uint16_t uType, Handler handler);
    // Runs fnHold once, on the connection's thread, when the next answer of uType is ready and before
    // it is sent: a test does something while the camera holds that answer back.
    void SetHold(uint16_t uType, std::function<void()> fnHold);
    // Delays every answer by a random 0..iMaxMs, so that answers overtake each other.
    void SetJitter(int iMaxMs) { m_iJitterMs.store(iMaxMs); }
    // Reads on but answers nothing (keep-alives and logins included); the connection stays open.
    void SetFrozen(bool bFrozen) { m_bFrozen.store(bFrozen); }

    // Connection faults, carried out by each connection's thread within a few milliseconds.
    void ResetConnections();             // RST
    void CloseConnections();             // FIN
    void SendToAll(const std::vector<uint8_t>& vecBytes);
    // Bytes queued for sending on all connections (a pushing test keeps this bounded).
    size_t QueuedBytes() const;
    // Closes the listening socket: new connections are refused.
    void StopListening();

    int Logins() const { return m_nLogins.load(); }
    int Logouts() const { return m_nLogouts.load(); }
    int KeepAlives() const { return m_nKeepAlives.load(); }
    int OpenConnections() const { return m_nOpen.load(); }
    int Answered(uint16_t uType) const;
    // Waits up to iMs for pred to hold; true when it did.
    static bool WaitFor(const std::function<bool()>& pred, int iMs = 5000);

private:
    struct CConn;
    void _accept_loop();
    void _serve(std::shared_ptr<CConn> pConn);
    void _send_loop(std::shared_ptr<CConn> pConn);
    void _handle(CConn& conn, const wire::CFrame& frame);
    CReply _default_reply(CConn& conn, const wire::CFrame& frame);
    void _answer(CConn& conn, const wire::CFrame& request, const CReply& reply);

    int m_iListen = -1;
    uint16_t m_wPort = 0;
    std::thread m_acceptThread;
    std::atomic<bool> m_bStop{false};

    mutable std::mutex m_lock;
    std::string m_strUser = "admin";
    std::string m_strPassword = "secret";
    wire::LoginIdentity m_identity{kCameraId, kCameraType, kSerial, kModel, kVersion, kIspVersion};
    uint32_t m_uKeepAliveMs = 2000;
    uint32_t m_uLossMs = 6000;
    std::map<uint16_t, Handler> m_mapHandlers;
    std::map<uint16_t, std::function<void()>> m_mapHolds;
    std::map<uint16_t, int> m_mapAnswered;
    std::vector<std::shared_ptr<CConn>> m_vecConns;

    std::atomic<int> m_iJitterMs{0};
    std::atomic<bool> m_bWatching{false};
    std::atomic<bool> m_bFrozen{false};
    std::atomic<int> m_nLogins{0};
    std::atomic<int> m_nLogouts{0};
    std::atomic<int> m_nKeepAlives{0};
    std::atomic<int> m_nOpen{0};
};

}  // namespace camtest
