#include "preview/DialogMainPreview.h"

#include "platform/window/shell/Screen.h"
#include "skin/SkinPaths.h"
#include "skin/SkinPicture.h"
#include "skin/WorkAreaPicture.h"

#include "ZOVezovAza.h"

CDialogMainPreview::CDialogMainPreview(CWnd* pParent) : CDialog(kIDD, pParent, QSize(1014, 659)) {}

bool CDialogMainPreview::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool bCn = GetLanguage() == kLanguageChinese;
    const QImage img = LoadSkinPicture("2-preview\\", bCn ? "mainview-panel-max-cn.jpg" : "mainview-panel-max-en.jpg");
    SetBackground(StretchToWorkArea(img, GetWorkArea()));
    return true;
}

void CDialogMainPreview::OnDestroy()
{
    PrintLog(3, "CDialogMainPreview::OnDestroy");
    CDialog::OnDestroy();
}
