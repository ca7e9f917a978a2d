/*
 * Runs one UDP session of LAN requests on an asio strand. Login opens and binds the socket, the
 * Send methods post encoded requests to every target, and a chain of receives hands answers that
 * decode to the callback slots. Login and Logout are serialised by a mutex and do their socket
 * work on the strand, waiting for it to finish. A generation counter captured by each receive lets
 * handlers of a closed session drop out. The range of request ids issued since the last open
 * decides which answers belong to the current login.
 */
#include "LanClient.h"

#include <asio/post.hpp>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <set>
#include <utility>

#include "LanSettings.h"
#include "LibLog.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/Text.h"

namespace vadev {

CLanClient::CLanClient(asio::io_context& io) : m_strand(asio::make_strand(io)), m_socket(m_strand) {}

template <class F>
int CLanClient::_run_on_strand(F&& job)
{
    // Already on the strand, the job runs at once. Posting it and waiting would deadlock, since
    // the strand can not run the task until this handler returns.
    if (m_strand.running_in_this_thread()) {
        return job();
    }
    std::packaged_task<int()> task(std::forward<F>(job));
    std::future<int> result = task.get_future();
    // Capturing the task by reference holds because result.get() keeps this frame alive until the
    // task has run.
    asio::post(m_strand, [&task] { task(); });
    return result.get();
}

int CLanClient::Login(SDK_LanSearchCallback pfnResult, void* pUser)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Replaced even when already logged in, so a second Login only swaps the search callback.
    m_slotSearch.Set(pfnResult, pUser);
    if (m_bLoggedIn.load()) {
        return SDK_OK;
    }
    const int iResult = _run_on_strand([this] { return _open(); });
    // The flag is set only after _open has finished on the strand, so Send calls made before then
    // return SDK_ERR_NO_LOGIN.
    m_bLoggedIn.store(iResult == SDK_OK);
    return iResult;
}

int CLanClient::Logout()
{
    std::future<void> closed;
    {
        // The close is queued under the lock, so a login that follows opens after it; the wait for it
        // happens outside, so a callback that calls in meanwhile can not lock us up.
        std::lock_guard<std::mutex> lock(m_lock);
        // Reads and clears the flag in one step, so Send calls made from here on are refused even
        // before the close has run.
        if (!m_bLoggedIn.exchange(false)) {
            return SDK_ERR_NO_LOGIN;
        }
        if (m_strand.running_in_this_thread()) {
            // On the strand, for example from inside a callback, the close runs directly; posting
            // it and waiting for it would never finish.
            _close();
        } else {
            auto pDone = std::make_shared<std::promise<void>>();
            closed = pDone->get_future();
            asio::post(m_strand, [this, pDone] {
                _close();
                pDone->set_value();
            });
        }
    }
    if (closed.valid()) {
        closed.wait();
    }
    // Cleared after the close. A receive still queued by then sees the new generation and
    // dispatches nothing.
    m_slotSearch.Set(nullptr, nullptr);
    return SDK_OK;
}

bool CLanClient::LoggedIn() const
{
    return m_bLoggedIn.load();
}

int CLanClient::SendSearch()
{
    if (!LoggedIn()) {
        return SDK_ERR_NO_LOGIN;
    }
    // SDK_OK only means the request was queued. It is built and sent later on the strand, and
    // nothing is sent if the socket was closed meanwhile.
    asio::post(m_strand, [this] {
        if (!m_socket.is_open()) {
            return;
        }
        const std::vector<uint8_t> vecBytes = _make_request(wire::MSG_LAN_SEARCH, {});
        for (const auto& target : m_vecTargets) {
            _send_to(vecBytes, target);
        }
        LibLog(LOG_DETAIL, "LAN search sent to %zu targets", m_vecTargets.size());
    });
    return SDK_OK;
}

int CLanClient::SendKeyed(uint16_t uType, std::vector<uint8_t> vecPayload)
{
    if (!LoggedIn()) {
        return SDK_ERR_NO_LOGIN;
    }
    // The payload is moved into the handler so it lives until the strand runs it.
    asio::post(m_strand, [this, uType, vecPayload = std::move(vecPayload)] {
        if (!m_socket.is_open()) {
            return;
        }
        const std::vector<uint8_t> vecBytes = _make_request(uType, vecPayload);
        for (const auto& target : m_vecTargets) {
            _send_to(vecBytes, target);
        }
    });
    return SDK_OK;
}

// ---- Strand

int CLanClient::_open()
{
    const CLanConfig config = ReadLanConfig(LanConfigPath());
    // The environment list, when set, takes the place of the file's target lists (see
    // ResolveLanTargets).
    m_vecTargets = ResolveLanTargets(config, std::getenv("VANTREL_LAN_TARGETS"));
    std::error_code ec;
    m_socket.open(asio::ip::udp::v4(), ec);
    if (!ec) {
        // Loopback targets only: the socket does not even listen beyond the loopback interface.
        const bool bLoopbackOnly = std::all_of(m_vecTargets.begin(), m_vecTargets.end(),
                                               [](const auto& ep) { return ep.address().is_loopback(); });
        const auto local = bLoopbackOnly ? asio::ip::address_v4::loopback() : asio::ip::address_v4::any();
        m_socket.bind(asio::ip::udp::endpoint(local, 0), ec);
        if (!ec && !bLoopbackOnly) {
            m_socket.set_option(asio::socket_base::broadcast(true), ec);
        }
        if (!ec) {
            // Non-blocking, so a send_to on the strand returns an error instead of stalling the
            // strand when the send buffer is full.
            m_socket.non_blocking(true, ec);
        }
    }
    if (ec) {
        LibLog(LOG_ERROR, "LAN socket could not be opened: %s", ec.message().c_str());
        std::error_code ignored;
        // Closes whatever was opened, so a later Login starts again from a closed socket.
        m_socket.close(ignored);
        return SDK_ERR_CONNECT;
    }
    // The new generation invalidates receive handlers of an earlier session. m_uFirstId marks the
    // first id this login issues, so answers to an earlier login's requests fall outside the
    // accepted range.
    ++m_uGeneration;
    m_uFirstId = m_uNextId;
    LibLog(LOG_INFO, "LAN login: %zu targets", m_vecTargets.size());
    _start_receive();
    return SDK_OK;
}

void CLanClient::_close()
{
    std::error_code ignored;
    m_socket.close(ignored);
    // With the generation bumped, the handler of the aborted receive returns at its first check.
    ++m_uGeneration;
    LibLog(LOG_INFO, "LAN logout");
}

std::vector<uint8_t> CLanClient::_make_request(uint16_t uType, const std::vector<uint8_t>& vecPayload)
{
    uint32_t uId = m_uNextId++;
    // Id 0 is skipped on wrap. Example: m_uNextId 0xFFFFFFFF gives that id; the next call draws 0,
    // skips it, and returns 1 with m_uNextId now 2.
    if (uId == 0) {
        uId = m_uNextId++;
    }
    std::vector<uint8_t> vecBytes;
    wire::EncodeFrame(wire::MakeRequestHeader(uType, uId), vecPayload.data(), vecPayload.size(), vecBytes);
    return vecBytes;
}

void CLanClient::_send_to(const std::vector<uint8_t>& vecBytes, const asio::ip::udp::endpoint& target)
{
    std::error_code ec;
    // A failed send is only logged, so one unreachable target does not stop the sends to the
    // others.
    m_socket.send_to(asio::buffer(vecBytes), target, 0, ec);
    if (ec) {
        LibLog(LOG_DETAIL, "LAN send to %s:%u failed: %s", target.address().to_string().c_str(), target.port(),
               ec.message().c_str());
    }
}

void CLanClient::_start_receive()
{
    const uint32_t uGeneration = m_uGeneration;
    // One receive is outstanding at a time, reusing m_abyReceive and m_sender; the next one starts
    // only after this datagram is handled. The buffer is one byte longer than header plus largest
    // payload, so an oversized datagram shows more bytes than any valid frame holds.
    m_socket.async_receive_from(asio::buffer(m_abyReceive), m_sender,
                                [this, uGeneration](const std::error_code& ec, size_t nBytes) {
                                    _on_receive(ec, nBytes, uGeneration);
                                });
}

void CLanClient::_on_receive(const std::error_code& ec, size_t nBytes, uint32_t uGeneration)
{
    // Generation check.
    if (uGeneration != m_uGeneration || !m_socket.is_open()) {
        return;  // a receive of a closed LAN login
    }
    if (ec) {
        // Aborted by closing the socket: no new receive.
        if (ec == asio::error::operation_aborted) {
            return;
        }
        // ICMP errors of earlier sends and the like: the socket itself is still good.
        LibLog(LOG_DETAIL, "LAN receive: %s", ec.message().c_str());
        _start_receive();
        return;
    }
    // The sender must match a target exactly, in both address and port.
    const bool bFromTarget = std::find(m_vecTargets.begin(), m_vecTargets.end(), m_sender) != m_vecTargets.end();
    wire::CFrame frame;
    // Datagrams from other senders are not decoded at all.
    const int iWire = bFromTarget ? wire::DecodeDatagram(m_abyReceive.data(), nBytes, frame) : wire::WIRE_OK;
    if (!bFromTarget) {
        LibLog(LOG_DETAIL, "LAN datagram from %s:%u, not a target; ignored", m_sender.address().to_string().c_str(),
               m_sender.port());
    } else if (iWire != wire::WIRE_OK) {
        LibLog(LOG_WARN, "LAN datagram from %s:%u (%zu bytes) is not a frame: %s; ignored",
               m_sender.address().to_string().c_str(), m_sender.port(), nBytes, wire::WireErrorText(iWire));
    } else {
        _dispatch(frame);
    }
    // Checked again, because a callback run by _dispatch may have called Logout, which closes the
    // socket at once on the strand.
    if (uGeneration == m_uGeneration && m_socket.is_open()) {
        _start_receive();
    }
}

void CLanClient::_dispatch(const wire::CFrame& frame)
{
    const wire::CFrameHeader& h = frame.stHeader;
    const std::string strFrom = m_sender.address().to_string() + ":" + std::to_string(m_sender.port());
    // Only ids issued since this open are accepted. Example: m_uFirstId 5 and m_uNextId 8 accept
    // 5, 6 and 7.
    if (!h.IsAnswer() || h.uRequestId < m_uFirstId || h.uRequestId >= m_uNextId) {
        LibLog(LOG_DETAIL, "LAN %s from %s is not an answer to this LAN login; ignored", wire::MessageName(h.uType),
               strFrom.c_str());
        return;
    }
    if (h.iResult != 0) {
        LibLog(LOG_INFO, "LAN %s refused by %s: %d", wire::MessageName(h.uType), strFrom.c_str(), h.iResult);
        return;
    }
    // DecodePayload below runs only on payloads that passed this check.
    const int iCheck = wire::CheckFramePayload(frame);
    if (iCheck != wire::WIRE_OK) {
        LibLog(LOG_WARN, "LAN %s from %s does not decode: %s; ignored", wire::MessageName(h.uType), strFrom.c_str(),
               wire::WireErrorText(iCheck));
        return;
    }
    const uint8_t* p = frame.vecPayload.data();
    const size_t n = frame.vecPayload.size();
    switch (h.uType) {
    case wire::MSG_LAN_SEARCH: {
        LanSearchResult stResult{};
        wire::DecodePayload(p, n, stResult);
        LibLog(LOG_DETAIL, "LAN search answer from %s serial %s", strFrom.c_str(),
               wire::ReadTextCopy(stResult.szSerial).c_str());
        // The result lives on this stack frame, so the pointer is valid only during the callback.
        m_slotSearch.Invoke(static_cast<const LanSearchResult*>(&stResult));
        break;
    }
    case wire::MSG_LAN_NET_GET: {
        LanNetworkInfo stInfo{};
        wire::DecodePayload(p, n, stInfo);
        m_slotNet.Invoke(static_cast<const LanNetworkInfo*>(&stInfo));
        break;
    }
    case wire::MSG_LAN_WIFI_GET: {
        // The reply is freed at the end of this case, so the callback's pointer is valid only
        // during the call.
        auto pReply = std::make_unique<WifiReply>();
        wire::DecodePayload(p, n, *pReply);
        m_slotWifi.Invoke(static_cast<const WifiReply*>(pReply.get()));
        break;
    }
    // Set requests have no callback; their acceptance is only logged.
    case wire::MSG_LAN_NET_SET:
    case wire::MSG_LAN_WIFI_SET:
        LibLog(LOG_INFO, "LAN %s accepted by %s", wire::MessageName(h.uType), strFrom.c_str());
        break;
    default:
        LibLog(LOG_DETAIL, "LAN %s from %s is not a LAN answer; ignored", wire::MessageName(h.uType), strFrom.c_str());
        break;
    }
}

}  // namespace vadev
