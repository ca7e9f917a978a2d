// Login by challenge and response, keep-alive, logout and the password change.
#include <algorithm>

#include "commands/CommandUtil.h"
#include "server/Log.h"
#include "server/Session.h"
#include "wire/Login.h"

namespace camsim {

int32_t OnLoginHello(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    wire::LoginHello hello;
    if (!DecodeRequest(pData, nSize, hello)) {
        return wire::RESULT_BAD_REQUEST;
    }
    // A login is one connection: a second hello is refused.
    if (ctx.login.bChallenged || ctx.login.bLoggedIn) {
        return wire::RESULT_REFUSED;
    }
    {
        CamLock lock(ctx.cam.Mutex());
        if (ctx.cam.RuntimeLocked().upgrade.bActive) {
            return wire::RESULT_UPGRADING;
        }
    }
    const int32_t iRefusal = ctx.cam.LoginRefusal();
    if (iRefusal != 0) {
        Logf(LOG_INFO, "%s: login of '%s' refused with %d (fault)", ctx.cam.Tag().c_str(), hello.strUser.c_str(),
             iRefusal);
        return iRefusal;
    }
    if (wire::MakeNonce(ctx.login.nonce) != wire::WIRE_OK) {
        return wire::RESULT_REFUSED;
    }
    ctx.login.bChallenged = true;
    ctx.login.strUser = hello.strUser;
    ctx.login.iChannel = hello.iChannel;
    wire::LoginChallenge challenge;
    challenge.abyNonce = ctx.login.nonce;
    AnswerRecord(ctx, challenge);
    return wire::RESULT_OK;
}

namespace {

// Checks the proof of the hello's challenge; on success the login is in and accepted holds its
// keep-alive terms. A wrong proof ends the connection with the answer.
int32_t _accept_proof(CCommandContext& ctx, const uint8_t* pData, size_t nSize, wire::LoginAccepted& accepted)
{
    wire::LoginProof proof;
    if (!DecodeRequest(pData, nSize, proof) || !ctx.login.bChallenged) {
        return wire::RESULT_BAD_REQUEST;
    }
    bool bOk = false;
    {
        CamLock lock(ctx.cam.Mutex());
        const CCameraState& st = ctx.cam.StateLocked();
        bOk = ctx.login.strUser == st.strUser &&
              wire::VerifyLoginProof(st.strPassword, ctx.login.nonce, ctx.login.strUser, ctx.login.iChannel,
                                     proof.abyProof);
    }
    if (!bOk) {
        // A nonce proves one attempt only; the connection ends with the answer.
        ctx.login.bChallenged = false;
        ctx.bCloseAfterAnswer = true;
        Logf(LOG_INFO, "%s: login of '%s' on channel %d: wrong user or password", ctx.cam.Tag().c_str(),
             ctx.login.strUser.c_str(), ctx.login.iChannel);
        return wire::RESULT_WRONG_ACCOUNT;
    }
    ctx.login.bLoggedIn = true;
    ctx.session.NoteLogin(true, ctx.login.iChannel);
    Logf(LOG_INFO, "%s: '%s' logged in on channel %d (%s)", ctx.cam.Tag().c_str(), ctx.login.strUser.c_str(),
         ctx.login.iChannel, ctx.session.Peer().c_str());
    accepted.uLossMs = ctx.cam.IdleMs();
    accepted.uKeepAliveMs = std::max<uint32_t>(1, std::min<uint32_t>(wire::kKeepAlivePeriodMs, accepted.uLossMs / 3));
    return wire::RESULT_OK;
}

}  // namespace

int32_t OnLoginProof(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    wire::LoginAccepted accepted;
    const int32_t iResult = _accept_proof(ctx, pData, nSize, accepted);
    if (iResult == wire::RESULT_OK) {
        AnswerRecord(ctx, accepted);
    }
    return iResult;
}

namespace {

// The proof accepted, with the fixed identity for the answer.
int32_t _accept_with_identity(CCommandContext& ctx, const uint8_t* pData, size_t nSize,
                              wire::LoginAcceptedIdentity& answer)
{
    const int32_t iResult = _accept_proof(ctx, pData, nSize, answer.accepted);
    if (iResult == wire::RESULT_OK) {
        answer.identity = FixedIdentity(ctx.cam);
    }
    return iResult;
}

}  // namespace

int32_t OnLoginProofId(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    wire::LoginAcceptedIdentity answer;
    const int32_t iResult = _accept_with_identity(ctx, pData, nSize, answer);
    if (iResult != wire::RESULT_OK) {
        return iResult;
    }
    return wire::EncodePayload(answer, ctx.vecAnswer) == wire::WIRE_OK ? wire::RESULT_OK : wire::RESULT_REFUSED;
}

int32_t OnLoginProofWatch(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    wire::LoginAcceptedIdentity head;
    const int32_t iResult = _accept_with_identity(ctx, pData, nSize, head);
    if (iResult != wire::RESULT_OK) {
        return iResult;
    }
    wire::LoginAcceptedWatch answer{head.accepted, head.identity, {}};
    {
        CamLock lock(ctx.cam.Mutex());
        answer.values = WatchedValuesOf(ctx.cam.StateLocked());
    }
    // From here on every change of these values is pushed to this connection: CSimCamera announces
    // a change on the connection's own strand, so one made after this copy arrives behind this answer.
    ctx.login.bWatch = true;
    return wire::EncodePayload(answer, ctx.vecAnswer) == wire::WIRE_OK ? wire::RESULT_OK : wire::RESULT_REFUSED;
}

int32_t OnKeepAlive(CCommandContext&, const uint8_t*, size_t)
{
    return wire::RESULT_OK;
}

int32_t OnLogout(CCommandContext& ctx, const uint8_t*, size_t)
{
    ctx.bCloseAfterAnswer = true;
    return wire::RESULT_OK;
}

int32_t OnSetPassword(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    wire::PasswordChange change;
    if (!DecodeRequest(pData, nSize, change)) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    CCameraState& st = ctx.cam.StateLocked();
    std::string strNew;
    if (ctx.login.strUser != st.strUser ||
        wire::OpenPasswordChange(st.strPassword, ctx.login.nonce, change, strNew) != wire::WIRE_OK) {
        return wire::RESULT_WRONG_ACCOUNT;
    }
    // Open logins stay; every new login needs the new password.
    st.strPassword = strNew;
    ctx.cam.SaveLocked();
    Logf(LOG_INFO, "%s: password of '%s' changed", ctx.cam.Tag().c_str(), st.strUser.c_str());
    return wire::RESULT_OK;
}

}  // namespace camsim
