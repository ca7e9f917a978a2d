#pragma once
#include <asio.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commands/CommandContext.h"
#include "wire/Frame.h"
#include "wire/FrameReader.h"

// One TCP connection to a camera: cuts the byte stream into frames, checks each before use, answers
// requests through the command table and can push frames (upgrade progress now, media later) from any
// thread. Everything of a session runs on its own strand; the public calls post onto it.
namespace camsim {

class CSimCamera;

class CSession : public std::enable_shared_from_this<CSession> {
public:
    // Output waiting to be written beyond this closes the connection (the peer does not read).
    static constexpr size_t kMaxPendingBytes = 32u * 1024u * 1024u;
    // Reading pauses while this much output waits.
    static constexpr size_t kReadPauseBytes = 1u * 1024u * 1024u;
    // Requests waiting for an injected delay at once.
    static constexpr size_t kMaxDelayed = 256;

    CSession(std::shared_ptr<CSimCamera> pCam, asio::ip::tcp::socket socket, uint32_t uId, uint32_t uIdleMs);
    ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    void Start();
    // bReset: abortive close (RST) instead of a FIN. Safe from any thread; later calls do nothing.
    void Close(bool bReset, std::string strReason);
    // Queues a push frame. Safe from any thread; dropped when the session is closed or silent.
    void Push(uint16_t uType, std::vector<uint8_t> vecPayload);
    // A push whose check runs on the session's strand just before it is queued: the check sees the
    // login as it is then (a stream stopped or moved on in between) and may still edit the payload;
    // false drops the frame. Media frames use it so that nothing of a stopped, paused or moved
    // stream follows the answer that stopped it.
    using PushCheck = std::function<bool(const CLoginState& login, std::vector<uint8_t>& vecPayload)>;
    void PushIf(uint16_t uType, std::vector<uint8_t> vecPayload, PushCheck fnCheck);
    // Bytes handed to this connection (pushes and answers) that have not reached the socket yet.
    // Media producers hold back or drop frames while it is large.
    size_t Backlog() const { return m_nBacklog.load(); }

    uint32_t Id() const { return m_uId; }
    int32_t Channel() const { return m_iChannel.load(); }
    bool LoggedIn() const { return m_bLoggedIn.load(); }
    bool Closed() const { return m_bClosedFlag.load(); }
    const std::string& Peer() const { return m_strPeer; }

    // Called by the login handlers on the strand.
    void NoteLogin(bool bLoggedIn, int32_t iChannel);

private:
    void _read();
    void _on_read(const asio::error_code& ec, size_t nBytes);
    void _on_frame(wire::CFrame&& frame);
    void _dispatch(const wire::CFrame& frame);
    void _answer(const wire::CFrameHeader& request, int32_t iResult, const std::vector<uint8_t>& vecPayload);
    void _queue(const wire::CFrameHeader& header, const std::vector<uint8_t>& vecPayload);
    void _write();
    void _on_write(const asio::error_code& ec);
    void _arm_idle();
    void _close_now(bool bReset, const std::string& strReason);
    std::string _tag() const;

    std::shared_ptr<CSimCamera> m_pCam;
    asio::ip::tcp::socket m_socket;
    asio::steady_timer m_idleTimer;
    const uint32_t m_uId;
    const uint32_t m_uIdleMs;
    std::string m_strPeer;

    wire::CFrameReader m_reader;
    std::array<uint8_t, 64 * 1024> m_abyRead{};
    std::vector<uint8_t> m_vecOut;      // queued, not yet handed to the socket
    std::vector<uint8_t> m_vecSending;  // being written
    std::vector<std::function<void()>> m_vecAfterFlush;
    bool m_bWriting = false;
    bool m_bReadPaused = false;
    bool m_bCloseAfterFlush = false;
    bool m_bClosed = false;
    std::set<std::shared_ptr<asio::steady_timer>> m_setDelayTimers;  // requests held back by a delay fault
    std::chrono::steady_clock::time_point m_tLastRx;

    CLoginState m_login;
    std::atomic<int32_t> m_iChannel{-1};
    std::atomic<bool> m_bLoggedIn{false};
    std::atomic<bool> m_bClosedFlag{false};
    std::atomic<size_t> m_nBacklog{0};
};

}  // namespace camsim
