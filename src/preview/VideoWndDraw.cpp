// CVideoWnd: drawing a region on the picture for the tracking parameter pages. A draw request puts
// an occupied cell in drawing mode; a left press starts the rectangle, moves with the button down
// report it (N__ETC_DRAW_PROGRESS) in video pixels, the release reports it once more, keeps it and
// ends the mode; a right release cancels. The cursor is kept to the picture (emulated: every point
// is clamped to that area, and the cursor is put back where the platform allows).
#include "preview/VideoWnd.h"

#include "bus/NotifyIds.h"
#include "platform/window/shell/Screen.h"
#include "preview/VideoDrawPackets.h"

SEdgeRect CVideoWnd::GetVideoScreenRect() const
{
    const SEdgeRect rcWnd = SEdgeRect::FromQRect(GetWindowRect());
    if (rcWnd.IsEmpty())
        return SEdgeRect{};
    // The window rectangle moved inward by the margins (each 0 or negative).
    return SEdgeRect{rcWnd.iLeft - m_iMarginLeft, rcWnd.iTop - m_iMarginTop, rcWnd.iRight + m_iMarginRight,
                     rcWnd.iBottom + m_iMarginBottom};
}

void CVideoWnd::BeginDrawMode(int iRequestId, bool bNarrow)
{
    m_iDrawRequest = iRequestId;
    m_bDrawMode = true;
    m_bButtonDown = false;
    m_rcVideoScreen = GetVideoScreenRect();
    m_rcClip = DrawConfinement(m_rcVideoScreen, bNarrow);
    // A hidden cell (empty client area) takes part without holding the cursor.
    if (!GetClientRect().isEmpty() && !m_rcClip.IsEmpty()) {
        ClipCursor(m_rcClip.ToQRect());
        m_bClipped = true;
    }
}

void CVideoWnd::EndDrawMode()
{
    m_bDrawMode = false;
    m_bButtonDown = false;
    if (m_bClipped) {
        ClipCursor(std::nullopt);
        m_bClipped = false;
    }
    SEtcDrawDone done = MakeDrawDone(m_bDrawAccepted, m_iDrawRequest, m_rcDrawn);
    GetNotifyManager()->Notify(N__ETC_DRAW_DONE, reinterpret_cast<NotifyParam>(&done));
}

QPoint CVideoWnd::_draw_point(const QPoint& ptClient) const
{
    const QPoint pt = ClientToScreen(ptClient);
    return m_rcClip.IsEmpty() ? pt : ClampToRect(pt, m_rcClip.ToQRect());
}

bool CVideoWnd::_current_rect(SEdgeRect& rc) const
{
    return ScreenToVideoRect(m_ptStart, m_ptCurrent, m_rcVideoScreen, m_iVideoW.load(), m_iVideoH.load(), rc);
}

void CVideoWnd::_send_progress()
{
    SEdgeRect rc;
    if (!_current_rect(rc))
        return;   // no picture area or no picture size yet: nothing to report
    SEtcDrawProgress progress = MakeDrawProgress(m_iDrawRequest, rc, m_ptStart.x() > m_ptCurrent.x(),
                                                 m_ptStart.y() > m_ptCurrent.y(), m_iVideoW.load());
    GetNotifyManager()->Notify(N__ETC_DRAW_PROGRESS, reinterpret_cast<NotifyParam>(&progress));
}

void CVideoWnd::OnLButtonDown(unsigned /*nFlags*/, QPoint pt)
{
    if (!m_bDrawMode)
        return;
    m_ptStart = _draw_point(pt);
    m_ptCurrent = m_ptStart;
    m_bButtonDown = true;
    m_bDrawAccepted = true;
}

void CVideoWnd::OnMouseMove(unsigned /*nFlags*/, QPoint pt)
{
    if (!m_bDrawMode || !m_bButtonDown)
        return;
    m_ptCurrent = _draw_point(pt);
    _send_progress();
}

void CVideoWnd::OnLButtonUp(unsigned /*nFlags*/, QPoint pt)
{
    // A release without a press in this mode (the press came before the request) draws nothing.
    if (!m_bDrawMode || !m_bButtonDown)
        return;
    m_ptCurrent = _draw_point(pt);
    m_bButtonDown = false;
    _send_progress();
    SEdgeRect rc;
    // Without a picture size there is no rectangle to keep: the drawing counts as cancelled.
    m_bDrawAccepted = _current_rect(rc);
    m_rcDrawn = m_bDrawAccepted ? rc : SEdgeRect{};
    EndDrawMode();
}
