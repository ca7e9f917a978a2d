// The device management tab against the scripted camera library: loading, adding by address and
// by file, deleting, filter, sort, counts, status texts, button states, the update notifications
// and the monitor's work reaching the list on the user-interface thread.
#include "DmFixture.h"

#include "camera/session/CameraSession.h"
#include "registry/CsvImport.h"
#include "registry/model/CameraListFile.h"

#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Monitor periods long enough that no timed round comes within a test. Tests that need the
// monitor's rounds call MakePage() with its default periods instead.
const CDeviceMonitor::SPeriods kNoRounds{600000, 600000, 600000};

// Builds a list-file record with the given id, name and address and "admin" as user and password.
// It starts from InitCameraInfo, so every other field keeps its initial value.
CameraInfo Record(int iAppCamId, const char* pszName, const char* pszIp)
{
    CameraInfo camera;
    InitCameraInfo(camera);
    camera.lAppCamID = iAppCamId;
    SetCameraText(camera.szName, pszName);
    SetCameraText(camera.szIp, pszIp);
    SetCameraText(camera.szUser, "admin");
    SetCameraText(camera.szPassword, "admin");
    return camera;
}

// Returns the list control's widget, cast to the QTreeWidget that the helpers below dereference.
// The cast yields null for any other widget type.
QTreeWidget* TreeOf(CListCtrl& list) { return dynamic_cast<QTreeWidget*>(list.GetWidget()); }

// Clicks the header 5 pixels right of the column's left edge, halfway down, in viewport
// coordinates, so sorting goes through a real mouse click rather than a direct call.
void ClickHeader(CListCtrl& list, int iColumn)
{
    QHeaderView* pHeader = TreeOf(list)->header();
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(pHeader->sectionViewportPosition(iColumn) + 5, pHeader->height() / 2));
}

// doItemsLayout lays out rows added since the last layout, so visualItemRect gives the row's
// current place. mods lets a caller extend the selection, for example with Ctrl.
void ClickRow(CListCtrl& list, int iRow, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTreeWidget* pTree = TreeOf(list);
    pTree->doItemsLayout();
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, mods, pTree->visualItemRect(pTree->topLevelItem(iRow)).center());
}

}  // namespace

TEST_F(DmFixture, LoadShowsEveryCameraDisconnectedWithoutLoggingIn)
{
    CCameraListFile file(m_dir.Path());
    // The records are written out of id order, 1005 before 1003. The page lists them by id and
    // numbers the rows 001 and 002 from the top.
    ASSERT_EQ(file.Rewrite({Record(1005, "Hall", "127.0.0.2"), Record(1003, "Lab", "127.0.0.3")}), 0);
    CRecordingSink sink({N__CAMERA_LOADED});

    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    EXPECT_EQ(page.ManagedRowIds(), (std::vector<int>{1003, 1005}));
    EXPECT_EQ(Column(MGR_COL_INDEX), (std::vector<QString>{"001", "002"}));
    EXPECT_EQ(Column(MGR_COL_NAME), (std::vector<QString>{"Lab", "Hall"}));
    EXPECT_EQ(Column(MGR_COL_STATUS), (std::vector<QString>{"disconnect", "disconnect"}));
    // Loading the list logs in to nothing: every row shows "disconnect" and the scripted library
    // saw no login call.
    EXPECT_EQ(m_lib.CountCalls("SDK_LoginCamera"), 0);
    // One N__CAMERA_LOADED is sent per loaded camera.
    EXPECT_EQ(sink.Of(N__CAMERA_LOADED).size(), 2u);
    EXPECT_EQ(page.GetCameras().ShownRows(), (std::vector<int>{1003, 1005}));

    // The counter was raised to the largest id: the next camera gets 1006.
    EXPECT_EQ(page._add_camera_to_system_by_ip("", "127.0.0.4", 3478, "admin", "admin"), 1006);
}

TEST_F(DmFixture, AddByAddressLogsInAtOnce)
{
    // Four bytes are written to the counter file beforehand. The first added camera still gets
    // 1002 and the file keeps these bytes, so its content does not pick the id here.
    CTempFolder::Write(CounterPath(), std::string("\x2A\0\0\0", 4));
    // The second address's login is scripted to fail with -16; the first address's login is left
    // unscripted.
    SetLoginResult("127.0.0.3", -16);
    // These scripted answers are what the row's serial, model and version columns show after the
    // login.
    m_lib.SetOutputText("SDK_GetCameraSN", "SN-0001");
    m_lib.SetOutputText("SDK_GetCameraType_Ex", "VT-TR20X");
    m_lib.SetOutputText("SDK_GetDeviceCurrentImageVersion", "V2.3.1");
    m_lib.SetOutput("SDK_GetCamera_SDCardInfo", {0, 1});
    CRecordingSink sink({N__CAMERA_NEW_ONLINE, N__PLAYBACK_CAMERA_ADD});
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);

    // Reachable: connected, the identity in its row, notifications 1 and (SD card) 400.
    const int iOk = page._add_camera_to_system_by_ip("", "127.0.0.2", 3480, "admin", "secret");
    EXPECT_EQ(iOk, 1002);
    const std::vector<SCameraCall> logins = m_lib.Calls("SDK_LoginCamera");
    ASSERT_EQ(logins.size(), 1u);
    // The login gets the address, user and password as texts, and the port and a time-out of 500
    // among its numeric arguments.
    EXPECT_EQ(logins[0].m_vecTexts, (std::vector<std::string>{"127.0.0.2", "admin", "secret"}));
    EXPECT_EQ(logins[0].m_vecArgs[0], 3480);   // port
    EXPECT_EQ(logins[0].m_vecArgs[2], 500);    // time-out
    EXPECT_EQ(RowStatus(iOk), QStringLiteral("connected"));
    EXPECT_EQ(page.GetCameras().GetStatus(iOk), CONNECTED);
    // FindItemByData finds the row by the camera id stored as its item data, not by position.
    const int iRow = page.GetManagedList().FindItemByData(static_cast<std::uintptr_t>(iOk));
    EXPECT_EQ(page.GetManagedList().GetItemText(iRow, MGR_COL_IP), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(page.GetManagedList().GetItemText(iRow, MGR_COL_SERIAL), QStringLiteral("SN-0001"));
    EXPECT_EQ(page.GetManagedList().GetItemText(iRow, MGR_COL_MODEL), QStringLiteral("VT-TR20X"));
    EXPECT_EQ(page.GetManagedList().GetItemText(iRow, MGR_COL_VERSION), QStringLiteral("V2.3.1"));
    ASSERT_EQ(sink.Of(N__CAMERA_NEW_ONLINE).size(), 1u);
    EXPECT_EQ(sink.Of(N__CAMERA_NEW_ONLINE)[0].m_camera.lAppCamID, iOk);
    EXPECT_EQ(sink.Of(N__PLAYBACK_CAMERA_ADD).size(), 1u);

    // Refused: kept with "disconnect" for the monitor to retry, nothing announced.
    const int iRefused = page._add_camera_to_system_by_ip("", "127.0.0.3", 3478, "admin", "wrong");
    // The refused camera still takes the next id, 1003, and a row of its own, while the online
    // announcement count stays at one.
    EXPECT_EQ(iRefused, 1003);
    EXPECT_EQ(RowStatus(iRefused), QStringLiteral("disconnect"));
    EXPECT_EQ(page.GetCameras().GetStatus(iRefused), NOT_CONNECTED);
    EXPECT_EQ(sink.Of(N__CAMERA_NEW_ONLINE).size(), 1u);
    const std::string strLog = LogText();
    // The log lines are matched with their surrounding spaces, so any change to the log format
    // breaks these checks.
    EXPECT_NE(strLog.find(" ._add_camera_to_system_by_ip.. lAppId=1003 "), std::string::npos);
    EXPECT_NE(strLog.find(" ._add_camera_to_system_by_ip.. csMainStatus=disconnect "), std::string::npos);

    // Both are in the file; the counter file keeps the value it had.
    const std::vector<CameraInfo> records = FileRecords();
    ASSERT_EQ(records.size(), 2u);
    // File order is add order: first the reachable camera with its port 3480, then the refused one
    // with the password it was given.
    EXPECT_EQ(records[0].lAppCamID, 1002);
    EXPECT_EQ(records[0].wPort, 3480);
    EXPECT_EQ(CameraText(records[1].szPassword), "wrong");
    EXPECT_EQ(CTempFolder::Read(CounterPath()), std::string("\x2A\0\0\0", 4));
    // The index column numbers both rows, the refused one included.
    EXPECT_EQ(Column(MGR_COL_INDEX), (std::vector<QString>{"001", "002"}));
}

TEST_F(DmFixture, AddButtonWaitsForTheListAndACancelAddsNothing)
{
    // false leaves the page unloaded, so the first click below lands before the list is loaded.
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds, false);
    int iOpened = 0;
    // Stands in for the modal dialog: it counts openings and returns IDCANCEL as if the user had
    // cancelled.
    page.m_fnAddDialog = [&](CDialogAddDevice&) {
        ++iOpened;
        return IDCANCEL;
    };
    page.Click(CDialogDeviceManager::kIdAdd);   // before the 100 ms load
    // The early click is refused with a "not init" log line and the dialog never opens.
    EXPECT_EQ(iOpened, 0);
    EXPECT_NE(LogText().find("OnBnClicked Button AddDevice >> not init "), std::string::npos);

    // WaitFor polls until the page reports its list as loaded; the test fails if that never
    // happens.
    ASSERT_TRUE(WaitFor([&] { return page.IsLoaded(); }));
    page.Click(CDialogDeviceManager::kIdAdd);
    EXPECT_EQ(iOpened, 1);
    EXPECT_EQ(page.GetManagedList().GetItemCount(), 0);
    EXPECT_NE(LogText().find("add camera to system ,bSave false "), std::string::npos);
    // The cancelled dialog used no id.
    EXPECT_EQ(AddCsvCamera("a", "127.0.0.2"), 1002);
}

TEST_F(DmFixture, AddButtonThroughTheDialog)
{
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    page.m_fnAddDialog = [](CDialogAddDevice& dlg) {
        // Runs 50 after DoModal has entered its loop. It fills the address and user, then sends
        // the OK click as a WM_COMMAND, the way the button would.
        QTimer::singleShot(50, [&dlg] {
            dynamic_cast<CEditBase*>(dlg.GetDlgItem(CDialogAddDevice::kIdIp))->SetText(QStringLiteral("127.0.0.7"));
            dynamic_cast<CEditBase*>(dlg.GetDlgItem(CDialogAddDevice::kIdUser))->SetText(QStringLiteral("admin"));
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDialogAddDevice::kIdOk, BN_CLICKED), 0);
        });
        // If the dialog is still open after 20000, the guard ends it with -5, so a dialog that
        // never closes fails the test instead of blocking it. The guard lives on the lambda's
        // stack for the whole of DoModal.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&dlg] { dlg.EndDialog(-5); });
        guard.start(20000);
        return dlg.DoModal();
    };
    page.Click(CDialogDeviceManager::kIdAdd);
    // The address given through the dialog gets id 1002 and logs in. It is stored with port 3478,
    // since the dialog's port was never set.
    ASSERT_EQ(page.ManagedRowIds(), (std::vector<int>{1002}));
    EXPECT_EQ(RowStatus(1002), QStringLiteral("connected"));
    EXPECT_EQ(CameraText(FileRecords().at(0).szIp), "127.0.0.7");
    EXPECT_EQ(FileRecords().at(0).wPort, 3478);
}

TEST_F(DmFixture, ImportThroughTheDialogAddsEveryGoodLineAndCountsTheRest)
{
    // Six lines follow a byte order mark: one blank, one repeating an address, one with empty port
    // and user, one with port 70000 and one whose password is too long.
    CTempFolder::Write(m_dir.File("cams.csv"), "\xEF\xBB\xBF"
                                                "Hall,127.0.0.2,3480,admin,topsecret1\r\n"
                                                "Hall again,127.0.0.2,3480,admin,topsecret1\r\n"
                                                "Lab,127.0.0.3,,,pw2\r\n"
                                                "\r\n"
                                                "Gym,127.0.0.4,70000,op,pw3\r\n"
                                                "Bad,127.0.0.5,1,op,this-password-is-too-long\r\n");
    CRecordingSink sink({N__CAMERA_LOADED, N__CAMERA_NEW_ONLINE});
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    const std::string strPath = m_dir.File("cams.csv");
    // Drives the import path of the dialog: choose the import option, set the file path, then
    // press the import button.
    page.m_fnAddDialog = [&strPath](CDialogAddDevice& dlg) {
        QTimer::singleShot(50, [&dlg, &strPath] {
            dlg.SelectOption(CDialogAddDevice::kOptionByImport);
            dlg.SetImportPath(QString::fromStdString(strPath));
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDialogAddDevice::kIdImport, BN_CLICKED), 0);
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&dlg] { dlg.EndDialog(-5); });
        guard.start(20000);
        return dlg.DoModal();
    };
    page.Click(CDialogDeviceManager::kIdAdd);

    // Duplicates are added like any other line; no login, no status text yet.
    EXPECT_EQ(Column(MGR_COL_NAME), (std::vector<QString>{"Hall", "Hall again", "Lab", "Gym"}));
    EXPECT_EQ(Column(MGR_COL_STATUS), (std::vector<QString>{"", "", "", ""}));
    EXPECT_EQ(m_lib.CountCalls("SDK_LoginCamera"), 0);
    // One N__CAMERA_LOADED is sent per imported camera, and none of the cameras is announced as
    // online.
    EXPECT_EQ(sink.Of(N__CAMERA_LOADED).size(), 4u);
    EXPECT_TRUE(sink.Of(N__CAMERA_NEW_ONLINE).empty());

    // The four good lines get ids 1002 to 1005 in file order. Both the empty port and the invalid
    // 70000 are stored as 3478.
    const std::vector<CameraInfo> records = FileRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].lAppCamID, 1002);
    EXPECT_EQ(records[3].lAppCamID, 1005);
    EXPECT_EQ(records[0].wPort, 3480);
    EXPECT_EQ(records[2].wPort, 3478);   // empty port
    EXPECT_EQ(records[3].wPort, 3478);   // 70000
    EXPECT_EQ(CameraText(records[2].szUser), "");
    EXPECT_EQ(CameraText(records[2].szPassword), "pw2");
    // lCameraID stays 0 for imported records.
    EXPECT_EQ(records[0].lCameraID, 0);

    // The user hears of the skipped line and the bad port.
    ASSERT_EQ(page.m_vecNotices.size(), 1u);
    // A single notice sums up the import: 4 cameras imported, the long-password line skipped, and
    // the 70000 port replaced with 3478.
    EXPECT_TRUE(page.m_vecNotices[0].contains(QStringLiteral("4 device(s) imported.")));
    EXPECT_TRUE(page.m_vecNotices[0].contains(QStringLiteral("1 invalid line(s) skipped")));
    EXPECT_TRUE(page.m_vecNotices[0].contains(QStringLiteral("1 line(s) with an invalid port use 3478.")));

    // The log names every camera, never its password.
    const std::string strLog = LogText();
    EXPECT_NE(strLog.find("_add_camera_to_system_by_import size 4  "), std::string::npos);
    // An empty user leaves two spaces between "user" and "passwd", and the password is written as
    // "***".
    EXPECT_NE(strLog.find("name Lab ip 127.0.0.3 port 3478 user  passwd *** "), std::string::npos);
    // Neither the password shared by the two Hall lines nor Gym's password appears anywhere in the
    // log.
    EXPECT_EQ(strLog.find("topsecret1"), std::string::npos);
    EXPECT_EQ(strLog.find("pw3"), std::string::npos);

    // The monitor takes the imported cameras over once it runs.
    EXPECT_EQ(page.GetCameras().ShownRows(), (std::vector<int>{1002, 1003, 1004, 1005}));
}

TEST_F(DmFixture, TenThousandImportedCameras)
{
    std::string strText;
    // Addresses are 127.1.(i / 250).(i % 250 + 1), so the last byte runs from 1 to 250. For
    // example, i = 9999 gives 127.1.39.250.
    for (int i = 0; i < kMaxCsvCameras; ++i)
        strText += "cam" + std::to_string(i) + ",127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1) +
                   ",3478,admin,admin\n";
    CTempFolder::Write(m_dir.File("big.csv"), strText);
    SCsvImportResult result;
    ASSERT_EQ(ImportCameraCsvFile(m_dir.File("big.csv"), result), 0);
    ASSERT_EQ(result.m_vecRecords.size(), static_cast<size_t>(kMaxCsvCameras));

    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    // AddImportedCameras returns how many cameras it added.
    EXPECT_EQ(page.AddImportedCameras(result), kMaxCsvCameras);
    EXPECT_EQ(page.GetManagedList().GetItemCount(), kMaxCsvCameras);
    // Past 999 rows the index column shows the full number, "10000", not three digits.
    EXPECT_EQ(page.GetManagedList().GetItemText(kMaxCsvCameras - 1, MGR_COL_INDEX), QStringLiteral("10000"));
    EXPECT_EQ(page.GetCameras().Count(), kMaxCsvCameras);
    // The list file is the records stored back to back, so its size is the count times
    // sizeof(CameraInfo).
    EXPECT_EQ(CTempFolder::Read(ListPath()).size(), static_cast<size_t>(kMaxCsvCameras) * sizeof(CameraInfo));
    // Ids run from 1002 in import order, so the last one is 1001 + kMaxCsvCameras.
    EXPECT_EQ(FileRecords().back().lAppCamID, 1001 + kMaxCsvCameras);
    // No notice is shown, since no line was skipped and no port was invalid.
    EXPECT_TRUE(page.m_vecNotices.empty());
    ClosePage();
}

TEST_F(DmFixture, DeleteRemovesTheRowAtOnceAndTheFileAtAMonitorRound)
{
    CRecordingSink sink({N__CAMERA_DELETE, N__PLAYBACK_CAMERA_DELETE});
    // Default periods: the monitor's rounds run and carry out the deletion.
    CTestDeviceManager& page = MakePage();
    const int iA = AddCsvCamera("A", "127.0.0.2");
    const int iB = AddCsvCamera("B", "127.0.0.3");
    ASSERT_TRUE(WaitFor([&] { return RowStatus(iA) == "connected" && RowStatus(iB) == "connected"; }));
    ASSERT_EQ(FileRecords().size(), 2u);

    // Cancelled: nothing happens.
    page.GetManagedList().SetItemSelected(0, true);
    // With the confirmation refused, the prompt text is recorded and nothing else changes.
    page.m_bConfirmDelete = false;
    page.Click(CDialogDeviceManager::kIdDelete);
    EXPECT_EQ(page.m_strConfirmText, QStringLiteral("Delete the selected device?"));
    EXPECT_EQ(page.GetManagedList().GetItemCount(), 2);
    EXPECT_TRUE(sink.Received().empty());

    page.m_bConfirmDelete = true;
    page.Click(CDialogDeviceManager::kIdDelete);
    // Once confirmed, the row goes at once and the remaining row is renumbered 001. The deletion
    // is announced once each to the camera and playback listeners.
    EXPECT_EQ(page.ManagedRowIds(), (std::vector<int>{iB}));
    EXPECT_EQ(Column(MGR_COL_INDEX), (std::vector<QString>{"001"}));
    ASSERT_EQ(sink.Of(N__CAMERA_DELETE).size(), 1u);
    EXPECT_EQ(sink.Of(N__CAMERA_DELETE)[0].m_camera.lAppCamID, iA);
    EXPECT_EQ(sink.Of(N__PLAYBACK_CAMERA_DELETE).size(), 1u);
    // Device, record and file stay until the monitor removes them.
    EXPECT_TRUE(page.GetCameras().Contains(iA));
    EXPECT_EQ(FileRecords().size(), 2u);
    EXPECT_EQ(page.GetCameras().ShownRows(), (std::vector<int>{iB}));

    // WaitFor polls until a monitor round has removed the device; after that the file holds only
    // B.
    ASSERT_TRUE(WaitFor([&] { return !page.GetCameras().Contains(iA); }));
    ASSERT_EQ(FileRecords().size(), 1u);
    EXPECT_EQ(FileRecords()[0].lAppCamID, iB);
    // The removal announces it once more, on the user-interface thread.
    ASSERT_EQ(sink.Of(N__CAMERA_DELETE).size(), 2u);
    EXPECT_TRUE(sink.Of(N__CAMERA_DELETE)[1].m_bUiThread);
    // FindRowData finds nothing for the removed id.
    EXPECT_EQ(page.FindRowData(iA), nullptr);
    // The log names the row index and the camera id at the moment of deletion.
    EXPECT_NE(LogText().find("CDialogDeviceManager.OnBtn_delete.  delete in listctrl index=0 app_camera_id=1002"),
              std::string::npos);
}

TEST_F(DmFixture, DeletingSeveralSelectedRowsTakesExactlyThose)
{
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    std::vector<int> vecIds;
    for (int i = 0; i < 6; ++i)
        vecIds.push_back(AddCsvCamera(("cam " + std::to_string(i)).c_str(), ("10.0.0." + std::to_string(i + 1)).c_str()));
    // Rows 0, 2, 3 and 5 are selected, so cameras 1 and 4 must be the ones left.
    for (int iRow : {0, 2, 3, 5})
        page.GetManagedList().SetItemSelected(iRow, true);
    page.Click(CDialogDeviceManager::kIdDelete);
    // Rows are removed from the top down, so each logged index drops by the number of rows removed
    // before it. Camera 2 at row 2 is logged at index 1, camera 3 at row 3 also at 1, and camera 5
    // at row 5 at 2.
    EXPECT_EQ(page.ManagedRowIds(), (std::vector<int>{vecIds[1], vecIds[4]}));
    EXPECT_EQ(Column(MGR_COL_INDEX), (std::vector<QString>{"001", "002"}));
    for (size_t i = 0; i < vecIds.size(); ++i) {
        const bool bKept = i == 1 || i == 4;
        // Each deleted device carries m_iDeleted 1 and each kept one 0. All six devices are still
        // found, since only a monitor round removes them.
        EXPECT_EQ(page.GetCameras().FindDevice(vecIds[i])->m_iDeleted.load(), bKept ? 0 : 1) << i;
    }
    // Each row is logged with its index at the moment it goes (the ones before it are gone).
    for (const auto& [iIndex, iCamera] : std::vector<std::pair<int, size_t>>{{0, 0}, {1, 2}, {1, 3}, {2, 5}})
        EXPECT_NE(LogText().find("delete in listctrl index=" + std::to_string(iIndex) +
                                 " app_camera_id=" + std::to_string(vecIds[iCamera])),
                  std::string::npos)
            << iCamera;
}

TEST_F(DmFixture, DeletionStillPendingAtShutdownLeavesTheFile)
{
    // The returned page is not kept; the test reaches it through m_pPage.
    MakePage(kLanguageEnglish, kNoRounds);
    AddCsvCamera("A", "127.0.0.2");
    const int iB = AddCsvCamera("B", "127.0.0.3");
    m_pPage->GetManagedList().SetItemSelected(0, true);
    m_pPage->Click(CDialogDeviceManager::kIdDelete);
    // Before closing, the deletion is still pending and the file holds both records.
    ASSERT_EQ(FileRecords().size(), 2u);
    ClosePage();
    // After ClosePage the file holds only B's record, so the pending deletion is written out
    // during shutdown.
    ASSERT_EQ(FileRecords().size(), 1u);
    EXPECT_EQ(FileRecords()[0].lAppCamID, iB);

    // The next start loads only B.
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    EXPECT_EQ(page.ManagedRowIds(), (std::vector<int>{iB}));
}

TEST_F(DmFixture, FilterShowsMatchingCamerasInIdOrder)
{
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    const int iHall = AddCsvCamera("Lecture Hall", "10.0.0.1");
    const int iLab = AddCsvCamera("Lab", "10.0.1.2");
    const int iHallB = AddCsvCamera("Hall B", "10.0.0.3");
    const int iGone = AddCsvCamera("Hall C", "10.0.0.4");
    // The model is set directly in the stored record, under CameraRecordMutex.
    // _update_online_device_info then copies it into Lab's row, so the filter can match it.
    if (CameraInfo* pCamera = page.GetCameras().FindCamera(iLab)) {
        std::lock_guard<std::mutex> lock(CameraRecordMutex());
        SetCameraText(pCamera->szModel, "VT-TR20X");
    }
    page._update_online_device_info(iLab);
    // Hall C, the fourth row, is deleted before filtering and must not reappear under any filter.
    page.GetManagedList().SetItemSelected(3, true);
    page.Click(CDialogDeviceManager::kIdDelete);

    // The filter button shows the box; every change filters.
    page.Click(CDialogDeviceManager::kIdFilterMgrBtn);
    auto* pBox = dynamic_cast<CEditBase*>(page.GetDlgItem(CDialogDeviceManager::kIdFilterMgr));
    ASSERT_NE(pBox, nullptr);
    EXPECT_TRUE(pBox->IsWindowVisible());
    struct SCase {
        const char* pszText;
        std::vector<int> vecIds;
    };
    const std::vector<SCase> cases = {
        {"  hall ", {iHall, iHallB}},    // trimmed, any case
        {"10.0.1", {iLab}},              // address
        {"vt-tr", {iLab}},               // model
        {"nothing", {}},
        {"", {iHall, iLab, iHallB}},     // all back, in id order; the deleted one stays away
    };
    // Every SetText filters at once. The shown rows are renumbered from 001, and the camera
    // table's ShownRows follows the list.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszText);
        pBox->SetText(QString::fromUtf8(c.pszText));
        EXPECT_EQ(page.ManagedRowIds(), c.vecIds);
        EXPECT_EQ(page.GetCameras().ShownRows(), c.vecIds);
        for (size_t i = 0; i < c.vecIds.size(); ++i)
            EXPECT_EQ(page.GetManagedList().GetItemText(int(i), MGR_COL_INDEX), MgrRowNumber(int(i)));
    }
    // A hidden camera keeps its row data and comes back unchanged; cameras coming back are appended.
    pBox->SetText(QStringLiteral("lab"));
    pBox->SetText(QString());
    // After "lab" only Lab is shown. Clearing the box keeps Lab where it is and appends Hall and
    // Hall B, giving Lab, Hall, Hall B instead of id order.
    EXPECT_EQ(page.ManagedRowIds(), (std::vector<int>{iLab, iHall, iHallB}));
    const int iRow = page.GetManagedList().FindItemByData(static_cast<std::uintptr_t>(iLab));
    EXPECT_EQ(page.GetManagedList().GetItemText(iRow, MGR_COL_MODEL), QStringLiteral("VT-TR20X"));
    // The button again hides and empties the box.
    pBox->SetText(QStringLiteral("lab"));
    page.Click(CDialogDeviceManager::kIdFilterMgrBtn);
    EXPECT_FALSE(pBox->IsWindowVisible());
    EXPECT_EQ(pBox->GetText(), QString());
    // Hiding the box clears its text but leaves the rows in the order the last filter left them.
    EXPECT_EQ(page.ManagedRowIds(), (std::vector<int>{iLab, iHall, iHallB}));
    (void)iGone;
}

// Status rounds, online updates and renames find a camera's row by its id. Rows move under them:
// sorting, filtering, deleting and adding rows between two rounds must not send an update to the
// row the camera had before.
TEST_F(DmFixture, RowUpdatesFollowRowsThatMoved)
{
    // A named change to the row order, and the function that makes that change on a given page and
    // filter box.
    struct SCase {
        const char* pszChange;
        std::function<void(CTestDeviceManager&, CEditBase&)> fnChange;
    };
    const std::vector<SCase> cases = {
        {"sort descending", [](CTestDeviceManager& page, CEditBase&) {
             // Each SortList call on the name column flips the shared toggle. The call is repeated
             // until "cam 5" tops the list, so the case always ends with the descending order.
             do {
                 page.SortList(CDialogDeviceManager::kIdListMgr, MGR_COL_NAME);
             } while (page.GetManagedList().GetItemText(0, MGR_COL_NAME) != QStringLiteral("cam 5"));
         }},
        {"filter hides and shows again", [](CTestDeviceManager&, CEditBase& box) {
             box.SetText(QStringLiteral("cam 2"));
             box.SetText(QString());
         }},
        {"delete the first row", [](CTestDeviceManager& page, CEditBase&) {
             page.GetManagedList().SetItemSelected(0, true);
             page.Click(CDialogDeviceManager::kIdDelete);
         }},
    };
    // One status per camera, by index. After the change, each row must show the status of its own
    // camera.
    const int aiStatus[] = {CONNECTED, ERR_ACCOUNT_FAILED, ERR_DEVICE_REFUSE, ERR_CONNECT_FAILED, KVSDK_ERROR_CONN_BROKEN};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszChange);
        // Reset so that every case starts from the same sort toggle.
        SharedListSortToggle().Reset();
        CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
        std::vector<int> vecIds;
        for (int i = 0; i < 5; ++i)
            vecIds.push_back(AddCsvCamera(("cam " + std::to_string(i + 1)).c_str(), ("10.0.0." + std::to_string(i + 1)).c_str()));
        page.Click(CDialogDeviceManager::kIdFilterMgrBtn);
        auto* pBox = dynamic_cast<CEditBase*>(page.GetDlgItem(CDialogDeviceManager::kIdFilterMgr));
        ASSERT_NE(pBox, nullptr);
        // A first round, so every row has been looked up once before the change.
        for (int iId : vecIds)
            page.OnRowStatusChanged(iId, NOT_CONNECTED);
        c.fnChange(page, *pBox);
        for (size_t i = 0; i < vecIds.size(); ++i) {
            // The status is set in the camera table only where a record is still found. The row
            // update is sent for every id, the deleted one included.
            if (page.GetCameras().FindCamera(vecIds[i]))
                page.GetCameras().SetStatus(vecIds[i], aiStatus[i]);
            page.OnRowStatusChanged(vecIds[i], aiStatus[i]);
        }
        CSkinListCtrl& list = page.GetManagedList();
        // Four or five rows remain, depending on whether the case deletes one.
        ASSERT_GE(list.GetItemCount(), 4);
        for (int iRow = 0; iRow < list.GetItemCount(); ++iRow) {
            // Each row's item data is its camera id, which leads back to the camera's index and so
            // to the status and address expected in that row.
            const int iId = static_cast<int>(list.GetItemData(iRow));
            const size_t iCamera = size_t(std::find(vecIds.begin(), vecIds.end(), iId) - vecIds.begin());
            ASSERT_LT(iCamera, vecIds.size());
            EXPECT_EQ(list.GetItemText(iRow, MGR_COL_STATUS), page.StatusText(aiStatus[iCamera])) << "row " << iRow;
            EXPECT_EQ(list.GetItemText(iRow, MGR_COL_IP), QString::fromStdString("10.0.0." + std::to_string(iCamera + 1)));
        }
        ClosePage();
        // The list file is removed so the next case starts with no cameras.
        std::filesystem::remove(ListPath());
    }
}

TEST_F(DmFixture, HeaderClicksSortBothListsWithOneSwitch)
{
    // The toggle is shared between both lists and outlives a page, so it is reset before the first
    // click.
    SharedListSortToggle().Reset();
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    const int iB = AddCsvCamera("b", "10.0.0.1");
    const int iBig = AddCsvCamera("B", "10.0.0.2");
    const int iA = AddCsvCamera("a", "10.0.0.3");

    ClickHeader(page.GetManagedList(), MGR_COL_NAME);   // ascending, code unit by code unit
    // Comparing code units puts "B" (0x42) before "a" (0x61) and "a" before "b", hence the order
    // B, a, b.
    EXPECT_EQ(page.ManagedRowIds(), (std::vector<int>{iBig, iA, iB}));
    EXPECT_EQ(Column(MGR_COL_INDEX), (std::vector<QString>{"001", "002", "003"}));
    EXPECT_EQ(page.GetCameras().ShownRows(), (std::vector<int>{iBig, iA, iB}));
    ClickHeader(page.GetManagedList(), MGR_COL_NAME);   // descending
    EXPECT_EQ(page.ManagedRowIds(), (std::vector<int>{iB, iA, iBig}));

    // The online list's header flips the same switch: the managed list's next click is descending.
    page.SortList(CDialogDeviceManager::kIdListFind, 1);
    EXPECT_TRUE(SharedListSortToggle().IsAscending());
    ClickHeader(page.GetManagedList(), MGR_COL_IP);
    EXPECT_EQ(page.ManagedRowIds(), (std::vector<int>{iA, iBig, iB}));
    // Reset so that later tests start with the toggle in its initial state.
    SharedListSortToggle().Reset();
}

TEST_F(DmFixture, StatusTextsCountsAndHeadersInBothLanguages)
{
    struct SText {
        int iStatus;
        const char* pszEn;
        const char* pszCn;
    };
    // Status 0 shows the same text as CONNECTED. ERR_UNKNOWN and any other unlisted code, such as
    // 7, fall back to "disconnect".
    const SText texts[] = {
        {0, "connected", "已连接"},
        {CONNECTED, "connected", "已连接"},
        {NOT_CONNECTED, "disconnect", "未连接"},
        {ERR_CONNECT_FAILED, "Connection failed", "连接失败"},
        {ERR_ACCOUNT_FAILED, "Authentication failure", "密码错误"},
        {ERR_DEVICE_REFUSE, "Device refusal", "设备拒绝"},
        {KVSDK_ERROR_CONN_BROKEN, "Connection broken", "发生断线"},
        {ERR_UNKNOWN, "disconnect", "未连接"},
        {7, "disconnect", "未连接"},
    };
    for (const int iLanguage : {kLanguageEnglish, kLanguageChinese}) {
        SCOPED_TRACE(iLanguage);
        const bool bCn = iLanguage == kLanguageChinese;
        CTestDeviceManager& page = MakePage(iLanguage, kNoRounds);
        for (const SText& t : texts) {
            // One new camera is added per status, so the page ends with nine rows.
            const int iId = AddCsvCamera("cam", "10.0.0.1");
            page.GetCameras().SetStatus(iId, t.iStatus);
            page.OnRowStatusChanged(iId, t.iStatus);
            EXPECT_EQ(RowStatus(iId), QString::fromUtf8(bCn ? t.pszCn : t.pszEn)) << t.iStatus;
            // The row's data keeps the raw code even where the text falls back to "disconnect".
            EXPECT_EQ(page.FindRowData(iId)->m_iStatus, t.iStatus);
        }
        page.UpdateCounts();
        // Nine cameras are managed and two are online, matching the two statuses that show as
        // "connected".
        EXPECT_EQ(page.GetCountText(CDialogDeviceManager::kIdCountMgr), QString::fromUtf8(bCn ? "管理:9" : "Mgr:9"));
        EXPECT_EQ(page.GetCountText(CDialogDeviceManager::kIdCountOnline), QString::fromUtf8(bCn ? "在线:2" : "Online:2"));
        EXPECT_EQ(page.GetCountText(CDialogDeviceManager::kIdCountSearch), QString::fromUtf8(bCn ? "搜索:0" : "Search:0"));
        // Hidden rows are not counted.
        auto* pBox = dynamic_cast<CEditBase*>(page.GetDlgItem(CDialogDeviceManager::kIdFilterMgr));
        // A filter that matches nothing hides every row, and hidden rows drop out of the managed
        // count.
        pBox->SetText(QStringLiteral("nothing"));
        page.UpdateCounts();
        EXPECT_EQ(page.GetCountText(CDialogDeviceManager::kIdCountMgr), QString::fromUtf8(bCn ? "管理:0" : "Mgr:0"));
        EXPECT_EQ(page.GetManagedList().GetColumnText(MGR_COL_NAME), QString::fromUtf8(bCn ? "设备名称" : "Nickname"));
        EXPECT_EQ(page.GetManagedList().GetColumnText(MGR_COL_STATUS),
                  QString::fromUtf8(bCn ? "连接状态" : "ConnectStatus"));
        EXPECT_EQ(page.GetManagedList().GetColumnText(MGR_COL_INDEX), QString::fromUtf8(bCn ? "序号" : "No."));
        ClosePage();
        // The list file is removed so the next language starts with no cameras.
        std::filesystem::remove(ListPath());
    }
}

TEST_F(DmFixture, ButtonsFollowTheSelection)
{
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    // The second address's login fails with -5, so one camera is online and one is not. The third
    // camera is added from a CSV line, without a login.
    SetLoginResult("127.0.0.3", -5);
    const int iOnline = page._add_camera_to_system_by_ip("", "127.0.0.2", 3478, "admin", "admin");
    const int iOffline = page._add_camera_to_system_by_ip("", "127.0.0.3", 3478, "admin", "admin");
    AddCsvCamera("c", "127.0.0.4");
    auto enabled = [&page](unsigned nID) { return page.GetDlgItem(nID)->IsWindowEnabled(); };
    const unsigned kModify = CDialogDeviceManager::kIdModify;
    const unsigned kDelete = CDialogDeviceManager::kIdDelete;
    const unsigned kRemote = CDialogDeviceManager::kIdRemote;
    // With no row selected, the three row buttons are all disabled.
    EXPECT_FALSE(enabled(kModify) || enabled(kDelete) || enabled(kRemote));

    // One selected row enables all three buttons. Adding a second row with Ctrl leaves only delete
    // enabled, since delete works on several rows.
    ClickRow(page.GetManagedList(), 0);
    EXPECT_TRUE(enabled(kModify) && enabled(kDelete) && enabled(kRemote));
    ClickRow(page.GetManagedList(), 2, Qt::ControlModifier);
    EXPECT_FALSE(enabled(kModify));
    EXPECT_TRUE(enabled(kDelete));
    EXPECT_FALSE(enabled(kRemote));
    // A key release in the list updates them too.
    page.GetManagedList().SelectNone();
    // After the selection is cleared, a Shift key click in the tree gives the list a key release,
    // which refreshes the buttons.
    QTest::keyClick(TreeOf(page.GetManagedList()), Qt::Key_Shift);
    EXPECT_FALSE(enabled(kModify) || enabled(kDelete) || enabled(kRemote));

    // The online list waits for the LAN search.
    for (unsigned nID : {CDialogDeviceManager::kIdAddToSystem, CDialogDeviceManager::kIdModifyNet,
                         CDialogDeviceManager::kIdRefresh, CDialogDeviceManager::kIdSearch,
                         CDialogDeviceManager::kIdListFind})
        EXPECT_FALSE(enabled(nID)) << nID;

    // Remote settings only for a camera whose main session holds a confirmed login.
    page.GetManagedList().SetItemSelected(1, true);
    page.Click(kRemote);
    EXPECT_NE(LogText().find("OnBtnRemoteSettings camera " + std::to_string(iOffline) + " has no valid login"),
              std::string::npos);
    page.GetManagedList().SelectNone();
    page.GetManagedList().SetItemSelected(0, true);
    page.Click(kRemote);
    EXPECT_NE(LogText().find("OnBtnRemoteSettings camera " + std::to_string(iOnline) + ": the remote settings"),
              std::string::npos);
}

// The brightest colour channel a control paints: enabled captions and headings are drawn at 0xC6 and
// above, everything of a disabled control (faces, glyphs, texts) well below.
int BrightestLevel(CWnd& wnd)
{
    // grab renders the control as it paints now. The loop then keeps the largest red, green or
    // blue value over all its pixels.
    const QImage image = wnd.GetWidget()->grab().toImage();
    int iMax = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            iMax = std::max({iMax, qRed(rgb), qGreen(rgb), qBlue(rgb)});
        }
    return iMax;
}

TEST_F(DmFixture, LanSearchControlsAreDisabledAndLookIt)
{
#ifndef VANTREL_SKIN_ART_DIR
    // Skipped when VANTREL_SKIN_ART_DIR is not defined at build time.
    GTEST_SKIP() << "the skin art is not built in this tree";
#else
    // The dividing level between enabled painting, at 0xC6 and above, and disabled painting.
    constexpr int kBrightest = 160;
    for (int iLanguage : {kLanguageChinese, kLanguageEnglish}) {
        SCOPED_TRACE(iLanguage);
        CTestDeviceManager& page = MakePage(iLanguage, kNoRounds);
        // Counts are updated so the count labels have text to paint.
        page.UpdateCounts();
        // Their enabled neighbours of the managed list show what the measure sees.
        for (unsigned nID : {CDialogDeviceManager::kIdAdd, CDialogDeviceManager::kIdFilterMgrBtn,
                             CDialogDeviceManager::kIdListMgr, CDialogDeviceManager::kIdCountMgr})
            EXPECT_GT(BrightestLevel(*page.GetDlgItem(nID)), kBrightest) << nID;
        // Each control of the LAN search must be disabled and still visible, and painted no
        // brighter than kBrightest.
        for (unsigned nID : {CDialogDeviceManager::kIdAddToSystem, CDialogDeviceManager::kIdModifyNet,
                             CDialogDeviceManager::kIdRefresh, CDialogDeviceManager::kIdSearch,
                             CDialogDeviceManager::kIdFilterFindBtn, CDialogDeviceManager::kIdListFind,
                             CDialogDeviceManager::kIdCountSearch}) {
            CWnd* pWnd = page.GetDlgItem(nID);
            ASSERT_NE(pWnd, nullptr) << nID;
            EXPECT_FALSE(pWnd->IsWindowEnabled()) << nID;
            EXPECT_TRUE(pWnd->IsWindowVisible()) << nID;
            EXPECT_LE(BrightestLevel(*pWnd), kBrightest) << nID;
            // Image buttons show a disabled frame of their own, not the normal one.
            if (auto* pButton = dynamic_cast<CImageButton*>(pWnd)) {
                EXPECT_EQ(pButton->GetFrameIndex(), 3) << nID;
            }
        }
        // The online list's filter box is disabled too; it is checked without the brightness
        // measure.
        EXPECT_FALSE(page.GetDlgItem(CDialogDeviceManager::kIdFilterFind)->IsWindowEnabled());
        // The batch upgrade in the same row does not wait for the search.
        EXPECT_TRUE(page.GetDlgItem(CDialogDeviceManager::kIdUpgrade)->IsWindowEnabled());
        ClosePage();
    }
#endif
}

TEST_F(DmFixture, NetworkAndNameChangesUpdateTheRow)
{
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    // Added by address with the default scripted login, so the row starts as "connected".
    const int iId = page._add_camera_to_system_by_ip("", "127.0.0.2", 3478, "admin", "admin");
    ASSERT_EQ(RowStatus(iId), QStringLiteral("connected"));
    Device* pDevice = page.GetCameras().FindDevice(iId);

    // Notification 5: new address and port; the sessions log in again; the row shows "disconnect"
    // while its status byte stays.
    CameraInfo changed = CopyCameraInfo(*page.GetCameras().FindCamera(iId));
    SetCameraText(changed.szIp, "127.0.0.20");
    changed.wPort = 5000;
    // The notification carries a pointer to the changed copy, and the page takes the new address
    // and port from it.
    GetNotifyManager()->Notify(N__CAMERA_NETINFO_CHANGED, reinterpret_cast<NotifyParam>(&changed));
    EXPECT_EQ(RowStatus(iId), QStringLiteral("disconnect"));
    // The row shows "disconnect" while the camera table still holds CONNECTED.
    EXPECT_EQ(page.GetCameras().GetStatus(iId), CONNECTED);
    const CameraInfo stored = CopyCameraInfo(*page.GetCameras().FindCamera(iId));
    EXPECT_EQ(CameraText(stored.szIp), "127.0.0.20");
    EXPECT_EQ(stored.wPort, 5000);
    // Both sessions were logged out for the new address, which leaves LOGIN_ERROR_LOGOUT_REQUESTED
    // as their last login error.
    EXPECT_EQ(pDevice->GetSession(STREAM_1)->getLastLoginError(), LOGIN_ERROR_LOGOUT_REQUESTED);
    EXPECT_EQ(pDevice->GetSession(STREAM_2)->getLastLoginError(), LOGIN_ERROR_LOGOUT_REQUESTED);
    // The new address reaches both the list file and the address column.
    EXPECT_EQ(CameraText(FileRecords().at(0).szIp), "127.0.0.20");
    EXPECT_EQ(Column(MGR_COL_IP), (std::vector<QString>{"127.0.0.20"}));

    // A port outside the rule's range stores 3478.
    changed.wPort = 60000;
    // Called directly, update_mgr_device_list returns 0 and stores 3478 in place of 60000, whereas
    // 5000 above was kept as given.
    EXPECT_EQ(page.update_mgr_device_list(iId, &changed, true), 0);
    EXPECT_EQ(CopyCameraInfo(*page.GetCameras().FindCamera(iId)).wPort, 3478);

    // Notification 6: the name only.
    SetCameraText(changed.szName, "Renamed");
    GetNotifyManager()->Notify(N__CAMERA_NAME_CHANGED, reinterpret_cast<NotifyParam>(&changed));
    EXPECT_EQ(Column(MGR_COL_NAME), (std::vector<QString>{"Renamed"}));

    // Refusals.
    EXPECT_EQ(page.update_mgr_device_list(iId, nullptr, false), 1);
    EXPECT_EQ(page.update_mgr_device_list(4242, &changed, false), 2);
    auto* pBox = dynamic_cast<CEditBase*>(page.GetDlgItem(CDialogDeviceManager::kIdFilterMgr));
    pBox->SetText(QStringLiteral("nothing matches"));
    EXPECT_EQ(page.update_mgr_device_list(iId, &changed, false), 3);
}

TEST_F(DmFixture, WorkFromOtherThreadsIsAppliedOnTheUserInterfaceThread)
{
    CRecordingSink sink({CLOSE_WND_BY_SESSION_ID});
    CTestDeviceManager& page = MakePage(kLanguageEnglish, kNoRounds);
    const int iId = page._add_camera_to_system_by_ip("", "127.0.0.2", 3478, "admin", "admin");
    ASSERT_EQ(RowStatus(iId), QStringLiteral("connected"));

    // Posted work runs later, on the user-interface thread.
    std::atomic<int> iRan{0};
    std::atomic<bool> bOnUi{false};
    std::thread worker([&] {
        page.PostToUi([&] {
            bOnUi = IsUiThread();
            page.OnRowStatusChanged(iId, ERR_DEVICE_REFUSE);
            ++iRan;
        });
    });
    worker.join();
    // Right after join the posted work has not run, because PostToUi only queues it.
    EXPECT_EQ(iRan.load(), 0);
    // The work runs once the user-interface thread handles its queued events, which happens while
    // WaitFor polls.
    ASSERT_TRUE(WaitFor([&] { return iRan.load() == 1; }));
    EXPECT_TRUE(bOnUi.load());
    EXPECT_EQ(RowStatus(iId), QStringLiteral("Device refusal"));

    // A broken login reported on a library thread: the row changes only once the user-interface
    // thread has handled the posted message, which also closes the session's video.
    page.OnRowStatusChanged(iId, CONNECTED);
    CameraSession* pMain = page.GetCameras().FindDevice(iId)->GetSession(STREAM_1);
    // DisConnect receives the main session's login id, which identifies the camera to it.
    const int lLogin = pMain->getLoginId();
    std::thread library([&] { page.DisConnect(lLogin, "127.0.0.2", 3478); });
    library.join();
    // Right after DisConnect returns, the camera table already holds KVSDK_ERROR_CONN_BROKEN while
    // the row still shows "connected".
    EXPECT_EQ(RowStatus(iId), QStringLiteral("connected"));
    EXPECT_EQ(page.GetCameras().GetStatus(iId), KVSDK_ERROR_CONN_BROKEN);
    ASSERT_TRUE(WaitFor([&] { return RowStatus(iId) == "Connection broken"; }));
    // Exactly one CLOSE_WND_BY_SESSION_ID is sent, on the user-interface thread, with the main
    // session as its parameter.
    ASSERT_EQ(sink.Of(CLOSE_WND_BY_SESSION_ID).size(), 1u);
    EXPECT_TRUE(sink.Of(CLOSE_WND_BY_SESSION_ID)[0].m_bUiThread);
    EXPECT_EQ(sink.Of(CLOSE_WND_BY_SESSION_ID)[0].m_param, reinterpret_cast<NotifyParam>(pMain));

    // An unknown login changes nothing.
    std::thread other([&] { page.DisConnect(9999, "127.0.0.9", 3478); });
    other.join();
    // Pump(50) lets any posted message be handled before checking that none arrived.
    Pump(50);
    EXPECT_EQ(sink.Of(CLOSE_WND_BY_SESSION_ID).size(), 1u);
}

TEST_F(DmFixture, MonitorRoundsShowStatusesAndAnnounceOnTheUserInterfaceThread)
{
    // Logins to this address fail with -16, which shows "Authentication failure" and announces
    // nothing.
    SetLoginResult("127.0.0.2", -16);
    CRecordingSink sink({N__CAMERA_NEW_ONLINE});
    CTestDeviceManager& page = MakePage();
    const int iId = AddCsvCamera("A", "127.0.0.2");
    ASSERT_TRUE(WaitFor([&] { return RowStatus(iId) == "Authentication failure"; }));
    EXPECT_TRUE(sink.Received().empty());

    // The login now succeeds. A later monitor round logs in, shows "connected", fills the serial
    // and announces the camera once, on the user-interface thread.
    SetLoginResult("127.0.0.2", 555);
    m_lib.SetOutputText("SDK_GetCameraSN", "SN-42");
    ASSERT_TRUE(WaitFor([&] { return RowStatus(iId) == "connected"; }));
    ASSERT_TRUE(WaitFor([&] { return !sink.Received().empty(); }));
    EXPECT_TRUE(sink.Received()[0].m_bUiThread);
    EXPECT_EQ(sink.Received()[0].m_camera.lAppCamID, iId);
    const int iRow = page.GetManagedList().FindItemByData(static_cast<std::uintptr_t>(iId));
    EXPECT_EQ(page.GetManagedList().GetItemText(iRow, MGR_COL_SERIAL), QStringLiteral("SN-42"));
    page.UpdateCounts();
    // With one connected camera, the online count reads 1.
    EXPECT_EQ(page.GetCountText(CDialogDeviceManager::kIdCountOnline), QStringLiteral("Online:1"));
}

TEST_F(DmFixture, ClosingAtOnceStillEndsTheMonitor)
{
    // Closed within the first 100 ms, before the list is loaded, and during a slow login.
    MakePage(kLanguageEnglish, CDeviceMonitor::SPeriods{50, 50, 200}, false);
    ClosePage();
    // The list file is emptied and then rewritten with one camera, so the next page has a login to
    // start.
    CTempFolder::Write(ListPath(), std::string());
    CCameraListFile(m_dir.Path()).Rewrite({Record(1002, "slow", "127.0.0.2")});
    // Each login takes 300, so the close below falls while the monitor is inside a login.
    m_lib.SetDelay("SDK_LoginCamera", 300);
    MakePage();
    // Waits until the monitor has started a login before closing the page.
    ASSERT_TRUE(WaitFor([this] { return m_lib.CountCalls("SDK_LoginCamera") > 0; }));
    ClosePage();
    // Reaching this line means both closes returned.
    SUCCEED();
}
