/*
 * Shows one camera session's live picture across the whole screen and hands it back on request.
 * The grid creates the dialog hidden and calls AttachSession to restart the session's stream into
 * this window. FitVideoRect then resizes the session's video area to the stream's aspect ratio
 * whenever the window or the stream size changes. m_pSession is the only link to the session:
 * Detach, OnDestroy and a restore clear it, and each fit or restore checks it first. m_rcApplied
 * remembers the last area given to the session, so a fit that would give the same area skips the
 * resize.
 */
#include "preview/VideoFullScreen.h"

#include "bus/INotifySink.h"
#include "bus/NotifyIds.h"
#include "camera/session/CameraSession.h"
#include "platform/image/ImageLoader.h"
#include "platform/window/Dc.h"
#include "platform/window/controls/RenderSurface.h"
#include "platform/window/shell/Screen.h"
#include "preview/VideoSkin.h"
#include "skin/SkinPaths.h"

#include "ZOVezovAza.h"

CVideoFullScreen::CVideoFullScreen() : CDialog(0, nullptr, GetScreenSize()) {}

CVideoFullScreen::~CVideoFullScreen()
{
    DestroyWindow();
}

bool CVideoFullScreen::CreateHidden()
{
    // Reapplied so the window takes the screen size at creation time, not at construction.
    SetTemplateSize(GetScreenSize());
    if (!Create(nullptr))
        return false;
    SetFullScreenCover(true);
    // Placed at the origin without a repaint; it stays hidden until the grid shows it.
    MoveWindow(0, 0, GetScreenSize().width(), GetScreenSize().height(), false);
    return true;
}

bool CVideoFullScreen::OnInitDialog()
{
    CDialog::OnInitDialog();
    const QImage img = LoadPicture(FullScreenImagePath());
    // Scaled once to the screen, ignoring aspect ratio. A missing image leaves it null, and the
    // background is then painted black.
    if (!img.isNull())
        m_imgBk = img.scaled(GetScreenSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool bCn = GetLanguage() == kLanguageChinese;
    // Cleared first so a repeated init does not add a second Restore item.
    m_menu.RemoveAll();
    m_menu.Append(kCmdRestore, bCn ? QString::fromUtf8("还原") : QStringLiteral("Restore"));
    m_pSurface = new CRenderSurface(this);
    return true;
}

void CVideoFullScreen::OnDestroy()
{
    // Cleared before the window goes, so no later fit or restore reaches the session.
    m_pSession = nullptr;
    CDialog::OnDestroy();
}

void CVideoFullScreen::OnEraseBackground(CDc& dc)
{
    if (m_imgBk.isNull()) {
        dc.FillRect(GetClientRect(), 0x000000);
        return;
    }
    dc.DrawBitmap(m_imgBk, GetClientRect(), 0, 0);
}

void CVideoFullScreen::OnSize(unsigned /*nType*/, int /*cx*/, int /*cy*/)
{
    FitVideoRect();
}

void CVideoFullScreen::SetVideoSize(int iWidth, int iHeight)
{
    // Negative sizes are ignored. A zero size is stored, but FitVideoRect then does nothing.
    if (iWidth < 0 || iHeight < 0)
        return;
    const bool bChanged = iWidth != m_iVideoW || iHeight != m_iVideoH;
    m_iVideoW = iWidth;
    m_iVideoH = iHeight;
    if (bChanged && m_pSession)
        FitVideoRect();
}

void CVideoFullScreen::GetVideoSize(int& iWidth, int& iHeight) const
{
    iWidth = m_iVideoW;
    iHeight = m_iVideoH;
}

int CVideoFullScreen::AttachSession(CameraSession* pSession)
{
    if (!pSession || !GetWidget())
        return 1;
    m_pSession = pSession;
    // Recorded as the whole client area, which is the area the stream is started at below.
    // FitVideoRect therefore calls ResizeVideoWnd only when the fitted area differs from it.
    m_rcApplied = SEdgeRect::FromQRect(GetClientRect());
    pSession->_StopRealStream();
    const int iRet = pSession->_GetRealStream(GetSafeHwnd(), GetClientRect());
    if (iRet != 0) {
        PrintLog(1, "CVideoFullScreen::AttachSession _GetRealStream failed {%d}", iRet);
        // For example, a _GetRealStream result of 3 returns 13, and the session pointer stays set.
        return 10 + iRet;
    }
    int iSound = 0;
    pSession->getAudioStatus(iSound);
    if (iSound == 1)
        pSession->CtrlSound(1);
    FitVideoRect();
    return 0;
}

void CVideoFullScreen::Detach()
{
    m_pSession = nullptr;
    if (m_pSurface)
        m_pSurface->Clear();
    ShowWindow(SW_HIDE);
}

void CVideoFullScreen::FitVideoRect()
{
    if (!m_pSession || m_iVideoW <= 0 || m_iVideoH <= 0)
        return;
    const QRect rcClient = GetClientRect();
    // Example: a 1920x1080 stream in a 1920x1200 client fits to (0, 60, 1920, 1140). That differs
    // from the whole client, so it is applied.
    const SEdgeRect rc = ::FitVideoRect(m_iVideoW, m_iVideoH, rcClient.width(), rcClient.height());
    if (rc == m_rcApplied)
        return;
    m_pSession->ResizeVideoWnd(QRect(rc.iLeft, rc.iTop, rc.Width(), rc.Height()));
    m_rcApplied = rc;
    Invalidate();
}

void CVideoFullScreen::OnWndRestore()
{
    // Kept locally because the restore notification's handler may call Detach, which clears
    // m_pSession before the check below.
    CameraSession* pSession = m_pSession;
    if (!pSession)
        return;
    pSession->_StopRealStream();
    PrintLog(3, "CVideoFullScreen OnWndRestore In \n");
    GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN_RESTORE, reinterpret_cast<NotifyParam>(pSession));
    // The grid normally hid the window and took the session back; without a grid nothing would.
    if (m_pSession == pSession)
        Detach();
}

bool CVideoFullScreen::OnKeyDown(unsigned nChar)
{
    if (nChar == VK_RETURN || nChar == VK_ESCAPE) {
        OnWndRestore();
        return true;
    }
    return false;
}

void CVideoFullScreen::OnLButtonDblClk(unsigned /*nFlags*/, QPoint /*pt*/)
{
    OnWndRestore();
}

void CVideoFullScreen::OnRButtonDown(unsigned /*nFlags*/, QPoint pt)
{
    m_menu.Track(ClientToScreen(pt), this);
}

bool CVideoFullScreen::OnCommand(unsigned nID, unsigned nCode, HWND hCtl)
{
    if (nID == kCmdRestore) {
        OnWndRestore();
        return true;
    }
    return CDialog::OnCommand(nID, nCode, hCtl);
}

LRESULT CVideoFullScreen::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SESSION_VIDEO_SIZE) {
        const int w = static_cast<int>(wParam);
        // Width and height arrive in wParam and lParam. A non-positive side is ignored, and the
        // message still counts as handled.
        const int h = static_cast<int>(lParam);
        if (w > 0 && h > 0)
            SetVideoSize(w, h);
        return 0;
    }
    return CDialog::OnMessage(msg, wParam, lParam);
}
