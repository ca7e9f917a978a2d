/*
 * Builds every control of both layouts once in OnInitDialog and lets _layout show, hide and place
 * them according to the mode and the chosen option. Clicks arrive through OnCommand: the option
 * boxes re-lay the form, OK validates the address and port and copies the form into members, and
 * Import reads the CSV into m_import. Both OK and Import end with IDOK, leaving m_iOption to tell
 * the caller which result applies. Browse and template export go through the two virtual file
 * choosers.
 */
#include "registry/DialogAddDevice.h"

#include "platform/os/DebugOutput.h"
#include "platform/window/Fonts.h"
#include "platform/window/shell/FileDialog.h"
#include "registry/AddressCheck.h"
#include "skin/SkinPaths.h"
#include "skin/SkinPicture.h"

#include "ZOVezovAza.h"

#include <QDir>
#include <QFile>

namespace {

// Backslash-separated skin folder, handed to SkinPath and LoadSkinPicture together with a file
// name.
constexpr const char* kFolder = "1-device_manager\\manager\\add\\";
constexpr QRgb kTextColor = 0xF2F2F2;
constexpr QRgb kNoteColor = 0xC6C6C6;

// Form geometry (the panel's frame runs from (14, 47) to (466, 310), the button band below y 324).
constexpr int kLabelX = 70;
constexpr int kLabelW = 110;
constexpr int kEditX = 190;
constexpr int kEditW = 200;
constexpr int kRowH = 20;
// Each shown form row lies 36 pixels below the previous one, leaving 16 pixels between the
// 20-pixel boxes.
constexpr int kRowStep = 36;

QString _tr(bool bCn, const char* pszCn, const char* pszEn) { return QString::fromUtf8(bCn ? pszCn : pszEn); }

// Whole number 1..65535 from the port box (at most five characters); 0 otherwise.
int _parse_port(const QString& strText)
{
    // Spaces at the ends are dropped before the length check, so " 8080 " is read as 8080, while
    // "123456" (six characters) gives 0 without being parsed.
    const QString s = strText.trimmed();
    if (s.size() > 5)
        return 0;
    const int iValue = ParsePortDigits(s.toStdString());
    // Any parsed result below 1 becomes 0, the single failure value callers test for.
    return iValue >= 1 ? iValue : 0;
}

}  // namespace

CDialogAddDevice::CDialogAddDevice(CWnd* pParent) : CDialog(kIDD, pParent, QSize(480, 380)) {}

void CDialogAddDevice::SetMode(int iMode)
{
    // Any mode other than kModeFound becomes kModeAdd. The found mode forces the by-address option
    // since it has no import layout.
    m_iMode = iMode == kModeFound ? kModeFound : kModeAdd;
    if (m_iMode == kModeFound)
        m_iOption = kOptionByIp;
}

void CDialogAddDevice::SetFoundCamera(const std::string& strName, bool bNameUtf8, const std::string& strIp, int iPort)
{
    m_strFoundName = strName;
    m_bFoundNameUtf8 = bNameUtf8;
    m_strFoundIp = strIp;
    m_iFoundPort = iPort;
}

void CDialogAddDevice::_make_label(CTransText& txt, unsigned nID, const QString& strText, const QRect& rc)
{
    // Labels share the 12-point font, left and vertically centred single-line format and text
    // colour; the form labels get an empty rectangle here and are placed by _layout.
    txt.Create(this, nID, rc, WS_CHILD | WS_VISIBLE);
    txt.SetFormat(MakeFont(12), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, GetBackground());
    txt.SetTextColor(kTextColor);
    txt.SetText(strText);
}

void CDialogAddDevice::_make_edit(CEditBase& edit, unsigned nID, int iLimit, const QRect& rc)
{
    edit.Create(this, nID, rc, WS_CHILD | WS_VISIBLE);
    edit.SetFont(MakeFont(12));
    // iLimit caps the text length of the box: 32 for a name, 15 for an address, 5 for a port.
    edit.SetLimitText(iLimit);
    edit.SetFrameSkin(SkinPath(kFolder, "input-box-150-copy.jpg"));
}

bool CDialogAddDevice::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool bCn = GetLanguage() == kLanguageChinese;
    SetBackground(LoadSkinPicture(kFolder, bCn ? "add-panel-cn.jpg" : "add-panel-en.jpg"));
    const int cx = GetClientRect().width();
    const int cy = GetClientRect().height();

    // Close sits in the top right corner, and OK and Cancel 44 pixels above the bottom edge; with
    // a client width of 480, OK starts at x 290 and Cancel at x 380.
    m_btnClose.Create(this, kIdClose, QRect(cx - 52, 0, 52, 33));
    m_btnClose.SetSkin(SkinPath(kFolder, "box-close.jpg"));
    m_btnOk.Create(this, kIdOk, QRect(cx - 190, cy - 44, 80, 30));
    m_btnOk.SetSkin(SkinPath(kFolder, bCn ? "add-cn.jpg" : "add-en.jpg"));
    m_btnCancel.Create(this, kIdCancel, QRect(cx - 100, cy - 44, 80, 30));
    m_btnCancel.SetSkin(SkinPath(kFolder, bCn ? "cancel-cn.jpg" : "cancel-en.jpg"));

    const std::string strBox1 = SkinPath(kFolder, "select-box-1.jpg");
    const std::string strBox2 = SkinPath(kFolder, "select-box-2.jpg");
    // Both option boxes are created without WS_VISIBLE; _layout shows them in the add mode only.
    for (CCustomCheck* pChk : {&m_chkByIp, &m_chkByImport}) {
        const bool bIp = pChk == &m_chkByIp;
        pChk->Create(this, bIp ? kIdOptionIp : kIdOptionImport, QRect(bIp ? 60 : 250, 62, 170, 20), WS_CHILD);
        pChk->SetSkin(strBox1, strBox2);
        pChk->SetText(bIp ? _tr(bCn, "IP地址添加", "Add by IP") : _tr(bCn, "csv文件导入", "Add by import"));
        pChk->SetTextFont(MakeFont(12));
        pChk->SetTextColor(kTextColor);
        pChk->SetParentBackground(GetBackground());
    }

    // The form's labels and edits get empty rectangles; _layout moves them once it knows which
    // rows are shown.
    _make_label(m_txtName, kIdLabelName, _tr(bCn, "设备名称", "Name"), QRect());
    _make_label(m_txtIp, kIdLabelIp, _tr(bCn, "IP地址", "IP"), QRect());
    _make_label(m_txtPort, kIdLabelPort, _tr(bCn, "端口", "Port"), QRect());
    _make_label(m_txtUser, kIdLabelUser, _tr(bCn, "用户名", "User name"), QRect());
    _make_label(m_txtPassword, kIdLabelPassword, _tr(bCn, "密码", "Password"), QRect());
    _make_edit(m_editName, kIdName, 32, QRect());
    _make_edit(m_editIp, kIdIp, 15, QRect());
    _make_edit(m_editPort, kIdPort, 5, QRect());
    _make_edit(m_editUser, kIdUser, 10, QRect());
    _make_edit(m_editPassword, kIdPassword, 16, QRect());
    m_editPassword.SetPassword(true);

    _make_label(m_txtCsv, kIdCsvLabel, _tr(bCn, "csv文件：", "Import:"), QRect(60, 120, 80, kRowH));
    // The path box is made read-only, so its text comes only from Browse or SetImportPath.
    _make_edit(m_editPath, kIdCsvPath, 0, QRect(140, 120, 220, kRowH));
    m_editPath.SetReadOnly(true);
    m_btnBrowse.Create(this, kIdBrowse, QRect(370, 115, 80, 30));
    m_btnBrowse.SetSkin(SkinPath(kFolder, "brown.jpg"));
    m_btnImport.Create(this, kIdImport, QRect(140, 170, 80, 30));
    m_btnImport.SetSkin(SkinPath(kFolder, "import.jpg"));
    m_btnExportModel.Create(this, kIdExportModel, QRect(230, 170, 110, 30));
    m_btnExportModel.SetSkin(SkinPath(kFolder, "export_model.jpg"));

    // The note is created hidden (WS_CHILD only) and shown by _layout only for a found camera.
    m_txtNote.Create(this, kIdNote, QRect(kLabelX, 262, 340, 40), WS_CHILD);
    m_txtNote.SetFormat(MakeFont(12), DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX, GetBackground());
    m_txtNote.SetTextColor(kNoteColor);
    m_txtNote.SetText(_tr(bCn, "确保IP与局域网同一网段", "Ensure that IP and LAN share \nthe same network segment"));

    if (m_iMode == kModeFound) {
        // The found camera's name, address and port; only the credentials are entered. A UTF-8 name
        // needs no conversion: UTF-8 is the system code page here.
        m_editName.SetText(QString::fromUtf8(m_strFoundName.c_str()));
        m_editIp.SetText(QString::fromUtf8(m_strFoundIp.c_str()));
        // A port of 0 or less leaves the box empty rather than showing 0.
        m_editPort.SetText(m_iFoundPort > 0 ? QString::number(m_iFoundPort) : QString());
        m_editName.SetReadOnly(true);
        m_editIp.SetReadOnly(true);
        m_editPort.SetReadOnly(true);
        m_iOption = kOptionByIp;
    } else {
        // In the add mode only the port box is prefilled, with the default port; name, address and
        // credentials start empty.
        m_editPort.SetText(QString::number(kDefaultCameraPort));
    }
    // Runs last because row positions and visibility depend on m_iMode and m_iOption as settled
    // above.
    _layout();
    return true;
}

void CDialogAddDevice::_layout()
{
    const bool bFound = m_iMode == kModeFound;
    // The found mode always shows the by-address form, whatever m_iOption holds.
    const bool bByIp = bFound || m_iOption == kOptionByIp;
    m_chkByIp.ShowWindow(bFound ? SW_HIDE : SW_SHOW);
    m_chkByImport.ShowWindow(bFound ? SW_HIDE : SW_SHOW);
    m_chkByIp.SetCheck(bByIp);
    m_chkByImport.SetCheck(!bByIp);

    // By address: the rows one under the other (the name only for a found camera).
    struct SRow {
        CTransText* pLabel;
        CEditBase* pEdit;
        bool bShown;
    };
    // The name row is listed first but is placed and shown only for a found camera; in the add
    // mode it is skipped without taking a step.
    const SRow rows[] = {{&m_txtName, &m_editName, bFound},
                         {&m_txtIp, &m_editIp, true},
                         {&m_txtPort, &m_editPort, true},
                         {&m_txtUser, &m_editUser, true},
                         {&m_txtPassword, &m_editPassword, true}};
    // Found mode puts the name at y 70, then IP 106, port 142, user 178 and password 214. The add
    // mode starts the IP row at 106, so those four rows sit at the same heights in both modes.
    int y = bFound ? 70 : 106;
    for (const SRow& row : rows) {
        // Rows are placed even while the import option hides them, so switching back to by-address
        // finds them already in position.
        const bool bShow = bByIp && row.bShown;
        if (row.bShown) {
            row.pLabel->MoveWindow(kLabelX, y, kLabelW, kRowH);
            row.pEdit->MoveWindow(kEditX, y, kEditW, kRowH);
            y += kRowStep;
        }
        row.pLabel->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        row.pEdit->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
    m_txtNote.ShowWindow(bFound ? SW_SHOW : SW_HIDE);
    // OK is hidden under the import option, where the Import button ends the dialog instead.
    m_btnOk.ShowWindow(bByIp ? SW_SHOW : SW_HIDE);

    // By import.
    for (CWnd* pWnd : std::initializer_list<CWnd*>{&m_txtCsv, &m_editPath, &m_btnBrowse, &m_btnImport, &m_btnExportModel})
        pWnd->ShowWindow(bByIp ? SW_HIDE : SW_SHOW);
}

void CDialogAddDevice::SelectOption(int iOption)
{
    if (m_iMode == kModeFound)
        return;
    // Any value other than kOptionByImport selects by-address. Before the window exists the option
    // is only stored, and OnInitDialog lays it out.
    m_iOption = iOption == kOptionByImport ? kOptionByImport : kOptionByIp;
    if (GetSafeHwnd())
        _layout();
}

void CDialogAddDevice::SetImportPath(const QString& strPath) { m_editPath.SetText(strPath); }

QString CDialogAddDevice::GetImportPath() const { return m_editPath.GetText(); }

bool CDialogAddDevice::OnCommand(unsigned nID, unsigned nCode, HWND hCtl)
{
    // Only button clicks are handled here; every other notification code goes to the base class.
    if (nCode != BN_CLICKED)
        return CDialog::OnCommand(nID, nCode, hCtl);
    switch (nID) {
    case kIdOk:
        OnOK();
        return true;
    case kIdCancel:
    case kIdClose:
        OnCancel();
        return true;
    case kIdOptionIp:
        SelectOption(kOptionByIp);
        return true;
    case kIdOptionImport:
        SelectOption(kOptionByImport);
        return true;
    case kIdBrowse:
        _on_browse();
        return true;
    case kIdImport:
        _on_import();
        return true;
    case kIdExportModel:
        _on_export_model();
        return true;
    default:
        return CDialog::OnCommand(nID, nCode, hCtl);
    }
}

int CDialogAddDevice::check_params_valid()
{
    // 1. The address, without any spaces (written back), must follow the address rule.
    QString strIp = m_editIp.GetText();
    // Spaces are removed anywhere in the address, not only at its ends.
    strIp.remove(QLatin1Char(' '));
    std::string strAddress = strIp.toStdString();
    const int iAddress = CheckAddressText(strAddress);
    // CheckAddressText may rewrite the text it is given; the rewritten form is kept only when the
    // address passes. Either way, the box gets the space-free text back.
    if (iAddress == 0)
        strIp = QString::fromStdString(strAddress);
    m_editIp.SetText(strIp);
    if (iAddress != 0) {
        m_editIp.SetFocus();
        m_editIp.SetSel(0, -1);
        DebugOutput("CDialogAddDevice::check_params_valid IP ADDRESS INVALID ");
        return 2;
    }
    // 2. The port must be a number 1..65535.
    if (_parse_port(m_editPort.GetText()) == 0) {
        m_editPort.SetFocus();
        m_editPort.SetSel(0, -1);
        DebugOutput("CDialogAddDevice::check_params_valid PORT INVALID ");
        return 10;
    }
    // 3. Name, user name and password are not checked.
    return 0;
}

void CDialogAddDevice::_keep_form_values()
{
    // The values are copied out so GetName and the other getters keep working after the window and
    // its edits are gone. The port is parsed again here, and check_params_valid has already
    // ensured it is nonzero.
    m_strName = m_editName.GetText().toStdString();
    m_strIp = m_editIp.GetText().toStdString();
    m_iPort = _parse_port(m_editPort.GetText());
    m_strUser = m_editUser.GetText().toStdString();
    m_strPassword = m_editPassword.GetText().toStdString();
}

void CDialogAddDevice::OnOK()
{
    // OK applies only to the by-address form; under the import option it returns without
    // validating or ending the dialog.
    if (m_iMode != kModeFound && m_iOption != kOptionByIp)
        return;
    if (check_params_valid() != 0)
        return;
    _keep_form_values();
    // Recorded so GetOption tells the caller to read the form values rather than the import
    // result.
    m_iOption = kOptionByIp;
    EndDialog(IDOK);
}

int CDialogAddDevice::_import()
{
    const std::string strPath = GetImportPath().toStdString();
    SCsvImportResult result;
    // An empty path box counts as unreadable (1) without touching the file system. A result of 2
    // from ImportCameraCsvFile (file too large) gets its own log line, and every failure is
    // reported as the single code 1.
    const int iRead = strPath.empty() ? 1 : ImportCameraCsvFile(strPath, result);
    if (iRead != 0) {
        PrintLog(1, "CDialogAddDevice::_import open file error ");
        if (iRead == 2)
            PrintLog(1, "CDialogAddDevice::_import file larger than %zu bytes", kMaxCsvFileBytes);
        return 1;
    }
    // The records replace m_import only on success; a failed import leaves any earlier result as
    // it was.
    m_import = std::move(result);
    PrintLog(3, " succ import camera count = %d   ", static_cast<int>(m_import.m_vecRecords.size()));
    return 0;
}

void CDialogAddDevice::_on_import()
{
    if (_import() != 0)
        return;
    // The import option is recorded so the caller reads GetImportResult rather than the form
    // values.
    m_iOption = kOptionByImport;
    EndDialog(IDOK);
}

void CDialogAddDevice::_on_browse()
{
    QString strPath;
    // A cancelled chooser leaves the path box unchanged.
    if (AskOpenCsvPath(strPath) == 0)
        SetImportPath(strPath);
}

void CDialogAddDevice::_on_export_model()
{
    QString strTarget;
    if (AskSaveTemplatePath(strTarget) != 0)
        return;
    // The copy's result is only logged; nothing is shown to the user when it fails.
    const bool bRet = CopyTemplateFile(strTarget);
    PrintLog(4, "bRet = %d ", bRet ? 1 : 0);
}

bool CDialogAddDevice::CopyTemplateFile(const QString& strTarget)
{
    // An empty target or an existing file is refused with false, so the template never overwrites
    // anything.
    if (strTarget.isEmpty() || QFile::exists(strTarget))
        return false;
    // The source is kTemplateFile resolved against the process's current directory at the time of
    // the click.
    return QFile::copy(QDir::current().filePath(QString::fromLatin1(kTemplateFile)), strTarget);
}

int CDialogAddDevice::AskOpenCsvPath(QString& strPath)
{
    CFileDialogEx dlg(true, QString(), QString(), false, QStringLiteral("Csv file(*.csv)|*.csv||"), this);
    // Any result other than IDOK counts as cancelled (1), and strPath is left untouched then.
    if (dlg.DoModal() != IDOK)
        return 1;
    strPath = dlg.GetPathName();
    return 0;
}

int CDialogAddDevice::AskSaveTemplatePath(QString& strPath)
{
    // The save chooser proposes kTemplateFile with the csv extension and starts in the current
    // directory, the same directory the copy reads its source from.
    CFileDialogEx dlg(false, QStringLiteral("csv"), QString::fromLatin1(kTemplateFile), true,
                      QString::fromUtf8("文件 (*.csv)|*.csv||"), this);
    dlg.SetInitialDir(QDir::currentPath());
    if (dlg.DoModal() != IDOK)
        return 1;
    strPath = dlg.GetPathName();
    return 0;
}
