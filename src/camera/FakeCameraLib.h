#pragma once
// CFakeCameraLib: a scripted stand-in for the camera, playback and record libraries in unit tests.
//
// Every call is logged (name, integer arguments, texts, the bytes of a record passed in) in one
// thread-safe list, in the order the calls began. Its result is, in this order of precedence:
// the next queued one-shot result for that call, the call's handler, the call's standing result,
// the default result (1, success for every call). A call may be delayed, and may copy programmed
// output into its out buffers. Callbacks are kept as last registered and can be fired from any
// thread, as the library would; changing a callback waits for a running call of it to finish,
// except from inside that very callback.
//
// Names are the library call names ("SDK_LoginCamera", "KVPlay_Init", "CreateKVRecord").
//
// What each call logs:
//   m_vecArgs   the integer arguments in order; pointers that are handles or user values (window,
//               callback, user) as their address, 0 for null; out pointers are not logged;
//               SDK_RealPlay logs (login, hWnd, width, height, reserved)
//   m_vecTexts  the text arguments in order (null as ""); user, password and preset names are read
//               no further than their 16-byte fields
//   m_vecBytes  the bytes of a record or block passed in (in-out records as they went in)
//
// Programmed output:
//   SetOutput(call, bytes)  copied into the call's out record, text buffer or flag array, cut to its
//                           size (SDK_GetDeviceCapability: into the document part, at offset 12)
//   SetOutInts(call, ints)  SDK_GetCameraID / SDK_GetCameraType / SDK_IsPlayingSound: {value};
//                           SDK_GetRecordTime: {first, last};
//                           SDK_GetRecordDays: {reported count, day, day, ...} — at most the given
//                           capacity of days is written, the reported count is returned as it is

#include "camera/ICameraLib.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct SCameraCall {
    std::string m_strName;
    std::vector<long long> m_vecArgs;
    std::vector<std::string> m_vecTexts;
    std::vector<unsigned char> m_vecBytes;
    uint64_t m_u64Seq = 0;   // order in which the calls began, from 1
};

class CFakeCameraLib : public ICameraLib {
public:
    using CallHandler = std::function<int(const SCameraCall&)>;

    CFakeCameraLib() = default;
    ~CFakeCameraLib() override = default;
    CFakeCameraLib(const CFakeCameraLib&) = delete;
    CFakeCameraLib& operator=(const CFakeCameraLib&) = delete;

    // ---- scripting ----
    void SetDefaultResult(int iResult);
    void SetResult(const std::string& strCall, int iResult);
    void QueueResult(const std::string& strCall, int iResult);   // used once, before anything else
    void SetHandler(const std::string& strCall, CallHandler fn);   // empty function removes it
    void SetDelay(const std::string& strCall, int iMs);
    void SetOutput(const std::string& strCall, std::vector<unsigned char> vecBytes);
    template <typename T>
    void SetOutputRecord(const std::string& strCall, const T& record)
    {
        std::vector<unsigned char> v(sizeof(T));
        std::memcpy(v.data(), &record, sizeof(T));
        SetOutput(strCall, std::move(v));
    }
    void SetOutputText(const std::string& strCall, const std::string& strText);   // with its NUL
    void SetOutInts(const std::string& strCall, std::vector<int> vecInts);
    // Off: calls are no longer logged (a long-running stand-in). On by default.
    void SetRecording(bool bOn);

    // ---- the log ----
    std::vector<SCameraCall> Calls() const;
    std::vector<SCameraCall> Calls(const std::string& strCall) const;
    std::vector<std::string> CallNames() const;
    int CountCalls(const std::string& strCall) const;
    void ClearCalls();

    // ---- callbacks as registered, fired like the library would. 0 fired, 1 none registered. ----
    int FireDisconnect(int lLoginID, const char* pszIp, int nPort);
    int FireRealData(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo);
    int FirePlaybackData(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo);
    int FireUpgrade(int lLoginID, int iCode, const char* pszText);
    int FireLanSearch(const LanSearchResult* pResult);
    int FireNetParam(const LanNetworkInfo* pInfo);
    int FireWifi(const WifiReply* pReply);
    bool HasRealDataCallback(int lLoginID) const;
    bool HasPlaybackCallback(int lLoginID) const;

    // ---- ICameraLib ----
    int SDK_Init(SDK_DisConnectCallback pfnDisConnect, void* pUser) override;
    int SDK_SetReconnect(int nIntervalMs, int bEnable) override;
    int SDK_SetLogParam(int nLevel, int nMaxFileSize, int nReserved) override;
    int SDK_LoginCamera(const char* pszIp, int nPort, const char* pszUser, const char* pszPassword, int nChannel,
                        int nTimeoutMs, int nReserved) override;
    int SDK_IsCameraLogined(int lLoginID) override;
    int SDK_LogoutCamera(int lLoginID) override;
    int SDK_RealPlay(int lLoginID, const SDK_PlayInfo* pInfo, int nReserved) override;
    int SDK_StopRealPlay(int lLoginID, int nTimeoutMs) override;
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
    int SDK_GetRecordDays(int lLoginID, int* pnCount, int* piDays, int nTimeoutMs) override;
    int SDK_GetRecordHours(int lLoginID, int iDay, unsigned char abyHours[24], int nTimeoutMs) override;
    int SDK_GetRecordMinutes(int lLoginID, int iDay, int iHour, unsigned char abyMinutes[60], int nTimeoutMs) override;
    int SDK_GetRecordTime(int lLoginID, int* piFirst, int* piLast, int nTimeoutMs) override;
    int SDK_GetCameraID(int lLoginID, int* piCameraId) override;
    int SDK_GetCameraType(int lLoginID, int* piType) override;
    int SDK_GetCameraName(int lLoginID, char szName[SDK_CAMERA_NAME_SIZE]) override;
    int SDK_GetCameraSN(int lLoginID, char szSerial[SDK_CAMERA_SN_SIZE]) override;
    int SDK_GetCameraType_Ex(int lLoginID, char szModel[SDK_CAMERA_MODEL_SIZE]) override;
    int SDK_GetDeviceCurrentImageVersion(int lLoginID, char szVersion[SDK_IMAGE_VERSION_SIZE]) override;
    int SDK_GetCameraISPVersionInfo(int lLoginID, char szVersion[SDK_ISP_VERSION_SIZE]) override;
    int SDK_GetCamera_SDCardInfo(int lLoginID, unsigned char abyFlags[2]) override;
    int SDK_GetNetwork(int lLoginID, NetworkSettings* pSettings, int nTimeoutMs) override;
    int SDK_GetIPInfo(int lLoginID, int iInterface, IpInfo* pInfo, int nTimeoutMs) override;
    int SDK_SetNetwork(int lLoginID, const NetworkSettings* pSettings) override;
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
    int SDK_SetEtcOsdInfo(int lLoginID, const unsigned char* pEntries, int nLength) override;
    int SDK_SetUpgradeCallback(int lLoginID, SDK_UpgradeCallback pfnProgress, void* pUser) override;
    int SDK_UpgradeImage(int lLoginID, const char* pszPath) override;
    int SDK_GetFileImageVersion(const char* pszPath, char szVersion[SDK_FILE_VERSION_SIZE]) override;
    int SDK_LoginLAN(SDK_LanSearchCallback pfnResult, void* pUser, int nReserved1, int nReserved2) override;
    int SDK_LogoutLAN() override;
    int SDK_SendSearch() override;
    int SDK_CallbackGetNetParam(SDK_NetParamCallback pfnReply, void* pUser) override;
    int SDK_SetCallbackGetWifi(SDK_WifiCallback pfnReply, void* pUser) override;
    int SDK_GetNetWorkInfo_UnBlock(const LanNetworkInfo* pKey) override;
    int SDK_SetNetWorkInfo_UnBlock(const LanNetworkInfo* pInfo) override;
    int SDK_GetWifi_UnBlock(const WifiReply* pKey) override;
    int SDK_SetWifi_UnBlock(const WifiSettingsRequest* pRequest) override;
    int KVPlay_Init() override;
    int KVPlay_OpenStream(int nReserved) override;
    int KVPlay_Play(int nPlayId, void* hWnd, int x, int y, int nWidth, int nHeight) override;
    int KVPlay_InputVideoData(int nPlayId, const KVPlay_VideoFrame* pFrame) override;
    int KVPlay_MoveWindow(int nPlayId, int x, int y, int nWidth, int nHeight) override;
    int KVPlay_Stop(int nPlayId) override;
    int KVPlay_CloseStream(int nPlayId) override;
    int CreateKVRecord(const char* pszPath) override;
    int WriteKVH264Record(int nRecordId, const unsigned char* pData, int nSize, int nSeconds, int nSubSecond) override;
    int ReleaseKVRecord(int nRecordId) override;

private:
    struct SAnswer {
        int m_iResult = 1;
        std::vector<unsigned char> m_vecOut;
        std::vector<int> m_vecOutInts;
    };
    struct SDataSlot {
        SDK_DataCallback m_pfn = nullptr;
        void* m_pUser = nullptr;
    };
    struct SUpgradeSlot {
        SDK_UpgradeCallback m_pfn = nullptr;
        void* m_pUser = nullptr;
    };

    // Logs the call, waits its delay and works out its result and output.
    SAnswer _call(SCameraCall call);
    static void _copy_out(const SAnswer& answer, void* pOut, size_t nSize);

    mutable std::mutex m_mtx;   // script and log
    int m_iDefaultResult = 1;
    bool m_bRecording = true;
    uint64_t m_u64NextSeq = 1;
    std::vector<SCameraCall> m_vecCalls;
    std::map<std::string, int> m_mapResults;
    std::map<std::string, std::vector<int>> m_mapQueued;
    std::map<std::string, CallHandler> m_mapHandlers;
    std::map<std::string, int> m_mapDelays;
    std::map<std::string, std::vector<unsigned char>> m_mapOutput;
    std::map<std::string, std::vector<int>> m_mapOutInts;

    // Callbacks; held while one runs, so a change from another thread waits for it.
    mutable std::recursive_mutex m_mtxCallbacks;
    SDK_DisConnectCallback m_pfnDisconnect = nullptr;
    void* m_pDisconnectUser = nullptr;
    std::map<int, SDataSlot> m_mapRealData;
    std::map<int, SDataSlot> m_mapPlayback;
    std::map<int, SUpgradeSlot> m_mapUpgrade;
    SDK_LanSearchCallback m_pfnLanSearch = nullptr;
    void* m_pLanSearchUser = nullptr;
    SDK_NetParamCallback m_pfnNetParam = nullptr;
    void* m_pNetParamUser = nullptr;
    SDK_WifiCallback m_pfnWifi = nullptr;
    void* m_pWifiUser = nullptr;
};

// Makes a process-wide stand-in, on which every call succeeds and no recording runs, the camera
// library in use: the screenshot screens draw the windows with it, so no camera is ever reached.
void UseStandInCameraLib();
