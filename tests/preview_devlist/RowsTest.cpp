// The rows of the device lists and the camera notifications: the shared row operations, cameras
// coming online (once each, however often announced), renames, the focus camera's row, deletions
// that stop every stream of the camera before its row goes, and notifications sent on another
// thread, which are handled on the user-interface thread before the sender goes on.
#include "DevListFixture.h"

#include "platform/window/MessageQueue.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

// ---- the shared row operations ----

TEST(DeviceListBase, InsertDeleteUpdateSelectKeepValuesTextsAndNumbers)
{
    CDlgDeviceListBase dlg(7, nullptr, QSize(220, 300));
    ASSERT_TRUE(dlg.Create(nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(&dlg, 1, QRect(0, 0, 211, 300)));
    list.InsertColumn(0, QString(), 30);
    list.InsertColumn(1, QString(), 180);

    CameraInfo a{};
    CameraInfo b{};
    InitCameraInfo(a);
    InitCameraInfo(b);
    a.lCameraID = -5;   // the values are 32-bit and keep their sign
    a.lAppCamID = 1001;
    SetCameraText(a.szName, "Hall");
    b.lCameraID = 77;
    b.lAppCamID = 1002;
    SetCameraText(b.szName, "Lab");
    SetCameraText(b.szIp, "127.0.0.9");

    EXPECT_EQ(dlg.InsertCam(list, nullptr, 1, false), 2);
    EXPECT_EQ(dlg.InsertCam(list, &a, a.lAppCamID, false), 0);
    EXPECT_EQ(dlg.InsertCam(list, &a, a.lAppCamID, false), 1) << "same camera id and app id: no second row";
    EXPECT_EQ(dlg.InsertCam(list, &b, b.lAppCamID, true), 0);
    EXPECT_EQ(dlg.InsertCam(list, &a, 4711, false), 0) << "another app id is another row";
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "1");
    EXPECT_EQ(list.GetItemText(0, 1), "Hall");
    EXPECT_EQ(list.GetItemText(1, 0), "2");
    EXPECT_EQ(list.GetItemText(1, 1), "127.0.0.9 Lab");
    EXPECT_EQ(CDlgDeviceListBase::RowCameraId(list, 0), -5);
    EXPECT_EQ(CDlgDeviceListBase::RowAppCamId(list, 0), 1001);
    EXPECT_EQ(CDlgDeviceListBase::RowAppCamId(list, 2), 4711);
    // Light cells with dark text, both columns.
    EXPECT_EQ(list.GetItemTextColor(1, 1), CDlgDeviceListBase::kRowTextColour);
    EXPECT_EQ(list.GetItemTextColor(1, 0), CDlgDeviceListBase::kRowTextColour);

    SetCameraText(b.szName, "Lab 2");
    EXPECT_EQ(dlg.UpdateCamRow(list, &b), 0);
    EXPECT_EQ(list.GetItemText(1, 1), "Lab 2");
    EXPECT_EQ(dlg.UpdateCamRow(list, nullptr), 1);
    CameraInfo none{};
    none.lAppCamID = 999;
    EXPECT_EQ(dlg.UpdateCamRow(list, &none), 2);

    EXPECT_EQ(dlg.SelectCamRow(list, 1002), 1);
    EXPECT_EQ(list.GetSelectedItems(), std::vector<int>{1});
    EXPECT_EQ(dlg.SelectCamRow(list, -1), -1);
    EXPECT_EQ(list.GetSelectedCount(), 0);

    EXPECT_EQ(dlg.DeleteCamRow(list, &a), 0);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), "1");
    EXPECT_EQ(list.GetItemText(0, 1), "Lab 2");
    EXPECT_EQ(list.GetItemText(1, 0), "2");
    EXPECT_EQ(dlg.DeleteCamRow(list, &a), 2);
    EXPECT_EQ(dlg.DeleteCamRow(list, nullptr), 1);
    dlg.DestroyWindow();
}

// ---- notifications ----

using DevList = DevListFixture;

TEST_F(DevList, OnlineCamerasGetOneRowEachAndTheMapKeepsTheFirstRecord)
{
    Announce(0);
    Announce(1);
    Announce(1);   // a reconnected camera is announced again
    Announce(2);
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"1|cam 0", "2|cam 1", "3|cam 2"}));
    ASSERT_EQ(List().GetCameraMap().size(), 3u);
    EXPECT_EQ(List().GetCameraMap().at(AppId(1)), &Cam(1).info);

    // A second record under a known app id does not replace the first.
    CameraInfo copy = Cam(1).info;
    EXPECT_EQ(List().addCamera2Map(&copy), 0);
    EXPECT_EQ(List().GetCameraMap().at(AppId(1)), &Cam(1).info);

    // A record without a camera id gets its row but no map entry; a left click on it is refused.
    STestCamera& bare = NewCamera();
    bare.info.lCameraID = 0;
    GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, reinterpret_cast<NotifyParam>(&bare.info));
    EXPECT_EQ(Rows().GetItemCount(), 4);
    EXPECT_EQ(List().GetCameraMap().count(bare.info.lAppCamID), 0u);
    EXPECT_EQ(LeftUp(3), CDlgMainPreviewDeviceList::kClickNoCamera);

    // Renamed.
    SetCameraText(Cam(2).info.szName, "front");
    GetNotifyManager()->Notify(N__CAMERA_UPDATE, reinterpret_cast<NotifyParam>(&Cam(2).info));
    EXPECT_EQ(Rows().GetItemText(2, 1), "front");
}

TEST_F(DevList, FocusCameraSelectsItsRowOrNone)
{
    Announce(0);
    Announce(1);
    const struct {
        int iParam;
        int iSelected;   // row, -1 none
    } cases[] = {{AppId(1), 1}, {AppId(0), 0}, {-1, -1}, {AppId(5), -1}, {AppId(1), 1}};
    for (const auto& c : cases) {
        GetNotifyManager()->Notify(N__MAINPREVIEW_FOCUS_CAMERA_CHANGED, c.iParam);
        EXPECT_EQ(List().GetLastFocusCamera(), c.iParam);
        const std::vector<int> vecSel = Rows().GetSelectedItems();
        EXPECT_EQ(vecSel, c.iSelected < 0 ? std::vector<int>{} : std::vector<int>{c.iSelected}) << c.iParam;
    }
    // The grid reports the camera of the cell the user clicks.
    ASSERT_EQ(DoubleClick(0), CDlgMainPreviewDeviceList::kClickOk);
    ASSERT_EQ(DoubleClick(1), CDlgMainPreviewDeviceList::kClickOk);
    Click(CellOf(Cam(0).Session(STREAM_1)));
    EXPECT_EQ(Rows().GetSelectedItems(), std::vector<int>{0});
}

// Records each N__MAINPREVIEW_WND_CLOSED with whether the camera's row was still there.
class CClosedWhileRowShown : public INotifySink {
public:
    explicit CClosedWhileRowShown(std::function<int()> fnRow) : m_fnRow(std::move(fnRow))
    {
        GetNotifyManager()->AddNotify(N__MAINPREVIEW_WND_CLOSED, this);
    }
    ~CClosedWhileRowShown() override { GetNotifyManager()->RemoveNotify(N__MAINPREVIEW_WND_CLOSED, this); }
    void NotifySink(int, NotifyParam param) override
    {
        m_vecIndexes.push_back(static_cast<int>(param));
        m_vecRowShown.push_back(m_fnRow() >= 0);
    }
    std::function<int()> m_fnRow;
    std::vector<int> m_vecIndexes;
    std::vector<bool> m_vecRowShown;
};

TEST_F(DevList, DeletionStopsEveryStreamAndFreesItsCellsBeforeTheRowGoes)
{
    for (int i = 0; i < 3; ++i)
        Announce(i);
    ASSERT_EQ(DoubleClick(RowOf(0)), CDlgMainPreviewDeviceList::kClickOk);   // cell 0
    ChooseStream(0, 1);                                                       // sub stream, cell 1
    ASSERT_EQ(DoubleClick(RowOf(1)), CDlgMainPreviewDeviceList::kClickOk);   // cell 2
    ASSERT_EQ(CellOf(Cam(0).Session(STREAM_2)), 1);
    ASSERT_EQ(LeftUp(RowOf(0)), CDlgMainPreviewDeviceList::kClickOk);        // camera 0 selected
    QString strFile = "/tmp/devlist-rec.mp4";
    ASSERT_EQ(Cam(0).Session(STREAM_1)->SaveRealVideo(true, strFile), 0);
    CameraSession* pOther = Cam(1).Session(STREAM_1);

    CClosedWhileRowShown closed([this] { return RowOf(0); });
    m_lib.ClearCalls();
    Delete(0);
    Cam(0).pDevice.reset();   // the device manager frees it once the notification returned

    EXPECT_EQ(closed.m_vecIndexes, (std::vector<int>{0, 1}));
    EXPECT_EQ(closed.m_vecRowShown, (std::vector<bool>{true, true}));
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"1|cam 1", "2|cam 2"}));
    EXPECT_EQ(List().GetCameraMap().count(AppId(0)), 0u);
    EXPECT_EQ(List().GetSelectedCamera(), nullptr);
    EXPECT_TRUE(Map().HandlesOfCamera(AppId(0)).empty());
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(2), pOther);
    ExpectConsistent();
    // The running recording was finished before its stream stopped.
    ASSERT_EQ(m_lib.CountCalls("SDK_StopRecordMP4"), 1);
    EXPECT_LT(FirstSeq("SDK_StopRecordMP4"), FirstSeq("SDK_StopRealPlay"));

    // The deleted camera's next menu command reaches nothing.
    List().SendMessage(WM_COMMAND, MAKEWPARAM(kStreamMenuFirstCommand, 0), 0);
    EXPECT_EQ(List()._pull_stream(1), CDlgMainPreviewDeviceList::kPullNoMember);
    EXPECT_EQ(List().Start_main_stream(), CDlgMainPreviewDeviceList::kStartNoMember);
    // A deletion announced again (the device manager sends it once more at removal) finds nothing.
    CameraInfo gone = Cam(0).info;
    GetNotifyManager()->Notify(N__CAMERA_DELETE, reinterpret_cast<NotifyParam>(&gone));
    EXPECT_EQ(Rows().GetItemCount(), 2);
    GetNotifyManager()->Notify(N__CAMERA_DELETE, 0);
    ExpectConsistent();
}

TEST_F(DevList, NotificationsFromAnotherThreadAreHandledOnTheUserInterfaceThread)
{
    Announce(0);
    ASSERT_EQ(DoubleClick(RowOf(0)), CDlgMainPreviewDeviceList::kClickOk);
    CameraSession* pMain = Cam(0).Session(STREAM_1);
    ASSERT_EQ(CellOf(pMain), 0);

    // The connection monitor: cameras 1 and 2 online, camera 0 deleted and freed right after.
    std::atomic<bool> bDone{false};
    std::atomic<int> iStoppedBeforeReturn{-1};
    std::thread monitor([&] {
        GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, reinterpret_cast<NotifyParam>(&Cam(1).info));
        GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, reinterpret_cast<NotifyParam>(&Cam(2).info));
        GetNotifyManager()->Notify(N__CAMERA_DELETE, reinterpret_cast<NotifyParam>(&Cam(0).info));
        // Handled before Notify returned: the stream is off and the device may go.
        iStoppedBeforeReturn = pMain->getStreamStatus() == STATUS_NO_STREAM ? 1 : 0;
        Cam(0).pDevice.reset();
        bDone = true;
    });
    ASSERT_TRUE(WaitPumping([&] { return bDone.load(); }, 5, 10000));
    monitor.join();

    EXPECT_EQ(iStoppedBeforeReturn.load(), 1);
    // The list control refuses other threads: rows that changed were changed on this one.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"1|cam 1", "2|cam 2"}));
    EXPECT_EQ(List().GetCameraMap().size(), 2u);
    EXPECT_TRUE(Map().HandlesOfCamera(AppId(0)).empty());
    ExpectConsistent();
}

TEST_F(DevList, DeviceLinkFollowsTheDevicesLife)
{
    EXPECT_EQ(DeviceOfCamera(&Cam(3).info), Cam(3).pDevice.get());
    EXPECT_EQ(DeviceOfCamera(nullptr), nullptr);
    Cam(3).pDevice.reset();
    EXPECT_EQ(DeviceOfCamera(&Cam(3).info), nullptr);
    // A device given another record leaves the first one unlinked.
    CameraInfo other = Cam(4).info;
    Cam(4).pDevice->setCamera(&other);
    EXPECT_EQ(DeviceOfCamera(&Cam(4).info), nullptr);
    EXPECT_EQ(DeviceOfCamera(&other), Cam(4).pDevice.get());
    Cam(4).pDevice->setCamera(&Cam(4).info);
}

}  // namespace
