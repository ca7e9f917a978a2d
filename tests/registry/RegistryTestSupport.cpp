/*
 * Provides the registry tests' helpers: raw camera records for test files, a host that queues work
 * posted from the monitor's threads, and a recorder of notifications. Threads call PostToUi or
 * PostDisconnect, which append a closure under m_mtx and wake m_cv. The test thread then calls
 * RunPending or PumpUntil, which take the queue and run it, so every callback runs on the pumping
 * thread. Each tab callback counts calls made on any thread other than the one that built the
 * host. The recorder subscribes in its constructor, unsubscribes in its destructor, and guards its
 * list with its own mutex because notifications may arrive on any thread.
 */
#include "RegistryTestSupport.h"

#include "bus/NotifyIds.h"

#include <chrono>
#include <fstream>

void WriteBytes(const std::string& strPath, const std::string& strBytes)
{
    // trunc discards whatever an earlier write left in the file, and binary keeps the record bytes
    // unchanged.
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
}

std::string RecordBytes(const CameraInfo& camera)
{
    // Copies the struct's object bytes as they sit in memory, which is the layout a file of raw
    // records holds.
    return std::string(reinterpret_cast<const char*>(&camera), sizeof(camera));
}

CameraInfo MakeRecord(int iAppCamId, const std::string& strIp, const std::string& strName)
{
    CameraInfo camera;
    // Fields not set below keep the values InitCameraInfo gives them.
    InitCameraInfo(camera);
    camera.lAppCamID = iAppCamId;
    SetCameraText(camera.szIp, strIp);
    SetCameraText(camera.szName, strName);
    SetCameraText(camera.szUser, std::string("admin"));
    SetCameraText(camera.szPassword, std::string("pw"));
    return camera;
}

// ---- host ----

CTestHost::CTestHost() : m_uiThread(std::this_thread::get_id()) {}

void CTestHost::_check_thread()
{
    // Counts instead of failing, so the work goes on and tests check m_iOffThreadCalls once the
    // threads are stopped.
    if (std::this_thread::get_id() != m_uiThread)
        ++m_iOffThreadCalls;
}

bool CTestHost::PostToUi(std::function<void()> fn)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_queue.push_back(std::move(fn));
    // Wakes a RunPending that is blocked in wait_for on an empty queue.
    m_cv.notify_all();
    return true;
}

void CTestHost::WaitServingUi(const std::function<bool()>& fnDone)
{
    // Keeps running queued work while the caller waits, so closures posted by the threads it waits
    // on can still finish.
    while (!fnDone())
        RunPending(5);
}

void CTestHost::PostDisconnect(int iAppCamId, int lLoginId)
{
    // The closure runs later on the pumping thread, and m_pMonitor is read at that moment: with it
    // null, the pair is still recorded but nothing is forwarded.
    PostToUi([this, iAppCamId, lLoginId] {
        m_vecDisconnects.emplace_back(iAppCamId, lLoginId);
        if (m_pMonitor)
            m_pMonitor->OnDisconnectMessage(iAppCamId, lLoginId);
    });
}

void CTestHost::OnRowStatusChanged(int iAppCamId, int iStatus)
{
    _check_thread();
    m_vecStatus.emplace_back(iAppCamId, iStatus);
}

void CTestHost::OnCameraOnline(int iAppCamId)
{
    _check_thread();
    m_vecOnline.push_back(iAppCamId);
}

void CTestHost::OnResultsShown()
{
    _check_thread();
    ++m_iResultsShown;
}

void CTestHost::OnCameraRemoved(int iAppCamId)
{
    _check_thread();
    m_vecRemoved.push_back(iAppCamId);
}

int CTestHost::RunPending(int iWaitMs)
{
    std::deque<std::function<void()>> batch;
    {
        std::unique_lock<std::mutex> lock(m_mtx);
        // Waits only if nothing is queued and iWaitMs is positive, and the predicate ends the wait
        // as soon as an item arrives. For example, RunPending(10) on an empty queue waits at most
        // 10 ms and returns 0.
        if (m_queue.empty() && iWaitMs > 0)
            m_cv.wait_for(lock, std::chrono::milliseconds(iWaitMs), [this] { return !m_queue.empty(); });
        // The queue is swapped out under the lock and run outside it, so a closure that posts more
        // work does not block on m_mtx. Anything posted during the run waits for the next call.
        batch.swap(m_queue);
    }
    for (auto& fn : batch)
        fn();
    return static_cast<int>(batch.size());
}

bool CTestHost::PumpUntil(const std::function<bool()>& fnDone, int iTimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (!fnDone()) {
        // Past the deadline, the answer comes from one last check, so a condition met during the
        // final pump still counts as success.
        if (std::chrono::steady_clock::now() > deadline)
            return fnDone();
        RunPending(5);
    }
    return true;
}

// ---- notifications ----

namespace {
// The same list drives both AddNotify and RemoveNotify, so every subscription is undone.
constexpr int kRecordedIds[] = {N__CAMERA_NEW_ONLINE, N__CAMERA_LOADED, N__CAMERA_DELETE, CLOSE_WND_BY_SESSION_ID,
                                N__PLAYBACK_CAMERA_ADD, N__PLAYBACK_CAMERA_DELETE};
}

CNotifyRecorder::CNotifyRecorder()
{
    for (int iId : kRecordedIds)
        GetNotifyManager()->AddNotify(iId, this);
}

CNotifyRecorder::~CNotifyRecorder()
{
    for (int iId : kRecordedIds)
        GetNotifyManager()->RemoveNotify(iId, this);
}

void CNotifyRecorder::NotifySink(int id, NotifyParam param)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // The arriving thread is stored so tests can compare it with the test thread.
    m_vecNotes.push_back({id, param, std::this_thread::get_id()});
}

std::vector<CNotifyRecorder::SNote> CNotifyRecorder::Notes()
{
    std::lock_guard<std::mutex> lock(m_mtx);
    // Returns a copy made under the lock, so the caller can iterate while other threads keep
    // appending.
    return m_vecNotes;
}

int CNotifyRecorder::Count(int iId)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    int n = 0;
    for (const SNote& note : m_vecNotes)
        n += note.m_iId == iId ? 1 : 0;
    return n;
}

void CNotifyRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_vecNotes.clear();
}
