#pragma once
// CDeviceMonitor: the connection monitor of the device manager. Three threads keep every managed
// camera logged in and show each camera's connection status:
//   PutUnconnectDevices_run         every 1000 ms: queues shown cameras that are not CONNECTED;
//   checkDeviceConnectionStatus_run one check (login attempt, outside every lock) at a time,
//                                   1000 ms sleeps while there is nothing to check;
//   GetConnectStatus_run            every 5000 ms: hands the new results to the user-interface
//                                   thread (row statuses, notifications 1 and 400) and removes the
//                                   deleted cameras there (notifications 4 and 402, destruction,
//                                   CameraList.dat rewrite).
// Connection losses come in through DisConnect on the camera library's thread.
//
// Locks: the table's m_cs_devices_unconn (queue, delete marks, statuses, shown rows) and
// m_cs_connect_result (result vectors), never held together, never held while waiting or logging
// in. Work for the user-interface thread is posted through the host; the waits of the monitor
// threads for it end when the exit flag is set, and Stop keeps serving posted work while it waits
// for the threads, so closing never deadlocks, also during a login.

#include "platform/os/CriticalSection.h"
#include "registry/model/ManagedCameras.h"
#include "registry/monitor/IDeviceMonitorHost.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

class CCameraListFile;

struct SCheckEntry {
    Device* m_pDevice = nullptr;
    int m_iTaken = 0;       // 1 once the check thread has taken it
    int m_iAppCamId = 0;
};

struct SCheckResult {
    int m_iAppCamId = 0;
    Device* m_pDevice = nullptr;
    int m_iStatus = 0;
};

// Camera library error code → connection status (logged at level 3; negative codes also at level 1).
int _trans_dev_errcode2status(int iErrCode);

class CDeviceMonitor {
public:
    struct SPeriods {
        int m_iPutMs = 1000;
        int m_iIdleMs = 1000;
        int m_iGetMs = 5000;
    };

    CDeviceMonitor(CManagedCameras& cameras, CCameraListFile& file, IDeviceMonitorHost& host);
    // Stops the threads when they still run (see Stop).
    ~CDeviceMonitor();
    CDeviceMonitor(const CDeviceMonitor&) = delete;
    CDeviceMonitor& operator=(const CDeviceMonitor&) = delete;

    // Tests shorten the rounds; set before Start.
    void SetPeriods(const SPeriods& periods) { m_periods = periods; }

    // Clears the exit flag and starts the three threads in order. 0 started; 1 already running.
    int Start();
    // User-interface thread: sets the exit flag and waits, serving posted work, until all three
    // threads have ended. A login in progress is waited for.
    void Stop();
    bool IsRunning() const { return m_bStarted; }

    // The list has been loaded: the threads start working.
    void SetLoaded() { m_iLoaded.store(1); }
    bool IsLoaded() const { return m_iLoaded.load() != 0; }

    // Camera library thread: a login broke. Finds the shown camera whose main session holds the
    // login id, sets its status byte to KVSDK_ERROR_CONN_BROKEN and posts (app camera id, login id)
    // to the user-interface thread; an unknown id is only logged.
    void DisConnect(int lLoginID, const char* pszIp, int nPort);
    // User-interface thread, message 1124: shows the broken status and, when the main session still
    // holds that login (or has it as its stale one), sends CLOSE_WND_BY_SESSION_ID (48) with it.
    void OnDisconnectMessage(int iAppCamId, int lLoginId);

    // ---- the steps, callable directly in tests ----
    // Under m_cs_devices_unconn (taken here): queue every shown camera that is not CONNECTED, is
    // managed, not marked for deletion and not queued yet.
    void PutUnconnectDevices();
    // 0 result filled; 1 no device; 2 device marked for deletion.
    int checkDeviceConnectionStatus(Device* pDevice, SCheckResult& result);
    // Takes the next untaken entry and checks it: true when an entry was checked.
    bool CheckNextQueued();
    // Moves the new results to the shown results (under m_cs_connect_result).
    void TakeNewResults();
    // User-interface thread: shows up to nMaxResults of the taken results, oldest first, and drops
    // them; true while more are left (the round then shows them in a later turn of the event loop).
    bool ShowGettedConnectResult(size_t nMaxResults = SIZE_MAX);
    // Results shown per turn of the user-interface thread.
    static constexpr size_t kResultSlice = 500;
    // User-interface thread: removes deleted cameras that are not being checked.
    void RemoveUnconnectDevices();

    // Inspection (tests).
    std::vector<SCheckEntry> QueueSnapshot();
    size_t PendingResultCount();

private:
    void PutUnconnectDevices_run();
    void checkDeviceConnectionStatus_run();
    void GetConnectStatus_run();
    // Runs fn on the user-interface thread and waits for it; returns at once, without running
    // it, once the exit flag is set. false when it did not run.
    bool _run_on_ui_and_wait(std::function<void()> fn);
    bool _sleep_unless_exit(int iMs);
    bool _has_checkable_entry();
    // Under m_cs_devices_unconn: index of the first untaken entry whose camera still has its
    // device, the queue's size when there is none.
    size_t _first_checkable_locked();

    CManagedCameras& m_cameras;
    CCameraListFile& m_file;
    IDeviceMonitorHost& m_host;
    SPeriods m_periods;

    CCriticalSection m_cs_connect_result;
    std::vector<SCheckResult> m_vecNewResults;     // under m_cs_connect_result
    std::vector<SCheckResult> m_vecShownResults;   // under m_cs_connect_result while filled/cleared
    std::deque<SCheckEntry> m_queue;               // under m_cameras.m_cs_devices_unconn
    size_t m_nTakenFront = 0;                      // the queue's first entries known taken (same lock)

    std::atomic<int> m_iLoaded{0};
    // The exit flag; shared with the work posted to the user-interface thread, which may run after
    // the monitor is gone and then must do nothing.
    std::shared_ptr<std::atomic<int>> m_pExit;
    std::mutex m_mtxExit;
    std::condition_variable m_cvExit;
    std::atomic<int> m_iThreadExit_put{0};
    std::atomic<int> m_iThreadExit_check{0};
    std::atomic<int> m_iThreadExit_get{0};
    bool m_bStarted = false;
    std::thread m_thPut;
    std::thread m_thCheck;
    std::thread m_thGet;
};
