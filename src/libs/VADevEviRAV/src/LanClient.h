#pragma once
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/strand.hpp>

#include <array>
#include <atomic>
#include <future>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "CallbackSlot.h"
#include "VADevEviRAV.h"
#include "wire/Constants.h"
#include "wire/Frame.h"

// The login-less LAN side: one UDP socket, opened by SDK_LoginLAN and closed by SDK_LogoutLAN, that
// sends the search and the unblocked network/Wi-Fi requests to the configured targets (LanSettings.h)
// and hands the answers to the registered callbacks. Only answers from a target, to a request of the
// current LAN login, that decode, are passed on. Socket work and callbacks run on one strand, so the
// callbacks never overlap.
namespace vadev {

class CLanClient {
public:
    explicit CLanClient(asio::io_context& io);

    // SDK_OK, or SDK_ERR_CONNECT when the socket can not be opened. A second login keeps the socket and
    // only replaces the callback.
    int Login(SDK_LanSearchCallback pfnResult, void* pUser);
    // SDK_OK, or SDK_ERR_NO_LOGIN when not logged in. Returns after the socket is closed and no
    // callback runs any more (unless called from inside one).
    int Logout();
    bool LoggedIn() const;

    // Sends to every target: SDK_OK or SDK_ERR_NO_LOGIN.
    int SendSearch();
    // Sends a login-less request keyed by a serial number to every target (only the camera with that
    // serial number answers; a camera that just moved is still found): SDK_OK or SDK_ERR_NO_LOGIN.
    int SendKeyed(uint16_t uType, std::vector<uint8_t> vecPayload);

    void SetNetCallback(SDK_NetParamCallback pfn, void* pUser) { m_slotNet.Set(pfn, pUser); }
    void SetWifiCallback(SDK_WifiCallback pfn, void* pUser) { m_slotWifi.Set(pfn, pUser); }

private:
    // On the strand
    int _open();
    void _close();
    void _start_receive();
    void _on_receive(const std::error_code& ec, size_t nBytes, uint32_t uGeneration);
    void _dispatch(const wire::CFrame& frame);
    void _send_to(const std::vector<uint8_t>& vecBytes, const asio::ip::udp::endpoint& target);
    std::vector<uint8_t> _make_request(uint16_t uType, const std::vector<uint8_t>& vecPayload);
    template <class F>
    int _run_on_strand(F&& job);

    asio::strand<asio::io_context::executor_type> m_strand;
    std::mutex m_lock;  // serialises Login and Logout
    std::atomic<bool> m_bLoggedIn{false};

    // Strand-only state
    asio::ip::udp::socket m_socket;
    std::vector<asio::ip::udp::endpoint> m_vecTargets;
    uint32_t m_uGeneration = 0;
    uint32_t m_uFirstId = 1;
    uint32_t m_uNextId = 1;
    asio::ip::udp::endpoint m_sender;
    std::array<uint8_t, wire::kFrameHeaderSize + wire::kMaxDatagramPayload + 1> m_abyReceive{};

    CCallbackSlot<SDK_LanSearchCallback> m_slotSearch;
    CCallbackSlot<SDK_NetParamCallback> m_slotNet;
    CCallbackSlot<SDK_WifiCallback> m_slotWifi;
};

}  // namespace vadev
