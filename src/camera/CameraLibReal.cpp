/*
 * Forwards each camera library call to the global function of the same name, with the same
 * arguments, and returns its result unchanged; this object is what GetCameraLib hands out in real
 * builds. Only SDK_GetRecordDays does work of its own: it checks its pointers, reads days into a
 * local array and copies as many as the caller's array holds. No shown method reads or writes a
 * member, so the calls add no state or locking on top of the library's own.
 */
#include "camera/CameraLibReal.h"

#include <algorithm>

// The callback and pUser go to the library as given, with no wrapper in between, so the library
// calls pfnDisConnect directly.
int CCameraLibReal::SDK_Init(SDK_DisConnectCallback pfnDisConnect, void* pUser)
{
    return ::SDK_Init(pfnDisConnect, pUser);
}

int CCameraLibReal::SDK_SetReconnect(int nIntervalMs, int bEnable)
{
    return ::SDK_SetReconnect(nIntervalMs, bEnable);
}

// Returns the library's result unchanged; nReserved is passed through rather than fixed here.
int CCameraLibReal::SDK_SetLogParam(int nLevel, int nMaxFileSize, int nReserved)
{
    return ::SDK_SetLogParam(nLevel, nMaxFileSize, nReserved);
}

int CCameraLibReal::SDK_LoginCamera(const char* pszIp, int nPort, const char* pszUser, const char* pszPassword,
    int nChannel, int nTimeoutMs, int nReserved)
{
    // User name, password, channel and timeout are passed through with no check or copy here.
    return ::SDK_LoginCamera(pszIp, nPort, pszUser, pszPassword, nChannel, nTimeoutMs, nReserved);
}

int CCameraLibReal::SDK_IsCameraLogined(int lLoginID)
{
    return ::SDK_IsCameraLogined(lLoginID);
}

int CCameraLibReal::SDK_LogoutCamera(int lLoginID)
{
    return ::SDK_LogoutCamera(lLoginID);
}

int CCameraLibReal::SDK_RealPlay(int lLoginID, const SDK_PlayInfo* pInfo, int nReserved)
{
    return ::SDK_RealPlay(lLoginID, pInfo, nReserved);
}

int CCameraLibReal::SDK_StopRealPlay(int lLoginID, int nTimeoutMs)
{
    return ::SDK_StopRealPlay(lLoginID, nTimeoutMs);
}

// pUser is passed through untouched. The same holds for the playback, upgrade, LAN-search,
// network-parameter and Wi-Fi callback setters below.
int CCameraLibReal::SDK_SetRealDataCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser)
{
    return ::SDK_SetRealDataCallback(lLoginID, pfnData, pUser);
}

int CCameraLibReal::SDK_SetForceIFrame(int lLoginID)
{
    return ::SDK_SetForceIFrame(lLoginID);
}

// Position and size go through as given, with no clipping or scaling here.
int CCameraLibReal::SDK_MoveWindow(int lLoginID, int x, int y, int nWidth, int nHeight)
{
    return ::SDK_MoveWindow(lLoginID, x, y, nWidth, nHeight);
}

int CCameraLibReal::SDK_OpenSound(int lLoginID)
{
    return ::SDK_OpenSound(lLoginID);
}

int CCameraLibReal::SDK_CloseSound(int lLoginID)
{
    return ::SDK_CloseSound(lLoginID);
}

int CCameraLibReal::SDK_OpenClientSpeaker(int lLoginID)
{
    return ::SDK_OpenClientSpeaker(lLoginID);
}

// Takes no login ID, unlike SDK_OpenClientSpeaker.
int CCameraLibReal::SDK_CloseClientSpeaker()
{
    return ::SDK_CloseClientSpeaker();
}

// pbPlaying is an output pointer handed straight on; nothing here checks it for null.
int CCameraLibReal::SDK_IsPlayingSound(int lLoginID, int* pbPlaying)
{
    return ::SDK_IsPlayingSound(lLoginID, pbPlaying);
}

int CCameraLibReal::SDK_GetSnapShot(int lLoginID, const char* pszPath)
{
    return ::SDK_GetSnapShot(lLoginID, pszPath);
}

int CCameraLibReal::SDK_RecordMP4(int lLoginID, const char* pszPath)
{
    return ::SDK_RecordMP4(lLoginID, pszPath);
}

int CCameraLibReal::SDK_StopRecordMP4(int lLoginID)
{
    return ::SDK_StopRecordMP4(lLoginID);
}

int CCameraLibReal::SDK_SetPlaybackCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser)
{
    return ::SDK_SetPlaybackCallback(lLoginID, pfnData, pUser);
}

int CCameraLibReal::SDK_StartPlayback(int lLoginID, const PlaybackTime* pStart, const PlaybackTime* pEnd)
{
    return ::SDK_StartPlayback(lLoginID, pStart, pEnd);
}

int CCameraLibReal::SDK_PausePlayback(int lLoginID, unsigned char byPause)
{
    return ::SDK_PausePlayback(lLoginID, byPause);
}

int CCameraLibReal::SDK_SetPlaybackSpeed(int lLoginID, int iSpeed)
{
    return ::SDK_SetPlaybackSpeed(lLoginID, iSpeed);
}

int CCameraLibReal::SDK_SeekPlayback(int lLoginID, const PlaybackTime* pTime)
{
    return ::SDK_SeekPlayback(lLoginID, pTime);
}

int CCameraLibReal::SDK_StopPlayback(int lLoginID)
{
    return ::SDK_StopPlayback(lLoginID);
}

int CCameraLibReal::SDK_GetRecordDays(int lLoginID, int* pnCount, int* piDays, int nTimeoutMs)
{
    // The library writes up to SDK_RECORD_DAYS_MAX days; the caller's array may be smaller.
    if (!pnCount || !piDays)
        return SDK_ERR_ARGUMENT;
    // On entry, *pnCount is read as the capacity of piDays; on exit it is overwritten with the
    // library's count.
    const int nCapacity = *pnCount;
    // The array is zero-filled, so any entry the library leaves unwritten is copied as 0.
    int aiDays[SDK_RECORD_DAYS_MAX] = {};
    int nCount = 0;
    // The library writes into the local array, never straight into piDays, and its nCount starts
    // at 0.
    const int iRet = ::SDK_GetRecordDays(lLoginID, &nCount, aiDays, nTimeoutMs);
    // Copies no more than the caller's capacity and stays within 0..SDK_RECORD_DAYS_MAX. For
    // example, with SDK_RECORD_DAYS_MAX of at least 5 and 5 days reported, a capacity of 3 copies
    // 3 and a capacity of 10 copies 5. A negative count or capacity copies none.
    const int nCopy = std::clamp(std::min(nCount, nCapacity), 0, SDK_RECORD_DAYS_MAX);
    std::copy(aiDays, aiDays + nCopy, piDays);
    *pnCount = nCount;
    // *pnCount now holds the library's full count, which can exceed the number of entries copied,
    // so a caller can compare it with its capacity to detect truncation. The library's result is
    // returned even when it reports failure, after the copy has been done.
    return iRet;
}

int CCameraLibReal::SDK_GetRecordHours(int lLoginID, int iDay, unsigned char abyHours[24], int nTimeoutMs)
{
    // The [24] bound decays to a plain pointer, so the compiler does not check the length of the
    // caller's array. The same holds for the [60] minutes array, abyFlags[2], and the fixed-size
    // name, serial, model and version buffers below.
    return ::SDK_GetRecordHours(lLoginID, iDay, abyHours, nTimeoutMs);
}

int CCameraLibReal::SDK_GetRecordMinutes(
    int lLoginID, int iDay, int iHour, unsigned char abyMinutes[60], int nTimeoutMs)
{
    return ::SDK_GetRecordMinutes(lLoginID, iDay, iHour, abyMinutes, nTimeoutMs);
}

// piFirst and piLast are both outputs, passed straight on.
int CCameraLibReal::SDK_GetRecordTime(int lLoginID, int* piFirst, int* piLast, int nTimeoutMs)
{
    return ::SDK_GetRecordTime(lLoginID, piFirst, piLast, nTimeoutMs);
}

int CCameraLibReal::SDK_GetCameraID(int lLoginID, int* piCameraId)
{
    return ::SDK_GetCameraID(lLoginID, piCameraId);
}

int CCameraLibReal::SDK_GetCameraType(int lLoginID, int* piType)
{
    return ::SDK_GetCameraType(lLoginID, piType);
}

int CCameraLibReal::SDK_GetCameraName(int lLoginID, char szName[SDK_CAMERA_NAME_SIZE])
{
    return ::SDK_GetCameraName(lLoginID, szName);
}

int CCameraLibReal::SDK_GetCameraSN(int lLoginID, char szSerial[SDK_CAMERA_SN_SIZE])
{
    return ::SDK_GetCameraSN(lLoginID, szSerial);
}

int CCameraLibReal::SDK_GetCameraType_Ex(int lLoginID, char szModel[SDK_CAMERA_MODEL_SIZE])
{
    return ::SDK_GetCameraType_Ex(lLoginID, szModel);
}

int CCameraLibReal::SDK_GetDeviceCurrentImageVersion(int lLoginID, char szVersion[SDK_IMAGE_VERSION_SIZE])
{
    return ::SDK_GetDeviceCurrentImageVersion(lLoginID, szVersion);
}

int CCameraLibReal::SDK_GetCameraISPVersionInfo(int lLoginID, char szVersion[SDK_ISP_VERSION_SIZE])
{
    return ::SDK_GetCameraISPVersionInfo(lLoginID, szVersion);
}

int CCameraLibReal::SDK_GetCamera_SDCardInfo(int lLoginID, unsigned char abyFlags[2])
{
    return ::SDK_GetCamera_SDCardInfo(lLoginID, abyFlags);
}

int CCameraLibReal::SDK_GetNetwork(int lLoginID, NetworkSettings* pSettings, int nTimeoutMs)
{
    // Getters like this one take a timeout in milliseconds, which goes to the library unchanged;
    // setters such as SDK_SetNetwork take none.
    return ::SDK_GetNetwork(lLoginID, pSettings, nTimeoutMs);
}

int CCameraLibReal::SDK_GetIPInfo(int lLoginID, int iInterface, IpInfo* pInfo, int nTimeoutMs)
{
    return ::SDK_GetIPInfo(lLoginID, iInterface, pInfo, nTimeoutMs);
}

int CCameraLibReal::SDK_SetNetwork(int lLoginID, const NetworkSettings* pSettings)
{
    return ::SDK_SetNetwork(lLoginID, pSettings);
}

int CCameraLibReal::SDK_GetDeviceCapability(int lLoginID, char* pBuffer, int nTimeoutMs)
{
    // No buffer length travels with pBuffer, so its size is settled between the caller and the
    // library alone; nothing here checks it.
    return ::SDK_GetDeviceCapability(lLoginID, pBuffer, nTimeoutMs);
}

int CCameraLibReal::SDK_ConfigSteaming(int lLoginID, StreamConfigRequest* pRecord, int nTimeoutMs)
{
    // The request pointer is not const, so the library may write back into it. The same is true of
    // the audio, port, time, RTMP-Ex, PTZ-transfer, SD record status and SD card info calls.
    return ::SDK_ConfigSteaming(lLoginID, pRecord, nTimeoutMs);
}

int CCameraLibReal::SDK_ConfigAudio(int lLoginID, AudioSettings* pSettings, int nTimeoutMs)
{
    return ::SDK_ConfigAudio(lLoginID, pSettings, nTimeoutMs);
}

int CCameraLibReal::SDK_ConfigPort(int lLoginID, PortSettings* pSettings, int nTimeoutMs)
{
    return ::SDK_ConfigPort(lLoginID, pSettings, nTimeoutMs);
}

int CCameraLibReal::SDK_ConfigTime(int lLoginID, TimeSettings* pSettings, int nTimeoutMs)
{
    return ::SDK_ConfigTime(lLoginID, pSettings, nTimeoutMs);
}

int CCameraLibReal::SDK_SetCameraName(int lLoginID, const DeviceName* pName)
{
    return ::SDK_SetCameraName(lLoginID, pName);
}

int CCameraLibReal::SDK_SetCameraPassword(int lLoginID, const char* pszOld, const char* pszNew, int nTimeoutMs)
{
    // Old and new passwords go through as given; nothing is kept or logged here.
    return ::SDK_SetCameraPassword(lLoginID, pszOld, pszNew, nTimeoutMs);
}

int CCameraLibReal::SDK_RebootCamera(int lLoginID)
{
    // Reboot and factory reset take no timeout and return whatever the library returns.
    return ::SDK_RebootCamera(lLoginID);
}

int CCameraLibReal::SDK_CameraLoadFactorySetting(int lLoginID)
{
    return ::SDK_CameraLoadFactorySetting(lLoginID);
}

int CCameraLibReal::SDK_RtmpSettingsGet(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs)
{
    return ::SDK_RtmpSettingsGet(lLoginID, pSettings, nTimeoutMs);
}

// The _Ex getter and setter forward to their own library functions, with the same argument types
// as the plain pair.
int CCameraLibReal::SDK_RtmpSettingsGet_Ex(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs)
{
    return ::SDK_RtmpSettingsGet_Ex(lLoginID, pSettings, nTimeoutMs);
}

int CCameraLibReal::SDK_RtmpSettingsSet(int lLoginID, const RtmpSettings* pSettings)
{
    return ::SDK_RtmpSettingsSet(lLoginID, pSettings);
}

int CCameraLibReal::SDK_RtmpSettingsSet_Ex(int lLoginID, const RtmpSettings* pSettings)
{
    return ::SDK_RtmpSettingsSet_Ex(lLoginID, pSettings);
}

int CCameraLibReal::SDK_CtrlRtmpEx(int lLoginID, RtmpExSettings* pSettings, int nTimeoutMs)
{
    return ::SDK_CtrlRtmpEx(lLoginID, pSettings, nTimeoutMs);
}

int CCameraLibReal::SDK_ConfigPtzNetTransSettings(int lLoginID, PtzTransSettings* pSettings, int nTimeoutMs)
{
    return ::SDK_ConfigPtzNetTransSettings(lLoginID, pSettings, nTimeoutMs);
}

int CCameraLibReal::SDK_GetSDCardRecordStatus(int lLoginID, SdRecordStatus* pStatus, int nTimeoutMs)
{
    return ::SDK_GetSDCardRecordStatus(lLoginID, pStatus, nTimeoutMs);
}

int CCameraLibReal::SDK_SetSDCardRecordFlag(int lLoginID, unsigned char byFlag)
{
    return ::SDK_SetSDCardRecordFlag(lLoginID, byFlag);
}

int CCameraLibReal::SDK_SetSDCard_ClearData(int lLoginID)
{
    return ::SDK_SetSDCard_ClearData(lLoginID);
}

int CCameraLibReal::SDK_GetCameraSDCardInfo(int lLoginID, SdCardInfo* pInfo, int nTimeoutMs)
{
    return ::SDK_GetCameraSDCardInfo(lLoginID, pInfo, nTimeoutMs);
}

int CCameraLibReal::SDK_PTZControlEx(int lLoginID, int iCommand, int iSpeed, unsigned char byFlag, int iLens)
{
    // Command, speed, flag and lens index are passed through without range checks.
    return ::SDK_PTZControlEx(lLoginID, iCommand, iSpeed, byFlag, iLens);
}

int CCameraLibReal::SDK_PTZPresetEx(int lLoginID, int iCommand, int iNumber, const char* pszName, int iLens)
{
    return ::SDK_PTZPresetEx(lLoginID, iCommand, iNumber, pszName, iLens);
}

int CCameraLibReal::SDK_EtcParamControl(
    int lLoginID, int iCommand, const EtcParamRequest* pRequest, EtcParamResponse* pResponse, int nTimeoutMs)
{
    // pRequest is const and pResponse is not: the callee cannot write through the first but may
    // fill the second. Both go through as given.
    return ::SDK_EtcParamControl(lLoginID, iCommand, pRequest, pResponse, nTimeoutMs);
}

int CCameraLibReal::SDK_SetEtcOsdInfo(int lLoginID, const unsigned char* pEntries, int nLength)
{
    // nLength is not checked against pEntries here; the library receives both as given.
    return ::SDK_SetEtcOsdInfo(lLoginID, pEntries, nLength);
}

int CCameraLibReal::SDK_SetUpgradeCallback(int lLoginID, SDK_UpgradeCallback pfnProgress, void* pUser)
{
    return ::SDK_SetUpgradeCallback(lLoginID, pfnProgress, pUser);
}

int CCameraLibReal::SDK_UpgradeImage(int lLoginID, const char* pszPath)
{
    // pszPath goes through as given; the path is not opened or checked here.
    return ::SDK_UpgradeImage(lLoginID, pszPath);
}

int CCameraLibReal::SDK_GetFileImageVersion(const char* pszPath, char szVersion[SDK_FILE_VERSION_SIZE])
{
    // Takes a file path and no login ID.
    return ::SDK_GetFileImageVersion(pszPath, szVersion);
}

int CCameraLibReal::SDK_LoginLAN(SDK_LanSearchCallback pfnResult, void* pUser, int nReserved1, int nReserved2)
{
    // The LAN functions take no login ID, and the reserved arguments are passed through as given.
    return ::SDK_LoginLAN(pfnResult, pUser, nReserved1, nReserved2);
}

int CCameraLibReal::SDK_LogoutLAN()
{
    return ::SDK_LogoutLAN();
}

int CCameraLibReal::SDK_SendSearch()
{
    return ::SDK_SendSearch();
}

int CCameraLibReal::SDK_CallbackGetNetParam(SDK_NetParamCallback pfnReply, void* pUser)
{
    return ::SDK_CallbackGetNetParam(pfnReply, pUser);
}

int CCameraLibReal::SDK_SetCallbackGetWifi(SDK_WifiCallback pfnReply, void* pUser)
{
    return ::SDK_SetCallbackGetWifi(pfnReply, pUser);
}

int CCameraLibReal::SDK_GetNetWorkInfo_UnBlock(const LanNetworkInfo* pKey)
{
    // The _UnBlock calls take no timeout, unlike the getters above that take nTimeoutMs.
    return ::SDK_GetNetWorkInfo_UnBlock(pKey);
}

int CCameraLibReal::SDK_SetNetWorkInfo_UnBlock(const LanNetworkInfo* pInfo)
{
    return ::SDK_SetNetWorkInfo_UnBlock(pInfo);
}

int CCameraLibReal::SDK_GetWifi_UnBlock(const WifiReply* pKey)
{
    return ::SDK_GetWifi_UnBlock(pKey);
}

int CCameraLibReal::SDK_SetWifi_UnBlock(const WifiSettingsRequest* pRequest)
{
    return ::SDK_SetWifi_UnBlock(pRequest);
}

int CCameraLibReal::KVPlay_Init()
{
    // Each KVPlay_ method forwards to the player function of the same name. nPlayId is passed
    // through and is neither issued nor tracked by this object.
    return ::KVPlay_Init();
}

int CCameraLibReal::KVPlay_OpenStream(int nReserved)
{
    return ::KVPlay_OpenStream(nReserved);
}

int CCameraLibReal::KVPlay_Play(int nPlayId, void* hWnd, int x, int y, int nWidth, int nHeight)
{
    // hWnd travels as void* and is passed on without conversion.
    return ::KVPlay_Play(nPlayId, hWnd, x, y, nWidth, nHeight);
}

int CCameraLibReal::KVPlay_InputVideoData(int nPlayId, const KVPlay_VideoFrame* pFrame)
{
    // pFrame goes through as given; the frame is not copied here.
    return ::KVPlay_InputVideoData(nPlayId, pFrame);
}

int CCameraLibReal::KVPlay_MoveWindow(int nPlayId, int x, int y, int nWidth, int nHeight)
{
    return ::KVPlay_MoveWindow(nPlayId, x, y, nWidth, nHeight);
}

int CCameraLibReal::KVPlay_Stop(int nPlayId)
{
    return ::KVPlay_Stop(nPlayId);
}

int CCameraLibReal::KVPlay_CloseStream(int nPlayId)
{
    return ::KVPlay_CloseStream(nPlayId);
}

int CCameraLibReal::CreateKVRecord(const char* pszPath)
{
    // The record functions forward in the same way; nRecordId comes from the caller and is not
    // tracked here.
    return ::CreateKVRecord(pszPath);
}

int CCameraLibReal::WriteKVH264Record(
    int nRecordId, const unsigned char* pData, int nSize, int nSeconds, int nSubSecond)
{
    // nSeconds and nSubSecond are passed through as given, with no conversion or check.
    return ::WriteKVH264Record(nRecordId, pData, nSize, nSeconds, nSubSecond);
}

int CCameraLibReal::ReleaseKVRecord(int nRecordId)
{
    // Returns the library's result unchanged.
    return ::ReleaseKVRecord(nRecordId);
}
