#pragma once
// CTransText: static text that looks transparent. It paints the part of its parent's background
// image that lies behind it (white without one), then its text in transparent mode with its font,
// DrawText flags (default 8) and colour. The same text again does not repaint.

#include "platform/window/Wnd.h"

#include <QFont>
#include <QImage>
#include <QRgb>
#include <QString>

class CTransText : public CWnd {
public:
    CTransText() = default;

    void SetText(const QString& strText);
    QString GetText() const { return m_strText; }
    // Font, flags and the parent's background together; repaints.
    void SetFormat(const QFont& font, unsigned nFormat, const QImage& imgParentBackground);
    void SetTextColor(QRgb color);   // repaints
    unsigned GetFormat() const { return m_nFormat; }
    QRgb GetTextColor() const { return m_clrText; }

protected:
    void OnEraseBackground(CDc& dc) override;
    void OnPaint(CDc& dc) override;

private:
    QString m_strText;
    QFont m_font;
    bool m_bFontSet = false;
    unsigned m_nFormat = 8;
    QRgb m_clrText = 0x000000;
    QImage m_imgParent;
};
