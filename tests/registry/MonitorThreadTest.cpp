// The connection monitor's three threads against the test's own "user-interface thread": rounds,
// shutdown during a login, during the first moments and while a round waits for the interface,
// and a random mix of losses, deletions and closes (run under ThreadSanitizer as well).
#include "MonitorFixture.h"

#include "bus/NotifyIds.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <thread>

namespace {

constexpr CDeviceMonitor::SPeriods kFast{20, 10, 60};

class MonitorThreadTest : public MonitorFixture {
protected:
    // Stops the monitor as the tab's destroy handler would; false when that took too long.
    bool StopWithin(int iMs)
    {
        const auto start = std::chrono::steady_clock::now();
        m_monitor.Stop();
        return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(iMs);
    }
};

TEST_F(MonitorThreadTest, CamerasComeOnlineThroughTheThreads)
{
    m_lib.SetOutput("SDK_GetCamera_SDCardInfo", {0, 1});
    const int iA = AddCamera("127.0.0.31");
    const int iB = AddCamera("127.0.0.32");
    m_world.SetLoginResult("127.0.0.32", -16);
    m_monitor.SetPeriods(kFast);
    ASSERT_EQ(m_monitor.Start(), 0);
    EXPECT_EQ(m_monitor.Start(), 1);
    m_monitor.SetLoaded();
    EXPECT_TRUE(m_host.PumpUntil([&] {
        return m_cameras.GetStatus(iA) == CONNECTED && m_cameras.GetStatus(iB) == ERR_ACCOUNT_FAILED;
    }));
    EXPECT_TRUE(StopWithin(60000));
    EXPECT_EQ(m_host.m_iOffThreadCalls, 0);
    EXPECT_GE(m_notes.Count(N__CAMERA_NEW_ONLINE), 1);
    EXPECT_GE(m_notes.Count(N__PLAYBACK_CAMERA_ADD), 1);
    for (const auto& note : m_notes.Notes())
        EXPECT_EQ(note.m_thread, std::this_thread::get_id()) << "notification " << note.m_iId;
}

TEST_F(MonitorThreadTest, ClosingDuringALoginWaitsForIt)
{
    AddCamera("127.0.0.33");
    m_lib.SetDelay("SDK_LoginCamera", 400);
    m_monitor.SetPeriods(kFast);
    m_monitor.Start();
    m_monitor.SetLoaded();
    ASSERT_TRUE(m_host.PumpUntil([&] { return m_lib.CountCalls("SDK_LoginCamera") > 0; }));
    EXPECT_TRUE(StopWithin(60000));
    EXPECT_FALSE(m_monitor.IsRunning());
}

TEST_F(MonitorThreadTest, ClosingBeforeTheListIsLoadedEndsAllThreads)
{
    AddCamera("127.0.0.34");
    m_monitor.Start();   // real periods: 1 s, 1 s, 5 s
    EXPECT_TRUE(StopWithin(60000));
    EXPECT_EQ(m_world.LoginCalls(), 0);
    // And it can start again.
    EXPECT_EQ(m_monitor.Start(), 0);
    m_monitor.Stop();
}

TEST_F(MonitorThreadTest, ClosingWhileARoundWaitsForTheInterfaceDoesNotDeadlock)
{
    AddCamera("127.0.0.35");
    m_monitor.SetPeriods(kFast);
    m_monitor.Start();
    m_monitor.SetLoaded();
    // Nobody serves the interface: the result round blocks on its posted call.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(StopWithin(60000));
    // Whatever was left behind runs later without touching anything.
    const size_t nStatus = m_host.m_vecStatus.size();
    m_host.RunPending();
    EXPECT_EQ(m_host.m_vecStatus.size(), nStatus);
}

TEST_F(MonitorThreadTest, RandomLossesDeletionsAndClose)
{
    std::vector<int> vecIds;
    for (int i = 0; i < 6; ++i)
        vecIds.push_back(AddCamera("127.0.0." + std::to_string(40 + i)));
    m_world.SetLoginResult("127.0.0.45", -4);
    m_monitor.SetPeriods(kFast);
    m_monitor.Start();
    m_monitor.SetLoaded();

    std::atomic<bool> bStop{false};
    std::thread library([&] {
        std::mt19937 rng(7);
        while (!bStop) {
            // The camera side drops a random login and the library reports it.
            const int lId = 5001 + static_cast<int>(rng() % 40);
            m_world.Drop(lId);
            m_monitor.DisConnect(lId, "127.0.0.40", 3478);
            std::this_thread::sleep_for(std::chrono::milliseconds(7));
        }
    });
    std::mt19937 rng(11);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    size_t nDeleted = 0;
    while (std::chrono::steady_clock::now() < until) {
        m_host.RunPending(10);
        if (rng() % 25 == 0 && nDeleted < 3) {
            CAutoLock lock(m_cameras.m_cs_devices_unconn);
            m_cameras.MarkDeleted(vecIds[nDeleted++]);
        }
        if (rng() % 40 == 0) {
            // Open and close a stream of a camera the way the preview would.
            if (Device* pDevice = m_cameras.FindDevice(vecIds[5])) {
                if (pDevice->PullMainStream(nullptr, QRect(0, 0, 64, 36)) == 0)
                    pDevice->StopStream(STREAM_1);
            }
        }
    }
    bStop = true;
    library.join();
    EXPECT_TRUE(StopWithin(60000));
    EXPECT_EQ(m_host.m_iOffThreadCalls, 0);
    // Deleted cameras that were removed are gone from the file; every id appears once.
    const std::vector<int> vecFile = FileIds();
    EXPECT_EQ(std::set<int>(vecFile.begin(), vecFile.end()).size(), vecFile.size());
    for (int iId : m_host.m_vecRemoved)
        EXPECT_EQ(std::count(vecFile.begin(), vecFile.end(), iId), 0);
    // At shutdown the rest of the deletions reach the file too.
    m_cameras.RewriteIfDeletionsPending(m_file);
    const std::vector<int> vecAfter = FileIds();
    for (size_t i = 0; i < nDeleted; ++i)
        EXPECT_EQ(std::count(vecAfter.begin(), vecAfter.end(), vecIds[i]), 0);
}

}  // namespace
