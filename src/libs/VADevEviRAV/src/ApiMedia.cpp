// Live stream, sound, snapshot and local recording. The stream itself runs on its own thread
// (LiveStream.h); these calls start, steer and stop it.
#include <cstddef>

#include "Calls.h"
#include "Library.h"
#include "LiveStream.h"
#include "Speaker.h"
#include "VADevEviRAV.h"
#include "wire/Messages.h"

using namespace vadev;

// The build fails if SDK_FrameInfo's layout moves these fields: on 32-bit builds the data pointer
// sits at byte 44 and the length directly after it at 48 (44 + 4); on 64-bit builds they sit at 48
// and 56 (48 + 8).
static_assert(offsetof(SDK_FrameInfo, pData) == (sizeof(void*) == 4 ? 44 : 48), "frame info data pointer");
static_assert(offsetof(SDK_FrameInfo, nLength) == (sizeof(void*) == 4 ? 48 : 56), "frame info length");

namespace {

// The live stream of a login, or null with iResult set (no login, no stream).
std::shared_ptr<CLiveStream> _live(int iLoginId, const char* pszCall, int& iResult)
{
    // FindLogin leaves its own error code in iResult when the login is unknown, and that code is
    // returned unchanged.
    const auto pConnection = FindLogin(iLoginId, pszCall, iResult);
    if (!pConnection) {
        return nullptr;
    }
    // Holding the shared_ptr keeps the stream object alive for the caller even if another call
    // takes it out of the login meanwhile.
    std::shared_ptr<CLiveStream> pStream = pConnection->Media().Live();
    if (!pStream) {
        LibLog(LOG_INFO, "%s login %d: no live stream", pszCall, iLoginId);
        iResult = SDK_ERR_NO_STREAM;
    }
    return pStream;
}

}  // namespace

// Returns a new play handle on success, or the result of a failed step. The order is: check the
// login, build and start the stream thread, install it as the login's live stream, and only then
// ask the camera. Only after the camera answers with a usable stream id is a handle given out.
extern "C" int SDK_RealPlay(int lLoginID, const SDK_PlayInfo* pInfo, int /*nReserved*/)
{
    return Guarded("SDK_RealPlay", SDK_ERR_INTERNAL, [&]() -> int {
        if (pInfo == nullptr) {
            return ArgumentError("SDK_RealPlay", lLoginID, "null play info");
        }
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_RealPlay", iResult);
        if (!pConnection) {
            return iResult;
        }
        if (!pConnection->IsAlive()) {
            return SDK_ERR_CONN_BROKEN;
        }
        CLoginMedia& media = pConnection->Media();
        // The stream shares the login's flow and the sound-open flag that SDK_OpenSound and
        // SDK_CloseSound switch, so opening sound later still reaches this stream.
        auto pStream = std::make_shared<CLiveStream>(lLoginID, media.Flow(), media.SoundOpen());
        pStream->SetTarget(pInfo->hWnd, pInfo->iWidth, pInfo->iHeight);
        // The callback captures only a raw pointer; ownership of the connection goes to Start as
        // its second argument.
        CConnection* pConn = pConnection.get();  // kept alive by the stream's thread
        pStream->Start(
            [pConn, lLoginID](const unsigned char* pData, int nSize, const SDK_FrameInfo& info) {
                // Each frame goes to whatever callback SDK_SetRealDataCallback placed in this
                // login's slot.
                pConn->RealDataSlot().Invoke(lLoginID, pData, nSize, &info);
            },
            pConnection);
        // Put in place before asking: the frames behind the camera's answer need somewhere to go.
        if (auto pOld = media.SetLive(pStream)) {
            // SetLive hands back the stream it replaced, so a second SDK_RealPlay on the same
            // login stops the first one and keeps one live stream per login.
            pOld->Stop();
        }
        std::vector<uint8_t> vecPayload;
        wire::EncodeI32(-1, vecPayload);  // the stream of the login's channel
        wire::StreamStarted started;
        iResult = ExchangeDecode(lLoginID, "SDK_RealPlay", wire::MSG_LIVE_START, vecPayload, SDK_DEFAULT_TIMEOUT_MS,
                                 started);
        // Success needs both a positive exchange result and a non-zero stream id; a positive
        // answer carrying id 0 is returned as SDK_ERR_BAD_ANSWER.
        if (iResult <= 0 || started.uStreamId == 0) {
            // pStream is passed so that only this stream is taken out of the login; the stream is
            // then stopped either way.
            media.TakeLiveIf(pStream);
            pStream->Stop();
            return iResult <= 0 ? iResult : SDK_ERR_BAD_ANSWER;
        }
        // The id is filled in only while the stream still holds 0, so an id the stream already has
        // is kept.
        if (pStream->StreamId() == 0) {
            pStream->SetStreamId(started.uStreamId);
        }
        // The handle comes from the library's login registry and is stored on the stream, so
        // SDK_StopRealPlay can log it.
        const int iHandle = CLibrary::Get().Logins().NewPlayHandle();
        pStream->SetPlayHandle(iHandle);
        LibLog(LOG_INFO, "login %d: live stream %u (encoder stream %d) playing as handle %d, window %p %dx%d", lLoginID,
               started.uStreamId, started.iStream, iHandle, pInfo->hWnd, pInfo->iWidth, pInfo->iHeight);
        return iHandle;
    });
}

// The local stream is stopped before the camera is told, so a dead connection or a failed stop
// message still ends frame delivery. Example: with a stream present, a timed-out MSG_LIVE_STOP
// still returns SDK_OK; with no stream, the exchange result is returned.
extern "C" int SDK_StopRealPlay(int lLoginID, int nTimeoutMs)
{
    return Guarded("SDK_StopRealPlay", SDK_ERR_INTERNAL, [&]() -> int {
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_StopRealPlay", iResult);
        if (!pConnection) {
            return iResult;
        }
        // Locally first: no frame callback after this, however many frames are still on their way.
        std::shared_ptr<CLiveStream> pStream = pConnection->Media().TakeLive();
        if (pStream) {
            pStream->Stop();
            LibLog(LOG_INFO, "login %d: live stream %u (handle %d) stopped; %lld pictures presented", lLoginID,
                   pStream->StreamId(), pStream->PlayHandle(), pStream->Presenter().Presented());
        }
        if (!pConnection->IsAlive()) {
            // On a dead login there is nothing to send, so the result depends only on whether a
            // local stream was found.
            return pStream ? SDK_OK : SDK_ERR_CONN_BROKEN;
        }
        iResult = ExchangeEmpty(lLoginID, "SDK_StopRealPlay", wire::MSG_LIVE_STOP, {}, nTimeoutMs);
        // Read as (iResult > 0 || pStream) ? SDK_OK : iResult.
        return iResult > 0 || pStream ? SDK_OK : iResult;
    });
}

extern "C" int SDK_SetRealDataCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser)
{
    return Guarded("SDK_SetRealDataCallback", SDK_ERR_INTERNAL, [&]() -> int {
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_SetRealDataCallback", iResult);
        if (!pConnection) {
            return iResult;
        }
        pConnection->RealDataSlot().Set(pfnData, pUser);
        return SDK_OK;
    });
}

extern "C" int SDK_SetForceIFrame(int lLoginID)
{
    return Guarded("SDK_SetForceIFrame", SDK_ERR_INTERNAL, [&]() -> int {
        // Sends an empty request on the login and returns the exchange result unchanged.
        return ExchangeEmpty(lLoginID, "SDK_SetForceIFrame", wire::MSG_FORCE_KEY_FRAME, {}, SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_MoveWindow(int lLoginID, int x, int y, int nWidth, int nHeight)
{
    return Guarded("SDK_MoveWindow", SDK_ERR_INTERNAL, [&]() -> int {
        int iResult = SDK_ERR_NO_LOGIN;
        // _live returns the login lookup error, or SDK_ERR_NO_STREAM when the login has no live
        // stream.
        const auto pStream = _live(lLoginID, "SDK_MoveWindow", iResult);
        if (!pStream) {
            return iResult;
        }
        // Changes the target rectangle that SDK_RealPlay set from the play info.
        pStream->MoveRect(x, y, nWidth, nHeight);
        return SDK_OK;
    });
}

// ---- Sound

extern "C" int SDK_OpenSound(int lLoginID)
{
    return Guarded("SDK_OpenSound", SDK_ERR_INTERNAL, [&]() -> int {
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_OpenSound", iResult);
        if (!pConnection) {
            return iResult;
        }
        // The shared flag is set only after the camera accepts the audio start; a failed request
        // leaves it unchanged.
        iResult = ExchangeEmpty(lLoginID, "SDK_OpenSound", wire::MSG_AUDIO_START, {}, SDK_DEFAULT_TIMEOUT_MS);
        if (iResult > 0) {
            pConnection->Media().SoundOpen()->store(true);
        }
        return iResult;
    });
}

extern "C" int SDK_CloseSound(int lLoginID)
{
    return Guarded("SDK_CloseSound", SDK_ERR_INTERNAL, [&]() -> int {
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_CloseSound", iResult);
        if (!pConnection) {
            return iResult;
        }
        // The flag is cleared before the camera is asked, so local sound stops even when the
        // request fails or the login is dead.
        pConnection->Media().SoundOpen()->store(false);
        if (!pConnection->IsAlive()) {
            return SDK_OK;  // nothing flows on a dead login
        }
        return ExchangeEmpty(lLoginID, "SDK_CloseSound", wire::MSG_AUDIO_STOP, {}, SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_OpenClientSpeaker(int lLoginID)
{
    return Guarded("SDK_OpenClientSpeaker", SDK_ERR_INTERNAL, [&]() -> int {
        int iResult = SDK_ERR_NO_LOGIN;
        // Only the login's existence is checked here; an open sound flag or a live stream is not
        // required.
        if (!FindLogin(lLoginID, "SDK_OpenClientSpeaker", iResult)) {
            return iResult;
        }
        CSpeaker::Get().PlayLogin(lLoginID);
        return SDK_OK;
    });
}

extern "C" int SDK_CloseClientSpeaker(void)
{
    return Guarded("SDK_CloseClientSpeaker", SDK_ERR_INTERNAL, [&]() -> int {
        // Takes no login, so it silences whatever login the speaker plays.
        CSpeaker::Get().Silence();
        return SDK_OK;
    });
}

extern "C" int SDK_IsPlayingSound(int lLoginID, int* pbPlaying)
{
    return Guarded("SDK_IsPlayingSound", SDK_ERR_INTERNAL, [&]() -> int {
        if (pbPlaying == nullptr) {
            return ArgumentError("SDK_IsPlayingSound", lLoginID, "null result");
        }
        *pbPlaying = 0;
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_IsPlayingSound", iResult);
        if (!pConnection) {
            return iResult;
        }
        CLoginMedia& media = pConnection->Media();
        // All three must hold. Example: sound opened and the speaker set to this login, but the
        // live stream stopped, gives 0.
        const bool bPlaying = media.SoundOpen()->load() && CSpeaker::Get().Plays(lLoginID) && media.Live() != nullptr;
        *pbPlaying = bPlaying ? 1 : 0;
        return SDK_OK;
    });
}

// ---- Snapshot and local recording

extern "C" int SDK_GetSnapShot(int lLoginID, const char* pszPath)
{
    return Guarded("SDK_GetSnapShot", SDK_ERR_INTERNAL, [&]() -> int {
        if (pszPath == nullptr || pszPath[0] == '\0') {
            return ArgumentError("SDK_GetSnapShot", lLoginID, "no path");
        }
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pStream = _live(lLoginID, "SDK_GetSnapShot", iResult);
        if (!pStream) {
            return iResult;
        }
        return pStream->Snapshot(pszPath);
    });
}

extern "C" int SDK_RecordMP4(int lLoginID, const char* pszPath)
{
    return Guarded("SDK_RecordMP4", SDK_ERR_INTERNAL, [&]() -> int {
        if (pszPath == nullptr || pszPath[0] == '\0') {
            return ArgumentError("SDK_RecordMP4", lLoginID, "no path");
        }
        int iResult = SDK_ERR_NO_LOGIN;
        // The connection is looked up separately from _live because the record-requested flag
        // lives on its media.
        const auto pConnection = FindLogin(lLoginID, "SDK_RecordMP4", iResult);
        if (!pConnection) {
            return iResult;
        }
        const auto pStream = _live(lLoginID, "SDK_RecordMP4", iResult);
        if (!pStream) {
            return iResult;
        }
        iResult = pStream->StartRecording(pszPath);
        if (iResult > 0) {
            // Remembering the request lets SDK_StopRecordMP4 return SDK_OK after the stream's end
            // has already closed the file.
            pConnection->Media().m_bRecordRequested.store(true);
        }
        return iResult;
    });
}

extern "C" int SDK_StopRecordMP4(int lLoginID)
{
    return Guarded("SDK_StopRecordMP4", SDK_ERR_INTERNAL, [&]() -> int {
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_StopRecordMP4", iResult);
        if (!pConnection) {
            return iResult;
        }
        CLoginMedia& media = pConnection->Media();
        // exchange() clears the flag, so a second stop with no recording running returns
        // SDK_ERR_NO_STREAM.
        const bool bRequested = media.m_bRecordRequested.exchange(false);
        const auto pStream = media.Live();
        if (pStream && pStream->IsRecording()) {
            return pStream->StopRecording();
        }
        // The stream's end may have finished the file already.
        return bRequested ? SDK_OK : SDK_ERR_NO_STREAM;
    });
}
