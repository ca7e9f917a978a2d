/*
 * Runs the device manager's connection monitor. A queue thread collects shown, unconnected cameras
 * into m_queue, and a check thread takes those entries one at a time and tests the main session's
 * login outside the locks. A result thread hands finished results to the user-interface thread in
 * slices and then has it remove deleted cameras. The queue shares the table's m_cs_devices_unconn,
 * while results pass from m_vecNewResults to m_vecShownResults under m_cs_connect_result. Each
 * thread loops until the shared exit flag is set and then raises its own exit flag, which Stop
 * waits for while still serving posted work, before it joins. Connection losses arrive through
 * DisConnect and are finished on the user-interface thread by OnDisconnectMessage.
 */
#include "registry/monitor/DeviceMonitor.h"

#include "bus/INotifySink.h"
#include "bus/NotifyIds.h"
#include "camera/session/CameraSession.h"
#include "registry/model/CameraListFile.h"

#include "ZOVezovAza.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>

namespace {

// Casts the record or session pointer handed to Notify into its NotifyParam argument.
NotifyParam _param(const void* p)
{
    return reinterpret_cast<NotifyParam>(p);
}

// One blocking call to the user-interface thread.
struct SUiCall {
    std::mutex m_mtx;
    std::condition_variable m_cv;
    // m_bDone is set once the posted work has been reached on the user-interface thread; m_bRan
    // tells whether it actually ran, which is false when the exit flag was already set by then.
    bool m_bDone = false;
    bool m_bRan = false;
};

}  // namespace

// The exit flag is created once and shared with posted work, so work still waiting on the
// user-interface thread after the monitor is gone reads a flag that is still alive.
CDeviceMonitor::CDeviceMonitor(CManagedCameras& cameras, CCameraListFile& file, IDeviceMonitorHost& host)
    : m_cameras(cameras), m_file(file), m_host(host), m_pExit(std::make_shared<std::atomic<int>>(0))
{
}

CDeviceMonitor::~CDeviceMonitor()
{
    Stop();
}

int CDeviceMonitor::Start()
{
    // A second Start while running changes nothing and returns 1.
    if (m_bStarted)
        return 1;
    // Every flag is reset so the monitor can be started again after Stop; the threads are created
    // last, and each begins by sleeping or checking IsLoaded.
    m_pExit->store(0);
    m_iThreadExit_put.store(0);
    m_iThreadExit_check.store(0);
    m_iThreadExit_get.store(0);
    m_bStarted = true;
    m_thPut = std::thread(&CDeviceMonitor::PutUnconnectDevices_run, this);
    m_thCheck = std::thread(&CDeviceMonitor::checkDeviceConnectionStatus_run, this);
    m_thGet = std::thread(&CDeviceMonitor::GetConnectStatus_run, this);
    return 0;
}

void CDeviceMonitor::Stop()
{
    if (!m_bStarted)
        return;
    {
        // The flag is stored under m_mtxExit so a thread in _sleep_unless_exit cannot test the
        // predicate, miss the store and then sleep through the notification for its whole period.
        std::lock_guard<std::mutex> lock(m_mtxExit);
        m_pExit->store(1);
    }
    m_cvExit.notify_all();
    // The threads may be waiting for work posted to the user-interface thread: keep serving it.
    m_host.WaitServingUi([this] {
        return m_iThreadExit_put.load() && m_iThreadExit_check.load() && m_iThreadExit_get.load();
    });
    // By now each thread has set its exit flag as one of its last steps, so the joins return
    // promptly.
    if (m_thPut.joinable())
        m_thPut.join();
    if (m_thCheck.joinable())
        m_thCheck.join();
    if (m_thGet.joinable())
        m_thGet.join();
    m_bStarted = false;
}

bool CDeviceMonitor::_sleep_unless_exit(int iMs)
{
    // Returns true when the full period passed without exit, and false once the exit flag is set;
    // the predicate form also absorbs spurious wakeups.
    std::unique_lock<std::mutex> lock(m_mtxExit);
    m_cvExit.wait_for(lock, std::chrono::milliseconds(iMs), [this] { return m_pExit->load() != 0; });
    return m_pExit->load() == 0;
}

bool CDeviceMonitor::_run_on_ui_and_wait(std::function<void()> fn)
{
    // Nothing is posted once closing has begun.
    if (m_pExit->load())
        return false;
    // The call state and the exit flag are held by shared pointers copied into the posted work, so
    // that work can still finish after this frame has returned early on exit.
    auto pCall = std::make_shared<SUiCall>();
    std::shared_ptr<std::atomic<int>> pExit = m_pExit;
    const bool bPosted = m_host.PostToUi([pCall, pExit, fn = std::move(fn)] {
        // The flag is read again on the user-interface thread: work reached after Stop began is
        // marked done but not run.
        const bool bRun = pExit->load() == 0;
        if (bRun)
            fn();
        std::lock_guard<std::mutex> lock(pCall->m_mtx);
        pCall->m_bRan = bRun;
        pCall->m_bDone = true;
        pCall->m_cv.notify_all();
    });
    // When the host refuses the post, nothing will ever signal, so this returns at once.
    if (!bPosted)
        return false;
    std::unique_lock<std::mutex> lock(pCall->m_mtx);
    while (!pCall->m_bDone) {
        // Once closing, the call is left behind: it will not run its work any more.
        if (pExit->load())
            return false;
        // Nobody notifies this condition variable on exit, so the wait goes in 20 ms steps that
        // each re-check the exit flag.
        pCall->m_cv.wait_for(lock, std::chrono::milliseconds(20));
    }
    return pCall->m_bRan;
}

// ---- queue thread ----

void CDeviceMonitor::PutUnconnectDevices_run()
{
    while (m_pExit->load() == 0) {
        // Each round first sleeps m_iPutMs (1000 ms by default) and leaves at once when woken by
        // exit; until SetLoaded nothing is queued.
        if (!_sleep_unless_exit(m_periods.m_iPutMs))
            break;
        if (!IsLoaded())
            continue;
        // PutUnconnectDevices takes m_cs_devices_unconn itself.
        PrintLog(10, "PutUnconnectDevices_run EnterCriticalSection(&m_cs_devices_unconn ");
        PutUnconnectDevices();
        PrintLog(10, "PutUnconnectDevices_run LeaveCriticalSection(&m_cs_devices_unconn ");
    }
    // Set last so that Stop's wait sees the thread has left its loop.
    m_iThreadExit_put.store(1);
}

void CDeviceMonitor::PutUnconnectDevices()
{
    CAutoLock lock(m_cameras.m_cs_devices_unconn);
    // The ids already queued, looked up once per shown row: one pass over each list.
    std::unordered_set<int> setQueued;
    setQueued.reserve(m_queue.size());
    for (const SCheckEntry& entry : m_queue)
        setQueued.insert(entry.m_iAppCamId);
    for (int iAppCamId : m_cameras.ShownRows()) {
        // CONNECTED cameras are never queued; only a later status change, such as DisConnect
        // setting the broken status, makes them eligible again.
        if (m_cameras.GetStatus(iAppCamId) == CONNECTED)
            continue;
        Device* pDevice = m_cameras.FindDevice(iAppCamId);
        if (!pDevice || pDevice->m_iDeleted.load() != 0)
            continue;
        // The insert fails for an id already in the queue, so one camera has at most one entry,
        // taken or not, until the removal round drops the taken ones.
        if (!setQueued.insert(iAppCamId).second)
            continue;
        m_queue.push_back(SCheckEntry{pDevice, 0, iAppCamId});
        // m_iChecking is raised at queueing, not at checking, so RemoveUnconnectDevices leaves the
        // device alone from now until the check clears it.
        pDevice->m_iChecking.store(1);
        // The device pointer is logged as its low 31 bits so that it fits %d.
        PrintLog(3, "CDialogDeviceManager::PutUnconnectDevices <pDev->m_iChecking = 1>dev %d camid=%d  ",
                 static_cast<int>(reinterpret_cast<uintptr_t>(pDevice) & 0x7FFFFFFF), iAppCamId);
    }
}

// ---- check thread ----

size_t CDeviceMonitor::_first_checkable_locked()
{
    // Entries are taken in queue order, so the taken ones gather at the front until the removal
    // round drops them: the search starts behind them instead of walking over them every time.
    while (m_nTakenFront < m_queue.size() && m_queue[m_nTakenFront].m_iTaken != 0)
        ++m_nTakenFront;
    // An entry whose id now maps to a different device, or to none, is skipped but left untaken;
    // for example, with queue [taken, taken, A with its device gone, B] and front 2, the result is
    // 3.
    for (size_t i = m_nTakenFront; i < m_queue.size(); ++i) {
        const SCheckEntry& entry = m_queue[i];
        if (entry.m_iTaken == 0 && m_cameras.FindDevice(entry.m_iAppCamId) == entry.m_pDevice)
            return i;
    }
    return m_queue.size();
}

bool CDeviceMonitor::_has_checkable_entry()
{
    // This is only a hint taken under its own lock: CheckNextQueued searches again and may find
    // nothing.
    CAutoLock lock(m_cameras.m_cs_devices_unconn);
    return _first_checkable_locked() < m_queue.size();
}

void CDeviceMonitor::checkDeviceConnectionStatus_run()
{
    while (m_pExit->load() == 0) {
        // Idle sleeps last m_iIdleMs; while work is waiting, the thread checks entries back to
        // back without sleeping.
        if (!IsLoaded() || !_has_checkable_entry()) {
            _sleep_unless_exit(m_periods.m_iIdleMs);
            continue;
        }
        CheckNextQueued();
    }
    m_iThreadExit_check.store(1);
    PrintLog(3, "CDialogDeviceManager::checkDeviceConnectionStatus_run  return m_iThreadExit_check =1  ");
}

bool CDeviceMonitor::CheckNextQueued()
{
    Device* pDevice = nullptr;
    int iAppCamId = 0;
    {
        // Marking the entry taken under the lock keeps the next search and the removal round from
        // handing it out twice.
        CAutoLock lock(m_cameras.m_cs_devices_unconn);
        const size_t iEntry = _first_checkable_locked();
        if (iEntry < m_queue.size()) {
            SCheckEntry& entry = m_queue[iEntry];
            entry.m_iTaken = 1;
            pDevice = entry.m_pDevice;
            iAppCamId = entry.m_iAppCamId;
        }
    }
    if (!pDevice)
        return false;
    // The login attempt runs outside every lock. The device stays alive: it is not removed while
    // m_iChecking is 1.
    SCheckResult result;
    const int iRet = checkDeviceConnectionStatus(pDevice, result);
    {
        CAutoLock lock(m_cameras.m_cs_devices_unconn);
        // m_iChecking is cleared under the table lock so that RemoveUnconnectDevices reads the
        // delete mark and the checking flag from one consistent moment.
        pDevice->m_iChecking.store(0);
    }
    PrintLog(3, "CDialogDeviceManager::checkDeviceConnectionStatus_run<checkDeviceConnectionStatus out > dev %d camid=%d  ",
             static_cast<int>(reinterpret_cast<uintptr_t>(pDevice) & 0x7FFFFFFF), iAppCamId);
    // Only return value 0 yields a result; a busy session (3) or a deleted device (2) leaves the
    // entry taken with no result, so the removal round drops it and the queue thread may queue the
    // camera again.
    if (iRet == 0) {
        // The id is filled in here because checkDeviceConnectionStatus only knows the device.
        result.m_iAppCamId = iAppCamId;
        CAutoLock lock(m_cs_connect_result);
        m_vecNewResults.push_back(result);
    }
    return true;
}

int CDeviceMonitor::checkDeviceConnectionStatus(Device* pDevice, SCheckResult& result)
{
    PrintLog(3, "CDialogDeviceManager::checkDeviceConnectionStatus > in   dev %p ", static_cast<void*>(pDevice));
    if (!pDevice) {
        PrintLog(1, "CDialogDeviceManager::checkDeviceConnectionStatus > out 1   dev %p ", static_cast<void*>(pDevice));
        return 1;
    }
    if (pDevice->m_iDeleted.load() != 0) {
        PrintLog(1, "CDialogDeviceManager::checkDeviceConnectionStatus > out 2   dev %p ", static_cast<void*>(pDevice));
        return 2;
    }
    result.m_pDevice = pDevice;
    bool bLogined = false;
    // With no main session the try is skipped, bLogined stays false and the status is derived from
    // the device's last login error.
    CameraSession* pMain = pDevice->GetSession(STREAM_1);
    if (pMain && !pMain->TryIsLogined(bLogined)) {
        // Another thread is inside the session (a stream being opened, a logout): next round.
        PrintLog(3, "CDialogDeviceManager::checkDeviceConnectionStatus > busy   dev %p ", static_cast<void*>(pDevice));
        return 3;
    }
    result.m_iStatus = bLogined ? CONNECTED : _trans_dev_errcode2status(pDevice->GetLastLoginError());
    PrintLog(3, "CDialogDeviceManager::checkDeviceConnectionStatus > out 3   dev %p ", static_cast<void*>(pDevice));
    return 0;
}

// ---- result thread ----

void CDeviceMonitor::GetConnectStatus_run()
{
    while (m_pExit->load() == 0) {
        // Every m_iGetMs (5000 ms by default) the round moves the new results, shows them in
        // slices and then runs one removal, all on the user-interface thread.
        if (!_sleep_unless_exit(m_periods.m_iGetMs))
            break;
        if (!IsLoaded())
            continue;
        // Results pushed after this point wait for the next round.
        TakeNewResults();
        // In slices, so that typing or painting gets its turn between them with a long list. Nothing
        // of this frame goes to the user-interface thread: a wait cut short by closing returns while
        // the slice may still run there.
        while (_run_on_ui_and_wait([this] { ShowGettedConnectResult(kResultSlice); })) {
            CAutoLock lock(m_cs_connect_result);
            if (m_vecShownResults.empty())
                break;
        }
        // On exit, the flag is checked before each further step so that no new work is posted.
        if (m_pExit->load())
            break;
        {
            CAutoLock lock(m_cs_connect_result);
            // Anything still unshown, such as results left when a posted slice did not run, is
            // dropped here.
            m_vecShownResults.clear();
        }
        if (m_pExit->load())
            break;
        // Removal runs on the same user-interface thread that shows the results, so the two never
        // overlap.
        _run_on_ui_and_wait([this] { RemoveUnconnectDevices(); });
    }
    m_iThreadExit_get.store(1);
    PrintLog(3, "CDialogDeviceManager::GetConnectStatus_run return m_iThreadExit_get =1  ");
}

void CDeviceMonitor::TakeNewResults()
{
    CAutoLock lock(m_cs_connect_result);
    if (!m_vecNewResults.empty()) {
        // The move replaces the shown results, which the round has already cleared; clear() then
        // leaves the moved-from vector in a known empty state for the check thread's next
        // push_back.
        m_vecShownResults = std::move(m_vecNewResults);
        m_vecNewResults.clear();
    }
}

bool CDeviceMonitor::ShowGettedConnectResult(size_t nMaxResults)
{
    std::vector<SCheckResult> vecResults;
    bool bMore = false;
    {
        CAutoLock lock(m_cs_connect_result);
        // Oldest results come off the front; with the default SIZE_MAX, every waiting result is
        // taken in one call.
        const size_t nTake = std::min(nMaxResults, m_vecShownResults.size());
        vecResults.assign(m_vecShownResults.begin(), m_vecShownResults.begin() + static_cast<std::ptrdiff_t>(nTake));
        m_vecShownResults.erase(m_vecShownResults.begin(), m_vecShownResults.begin() + static_cast<std::ptrdiff_t>(nTake));
        bMore = !m_vecShownResults.empty();
    }
    if (vecResults.empty())
        return false;
    // The results of each camera, in the order they came: every shown row looks its own up.
    std::unordered_map<int, std::vector<size_t>> mapResults;
    for (size_t i = 0; i < vecResults.size(); ++i)
        mapResults[vecResults[i].m_iAppCamId].push_back(i);
    const std::vector<int> vecShown = m_cameras.ShownRows();
    // Results are applied in shown-row order, and a camera with several results ends with the
    // status of its last one; results for cameras no longer shown are dropped.
    for (int iAppCamId : vecShown) {
        const auto itResults = mapResults.find(iAppCamId);
        if (itResults == mapResults.end())
            continue;
        for (size_t iResult : itResults->second) {
            const SCheckResult& result = vecResults[iResult];
            int iStatus = result.m_iStatus;
            if (iStatus == CONNECTED) {
                // The login may have broken since the check (its loss report has come and gone):
                // a camera shown connected is not checked again, so it must really be logged in.
                Device* pDevice = m_cameras.FindDevice(iAppCamId);
                CameraSession* pMain = pDevice ? pDevice->GetSession(STREAM_1) : nullptr;
                if (!pMain || !pMain->HasConfirmedLogin()) {
                    PrintLog(2, "CDialogDeviceManager.ShowGettedConnectResult login lost since the check {appid=%d}",
                             iAppCamId);
                    iStatus = ERR_CONNECT_FAILED;
                }
            }
            // A non-zero return means the camera is no longer managed, so neither the row nor the
            // notifications are touched.
            if (m_cameras.SetStatus(iAppCamId, iStatus) != 0)
                continue;
            PrintLog(3, "CDialogDeviceManager.GetStatus iStatus =%d , msg = %s", iStatus,
                     ConnectStatusText(iStatus, false));
            m_host.OnRowStatusChanged(iAppCamId, iStatus);
            PrintLog(3, "CDialogDeviceManager.ShowGettedConnectResult.for.for.if ");
            // Only a status that is still CONNECTED after the re-check above announces the camera
            // online to listeners, to its playback side and to the host.
            if (iStatus == CONNECTED) {
                CameraInfo* pCamera = m_cameras.FindCamera(iAppCamId);
                PrintLog(3, "CDialogDeviceManager.ShowGettedConnectResult  N__CAMERA_NEW_ONLINE %d ", iAppCamId);
                GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, _param(pCamera));
                CameraNewOnlinePlayback(pCamera);
                m_host.OnCameraOnline(iAppCamId);
            }
        }
    }
    // OnResultsShown fires once per round, after the slice that emptied the vector.
    if (!bMore)
        m_host.OnResultsShown();
    return bMore;
}

void CDeviceMonitor::RemoveUnconnectDevices()
{
    std::vector<SManagedCamera> vecRemoved;
    {
        CAutoLock lock(m_cameras.m_cs_devices_unconn);
        std::vector<int> vecIds;
        // Only taken entries are candidates, because untaken ones may still be checked.
        for (const SCheckEntry& entry : m_queue) {
            if (entry.m_iTaken == 0)
                continue;
            Device* pDevice = m_cameras.FindDevice(entry.m_iAppCamId);
            // The pointer comparison skips an id whose device was replaced after the entry was
            // queued.
            if (!pDevice || pDevice != entry.m_pDevice)
                continue;
            const int iDeleted = pDevice->m_iDeleted.load();
            const int iChecking = pDevice->m_iChecking.load();
            PrintLog(3, "CDialogDeviceManager::RemoveUnconnectDevices >dev %p del %d , check %d ",
                     static_cast<void*>(pDevice), iDeleted, iChecking);
            if (iDeleted && !iChecking) {
                PrintLog(2, "CDialogDeviceManager::RemoveUnconnectDevices > <to delete> CAMID %d ", entry.m_iAppCamId);
                PrintLog(2, "CDialogDeviceManager::RemoveUnconnectDevices > <to delete> dev %p del %d , check %d ",
                         static_cast<void*>(pDevice), iDeleted, iChecking);
                vecIds.push_back(entry.m_iAppCamId);
            }
        }
        // Every taken entry is dropped, whether removed or not, so a camera that is still
        // unconnected can be queued afresh; because the indices shift, the taken-front count
        // restarts at 0.
        m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), [](const SCheckEntry& e) { return e.m_iTaken != 0; }),
                      m_queue.end());
        m_nTakenFront = 0;
        // With the queue empty, marked cameras that were never queued, for example ones shown
        // CONNECTED before MarkDeleted took them out of the shown rows, are collected too, and no
        // entry can still hold their device pointers.
        if (m_queue.empty()) {
            for (int iAppCamId : m_cameras.AppCamIds()) {
                Device* pDevice = m_cameras.FindDevice(iAppCamId);
                if (pDevice && pDevice->m_iDeleted.load() && !pDevice->m_iChecking.load() &&
                    std::find(vecIds.begin(), vecIds.end(), iAppCamId) == vecIds.end())
                    vecIds.push_back(iAppCamId);
            }
        }
        // Take hands out the record and device under the lock; vecRemoved keeps them alive until
        // they are destroyed below.
        for (int iAppCamId : vecIds) {
            SManagedCamera camera;
            if (m_cameras.Take(iAppCamId, camera))
                vecRemoved.push_back(std::move(camera));
        }
    }
    if (vecRemoved.empty())
        return;
    // Notifications and destruction outside the lock: a session's logout may wait for the library.
    for (SManagedCamera& camera : vecRemoved) {
        // Both notifications receive the record pointer while it is still alive, before
        // DestroyManagedCamera destroys the device and then the record.
        GetNotifyManager()->Notify(N__CAMERA_DELETE, _param(camera.m_pCamera.get()));
        GetNotifyManager()->Notify(N__PLAYBACK_CAMERA_DELETE, _param(camera.m_pCamera.get()));
        m_host.OnCameraRemoved(camera.m_iAppCamId);
        DestroyManagedCamera(camera);
    }
    // One rewrite per round covers every removed camera; RewriteList leaves out cameras that are
    // still marked.
    m_cameras.RewriteList(m_file);
}

// ---- connection loss ----

void CDeviceMonitor::DisConnect(int lLoginID, const char* pszIp, int nPort)
{
    // At most 64 bytes of the address are read, stopping at the first NUL.
    const std::string strIp = pszIp ? CameraText(pszIp, 64) : std::string();
    int iFoundId = 0;
    bool bHasMain = false;
    CameraInfo copy{};
    {
        CAutoLock lock(m_cameras.m_cs_devices_unconn);
        // Only shown cameras are searched, login id 0 never matches, and the first match wins.
        for (int iAppCamId : m_cameras.ShownRows()) {
            Device* pDevice = m_cameras.FindDevice(iAppCamId);
            CameraSession* pMain = pDevice ? pDevice->GetSession(STREAM_1) : nullptr;
            if (pMain && lLoginID != 0 && pMain->getLoginId() == lLoginID) {
                iFoundId = iAppCamId;
                bHasMain = true;
                // The status byte is set here, on the library's thread under the table lock; the
                // row itself is redrawn only by OnDisconnectMessage on the user-interface thread.
                m_cameras.SetStatus(iAppCamId, KVSDK_ERROR_CONN_BROKEN);
                // A copy of the record is taken under the lock so that the logging after it does
                // not read the live record.
                copy = CopyCameraInfo(*pDevice->getCamera());
                break;
            }
        }
    }
    if (iFoundId == 0) {
        PrintLog(2, "DisConnect<Not Found>{login-id:%d,ip:%s,port:%d }\n", lLoginID, strIp.c_str(), nPort);
        return;
    }
    PrintLog(3, "DisConnect<bFound>{camera-id:%d,channel:%d,login-id:%d}", copy.lCameraID, 1, lLoginID);
    PrintLog(3, ",ip:%s,dev-ip:%s,port:%d ", strIp.c_str(), CameraText(copy.szIp).c_str(), nPort);
    if (!bHasMain) {
        PrintLog(1, "pSess invalid ");
        return;
    }
    // Ids are posted rather than pointers, and OnDisconnectMessage looks the camera up again when
    // it handles them.
    m_host.PostDisconnect(iFoundId, lLoginID);
}

void CDeviceMonitor::OnDisconnectMessage(int iAppCamId, int lLoginId)
{
    // The camera is looked up again by id because it may have been removed since the post; -1
    // means it is gone.
    const int iStatus = m_cameras.GetStatus(iAppCamId);
    if (iStatus < 0) {
        PrintLog(2, "CDialogDeviceManager::OnDisConnect camera gone {appid:%d,login-id:%d }", iAppCamId, lLoginId);
        return;
    }
    // This shows whatever status is stored now, which may be newer than the broken status
    // DisConnect set.
    m_host.OnRowStatusChanged(iAppCamId, iStatus);
    Device* pDevice = m_cameras.FindDevice(iAppCamId);
    CameraSession* pMain = pDevice ? pDevice->GetSession(STREAM_1) : nullptr;
    if (!pMain) {
        PrintLog(1, "pSess invalid ");
        return;
    }
    // Windows are closed when the posted login id is the session's current login or its stale one;
    // login id 0 closes nothing.
    if (lLoginId != 0 && (pMain->getLoginId() == lLoginId || pMain->getStaleLoginId() == lLoginId))
        GetNotifyManager()->Notify(CLOSE_WND_BY_SESSION_ID, _param(pMain));
}

// ---- inspection ----

std::vector<SCheckEntry> CDeviceMonitor::QueueSnapshot()
{
    CAutoLock lock(m_cameras.m_cs_devices_unconn);
    // Copies the deque into a vector under the lock so that tests read a consistent queue.
    return std::vector<SCheckEntry>(m_queue.begin(), m_queue.end());
}

size_t CDeviceMonitor::PendingResultCount()
{
    CAutoLock lock(m_cs_connect_result);
    // Counts only the results the result thread has not taken yet.
    return m_vecNewResults.size();
}
