#pragma once
// CCustomCheck: a check box drawn with two pictures (unchecked, checked) and a label beside them.
// A click toggles it and reaches the parent as WM_COMMAND(MAKEWPARAM(id, BN_CLICKED), hwnd), like a
// normal check box. SetCheck changes the state without telling anyone. Behind the picture and the
// label it shows the part of the parent's background that lies there.

#include "platform/window/Wnd.h"

#include <QFont>
#include <QImage>
#include <QRgb>
#include <QString>

#include <string>

class CCustomCheck : public CWnd {
public:
    CCustomCheck() = default;

    void SetImages(const QImage& imgUnchecked, const QImage& imgChecked);
    // Loads both skin pictures (full "img3\..." paths). 0 both loaded, 1 one or both missing.
    int SetSkin(const std::string& strUnchecked, const std::string& strChecked);
    void SetText(const QString& strText);
    QString GetText() const { return m_strText; }
    void SetTextColor(QRgb color);
    void SetTextFont(const QFont& font);
    void SetParentBackground(const QImage& img);

    void SetCheck(bool bChecked);
    bool GetCheck() const { return m_bChecked; }

protected:
    void OnEraseBackground(CDc& dc) override;
    void OnPaint(CDc& dc) override;
    void OnLButtonDown(unsigned nFlags, QPoint pt) override;
    void OnLButtonUp(unsigned nFlags, QPoint pt) override;

private:
    QImage m_imgUnchecked;
    QImage m_imgChecked;
    QString m_strText;
    QRgb m_clrText = 0xF2F2F2;
    QFont m_font;
    bool m_bFontSet = false;
    QImage m_imgParent;
    bool m_bChecked = false;
    bool m_bPressed = false;
};
