// The grid's rules: which cell a new stream gets (round robin, the user's click, maximised, layout
// switches, failed starts — and the sequences that made the choice recurse without end), focus and
// the notifications that follow it, maximise, full screen and back, closing by notification,
// changing the stream type, keeping streams around tracking parameter editing, a deleted camera,
// and the bounds of every index.
#include "GridFixture.h"

#include "platform/window/MessageQueue.h"
#include "preview/VideoFullScreen.h"

#include <string>
#include <vector>

namespace {

// ---- the choice of a cell: one table of action sequences ----

enum class EAct { Open, OpenFailing, Click, Layout, MaxToggle, ReleasePlaying };

struct SStep {
    EAct eAct;
    int iArg = 0;   // Open / OpenFailing: the cell expected; Click: the cell; Layout: the layout
};

struct SChoiceCase {
    const char* pszName;
    std::vector<SStep> vecSteps;
};

SStep Open(int iCell) { return {EAct::Open, iCell}; }
SStep Click(int iCell) { return {EAct::Click, iCell}; }
SStep Layout(int iLayout) { return {EAct::Layout, iLayout}; }

const SChoiceCase kChoiceCases[] = {
    {"AllBusyRoundRobin", {Open(0), Open(1), Open(2), Open(3), Open(0), Open(1), Open(2), Open(3), Open(0)}},
    {"FreeCellClickedTakesTheNextStream", {Open(0), Click(2), Open(2), Open(1)}},
    {"BusyClickWithAFreeCellClearsTheChoice", {Open(0), Open(1), Click(3), Click(1), Open(2), Open(3)}},
    {"BusyClickWhenAllBusyIsReplacedAndTurnsContinueAfterIt",
     {Open(0), Open(1), Open(2), Open(3), Click(1), Open(1), Open(2), Open(3), Open(0)}},
    // A replace index left at 2 by layout 2 once made layout 1 recurse until the stack ran out.
    {"ReplaceIndexFromQuarterLayoutThenSingle",
     {Open(0), Open(1), Open(2), Open(3), Open(0), Open(1), Layout(1), Open(0), Open(0)}},
    // A free cell clicked in layout 2 once sent the stream into a hidden cell of layout 1.
    {"FreeCellClickedThenSingle", {Click(2), Layout(1), Open(0), Open(0)}},
    {"SingleLayoutAllBusy", {Layout(1), Open(0), Open(0), Click(0), Open(0)}},
    {"ReleaseWithoutAPickChangesNothing",
     {{EAct::ReleasePlaying}, Open(0), {EAct::ReleasePlaying}, Open(1)}},
    {"FailedStartGivesTheCellBack", {{EAct::OpenFailing, -2}, Open(0), {EAct::OpenFailing, -2}, Open(1)}},
    {"LayoutSwitchBackClosesNothing", {Open(0), Open(1), Open(2), Open(3), Layout(1), Layout(2), Open(1), Open(2)}},
    {"MaximisedReplacesTheFocusCell", {Open(0), Open(1), {EAct::MaxToggle}, Open(1), Open(1)}},
    {"MaximiseWithEmptyFocusIsRefused", {{EAct::MaxToggle}, Open(0), Open(1)}},
};

class GridChoice : public GridFixture, public ::testing::WithParamInterface<SChoiceCase> {};

TEST_P(GridChoice, EveryCallReturnsTheExpectedCellAndTheCountsAgree)
{
    int iStep = 0;
    for (const SStep& step : GetParam().vecSteps) {
        SCOPED_TRACE("step " + std::to_string(iStep++));
        switch (step.eAct) {
        case EAct::Open: EXPECT_EQ(OpenNext(), step.iArg); break;
        case EAct::OpenFailing:
            m_lib.QueueResult("SDK_RealPlay", 0);
            EXPECT_EQ(OpenNext(), step.iArg);
            break;
        case EAct::Click: Click(step.iArg); break;
        case EAct::Layout: Grid().SetLayout(step.iArg); break;
        case EAct::MaxToggle: GetNotifyManager()->Notify(N__MAINPREVIEW_WND_MAX_SIZE, 0); break;
        case EAct::ReleasePlaying: Grid().ReleasePlayingWnd(); break;
        }
        ExpectConsistent();
    }
    // Every closed cell stopped its stream: the streams that play are the ones the cells show.
    int iPlaying = 0;
    for (auto& pCam : m_vecCams) {
        for (int s = STREAM_1; s <= STREAM_4; ++s)
            iPlaying += pCam->Session(s)->getStreamStatus() == STATUS_PUSH_STREAM ? 1 : 0;
    }
    EXPECT_EQ(iPlaying, Map().Size());
}

INSTANTIATE_TEST_SUITE_P(Table, GridChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& tp) { return std::string(tp.param.pszName); });

// ---- focus ----

using GridRules = GridFixture;

TEST_F(GridRules, FocusFollowsClicksAndTheDeviceList)
{
    CameraSession* pA = m_vecCams[0]->Session(STREAM_1);
    CameraSession* pB = m_vecCams[1]->Session(STREAM_1);
    ASSERT_EQ(Open(pA), 0);
    ASSERT_EQ(Open(pB), 1);
    m_pRec->Clear();

    Click(0);
    EXPECT_EQ(Grid().GetFocusIndex(), 0);
    ASSERT_FALSE(m_pRec->Of(N__MAINPREVIEW_FOCUS_WND_CHANGED).empty());
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_FOCUS_WND_CHANGED).front().param, 0);
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_FOCUS_CAMERA_CHANGED).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_FOCUS_CAMERA_CHANGED).front().param, 1001);

    // The device list picks a camera a cell shows: the focus moves there.
    m_pRec->Clear();
    GetNotifyManager()->Notify(UPDATE_FOCUS_WND, 1002);
    EXPECT_EQ(Grid().GetFocusIndex(), 1);
    ASSERT_FALSE(m_pRec->Of(N__MAINPREVIEW_FOCUS_CAMERA_CHANGED).empty());
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_FOCUS_CAMERA_CHANGED).back().param, 1002);

    // A camera no cell shows removes the focus; with no focus cell there is no camera to report.
    m_pRec->Clear();
    GetNotifyManager()->Notify(UPDATE_FOCUS_WND, 1005);
    EXPECT_EQ(Grid().GetFocusIndex(), -1);
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_FOCUS_WND_CHANGED).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_FOCUS_WND_CHANGED).front().param, -1);
    EXPECT_TRUE(m_pRec->Of(N__MAINPREVIEW_FOCUS_CAMERA_CHANGED).empty());
    EXPECT_EQ(Grid().GetCameraSessByFocusWnd(), nullptr);

    // A free cell clicked: focus there, camera -1, and the probe of the free cell reports a drawing
    // end that never began.
    m_pRec->Clear();
    Click(3);
    EXPECT_EQ(Grid().GetFocusIndex(), 3);
    ASSERT_FALSE(m_pRec->Of(N__MAINPREVIEW_FOCUS_CAMERA_CHANGED).empty());
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_FOCUS_CAMERA_CHANGED).front().param, -1);
    ASSERT_FALSE(m_pRec->Of(N__ETC_DRAW_DONE).empty());
    const SEtcDrawDone done = DoneOf(m_pRec->Of(N__ETC_DRAW_DONE).front());
    EXPECT_EQ(done.iAccepted, 0);
    EXPECT_EQ(done.iLeft | done.iTop | done.iRight | done.iBottom, 0);
    EXPECT_TRUE(Grid().GetCell(3)->IsReady());

    // Maximised, the device list does not move the focus.
    Click(1);
    GetNotifyManager()->Notify(N__MAINPREVIEW_WND_MAX_SIZE, 0);
    ASSERT_TRUE(Grid().IsMaxSize());
    GetNotifyManager()->Notify(UPDATE_FOCUS_WND, 1001);
    EXPECT_EQ(Grid().GetFocusIndex(), 1);
}

// ---- maximise ----

TEST_F(GridRules, MaximiseToggleShowsOnlyTheFocusCellAndAnswers)
{
    // Empty focus cell: refused with 0.
    GetNotifyManager()->Notify(N__MAINPREVIEW_WND_MAX_SIZE, 0);
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_MAX_SIZE__SUCC).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_MAX_SIZE__SUCC).back().param, 0);
    EXPECT_FALSE(Grid().IsMaxSize());

    CameraSession* pA = m_vecCams[0]->Session(STREAM_1);
    CameraSession* pB = m_vecCams[1]->Session(STREAM_1);
    ASSERT_EQ(Open(pA), 0);
    ASSERT_EQ(Open(pB), 1);
    m_lib.ClearCalls();
    m_pRec->Clear();
    const QRect rcGrid = Grid().GetClientRect();

    GetNotifyManager()->Notify(N__MAINPREVIEW_WND_MAX_SIZE, 0);
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_MAX_SIZE__SUCC).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_MAX_SIZE__SUCC).back().param, 1);
    EXPECT_TRUE(Grid().IsMaxSize());
    const QRect rcFocus(Grid().GetCell(1)->GetWidget()->geometry());
    EXPECT_EQ(rcFocus, QRect(1, 1, rcGrid.width() - 2, rcGrid.height() - 2));
    EXPECT_TRUE(Grid().GetCell(1)->IsWindowVisible());
    for (int i : {0, 2, 3}) {
        EXPECT_FALSE(Grid().GetCell(i)->IsWindowVisible()) << i;
        EXPECT_TRUE(Grid().GetCell(i)->GetClientRect().isEmpty()) << i;
    }
    // The hidden cell's picture is taken off as well.
    bool bHidden = false;
    for (const SCameraCall& call : m_lib.Calls("SDK_MoveWindow")) {
        if (call.m_vecArgs.at(0) == pA->getLoginId() && call.m_vecArgs.at(3) == 0 && call.m_vecArgs.at(4) == 0)
            bHidden = true;
    }
    EXPECT_TRUE(bHidden);
    // Both streams still play.
    EXPECT_EQ(pA->getStreamStatus(), STATUS_PUSH_STREAM);
    EXPECT_EQ(Map().Size(), 2);

    GetNotifyManager()->Notify(N__MAINPREVIEW_WND_MAX_SIZE, 0);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_MAX_SIZE__SUCC).back().param, 0);
    EXPECT_FALSE(Grid().IsMaxSize());
    const SGridLayout grid = ArrangeGrid(rcGrid.width(), rcGrid.height(), false);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Grid().GetCell(i)->GetWidget()->geometry(), grid.arcCells[i]) << i;
        EXPECT_TRUE(Grid().GetCell(i)->IsWindowVisible()) << i;
    }
    ExpectConsistent();
}

// ---- layouts ----

TEST_F(GridRules, SingleLayoutClosesTheOtherCellsAndQuarterClosesNothing)
{
    std::vector<CameraSession*> vec;
    for (int i = 0; i < 4; ++i) {
        vec.push_back(m_vecCams[i]->Session(STREAM_1));
        ASSERT_EQ(Open(vec.back()), i);
    }
    const int iHandle0 = Grid().GetPlayHandle(0);
    Grid().SetWindowFocus(2, true);
    m_pRec->Clear();

    Grid().SetLayout(1);
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_LAYOUT_CHANGED).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_LAYOUT_CHANGED).front().param, 1);
    EXPECT_EQ(Grid().GetWndCount(), 1);
    EXPECT_EQ(Grid().GetFocusIndex(), 0);   // the one cell left
    EXPECT_EQ(vec[0]->getStreamStatus(), STATUS_PUSH_STREAM);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(vec[i]->getStreamStatus(), STATUS_NO_STREAM) << i;
    EXPECT_EQ(Grid().GetCell(0)->GetWidget()->geometry(), QRect(1, 1, 801, 601));
    ExpectConsistent();

    Grid().SetLayout(2);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_LAYOUT_CHANGED).back().param, 2);
    EXPECT_EQ(Grid().GetWndCount(), 4);
    EXPECT_EQ(Grid().GetPlayHandle(0), iHandle0);
    EXPECT_EQ(vec[0]->getStreamStatus(), STATUS_PUSH_STREAM);
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(0), vec[0]);
    ExpectConsistent();

    Grid().SetLayout(9);   // anything else is the quarter layout
    EXPECT_EQ(Grid().GetLayout(), 2);
}

// ---- the status tick ----

TEST_F(GridRules, StatusTickTurnsTheFramesIntoTheStatusLine)
{
    CameraSession* pA = m_vecCams[0]->Session(STREAM_1);
    ASSERT_EQ(Open(pA), 0);
    SDK_FrameInfo info{};
    info.stFrame.iFrameType = 0;
    info.stFrame.bySub = 0;
    info.stFrame.iWidth = 1920;
    info.stFrame.iHeight = 1080;
    std::vector<unsigned char> frame(8000, 0);
    auto feed = [&](int nFrames, int nBytes) {
        for (int i = 0; i < nFrames; ++i)
            m_lib.FireRealData(pA->getLoginId(), frame.data(), nBytes, &info);
    };
    QString strText;

    feed(25, 1000);   // 25 frames, 200000 bits in the second
    Grid().SendMessage(WM_TIMER, CVideoWnds::kTimerStatus, 0);
    ASSERT_EQ(pA->getVideoStatusText(strText), 0);
    EXPECT_EQ(strText, QStringLiteral("1920*1080 25.0fps 195Kbps"));

    feed(25, 8000);   // over 1024 kbit/s: megabits with three decimals
    Grid().SendMessage(WM_TIMER, CVideoWnds::kTimerStatus, 0);
    ASSERT_EQ(pA->getVideoStatusText(strText), 0);
    EXPECT_EQ(strText, QStringLiteral("1920*1080 25.0fps 1.526Mbps"));

    // A closed cell's session is no longer ticked, and its text is empty.
    Grid().CloseStreamByIndex(0);
    EXPECT_EQ(pA->getVideoStatusText(strText), 1);
    EXPECT_TRUE(strText.isEmpty());
}

// ---- full screen ----

TEST_F(GridRules, FullScreenAndBackKeepTheSameStreamAndSound)
{
    CameraSession* pA = m_vecCams[0]->Session(STREAM_1);
    ASSERT_EQ(Open(pA), 0);
    ASSERT_EQ(pA->CtrlSound(1), 0);
    const int iHandle = pA->getPlayHandle();
    CVideoWnd* pCell = Grid().GetCell(0);
    CVideoFullScreen* pFull = Grid().GetFullScreen();
    ASSERT_NE(pFull, nullptr);
    EXPECT_FALSE(pFull->IsWindowVisible());
    const int iSoundBefore = m_lib.CountCalls("SDK_OpenSound");

    // A double click on the cell asks for full screen.
    pCell->Dispatch(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_TRUE(pFull->IsWindowVisible());
    EXPECT_EQ(pFull->GetSession(), pA);
    ASSERT_FALSE(m_lib.Calls("SDK_RealPlay").empty());
    EXPECT_EQ(m_lib.Calls("SDK_RealPlay").back().m_vecArgs.at(1),
              static_cast<long long>(reinterpret_cast<uintptr_t>(pFull->GetSafeHwnd())));
    EXPECT_EQ(pA->getPlayHandle(), iHandle);
    EXPECT_EQ(m_lib.CountCalls("SDK_OpenSound"), iSoundBefore + 1);

    // Escape: the picture goes back to the cell; stream, handle and map entry are the same.
    pFull->Dispatch(WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_FULL_SCREEN_RESTORE).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_FULL_SCREEN_RESTORE).front().param, reinterpret_cast<NotifyParam>(pA));
    EXPECT_FALSE(pFull->IsWindowVisible());
    EXPECT_EQ(pFull->GetSession(), nullptr);
    EXPECT_EQ(m_lib.Calls("SDK_RealPlay").back().m_vecArgs.at(1),
              static_cast<long long>(reinterpret_cast<uintptr_t>(pCell->GetSafeHwnd())));
    EXPECT_EQ(pA->getPlayHandle(), iHandle);
    SPlaySession entry;
    ASSERT_TRUE(Map().Find(iHandle, entry));
    EXPECT_EQ(entry.pSession, pA);
    EXPECT_EQ(entry.hWnd, pCell->GetSafeHwnd());
    EXPECT_EQ(pA->getStreamStatus(), STATUS_PUSH_STREAM);
    EXPECT_EQ(m_lib.CountCalls("SDK_OpenSound"), iSoundBefore + 2);   // sound reopened in the cell

    // The notification path and the empty focus cell.
    GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN, 0);
    EXPECT_TRUE(pFull->IsWindowVisible());
    pFull->Dispatch(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(pFull->IsWindowVisible());
    Click(2);
    GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN, 0);
    EXPECT_FALSE(pFull->IsWindowVisible());
}

// ---- closing by notification ----

TEST_F(GridRules, NotificationsCloseTheirCells)
{
    std::vector<CameraSession*> vec;
    for (int i = 0; i < 3; ++i) {
        vec.push_back(m_vecCams[i]->Session(STREAM_1));
        ASSERT_EQ(Open(vec.back()), i);
    }
    m_pRec->Clear();

    // 48: the camera of cell 1 lost its connection.
    GetNotifyManager()->Notify(CLOSE_WND_BY_SESSION_ID, reinterpret_cast<NotifyParam>(vec[1]));
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).front().param, 1);
    EXPECT_TRUE(Grid().GetCell(1)->IsReady());
    EXPECT_EQ(vec[1]->getStreamStatus(), STATUS_NO_STREAM);
    EXPECT_EQ(Grid().GetWndIndexBySession(vec[1]), -1);
    ExpectConsistent();

    // 48 for a session no cell shows: reported as -1, nothing closes.
    m_pRec->Clear();
    GetNotifyManager()->Notify(CLOSE_WND_BY_SESSION_ID, reinterpret_cast<NotifyParam>(m_vecCams[5]->Session(STREAM_1)));
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).front().param, -1);
    EXPECT_EQ(Map().Size(), 2);

    // 40: the focus cell (cell 2, the last opened).
    m_pRec->Clear();
    GetNotifyManager()->Notify(N__MAINPREVIEW_CLOSE_FOCUS_WND, 0);
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).front().param, 2);
    EXPECT_EQ(vec[2]->getStreamStatus(), STATUS_NO_STREAM);
    ExpectConsistent();

    // 49: everything.
    GetNotifyManager()->Notify(N__MAINPREVIEW_CLOSE_ALL_WND, 0);
    EXPECT_EQ(Map().Size(), 0);
    EXPECT_EQ(Grid().GetUsedCount(), 0);
    for (CameraSession* p : vec)
        EXPECT_EQ(p->getStreamStatus(), STATUS_NO_STREAM);
    ExpectConsistent();
}

TEST_F(GridRules, ReleaseWndFreesTheCellWithoutStoppingTheStream)
{
    CameraSession* pA = m_vecCams[0]->Session(STREAM_1);
    ASSERT_EQ(Open(pA), 0);
    EXPECT_EQ(Grid().ReleaseWnd(pA->getPlayHandle()), 0);
    EXPECT_TRUE(Grid().GetCell(0)->IsReady());
    EXPECT_EQ(Map().Size(), 0);
    EXPECT_EQ(pA->getStreamStatus(), STATUS_PUSH_STREAM);   // the caller stops it
    EXPECT_EQ(Grid().ReleaseWnd(pA->getPlayHandle()), 2);
    ExpectConsistent();
}

// ---- stream type ----

TEST_F(GridRules, ChangeStreamTypeReplacesTheFocusStream)
{
    CameraSession* pMain = m_vecCams[0]->Session(STREAM_1);
    CameraSession* pSub = m_vecCams[0]->Session(STREAM_2);
    ASSERT_EQ(Open(m_vecCams[1]->Session(STREAM_1)), 0);
    ASSERT_EQ(Open(pMain), 1);
    const int iOldHandle = pMain->getPlayHandle();

    CameraSession* pVar = pMain;
    ASSERT_EQ(Grid().ChangeStreamType(&pVar, 2), 0);
    EXPECT_EQ(pVar, pSub);
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(1), pSub);
    EXPECT_EQ(pMain->getStreamStatus(), STATUS_NO_STREAM);
    EXPECT_EQ(pSub->getStreamStatus(), STATUS_PUSH_STREAM);
    EXPECT_FALSE(Map().Contains(iOldHandle));
    EXPECT_TRUE(Map().Contains(pSub->getPlayHandle()));
    ExpectConsistent();

    // Refusals, in the order they are checked; none of them touches a cell.
    EXPECT_EQ(Grid().ChangeStreamType(nullptr, 1), 1);
    EXPECT_EQ(Grid().ChangeStreamType(&pVar, 3), 2);
    CameraSession* pNull = nullptr;
    EXPECT_EQ(Grid().ChangeStreamType(&pNull, 1), 3);
    CameraSession loose;   // no Device
    CameraSession* pLoose = &loose;
    EXPECT_EQ(Grid().ChangeStreamType(&pLoose, 1), 4);
    Grid().SetWindowFocus(-1, true);
    EXPECT_EQ(Grid().ChangeStreamType(&pVar, 1), 41);
    EXPECT_EQ(pSub->getStreamStatus(), STATUS_PUSH_STREAM);
    EXPECT_EQ(Map().Size(), 2);
    // A stream that does not start gives the cell back.
    Grid().SetWindowFocus(1, true);
    m_lib.QueueResult("SDK_RealPlay", 0);
    EXPECT_EQ(Grid().ChangeStreamType(&pVar, 1), 5);
    EXPECT_TRUE(Grid().GetCell(1)->IsReady());
    ExpectConsistent();
}

// ---- tracking parameter editing ----

TEST_F(GridRules, EditingClosesTheFocusCamerasOtherCellsAndReopensThem)
{
    CameraSession* pMain = m_vecCams[0]->Session(STREAM_1);
    CameraSession* pSub = m_vecCams[0]->Session(STREAM_2);
    CameraSession* pOther = m_vecCams[1]->Session(STREAM_1);
    ASSERT_EQ(Open(pMain), 0);
    ASSERT_EQ(Open(pSub), 1);
    ASSERT_EQ(Open(pOther), 2);
    const int iOtherHandle = pOther->getPlayHandle();
    Grid().SetWindowFocus(0, true);

    GetNotifyManager()->Notify(ETCPARAMS__ON_PRE_START, 0);
    EXPECT_TRUE(Grid().IsEtcEditing());
    EXPECT_TRUE(Grid().GetCell(1)->IsReady());          // same camera, not the focus: closed
    EXPECT_EQ(pSub->getStreamStatus(), STATUS_NO_STREAM);
    EXPECT_FALSE(Grid().GetCell(2)->IsReady());         // another camera stays
    EXPECT_TRUE(Grid().IsSavedForResume(0));
    EXPECT_TRUE(Grid().IsSavedForResume(1));
    EXPECT_FALSE(Grid().IsSavedForResume(2));

    // Editing switches the focus cell to the sub stream.
    CameraSession* pVar = pMain;
    ASSERT_EQ(Grid().ChangeStreamType(&pVar, 2), 0);
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(0), pSub);

    GetNotifyManager()->Notify(N__MAINPREVIEW_ETCPARAMS_RESUME, 0);
    EXPECT_FALSE(Grid().IsEtcEditing());
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(0), pMain);
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(1), pSub);
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(2), pOther);
    EXPECT_EQ(Grid().GetPlayHandle(2), iOtherHandle);
    EXPECT_FALSE(Grid().IsSavedForResume(0));
    EXPECT_EQ(pMain->getStreamStatus(), STATUS_PUSH_STREAM);
    EXPECT_EQ(pSub->getStreamStatus(), STATUS_PUSH_STREAM);
    ExpectConsistent();
}

// ---- a deleted camera: every holder lets go before the Device dies ----

TEST_F(GridRules, DeletedCameraLeavesNoSessionBehind)
{
    CameraSession* pMain = m_vecCams[0]->Session(STREAM_1);
    CameraSession* pSub = m_vecCams[0]->Session(STREAM_2);
    CameraSession* pOther = m_vecCams[1]->Session(STREAM_1);
    ASSERT_EQ(Open(pMain), 0);
    ASSERT_EQ(Open(pSub), 1);
    ASSERT_EQ(Open(pOther), 2);
    Grid().SetWindowFocus(0, true);
    // Holders: the cells, the streams kept for editing, the full-screen window.
    GetNotifyManager()->Notify(ETCPARAMS__ON_PRE_START, 0);
    ASSERT_EQ(Grid().GetSavedSession(1), pSub);
    GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN, 0);
    ASSERT_EQ(Grid().GetFullScreen()->GetSession(), pMain);
    m_pRec->Clear();

    GetNotifyManager()->Notify(N__CAMERA_DELETE, reinterpret_cast<NotifyParam>(&m_vecCams[0]->info));
    m_vecCams[0]->pDevice.reset();   // the device manager destroys it after the notification

    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(Grid().GetSavedSession(i), pMain) << i;
        EXPECT_NE(Grid().GetSavedSession(i), pSub) << i;
        EXPECT_NE(Grid().GetCellSession(i), pMain) << i;
        EXPECT_NE(Grid().GetCellSession(i), pSub) << i;
    }
    EXPECT_FALSE(Grid().IsSavedForResume(0));
    EXPECT_FALSE(Grid().IsSavedForResume(1));
    EXPECT_EQ(Grid().GetSavedSession(2), pOther);   // another camera's record stays
    EXPECT_EQ(Grid().GetFullScreen()->GetSession(), nullptr);
    EXPECT_FALSE(Grid().GetFullScreen()->IsWindowVisible());
    EXPECT_EQ(Map().HandlesOfCamera(1001).size(), 0u);
    ASSERT_FALSE(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).empty());
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).front().param, 0);

    // The holders' next actions reach no dead session: resume, the status tick, leaving full
    // screen, another full screen request.
    GetNotifyManager()->Notify(N__MAINPREVIEW_ETCPARAMS_RESUME, 0);
    Grid().SendMessage(WM_TIMER, CVideoWnds::kTimerStatus, 0);
    Grid().GetFullScreen()->Dispatch(WM_KEYDOWN, VK_ESCAPE, 0);
    GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN, 0);
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(2), pOther);
    EXPECT_EQ(pOther->getStreamStatus(), STATUS_PUSH_STREAM);
    ExpectConsistent();
}

// ---- bounds ----

TEST_F(GridRules, IndexesAndHandlesOutsideTheirRangesAreRefused)
{
    CameraSession* pA = m_vecCams[0]->Session(STREAM_1);
    ASSERT_EQ(Open(pA), 0);
    for (int i : {-1, 4, 98, -1000, 1 << 30})
        Grid().CloseStreamByIndex(i);
    EXPECT_EQ(Map().Size(), 1);
    for (int i : {-2, -1, 4, 1000}) {
        EXPECT_EQ(Grid().GetCameraSessByWndIndex(i), nullptr) << i;
        EXPECT_EQ(Grid().GetCell(i), nullptr) << i;
        EXPECT_EQ(Grid().GetPlayHandle(i), 0) << i;
    }
    Grid().SetWindowFocus(0, true);
    Grid().SetWindowFocus(5, true);
    Grid().SetWindowFocus(-7, true);
    EXPECT_EQ(Grid().GetFocusIndex(), 0);
    for (int id : {0, -1, 1000001, 1005})
        EXPECT_EQ(Grid().GetFocusWndIndexByDeviceId(id), -1) << id;
    EXPECT_EQ(Grid().GetFocusWndIndexByDeviceId(1001), 0);
    EXPECT_EQ(Grid().GetWndIndexBySession(nullptr), -1);
    EXPECT_EQ(Grid().SetPlayHandleToPlayingWnd(0), 1);
    EXPECT_EQ(Grid().SetPlayHandleToPlayingWnd(-3), 1);
    EXPECT_EQ(Grid().SetSessionByPlayHandle(0, pA), 1);
    EXPECT_EQ(Grid().SetSessionByPlayHandle(pA->getPlayHandle(), nullptr), 1);
    EXPECT_EQ(Grid().SetSessionByPlayHandle(99999, pA), 3);
    EXPECT_EQ(Grid().ReleaseWnd(0), 1);
    EXPECT_EQ(Grid().ReleaseWnd(-5), 1);
    EXPECT_EQ(Grid().ReleaseWnd(99999), 2);
    Grid().ReleasePlayingWnd();
    EXPECT_EQ(Grid().SetPlayHandleToPlayingWnd(777), 2);   // no cell handed out
    EXPECT_EQ(Grid().CheckFocusWnd(nullptr), 1);
    EXPECT_EQ(Grid().CheckWndStatus(nullptr), 1);
    EXPECT_EQ(Grid().SetMainPreviewMgr(nullptr), 1);
    GetNotifyManager()->Notify(CLOSE_WND_BY_SESSION_ID, 0);
    GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN_RESTORE, 0);
    GetNotifyManager()->Notify(N__CAMERA_DELETE, 0);
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(0), pA);
    ExpectConsistent();
}

}  // namespace
