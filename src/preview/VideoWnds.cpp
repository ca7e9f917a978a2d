// CVideoWnds: the grid window itself — cells and lines, focus, layouts, maximise, painting, full
// screen, the status timer and the notifications. The stream bookkeeping is in VideoWndsStreams.cpp.
#include "preview/VideoWnds.h"

#include "bus/NotifyIds.h"
#include "camera/session/CameraSession.h"
#include "platform/os/AppLogRelay.h"
#include "platform/window/Dc.h"
#include "preview/IMainPreviewMgr.h"
#include "preview/PreviewThreads.h"
#include "preview/VideoFullScreen.h"
#include "preview/VideoSkin.h"
#include "registry/model/CameraInfo.h"

#include "ZOVezovAza.h"

namespace {

// The grid's notifications. N__CAMERA_DELETE lets it drop every pointer to a camera's sessions
// before the camera's Device goes.
constexpr int kGridNotifications[] = {
    N__CAMERA_DELETE,          N__MAINPREVIEW_CLOSE_FOCUS_WND, N__MAINPREVIEW_WND_MAX_SIZE,
    UPDATE_FOCUS_WND,          CLOSE_WND_BY_SESSION_ID,        N__MAINPREVIEW_CLOSE_ALL_WND,
    ETCPARAMS__ON_PRE_START,   N__MAINPREVIEW_ETCPARAMS_RESUME, N__MAINPREVIEW_FULL_SCREEN,
    N__MAINPREVIEW_FULL_SCREEN_RESTORE};

// Double clicks and moves are left out, so only presses and releases trigger the focus and status
// checks.
bool _is_click(unsigned msg)
{
    return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP;
}

} // namespace

CVideoWnds::CVideoWnds()
{
    // Subscribes before the window exists; the call in OnCreate then does nothing because of the
    // guard in _subscribe.
    _subscribe(true);
    m_pFullScreen = std::make_unique<CVideoFullScreen>();
    // A failure is only logged; set_video_full_screen checks GetWidget before it uses the window.
    if (!m_pFullScreen->CreateHidden())
        PrintLog(1, "CVideoWnds::CVideoWnds full screen window not created");
}

CVideoWnds::~CVideoWnds()
{
    // DestroyWindow comes first, so OnDestroy can detach the full-screen window and destroy the
    // cells while m_pFullScreen still exists. The unsubscribe after it does nothing if OnDestroy
    // has already run.
    DestroyWindow();
    _subscribe(false);
    m_pFullScreen.reset();
}

void CVideoWnds::_subscribe(bool bOn)
{
    // The guard makes repeated calls in the constructor, OnCreate, OnDestroy and the destructor
    // subscribe or unsubscribe only once.
    if (bOn == m_bSubscribed)
        return;
    m_bSubscribed = bOn;
    SetNotifySubscriptions(this, kGridNotifications, bOn);
}

bool CVideoWnds::Create(CWnd* pParent, const QRect& rc)
{
    return CWnd::Create(pParent, 0, rc, WS_CHILD | WS_VISIBLE, QStringLiteral("Video Wnds"));
}

int CVideoWnds::SetMainPreviewMgr(IMainPreviewMgr* pMgr)
{
    // Returns 1 for a null manager and 2 when a different manager is already set. It returns 0
    // when the manager is stored, or when the same one is set again.
    if (!pMgr) {
        PrintLog(1, "CVideoWnds::SetMainPreviewMgr null refused");
        return 1;
    }
    if (m_pMainPreviewMgr && m_pMainPreviewMgr != pMgr)
        return 2;
    m_pMainPreviewMgr = pMgr;
    return 0;
}

CPlaySessionMap* CVideoWnds::_map() const
{
    // Null until a manager is set; every map user checks this first.
    return m_pMainPreviewMgr ? &m_pMainPreviewMgr->GetPlaySessionMap() : nullptr;
}

CPlaySessionMap* CVideoWnds::GetPlaySessionMap() const
{
    return _map();
}

std::recursive_mutex& CVideoWnds::GetLock() const
{
    CPlaySessionMap* pMap = _map();
    // Before a manager is set, callers lock the grid's own mutex, so the lock_guard sites still
    // work.
    return pMap ? pMap->Mutex() : m_mtxNoMap;
}

void CVideoWnds::OnCreate()
{
    _subscribe(true);
    m_imgBk = WorkAreaSkinPicture(GridImagePath(kGridBackground));
    const QRect rc = GetClientRect();
    // The last pixel coordinates, 799 and 599 for an 800x600 client, which FocusFrame uses for the
    // maximised frame.
    m_iMaxRight = rc.width() - 1;
    m_iMaxBottom = rc.height() - 1;
    // The first call also creates the cells.
    ArrangeWnds(m_iLayout == 1);
    SetTimer(kTimerStatus, kStatusPeriodMs);
}

void CVideoWnds::OnDestroy()
{
    // The timer is stopped first, so no refreshStatus call reaches a session while the cells are
    // going.
    KillTimer(kTimerStatus);
    _subscribe(false);
    if (m_pFullScreen)
        m_pFullScreen->Detach();
    m_imgBk = QImage();
    for (auto& pWnd : m_apWnds) {
        if (pWnd) {
            // Each cell's filter registration is removed before its window is destroyed.
            RemovePreTranslateFilter(pWnd.get());
            pWnd->DestroyWindow();
            pWnd.reset();
        }
    }
    // Makes the next ArrangeWnds create a fresh set of cells.
    m_bWndsCreated = false;
}

CVideoWnd* CVideoWnds::GetCell(int iIndex) const
{
    // Null for a bad index, and for a slot whose cell failed to be created.
    return _is_cell_index(iIndex) ? m_apWnds[iIndex].get() : nullptr;
}

int CVideoWnds::GetCellIndex(HWND hWnd) const
{
    // Returns -1 for null and for any handle that is not a cell, so PreTranslateMessage ignores
    // other windows.
    if (!hWnd)
        return -1;
    for (int i = 0; i < kCells; ++i) {
        if (m_apWnds[i] && m_apWnds[i]->GetSafeHwnd() == hWnd)
            return i;
    }
    return -1;
}

// ---- arrangement ----

void CVideoWnds::ArrangeWnds(bool bSingle)
{
    const QRect rcClient = GetClientRect();
    // Cells are created once, at zero size. A cell that fails stays null, and every loop below
    // skips it.
    if (!m_bWndsCreated) {
        for (int i = 0; i < kCells; ++i) {
            m_apWnds[i] = std::make_unique<CVideoWnd>();
            if (!m_apWnds[i]->Create(this, this, QRect(0, 0, 0, 0))) {
                PrintLog(1, "CVideoWnds::ArrangeWnds cell %d not created", i);
                m_apWnds[i].reset();
                continue;
            }
            AddPreTranslateFilter(m_apWnds[i].get());
        }
        m_bWndsCreated = true;
    }
    // m_grid keeps the cell rectangles and line positions that OnPaint and FocusFrame read later.
    m_grid = ArrangeGrid(rcClient.width(), rcClient.height(), bSingle);
    for (int i = 0; i < kCells; ++i) {
        CVideoWnd* pWnd = m_apWnds[i].get();
        if (!pWnd)
            continue;
        pWnd->MoveWindow(m_grid.arcCells[i]);
        // A moved cell asks for a new fit, and its skin follows whether it has the focus.
        pWnd->ScheduleFit();
        _set_cell_image(i, i == m_iFocusIndex);
        pWnd->ShowWindow(SW_SHOW);
    }
    // Reapplies the focus, which also sends the focus notifications again.
    SetWindowFocus(m_iFocusIndex, true);
}

void CVideoWnds::OnSize(unsigned /*nType*/, int cx, int cy)
{
    // Before OnCreate has built the cells, size changes do nothing.
    if (!m_bWndsCreated)
        return;
    // The single arrangement is used while maximised, while editing runs or in layout 1. When
    // maximised, the focus cell is then enlarged over it.
    ArrangeWnds(m_b_max_size || m_bEtcEditing || m_iLayout == 1);
    m_iMaxRight = cx - 1;
    m_iMaxBottom = cy - 1;
    if (m_b_max_size)
        _show_max_size_wnd(m_iFocusIndex, true);
}

void CVideoWnds::SetLayout(int iLayout)
{
    // Any value outside 1..3 becomes 2. Layouts 2 and 3 are arranged the same way, with every cell
    // in use.
    if (iLayout < 1 || iLayout > 3)
        iLayout = 2;
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    const int iOldCount = m_iWndCount;
    m_iLayout = iLayout;
    ArrangeWnds(m_iLayout == 1);
    // Going from layout 2 to layout 1 drops the count to 1, so indices chosen among the other
    // cells are reset.
    m_iWndCount = m_iLayout == 1 ? 1 : kCells;
    if (m_iWndCount < iOldCount) {
        // Choices made among cells that are gone now must not outlive the switch.
        m_iNextPlayingIndex = -1;
        m_iReplaceIndex = 0;
    }
    GetNotifyManager()->Notify(N__MAINPREVIEW_LAYOUT_CHANGED, m_iLayout);
    if (m_iLayout == 1) {
        // In layout 1 only cell 0 stays visible, so the streams of all the other cells are closed.
        for (int i = 1; i < kCells; ++i)
            CloseStreamByIndex(i);
        // The focus stays on the one cell that is left.
        if (m_iFocusIndex > 0)
            SetWindowFocus(0, true);
    }
    _recount_used();
    Invalidate();
}

void CVideoWnds::SetMaxSize(bool bMax)
{
    m_b_max_size = bMax;
    _show_max_size_wnd(m_iFocusIndex, bMax);
}

void CVideoWnds::_show_max_size_wnd(int iIndex, bool bMax)
{
    // Without a valid focus cell nothing changes, even when restoring, although SetMaxSize has
    // already stored the new state.
    if (!_is_cell_index(iIndex) || !m_apWnds[iIndex])
        return;
    if (!bMax) {
        ArrangeWnds(m_iLayout == 1);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    const QRect rcClient = GetClientRect();
    for (int i = 0; i < kCells; ++i) {
        CVideoWnd* pWnd = m_apWnds[i].get();
        if (!pWnd)
            continue;
        if (i == iIndex) {
            // The focus cell fills the client area with a 1-pixel border: for 800x600 it sits at
            // (1,1) with size 798x598.
            pWnd->MoveWindow(1, 1, rcClient.width() - 2, rcClient.height() - 2);
            pWnd->ShowWindow(SW_SHOW);
            pWnd->ScheduleFit();
            pWnd->SetBkImage(GridImagePath(kSingleFocused));
            continue;
        }
        // The other cells shrink to nothing and hide. A session they show gets an empty rectangle,
        // and the cell forgets its applied rectangle, so the fit after restoring sends the real
        // one again.
        pWnd->MoveWindow(0, 0, 0, 0);
        pWnd->ShowWindow(SW_HIDE);
        pWnd->SetBkImage(GridImagePath(kQuarterUnfocused));
        SPlaySession entry;
        if (_cell_entry(i, entry) && entry.pSession) {
            entry.pSession->ResizeVideoWnd(QRect(0, 0, 0, 0));
            pWnd->ForgetAppliedVideoRect();
        }
    }
    SetWindowFocus(iIndex, true);
}

void CVideoWnds::_toggle_max_size()
{
    // Maximising toggles only when the focus cell has a session. Otherwise it is forced off and 0
    // is reported.
    if (GetCameraSessByFocusWnd()) {
        const bool bNew = !m_b_max_size;
        SetMaxSize(bNew);
        GetNotifyManager()->Notify(N__MAINPREVIEW_WND_MAX_SIZE__SUCC, bNew ? 1 : 0);
        return;
    }
    SetMaxSize(false);
    GetNotifyManager()->Notify(N__MAINPREVIEW_WND_MAX_SIZE__SUCC, 0);
    m_b_max_size = false;
}

// ---- focus ----

void CVideoWnds::_set_cell_image(int iIndex, bool bFocused)
{
    CVideoWnd* pWnd = GetCell(iIndex);
    if (!pWnd)
        return;
    // Quarter pictures are used only in a multi-cell layout that is not maximised. For example,
    // the focus cell in layout 2 gets kQuarterFocused.
    const bool bQuarter = m_iLayout != 1 && !m_b_max_size;
    const char* pszName = bQuarter ? (bFocused ? kQuarterFocused : kQuarterUnfocused)
                                   : (bFocused ? kSingleFocused : kSingleUnfocused);
    pWnd->SetBkImage(GridImagePath(pszName));
}

void CVideoWnds::SetWindowFocus(int iIndex, bool bFocus)
{
    // An index above the last cell, below -1, or pointing at a missing cell only repaints the
    // grid.
    if (iIndex > kCells - 1 || iIndex < -1 || (iIndex >= 0 && !m_apWnds[iIndex])) {
        Invalidate();
        return;
    }
    // Index -1 clears the focus: the old focus cell gets its unfocused skin, and the notifications
    // report -1.
    if (iIndex == -1) {
        if (CVideoWnd* pOld = GetCell(m_iFocusIndex)) {
            _set_cell_image(m_iFocusIndex, false);
            pOld->Invalidate();
        }
        m_iFocusIndex = -1;
        NotifyFocusChanged();
        Invalidate();
        return;
    }
    // Each other cell is unfocused by a recursive call with false, which only changes its skin.
    if (bFocus) {
        m_iFocusIndex = iIndex;
        NotifyFocusChanged();
        for (int i = 0; i < kCells; ++i) {
            if (i != iIndex)
                SetWindowFocus(i, false);
        }
        _set_cell_image(iIndex, true);
    } else {
        // Unfocusing changes only this cell's skin; m_iFocusIndex stays as it was.
        _set_cell_image(iIndex, false);
    }
    Invalidate();
}

void CVideoWnds::NotifyFocusChanged()
{
    // The index notification always goes out. The camera notification is skipped when the focus
    // cell is missing, or occupied without a camera.
    INotifyManager* pBus = GetNotifyManager();
    pBus->Notify(N__MAINPREVIEW_FOCUS_WND_CHANGED, m_iFocusIndex);
    const int iAppCamId = GetFocusAppCamId();
    if (iAppCamId == -1) {
        CVideoWnd* pWnd = GetCell(m_iFocusIndex);
        if (!pWnd)
            return;
        if (!pWnd->IsReady())
            return;   // occupied, its stream not entered yet
        // A free focus cell is probed (taken and given back at once).
        QRect rc;
        // Taking and giving back a free cell subscribes and unsubscribes it, and FreeWnd's
        // EndDrawMode sends N__ETC_DRAW_DONE.
        if (pWnd->OccupyWnd(rc))
            pWnd->FreeWnd();
    }
    pBus->Notify(N__MAINPREVIEW_FOCUS_CAMERA_CHANGED, iAppCamId);
}

int CVideoWnds::CheckFocusWnd(HWND hWnd)
{
    // Returns 1 for a null handle and 0 otherwise, even when the handle is not a cell. Only cells
    // below m_iWndCount count, so in layout 1 only cell 0 does.
    if (!hWnd) {
        RelayAppLog(2, QStringLiteral("CheckFocusWnd 1"));
        return 1;
    }
    for (int i = 0; i < m_iWndCount && i < kCells; ++i) {
        if (!m_apWnds[i] || m_apWnds[i]->GetSafeHwnd() != hWnd)
            continue;
        if (i != m_iFocusIndex) {
            m_iFocusIndex = i;
            NotifyFocusChanged();
        }
        break;
    }
    Invalidate();
    return 0;
}

// Chooses where the next stream goes: a free clicked cell is chosen itself. An occupied one is
// chosen only when every cell is in use, and it also picks the next cell to replace.
int CVideoWnds::CheckWndStatus(HWND hWnd)
{
    if (!hWnd) {
        RelayAppLog(2, QStringLiteral("CheckWndStatus 1"));
        return 1;
    }
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    for (int i = 0; i < m_iWndCount && i < kCells; ++i) {
        CVideoWnd* pWnd = m_apWnds[i].get();
        if (!pWnd || pWnd->GetSafeHwnd() != hWnd)
            continue;
        if (pWnd->IsReady()) {
            QRect rc;
            if (pWnd->OccupyWnd(rc))
                pWnd->FreeWnd();
            m_iNextPlayingIndex = i;
        } else if (m_iUsedCount >= m_iWndCount) {
            m_iNextPlayingIndex = i;
            // The next cell wraps around: with m_iWndCount 4, a click on cell 3 gives 3+1-4 = 0,
            // and a click on cell 1 gives 2.
            m_iReplaceIndex = i + 1 >= m_iWndCount ? i + 1 - m_iWndCount : i + 1;
        } else {
            m_iNextPlayingIndex = -1;
            RelayAppLog(4, QStringLiteral("CheckWndStatus 3 m_iNextPlayingIndex = -1"));
        }
    }
    return 0;
}

bool CVideoWnds::PreTranslateMessage(const MSG& msg)
{
    // Returning false lets the click go on to the cell after the grid has updated its focus and
    // status.
    if (_is_click(msg.message) && GetCellIndex(msg.hwnd) >= 0) {
        CheckFocusWnd(msg.hwnd);
        CheckWndStatus(msg.hwnd);
    }
    return false;
}

LRESULT CVideoWnds::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // lParam holds the reporting cell's handle. A left press checks both focus and status; a right
    // press checks only the focus.
    case CVideoWnd::WM_CELL_LBUTTONDOWN:
        CheckFocusWnd(LParamToHwnd(lParam));
        CheckWndStatus(LParamToHwnd(lParam));
        return 0;
    case CVideoWnd::WM_CELL_RBUTTONDOWN:
        CheckFocusWnd(LParamToHwnd(lParam));
        return 0;
    case CVideoWnd::WM_CELL_FULL_SCREEN:
        set_video_full_screen();
        return 0;
    case kMsgCameraDelete:
        // The message form of N__CAMERA_DELETE, carried to this thread with the CameraInfo in
        // lParam.
        if (const auto* pCamera = reinterpret_cast<const CameraInfo*>(lParam))
            _on_camera_delete(pCamera->lAppCamID);
        return 0;
    default:
        return CWnd::OnMessage(msg, wParam, lParam);
    }
}

// ---- painting ----

void CVideoWnds::OnEraseBackground(CDc& dc)
{
    if (!PaintWorkAreaBackground(dc, GetClientRect(), m_imgBk))
        CWnd::OnEraseBackground(dc);
}

void CVideoWnds::OnPaint(CDc& dc)
{
    const int n = m_grid.iLines;
    // Lines are drawn only when there are at least two positions. The last position gives the far
    // edge that every line runs to.
    if (n >= 2) {
        const int iLastX = m_grid.aiLinesX[n - 1];
        const int iLastY = m_grid.aiLinesY[n - 1];
        for (int i = 0; i < n; ++i)
            dc.Line(m_grid.aiLinesX[i], 0, m_grid.aiLinesX[i], iLastY, kGridColour);
        for (int i = 0; i < n; ++i)
            dc.Line(0, m_grid.aiLinesY[i], iLastX, m_grid.aiLinesY[i], kGridColour);
        dc.SetPixel(iLastX, iLastY, kGridColour);
    }
    QPoint ptTopLeft;
    QPoint ptBottomRight;
    // The frame is drawn only when a cell has the focus and FocusFrame gives its corners; the
    // polyline returns to its start to close the frame.
    if (m_iFocusIndex != -1 && FocusFrame(m_grid, m_iLayout == 1, m_b_max_size, m_iMaxRight, m_iMaxBottom,
                                          m_iFocusIndex, ptTopLeft, ptBottomRight)) {
        const int l = ptTopLeft.x();
        const int t = ptTopLeft.y();
        const int r = ptBottomRight.x();
        const int b = ptBottomRight.y();
        dc.Polyline({QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b), QPoint(l, t)}, kFocusColour);
    }
}

// ---- status timer ----

void CVideoWnds::OnTimer(unsigned nIDEvent)
{
    if (nIDEvent != kTimerStatus)
        return;
    // Held across the loop, so the session map does not change while each cell's session refreshes
    // its status.
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    for (int i = 0; i < kCells; ++i) {
        SPlaySession entry;
        if (_cell_entry(i, entry) && entry.pSession)
            entry.pSession->refreshStatus();
    }
}

// ---- full screen ----

void CVideoWnds::set_video_full_screen()
{
    PrintLog(3, "CVideoWnds::set_video_full_screen begin!!!");
    // Full screen needs a session in the focus cell and a created full-screen window; otherwise
    // nothing happens.
    CameraSession* pSession = GetCameraSessByFocusWnd();
    if (!pSession)
        return;
    CVideoWnd* pWnd = GetCell(m_iFocusIndex);
    if (!pWnd) {
        RelayAppLog(2, QStringLiteral("set_video_full_screen focus index invalid"));
        return;
    }
    if (!m_pFullScreen || !m_pFullScreen->GetWidget())
        return;
    int w = 0;
    int h = 0;
    // The cell's known size is copied across, so the full-screen window can fit the picture before
    // a new size report arrives.
    pWnd->GetVideoSize(w, h);
    m_pFullScreen->SetVideoSize(w, h);
    m_pFullScreen->AttachSession(pSession);
    m_pFullScreen->ShowWindow(SW_SHOW);
}

void CVideoWnds::_on_full_screen_restore(CameraSession* pSession)
{
    // Detached first, whether or not the stream can go back to a cell.
    if (m_pFullScreen)
        m_pFullScreen->Detach();
    if (!_is_cell_index(m_iFocusIndex)) {
        RelayAppLog(2, QStringLiteral("focus index invalid"));
        return;
    }
    // Only a stream the grid still shows goes back; it normally is the focus cell's.
    const int iIndex = GetWndIndexBySession(pSession);
    CVideoWnd* pWnd = GetCell(iIndex);
    if (!pSession || !pWnd)
        return;
    QRect rc;
    // GetPlayRect also forgets the cell's video size, and the applied rectangle is forgotten, so
    // the size the restarted stream reports leads to a fresh fit being sent.
    pWnd->GetPlayRect(rc);
    pWnd->ForgetAppliedVideoRect();
    pSession->_GetRealStream(pWnd->GetSafeHwnd(), rc);
    int iSound = 0;
    pSession->getAudioStatus(iSound);
    // Sound is switched on again only when the session reports status 1.
    if (iSound == 1)
        pSession->CtrlSound(1);
}

// ---- notifications ----

void CVideoWnds::NotifySink(int id, NotifyParam param)
{
    switch (id) {
    case N__MAINPREVIEW_CLOSE_FOCUS_WND:
        // WND_CLOSED carries the index before the stream is closed.
        GetNotifyManager()->Notify(N__MAINPREVIEW_WND_CLOSED, m_iFocusIndex);
        CloseStreamByIndex(m_iFocusIndex);
        break;
    case N__MAINPREVIEW_WND_MAX_SIZE:
        _toggle_max_size();
        break;
    case UPDATE_FOCUS_WND: {
        // While maximised the focus stays on the shown cell, so selections from the view list are
        // ignored.
        if (m_b_max_size)
            break;
        const int iAppCamId = static_cast<int>(param);
        PrintLog(3, "select View List -> match VideoWndSel lAppCamID=%d", iAppCamId);
        SetWindowFocus(GetFocusWndIndexByDeviceId(iAppCamId), true);
        break;
    }
    case CLOSE_WND_BY_SESSION_ID: {
        auto* pSession = reinterpret_cast<CameraSession*>(param);
        PrintLog(3, "CVideoWnds::NotifySink CLOSE_WND_BY_SESSION_ID  <<dis connect>>");
        // A lost stream shown full screen comes back to its cell's background first.
        if (pSession && m_pFullScreen && m_pFullScreen->GetSession() == pSession)
            m_pFullScreen->Detach();
        const int iIndex = GetWndIndexBySession(pSession);
        GetNotifyManager()->Notify(N__MAINPREVIEW_WND_CLOSED, iIndex);
        CloseStreamByIndex(iIndex);
        break;
    }
    case N__MAINPREVIEW_CLOSE_ALL_WND:
        for (int i = 0; i < kCells; ++i)
            CloseStreamByIndex(i);
        break;
    case ETCPARAMS__ON_PRE_START:
        PrintLog(3, "VideoWnds.cpp  ETCPARAMS__ON_PRE_START > _save_wnd_session");
        // The flag also makes OnSize use the single arrangement until editing resumes.
        m_bEtcEditing = true;
        _save_wnd_session();
        break;
    case N__MAINPREVIEW_ETCPARAMS_RESUME:
        m_bEtcEditing = false;
        // The focus cell's stream is closed before the saved sessions are put back.
        if (_is_cell_index(m_iFocusIndex))
            CloseStreamByIndex(m_iFocusIndex);
        _resume_wnd_session();
        break;
    case N__MAINPREVIEW_FULL_SCREEN:
        set_video_full_screen();
        break;
    case N__MAINPREVIEW_FULL_SCREEN_RESTORE:
        _on_full_screen_restore(reinterpret_cast<CameraSession*>(param));
        break;
    case N__CAMERA_DELETE:
        // From the connection monitor's thread: handled on the user-interface thread while the
        // sender waits, before it frees the camera's Device.
        if (CarryNoteToUiThread(*this, kMsgCameraDelete, id, param))
            break;
        // When CarryNoteToUiThread does not carry the note, the camera is dropped here directly.
        if (const auto* pCamera = reinterpret_cast<const CameraInfo*>(param))
            _on_camera_delete(pCamera->lAppCamID);
        break;
    default:
        break;
    }
}
