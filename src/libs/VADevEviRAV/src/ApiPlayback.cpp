// SD-card playback and download on the command login. Frames go to the playback callback on the
// playback's own thread (PlaybackStream.h).
#include "Calls.h"
#include "Library.h"
#include "PlaybackStream.h"
#include "VADevEviRAV.h"
#include "wire/Messages.h"

using namespace vadev;

// Playback frames use their own slot, separate from the live-stream callback.
extern "C" int SDK_SetPlaybackCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser)
{
    return Guarded("SDK_SetPlaybackCallback", SDK_ERR_INTERNAL, [&]() -> int {
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_SetPlaybackCallback", iResult);
        if (!pConnection) {
            return iResult;
        }
        pConnection->PlaybackSlot().Set(pfnData, pUser);
        return SDK_OK;
    });
}

// Follows the same order as SDK_RealPlay: the stream is started and installed before the camera is
// asked, so early frames have a receiver. On success it returns SDK_OK rather than a play handle.
extern "C" int SDK_StartPlayback(int lLoginID, const PlaybackTime* pStart, const PlaybackTime* pEnd)
{
    return Guarded("SDK_StartPlayback", SDK_ERR_INTERNAL, [&]() -> int {
        if (pStart == nullptr || pEnd == nullptr) {
            return ArgumentError("SDK_StartPlayback", lLoginID, "null time");
        }
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_StartPlayback", iResult);
        if (!pConnection) {
            return iResult;
        }
        if (!pConnection->IsAlive()) {
            return SDK_ERR_CONN_BROKEN;
        }
        CLoginMedia& media = pConnection->Media();
        // Unlike the live stream, a playback stream gets no sound-open flag.
        auto pStream = std::make_shared<CPlaybackStream>(lLoginID, media.Flow());
        CConnection* pConn = pConnection.get();  // kept alive by the stream's thread
        pStream->Start(
            [pConn, lLoginID](const unsigned char* pData, int nSize, const SDK_FrameInfo& info) {
                pConn->PlaybackSlot().Invoke(lLoginID, pData, nSize, &info);
            },
            pConnection);
        if (auto pOld = media.SetPlayback(pStream)) {
            pOld->Stop();  // replaced: ends without its end signal
        }
        // The caller's times are copied as given; their order and ranges are not checked here.
        PlaybackRange stRange{};
        stRange.stStart = *pStart;
        stRange.stEnd = *pEnd;
        wire::StreamStarted started;
        iResult = ExchangeDecode(lLoginID, "SDK_StartPlayback", wire::MSG_PLAYBACK_START, wire::EncodeRecord(stRange),
                                 SDK_DEFAULT_TIMEOUT_MS, started);
        // A positive answer with stream id 0 is treated as a bad answer, and the stream installed
        // above is removed and stopped.
        if (iResult <= 0 || started.uStreamId == 0) {
            media.TakePlaybackIf(pStream);
            pStream->Stop();
            return iResult <= 0 ? iResult : SDK_ERR_BAD_ANSWER;
        }
        // An id the stream already holds is kept; the answer's id is used only while the stream
        // has none.
        if (pStream->StreamId() == 0) {
            pStream->SetStreamId(started.uStreamId);
        }
        LibLog(LOG_INFO, "login %d: playback %u of %04d-%02d-%02d %02d:%02d:%02d .. %04d-%02d-%02d %02d:%02d:%02d",
               lLoginID, started.uStreamId, pStart->iYear, pStart->iMonth, pStart->iDay, pStart->iHour,
               pStart->iMinute, pStart->iSecond, pEnd->iYear, pEnd->iMonth, pEnd->iDay, pEnd->iHour, pEnd->iMinute,
               pEnd->iSecond);
        return SDK_OK;
    });
}

extern "C" int SDK_PausePlayback(int lLoginID, unsigned char byPause)
{
    return Guarded("SDK_PausePlayback", SDK_ERR_INTERNAL, [&]() -> int {
        std::vector<uint8_t> vecPayload;
        // Any non-zero byPause is sent as 1, so the camera only ever sees 0 or 1.
        wire::EncodeU8(byPause != 0 ? 1 : 0, vecPayload);
        return ExchangeEmpty(lLoginID, "SDK_PausePlayback", wire::MSG_PLAYBACK_PAUSE, vecPayload,
                             SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_SetPlaybackSpeed(int lLoginID, int iSpeed)
{
    return Guarded("SDK_SetPlaybackSpeed", SDK_ERR_INTERNAL, [&]() -> int {
        std::vector<uint8_t> vecPayload;
        // The speed value goes out unchanged; no range is checked here.
        wire::EncodeI32(iSpeed, vecPayload);
        return ExchangeEmpty(lLoginID, "SDK_SetPlaybackSpeed", wire::MSG_PLAYBACK_SPEED, vecPayload,
                             SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_SeekPlayback(int lLoginID, const PlaybackTime* pTime)
{
    return Guarded("SDK_SeekPlayback", SDK_ERR_INTERNAL, [&]() -> int {
        // The time record is handed to SetRecordCall as the request payload.
        return SetRecordCall(lLoginID, "SDK_SeekPlayback", wire::MSG_PLAYBACK_SEEK, pTime, SDK_DEFAULT_TIMEOUT_MS);
    });
}

// Stops locally first, like SDK_StopRealPlay, but always uses the default timeout. It returns
// SDK_OK whenever a local playback existed, whatever the camera answers.
extern "C" int SDK_StopPlayback(int lLoginID)
{
    return Guarded("SDK_StopPlayback", SDK_ERR_INTERNAL, [&]() -> int {
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_StopPlayback", iResult);
        if (!pConnection) {
            return iResult;
        }
        std::shared_ptr<CPlaybackStream> pStream = pConnection->Media().TakePlayback();
        if (pStream) {
            pStream->Stop();
            LibLog(LOG_INFO, "login %d: playback %u stopped after %lld frames", lLoginID, pStream->StreamId(),
                   pStream->Delivered());
        }
        if (!pConnection->IsAlive()) {
            return pStream ? SDK_OK : SDK_ERR_CONN_BROKEN;
        }
        iResult = ExchangeEmpty(lLoginID, "SDK_StopPlayback", wire::MSG_PLAYBACK_STOP, {}, SDK_DEFAULT_TIMEOUT_MS);
        return iResult > 0 || pStream ? SDK_OK : iResult;
    });
}
