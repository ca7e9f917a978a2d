/*
 * Logs a caller into one camera channel. It checks the address, port, channel and credentials,
 * connects a CLoginSocket, and runs the challenge-response handshake, with every step under one
 * deadline. The handshake falls back through three proof messages, and the answer that succeeds
 * decides whether the connection gets the camera's identity and watched values. On success, the
 * socket's descriptor and its unread bytes move into a new CConnection, which is added to the
 * login table and runs on the library's I/O thread; losses are reported through the notifier. The
 * result is the new login id or a failure code.
 */
#include "Login.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Calls.h"
#include "Library.h"
#include "LoginSocket.h"
#include "wire/Constants.h"
#include "wire/Messages.h"
#include "wire/ResultCodes.h"

namespace vadev {

namespace {

constexpr size_t kIpField = 16;
// Bounds for the camera's offered keep-alive interval; the loss time is clamped between the final
// keep-alive and kMaxLossMs.
constexpr uint32_t kMinKeepAliveMs = 50;
constexpr uint32_t kMaxKeepAliveMs = 60000;
constexpr uint32_t kMaxLossMs = 300000;

// What a failed handshake step returns: never 0; an answer that was not understood counts as a
// broken connection (the connection is dropped).
int _login_failure(int iResult)
{
    // A non-negative camera result, including 0, becomes SDK_ERR_CONN_BROKEN, as do bad-answer and
    // no-login. Any other negative SDK code is returned unchanged.
    if (iResult >= 0 || iResult == SDK_ERR_BAD_ANSWER || iResult == SDK_ERR_NO_LOGIN) {
        return SDK_ERR_CONN_BROKEN;
    }
    return iResult;
}

// Holds the handshake's inputs and what the answers filled in, so LoginCamera can tell which of
// the three proofs succeeded.
struct CHandshake {
    CLoginSocket* pSocket = nullptr;
    Clock::time_point deadline;
    std::string strUser;
    std::string strPassword;
    int iChannel = 0;
    wire::Nonce nonce{};
    wire::LoginAcceptedWatch accepted;
    bool bIdentity = false;  // the camera answered its fixed identity with the login
    bool bWatched = false;   // ... and the watched values, whose changes it pushes
};

// A camera that does not know a proof message answers one of these and keeps the challenge open.
bool _proof_unknown(int iResult)
{
    return iResult == wire::RESULT_UNKNOWN_TYPE || iResult == wire::RESULT_NOT_SUPPORTED;
}

// HELLO (user, channel) -> nonce, then PROOF_WATCH -> accepted, the identity and the watched values.
// A camera that does not know it is sent the same proof in PROOF_ID (accepted and the identity), and
// one that knows neither in PROOF (accepted). 0 or the failure.
int _handshake(CHandshake& hs)
{
    std::vector<uint8_t> vecPayload;
    wire::LoginHello hello;
    hello.strUser = hs.strUser;
    hello.iChannel = hs.iChannel;
    if (wire::EncodePayload(hello, vecPayload) != wire::WIRE_OK) {
        return SDK_ERR_ARGUMENT;
    }
    wire::CFrame answer;
    int iResult = hs.pSocket->Call(wire::MSG_LOGIN_HELLO, vecPayload, hs.deadline, answer);
    if (iResult != 0) {
        return iResult;
    }
    wire::LoginChallenge challenge;
    if (wire::DecodePayload(answer.vecPayload.data(), answer.vecPayload.size(), challenge) != wire::WIRE_OK) {
        return SDK_ERR_BAD_ANSWER;
    }
    // The nonce is kept in hs because the connection is given it again in Activate.
    hs.nonce = challenge.abyNonce;

    wire::LoginProof proof;
    // The proof covers password, nonce, user and channel. It is computed once, and the same
    // payload is sent for each fallback proof.
    if (wire::ComputeLoginProof(hs.strPassword, hs.nonce, hs.strUser, hs.iChannel, proof.abyProof) != wire::WIRE_OK) {
        return SDK_ERR_ARGUMENT;
    }
    vecPayload.clear();
    wire::EncodePayload(proof, vecPayload);
    // All calls share hs.deadline, so the hello and up to three proofs together must fit within
    // the caller's timeout.
    iResult = hs.pSocket->Call(wire::MSG_LOGIN_PROOF_WATCH, vecPayload, hs.deadline, answer);
    if (iResult == 0) {
        hs.bIdentity = true;
        hs.bWatched = true;
        return wire::DecodePayload(answer.vecPayload.data(), answer.vecPayload.size(), hs.accepted) == wire::WIRE_OK
                   ? 0
                   : SDK_ERR_BAD_ANSWER;
    }
    // Only "unknown type" or "not supported" falls through to the next proof; a wrong password or
    // any other refusal ends the handshake here.
    if (!_proof_unknown(iResult)) {
        return iResult;
    }
    LibLog(LOG_DETAIL, "login: the camera does not watch values for the login (%d); they are read by requests",
           iResult);
    iResult = hs.pSocket->Call(wire::MSG_LOGIN_PROOF_ID, vecPayload, hs.deadline, answer);
    if (iResult == 0) {
        hs.bIdentity = true;
        wire::LoginAcceptedIdentity accepted;
        if (wire::DecodePayload(answer.vecPayload.data(), answer.vecPayload.size(), accepted) != wire::WIRE_OK) {
            return SDK_ERR_BAD_ANSWER;
        }
        // bWatched stays false, so LoginCamera does not install the watched values, which this
        // answer does not carry.
        hs.accepted.accepted = accepted.accepted;
        hs.accepted.identity = accepted.identity;
        return 0;
    }
    if (!_proof_unknown(iResult)) {
        return iResult;
    }
    LibLog(LOG_DETAIL, "login: the camera does not answer its identity with the login (%d); it is read by requests",
           iResult);
    iResult = hs.pSocket->Call(wire::MSG_LOGIN_PROOF, vecPayload, hs.deadline, answer);
    if (iResult != 0) {
        return iResult;
    }
    // The oldest form answers only the acceptance: bIdentity and bWatched both stay false.
    if (wire::DecodePayload(answer.vecPayload.data(), answer.vecPayload.size(), hs.accepted.accepted) !=
        wire::WIRE_OK) {
        return SDK_ERR_BAD_ANSWER;
    }
    return 0;
}

int _refuse(const char* pszIp, int nPort, int nChannel, const char* pszWhy, int iResult)
{
    LibLog(LOG_WARN, "login %s:%d channel %d refused: %s", pszIp, nPort, nChannel, pszWhy);
    return iResult;
}

}  // namespace

int LoginCamera(const char* pszIp, int nPort, const char* pszUser, const char* pszPassword, int nChannel,
                int nTimeoutMs)
{
    const Clock::time_point deadline = DeadlineAfter(nTimeoutMs);
    const std::string strIp = FieldText(pszIp, kIpField);
    // A text of 16 bytes or more cannot be a dotted IPv4 address.
    if (pszIp == nullptr || strIp.size() >= kIpField) {
        return _refuse(strIp.c_str(), nPort, nChannel, "no dotted IPv4 address", SDK_ERR_CONNECT);
    }
    std::error_code ec;
    const asio::ip::address_v4 address = asio::ip::make_address_v4(strIp, ec);
    if (ec) {
        return _refuse(strIp.c_str(), nPort, nChannel, "no dotted IPv4 address", SDK_ERR_CONNECT);
    }
    if (nPort <= 0 || nPort > 65535) {
        return _refuse(strIp.c_str(), nPort, nChannel, "port outside 1..65535", SDK_ERR_CONNECT);
    }
    if (nChannel < 0 || nChannel > wire::kMaxChannel) {
        // A bad channel is returned as the camera protocol's own result code, RESULT_BAD_CHANNEL,
        // not as an SDK error.
        return _refuse(strIp.c_str(), nPort, nChannel, "channel outside 0..5", wire::RESULT_BAD_CHANNEL);
    }
    if (pszUser == nullptr || pszPassword == nullptr) {
        return _refuse(strIp.c_str(), nPort, nChannel, "null user or password", SDK_ERR_ARGUMENT);
    }

    CLibrary& lib = CLibrary::Get();
    const asio::ip::tcp::endpoint endpoint(address, static_cast<uint16_t>(nPort));
    CLoginSocket socket("login " + strIp + ":" + std::to_string(nPort));
    CHandshake hs;
    hs.pSocket = &socket;
    hs.deadline = deadline;
    hs.strUser = FieldText(pszUser, wire::kMaxUserBytes);
    hs.strPassword = FieldText(pszPassword, wire::kMaxPasswordBytes);
    hs.iChannel = nChannel;

    // A write of this process to the camera while this login is under way makes the values its answer
    // carries untrustworthy (the write's announcement may come too late for a read right after it).
    const uint64_t uWritesBefore = lib.Logins().WatchedWrites(strIp, static_cast<uint16_t>(nPort));
    // The write count above was taken before connecting, so the count handed to Add comes before
    // every answer of this handshake.
    int iResult = socket.Connect(endpoint.data(), static_cast<socklen_t>(endpoint.size()), deadline);
    if (iResult == 0) {
        iResult = _handshake(hs);
    }
    if (iResult != 0) {
        // Connect and timeout failures are returned unchanged; every other failure goes through
        // _login_failure.
        iResult = iResult == SDK_ERR_CONNECT || iResult == SDK_ERR_TIMEOUT ? iResult : _login_failure(iResult);
        LibLog(LOG_INFO, "login %s:%d channel %d user '%s' failed: %d (%s)", strIp.c_str(), nPort, nChannel,
               hs.strUser.c_str(), iResult, wire::ResultText(iResult));
        return iResult;
    }

    const wire::LoginAccepted& accepted = hs.accepted.accepted;
    // Example: an offer of 10 ms keep-alive and 20 ms loss becomes 50 and 50. The loss time is
    // never shorter than the keep-alive, and an offered loss of 0 becomes the keep-alive.
    const uint32_t uKeepAliveMs = std::clamp(accepted.uKeepAliveMs, kMinKeepAliveMs, kMaxKeepAliveMs);
    const uint32_t uLossMs = std::clamp(accepted.uLossMs, uKeepAliveMs, kMaxLossMs);
    auto pConnection = std::make_shared<CConnection>(lib.Io().Context(), lib.Events().Context(), strIp,
                                                     static_cast<uint16_t>(nPort), nChannel);
    if (hs.bIdentity) {
        pConnection->SetFixedIdentity(hs.accepted.identity);
    }
    if (hs.bWatched) {
        pConnection->SetWatchedValues(hs.accepted.values);
    }
    std::vector<uint8_t> vecUnread;
    // The descriptor and the bytes already read past the handshake's answers move into the
    // connection, which continues the byte stream from there.
    const int iFd = socket.Release(vecUnread);
    const int iLoginId = lib.Logins().NewLoginId();
    // The login is added to the table before Activate starts traffic, and is taken out again if
    // activation fails.
    lib.Logins().Add(iLoginId, pConnection, uWritesBefore);
    const bool bActive = pConnection->Activate(iFd, std::move(vecUnread), iLoginId, hs.nonce, uKeepAliveMs, uLossMs,
                                               [](const std::shared_ptr<CConnection>& p) {
                                                   CLibrary::Get().Notifier().Report(p);
                                               });
    if (!bActive) {
        lib.Logins().Remove(iLoginId);
        pConnection->Close(false);
        return SDK_ERR_CONN_BROKEN;
    }
    LibLog(LOG_INFO, "login %d %s:%d channel %d user '%s' (keep-alive %u ms, loss after %u ms%s)", iLoginId,
           strIp.c_str(), nPort, nChannel, hs.strUser.c_str(), uKeepAliveMs, uLossMs,
           hs.bWatched ? ", identity and watched values with the login" : hs.bIdentity ? ", identity with the login" : "");
    return iLoginId;
}

}  // namespace vadev
