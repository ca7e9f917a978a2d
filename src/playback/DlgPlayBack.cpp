/*
 * Shows the remote playback page as a skin image stretched to the primary screen's work area, and
 * logs when the page is destroyed.
 */
#include "playback/DlgPlayBack.h"

#include "platform/window/shell/Screen.h"
#include "skin/SkinPicture.h"
#include "skin/WorkAreaPicture.h"

#include "ZOVezovAza.h"

CDlgPlayBack::CDlgPlayBack(CWnd* pParent) : CDialog(kIDD, pParent, QSize(1014, 658)) {}

bool CDlgPlayBack::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base initialisation runs before the background is set.
    SetBackground(StretchToWorkArea(LoadSkinPicture("_3_remote_playback\\", "panel.jpg"), GetWorkArea()));
    return true;
}

void CDlgPlayBack::OnDestroy()
{
    PrintLog(3, "CDlgPlayBack::OnDestroy");
    CDialog::OnDestroy();
}
