/*
 * Provides the shared test support for the grid: a recorder that subscribes to a fixed list of
 * notification ids and stores each one, helpers that pump the Qt event loop, and the fixture. The
 * fixture scripts the fake camera library, builds eight cameras with Devices and puts a grid
 * inside a top-level window. Open repeats the device list's steps for opening a stream: take a
 * ready cell, start the stream into it, tell the grid the handle and session, and add a map entry.
 * ExpectConsistent checks those same records against each other after every step.
 */
#include "GridFixture.h"

#include "platform/window/MessageQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>

// ---- notifications ----

CNoteRecorder::CNoteRecorder(std::vector<int> vecIds) : m_vecIds(std::move(vecIds))
{
    // The destructor removes exactly this list, so the manager keeps no pointer to a destroyed
    // recorder.
    for (int id : m_vecIds)
        GetNotifyManager()->AddNotify(id, this);
}

CNoteRecorder::~CNoteRecorder()
{
    for (int id : m_vecIds)
        GetNotifyManager()->RemoveNotify(id, this);
}

void CNoteRecorder::NotifySink(int id, NotifyParam param)
{
    SNote note{id, param, {}};
    size_t nBytes = 0;
    // Only these two ids pass a pointer to a record; copying its bytes here keeps it readable
    // after the sender's record is gone.
    if (id == N__ETC_DRAW_PROGRESS)
        nBytes = sizeof(SEtcDrawProgress);
    else if (id == N__ETC_DRAW_DONE)
        nBytes = sizeof(SEtcDrawDone);
    // A null param leaves bytes empty.
    if (nBytes && param) {
        const auto* p = reinterpret_cast<const unsigned char*>(param);
        note.bytes.assign(p, p + nBytes);
    }
    m_vecNotes.push_back(std::move(note));
}

std::vector<SNote> CNoteRecorder::Of(int id) const
{
    std::vector<SNote> vec;
    for (const SNote& n : m_vecNotes) {
        if (n.id == id)
            vec.push_back(n);
    }
    return vec;
}

std::vector<int> CNoteRecorder::Ids() const
{
    std::vector<int> vec;
    for (const SNote& n : m_vecNotes)
        vec.push_back(n.id);
    return vec;
}

// A note of another id, or one with a null param, has no bytes of the right size and yields a
// zero-filled record.
SEtcDrawProgress ProgressOf(const SNote& note)
{
    SEtcDrawProgress p{};
    if (note.bytes.size() == sizeof(p))
        std::memcpy(&p, note.bytes.data(), sizeof(p));
    return p;
}

SEtcDrawDone DoneOf(const SNote& note)
{
    SEtcDrawDone d{};
    if (note.bytes.size() == sizeof(d))
        std::memcpy(&d, note.bytes.data(), sizeof(d));
    return d;
}

// ---- pumping ----

bool PumpUntil(const std::function<bool()>& fnDone, int iTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before any pumping, so one that already holds returns true at once.
    while (!fnDone()) {
        if (timer.elapsed() > iTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void Pump(int iMs)
{
    QElapsedTimer timer;
    timer.start();
    // This always runs the full time, so timers that come due inside the window get to fire.
    while (timer.elapsed() < iMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// ---- fixture ----

void GridFixture::SetUp()
{
    SetCameraLib(&m_lib);
    // Each login and each started stream gets the next number, starting at 7001 and 501.
    m_lib.SetHandler("SDK_LoginCamera", [this](const SCameraCall&) { return m_iNextLogin++; });
    m_lib.SetHandler("SDK_RealPlay", [this](const SCameraCall&) { return m_iNextPlay++; });
    // The identity reads leave the records as the tests made them.
    m_lib.SetResult("SDK_GetCameraID", 0);
    m_lib.SetResult("SDK_GetCameraName", 0);
    for (int i = 0; i < kCameras; ++i) {
        auto pCam = std::make_unique<STestCamera>();
        InitCameraInfo(pCam->info);
        // Camera i reports app id 1001 + i; the focus tests expect 1001 for camera 0.
        pCam->info.lAppCamID = 1001 + i;
        pCam->info.lCameraID = 2001 + i;
        SetCameraText(pCam->info.szIp, "127.0.0." + std::to_string(20 + i));
        SetCameraText(pCam->info.szUser, std::string("admin"));
        pCam->pDevice = std::make_unique<Device>();
        pCam->pDevice->setCamera(&pCam->info);
        m_vecCams.push_back(std::move(pCam));
    }
    // This is created before MakeGrid, which clears the notes the grid's creation sent.
    m_pRec = std::make_unique<CNoteRecorder>(std::vector<int>{
        N__MAINPREVIEW_LAYOUT_CHANGED, N__MAINPREVIEW_FOCUS_WND_CHANGED, N__MAINPREVIEW_WND_MAX_SIZE__SUCC,
        N__MAINPREVIEW_WND_CLOSED, N__MAINPREVIEW_FOCUS_CAMERA_CHANGED, N__ETC_DRAW_PROGRESS, N__ETC_DRAW_DONE,
        N__MAINPREVIEW_CLOSE_FOCUS_WND, N__MAINPREVIEW_FULL_SCREEN, N__MAINPREVIEW_FULL_SCREEN_RESTORE});
    MakeGrid();
}

void GridFixture::TearDown()
{
    // The grid and its window go first, while the cameras' Devices and the recorder still exist.
    DestroyGrid();
    m_pRec.reset();
    m_vecCams.clear();
    m_lib.SetHandler("SDK_LoginCamera", {});
    m_lib.SetHandler("SDK_RealPlay", {});
    SetCameraLib(nullptr);
}

void GridFixture::MakeGrid(int iWidth, int iHeight)
{
    DestroyGrid();
    // A new grid starts with no map entries left over from the previous grid.
    m_mgr.m_map.Clear();
    m_pTop = std::make_unique<CWnd>();
    // The top window is 40 px larger than the grid, which sits at (20, 20) inside it.
    ASSERT_TRUE(m_pTop->Create(nullptr, 0, QRect(100, 80, iWidth + 40, iHeight + 40), WS_POPUP));
    m_pGrid = std::make_unique<CVideoWnds>();
    ASSERT_TRUE(m_pGrid->Create(m_pTop.get(), QRect(20, 20, iWidth, iHeight)));
    ASSERT_EQ(m_pGrid->SetMainPreviewMgr(&m_mgr), 0);
    m_pTop->ShowWindow(SW_SHOW);
    if (m_pRec)
        m_pRec->Clear();
}

void GridFixture::DestroyGrid()
{
    if (m_pGrid) {
        m_pGrid->DestroyWindow();
        m_pGrid.reset();
    }
    if (m_pTop) {
        m_pTop->DestroyWindow();
        m_pTop.reset();
    }
}

int GridFixture::Open(CameraSession* pSession)
{
    QRect rc;
    const HWND hWnd = Grid().GetReadyVideoWnd(rc);
    if (!hWnd)
        return -1;
    if (pSession->GetRealTimeStream(hWnd, rc) != 0) {
        // The cell handed out is given back, so the next Open can take it again.
        Grid().ReleasePlayingWnd();
        return -2;
    }
    const int iHandle = pSession->getPlayHandle();
    EXPECT_EQ(Grid().SetPlayHandleToPlayingWnd(iHandle), 0);
    EXPECT_EQ(Grid().SetSessionByPlayHandle(iHandle, pSession), 0);
    // This map entry is exactly what ExpectConsistent checks each occupied cell against.
    Map().Insert(iHandle, pSession, hWnd);
    return Grid().GetCellIndex(hWnd);
}

int GridFixture::OpenNext()
{
    for (auto& pCam : m_vecCams) {
        CameraSession* pMain = pCam->Session(STREAM_1);
        // Cameras whose main stream already plays or already has a cell are skipped.
        if (pMain && pMain->getStreamStatus() != STATUS_PUSH_STREAM && CellOf(pMain) < 0)
            return Open(pMain);
    }
    ADD_FAILURE() << "no camera left without a stream";
    return -3;
}

void GridFixture::Click(int iCell, QPoint pt)
{
    CVideoWnd* pWnd = Grid().GetCell(iCell);
    ASSERT_NE(pWnd, nullptr);
    pWnd->Dispatch(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x(), pt.y()));
    // The cell is looked up again after the press, and the release is skipped if no cell comes
    // back.
    if ((pWnd = Grid().GetCell(iCell)))
        pWnd->Dispatch(WM_LBUTTONUP, 0, MAKELPARAM(pt.x(), pt.y()));
}

void GridFixture::ExpectConsistent()
{
    int iOccupied = 0;
    int iShown = 0;
    for (int i = 0; i < CVideoWnds::kCells; ++i) {
        CVideoWnd* pWnd = Grid().GetCell(i);
        ASSERT_NE(pWnd, nullptr);
        // Only cells within the current layout's count add to the used count, while every occupied
        // cell, including hidden ones, must have a map entry.
        if (!pWnd->IsReady() && i < Grid().GetWndCount())
            ++iOccupied;
        if (pWnd->IsReady())
            continue;
        SPlaySession entry;
        EXPECT_TRUE(Map().Find(Grid().GetPlayHandle(i), entry)) << "cell " << i << " occupied without a map entry";
        EXPECT_EQ(entry.hWnd, pWnd->GetSafeHwnd()) << "cell " << i;
        EXPECT_EQ(entry.pSession, Grid().GetCellSession(i)) << "cell " << i;
        ++iShown;
    }
    EXPECT_EQ(Grid().GetUsedCount(), iOccupied);
    // For example, two open cells must give exactly two entries.
    EXPECT_EQ(Map().Size(), iShown) << "map entries without a cell";
}
