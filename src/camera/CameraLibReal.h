/*
 * Declares the ICameraLib implementation whose overrides go straight to the camera, playback and
 * record libraries. It holds no fields and adds no logic: each library method is a pure override.
 * The SDK_ group works on the integer login value that most calls take as lLoginID. The KVPlay_
 * group works on a play id, and the record group on a record id. CFakeCameraLib implements the
 * same interface, and SetCameraLib takes whichever implementation is to be used, so callers depend
 * only on ICameraLib.
 */
#pragma once
// CCameraLibReal: ICameraLib over the libraries themselves (camera, playback and record library),
// one call each, unchanged. Built only together with the camera library.

#include "camera/ICameraLib.h"

// Every member is an override with the interface's exact name. These are the same names
// CFakeCameraLib uses as keys for scripted results and in its call log, so a call sequence checked
// against that class maps one to one onto this one.
class CCameraLibReal : public ICameraLib {
public:
    // CFakeCameraLib keeps the callback and user pointer passed here and calls them from
    // FireDisconnect, and a second call replaces the pair, so this call must come before
    // disconnect notices are expected.
    int SDK_Init(SDK_DisConnectCallback pfnDisConnect, void* pUser) override;
    int SDK_SetReconnect(int nIntervalMs, int bEnable) override;
    int SDK_SetLogParam(int nLevel, int nMaxFileSize, int nReserved) override;
    // CFakeCameraLib logs the IP in full but the user and password only up to 16 bytes, because it
    // treats those two as fixed 16-byte fields that may lack a terminator.
    int SDK_LoginCamera(const char* pszIp, int nPort, const char* pszUser, const char* pszPassword, int nChannel,
        int nTimeoutMs, int nReserved) override;
    int SDK_IsCameraLogined(int lLoginID) override;
    int SDK_LogoutCamera(int lLoginID) override;
    // pInfo supplies the window handle and size for the live view; CFakeCameraLib accepts a null
    // pInfo and logs zeros for all three.
    int SDK_RealPlay(int lLoginID, const SDK_PlayInfo* pInfo, int nReserved) override;
    int SDK_StopRealPlay(int lLoginID, int nTimeoutMs) override;
    // Registrations are per login value; registering again for the same login replaces the earlier
    // callback and user pointer.
    int SDK_SetRealDataCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser) override;
    int SDK_SetForceIFrame(int lLoginID) override;
    int SDK_MoveWindow(int lLoginID, int x, int y, int nWidth, int nHeight) override;
    int SDK_OpenSound(int lLoginID) override;
    int SDK_CloseSound(int lLoginID) override;
    int SDK_OpenClientSpeaker(int lLoginID) override;
    int SDK_CloseClientSpeaker() override;
    int SDK_IsPlayingSound(int lLoginID, int* pbPlaying) override;
    int SDK_GetSnapShot(int lLoginID, const char* pszPath) override;
    int SDK_RecordMP4(int lLoginID, const char* pszPath) override;
    int SDK_StopRecordMP4(int lLoginID) override;
    int SDK_SetPlaybackCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser) override;
    int SDK_StartPlayback(int lLoginID, const PlaybackTime* pStart, const PlaybackTime* pEnd) override;
    int SDK_PausePlayback(int lLoginID, unsigned char byPause) override;
    int SDK_SetPlaybackSpeed(int lLoginID, int iSpeed) override;
    int SDK_SeekPlayback(int lLoginID, const PlaybackTime* pTime) override;
    int SDK_StopPlayback(int lLoginID) override;
    // pnCount is in and out: CFakeCameraLib reads it first as the number of ints piDays can hold,
    // then overwrites it with the count it reports.
    int SDK_GetRecordDays(int lLoginID, int* pnCount, int* piDays, int nTimeoutMs) override;
    // Array parameters decay to pointers, so the compiler does not check the 24 and 60 bounds; the
    // caller's buffer must hold at least that many bytes.
    int SDK_GetRecordHours(int lLoginID, int iDay, unsigned char abyHours[24], int nTimeoutMs) override;
    int SDK_GetRecordMinutes(int lLoginID, int iDay, int iHour, unsigned char abyMinutes[60], int nTimeoutMs) override;
    int SDK_GetRecordTime(int lLoginID, int* piFirst, int* piLast, int nTimeoutMs) override;
    int SDK_GetCameraID(int lLoginID, int* piCameraId) override;
    int SDK_GetCameraType(int lLoginID, int* piType) override;
    // The character arrays here and in the next five methods are sized by the SDK_*_SIZE
    // constants, and CFakeCameraLib copies at most that many bytes into them without adding a
    // terminator.
    int SDK_GetCameraName(int lLoginID, char szName[SDK_CAMERA_NAME_SIZE]) override;
    int SDK_GetCameraSN(int lLoginID, char szSerial[SDK_CAMERA_SN_SIZE]) override;
    int SDK_GetCameraType_Ex(int lLoginID, char szModel[SDK_CAMERA_MODEL_SIZE]) override;
    int SDK_GetDeviceCurrentImageVersion(int lLoginID, char szVersion[SDK_IMAGE_VERSION_SIZE]) override;
    int SDK_GetCameraISPVersionInfo(int lLoginID, char szVersion[SDK_ISP_VERSION_SIZE]) override;
    int SDK_GetCamera_SDCardInfo(int lLoginID, unsigned char abyFlags[2]) override;
    int SDK_GetNetwork(int lLoginID, NetworkSettings* pSettings, int nTimeoutMs) override;
    int SDK_GetIPInfo(int lLoginID, int iInterface, IpInfo* pInfo, int nTimeoutMs) override;
    int SDK_SetNetwork(int lLoginID, const NetworkSettings* pSettings) override;
    // pBuffer has no stated size; CFakeCameraLib reads its first SDK_CAPABILITY_HEAD_SIZE bytes as
    // input and writes after them up to SDK_CAPABILITY_BUFFER_SIZE, so the buffer must be that
    // large.
    int SDK_GetDeviceCapability(int lLoginID, char* pBuffer, int nTimeoutMs) override;
    int SDK_ConfigSteaming(int lLoginID, StreamConfigRequest* pRecord, int nTimeoutMs) override;
    int SDK_ConfigAudio(int lLoginID, AudioSettings* pSettings, int nTimeoutMs) override;
    int SDK_ConfigPort(int lLoginID, PortSettings* pSettings, int nTimeoutMs) override;
    int SDK_ConfigTime(int lLoginID, TimeSettings* pSettings, int nTimeoutMs) override;
    int SDK_SetCameraName(int lLoginID, const DeviceName* pName) override;
    int SDK_SetCameraPassword(int lLoginID, const char* pszOld, const char* pszNew, int nTimeoutMs) override;
    int SDK_RebootCamera(int lLoginID) override;
    int SDK_CameraLoadFactorySetting(int lLoginID) override;
    int SDK_RtmpSettingsGet(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs) override;
    int SDK_RtmpSettingsGet_Ex(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs) override;
    int SDK_RtmpSettingsSet(int lLoginID, const RtmpSettings* pSettings) override;
    int SDK_RtmpSettingsSet_Ex(int lLoginID, const RtmpSettings* pSettings) override;
    int SDK_CtrlRtmpEx(int lLoginID, RtmpExSettings* pSettings, int nTimeoutMs) override;
    int SDK_ConfigPtzNetTransSettings(int lLoginID, PtzTransSettings* pSettings, int nTimeoutMs) override;
    int SDK_GetSDCardRecordStatus(int lLoginID, SdRecordStatus* pStatus, int nTimeoutMs) override;
    int SDK_SetSDCardRecordFlag(int lLoginID, unsigned char byFlag) override;
    int SDK_SetSDCard_ClearData(int lLoginID) override;
    int SDK_GetCameraSDCardInfo(int lLoginID, SdCardInfo* pInfo, int nTimeoutMs) override;
    int SDK_PTZControlEx(int lLoginID, int iCommand, int iSpeed, unsigned char byFlag, int iLens) override;
    int SDK_PTZPresetEx(int lLoginID, int iCommand, int iNumber, const char* pszName, int iLens) override;
    int SDK_EtcParamControl(int lLoginID, int iCommand, const EtcParamRequest* pRequest, EtcParamResponse* pResponse,
        int nTimeoutMs) override;
    // nLength is the byte count of pEntries.
    int SDK_SetEtcOsdInfo(int lLoginID, const unsigned char* pEntries, int nLength) override;
    int SDK_SetUpgradeCallback(int lLoginID, SDK_UpgradeCallback pfnProgress, void* pUser) override;
    int SDK_UpgradeImage(int lLoginID, const char* pszPath) override;
    int SDK_GetFileImageVersion(const char* pszPath, char szVersion[SDK_FILE_VERSION_SIZE]) override;
    // The callback registered here receives LAN search results; SDK_LogoutLAN drops it in
    // CFakeCameraLib.
    int SDK_LoginLAN(SDK_LanSearchCallback pfnResult, void* pUser, int nReserved1, int nReserved2) override;
    int SDK_LogoutLAN() override;
    int SDK_SendSearch() override;
    int SDK_CallbackGetNetParam(SDK_NetParamCallback pfnReply, void* pUser) override;
    int SDK_SetCallbackGetWifi(SDK_WifiCallback pfnReply, void* pUser) override;
    // These four take only a record pointer and return at once; their answers come through the
    // callbacks registered by the two methods above.
    int SDK_GetNetWorkInfo_UnBlock(const LanNetworkInfo* pKey) override;
    int SDK_SetNetWorkInfo_UnBlock(const LanNetworkInfo* pInfo) override;
    int SDK_GetWifi_UnBlock(const WifiReply* pKey) override;
    int SDK_SetWifi_UnBlock(const WifiSettingsRequest* pRequest) override;
    // KVPlay_ methods take the play id as nPlayId.
    int KVPlay_Init() override;
    int KVPlay_OpenStream(int nReserved) override;
    int KVPlay_Play(int nPlayId, void* hWnd, int x, int y, int nWidth, int nHeight) override;
    int KVPlay_InputVideoData(int nPlayId, const KVPlay_VideoFrame* pFrame) override;
    int KVPlay_MoveWindow(int nPlayId, int x, int y, int nWidth, int nHeight) override;
    int KVPlay_Stop(int nPlayId) override;
    int KVPlay_CloseStream(int nPlayId) override;
    // The record methods take a record id as nRecordId; WriteKVH264Record receives nSize bytes of
    // frame data together with a time split into whole seconds and a sub-second part.
    int CreateKVRecord(const char* pszPath) override;
    int WriteKVH264Record(int nRecordId, const unsigned char* pData, int nSize, int nSeconds, int nSubSecond) override;
    int ReleaseKVRecord(int nRecordId) override;
};
