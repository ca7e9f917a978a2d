// Opening and closing streams from the device list: the menu's toggle frees a window and opens the
// stream again where the grid's rules say, a double-click on a playing camera only moves the focus,
// every refusal has its code and leaves the grid consistent, and the list control's mouse events
// (left, double, right click, wheel) reach the dialog as the row messages. A camera that loses its
// connection or is deleted leaves no session in the full-screen window.
#include "DevListFixture.h"

#include "preview/VideoFullScreen.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

using DevStreams = DevListFixture;

TEST_F(DevStreams, ToggleStopsAndReopensWhereTheGridSays)
{
    for (int i = 0; i < 5; ++i)
        Announce(i);
    ASSERT_EQ(DoubleClick(RowOf(0)), CDlgMainPreviewDeviceList::kClickOk);
    ASSERT_EQ(DoubleClick(RowOf(1)), CDlgMainPreviewDeviceList::kClickOk);
    CameraSession* pMain0 = Cam(0).Session(STREAM_1);
    ASSERT_EQ(CellOf(pMain0), 0);
    QString strFile = "/tmp/devlist-toggle.mp4";
    ASSERT_EQ(pMain0->SaveRealVideo(true, strFile), 0);

    // Checked item: the stream stops (its recording first) and its window is free.
    m_lib.ClearCalls();
    m_pRec->Clear();
    ChooseStream(0, 0);
    EXPECT_EQ(pMain0->getStreamStatus(), STATUS_NO_STREAM);
    EXPECT_EQ(Cam(0).pDevice->getStatus().iStreamArr[0], STATUS_NO_STREAM);
    EXPECT_TRUE(Grid().GetCell(0)->IsReady());
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).front().param, 0);
    ASSERT_EQ(m_lib.CountCalls("SDK_StopRecordMP4"), 1);
    EXPECT_LT(FirstSeq("SDK_StopRecordMP4"), FirstSeq("SDK_StopRealPlay"));
    int iSaving = 1;
    pMain0->isSavingVideo(iSaving);
    EXPECT_EQ(iSaving, 0);
    ExpectConsistent();

    // Chosen again: it opens in the first free window.
    ChooseStream(0, 0);
    EXPECT_EQ(CellOf(pMain0), 0);
    EXPECT_EQ(Cam(0).pDevice->getStatus().iStreamArr[0], STATUS_PUSH_STREAM);
    ExpectConsistent();

    // Every window busy: a new stream replaces the next in turn (window 0), stopping its stream.
    ASSERT_EQ(DoubleClick(RowOf(2)), CDlgMainPreviewDeviceList::kClickOk);
    ASSERT_EQ(DoubleClick(RowOf(3)), CDlgMainPreviewDeviceList::kClickOk);
    ChooseStream(4, 1);
    CameraSession* pSub4 = Cam(4).Session(STREAM_2);
    EXPECT_EQ(CellOf(pSub4), 0);
    EXPECT_EQ(pMain0->getStreamStatus(), STATUS_NO_STREAM);
    EXPECT_EQ(Cam(0).pDevice->getStatus().iStreamArr[0], STATUS_NO_STREAM);
    ExpectConsistent();

    ChooseStream(4, 1);
    EXPECT_EQ(pSub4->getStreamStatus(), STATUS_NO_STREAM);
    EXPECT_TRUE(Grid().GetCell(0)->IsReady());
    EXPECT_EQ(Map().Size(), 3);
    ExpectConsistent();
}

TEST_F(DevStreams, DoubleClickOnAPlayingCameraOnlyMovesTheFocus)
{
    Announce(0);
    Announce(1);
    ASSERT_EQ(DoubleClick(0), CDlgMainPreviewDeviceList::kClickOk);
    ASSERT_EQ(DoubleClick(1), CDlgMainPreviewDeviceList::kClickOk);
    ASSERT_EQ(Grid().GetFocusIndex(), 1);
    const int iPlays = m_lib.CountCalls("SDK_RealPlay");
    CNoteRecorder focus({UPDATE_FOCUS_WND});

    EXPECT_EQ(DoubleClick(0), CDlgMainPreviewDeviceList::kClickOk);
    EXPECT_EQ(m_lib.CountCalls("SDK_RealPlay"), iPlays);
    EXPECT_EQ(Map().Size(), 2);
    EXPECT_EQ(Grid().GetFocusIndex(), 0);
    ASSERT_EQ(focus.Of(UPDATE_FOCUS_WND).size(), 1u);
    EXPECT_EQ(focus.Of(UPDATE_FOCUS_WND).front().param, AppId(0));
    EXPECT_EQ(List().Start_main_stream(), CDlgMainPreviewDeviceList::kStartPlaying);

    // A single click only moves the focus too.
    EXPECT_EQ(LeftUp(1), CDlgMainPreviewDeviceList::kClickOk);
    EXPECT_EQ(Grid().GetFocusIndex(), 1);
    ExpectConsistent();
}

TEST_F(DevStreams, LostConnectionAndDeletionLeaveNoSessionInTheFullScreenWindow)
{
    Announce(0);
    ASSERT_EQ(DoubleClick(0), CDlgMainPreviewDeviceList::kClickOk);
    CameraSession* pMain = Cam(0).Session(STREAM_1);
    Grid().SetWindowFocus(CellOf(pMain), true);
    GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN, 0);
    ASSERT_EQ(Grid().GetFullScreen()->GetSession(), pMain);

    // The connection is lost: the full-screen window lets go before the cell closes.
    GetNotifyManager()->Notify(CLOSE_WND_BY_SESSION_ID, reinterpret_cast<NotifyParam>(pMain));
    EXPECT_EQ(Grid().GetFullScreen()->GetSession(), nullptr);
    EXPECT_EQ(CellOf(pMain), -1);
    EXPECT_EQ(Cam(0).pDevice->getStatus().iStreamArr[0], STATUS_NO_STREAM);

    // Opened and shown full screen again, then deleted: nothing of it stays behind.
    ASSERT_EQ(DoubleClick(0), CDlgMainPreviewDeviceList::kClickOk);
    Grid().SetWindowFocus(CellOf(pMain), true);
    GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN, 0);
    ASSERT_EQ(Grid().GetFullScreen()->GetSession(), pMain);
    Delete(0);
    Cam(0).pDevice.reset();
    EXPECT_EQ(Grid().GetFullScreen()->GetSession(), nullptr);
    Grid().GetFullScreen()->Dispatch(WM_KEYDOWN, VK_ESCAPE, 0);
    Grid().SendMessage(WM_TIMER, CVideoWnds::kTimerStatus, 0);
    EXPECT_EQ(Rows().GetItemCount(), 0);
    ExpectConsistent();
}

TEST_F(DevStreams, RefusalsAndTheirCodes)
{
    using L = CDlgMainPreviewDeviceList;
    // Nothing selected yet.
    EXPECT_EQ(List().Start_main_stream(), L::kStartNoMember);
    EXPECT_EQ(List()._pull_stream(1), L::kPullNoMember);
    for (int n : {0, 11, -3})
        EXPECT_EQ(List()._pull_stream(n), L::kPullBadIndex) << n;
    EXPECT_EQ(LeftUp(-1), L::kClickIgnored);
    EXPECT_EQ(DoubleClick(-1), L::kClickIgnored);
    EXPECT_EQ(DoubleClick(0), L::kClickNoCamera);

    Announce(0);
    ASSERT_EQ(LeftUp(0), L::kClickOk);
    EXPECT_EQ(List()._pull_stream(5), L::kPullNoSession) << "the camera has four streams";
    EXPECT_EQ(List().stop_stream(nullptr, 1), L::kStopNoMember);
    for (int n : {0, 5, 6})
        EXPECT_EQ(List().stop_stream(&Cam(0).info, n), L::kStopNoMember) << n;
    EXPECT_EQ(List().stop_stream(&Cam(0).info, 1), L::kStopNotPlaying);

    // Failed starts give their window back.
    m_lib.QueueResult("SDK_RealPlay", 0);
    EXPECT_EQ(List().Start_main_stream(), L::kStartPullFailed);
    m_lib.QueueResult("SDK_RealPlay", 0);
    EXPECT_EQ(List()._pull_stream(2), L::kPullFailed);
    EXPECT_EQ(Grid().GetUsedCount(), 0);
    ExpectConsistent();
    EXPECT_EQ(List().Start_main_stream(), L::kStartOk);
    EXPECT_EQ(CellOf(Cam(0).Session(STREAM_1)), 0);
    EXPECT_EQ(List().stop_stream(&Cam(0).info, 1), L::kStopOk);
    ExpectConsistent();

    // The camera map.
    CameraInfo noIds{};
    EXPECT_EQ(List().addCamera2Map(nullptr), 1);
    EXPECT_EQ(List().addCamera2Map(&noIds), 1);
    noIds.lCameraID = 5;
    EXPECT_EQ(List().addCamera2Map(&noIds), 1) << "app camera id 0";
    EXPECT_EQ(List().delCameraInMapByListIndex(0), 2);
    EXPECT_EQ(List().delCameraInMapByListIndex(424242), 0);
    EXPECT_EQ(List().GetCameraMap().size(), 1u);

    // Partners are set once.
    CVideoWnds otherGrid;
    EXPECT_EQ(List().SetVideoWnds(nullptr), 1);
    EXPECT_EQ(List().SetVideoWnds(&otherGrid), 2);
    EXPECT_EQ(List().SetVideoWnds(&Grid()), 0);
    EXPECT_EQ(List().SetMainPreview(nullptr), 1);
}

TEST_F(DevStreams, NoWindowToBeHad)
{
    // A second list whose grid has no windows.
    CVideoWnds bare;
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, 0, QRect(0, 0, 214, 300), WS_POPUP));
    CTestDeviceList list;
    ASSERT_TRUE(list.Create(&host));
    ASSERT_EQ(list.SetVideoWnds(&bare), 0);
    ASSERT_EQ(list.SetMainPreview(m_pPreview.get()), 0);
    Announce(0);
    ASSERT_EQ(list.SendMessage(WM_EXLIST_LBUTTONUP, 0, 0), CDlgMainPreviewDeviceList::kClickOk);
    EXPECT_EQ(list.Start_main_stream(), CDlgMainPreviewDeviceList::kStartNoWnd);
    EXPECT_EQ(list._pull_stream(2), CDlgMainPreviewDeviceList::kPullNoWnd);
    EXPECT_EQ(m_lib.CountCalls("SDK_RealPlay"), 0);
    list.DestroyWindow();
}

QAbstractScrollArea* View(CListCtrl& list)
{
    return dynamic_cast<QAbstractScrollArea*>(list.GetWidget());
}

// The point of a cell in the view's viewport.
QPoint CellPoint(CListCtrl& list, int iRow)
{
    const QRect rc = list.GetSubItemRect(iRow, 1);
    return View(list)->viewport()->mapFrom(View(list), rc.center());
}

TEST_F(DevStreams, MouseOnTheRowsReachesTheDialog)
{
    for (int i = 0; i < 3; ++i)
        Announce(i);
    QWidget* pViewport = View(Rows())->viewport();
    const QPoint pt = CellPoint(Rows(), 1);
    CNoteRecorder focus({UPDATE_FOCUS_WND});

    QTest::mouseClick(pViewport, Qt::LeftButton, {}, pt);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(List().GetSelectedCamera(), &Cam(1).info);
    ASSERT_FALSE(focus.Of(UPDATE_FOCUS_WND).empty());
    EXPECT_EQ(focus.Of(UPDATE_FOCUS_WND).back().param, AppId(1));

    QTest::mouseDClick(pViewport, Qt::LeftButton, {}, pt);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(CellOf(Cam(1).Session(STREAM_1)), 0);

    QTest::mouseClick(pViewport, Qt::RightButton, {}, pt);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(List().m_iMenusShown, 1);
    const QPoint ptList = pViewport->mapTo(View(Rows()), pt);
    EXPECT_EQ(List().m_ptMenu, List().GetWindowRect().topLeft() + ptList + QPoint(0, 24));
    EXPECT_TRUE(List().GetStreamMenu().at(0).bChecked);

    // Below the last row: no row, no message.
    const QPoint ptEmpty(pt.x(), pViewport->height() - 3);
    ASSERT_LT(Rows().HitTest(pViewport->mapTo(View(Rows()), ptEmpty)), 0);
    QTest::mouseClick(pViewport, Qt::RightButton, {}, ptEmpty);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(List().m_iMenusShown, 1);
    ExpectConsistent();
}

void Wheel(QWidget* pViewport, int iDelta)
{
    const QPointF pos(20, 20);
    QWheelEvent ev(pos, pViewport->mapToGlobal(pos), QPoint(), QPoint(0, iDelta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(pViewport, &ev);
}

TEST_F(DevStreams, WheelIsSwallowedWhereTheParentTakesIt)
{
    for (int i = 0; i < 30; ++i) {
        STestCamera& cam = NewCamera();
        GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, reinterpret_cast<NotifyParam>(&cam.info));
    }
    QScrollBar* pBar = View(Rows())->verticalScrollBar();
    PumpUntil([&] { return pBar->maximum() > 0; }, 2000);
    ASSERT_GT(pBar->maximum(), 0) << "the rows must need scrolling";
    Wheel(View(Rows())->viewport(), -120);
    EXPECT_EQ(pBar->value(), 0);

    // Under a parent that leaves the wheel alone the same list scrolls.
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, 0, QRect(0, 0, 211, 200), WS_POPUP));
    CExListCtrl plain;
    ASSERT_TRUE(plain.Create(&host, 1, QRect(0, 0, 211, 200)));
    plain.InsertColumn(0, QString(), 200);
    for (int i = 0; i < 40; ++i)
        plain.InsertItem(i, QString::number(i));
    host.ShowWindow(SW_SHOW);
    PumpUntil([&] { return View(plain)->verticalScrollBar()->maximum() > 0; }, 2000);
    ASSERT_GT(View(plain)->verticalScrollBar()->maximum(), 0);
    Wheel(View(plain)->viewport(), -120);
    EXPECT_GT(View(plain)->verticalScrollBar()->value(), 0);

    // The skinned bar comes with its three pictures and goes without them.
    QImage img(12, 12, QImage::Format_RGB32);
    img.fill(Qt::gray);
    plain.SetScrollBarImages(img, img, img);
    EXPECT_TRUE(plain.HasSkinnedScrollBar());
    EXPECT_FALSE(plain.GetWidget()->grab().isNull());
    plain.SetScrollBarImages(img, QImage(), img);
    EXPECT_FALSE(plain.HasSkinnedScrollBar());
    host.DestroyWindow();
}

}  // namespace
