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

#include "camera/session/StreamStatus.h"
#include "platform/window/WinDefs.h"

#include "VADevEviRAV.h"

#include <QRect>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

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

    // Called after every successful login of a type 1 session, under the session's mutex, on the
    // logging-in thread (the capability document is fetched from here). Null: nothing.
    using LoginHook = void (*)(CameraSession& session);
    static void SetMainLoginHook(LoginHook pfnHook);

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
    std::unique_ptr<CVideoStatus> m_pVideoStatus;
    std::unique_ptr<CAudioStatus> m_pAudioStatus;
};
