#pragma once
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CallbackSlot.h"
#include "LoginMedia.h"
#include "PendingCalls.h"
#include "VADevEviRAV.h"
#include "wire/FrameReader.h"
#include "wire/Login.h"
#include "wire/Payloads.h"

// One login's TCP connection to a camera, once the camera accepted the login (CLoginSocket does the
// logging in). Socket reading, the write queue and the timers live on the connection's strand; caller
// threads send requests through Call, which multiplexes them by request id and waits for the matching
// answer until the caller's own deadline. A request leaves on the caller's thread when nothing waits
// to be written before it (no hop to the strand); only what the socket does not take at once is
// queued for the strand. The connection sends keep-alives and treats silence past the loss period, a
// read or write error, the peer closing or resetting, or bytes that do not frame as a break: every
// waiting call fails with SDK_ERR_CONN_BROKEN and the break is reported once through the broken
// handler. A close on the caller's request reports nothing.
//
// Pushed media frames go from the strand to the login's media (LoginMedia.h), which queues them for
// the stream's own thread; when those threads fall behind, reading pauses until they catch up. The
// camera's upgrade progress goes to the callbacks' executor, in order; no caller code runs on the
// strand.
namespace vadev {

class CConnection : public std::enable_shared_from_this<CConnection> {
public:
    enum class State : int { kNew, kActive, kBroken, kClosed };
    using BrokenHandler = std::function<void(const std::shared_ptr<CConnection>&)>;

    // io runs the socket and the timers; callbacks runs the upgrade callback with the camera's progress.
    CConnection(asio::io_context& io, asio::io_context& callbacks, std::string strIp, uint16_t wPort, int iChannel);
    ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // ---- Start, on the logging-in thread
    // The camera's identity values that stay fixed while the connection lasts, as its login answer
    // carried them. Set before Activate and never changed afterwards.
    void SetFixedIdentity(const wire::LoginIdentity& identity);
    // Takes over the logged-in socket and the bytes read beyond the login answer, and makes the login
    // active under its id: reading, keep-alives and break reports start. False (the descriptor is
    // closed) when the socket can not be taken over.
    bool Activate(int iFd, std::vector<uint8_t> vecUnread, int iLoginId, const wire::Nonce& nonce,
                  uint32_t uKeepAliveMs, uint32_t uLossMs, BrokenHandler onBroken);

    // The values the camera watches for this login (name, SD flags, network record) as its login answer
    // carried them. Set before Activate; the camera then pushes VALUES_CHANGED for every change of them.
    void SetWatchedValues(const wire::WatchedValues& values);

    // ---- Calls, any thread
    // Sends a request and waits for its answer until the deadline. 0 with the answer frame (result 0,
    // payload checked against the message table), or the camera's negative result, SDK_ERR_TIMEOUT,
    // SDK_ERR_CONN_BROKEN, SDK_ERR_NO_LOGIN (logged out meanwhile) or SDK_ERR_BAD_ANSWER.
    int Call(uint16_t uType, const std::vector<uint8_t>& vecPayload, Clock::time_point deadline,
             wire::CFrame& answer);
    // 0 while calls can be made; else what a call fails with (SDK_ERR_CONN_BROKEN, SDK_ERR_NO_LOGIN).
    int CallableResult() const;
    // The fixed identity from the login answer; null when the camera did not send one.
    const wire::LoginIdentity* FixedIdentity() const { return m_bFixedIdentity ? &m_fixedIdentity : nullptr; }
    // True with the values when each one asked for (wire::WATCHED_* bits) is still as the login answer
    // had it; false when the camera does not watch them or a change was announced since (ask it then).
    bool CopyWatched(uint32_t uWhich, wire::WatchedValues& values) const;
    // The values of uMask may have changed (the camera said so, or a request of this process that may
    // change them went out): they are asked for from now on.
    void ForgetWatched(uint32_t uMask);
    // Ends the connection on the caller's request (logout, failed login): waiting calls fail with
    // SDK_ERR_NO_LOGIN, LOGOUT is said when asked and possible, nothing is reported.
    void Close(bool bSayLogout);

    // ---- State
    bool IsAlive() const { return m_eState.load() == State::kActive; }
    State GetState() const { return m_eState.load(); }
    int LoginId() const { return m_iLoginId.load(); }
    const std::string& Ip() const { return m_strIp; }
    uint16_t Port() const { return m_wPort; }
    int Channel() const { return m_iChannel; }
    wire::Nonce LoginNonce() const;

    // Set under the notifier's lock once the caller logged out: no disconnect report after that.
    std::atomic<bool> m_bLoggedOut{false};

    // ---- Callbacks registered on this login
    CCallbackSlot<SDK_DataCallback>& RealDataSlot() { return m_slotRealData; }
    CCallbackSlot<SDK_DataCallback>& PlaybackSlot() { return m_slotPlayback; }
    CCallbackSlot<SDK_UpgradeCallback>& UpgradeSlot() { return m_slotUpgrade; }
    // Clears every callback of this login; returns once none of them runs (unless called from one).
    void DetachCallbacks();

    // ---- Media: the login's live stream and playback (pushed frames are routed there).
    CLoginMedia& Media() { return *m_pMedia; }
    // Reading paused by the media flow control starts again (posted to the strand; any thread).
    void ResumeReading();
    // A background job on this login (the firmware transfer); false when one runs already.
    bool TryStartJob();
    void EndJob();
    bool JobCancelled() const { return m_eState.load() != State::kActive; }

private:
    // Any thread: sends at once when nothing is queued, else queues behind what is.
    void _send(std::vector<uint8_t>&& vecBytes);
    // Any thread: a break found outside the strand is handled on it.
    void _post_break(std::string strWhy);
    // On the strand
    void _start_read();
    void _on_read(const std::error_code& ec, size_t nBytes);
    void _on_bytes(const uint8_t* pData, size_t nBytes);
    void _on_frame(wire::CFrame&& frame);
    void _on_answer(wire::CFrame&& frame);
    void _on_push(wire::CFrame&& frame);
    void _on_upgrade_progress(const wire::CFrame& frame);
    void _read_on();
    void _write_queued();
    void _on_written(const std::error_code& ec);
    void _arm_keepalive();
    void _on_keepalive();
    void _break(const char* pszWhy);
    void _shutdown_io();
    void _close_after_logout();

    const std::string m_strIp;
    const uint16_t m_wPort;
    const int m_iChannel;

    asio::strand<asio::io_context::executor_type> m_strand;
    asio::io_context::executor_type m_callbacks;
    asio::ip::tcp::socket m_socket;
    asio::steady_timer m_timerKeepAlive;
    asio::steady_timer m_timerClose;

    std::mutex m_stateLock;  // guards the transitions to kActive, kBroken and kClosed
    std::atomic<State> m_eState{State::kNew};
    std::atomic<int> m_iLoginId{0};
    mutable std::mutex m_nonceLock;
    wire::Nonce m_nonce{};
    BrokenHandler m_onBroken;  // set once, before the login becomes active

    CPendingCalls m_pending;

    wire::LoginIdentity m_fixedIdentity;
    bool m_bFixedIdentity = false;

    mutable std::mutex m_watchLock;
    wire::WatchedValues m_watched;    // as the login answer carried them
    uint32_t m_uWatchedValid = 0;     // WATCHED_* bits still current

    // Sending, from any thread. The lock also keeps the descriptor from being closed during a send.
    std::mutex m_writeLock;
    int m_iFd = -1;                    // the socket's descriptor while it is open, else -1
    std::vector<uint8_t> m_vecOut;     // bytes waiting for the strand's write
    bool m_bWriting = false;           // the strand writes (or is about to): sends queue behind it
    bool m_bCloseAfterWrite = false;   // logout: close once everything queued has left

    // Strand-only state
    wire::CFrameReader m_reader;
    std::array<uint8_t, 64 * 1024> m_abyRead{};
    std::vector<uint8_t> m_vecFlight;  // bytes of the write in flight
    bool m_bReadPaused = false;        // the media flow control holds reading back
    Clock::time_point m_tLastHeard{};
    uint32_t m_uKeepAliveMs = 0;
    uint32_t m_uLossMs = 0;

    std::atomic<bool> m_bJobRunning{false};

    CCallbackSlot<SDK_DataCallback> m_slotRealData;
    CCallbackSlot<SDK_DataCallback> m_slotPlayback;
    CCallbackSlot<SDK_UpgradeCallback> m_slotUpgrade;

    const std::shared_ptr<CLoginMedia> m_pMedia;
};

const char* StateName(CConnection::State eState);

}  // namespace vadev
