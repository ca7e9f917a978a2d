/*
 * Paints a static text that looks transparent: erasing lays white and then the slice of the
 * parent's background picture behind the control, and painting draws the text over that with the
 * stored flags and colour.
 */
#include "platform/window/controls/TransText.h"

#include "platform/window/Dc.h"

#include <QWidget>

void CTransText::SetText(const QString& strText)
{
    // Equal text returns early, so repeated calls with the same string never trigger a repaint.
    if (strText == m_strText)
        return;
    m_strText = strText;
    Invalidate();
}

void CTransText::SetFormat(const QFont& font, unsigned nFormat, const QImage& imgParentBackground)
{
    m_font = font;
    m_bFontSet = true;
    m_nFormat = nFormat;
    m_imgParent = imgParentBackground;
    Invalidate();
}

void CTransText::SetTextColor(QRgb color)
{
    m_clrText = color;
    Invalidate();
}

void CTransText::OnEraseBackground(CDc& dc)
{
    const QRect rcClient = GetClientRect();
    // White is the fallback when no parent picture is set; a picture drawn next covers it.
    dc.FillRect(rcClient, 0xFFFFFF);
    QWidget* w = GetWidget();
    if (!m_imgParent.isNull() && w) {
        // Our place in the parent's client area is where the parent's picture lies behind us.
        const QPoint pt = w->pos();
        dc.DrawBitmap(m_imgParent, rcClient, pt.x(), pt.y());
    }
}

void CTransText::OnPaint(CDc& dc)
{
    // Until SetFormat has been called, the window's own font is used.
    dc.DrawText(m_strText, GetClientRect(), m_nFormat, m_bFontSet ? m_font : GetFont(), m_clrText, true);
}
