#pragma once
// CDlgMassage: the skinned message box (template 143). A warning icon and a message over the
// notice panel with OK and Cancel; DoModal returns 1 for OK and 2 for Cancel. It is shown centred,
// or at a given position that is kept inside the desktop work area.
//
// Picture mode (SetBg with a picture): the picture is the whole window, OK, Cancel and the icon are
// hidden and the check box "自动弹出" is shown. The main window uses it as the help picture: a
// click of the check box sends N__HELP_AUTO_POPUP (21) with the new state and then writes
// "auto" / "nil" to "General"/"help_info" of Config.ini. A click on the picture or Escape hides it.

#include "platform/window/Dialog.h"
#include "platform/window/controls/ImageButton.h"
#include "platform/window/controls/TransText.h"
#include "skin/ButtonST.h"
#include "skin/CustomCheck.h"

#include <QRect>
#include <QString>

#include <string>

class CDlgMassage : public CDialog {
public:
    static constexpr unsigned kIDD = 143;
    static constexpr unsigned kIdIcon = 1058;
    static constexpr unsigned kIdText = 1059;
    static constexpr unsigned kIdCheck = 1224;

    explicit CDlgMassage(CWnd* pParent = nullptr);

    // A picture ("img3\..." path) to show instead of the notice panel; a non-empty path switches
    // the box into picture mode. Call before the window is made.
    void SetBg(const std::string& csPicBg);
    // The message; shown only when not empty.
    void SetText(const QString& strText);
    // Shows the box with its top-left corner at rc's instead of centred (kept inside the work area).
    // Takes effect at once when the window exists.
    void SetPos(const QRect& rc);
    // The check box state, set without sending anything or writing the settings.
    void SetCheck(bool bChecked);
    bool GetCheck() const;

    bool IsPictureMode() const { return !m_strBg.empty(); }

    // The rectangle's position moved inside the work area: up (then right) when it reaches past the
    // bottom (right) edge, down (left) when it starts above (left of) it.
    static QRect KeepInside(const QRect& rcBox, const QRect& rcWorkArea);

protected:
    bool OnInitDialog() override;
    bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) override;
    bool OnKeyDown(unsigned nChar) override;
    void OnLButtonUp(unsigned nFlags, QPoint pt) override;

private:
    void _set_pos();
    void _on_check_clicked();

    std::string m_strBg;
    QString m_strText;
    bool m_bCustomPos = false;
    QRect m_rcPos;
    bool m_bChecked = false;

    CButtonST m_btnOk;
    CButtonST m_btnCancel;
    CImageButton m_picIcon;
    CTransText m_txtMessage;
    CCustomCheck m_chkAuto;
};
