#pragma once
// ICameraLib: every operation the client asks of the camera library (SDK_*), the playback library
// (KVPlay_*) and the record library (CreateKVRecord, WriteKVH264Record, ReleaseKVRecord), with the
// libraries' own names, arguments and int results. Windows and sessions reach the libraries only
// through GetCameraLib(), so tests can put a scripted fake (CFakeCameraLib) in their place.
//
// Results as the libraries define them: SDK_* > 0 success, <= 0 failure (SDK_GetNetwork: non-zero
// success); KVPlay_OpenStream and CreateKVRecord return an id > 0; the other KVPlay_* and record calls
// return >= 0 on success. Records are the wire structs (wire/Records.h), passed as the libraries take
// them. Callbacks run on library threads.
//
// One difference from the bare library: SDK_GetRecordDays takes the capacity of piDays in *pnCount
// and never writes more values than that; on return *pnCount is the count the camera reported, which
// may exceed the capacity (callers clamp it).
//
// Threads: every call may be made from any thread.

#include "KVRecordSDK.h"
#include "VADevEviRAV.h"
#include "ZAZeruZUR.h"

class ICameraLib {
public:
    virtual ~ICameraLib() = default;

    // ---- library ----
    virtual int SDK_Init(SDK_DisConnectCallback pfnDisConnect, void* pUser) = 0;
    virtual int SDK_SetReconnect(int nIntervalMs, int bEnable) = 0;
    virtual int SDK_SetLogParam(int nLevel, int nMaxFileSize, int nReserved) = 0;

    // ---- login ----
    virtual int SDK_LoginCamera(const char* pszIp, int nPort, const char* pszUser, const char* pszPassword,
                                int nChannel, int nTimeoutMs, int nReserved) = 0;
    virtual int SDK_IsCameraLogined(int lLoginID) = 0;
    virtual int SDK_LogoutCamera(int lLoginID) = 0;

    // ---- live stream, sound, snapshot, local recording ----
    virtual int SDK_RealPlay(int lLoginID, const SDK_PlayInfo* pInfo, int nReserved) = 0;
    virtual int SDK_StopRealPlay(int lLoginID, int nTimeoutMs) = 0;
    virtual int SDK_SetRealDataCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser) = 0;
    virtual int SDK_SetForceIFrame(int lLoginID) = 0;
    virtual int SDK_MoveWindow(int lLoginID, int x, int y, int nWidth, int nHeight) = 0;
    virtual int SDK_OpenSound(int lLoginID) = 0;
    virtual int SDK_CloseSound(int lLoginID) = 0;
    virtual int SDK_OpenClientSpeaker(int lLoginID) = 0;
    virtual int SDK_CloseClientSpeaker() = 0;
    virtual int SDK_IsPlayingSound(int lLoginID, int* pbPlaying) = 0;
    virtual int SDK_GetSnapShot(int lLoginID, const char* pszPath) = 0;
    virtual int SDK_RecordMP4(int lLoginID, const char* pszPath) = 0;
    virtual int SDK_StopRecordMP4(int lLoginID) = 0;

    // ---- SD-card playback and download ----
    virtual int SDK_SetPlaybackCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser) = 0;
    virtual int SDK_StartPlayback(int lLoginID, const PlaybackTime* pStart, const PlaybackTime* pEnd) = 0;
    virtual int SDK_PausePlayback(int lLoginID, unsigned char byPause) = 0;
    virtual int SDK_SetPlaybackSpeed(int lLoginID, int iSpeed) = 0;
    virtual int SDK_SeekPlayback(int lLoginID, const PlaybackTime* pTime) = 0;
    virtual int SDK_StopPlayback(int lLoginID) = 0;

    // ---- recording index ----
    // *pnCount: in, the capacity of piDays; out, the number of days the camera reported.
    virtual int SDK_GetRecordDays(int lLoginID, int* pnCount, int* piDays, int nTimeoutMs) = 0;
    virtual int SDK_GetRecordHours(int lLoginID, int iDay, unsigned char abyHours[24], int nTimeoutMs) = 0;
    virtual int SDK_GetRecordMinutes(int lLoginID, int iDay, int iHour, unsigned char abyMinutes[60],
                                     int nTimeoutMs) = 0;
    virtual int SDK_GetRecordTime(int lLoginID, int* piFirst, int* piLast, int nTimeoutMs) = 0;

    // ---- identity ----
    virtual int SDK_GetCameraID(int lLoginID, int* piCameraId) = 0;
    virtual int SDK_GetCameraType(int lLoginID, int* piType) = 0;
    virtual int SDK_GetCameraName(int lLoginID, char szName[SDK_CAMERA_NAME_SIZE]) = 0;
    virtual int SDK_GetCameraSN(int lLoginID, char szSerial[SDK_CAMERA_SN_SIZE]) = 0;
    virtual int SDK_GetCameraType_Ex(int lLoginID, char szModel[SDK_CAMERA_MODEL_SIZE]) = 0;
    virtual int SDK_GetDeviceCurrentImageVersion(int lLoginID, char szVersion[SDK_IMAGE_VERSION_SIZE]) = 0;
    virtual int SDK_GetCameraISPVersionInfo(int lLoginID, char szVersion[SDK_ISP_VERSION_SIZE]) = 0;
    virtual int SDK_GetCamera_SDCardInfo(int lLoginID, unsigned char abyFlags[2]) = 0;

    // ---- configuration ----
    virtual int SDK_GetNetwork(int lLoginID, NetworkSettings* pSettings, int nTimeoutMs) = 0;
    virtual int SDK_GetIPInfo(int lLoginID, int iInterface, IpInfo* pInfo, int nTimeoutMs) = 0;
    virtual int SDK_SetNetwork(int lLoginID, const NetworkSettings* pSettings) = 0;
    virtual int SDK_GetDeviceCapability(int lLoginID, char* pBuffer, int nTimeoutMs) = 0;
    virtual int SDK_ConfigSteaming(int lLoginID, StreamConfigRequest* pRecord, int nTimeoutMs) = 0;
    virtual int SDK_ConfigAudio(int lLoginID, AudioSettings* pSettings, int nTimeoutMs) = 0;
    virtual int SDK_ConfigPort(int lLoginID, PortSettings* pSettings, int nTimeoutMs) = 0;
    virtual int SDK_ConfigTime(int lLoginID, TimeSettings* pSettings, int nTimeoutMs) = 0;
    virtual int SDK_SetCameraName(int lLoginID, const DeviceName* pName) = 0;
    virtual int SDK_SetCameraPassword(int lLoginID, const char* pszOld, const char* pszNew, int nTimeoutMs) = 0;
    virtual int SDK_RebootCamera(int lLoginID) = 0;
    virtual int SDK_CameraLoadFactorySetting(int lLoginID) = 0;
    virtual int SDK_RtmpSettingsGet(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs) = 0;
    virtual int SDK_RtmpSettingsGet_Ex(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs) = 0;
    virtual int SDK_RtmpSettingsSet(int lLoginID, const RtmpSettings* pSettings) = 0;
    virtual int SDK_RtmpSettingsSet_Ex(int lLoginID, const RtmpSettings* pSettings) = 0;
    virtual int SDK_CtrlRtmpEx(int lLoginID, RtmpExSettings* pSettings, int nTimeoutMs) = 0;
    virtual int SDK_ConfigPtzNetTransSettings(int lLoginID, PtzTransSettings* pSettings, int nTimeoutMs) = 0;

    // ---- SD card ----
    virtual int SDK_GetSDCardRecordStatus(int lLoginID, SdRecordStatus* pStatus, int nTimeoutMs) = 0;
    virtual int SDK_SetSDCardRecordFlag(int lLoginID, unsigned char byFlag) = 0;
    virtual int SDK_SetSDCard_ClearData(int lLoginID) = 0;
    virtual int SDK_GetCameraSDCardInfo(int lLoginID, SdCardInfo* pInfo, int nTimeoutMs) = 0;

    // ---- PTZ, tracking, overlay ----
    virtual int SDK_PTZControlEx(int lLoginID, int iCommand, int iSpeed, unsigned char byFlag, int iLens) = 0;
    virtual int SDK_PTZPresetEx(int lLoginID, int iCommand, int iNumber, const char* pszName, int iLens) = 0;
    virtual int SDK_EtcParamControl(int lLoginID, int iCommand, const EtcParamRequest* pRequest,
                                    EtcParamResponse* pResponse, int nTimeoutMs) = 0;
    virtual int SDK_SetEtcOsdInfo(int lLoginID, const unsigned char* pEntries, int nLength) = 0;

    // ---- firmware ----
    virtual int SDK_SetUpgradeCallback(int lLoginID, SDK_UpgradeCallback pfnProgress, void* pUser) = 0;
    virtual int SDK_UpgradeImage(int lLoginID, const char* pszPath) = 0;
    virtual int SDK_GetFileImageVersion(const char* pszPath, char szVersion[SDK_FILE_VERSION_SIZE]) = 0;

    // ---- LAN discovery and login-less settings ----
    virtual int SDK_LoginLAN(SDK_LanSearchCallback pfnResult, void* pUser, int nReserved1, int nReserved2) = 0;
    virtual int SDK_LogoutLAN() = 0;
    virtual int SDK_SendSearch() = 0;
    virtual int SDK_CallbackGetNetParam(SDK_NetParamCallback pfnReply, void* pUser) = 0;
    virtual int SDK_SetCallbackGetWifi(SDK_WifiCallback pfnReply, void* pUser) = 0;
    virtual int SDK_GetNetWorkInfo_UnBlock(const LanNetworkInfo* pKey) = 0;
    virtual int SDK_SetNetWorkInfo_UnBlock(const LanNetworkInfo* pInfo) = 0;
    virtual int SDK_GetWifi_UnBlock(const WifiReply* pKey) = 0;
    virtual int SDK_SetWifi_UnBlock(const WifiSettingsRequest* pRequest) = 0;

    // ---- playback library ----
    virtual int KVPlay_Init() = 0;
    virtual int KVPlay_OpenStream(int nReserved) = 0;
    virtual int KVPlay_Play(int nPlayId, void* hWnd, int x, int y, int nWidth, int nHeight) = 0;
    virtual int KVPlay_InputVideoData(int nPlayId, const KVPlay_VideoFrame* pFrame) = 0;
    virtual int KVPlay_MoveWindow(int nPlayId, int x, int y, int nWidth, int nHeight) = 0;
    virtual int KVPlay_Stop(int nPlayId) = 0;
    virtual int KVPlay_CloseStream(int nPlayId) = 0;

    // ---- record library ----
    virtual int CreateKVRecord(const char* pszPath) = 0;
    virtual int WriteKVH264Record(int nRecordId, const unsigned char* pData, int nSize, int nSeconds,
                                  int nSubSecond) = 0;
    virtual int ReleaseKVRecord(int nRecordId) = 0;
};

// The implementation in use: the one set with SetCameraLib, else the process default (the real
// libraries when they are built in, otherwise a stand-in that refuses every call with
// SDK_ERR_NOT_SUPPORTED). Never null.
ICameraLib* GetCameraLib();

// Puts pLib in place (null: back to the default) and returns the previous setting (null when it was
// the default). Set it before the threads that call the libraries start; the caller keeps pLib
// alive while it is set.
ICameraLib* SetCameraLib(ICameraLib* pLib);

// True when the real camera library is built into this program.
bool CameraLibIsReal();
