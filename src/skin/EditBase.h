#pragma once
// Skinned edit boxes. CEditBase: a one-line edit in the skin's colours, drawn over an optional
// frame picture (else over what its parent paints behind it), with a length limit, read-only and
// masked modes. Every change of its text reaches the parent as
// WM_COMMAND(MAKEWPARAM(id, EN_CHANGE), hwnd). CEditInt accepts digits only.
//
// Threads: user-interface thread only.

#include "platform/window/Wnd.h"

#include <QImage>
#include <QRgb>
#include <QString>

#include <string>

class CEditBase : public CWnd {
public:
    CEditBase() = default;

    void SetText(const QString& strText);
    QString GetText() const;
    // Most characters the box takes (0: no limit). Text already longer is cut.
    void SetLimitText(int iChars);
    int GetLimitText() const { return m_iLimit; }
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetPassword(bool bMasked);
    bool IsPassword() const { return m_bPassword; }
    // Selects characters iStart .. iEnd - 1; iEnd -1 selects to the end.
    void SetSel(int iStart, int iEnd);
    QString GetSelectedText() const;
    void SetTextColor(QRgb clr);
    // The frame picture painted behind the text (stretched to the box).
    void SetFrameImage(const QImage& img);
    int SetFrameSkin(const std::string& strSkinPath);   // 0 loaded, 1 missing

    static constexpr QRgb kTextColor = 0xF2F2F2;
    static constexpr QRgb kReadOnlyTextColor = 0xA8ADB5;

protected:
    QWidget* CreateWidget(QWidget* pParent) override;
    void OnCreate() override;
    // Whether a text may stand in the box (CEditInt: digits only).
    virtual bool AcceptsText(const QString& strText) const;

private:
    void _apply_look();

    int m_iLimit = 0;
    bool m_bReadOnly = false;
    bool m_bPassword = false;
    QRgb m_clrText = kTextColor;
    QImage m_imgFrame;
};

class CEditInt : public CEditBase {
protected:
    bool AcceptsText(const QString& strText) const override;
};
