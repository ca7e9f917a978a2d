// The connection monitor's steps, run one by one on the test thread.
#include "MonitorFixture.h"

#include "bus/NotifyIds.h"
#include "registry/model/ConnectStatus.h"

#include <thread>

namespace {

TEST(StatusTranslation, LibraryCodesBecomeStatuses)
{
    // 0 maps to CONNECTED, -4 and -5 to a failed connection, -16 to a failed login and -68 to a
    // broken connection. The other listed negatives and the positive codes tried map to a refusal.
    // The rest map to ERR_UNKNOWN, which shows as "disconnect".
    const struct {
        int iCode;
        int iStatus;
        const char* pszShown;
    } cases[] = {
        {0, CONNECTED, "connected"},
        {-4, ERR_CONNECT_FAILED, "Connection failed"},
        {-5, ERR_CONNECT_FAILED, "Connection failed"},
        {-16, ERR_ACCOUNT_FAILED, "Authentication failure"},
        {-68, KVSDK_ERROR_CONN_BROKEN, "Connection broken"},
        {-1, ERR_DEVICE_REFUSE, "Device refusal"},
        {-3, ERR_DEVICE_REFUSE, "Device refusal"},
        {-6, ERR_DEVICE_REFUSE, "Device refusal"},
        {-15, ERR_DEVICE_REFUSE, "Device refusal"},
        {-17, ERR_DEVICE_REFUSE, "Device refusal"},
        {-20, ERR_DEVICE_REFUSE, "Device refusal"},
        {-24, ERR_DEVICE_REFUSE, "Device refusal"},
        {1, ERR_DEVICE_REFUSE, "Device refusal"},
        {7, ERR_DEVICE_REFUSE, "Device refusal"},
        {100, ERR_DEVICE_REFUSE, "Device refusal"},
        {-25, ERR_UNKNOWN, "disconnect"},
        {-30, ERR_UNKNOWN, "disconnect"},
        {-67, ERR_UNKNOWN, "disconnect"},
        {-69, ERR_UNKNOWN, "disconnect"},
        {-86, ERR_UNKNOWN, "disconnect"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_trans_dev_errcode2status(c.iCode), c.iStatus) << c.iCode;
        EXPECT_STREQ(ConnectStatusText(_trans_dev_errcode2status(c.iCode), false), c.pszShown) << c.iCode;
    }
}

class MonitorTest : public MonitorFixture {};

TEST_F(MonitorTest, ACheckedCameraComesOnlineAndIsNeverQueuedAgain)
{
    m_lib.SetOutput("SDK_GetCamera_SDCardInfo", {0, 1});   // has an SD card
    const int iId = AddCamera("127.0.0.11");
    m_monitor.PutUnconnectDevices();
    ASSERT_TRUE(Queued(iId));
    // Queuing sets m_iChecking to 1, and a second PutUnconnectDevices does not add the camera
    // twice. The check clears the flag, but its result is held until TakeNewResults and
    // ShowGettedConnectResult run.
    EXPECT_EQ(m_cameras.FindDevice(iId)->m_iChecking.load(), 1);
    m_monitor.PutUnconnectDevices();
    EXPECT_EQ(m_monitor.QueueSnapshot().size(), 1u) << "queued once";

    ASSERT_TRUE(m_monitor.CheckNextQueued());
    EXPECT_EQ(m_cameras.FindDevice(iId)->m_iChecking.load(), 0);
    EXPECT_EQ(m_monitor.PendingResultCount(), 1u);
    EXPECT_EQ(m_cameras.GetStatus(iId), NOT_CONNECTED) << "shown only at the result round";

    m_monitor.TakeNewResults();
    m_monitor.ShowGettedConnectResult();
    EXPECT_EQ(m_cameras.GetStatus(iId), CONNECTED);
    // Showing a CONNECTED result updates the host's status row, reports the camera online once,
    // and sends one new-online notice and one playback-add notice.
    EXPECT_EQ(m_host.m_vecStatus.back(), std::make_pair(iId, int(CONNECTED)));
    EXPECT_EQ(m_host.m_vecOnline, std::vector<int>{iId});
    EXPECT_EQ(m_notes.Count(N__CAMERA_NEW_ONLINE), 1);
    EXPECT_EQ(m_notes.Count(N__PLAYBACK_CAMERA_ADD), 1);
    m_monitor.RemoveUnconnectDevices();
    EXPECT_TRUE(m_monitor.QueueSnapshot().empty()) << "the checked entry is dropped";

    // Five more full rounds make no login call, so a connected camera never goes back into the
    // queue.
    const int iLogins = m_world.LoginCalls();
    for (int i = 0; i < 5; ++i)
        Round();
    EXPECT_FALSE(Queued(iId));
    EXPECT_EQ(m_world.LoginCalls(), iLogins) << "no login attempt for a connected camera";
}

TEST_F(MonitorTest, ALongRoundIsShownInSlicesInOrderWithOneRepaintAtTheEnd)
{
    m_world.SetLoginResult("127.0.0.15", -16);
    const int iOk = AddCamera("127.0.0.14");
    const int iBad = AddCamera("127.0.0.15");
    const int iOk2 = AddCamera("127.0.0.16");
    m_monitor.PutUnconnectDevices();
    while (m_monitor.CheckNextQueued()) {
    }
    ASSERT_EQ(m_monitor.PendingResultCount(), 3u);
    m_monitor.TakeNewResults();

    const int iShownBefore = m_host.m_iResultsShown;
    // With a slice of 2, the first call shows two of the three results and returns true because
    // some remain, with no repaint. The second call shows the last result, returns false and
    // repaints once.
    EXPECT_TRUE(m_monitor.ShowGettedConnectResult(2));
    EXPECT_EQ(m_host.m_iResultsShown, iShownBefore) << "no repaint while results are left";
    int iSeen = 0;
    for (int iId : {iOk, iBad, iOk2})
        iSeen += m_cameras.GetStatus(iId) != NOT_CONNECTED;
    EXPECT_EQ(iSeen, 2) << "the first slice shows two results";
    EXPECT_FALSE(m_monitor.ShowGettedConnectResult(2));
    EXPECT_EQ(m_host.m_iResultsShown, iShownBefore + 1);
    EXPECT_EQ(m_cameras.GetStatus(iOk), CONNECTED);
    EXPECT_EQ(m_cameras.GetStatus(iBad), ERR_ACCOUNT_FAILED);
    EXPECT_EQ(m_cameras.GetStatus(iOk2), CONNECTED);
    EXPECT_EQ(m_notes.Count(N__CAMERA_NEW_ONLINE), 2);
    // A further call with nothing pending neither repaints nor returns true.
    EXPECT_FALSE(m_monitor.ShowGettedConnectResult(2)) << "nothing left: nothing shown";
    EXPECT_EQ(m_host.m_iResultsShown, iShownBefore + 1);
}

TEST_F(MonitorTest, FailedCamerasAreRetriedEveryRoundWithTheirErrorShown)
{
    // -16 maps to ERR_ACCOUNT_FAILED and the camera stays queued, so the second round makes the
    // second login call. Once the fake login is set to 1, the next round shows CONNECTED.
    m_world.SetLoginResult("127.0.0.12", -16);
    const int iId = AddCamera("127.0.0.12");
    Round();
    EXPECT_EQ(m_cameras.GetStatus(iId), ERR_ACCOUNT_FAILED);
    EXPECT_EQ(m_notes.Count(N__CAMERA_NEW_ONLINE), 0);
    Round();
    EXPECT_EQ(m_world.LoginCalls(), 2);
    m_world.SetLoginResult("127.0.0.12", 1);
    Round();
    EXPECT_EQ(m_cameras.GetStatus(iId), CONNECTED);
}

TEST_F(MonitorTest, LossThenBrokenThenFailedThenConnected)
{
    const int iId = AddCamera("127.0.0.13");
    Round();
    ASSERT_EQ(m_cameras.GetStatus(iId), CONNECTED);
    CameraSession* pMain = MainSession(iId);
    const int lId = pMain->getLoginId();
    ASSERT_NE(lId, 0);

    // The camera goes away; the library reports it on its own thread.
    m_world.Drop(lId);
    // DisConnect runs on another thread and sets the status at once. The close-window notice waits
    // until RunPending runs the posted work on the test thread, and it carries the main session
    // pointer as its parameter.
    std::thread library([&] { m_monitor.DisConnect(lId, "127.0.0.13", 3478); });
    library.join();
    EXPECT_EQ(m_cameras.GetStatus(iId), KVSDK_ERROR_CONN_BROKEN);
    EXPECT_EQ(m_notes.Count(CLOSE_WND_BY_SESSION_ID), 0) << "48 goes out on the user-interface thread";
    m_host.RunPending();
    EXPECT_EQ(m_host.m_vecStatus.back(), std::make_pair(iId, int(KVSDK_ERROR_CONN_BROKEN)));
    ASSERT_EQ(m_notes.Count(CLOSE_WND_BY_SESSION_ID), 1);
    EXPECT_EQ(m_notes.Notes().back().m_param, reinterpret_cast<NotifyParam>(pMain));
    EXPECT_EQ(m_notes.Notes().back().m_thread, std::this_thread::get_id());

    // The first check drops the dead login: "Connection failed".
    Round();
    EXPECT_EQ(m_cameras.GetStatus(iId), ERR_CONNECT_FAILED);
    // The dropped id is kept as the session's stale login id. The following round logs in with a
    // new id and sends a second new-online notice.
    EXPECT_EQ(pMain->getStaleLoginId(), lId);
    // The next logs the camera in again.
    Round();
    EXPECT_EQ(m_cameras.GetStatus(iId), CONNECTED);
    EXPECT_NE(pMain->getLoginId(), lId);
    EXPECT_EQ(m_notes.Count(N__CAMERA_NEW_ONLINE), 2);
}

TEST_F(MonitorTest, ALossBetweenCheckAndRoundIsNotHiddenByAStaleConnectedResult)
{
    const int iId = AddCamera("127.0.0.25");
    // The check finishes with a CONNECTED result before the loss. The loss sets
    // KVSDK_ERROR_CONN_BROKEN, and the later result round must not overwrite it with the older
    // CONNECTED or send a new-online notice.
    m_monitor.PutUnconnectDevices();
    m_monitor.CheckNextQueued();   // logged in: a CONNECTED result waits for the round
    const int lId = MainSession(iId)->getLoginId();
    m_world.Drop(lId);
    m_monitor.DisConnect(lId, "127.0.0.25", 3478);
    m_host.RunPending();
    EXPECT_EQ(m_cameras.GetStatus(iId), KVSDK_ERROR_CONN_BROKEN);
    m_monitor.TakeNewResults();
    m_monitor.ShowGettedConnectResult();
    EXPECT_NE(m_cameras.GetStatus(iId), CONNECTED);
    EXPECT_EQ(m_notes.Count(N__CAMERA_NEW_ONLINE), 0);
    m_monitor.RemoveUnconnectDevices();
    // So it is queued again and comes back.
    Round();
    Round();
    EXPECT_EQ(m_cameras.GetStatus(iId), CONNECTED);
}

TEST_F(MonitorTest, LossOfAnUnknownOrHiddenLoginChangesNothing)
{
    const int iId = AddCamera("127.0.0.14");
    Round();
    const int lId = MainSession(iId)->getLoginId();
    // Three losses post nothing: an unknown login id, id 0 with a null IP, and a known login whose
    // camera is not among the shown rows. RunPending returns 0 and the status stays CONNECTED.
    m_monitor.DisConnect(lId + 1000, "127.0.0.99", 3478);
    m_monitor.DisConnect(0, nullptr, 0);
    m_cameras.SetShownRows({});
    m_monitor.DisConnect(lId, "127.0.0.14", 3478);
    EXPECT_EQ(m_host.RunPending(), 0);
    EXPECT_EQ(m_cameras.GetStatus(iId), CONNECTED);
    EXPECT_EQ(m_notes.Count(CLOSE_WND_BY_SESSION_ID), 0);
}

TEST_F(MonitorTest, LossReportedForACameraDeletedMeanwhileClosesNothing)
{
    const int iId = AddCamera("127.0.0.15");
    Round();
    const int lId = MainSession(iId)->getLoginId();
    // The loss is posted before the deletion. By the time the posted work runs the camera is gone,
    // so no close-window notice is sent.
    m_monitor.DisConnect(lId, "127.0.0.15", 3478);
    // Deleted and removed before the posted message is handled.
    m_cameras.MarkDeleted(iId);
    m_monitor.RemoveUnconnectDevices();
    ASSERT_FALSE(m_cameras.Contains(iId));
    m_host.RunPending();
    EXPECT_EQ(m_notes.Count(CLOSE_WND_BY_SESSION_ID), 0);
}

TEST_F(MonitorTest, HiddenCamerasAreNotQueuedUntilShownAgain)
{
    const int iA = AddCamera("127.0.0.16");
    const int iB = AddCamera("127.0.0.17");
    // Only cameras in the shown rows are queued, and once iA is shown again the next
    // PutUnconnectDevices queues it. iA is then hidden after its check, and its result is dropped
    // at the result round.
    m_cameras.SetShownRows({iB});
    m_monitor.PutUnconnectDevices();
    EXPECT_FALSE(Queued(iA));
    EXPECT_TRUE(Queued(iB));
    m_cameras.SetShownRows({iA, iB});
    m_monitor.PutUnconnectDevices();
    EXPECT_TRUE(Queued(iA));
    // A result for a camera hidden before its round is dropped.
    while (m_monitor.CheckNextQueued()) {
    }
    m_cameras.SetShownRows({iB});
    m_monitor.TakeNewResults();
    m_monitor.ShowGettedConnectResult();
    EXPECT_EQ(m_cameras.GetStatus(iA), NOT_CONNECTED);
    EXPECT_EQ(m_cameras.GetStatus(iB), CONNECTED);
}

TEST_F(MonitorTest, ADeletedCameraLeavesTheListAtOnceAndTheFileAtALaterRound)
{
    const int iKeep = AddCamera("127.0.0.18");
    const int iGone = AddCamera("127.0.0.19");
    m_monitor.PutUnconnectDevices();
    // While the deleted camera's entry still waits in the queue, RemoveUnconnectDevices keeps it
    // in the list and the file. After its check returns with no result, it is removed from both,
    // reported to the host and announced by the two delete notices.
    ASSERT_TRUE(m_monitor.CheckNextQueued());   // the first camera's check finished, entry taken
    // The user deletes the second camera while it waits untaken in the queue.
    m_cameras.MarkDeleted(iGone);
    EXPECT_FALSE(m_cameras.IsShown(iGone));
    EXPECT_TRUE(m_cameras.Contains(iGone));
    m_monitor.RemoveUnconnectDevices();
    EXPECT_TRUE(m_cameras.Contains(iGone)) << "an untaken entry keeps the queue non-empty";
    EXPECT_EQ(FileIds(), (std::vector<int>{iKeep, iGone}));
    // Its check returns without a result ("out 2"); the next round removes it.
    ASSERT_TRUE(m_monitor.CheckNextQueued());
    EXPECT_EQ(m_monitor.PendingResultCount(), 1u);
    m_monitor.RemoveUnconnectDevices();
    EXPECT_FALSE(m_cameras.Contains(iGone));
    EXPECT_EQ(FileIds(), std::vector<int>{iKeep});
    EXPECT_EQ(m_host.m_vecRemoved, std::vector<int>{iGone});
    EXPECT_EQ(m_notes.Count(N__CAMERA_DELETE), 1);
    EXPECT_EQ(m_notes.Count(N__PLAYBACK_CAMERA_DELETE), 1);
    EXPECT_EQ(m_world.OpenLogins(), 1) << "the deleted camera's login was never made";
}

TEST_F(MonitorTest, ACameraBeingCheckedStaysUntilItsCheckHasFinished)
{
    const int iId = AddCamera("127.0.0.20");
    // The 300 ms delay keeps the login running while the test deletes the camera. Removal must
    // wait for the check to finish. After join, the camera goes, its file record is dropped and no
    // login stays open.
    m_lib.SetDelay("SDK_LoginCamera", 300);
    m_monitor.PutUnconnectDevices();
    std::thread check([&] { m_monitor.CheckNextQueued(); });
    while (m_lib.CountCalls("SDK_LoginCamera") == 0)
        std::this_thread::yield();
    m_cameras.MarkDeleted(iId);
    m_monitor.RemoveUnconnectDevices();
    EXPECT_TRUE(m_cameras.Contains(iId));
    check.join();
    m_monitor.RemoveUnconnectDevices();
    EXPECT_FALSE(m_cameras.Contains(iId));
    EXPECT_TRUE(FileIds().empty());
    EXPECT_EQ(m_world.OpenLogins(), 0) << "its sessions logged out with it";
}

TEST_F(MonitorTest, AnIdleConnectedCameraIsRemovedAtTheNextRound)
{
    const int iId = AddCamera("127.0.0.21");
    Round();
    ASSERT_EQ(m_cameras.GetStatus(iId), CONNECTED);
    m_cameras.MarkDeleted(iId);
    m_monitor.PutUnconnectDevices();
    EXPECT_FALSE(Queued(iId)) << "marked cameras are not queued";
    m_monitor.RemoveUnconnectDevices();
    EXPECT_FALSE(m_cameras.Contains(iId));
    // The counter does not go back within a run.
    EXPECT_EQ(m_cameras.NextAppCamId(), iId + 1);
}

TEST_F(MonitorTest, APendingDeletionReachesTheFileAtShutdown)
{
    const int iKeep = AddCamera("127.0.0.22");
    const int iGone = AddCamera("127.0.0.23");
    m_cameras.MarkDeleted(iGone);
    // RewriteIfDeletionsPending writes the file without the marked camera. On restart the counter
    // comes only from the remaining ids, so iGone, one past iKeep, is handed out again.
    EXPECT_EQ(m_cameras.RewriteIfDeletionsPending(m_file), 0);
    EXPECT_EQ(FileIds(), std::vector<int>{iKeep});
    // Next start: not loaded again; with the largest id gone, it is handed out again.
    CManagedCameras restarted;
    std::vector<int> vecLoaded;
    ASSERT_EQ(restarted.LoadCameraList(m_file, vecLoaded), 0);
    EXPECT_EQ(vecLoaded, std::vector<int>{iKeep});
    EXPECT_EQ(restarted.NextAppCamId(), iGone);
}

TEST_F(MonitorTest, WorkForTheUserInterfaceRunsOnItsThread)
{
    m_lib.SetOutput("SDK_GetCamera_SDCardInfo", {0, 1});
    const int iId = AddCamera("127.0.0.24");
    m_monitor.PutUnconnectDevices();
    m_monitor.CheckNextQueued();
    m_monitor.TakeNewResults();
    // The show step is posted from a worker thread and run by RunPending on the test thread. Every
    // notice must carry the test thread's id, and the host must count no off-thread calls.
    std::thread worker([&] { m_host.PostToUi([&] { m_monitor.ShowGettedConnectResult(); }); });
    worker.join();
    m_host.RunPending();
    EXPECT_EQ(m_cameras.GetStatus(iId), CONNECTED);
    for (const auto& note : m_notes.Notes())
        EXPECT_EQ(note.m_thread, std::this_thread::get_id());
    EXPECT_EQ(m_host.m_iOffThreadCalls, 0);
}

}  // namespace
