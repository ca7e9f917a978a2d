#pragma once
// CameraSession: one login of the camera library to one camera and at most one live stream over
// it. A Device owns five of them (session types 1..4 for the streams, 26 for commands); each logs
// in on its own library channel. All camera traffic goes through GetCameraLib().
//
// Results: 0 success, small positive numbers for the failing step (see each operation).
//
// Threads. The UI thread (streams, sound, snapshot, recording), the connection monitor's check
// thread (IsLogined, the last login error) and the camera library's threads (frame handler) use a
// session. Login, logout, the logout request and stream start/stop run under the session's own
// recursive mutex; the check thread uses TryIsLogined, which skips a session that is busy. The
// login id, play handle, stream state and alive marker are atomics, readable from any thread
// without the mutex. The frame handler takes no session lock: it reads atomics, updates the video
// status and posts the picture size to the video window (WM_SESSION_VIDEO_SIZE). Texts written
// into the CameraInfo after a login go under CameraRecordMutex().
//
// Never call into a session while holding m_cs_devices_unconn or m_cs_connect_result.

#include "camera/session/SessionSinks.h"
#include "camera/capability/CapabilityHolder.h"
#include "camera/session/StreamStatus.h"
#include "platform/window/WinDefs.h"

#include "VADevEviRAV.h"

#include <QRect>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

struct CameraInfo;
class Device;

// Session types (m_emSessionType).
enum ESessionType : int {
    MAIN_STREAM = 1,
    SUB_STREAM = 2,
    THIRD_STREAM = 3,
    FOURTH_STREAM = 4,
    COMMAND_SESSION = 26,
};

// Alive marker values.
constexpr int SESSION_ALIVE = 1;
constexpr int SESSION_DESTROYED = 50;

// Last login error values the session sets itself.
constexpr int LOGIN_ERROR_INITIAL = -86;       // never tried
constexpr int LOGIN_ERROR_AFTER_SUCCESS = -5;  // a login that is later found dead reads as failed
constexpr int LOGIN_ERROR_LOGOUT_REQUESTED = -68;

// Posted to the live stream's video window when a key frame arrives: wParam the frame's width,
// lParam its height (the window ignores values <= 0 or an unchanged pair).
constexpr unsigned WM_SESSION_VIDEO_SIZE = WM_APP + 0x3F01;

// Login time-outs passed to the library: min(max(t, 100), 30000).
constexpr int kLoginTimeoutMin = 100;
constexpr int kLoginTimeoutMax = 30000;
constexpr int ClampLoginTimeout(int iMs)
{
    return iMs < kLoginTimeoutMin ? kLoginTimeoutMin : (iMs > kLoginTimeoutMax ? kLoginTimeoutMax : iMs);
}

// Library channel of a session type: 1→0, 2→1, 3→2, 4→3, 26→5, anything else 0.
int SessionChannel(int iSessionType);

class CameraSession {
public:
    CameraSession();
    // Stops a running local recording and the live stream, logs out, marks the session destroyed.
    ~CameraSession();
    CameraSession(const CameraSession&) = delete;
    CameraSession& operator=(const CameraSession&) = delete;

    // ---- set-up (by the Device) ----
    void setSessionType(int iType);
    int getSessionType() const { return m_emSessionType.load(); }
    int setCamera(CameraInfo* pCamera);   // 0
    CameraInfo* getCamera() const { return m_pCamera.load(); }
    void setDevice(Device* pDevice) { m_pDevice.store(pDevice); }
    Device* getDevice() const { return m_pDevice.load(); }
    int getLoginId() const { return m_lSdkLoginId.load(); }
    int getStaleLoginId() const { return m_lStaleLoginId.load(); }
    int getLastLoginError() const { return m_iLastLoginError.load(); }
    int getPlayHandle() const { return m_iSdkPlayHandle.load(); }
    bool IsAlive() const { return m_iAlive.load() == SESSION_ALIVE; }

    // ---- login ----
    // 0 logged in (also when it already was); 1 no camera record; 2 the library refused.
    int LoginSdk(int iTimeoutMs);
    // Logged in and confirmed by the library (> 0). Without a login id this first logs in (30000 ms
    // once the session was ever logged in, else 1000 ms). A requested logout is carried out here
    // and reported as false once.
    bool IsLogined();
    // With a login id: the library's answer (> 0); without one: IsLogined() when bRelogin, else false.
    bool IsLogined(bool bRelogin);
    // IsLogined() for the monitor's check thread: false without waiting when another thread is
    // inside the session (bLogined untouched); true with the answer in bLogined otherwise.
    bool TryIsLogined(bool& bLogined);
    // The session holds a login id and the library confirms it; never logs in.
    bool HasConfirmedLogin();
    void LogoutSdk();
    // Marks the session to log out at its next IsLogined(); the last login error becomes -68.
    void requestLogout();

    // ---- live stream ----
    // 0; 101 session destroyed; 11 not logged in; 2 the library refused the stream.
    int GetRealTimeStream(HWND hWnd, const QRect& rc);
    // Shows the same login's stream in another window; the stream state is not touched. Same codes.
    int _GetRealStream(HWND hWnd, const QRect& rc);
    // 0, or -1 without a login.
    int _StopRealStream();
    // 0 stopped; 3 there was no stream. bFlag on a type 3 or 4 session also logs out. A running
    // local recording is finished first.
    int stopRealTimeStream(int iFlag = 0);
    int setForceIFrame();                       // 0; 1 not logged in; 2 refused
    int ResizeVideoWnd(const QRect& rc);        // 0; 1 not logged in; 2 no play handle; 3 refused
    int CtrlSound(int bOn);                     // 0; 1 not logged in; 2 refused
    // 0 (also when no stream plays: nothing is taken); 1 refused, or the path does not fit 259
    // narrow bytes / cannot be converted.
    int SnapShot(const QString& strPath);
    // Start: 0 (also when already recording: the first file is kept) or 1. Stop: 0 or 1, and
    // strPath receives the name of the file that was recorded.
    int SaveRealVideo(bool bStart, QString& strPath);

    void getStreamImageSize(int& iWidth, int& iHeight) const;
    int getStreamStatus() const { return m_iStreamStatus.load(); }
    int getAudioStatus(int& iStatus) const;       // 0; the CAudioStatus state in iStatus
    int isSavingVideo(int& iSaving) const;        // 0; 1 in iSaving while saving
    // 0 with the CVideoStatus text; 1 no stream; 2 a stream but the login is lost (empty text).
    int getVideoStatusText(QString& strText);
    void refreshStatus();                          // the grid's one-second timer
    CAudioStatus* GetAudioStatusObject() { return m_pAudioStatus.get(); }
    CVideoStatus* GetVideoStatusObject() { return m_pVideoStatus.get(); }

    // ---- camera type ----
    int getCameraType(QString& strModel);         // 0; 1 not logged in; 2 refused
    int getCameraSubType(int& iSubType);          // 0; 2 type unknown; 3 sub type 0
    int getCameraEtcRole(int& iRole);             // 0; 2 type unknown; 3 role 0
    int getCameraTypeCode() const { return m_i_camera_type.load(); }

    // ---- playback library stream (opened on first use) ----
    int getKVPlayID();

    // ---- the network record taken at the last login (184 bytes) ----
    bool GetCachedNetwork(NetworkSettings& settings) const;   // false while not valid

    // ==== command set (camera/session/commands/*.cpp) ====
    // Each command checks the login, calls the library once with a fixed time-out and returns a
    // small code: unless stated, 0 success, 1 no login id ("login dead": the library does not
    // confirm the login), 2 the library refused (<= 0). Argument errors are refused before the
    // library is called: 11 the first bad argument, 12 a further one. Records read from the camera
    // reach the caller only when the call succeeded; out-only records are zeroed on failure, in/out
    // records keep what the caller put in. Lengths and texts in the camera's answers are bounded
    // to their fields before anybody uses them.

    // ---- SD card (main session) and record index (command session) ----
    int GetSDCardRecordStatus(SdRecordStatus& status);             // 3000 ms
    int setSDRecordFlag(int iFlag);                                // 0; -1 no login; 2; 11 flag not 0/1
    int ClearSDCard();
    int GetSDCardInfo(SdCardInfo& info);                           // 3000 ms
    // piDays has room for iCapacity days (the panel: 365). iCount is the camera's count cut to
    // 0..iCapacity; unused places are 0. 11 null piDays or capacity < 1.
    int GetRecordDays(int& iCount, int* piDays, int iCapacity = WIRE_RECORD_DAYS_MAX);
    // First and last recording times (camera wall-clock seconds); 0 and 0 on failure. 11 time-out < 1.
    int GetRecordTime(int& iFirst, int& iLast, int iTimeoutMs);
    // 0; -1 no login; -2 refused; 11 the day is not YYYYMMDD (10000101..99991231); 12 hour not 0..23.
    int GetRecordHours(int iDay, unsigned char (&abyHours)[WIRE_RECORD_HOURS]);
    int GetRecordMinutes(int iDay, int iHour, unsigned char (&abyMinutes)[WIRE_RECORD_MINUTES]);

    // ---- playback (command session) ----
    // Plays [start, end] into hWnd: 0; -1 no login; -2 no playback-library stream; -3 callback
    // refused; -4 playback refused; -5 rendering refused. pSink hears about frame times, sizes and
    // the end (null: nobody) until StopPlayBack.
    int GetPlaybackStream(HWND hWnd, const QRect& rc, const PlaybackTime& start, const PlaybackTime& end,
                          IPlaybackSink* pSink);
    // 0; -1 no login or no stream; -2 the playback library refused (the stream id is kept).
    int StopPlayBack();
    int StartPlayBack(const PlaybackTime& start, const PlaybackTime& end);   // 0; -1; -2 (no callback)
    int SetPausePlayback(int iPause);          // 0; -1 no login; -2 login dead; -3 refused
    int SDK_SetPlaybackSpeed(int iSpeed);      // 0; -1; -2
    int SeekPlayback(const PlaybackTime& time);   // 0; -1; -2

    // ---- encoder streams, audio (main session) ----
    int getStreamingSettings(StreamSettings& settings);        // 1 login dead; 11 stream not 0..9
    int setStreamingSettings(StreamSettings& settings);        // the applied values come back
    int setStreamingSettings_const(const StreamSettings& settings);
    int ctrl_audio_settings(AudioSettings& settings);          // 1 login dead; 11 operation not 0/1

    // ---- network and ports ----
    int getNetworkPort(PortSettings& settings);                // 1000 ms; 11 kind not 0/1
    int setNetworkPort(const PortSettings& settings);          // 3000 ms; 11 kind; 12 port not 1..65535
    int getNetwork(NetworkSettings& settings);                 // from the login's record: 0; 1 none
    // 0; 1 no login; 2 kind not 1 or 2; 3 refused; 11 a static address text without its NUL.
    int setNetwork(const NetworkSettings& settings);

    // ---- clock, name, password, reboot ----
    // 1 login dead; 11 item not 1/2/4 or operation not 0/1; 12 an NTP server text without its NUL.
    int ctrlCfgTime_fmt(TimeSettings& settings);
    // 0; 1 login dead; 2 operation not 0/1; 3 read refused (name cleared); 4 write refused;
    // 11 a name to write that does not fit the camera's 40-byte field with its NUL.
    int ctrlDeviceName(DeviceName& name);
    int getCameraName(std::string& strName);                   // at most 40 bytes
    // 0; 1 no login; 2 refused; 11 a null argument; 12 longer than 16 bytes (never cut).
    int ModifyPassword(const char* pszOld, const char* pszNew);
    // The same after conversion to the narrow code page; 12 also for text it cannot hold.
    int ModifyPassword(const QString& strOld, const QString& strNew);
    int Reboot();                 // 0; 1 (the library's answer is not checked)
    int LoadFactorySetting();     // 0; 1 (the library's answer is not checked)

    // ---- RTMP targets ----
    int GetRtmpSettings(RtmpSettings& settings);               // targets 1, 2; 3000 ms
    int SetRtmpSettings(const RtmpSettings& settings);         // 0; -1 no login; 2; 11 URL length > 125
    int GetRtmpSettings_Ex(RtmpSettings& settings);            // targets 3, 4; 3000 ms
    int SetRtmpSettings_Ex(const RtmpSettings& settings);      // 0; 1; 2; 11 URL length > 125
    // 500 ms. 11 operation not 0/1 or target not 1..4; 12 a URL to write over 1023 bytes or without NUL.
    int CtrlRtmpEx(RtmpExSettings& settings);

    // ---- PTZ ----
    int ctrl_ptz_net_trans_settings(PtzTransSettings& settings);   // 1 login dead; 11 op; 12 port
    // Speed clamped to 1..99. 11 command not 0..14; 12 flag not 0/1 or lens not 0..2.
    int callPtzControl(int iCommand, int iSpeed, int iStartFlag, int iLens);
    // 11 command not 0..2; 12 number not 0..255 or lens not 0..2.
    int callPtzPresetControl(int iCommand, int iNumber, int iLens);

    // ---- firmware ----
    // 0 started; 1 no login; 2 refused, or the path is empty, cannot be converted or does not fit
    // 259 narrow bytes (the library is not called then).
    int UpgradeImage(const QString& strPath);
    QString GetCurrentImageVersion();     // empty when the camera reports none
    QString GetIspVersion();
    static QString GetFileImageVersion(const QString& strPath);   // needs no login
    void setUpgradeSink(IUpgradeWndSink* pSink);

    // ---- tracking control ----
    int etcStart();                                            // command 0
    int etcGetInfo(EtcParamResponse& response);                // command 1, lengths bounded
    // Command 2. 11 null request or payload lengths outside 0..248 / 0..1056.
    int etcSet(const EtcParamRequest* pRequest);
    int etcComplete();                                         // command 3
    // Command 4, 500 ms for the tracking-state query (message code 0x11, sub-command 3), else
    // 2000 ms. 0; 2 refused (response zeroed, status 1); 11 null request or response, or payload
    // lengths out of range; 12 login dead. The answer's length is bounded to 0..248.
    int etcOtherCtrl(const EtcParamRequest* pRequest, EtcParamResponse* pResponse);
    // Overlay entries (12 bytes each, at most 240 bytes; 0 clears). 11 bad length or null bytes.
    int etcSetOsdInfo(const unsigned char* pEntries, int iLength);

    // ---- capability document (main session) ----
    // The parsed record: 1 when a document has been read completely (now or before); otherwise the
    // document is fetched and read again and 0 returned, pRecord holding whatever the session has
    // (possibly null or incomplete). A record handed out stays valid across re-logins.
    int getCapability(std::shared_ptr<const CCapabilityRecord>& pRecord);
    bool IsCapabilityParsed() const { return m_capability.IsParsed(); }

    // Spec names kept readable for the windows that use them (atomics: read from any thread).
    std::atomic<int> m_iSdkPlayHandle{0};
    std::atomic<int> m_lSdkLoginId{0};
    std::atomic<int> m_emSessionType{MAIN_STREAM};
    std::atomic<int> m_iStreamStatus{0};

    // The frame handler of the live stream (library thread); public for the library callback.
    // 0 accepted; 1 no login or window; 2 size out of range; 3 not a video frame.
    int _on_real_frame(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo);

private:
    int _login_locked(int iTimeoutMs);
    void _drop_dead_login_locked(int lDeadId);
    void _logout_locked();
    void _read_network_record(int lLoginId);
    void _read_basic_params(int lLoginId);
    int _parse_capability(int lLoginId);
    static CCapabilityHolder::FetchFn _capability_fetch(int lLoginId);
    // The camera type code, queried when not known yet; 0 (logged) when the camera does not tell.
    int _known_camera_type(const char* pszCaller);
    int _stop_recording_locked(QString* pstrPath);
    int _stop_real_time_stream_locked(int iFlag);
    int _start_play(HWND hWnd, const QRect& rc, bool bKeepState);
    void _set_device_status(int iStatus);
    static void _real_data_callback(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo,
                                    void* pUser);

    mutable std::recursive_mutex m_mtx;            // login state and stream start/stop
    std::atomic<int> m_iAlive{SESSION_ALIVE};
    std::atomic<CameraInfo*> m_pCamera{nullptr};
    std::atomic<Device*> m_pDevice{nullptr};
    std::atomic<int> m_lStaleLoginId{0};
    std::atomic<int> m_iLastLoginError{LOGIN_ERROR_INITIAL};
    std::atomic<int> m_lKVPlayId{0};
    std::atomic<int> m_bLoginouting{0};
    std::atomic<int> m_bLogoutRequested{0};
    std::atomic<int> m_bEverLogined{0};
    std::atomic<int> m_iSaving{0};
    std::atomic<int> m_iStreamWidth{0};
    std::atomic<int> m_iStreamHeight{0};
    std::atomic<int> m_i_camera_type{0};
    std::atomic<HWND> m_hVideoWnd{nullptr};        // the window told the picture size
    SDK_PlayInfo m_stPlayInfo{};                   // under m_mtx
    QString m_cs_save_file_name;                   // under m_mtx
    NetworkSettings m_stNetwork{};                 // under m_mtxNetwork
    bool m_bNetworkValid = false;
    mutable std::mutex m_mtxNetwork;
    CCapabilityHolder m_capability;                // fetched after a type 1 login, kept for life
    std::unique_ptr<CVideoStatus> m_pVideoStatus;
    std::unique_ptr<CAudioStatus> m_pAudioStatus;

    // ---- command set ----
    int _on_playback_frame(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo);
    void _on_upgrade_progress(int iCode, const char* pszText);
    void _set_playback_sink(IPlaybackSink* pSink);
    static void _playback_data_callback(int lLoginID, const unsigned char* pData, int nSize,
                                        const SDK_FrameInfo* pInfo, void* pUser);
    static void _upgrade_callback(int lLoginID, int iCode, const char* pszText, void* pUser);

    // Playback start and stop, one at a time; never taken by the playback callback, so a stop may
    // wait for a running callback while holding it.
    std::mutex m_mtxPlayback;
    // Held while a sink is called from a library thread and while it is changed.
    std::recursive_mutex m_mtxPlaybackSink;
    IPlaybackSink* m_pPlaybackSink = nullptr;        // under m_mtxPlaybackSink
    std::recursive_mutex m_mtxUpgradeSink;
    IUpgradeWndSink* m_pUpgradeSink = nullptr;       // under m_mtxUpgradeSink
};
