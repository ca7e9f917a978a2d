/*
 * VADevEviRAV — the camera library.
 *
 * The C API through which the client reaches its cameras. Every call returns an int: > 0 is success,
 * <= 0 failure, except where a call says otherwise. Per-camera calls take the login id first; a
 * trailing nTimeoutMs is the longest the call waits for the camera (<= 0: the library default).
 * Calls without a time-out argument wait SDK_DEFAULT_TIMEOUT_MS.
 *
 * Records are the wire protocol's plain C structs (wire/Records.h); they travel as their exact bytes.
 *
 * Threads: any call may be made from any thread, and several threads may use one login at the same
 * time. Callbacks come from library threads, never concurrently for the same callback of the same
 * login (the disconnect callback: never concurrently at all). Detaching a callback (setting it to
 * null, SDK_LogoutCamera, SDK_LogoutLAN) returns only once a running call of it has finished, except
 * when it is detached from inside that very callback.
 *
 * README.md beside this folder describes results, threads, keep-alive, the LAN settings file and the log.
 */
#ifndef VADEVEVIRAV_H
#define VADEVEVIRAV_H

#include "wire/Records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Results ------------------------------------------------------------------------------------
 * Failures the library sees itself. Any other negative result is the camera's own refusal, passed on
 * unchanged (-1 .. -24 as a rule). */
#define SDK_OK 1
#define SDK_ERR_INTERNAL (-1)        /* the library could not finish the call (out of memory, no thread) */
#define SDK_ERR_ARGUMENT (-2)        /* null pointer, length or value outside its range */
#define SDK_ERR_CONNECT (-4)         /* address invalid, connection refused or unreachable */
#define SDK_ERR_TIMEOUT (-5)         /* no answer within the time-out */
#define SDK_ERR_NO_LOGIN (-6)        /* 0, unknown or logged-out login id; LAN call without SDK_LoginLAN */
#define SDK_ERR_BUSY (-7)            /* the same operation is already running on this login */
#define SDK_ERR_NOT_SUPPORTED (-10)  /* not available in this build of the library */
#define SDK_ERR_BAD_ANSWER (-14)     /* the camera's answer did not decode; nothing was copied */
#define SDK_ERR_FILE (-15)           /* a file could not be read or written, or is not a firmware image */
#define SDK_ERR_WRONG_ACCOUNT (-16)  /* wrong user or password (camera's verdict) */
#define SDK_ERR_CONN_BROKEN (-68)    /* the login's connection broke */
#define SDK_ERR_NO_STREAM (-25)      /* no live stream (or no decoded picture yet, or no recording) on this login */

/* Wait of the calls without a time-out argument. */
#define SDK_DEFAULT_TIMEOUT_MS 3000

/* Sizes of the caller's buffers that have no size argument. Texts are cut at a UTF-8 character
 * boundary and always end with a NUL inside the buffer; the rest of the buffer is zero-filled. */
#define SDK_CAMERA_NAME_SIZE 40
#define SDK_CAMERA_SN_SIZE 32
#define SDK_CAMERA_MODEL_SIZE 32
#define SDK_IMAGE_VERSION_SIZE 16   /* SDK_GetDeviceCurrentImageVersion writes at most 16 bytes */
#define SDK_ISP_VERSION_SIZE 32
#define SDK_FILE_VERSION_SIZE 32
#define SDK_CAPABILITY_HEAD_SIZE 12
#define SDK_CAPABILITY_BUFFER_SIZE (12 + 262144)
#define SDK_RECORD_DAYS_MAX 365
#define SDK_OSD_BYTES_MAX 240       /* 20 entries of 12 bytes */

/* ---- Records of the media calls ------------------------------------------------------------------ */

/* Where SDK_RealPlay renders: an opaque window (video surface) handle and its size. */
typedef struct SDK_PlayInfo {
    void* hWnd;
    int32_t iReserved1;  /* 1 */
    int32_t iReserved2;  /* 1 */
    int32_t iWidth;
    int32_t iHeight;
} SDK_PlayInfo;

/* Frame information of the live and playback callbacks: the first 44 bytes are the wire's frame
 * info (type at 0: 0 video, 1 sound; codec at 4; sequence at 8; sub at 12 with 0 = key frame; camera
 * seconds at 16 and milliseconds at 20; width at 24 and height at 28 on every video frame; sound rate
 * at 32 and channels at 36); the data pointer and length follow, at 44 and 48 in a 32-bit build and
 * at 48 and 56 in a 64-bit build (the pointer keeps its natural 8-byte alignment; offsets 0..43 are
 * the same in both). The end of a playback comes with pData null, nLength 0 and the rest zero. */
typedef struct SDK_FrameInfo {
    FrameInfo stFrame;
    const unsigned char* pData;
    int32_t nLength;
} SDK_FrameInfo;

/* ---- Callbacks ----------------------------------------------------------------------------------- */

/* A logged-in camera's connection broke (peer closed or reset, read error, garbage, or silence past
 * the keep-alive loss period). Called once per broken login, never after SDK_LogoutCamera for it. */
typedef void (*SDK_DisConnectCallback)(int lLoginID, const char* pszIp, int nPort, void* pUser);

/* Live or playback frame. pData null or nSize 0 ends a playback. */
typedef void (*SDK_DataCallback)(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo,
                                 void* pUser);

/* Firmware upgrade progress: code (WIRE_UPGRADE_*) and a NUL-terminated text (for code 8 its first
 * byte is the percentage as a signed 8-bit number). */
typedef void (*SDK_UpgradeCallback)(int lLoginID, int iCode, const char* pszText, void* pUser);

/* LAN search answer, login-less network reply, Wi-Fi reply (the whole 3276-byte record, entries not
 * sent zeroed). The records are valid during the call only. */
typedef void (*SDK_LanSearchCallback)(const LanSearchResult* pResult, void* pUser);
typedef void (*SDK_NetParamCallback)(const LanNetworkInfo* pInfo, void* pUser);
typedef void (*SDK_WifiCallback)(const WifiReply* pReply, void* pUser);

/* ---- Library ------------------------------------------------------------------------------------- */

/* Registers the disconnect callback and its user value (may be called again to replace them). */
int SDK_Init(SDK_DisConnectCallback pfnDisConnect, void* pUser);
/* Stored only: the library never logs a broken login in again by itself. A broken login stays
 * broken (SDK_IsCameraLogined 0) until the caller logs out and logs in again. */
int SDK_SetReconnect(int nIntervalMs, int bEnable);
/* The library's own log level 0..10 (errors and warnings are always written; 3 info, 4 detail,
 * 5..10 protocol trace). nMaxFileSize and the last argument are accepted and ignored (the log
 * library rotates its file itself). */
int SDK_SetLogParam(int nLevel, int nMaxFileSize, int nReserved);
/* Not required: logs out every login and the LAN search without any callback. The library stays
 * usable afterwards. Tests and tools call it before they exit. */
int SDK_Cleanup(void);

/* ---- Login --------------------------------------------------------------------------------------- */

/* Logs in over one TCP connection. pszIp: dotted IPv4 text (at most 15 characters); pszUser and
 * pszPassword: at most 16 bytes each, read no further than 16 bytes (a 16-byte field needs no NUL);
 * nChannel 0..5. Result: the login id (> 0, never reused within the process), or
 * -4 address invalid / refused / unreachable, -5 no answer in time, -16 wrong user or password,
 * -68 connection broke or the camera's answer was not understood, or the camera's own refusal
 * (a negative code). Never 0. */
int SDK_LoginCamera(const char* pszIp, int nPort, const char* pszUser, const char* pszPassword, int nChannel,
                    int nTimeoutMs, int nReserved);
/* 1 while the login is alive (answered from the library's state, no round trip), else 0. */
int SDK_IsCameraLogined(int lLoginID);
/* Ends the login and detaches its callbacks; no disconnect callback follows. 1, or SDK_ERR_NO_LOGIN for an
 * unknown id. */
int SDK_LogoutCamera(int lLoginID);

/* ---- Live stream, sound, snapshot, local recording ----------------------------------------------
 * One live stream per login: the stream of the login's channel (0 main, 1 sub, 2 third, 3 fourth).
 * The library decodes it itself (H.264 / H.265) and shows the newest picture on the video surface
 * registered for the play info's window handle (media/VideoSurface.h), scaled to the picture
 * rectangle; frames for a window without a surface are decoded but not shown. The frame callback
 * gets every frame raw, in order, on the stream's own thread. */

/* Starts the stream. pInfo->hWnd: window handle (may be null: no picture); the picture fills
 * (0, 0, iWidth, iHeight) of it (the whole surface when those are <= 0) until SDK_MoveWindow. A
 * running stream of the login is stopped first. Result: a play handle (> 0, never reused). */
int SDK_RealPlay(int lLoginID, const SDK_PlayInfo* pInfo, int nReserved);
/* Stops the stream (a running local recording is finished) and tells the camera, waiting at most
 * nTimeoutMs for its answer. After it returns no frame callback of that stream runs any more (from
 * inside the callback: none after the current one). Dead or unknown ids fail quietly. */
int SDK_StopRealPlay(int lLoginID, int nTimeoutMs);
int SDK_SetRealDataCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser);
/* Asks the camera for a key frame now. */
int SDK_SetForceIFrame(int lLoginID);
/* Places the picture at (x, y, nWidth, nHeight) of the window; a width or height <= 0 hides it.
 * SDK_ERR_NO_STREAM without a stream. */
int SDK_MoveWindow(int lLoginID, int x, int y, int nWidth, int nHeight);
/* Sound: SDK_OpenSound / SDK_CloseSound switch the camera's sound on the login's stream on and off;
 * the client speaker (one per process) plays the sound of the login named in SDK_OpenClientSpeaker
 * through the program's audio sink (media/AudioSink.h; silent when none is registered) until
 * SDK_CloseClientSpeaker. SDK_IsPlayingSound sets *pbPlaying to 1 while both are on for the login. */
int SDK_OpenSound(int lLoginID);
int SDK_CloseSound(int lLoginID);
int SDK_OpenClientSpeaker(int lLoginID);
int SDK_CloseClientSpeaker(void);
int SDK_IsPlayingSound(int lLoginID, int* pbPlaying);
/* Writes the newest decoded picture at its full size: ".jpg"/".jpeg" JPEG, ".png" PNG, ".bmp" BMP
 * (by the extension; other extensions: SDK_ERR_ARGUMENT). Missing folders are created. Waits up to
 * 2 s for the stream's first picture (SDK_ERR_NO_STREAM without one); SDK_ERR_FILE when the file can
 * not be written. */
int SDK_GetSnapShot(int lLoginID, const char* pszPath);
/* Records the live stream into an MP4 file as it arrives (no re-encoding), starting at the next key
 * frame. The file is created at once (missing folders too; SDK_ERR_FILE when that fails;
 * SDK_ERR_BUSY while a recording runs). It is finished by SDK_StopRecordMP4, and also when the stream
 * stops, the connection breaks or the login logs out (SDK_StopRecordMP4 then still returns 1). */
int SDK_RecordMP4(int lLoginID, const char* pszPath);
int SDK_StopRecordMP4(int lLoginID);

/* ---- SD-card playback and download -------------------------------------------------------------
 * On the command login (channel 5). Frames reach the playback callback in order, with their recorded
 * camera times, on the playback's own thread; the end of the requested range reaches it exactly once
 * as pData null and nSize 0 (also when the connection breaks while playing). A stopped or replaced
 * playback ends without it. Speed codes: 0 normal, 1 fast (2x), 4 slow (1/2x), 2 download (unpaced;
 * the library reads only as fast as the callback takes the frames). */

int SDK_SetPlaybackCallback(int lLoginID, SDK_DataCallback pfnData, void* pUser);
/* Starts a playback of [pStart, pEnd] (replacing a running one). */
int SDK_StartPlayback(int lLoginID, const PlaybackTime* pStart, const PlaybackTime* pEnd);
int SDK_PausePlayback(int lLoginID, unsigned char byPause);
int SDK_SetPlaybackSpeed(int lLoginID, int iSpeed);
int SDK_SeekPlayback(int lLoginID, const PlaybackTime* pTime);
/* After it returns no playback callback of the stopped playback runs any more. */
int SDK_StopPlayback(int lLoginID);

/* ---- Recording index ---------------------------------------------------------------------------- */

/* piDays must have room for SDK_RECORD_DAYS_MAX values (YYYYMMDD). */
int SDK_GetRecordDays(int lLoginID, int* pnCount, int* piDays, int nTimeoutMs);
int SDK_GetRecordHours(int lLoginID, int iDay, unsigned char abyHours[24], int nTimeoutMs);
int SDK_GetRecordMinutes(int lLoginID, int iDay, int iHour, unsigned char abyMinutes[60], int nTimeoutMs);
/* Seconds since 1970 of the camera's wall clock (no zone offset); a first time < 1: no recordings. */
int SDK_GetRecordTime(int lLoginID, int* piFirst, int* piLast, int nTimeoutMs);

/* ---- Identity ----------------------------------------------------------------------------------- */

int SDK_GetCameraID(int lLoginID, int* piCameraId);
int SDK_GetCameraType(int lLoginID, int* piType);
int SDK_GetCameraName(int lLoginID, char szName[SDK_CAMERA_NAME_SIZE]);
int SDK_GetCameraSN(int lLoginID, char szSerial[SDK_CAMERA_SN_SIZE]);
int SDK_GetCameraType_Ex(int lLoginID, char szModel[SDK_CAMERA_MODEL_SIZE]);
int SDK_GetDeviceCurrentImageVersion(int lLoginID, char szVersion[SDK_IMAGE_VERSION_SIZE]);
int SDK_GetCameraISPVersionInfo(int lLoginID, char szVersion[SDK_ISP_VERSION_SIZE]);
/* byte 0: SD recording on, byte 1: SD card present */
int SDK_GetCamera_SDCardInfo(int lLoginID, unsigned char abyFlags[2]);

/* ---- Configuration ------------------------------------------------------------------------------ */

/* Non-zero is success; every failure returns exactly 0. */
int SDK_GetNetwork(int lLoginID, NetworkSettings* pSettings, int nTimeoutMs);
int SDK_GetIPInfo(int lLoginID, int iInterface, IpInfo* pInfo, int nTimeoutMs);
int SDK_SetNetwork(int lLoginID, const NetworkSettings* pSettings);
/* Capability document: pBuffer holds SDK_CAPABILITY_BUFFER_SIZE bytes; its first 12 bytes are the
 * request head (CapabilityRequest: language flag), the NUL-terminated XML text lands at offset 12. */
int SDK_GetDeviceCapability(int lLoginID, char* pBuffer, int nTimeoutMs);
/* Read (operation 0: the camera's values overwrite the eight words after the stream index) or write
 * (operation 1: the values the camera applied overwrite them). */
int SDK_ConfigSteaming(int lLoginID, StreamConfigRequest* pRecord, int nTimeoutMs);
int SDK_ConfigAudio(int lLoginID, AudioSettings* pSettings, int nTimeoutMs);
int SDK_ConfigPort(int lLoginID, PortSettings* pSettings, int nTimeoutMs);
int SDK_ConfigTime(int lLoginID, TimeSettings* pSettings, int nTimeoutMs);
int SDK_SetCameraName(int lLoginID, const DeviceName* pName);
/* The old and new password (at most 16 bytes each) never travel in clear. */
int SDK_SetCameraPassword(int lLoginID, const char* pszOld, const char* pszNew, int nTimeoutMs);
int SDK_RebootCamera(int lLoginID);
int SDK_CameraLoadFactorySetting(int lLoginID);
int SDK_RtmpSettingsGet(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs);
int SDK_RtmpSettingsGet_Ex(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs);
int SDK_RtmpSettingsSet(int lLoginID, const RtmpSettings* pSettings);
int SDK_RtmpSettingsSet_Ex(int lLoginID, const RtmpSettings* pSettings);
int SDK_CtrlRtmpEx(int lLoginID, RtmpExSettings* pSettings, int nTimeoutMs);
int SDK_ConfigPtzNetTransSettings(int lLoginID, PtzTransSettings* pSettings, int nTimeoutMs);

/* ---- SD card ------------------------------------------------------------------------------------ */

int SDK_GetSDCardRecordStatus(int lLoginID, SdRecordStatus* pStatus, int nTimeoutMs);
int SDK_SetSDCardRecordFlag(int lLoginID, unsigned char byFlag);
int SDK_SetSDCard_ClearData(int lLoginID);
int SDK_GetCameraSDCardInfo(int lLoginID, SdCardInfo* pInfo, int nTimeoutMs);

/* ---- PTZ, tracking, overlay --------------------------------------------------------------------- */

int SDK_PTZControlEx(int lLoginID, int iCommand, int iSpeed, unsigned char byFlag, int iLens);
/* pszName: 16 bytes (read no further), or null for an empty name. */
int SDK_PTZPresetEx(int lLoginID, int iCommand, int iNumber, const char* pszName, int iLens);
/* Commands 0..4; the whole response record is copied back on success. */
int SDK_EtcParamControl(int lLoginID, int iCommand, const EtcParamRequest* pRequest, EtcParamResponse* pResponse,
                        int nTimeoutMs);
/* nLength: a multiple of 12 up to SDK_OSD_BYTES_MAX; 0 clears the overlay. */
int SDK_SetEtcOsdInfo(int lLoginID, const unsigned char* pEntries, int nLength);

/* ---- Firmware ----------------------------------------------------------------------------------- */

int SDK_SetUpgradeCallback(int lLoginID, SDK_UpgradeCallback pfnProgress, void* pUser);
/* Checks the image file, announces it to the camera and returns > 0 once the camera accepted it; the
 * transfer goes on in the background and reports through the upgrade callback. */
int SDK_UpgradeImage(int lLoginID, const char* pszPath);
/* The version written in a firmware image file's head; no login needed. */
int SDK_GetFileImageVersion(const char* pszPath, char szVersion[SDK_FILE_VERSION_SIZE]);

/* ---- LAN discovery and login-less settings (UDP, to the configured targets only) ---------------- */

/* Opens the LAN socket and registers the search-answer callback; the last two arguments are
 * accepted and ignored. */
int SDK_LoginLAN(SDK_LanSearchCallback pfnResult, void* pUser, int nReserved1, int nReserved2);
int SDK_LogoutLAN(void);
int SDK_SendSearch(void);
int SDK_CallbackGetNetParam(SDK_NetParamCallback pfnReply, void* pUser);
int SDK_SetCallbackGetWifi(SDK_WifiCallback pfnReply, void* pUser);
/* Keyed by the serial number (at offset 20 of the network record, at offset 8 of the Wi-Fi buffer,
 * at offset 0 of the Wi-Fi request); replies come through the callbacks above. */
int SDK_GetNetWorkInfo_UnBlock(const LanNetworkInfo* pKey);
int SDK_SetNetWorkInfo_UnBlock(const LanNetworkInfo* pInfo);
int SDK_GetWifi_UnBlock(const WifiReply* pKey);
int SDK_SetWifi_UnBlock(const WifiSettingsRequest* pRequest);

#ifdef __cplusplus
}
#endif

#endif /* VADEVEVIRAV_H */
