// Live stream, sound, snapshot, local recording and SD-card playback. The callbacks can be registered
// and detached already; the streams themselves are not available in this build and their calls fail
// with SDK_ERR_NOT_SUPPORTED (logged).
#include "Calls.h"
#include "Library.h"
#include "VADevEviRAV.h"

using namespace vadev;

static_assert(offsetof(SDK_FrameInfo, pData) == (sizeof(void*) == 4 ? 44 : 48), "frame info data pointer");
static_assert(offsetof(SDK_FrameInfo, nLength) == (sizeof(void*) == 4 ? 48 : 56), "frame info length");

namespace {

int _not_available(const char* pszCall, int iLoginId)
{
    LibLog(LOG_INFO, "%s login %d: streams are not available in this build", pszCall, iLoginId);
    return SDK_ERR_NOT_SUPPORTED;
}

}  // namespace

extern "C" int SDK_RealPlay(int lLoginID, const SDK_PlayInfo* /*pInfo*/, int /*nReserved*/)
{
    return Guarded("SDK_RealPlay", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_RealPlay", lLoginID);
    });
}

extern "C" int SDK_StopRealPlay(int lLoginID, int /*nTimeoutMs*/)
{
    return Guarded("SDK_StopRealPlay", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_StopRealPlay", lLoginID);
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
        return _not_available("SDK_SetForceIFrame", lLoginID);
    });
}

extern "C" int SDK_MoveWindow(int lLoginID, int /*x*/, int /*y*/, int /*nWidth*/, int /*nHeight*/)
{
    return Guarded("SDK_MoveWindow", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_MoveWindow", lLoginID);
    });
}

extern "C" int SDK_OpenSound(int lLoginID)
{
    return Guarded("SDK_OpenSound", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_OpenSound", lLoginID);
    });
}

extern "C" int SDK_CloseSound(int lLoginID)
{
    return Guarded("SDK_CloseSound", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_CloseSound", lLoginID);
    });
}

extern "C" int SDK_OpenClientSpeaker(int lLoginID)
{
    return Guarded("SDK_OpenClientSpeaker", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_OpenClientSpeaker", lLoginID);
    });
}

extern "C" int SDK_CloseClientSpeaker(void)
{
    return Guarded("SDK_CloseClientSpeaker", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_CloseClientSpeaker", 0);
    });
}

extern "C" int SDK_IsPlayingSound(int lLoginID, int* pbPlaying)
{
    return Guarded("SDK_IsPlayingSound", SDK_ERR_INTERNAL, [&]() -> int {
        if (pbPlaying != nullptr) {
            *pbPlaying = 0;
        }
        return _not_available("SDK_IsPlayingSound", lLoginID);
    });
}

extern "C" int SDK_GetSnapShot(int lLoginID, const char* /*pszPath*/)
{
    return Guarded("SDK_GetSnapShot", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_GetSnapShot", lLoginID);
    });
}

extern "C" int SDK_RecordMP4(int lLoginID, const char* /*pszPath*/)
{
    return Guarded("SDK_RecordMP4", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_RecordMP4", lLoginID);
    });
}

extern "C" int SDK_StopRecordMP4(int lLoginID)
{
    return Guarded("SDK_StopRecordMP4", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_StopRecordMP4", lLoginID);
    });
}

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

extern "C" int SDK_StartPlayback(int lLoginID, const PlaybackTime* /*pStart*/, const PlaybackTime* /*pEnd*/)
{
    return Guarded("SDK_StartPlayback", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_StartPlayback", lLoginID);
    });
}

extern "C" int SDK_PausePlayback(int lLoginID, unsigned char /*byPause*/)
{
    return Guarded("SDK_PausePlayback", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_PausePlayback", lLoginID);
    });
}

extern "C" int SDK_SetPlaybackSpeed(int lLoginID, int /*iSpeed*/)
{
    return Guarded("SDK_SetPlaybackSpeed", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_SetPlaybackSpeed", lLoginID);
    });
}

extern "C" int SDK_SeekPlayback(int lLoginID, const PlaybackTime* /*pTime*/)
{
    return Guarded("SDK_SeekPlayback", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_SeekPlayback", lLoginID);
    });
}

extern "C" int SDK_StopPlayback(int lLoginID)
{
    return Guarded("SDK_StopPlayback", SDK_ERR_INTERNAL, [&]() -> int {
        return _not_available("SDK_StopPlayback", lLoginID);
    });
}
