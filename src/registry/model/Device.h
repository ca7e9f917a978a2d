#pragma once
// Device: one per managed camera, created with its CameraInfo and destroyed with it. Owns the five
// sessions of the camera (streams 1 to 4 and the command session) and the camera's stream states.
//
// Threads: pulling and stopping streams run on the user-interface thread; the connection monitor
// asks the login state from its check thread; setStatus comes from the sessions on either. The
// stream states are atomics; the delete mark and m_iChecking are written under the device
// manager's m_cs_devices_unconn and may be read anywhere.

#include "platform/window/WinDefs.h"

#include "wire/Records.h"

#include <QRect>
#include <QString>

#include <atomic>
#include <memory>

struct CameraInfo;
class CameraSession;

// Stream indexes.
enum EStreamIndex : int { STREAM_1 = 1, STREAM_2 = 2, STREAM_3 = 3, STREAM_4 = 4 };
// Stream states.
enum EStreamStatus : int { STATUS_NO_STREAM = 0, STATUS_PUSH_STREAM = 1 };
// GetSession selector of the command session (handed out only while it is logged in).
constexpr int SESSION_SELECTOR_COMMAND = 46;
// Session index of the command session for IsLogined.
constexpr int SESSION_INDEX_COMMAND = 26;

// The 56-byte status block that other windows copy as one.
struct DeviceStatus {
    int iStream[4];       // streams 1..4: STATUS_PUSH_STREAM or STATUS_NO_STREAM
    int iStreamArr[10];   // stream ids 1..10 at indexes 0..9
};
static_assert(sizeof(DeviceStatus) == 56, "DeviceStatus is 56 bytes");

class Device {
public:
    // Creates the five sessions (types 1, 2, 3, 4, 26); GetCreateResult tells whether that worked.
    Device();
    // Deletes the sessions in the order 1, 2, 3, 4, command session (each logs out).
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // 0, or 1..5 for the first session that could not be created.
    int GetCreateResult() const { return m_iCreateResult; }

    // Stores the record and hands it to every session. 1 for a null record.
    int setCamera(CameraInfo* pCamera);
    CameraInfo* getCamera() const { return m_pCamera; }

    // Live streams (UI thread). Return the session's GetRealTimeStream result; 11 for a bad index
    // or a missing session.
    int PullMainStream(HWND hWnd, const QRect& rc);
    int PullSubStream(HWND hWnd, const QRect& rc);
    int PullStream(int iStreamIndex, HWND hWnd, const QRect& rc);
    // Stops stream 1..4: 0 done; 1 bad index or missing session.
    int StopStream(int iStreamIndex);

    // 1..4: the stream sessions; SESSION_SELECTOR_COMMAND (46): the command session while it is
    // logged in (asked twice); anything else: null.
    CameraSession* GetSession(int iIndex);
    // IsLogined of session 1, 2, 3, 4 or 26; false for any other index.
    bool IsLogined(int iIndex);
    // IsLogined of the main (true) or the sub (false) session.
    bool IsMainOrSubLogined(bool bMain);
    // Last login error of the main session, else of the sub session, else 100.
    int GetLastLoginError() const;

    // Stream ids outside 1..10 are ignored; 0 and 1 are stored, anything else stores
    // STATUS_NO_STREAM. Streams 1..4 also update their stream flag.
    void setStatus(int iStreamID, int iStatus);
    void getStatus(DeviceStatus* pStatus) const;
    DeviceStatus getStatus() const;

    // Remote settings forwarders: the main session's command, or the sub session's when there is no
    // main session; the session's result. Without either: Upgrade 0, the others 1.
    int Upgrade(const QString& strImagePath);
    int ReadNetwork(NetworkSettings& settings);
    int WriteNetwork(const NetworkSettings& settings);
    int CtrlPtzTransSettings(PtzTransSettings& settings);

    // Delete mark: 1 once the user deleted the camera (set under m_cs_devices_unconn).
    std::atomic<int> m_iDeleted{0};
    // 1 while a connection check is queued or running (written under m_cs_devices_unconn).
    std::atomic<int> m_iChecking{0};

private:
    CameraSession* _session_for_stream(int iStreamIndex) const;
    CameraSession* _config_session() const;
    int _pull(int iStreamIndex, HWND hWnd, const QRect& rc);

    CameraInfo* m_pCamera = nullptr;
    std::unique_ptr<CameraSession> m_apSessions[4];
    std::unique_ptr<CameraSession> m_pCmdSession;
    int m_iCreateResult = 0;
    std::atomic<int> m_aiStream[4] = {};
    std::atomic<int> m_aiStreamArr[10] = {};
};

// The Device whose setCamera took the record, null when none (or when that Device is gone). The
// pointer stays valid until the Device is destroyed, which the device manager does only after it
// has sent N__CAMERA_DELETE for the record. Any thread.
Device* DeviceOfCamera(const CameraInfo* pCamera);
