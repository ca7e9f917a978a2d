/*
 * Shows a fixed-size About box with a caption. OnInitDialog sets the title and adds an OK button
 * whose picture follows the current language. OnPaint fills the client area and draws the version
 * and build lines in one font.
 */
#include "app/AboutDlg.h"

#include "platform/window/Dc.h"
#include "platform/window/Fonts.h"
#include "skin/SkinPaths.h"

namespace {

constexpr QRgb kBackColor = 0x2B2F36;
constexpr QRgb kTextColor = 0xF2F2F2;

}  // namespace

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(kIDD, pParent, QSize(320, 130))
{
    ModifyStyle(0, WS_CAPTION);
}

bool CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(QStringLiteral("About Vantrel"));
    const bool bCn = GetLanguage() == kLanguageChinese;
    m_btnOk.Create(this, IDOK, QRect(120, 88, 80, 30));
    m_btnOk.SetSkin(SkinPath("1-device_manager\\manager\\delete\\", bCn ? "ok-cn.jpg" : "ok-en.jpg"));
    // When the picture cannot be loaded, a plain text label keeps the button usable.
    if (m_btnOk.GetBitmap().isNull())
        m_btnOk.SetText(QStringLiteral("OK"));
    return true;
}

void CAboutDlg::OnPaint(CDc& dc)
{
    const QRect rc = GetClientRect();
    dc.FillRect(rc, kBackColor);
    const QFont font = MakeFont(12);
    const unsigned nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // Both lines keep 24 px side margins, because each rectangle is the client width minus 48.
    dc.DrawText(QString::fromLatin1(kVersionText), QRect(24, 20, rc.width() - 48, 24), nFormat, font, kTextColor);
    dc.DrawText(QString::fromLatin1(kBuildText), QRect(24, 48, rc.width() - 48, 24), nFormat, font, kTextColor);
}
