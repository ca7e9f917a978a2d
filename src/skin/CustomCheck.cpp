/*
 * Draws a two-picture check box; each setter stores its value and invalidates. Erasing copies the
 * matching piece of the parent's background, painting puts the current picture at the left with
 * the label after it, and a press then release inside the control toggles it and sends BN_CLICKED.
 */
#include "skin/CustomCheck.h"

#include "platform/image/ImageLoader.h"
#include "platform/window/Dc.h"
#include "platform/window/MessageQueue.h"

#include <QWidget>

namespace {

constexpr int kLabelGap = 6;   // between the picture and the label

}  // namespace

void CCustomCheck::SetImages(const QImage& imgUnchecked, const QImage& imgChecked)
{
    m_imgUnchecked = imgUnchecked;
    m_imgChecked = imgChecked;
    Invalidate();
}

int CCustomCheck::SetSkin(const std::string& strUnchecked, const std::string& strChecked)
{
    SetImages(LoadPicture(strUnchecked), LoadPicture(strChecked));
    // Both pictures are stored even when one failed; a null picture is simply not drawn and the
    // label then starts at x 0.
    return m_imgUnchecked.isNull() || m_imgChecked.isNull() ? 1 : 0;
}

void CCustomCheck::SetText(const QString& strText)
{
    m_strText = strText;
    Invalidate();
}

void CCustomCheck::SetTextColor(QRgb color)
{
    m_clrText = color;
    Invalidate();
}

void CCustomCheck::SetTextFont(const QFont& font)
{
    m_font = font;
    m_bFontSet = true;
    Invalidate();
}

void CCustomCheck::SetParentBackground(const QImage& img)
{
    m_imgParent = img;
    Invalidate();
}

void CCustomCheck::SetCheck(bool bChecked)
{
    if (bChecked == m_bChecked)
        return;
    m_bChecked = bChecked;
    Invalidate();
}

void CCustomCheck::OnEraseBackground(CDc& dc)
{
    QWidget* w = GetWidget();
    if (!m_imgParent.isNull() && w) {
        const QPoint pt = w->pos();
        // The control's position in the parent is the source offset, so the piece of the parent
        // picture drawn here lines up with what surrounds the control.
        dc.DrawBitmap(m_imgParent, GetClientRect(), pt.x(), pt.y());
    } else {
        CWnd::OnEraseBackground(dc);
    }
}

void CCustomCheck::OnPaint(CDc& dc)
{
    const QRect rc = GetClientRect();
    const QImage& img = m_bChecked ? m_imgChecked : m_imgUnchecked;
    int xText = 0;
    if (!img.isNull()) {
        // Example: a 20-high control and a 14-high picture give y 3; the label then starts at 14 +
        // 6 = 20.
        const int y = (rc.height() - img.height()) / 2;
        dc.DrawBitmap(img, QRect(QPoint(0, y), img.size()), 0, 0);
        xText = img.width() + kLabelGap;
    }
    if (!m_strText.isEmpty()) {
        dc.DrawText(m_strText, QRect(xText, 0, rc.width() - xText, rc.height()),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE, m_bFontSet ? m_font : GetFont(), m_clrText, true);
    }
}

void CCustomCheck::OnLButtonDown(unsigned, QPoint)
{
    m_bPressed = true;
}

void CCustomCheck::OnLButtonUp(unsigned, QPoint pt)
{
    // A release outside the control cancels the click; the pressed flag is cleared either way.
    const bool bClick = m_bPressed && GetClientRect().contains(pt);
    m_bPressed = false;
    if (!bClick)
        return;
    // Toggled before the synchronous SendMessage so a parent handler reading GetCheck sees the new
    // state.
    m_bChecked = !m_bChecked;
    Invalidate();
    if (CWnd* pParent = GetParent()) {
        ::SendMessage(pParent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                      HwndToLParam(GetSafeHwnd()));
    }
}
