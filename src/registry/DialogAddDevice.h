#pragma once
// CDialogAddDevice: the add-device dialog (template 131). It collects what the device manager needs
// to add cameras and validates it; the device manager creates the records and devices.
//
// Mode 0 (add device button): two option boxes choose between adding one camera by address
// (IP, port, user name, password) and importing a CSV file (path, browse, import, template export).
// Mode 2 (add to system with one found camera): the by-address form prefilled from the search
// result; name, IP and port are read-only, a note about the network segment is shown.
//
// After DoModal returned IDOK the caller reads the chosen option and either the form's values or
// the imported records; they stay readable once the window is gone.

#include "platform/window/Dialog.h"
#include "platform/window/controls/TransText.h"
#include "registry/CsvImport.h"
#include "skin/ButtonST.h"
#include "skin/CustomCheck.h"
#include "skin/EditBase.h"

#include <QString>

#include <string>

class CDialogAddDevice : public CDialog {
public:
    static constexpr unsigned kIDD = 131;
    static constexpr unsigned kIdCancel = 1055;
    static constexpr unsigned kIdOk = 1056;
    static constexpr unsigned kIdClose = 1083;
    static constexpr unsigned kIdOptionImport = 1217;
    static constexpr unsigned kIdOptionIp = 1218;
    static constexpr unsigned kIdName = 1057;
    static constexpr unsigned kIdIp = 1036;
    static constexpr unsigned kIdPort = 1037;
    static constexpr unsigned kIdUser = 1038;
    static constexpr unsigned kIdPassword = 1039;
    static constexpr unsigned kIdCsvLabel = 1058;
    static constexpr unsigned kIdCsvPath = 1040;
    static constexpr unsigned kIdBrowse = 1059;
    static constexpr unsigned kIdImport = 1060;
    static constexpr unsigned kIdExportModel = 1061;
    // Controls without an id of their own.
    static constexpr unsigned kIdNote = 1300;
    static constexpr unsigned kIdLabelName = 1301;
    static constexpr unsigned kIdLabelIp = 1302;
    static constexpr unsigned kIdLabelPort = 1303;
    static constexpr unsigned kIdLabelUser = 1304;
    static constexpr unsigned kIdLabelPassword = 1305;

    static constexpr int kModeAdd = 0;
    static constexpr int kModeFound = 2;
    static constexpr int kOptionByIp = 0;
    static constexpr int kOptionByImport = 1;

    // The template file handed out by "export model", in the current directory.
    static constexpr const char* kTemplateFile = "import.csv";

    explicit CDialogAddDevice(CWnd* pParent = nullptr);

    // ---- before the dialog opens ----
    void SetMode(int iMode);
    int GetMode() const { return m_iMode; }
    // Mode 2: the found camera. strName as the search reported it (UTF-8 when bNameUtf8).
    void SetFoundCamera(const std::string& strName, bool bNameUtf8, const std::string& strIp, int iPort);

    // ---- after OK ----
    int GetOption() const { return m_iOption; }
    // Form values in the system code page.
    const std::string& GetName() const { return m_strName; }
    const std::string& GetIp() const { return m_strIp; }
    int GetPort() const { return m_iPort; }
    const std::string& GetUser() const { return m_strUser; }
    const std::string& GetPassword() const { return m_strPassword; }
    const SCsvImportResult& GetImportResult() const { return m_import; }

    // ---- steps, also used by the buttons ----
    // 0 valid; 2 the address is invalid; 10 the port is not 1..65535. The failing box gets the
    // focus with its text selected and a line goes to the debug output.
    int check_params_valid();
    // Reads the CSV file in the path box: 0 read (the records are kept); 1 could not be read.
    int _import();
    // Chooses the option (by address 0, by import 1) and lays the form out for it.
    void SelectOption(int iOption);
    // The path box (read-only to the user).
    void SetImportPath(const QString& strPath);
    QString GetImportPath() const;

    // Copies the template file of the current directory to strTarget without overwriting.
    static bool CopyTemplateFile(const QString& strTarget);

protected:
    bool OnInitDialog() override;
    bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) override;
    void OnOK() override;

    // File choosers (tests put their own answers in place). 0 chosen, 1 cancelled.
    virtual int AskOpenCsvPath(QString& strPath);
    virtual int AskSaveTemplatePath(QString& strPath);

private:
    void _layout();
    void _on_browse();
    void _on_import();
    void _on_export_model();
    void _keep_form_values();
    void _make_label(CTransText& txt, unsigned nID, const QString& strText, const QRect& rc);
    void _make_edit(CEditBase& edit, unsigned nID, int iLimit, const QRect& rc);

    int m_iMode = kModeAdd;
    int m_iOption = kOptionByIp;
    std::string m_strFoundName;
    bool m_bFoundNameUtf8 = false;
    std::string m_strFoundIp;
    int m_iFoundPort = 0;

    std::string m_strName;
    std::string m_strIp;
    int m_iPort = 0;
    std::string m_strUser;
    std::string m_strPassword;
    SCsvImportResult m_import;

    CButtonST m_btnClose;
    CButtonST m_btnOk;
    CButtonST m_btnCancel;
    CButtonST m_btnBrowse;
    CButtonST m_btnImport;
    CButtonST m_btnExportModel;
    CCustomCheck m_chkByIp;
    CCustomCheck m_chkByImport;
    CTransText m_txtName;
    CTransText m_txtIp;
    CTransText m_txtPort;
    CTransText m_txtUser;
    CTransText m_txtPassword;
    CTransText m_txtCsv;
    CTransText m_txtNote;
    CEditBase m_editName;
    CEditBase m_editIp;
    CEditInt m_editPort;
    CEditBase m_editUser;
    CEditBase m_editPassword;
    CEditBase m_editPath;
};
