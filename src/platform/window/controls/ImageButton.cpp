/*
 * Holds a push button's state and painting: the mouse handlers set press and hover flags that pick
 * a frame of the image strip, OnPaint draws that frame and any centred text, and a finished click
 * goes to the parent as WM_COMMAND. Each change of state or look invalidates the button so the
 * next paint shows it.
 */
#include "platform/window/controls/ImageButton.h"

#include "platform/window/Dc.h"
#include "platform/window/Handle.h"
#include "platform/window/MessageQueue.h"

#include <QWidget>

void CImageButton::SetBitmap(const QImage& image, int iFrames)
{
    m_image = image;
    // A frame count of zero or less counts as one frame, which also keeps the division below from
    // being by zero.
    m_iFrames = iFrames > 0 ? iFrames : 1;
    // Integer division drops any leftover columns; a 203 px strip of 4 frames gives 50 px frames.
    m_iFrameWidth = image.isNull() ? 0 : image.width() / m_iFrames;
    _apply_size();
    Invalidate();
}

void CImageButton::_apply_size()
{
    QWidget* w = GetWidget();
    if (!w || m_image.isNull())
        return;
    // Keep the position, take one frame's size.
    const QPoint pt = w->isWindow() ? w->pos() : w->geometry().topLeft();
    MoveWindow(pt.x(), pt.y(), m_iFrameWidth, m_image.height());
}

void CImageButton::SetFrame(int iFrame)
{
    // Every negative value becomes -1, which means no override.
    m_iFrameOverride = iFrame < 0 ? -1 : iFrame;
    Invalidate();
}

void CImageButton::ClearFrame() { SetFrame(-1); }

int CImageButton::GetFrameIndex() const
{
    int iFrame = 0;
    if (m_iFrameOverride >= 0)
        iFrame = m_iFrameOverride;
    else if (!IsWindowEnabled())
        iFrame = 3;
    else if (IsPressed())
        iFrame = 2;
    else if (m_bHover)
        iFrame = 1;
    // A frame the strip does not hold shows the first one.
    if (m_iFrameWidth <= 0 || (iFrame + 1) * m_iFrameWidth > m_image.width())
        iFrame = 0;
    return iFrame;
}

void CImageButton::SetText(const QString& strText)
{
    if (strText == m_strText)
        return;
    m_strText = strText;
    Invalidate();
}

void CImageButton::SetTextColor(QRgb color)
{
    m_clrText = color;
    Invalidate();
}

void CImageButton::OnEraseBackground(CDc& dc)
{
    // The face covers the whole button; without one the window's default fill shows.
    if (m_image.isNull() || m_iFrameWidth <= 0)
        CWnd::OnEraseBackground(dc);
}

void CImageButton::OnPaint(CDc& dc)
{
    const QRect rcClient = GetClientRect();
    // The frame is taken from the strip at x = frame index × frame width; with 50 px frames, frame
    // 2 starts at x 100.
    if (!m_image.isNull() && m_iFrameWidth > 0)
        dc.DrawBitmap(m_image, QRect(0, 0, m_iFrameWidth, m_image.height()), GetFrameIndex() * m_iFrameWidth, 0);
    if (!m_strText.isEmpty())
        dc.DrawText(m_strText, rcClient, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetFont(), m_clrText, true);
}

void CImageButton::OnLButtonDown(unsigned, QPoint pt)
{
    m_bPressed = true;
    // Hover comes from the point itself, so the press frame shows only while the pointer is
    // inside, as IsPressed needs both flags.
    m_bHover = GetClientRect().contains(pt);
    Invalidate();
}

void CImageButton::OnLButtonDblClk(unsigned nFlags, QPoint pt)
{
    // A quick second click is a click like the first.
    OnLButtonDown(nFlags, pt);
}

void CImageButton::OnLButtonUp(unsigned, QPoint pt)
{
    const bool bWasPressed = m_bPressed;
    m_bPressed = false;
    m_bHover = GetClientRect().contains(pt);
    Invalidate();
    // A click counts only when the press began on this button and the release lands inside it;
    // pressing, dragging out and releasing gives no click.
    if (bWasPressed && m_bHover)
        NotifyClicked();
}

void CImageButton::OnMouseMove(unsigned, QPoint pt)
{
    const bool bHover = GetClientRect().contains(pt);
    // Repaints only when the pointer crosses the edge, not on every move inside.
    if (bHover != m_bHover) {
        m_bHover = bHover;
        Invalidate();
    }
}

void CImageButton::OnMouseEnter()
{
    m_bHover = true;
    Invalidate();
}

void CImageButton::OnMouseLeave()
{
    m_bHover = false;
    Invalidate();
}

void CImageButton::NotifyClicked()
{
    CWnd* pParent = GetParent();
    if (!pParent)
        return;
    ::SendMessage(pParent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                  HwndToLParam(GetSafeHwnd()));
}
