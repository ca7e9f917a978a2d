/*
 * Builds the message box or, when SetBg gave a picture, the help picture. OnInitDialog reads the
 * stored background, text, check state and position, creates and skins the controls, and hides
 * those picture mode does not use. SetText, SetCheck and SetPos store their values and also update
 * live controls; SetBg only stores, so it must come first. A check-box click updates the state,
 * notifies and writes the setting.
 */
#include "skin/DlgMassage.h"

#include "bus/INotifySink.h"
#include "bus/NotifyIds.h"
#include "platform/image/ImageLoader.h"
#include "platform/window/Fonts.h"
#include "platform/window/shell/Screen.h"
#include "skin/ConfigIni.h"
#include "skin/SkinPaths.h"
#include "skin/SkinPicture.h"

#include "ZOVezovAza.h"

namespace {

constexpr const char* kFolder = "1-device_manager\\manager\\delete\\";
constexpr QRgb kTextColor = 0xF2F2F2;

}  // namespace

CDlgMassage::CDlgMassage(CWnd* pParent) : CDialog(kIDD, pParent, QSize(480, 250)) {}

void CDlgMassage::SetBg(const std::string& csPicBg)
{
    PrintLog(3, "CDlgMassage::SetBg(CString csPicBg");
    m_strBg = csPicBg;
}

void CDlgMassage::SetText(const QString& strText)
{
    m_strText = strText;
    // Before the window exists the text is only stored; OnInitDialog shows it.
    if (m_txtMessage.GetSafeHwnd()) {
        m_txtMessage.SetText(strText);
        m_txtMessage.ShowWindow(strText.isEmpty() ? SW_HIDE : SW_SHOW);
    }
}

void CDlgMassage::SetPos(const QRect& rc)
{
    m_bCustomPos = true;
    m_rcPos = rc;
    // Before the window exists only the flag and rectangle are kept; OnInitDialog applies them.
    if (!GetWidget())
        return;
    const QRect rcWnd = GetWindowRect();
    // The current size is kept and only the top-left corner moves.
    MoveWindow(KeepInside(QRect(rc.topLeft(), rcWnd.size()), GetWorkArea()));
}

void CDlgMassage::SetCheck(bool bChecked)
{
    // GetCheck returns this member, so the state reads back before the window exists and after it
    // closes.
    m_bChecked = bChecked;
    if (m_chkAuto.GetSafeHwnd())
        m_chkAuto.SetCheck(bChecked);
}

bool CDlgMassage::GetCheck() const
{
    return m_bChecked;
}

QRect CDlgMassage::KeepInside(const QRect& rcBox, const QRect& rcWorkArea)
{
    QRect rc = rcBox;
    // Bottom is checked before top and right before left, so a box larger than the work area ends
    // aligned to its top or left edge. Example: area 1920x1040 at (0, 0), box 480x250 at y 900:
    // its bottom 1150 passes 1040, so top becomes 790.
    if (rc.y() + rc.height() > rcWorkArea.y() + rcWorkArea.height())
        rc.moveTop(rcWorkArea.y() + rcWorkArea.height() - rc.height());
    if (rc.y() < rcWorkArea.y())
        rc.moveTop(rcWorkArea.y());
    if (rc.x() + rc.width() > rcWorkArea.x() + rcWorkArea.width())
        rc.moveLeft(rcWorkArea.x() + rcWorkArea.width() - rc.width());
    if (rc.x() < rcWorkArea.x())
        rc.moveLeft(rcWorkArea.x());
    return rc;
}

bool CDlgMassage::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrintLog(3, "CDlgMassage::OnInitDialog");
    const bool bCn = GetLanguage() == kLanguageChinese;
    const char* pszPanel = bCn ? "information-panel-cn.jpg" : "information-panel-en.jpg";
    const QImage imgBg = IsPictureMode() ? LoadPicture(m_strBg) : LoadSkinPicture(kFolder, pszPanel);
    SetBackground(imgBg);

    const QRect rcClient = GetClientRect();
    const int cx = rcClient.width();
    const int cy = rcClient.height();
    m_picIcon.Create(this, kIdIcon, QRect(80, 80, 48, 48), WS_CHILD | WS_VISIBLE | WS_DISABLED);
    // The text and the check box are created hidden; they are shown below only when there is text
    // or in picture mode.
    m_txtMessage.Create(this, kIdText, QRect(150, 80, 250, 100), WS_CHILD);
    m_chkAuto.Create(this, kIdCheck, QRect(50, 705, 120, 20), WS_CHILD);
    // Anchored to the bottom-right corner: with a 480-wide client OK starts at x 290 and Cancel at
    // 380, 10 pixels apart.
    m_btnOk.Create(this, IDOK, QRect(cx - 190, cy - 42, 80, 30), WS_CHILD | WS_VISIBLE);
    m_btnCancel.Create(this, IDCANCEL, QRect(cx - 100, cy - 42, 80, 30), WS_CHILD | WS_VISIBLE);
    _set_pos();

    // Pictures and texts.
    const QImage imgIcon = LoadSkinPicture(kFolder, "alert-icon2.jpg");
    m_picIcon.SetBitmap(imgIcon, 1);
    m_btnOk.SetSkin(SkinPath(kFolder, bCn ? "ok-cn.jpg" : "ok-en.jpg"));
    m_btnCancel.SetSkin(SkinPath(kFolder, bCn ? "cancel-cn.jpg" : "cancel-en.jpg"));
    m_txtMessage.SetFormat(MakeFont(13), DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX, GetBackground());
    m_txtMessage.SetTextColor(kTextColor);
    m_txtMessage.SetText(m_strText);
    if (!m_strText.isEmpty())
        m_txtMessage.ShowWindow(SW_SHOW);
    m_chkAuto.SetSkin(SkinPath(kFolder, "select-box-1.jpg"), SkinPath(kFolder, "select-box-2.jpg"));
    m_chkAuto.SetText(QString::fromUtf8("自动弹出"));
    m_chkAuto.SetTextFont(MakeFont(12));
    m_chkAuto.SetTextColor(kTextColor);
    m_chkAuto.SetParentBackground(GetBackground());
    m_chkAuto.SetCheck(m_bChecked);

    if (IsPictureMode()) {
        m_btnOk.ShowWindow(SW_HIDE);
        m_btnCancel.ShowWindow(SW_HIDE);
        m_picIcon.ShowWindow(SW_HIDE);
        m_chkAuto.ShowWindow(SW_SHOW);
    }

    // Applied last so the move uses the window's final size.
    if (m_bCustomPos)
        SetPos(m_rcPos);
    return true;
}

void CDlgMassage::_set_pos()
{
    const QRect rc = GetWindowRect();
    PrintLog(3, "CDlgMassage::setPos GetWindowRect[l, r, t, b,] %04d %04d %04d %04d ", rc.left(), rc.x() + rc.width(),
             rc.top(), rc.y() + rc.height());
    m_picIcon.MoveWindow(80, 80, 48, 48);
    m_txtMessage.MoveWindow(150, 80, 250, 100);
    m_chkAuto.MoveWindow(50, 705, 120, 20);
}

bool CDlgMassage::OnCommand(unsigned nID, unsigned nCode, HWND hCtl)
{
    // The check-box click is consumed here; every other command goes on to CDialog.
    if (nID == kIdCheck && nCode == BN_CLICKED) {
        _on_check_clicked();
        return true;
    }
    return CDialog::OnCommand(nID, nCode, hCtl);
}

void CDlgMassage::_on_check_clicked()
{
    m_bChecked = m_chkAuto.GetCheck();
    GetNotifyManager()->Notify(N__HELP_AUTO_POPUP, m_bChecked ? 1 : 0);
    // The notification goes out before the write, and a failed write neither undoes it nor is
    // reported here.
    WriteHelpInfoSetting(m_bChecked);
}

bool CDlgMassage::OnKeyDown(unsigned nChar)
{
    // Only a modeless box closes itself on Escape here; a modal one leaves the key to CDialog.
    if (!IsModal() && nChar == VK_ESCAPE) {
        EndDialog(IDCANCEL);
        return true;
    }
    return CDialog::OnKeyDown(nChar);
}

void CDlgMassage::OnLButtonUp(unsigned, QPoint)
{
    // The help picture goes away with a click; a message box waits for its buttons.
    if (IsPictureMode())
        EndDialog(IDOK);
}
