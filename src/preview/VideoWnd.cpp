/*
 * A single grid cell window that a camera session renders into. OccupyWnd and FreeWnd or ResetWnd
 * switch it between free and occupied, and they subscribe or unsubscribe the drawing requests. The
 * decoded size arrives as WM_SESSION_VIDEO_SIZE and goes to SetVideoSize, which starts the fit
 * timer. OnTimer then runs FitVideoRect, which computes the margins and sends a changed rectangle
 * to the session found through the owner. Mouse events relayed from the picture are posted back to
 * the cell as ordinary messages and reported to the owner. The editing lock set by NotifySink
 * blocks the double click and the context menu.
 */
#include "preview/VideoWnd.h"

#include "bus/NotifyIds.h"
#include "camera/session/CameraSession.h"
#include "platform/window/Dc.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/controls/RenderSurface.h"
#include "platform/window/shell/Screen.h"
#include "preview/VideoDrawPackets.h"
#include "preview/VideoSkin.h"
#include "skin/SkinPaths.h"

#include "ZOVezovAza.h"

namespace {

// The drawing requests an occupied cell listens to.
constexpr int kDrawRequests[] = {N__ETC_DRAW_TRACK_AREA, NotifyShieldArea(1), NotifyShieldArea(2), NotifyShieldArea(3),
                                 NotifyShieldArea(4), NotifyShieldArea(5), NotifyShieldArea(6), NotifyShieldArea(7),
                                 NotifyShieldArea(8), N__ETC_DRAW_BLACKBOARD_AREA, NotifyDrawPoint(1),
                                 NotifyDrawPoint(2), NotifyDrawPoint(3), NotifyDrawPoint(4)};

} // namespace

CVideoWnd::CVideoWnd() = default;

CVideoWnd::~CVideoWnd()
{
    // The window normally went first (OnDestroy unsubscribed); an object dropped without its
    // window leaves no registration behind either.
    _subscribe_draw(false);
    _subscribe_lock(false);
}

bool CVideoWnd::Create(CWnd* pParent, IVideoWndOwner* pOwner, const QRect& rc, const QString& strName)
{
    // Not owned by the cell; FitVideoRect, _relay and OnLButtonDblClk each check it for null
    // before use.
    m_pOwner = pOwner;
    return CWnd::Create(pParent, 0, rc, WS_CHILD | WS_VISIBLE, strName);
}

void CVideoWnd::OnCreate()
{
    const bool bCn = GetLanguage() == kLanguageChinese;
    // Emptied first, so the menu holds just these two commands even if OnCreate runs again.
    m_menu.RemoveAll();
    m_menu.Append(kCmdCloseStream, bCn ? QString::fromUtf8("关闭码流") : QStringLiteral("close stream"));
    m_menu.Append(kCmdFullScreen, bCn ? QString::fromUtf8("全屏") : QStringLiteral("full screen"));
    SetBkImage(CellFirstImagePath());
    // Starting from the whole client area means a fit that covers exactly the client area sends
    // nothing to the session.
    m_rcApplied = SEdgeRect::FromQRect(GetClientRect());
    // Kept in a QPointer, so m_pSurface reads null once the widget has deleted the surface;
    // _clear_picture relies on that.
    m_pSurface = new CRenderSurface(this);
    // The lock follows tracking parameter editing for the cell's whole life, so a cell that was
    // freed or taken while editing ran still knows whether editing is on.
    _subscribe_lock(true);
}

void CVideoWnd::OnDestroy()
{
    // Stops any pending fit from running on a destroyed window, and releases a cursor still
    // confined by a drawing mode.
    KillTimer(kTimerFit);
    if (m_bClipped) {
        ClipCursor(std::nullopt);
        m_bClipped = false;
    }
    _subscribe_draw(false);
    _subscribe_lock(false);
    // The surface goes with the widget; decoder threads stop reaching it when it unregisters.
}

// ---- occupation ----

int CVideoWnd::OccupyWnd(QRect& rc)
{
    // An occupied cell answers 0 and keeps all its state; 1 means the caller now holds it.
    if (!m_bIsReady)
        return 0;
    m_bIsReady = false;
    rc = GetClientRect();
    _clear_video_size();
    // With no picture size yet the margins are zero, so GetVideoScreenRect equals the window
    // rectangle.
    m_iMarginLeft = m_iMarginTop = m_iMarginRight = m_iMarginBottom = 0;
    // Matches the rectangle handed back in rc, so the first fit compares against the area the
    // caller was given.
    m_rcApplied = SEdgeRect::FromQRect(rc);
    _subscribe_draw(true);
    return 1;
}

void CVideoWnd::FreeWnd()
{
    // EndDrawMode runs even outside drawing mode, so each free sends N__ETC_DRAW_DONE with the
    // stored flag, request id and rectangle.
    EndDrawMode();
    _subscribe_draw(false);
    m_bIsReady = true;
    _clear_picture();
}

void CVideoWnd::ResetWnd()
{
    // Clearing the size also kills the fit timer, so no fit for the old stream runs after the
    // reset.
    _clear_video_size();
    EndDrawMode();
    _subscribe_draw(false);
    m_bIsReady = true;
    m_iPlayHandle = 0;
    _clear_picture();
}

void CVideoWnd::SetPlayHandle(int iPlayHandle)
{
    // Zero or negative handles leave the stored one alone; only ResetWnd sets it back to 0.
    if (iPlayHandle > 0)
        m_iPlayHandle = iPlayHandle;
}

void CVideoWnd::_clear_video_size()
{
    // A zero size makes ScheduleFit and FitVideoRect do nothing until the next stream reports its
    // size.
    m_iVideoW.store(0);
    m_iVideoH.store(0);
    m_bFitPending.store(false);
    KillTimer(kTimerFit);
}

void CVideoWnd::_clear_picture()
{
    if (m_pSurface)
        m_pSurface->Clear();
    Invalidate();
}

void CVideoWnd::_subscribe_draw(bool bOn)
{
    // The guard keeps the subscription calls paired, so the repeated unsubscribes in FreeWnd,
    // ResetWnd, OnDestroy and the destructor are harmless.
    if (bOn == m_bDrawSubscribed)
        return;
    m_bDrawSubscribed = bOn;
    SetNotifySubscriptions(this, kDrawRequests, bOn);
}

void CVideoWnd::_subscribe_lock(bool bOn)
{
    if (bOn == m_bLockSubscribed)
        return;
    m_bLockSubscribed = bOn;
    static constexpr int kEditingNotifications[] = {N__MAINPREVIEW_ETCPARAMS_START, N__MAINPREVIEW_ETCPARAMS_END};
    SetNotifySubscriptions(this, kEditingNotifications, bOn);
}

// ---- skin ----

void CVideoWnd::SetBkImage(const std::string& strPath)
{
    // The same path is loaded again only while its image is null; since the cache never keeps null
    // images, a missing file is looked for again on each call.
    if (strPath == m_strBkImage && !m_imgBk.isNull())
        return;
    m_strBkImage = strPath;
    m_imgBk = WorkAreaSkinPicture(strPath);
    Invalidate();
}

void CVideoWnd::OnEraseBackground(CDc& dc)
{
    if (!PaintWorkAreaBackground(dc, GetClientRect(), m_imgBk))
        CWnd::OnEraseBackground(dc);
}

// ---- picture size and fit ----

void CVideoWnd::SetVideoSize(int iWidth, int iHeight)
{
    if (iWidth <= 0 || iHeight <= 0)
        return;
    // A repeated report such as 1920x1080 twice schedules no second fit.
    if (iWidth == m_iVideoW.load() && iHeight == m_iVideoH.load())
        return;
    m_iVideoW.store(iWidth);
    m_iVideoH.store(iHeight);
    // The pending flag is raised before the timer, so ScheduleFit does not ask for another fit
    // while this one waits.
    m_bFitPending.store(true);
    SetTimer(kTimerFit, kFitDelayMs);
}

void CVideoWnd::ScheduleFit()
{
    // Nothing is scheduled before a size is known, or while a fit already waits.
    if (m_iVideoW.load() <= 0 || m_iVideoH.load() <= 0 || m_bFitPending.load())
        return;
    m_bFitPending.store(true);
    SetTimer(kTimerFit, kFitDelayMs);
}

void CVideoWnd::GetVideoSize(int& iWidth, int& iHeight) const
{
    iWidth = m_iVideoW.load();
    iHeight = m_iVideoH.load();
}

void CVideoWnd::GetPlayRect(QRect& rc)
{
    // For a 400x300 client area (right 399, bottom 299) this gives left 1, top 1, right 397,
    // bottom 297, which is 397x297 pixels.
    const QRect rcClient = GetClientRect();
    // Edges: left and top + 1, right and bottom - 2.
    rc = QRect(QPoint(rcClient.left() + 1, rcClient.top() + 1), QPoint(rcClient.right() - 2, rcClient.bottom() - 2));
    // A 0x0 client area would give right -3 against left 1, which is a negative width; the result
    // becomes an empty rectangle instead.
    if (rc.width() < 0 || rc.height() < 0)
        rc = QRect();
    m_iVideoW.store(0);
    m_iVideoH.store(0);
}

void CVideoWnd::GetMargins(int& iLeft, int& iTop, int& iRight, int& iBottom) const
{
    iLeft = m_iMarginLeft;
    iTop = m_iMarginTop;
    iRight = m_iMarginRight;
    iBottom = m_iMarginBottom;
}

void CVideoWnd::OnSize(unsigned /*nType*/, int /*cx*/, int /*cy*/)
{
    // A move or resize refits the picture only once the stream's size is known.
    ScheduleFit();
}

void CVideoWnd::OnTimer(unsigned nIDEvent)
{
    if (nIDEvent != kTimerFit)
        return;
    // Killing the timer first makes each fit request run once.
    KillTimer(kTimerFit);
    FitVideoRect();
}

void CVideoWnd::FitVideoRect()
{
    // The flag is cleared before the early returns, so a later ScheduleFit can always ask again.
    m_bFitPending.store(false);
    const int vw = m_iVideoW.load();
    const int vh = m_iVideoH.load();
    if (vw <= 0 || vh <= 0)
        return;
    const QRect rcClient = GetClientRect();
    const SEdgeRect rc = ::FitVideoRect(vw, vh, rcClient.width(), rcClient.height());
    // If the fitted rectangle were {0, 38, 400, 263} in a 400x300 client, the margins would be
    // left 0, top -38, right 0 and bottom -37.
    m_iMarginLeft = -rc.iLeft;
    m_iMarginTop = -rc.iTop;
    m_iMarginRight = rc.iRight - rcClient.width();
    m_iMarginBottom = rc.iBottom - rcClient.height();
    // The library keeps the rectangle it was given last; only a different one is sent again.
    if (rc == m_rcApplied)
        return;
    // Without a session the margins are still updated but m_rcApplied is left as it was, so a
    // later fit sends the rectangle again.
    CameraSession* pSession = m_pOwner ? m_pOwner->GetCameraSessByHwnd(GetSafeHwnd()) : nullptr;
    if (!pSession)
        return;
    // The edge rectangle goes to the session as its left and top corner plus width and height.
    pSession->ResizeVideoWnd(QRect(rc.iLeft, rc.iTop, rc.Width(), rc.Height()));
    m_rcApplied = rc;
    Invalidate();
}

// ---- messages ----

LRESULT CVideoWnd::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SESSION_VIDEO_SIZE:
        // The posted message carries the width in wParam and the height in lParam.
        SetVideoSize(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case WM_RELAY_LBUTTONDOWN:
    case WM_RELAY_LBUTTONUP:
    case WM_RELAY_RBUTTONDOWN:
    case WM_RELAY_RBUTTONUP:
    case WM_RELAY_MOUSEMOVE:
    case WM_RELAY_LBUTTONDBLCLK:
        return _relay(msg, wParam, lParam);
    default:
        return CWnd::OnMessage(msg, wParam, lParam);
    }
}

LRESULT CVideoWnd::_relay(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    // The presses are posted back to the cell, so OnLButtonDown and the other handlers run later.
    // The owner is told at once with SendMessage, so the grid's focus and status checks finish
    // before the posted press is handled.
    const HWND hOwner = m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr;
    const LPARAM lpSelf = HwndToLParam(GetSafeHwnd());
    switch (msg) {
    case WM_RELAY_LBUTTONDOWN:
        PostMessage(WM_LBUTTONDOWN, wParam, lParam);
        if (hOwner)
            ::SendMessage(hOwner, WM_CELL_LBUTTONDOWN, 0, lpSelf);
        break;
    case WM_RELAY_LBUTTONUP: PostMessage(WM_LBUTTONUP, wParam, lParam); break;
    case WM_RELAY_RBUTTONDOWN:
        PostMessage(WM_RBUTTONDOWN, wParam, lParam);
        if (hOwner)
            ::SendMessage(hOwner, WM_CELL_RBUTTONDOWN, 0, lpSelf);
        break;
    case WM_RELAY_RBUTTONUP: PostMessage(WM_RBUTTONUP, wParam, lParam); break;
    case WM_RELAY_MOUSEMOVE: PostMessage(WM_MOUSEMOVE, wParam, lParam); break;
    case WM_RELAY_LBUTTONDBLCLK:
        // The double click itself asks the owner for full screen (OnLButtonDblClk).
        if (!m_bEtcLock)
            SendMessage(WM_LBUTTONDBLCLK, wParam, lParam);
        break;
    default: break;
    }
    return 0;
}

void CVideoWnd::OnLButtonDblClk(unsigned /*nFlags*/, QPoint /*pt*/)
{
    // While editing runs, a double click never reaches full screen.
    if (m_bEtcLock)
        return;
    if (const HWND hOwner = m_pOwner ? m_pOwner->GetOwnerHwnd() : nullptr)
        ::SendMessage(hOwner, WM_CELL_FULL_SCREEN, 0, HwndToLParam(GetSafeHwnd()));
}

void CVideoWnd::OnRButtonUp(unsigned /*nFlags*/, QPoint pt)
{
    // In drawing mode a right release cancels; the flag is cleared before EndDrawMode, so
    // N__ETC_DRAW_DONE reports a refusal.
    if (m_bDrawMode) {
        m_bDrawAccepted = false;
        EndDrawMode();
        return;
    }
    // A free cell has no stream, so it shows no menu.
    if (m_bIsReady) {
        PrintLog(1, "CVideoWnd::OnRButtonUp  m_bIsReady  ");
        return;
    }
    if (m_bEtcLock)
        return;
    m_menu.Track(ClientToScreen(pt), this);
}

bool CVideoWnd::OnCommand(unsigned nID, unsigned /*nCode*/, HWND /*hCtl*/)
{
    switch (nID) {
    // The grid handles both commands on its focus cell; a click on a cell makes it the focus
    // first, through the relayed press report or the grid's message filter.
    case kCmdCloseStream: GetNotifyManager()->Notify(N__MAINPREVIEW_CLOSE_FOCUS_WND, 0); return true;
    case kCmdFullScreen: GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN, 0); return true;
    default: return false;
    }
}

void CVideoWnd::NotifySink(int id, NotifyParam param)
{
    // The lock notifications arrive for the cell's whole life. Draw requests count only while the
    // cell is occupied, and a non-zero param asks for the narrow area.
    if (id == N__MAINPREVIEW_ETCPARAMS_START) {
        m_bEtcLock = true;
    } else if (id == N__MAINPREVIEW_ETCPARAMS_END) {
        m_bEtcLock = false;
    } else if (IsDrawRequest(id) && m_bDrawSubscribed) {
        BeginDrawMode(id, param != 0);
    }
}
