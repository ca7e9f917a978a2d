/*
 * Builds the About dialog at init: it loads the language's background picture and centres the
 * window on the screen. It then creates the close button and three text lines from the layout
 * table, each drawing over the dialog's background.
 */
#include "skin/AboutZOR.h"

#include "platform/window/Fonts.h"
#include "platform/window/shell/Screen.h"
#include "skin/SkinPaths.h"
#include "skin/SkinPicture.h"

namespace {

constexpr QRgb kTextColor = 0xF2F2F2;
constexpr int kLineX = 80;
// Rows are 30 apart, the same as kLineHeight, so the three lines touch without overlapping.
constexpr int kLineY[3] = {100, 130, 160};
constexpr int kLineWidth = 200;
constexpr int kLineHeight = 30;

bool _chinese() { return GetLanguage() == kLanguageChinese; }

}  // namespace

CAboutZOR::CAboutZOR(CWnd* pParent) : CDialog(0, pParent, QSize(481, 240)) {}

QString CAboutZOR::VersionLine()
{
    const QString strLabel = _chinese() ? QString::fromUtf8("版本     : ") : QStringLiteral("Version : ");
    // The label ends in a space and the template adds another, so the English line has two spaces
    // before the number.
    return QStringLiteral("%1 1.10.3.111").arg(strLabel);
}

QString CAboutZOR::BuildLine()
{
    const QString strLabel = _chinese() ? QString::fromUtf8("发布时间 : ") : QStringLiteral("Build   : ");
    return QStringLiteral("%1 2019.1211.1836").arg(strLabel);
}

bool CAboutZOR::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetBackground(LoadSkinPicture("", _chinese() ? "about-cn.jpg" : "about.jpg"));

    // Centred on the screen.
    const QSize szScreen = GetScreenSize();
    const QRect rcWnd = GetWindowRect();
    // Integer halves of the spare room: a 481-wide window on a 1920-wide screen goes to x 719.
    MoveWindow((szScreen.width() - rcWnd.width()) / 2, (szScreen.height() - rcWnd.height()) / 2, rcWnd.width(),
               rcWnd.height());

    m_btnClose.Create(this, kIdClose, QRect(430, 1, 51, 30));
    m_btnClose.SetSkin(SkinPath("", "close.jpg"));

    // The third line gets no text, but its control and id are still created.
    const QString astrLines[3] = {VersionLine(), BuildLine(), QString()};
    const unsigned anIds[3] = {kIdLine1, kIdLine2, kIdLine3};
    for (int i = 0; i < 3; ++i) {
        m_txtLines[i].Create(this, anIds[i], QRect(kLineX, kLineY[i], kLineWidth, kLineHeight));
        m_txtLines[i].SetFormat(MakeFont(12), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, GetBackground());
        m_txtLines[i].SetTextColor(kTextColor);
        m_txtLines[i].SetText(astrLines[i]);
    }
    return true;
}
