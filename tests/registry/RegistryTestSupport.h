#pragma once
// Helpers of the registry tests: a stand-in for the device manager tab that
// runs the monitor's user-interface work on the test's own thread, and a notification recorder.

#include "TempFolder.h"

#include "bus/INotifySink.h"
#include "registry/model/CameraInfo.h"
#include "registry/monitor/DeviceMonitor.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

void WriteBytes(const std::string& strPath, const std::string& strBytes);
std::string RecordBytes(const CameraInfo& camera);
CameraInfo MakeRecord(int iAppCamId, const std::string& strIp, const std::string& strName = "cam");

// The tab as the monitor sees it. The thread that constructs it is the user-interface thread.
class CTestHost : public IDeviceMonitorHost {
public:
    CTestHost();

    CDeviceMonitor* m_pMonitor = nullptr;

    bool PostToUi(std::function<void()> fn) override;
    void WaitServingUi(const std::function<bool()>& fnDone) override;
    void PostDisconnect(int iAppCamId, int lLoginId) override;
    void OnRowStatusChanged(int iAppCamId, int iStatus) override;
    void OnCameraOnline(int iAppCamId) override;
    void OnResultsShown() override;
    void OnCameraRemoved(int iAppCamId) override;

    // Runs the queued work; waits up to iWaitMs for the first item. Returns the number run.
    int RunPending(int iWaitMs = 0);
    // Runs queued work until fnDone returns true or iTimeoutMs passed; fnDone's last answer.
    bool PumpUntil(const std::function<bool()>& fnDone, int iTimeoutMs = 10000);

    // What reached the tab (user-interface thread only).
    std::vector<std::pair<int, int>> m_vecStatus;   // (app id, status)
    std::vector<int> m_vecOnline;
    std::vector<int> m_vecRemoved;
    std::vector<std::pair<int, int>> m_vecDisconnects;
    int m_iResultsShown = 0;
    int m_iOffThreadCalls = 0;
    std::thread::id m_uiThread;

private:
    void _check_thread();
    std::mutex m_mtx;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
};

// Records notifications 1, 4, 48, 400 and 402 with the thread they came on.
class CNotifyRecorder : public INotifySink {
public:
    struct SNote {
        int m_iId;
        NotifyParam m_param;
        std::thread::id m_thread;
    };
    CNotifyRecorder();
    ~CNotifyRecorder() override;
    void NotifySink(int id, NotifyParam param) override;
    std::vector<SNote> Notes();
    int Count(int iId);
    void Clear();

private:
    std::mutex m_mtx;
    std::vector<SNote> m_vecNotes;
};
