// The add-device dialog: the address rule, the port check with its focus and debug lines, the two
// modes, CSV import from the dialog and the template export.
#include "DmFixture.h"

#include "registry/AddressCheck.h"

#include <QLineEdit>
#include <QTimer>

namespace {

bool FakeResolve(const std::string& strName, std::string& strDotted)
{
    if (strName == "localhost") {
        strDotted = "127.0.0.1";
        return true;
    }
    if (strName == "far.example") {   // resolves to something that is not a usable address text
        strDotted = "not-an-address";
        return true;
    }
    return false;
}

// Gives the tests access to controls by ID and replaces both file pickers with preset answers, so
// no system file dialog opens.
class CTestAddDialog : public CDialogAddDevice {
public:
    using CDialogAddDevice::CDialogAddDevice;
    QString m_strOpenAnswer;
    QString m_strSaveAnswer;
    int m_iSaveAsked = 0;

    // Edit is null when the ID is missing or is not a CEditBase; LineEdit checks that before
    // reaching the widget.
    CEditBase* Edit(unsigned nID) { return dynamic_cast<CEditBase*>(GetDlgItem(nID)); }
    QLineEdit* LineEdit(unsigned nID) { return Edit(nID) ? dynamic_cast<QLineEdit*>(Edit(nID)->GetWidget()) : nullptr; }
    bool Shown(unsigned nID) { return GetDlgItem(nID) && GetDlgItem(nID)->IsWindowVisible(); }
    // Sends a BN_CLICKED command for the ID, so the dialog's command handling runs as it does for
    // a button press.
    void Click(unsigned nID) { SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

protected:
    // An empty preset answer acts as a cancelled picker and returns 1; otherwise the path is
    // handed back with 0.
    int AskOpenCsvPath(QString& strPath) override
    {
        strPath = m_strOpenAnswer;
        return m_strOpenAnswer.isEmpty() ? 1 : 0;
    }
    int AskSaveTemplatePath(QString& strPath) override
    {
        // Every request is counted, cancelled ones included, which is how the export test reaches
        // three.
        ++m_iSaveAsked;
        strPath = m_strSaveAnswer;
        return m_strSaveAnswer.isEmpty() ? 1 : 0;
    }
};

class AddDialogTest : public DmFixture {
protected:
    void SetUp() override
    {
        DmFixture::SetUp();
        // The fake resolver goes in after the fixture's setup; the previous one is kept so
        // TearDown can restore it for other tests.
        m_pfnPrevResolver = SetAddressResolver(&FakeResolve);
    }
    void TearDown() override
    {
        // The window is destroyed before the object that owns it is freed.
        if (m_pDlg)
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
        SetAddressResolver(m_pfnPrevResolver);
        DmFixture::TearDown();
    }
    // English is set first so texts compare; found mode needs SetFoundCamera before Create so the
    // boxes open with those values. The window is activated and events are processed so the focus
    // checks below can see focus.
    CTestAddDialog& Make(int iMode = CDialogAddDevice::kModeAdd)
    {
        SetLanguage(kLanguageEnglish);
        m_pDlg = std::make_unique<CTestAddDialog>();
        m_pDlg->SetMode(iMode);
        if (iMode == CDialogAddDevice::kModeFound)
            m_pDlg->SetFoundCamera("Lecture hall", true, "127.0.0.2", 3479);
        EXPECT_TRUE(m_pDlg->Create(nullptr));
        m_pDlg->ShowWindow(SW_SHOW);
        m_pDlg->GetWidget()->activateWindow();
        QApplication::processEvents();
        return *m_pDlg;
    }

    AddressResolverFn m_pfnPrevResolver = nullptr;
    std::unique_ptr<CTestAddDialog> m_pDlg;
};

}  // namespace

TEST(AddressCheck, DottedQuadsAndNames)
{
    const AddressResolverFn pfnPrev = SetAddressResolver(&FakeResolve);
    struct SCase {
        const char* pszIn;
        int iResult;
        const char* pszOut;
    };
    const SCase cases[] = {
        {"192.168.1.10", 0, "192.168.1.10"}, {"0.0.0.0", 0, "0.0.0.0"},       {"255.255.255.255", 0, "255.255.255.255"},
        {"10.0.0.00", 0, "10.0.0.00"},       {"192.168.1", 2, nullptr},       {"10.0.0.01", 2, nullptr},
        {"10.0.0.256", 2, nullptr},          {"1.2.3.4.5", 2, nullptr},       {"1..2.3", 2, nullptr},
        {".1.2.3", 2, nullptr},              {"1.2.3.", 2, nullptr},          {"1234.1.1.1", 2, nullptr},
        {"99999999999", 2, nullptr},         {"", 1, nullptr},                {"localhost", 0, "127.0.0.1"},
        {"no.such.host", 3, nullptr},        {"far.example", 4, nullptr},     {"10.0.0.1a", 3, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszIn);
        std::string str = c.pszIn;
        EXPECT_EQ(CheckAddressText(str), c.iResult);
        if (c.pszOut) {
            EXPECT_EQ(str, c.pszOut);
        }
    }
    // A failed EXPECT does not leave the function, so the resolver is always put back.
    SetAddressResolver(pfnPrev);
}

TEST(AddressCheck, PortDigitsUpTo65535)
{
    // ASCII digits only, leading zeros allowed ("00080" gives 80); 0 comes back as 0 and is
    // refused later by the dialog (result 10). Signs, spaces, an empty text, values above 65535
    // and a full-width digit give -1.
    const std::pair<const char*, int> cases[] = {
        {"1", 1},      {"65535", 65535}, {"0", 0},       {"00080", 80}, {"65536", -1}, {"99999999999", -1},
        {"", -1},      {"8a", -1},       {"-1", -1},     {" 80", -1},   {"+80", -1},   {"\xEF\xBC\x98", -1},
    };
    for (const auto& [pszIn, iValue] : cases) {
        SCOPED_TRACE(pszIn);
        EXPECT_EQ(ParsePortDigits(pszIn), iValue);
    }
}

TEST_F(AddDialogTest, InvalidAddressOrPortKeepsTheFailingBoxFocusedAndSelected)
{
    struct SCase {
        const char* pszIp;
        const char* pszPort;
        int iResult;
        const char* pszIpAfter;   // what the address box holds afterwards
    };
    const SCase cases[] = {
        {"192.168.1", "3478", 2, "192.168.1"},
        {"10.0.0.01", "3478", 2, "10.0.0.01"},
        {"10.0.0.256", "3478", 2, "10.0.0.256"},
        {"no.such.host", "3478", 2, "no.such.host"},
        {"", "3478", 2, ""},
        {" 10.0. 0.1 ", "3478", 0, "10.0.0.1"},
        {"localhost", "3478", 0, "127.0.0.1"},
        {"0.0.0.0", "1", 0, "0.0.0.0"},
        {"10.0.0.1", "65535", 0, "10.0.0.1"},
        {"10.0.0.1", "0", 10, "10.0.0.1"},
        {"10.0.0.1", "65536", 10, "10.0.0.1"},
        {"10.0.0.1", "", 10, "10.0.0.1"},
    };
    CTestAddDialog& dlg = Make();
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszIp) + " / " + c.pszPort);
        dlg.Edit(CDialogAddDevice::kIdIp)->SetText(QString::fromUtf8(c.pszIp));
        dlg.Edit(CDialogAddDevice::kIdPort)->SetText(QString::fromUtf8(c.pszPort));
        // Only debug text written during this check is compared, so earlier cases do not leak into
        // the next one.
        const size_t nDebugBefore = DebugText().size();
        EXPECT_EQ(dlg.check_params_valid(), c.iResult);
        EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdIp)->GetText(), QString::fromUtf8(c.pszIpAfter));
        const std::string strDebug = DebugText().substr(nDebugBefore);
        // On failure the box at fault takes the focus with all its text selected, so the next
        // keystroke replaces the bad value.
        if (c.iResult == 2) {
            EXPECT_EQ(strDebug, "CDialogAddDevice::check_params_valid IP ADDRESS INVALID ");
            EXPECT_TRUE(dlg.LineEdit(CDialogAddDevice::kIdIp)->hasFocus());
            EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdIp)->GetSelectedText(), dlg.Edit(CDialogAddDevice::kIdIp)->GetText());
        } else if (c.iResult == 10) {
            EXPECT_EQ(strDebug, "CDialogAddDevice::check_params_valid PORT INVALID ");
            EXPECT_TRUE(dlg.LineEdit(CDialogAddDevice::kIdPort)->hasFocus());
            EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdPort)->GetSelectedText(),
                      dlg.Edit(CDialogAddDevice::kIdPort)->GetText());
        } else {
            EXPECT_EQ(strDebug, "");
        }
    }
}

TEST_F(AddDialogTest, ModeZeroOffersBothWaysAndMasksThePassword)
{
    CTestAddDialog& dlg = Make();
    EXPECT_TRUE(dlg.Shown(CDialogAddDevice::kIdOptionIp));
    EXPECT_TRUE(dlg.Shown(CDialogAddDevice::kIdOptionImport));
    EXPECT_FALSE(dlg.Shown(CDialogAddDevice::kIdName));
    EXPECT_TRUE(dlg.Shown(CDialogAddDevice::kIdIp));
    EXPECT_FALSE(dlg.Shown(CDialogAddDevice::kIdCsvPath));
    EXPECT_FALSE(dlg.Shown(CDialogAddDevice::kIdNote));
    EXPECT_EQ(dlg.LineEdit(CDialogAddDevice::kIdPassword)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdIp)->GetLimitText(), 15);
    EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdPort)->GetLimitText(), 5);
    EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdUser)->GetLimitText(), 10);
    EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdPassword)->GetLimitText(), 16);
    // The port box takes digits only.
    dlg.Edit(CDialogAddDevice::kIdPort)->SetText(QStringLiteral("80"));
    // Of "a-1" only the 1 is accepted, which turns 80 into 801.
    QTest::keyClicks(dlg.LineEdit(CDialogAddDevice::kIdPort), QStringLiteral("a-1"));
    EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdPort)->GetText(), QStringLiteral("801"));

    // A click on the import option shows the import layout; the by-address form goes.
    dlg.Click(CDialogAddDevice::kIdOptionImport);
    EXPECT_TRUE(dlg.Shown(CDialogAddDevice::kIdCsvPath));
    EXPECT_TRUE(dlg.Shown(CDialogAddDevice::kIdImport));
    EXPECT_TRUE(dlg.Shown(CDialogAddDevice::kIdExportModel));
    EXPECT_FALSE(dlg.Shown(CDialogAddDevice::kIdIp));
    EXPECT_FALSE(dlg.Shown(CDialogAddDevice::kIdOk));
    EXPECT_TRUE(dynamic_cast<CCustomCheck*>(dlg.GetDlgItem(CDialogAddDevice::kIdOptionImport))->GetCheck());
    EXPECT_FALSE(dynamic_cast<CCustomCheck*>(dlg.GetDlgItem(CDialogAddDevice::kIdOptionIp))->GetCheck());
    // Choosing the address option again brings the by-address form back and hides the import
    // controls.
    dlg.Click(CDialogAddDevice::kIdOptionIp);
    EXPECT_TRUE(dlg.Shown(CDialogAddDevice::kIdIp));
    EXPECT_FALSE(dlg.Shown(CDialogAddDevice::kIdCsvPath));
}

TEST_F(AddDialogTest, ModeTwoEditsOnlyTheCredentials)
{
    // A found camera keeps its name, address and port read-only; only the user name and password
    // are left blank to fill in.
    CTestAddDialog& dlg = Make(CDialogAddDevice::kModeFound);
    EXPECT_FALSE(dlg.Shown(CDialogAddDevice::kIdOptionIp));
    EXPECT_FALSE(dlg.Shown(CDialogAddDevice::kIdOptionImport));
    EXPECT_TRUE(dlg.Shown(CDialogAddDevice::kIdNote));
    EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdName)->GetText(), QStringLiteral("Lecture hall"));
    EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdIp)->GetText(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(dlg.Edit(CDialogAddDevice::kIdPort)->GetText(), QStringLiteral("3479"));
    for (unsigned nID : {CDialogAddDevice::kIdName, CDialogAddDevice::kIdIp, CDialogAddDevice::kIdPort})
        EXPECT_TRUE(dlg.LineEdit(nID)->isReadOnly()) << nID;
    for (unsigned nID : {CDialogAddDevice::kIdUser, CDialogAddDevice::kIdPassword}) {
        EXPECT_FALSE(dlg.LineEdit(nID)->isReadOnly()) << nID;
        EXPECT_EQ(dlg.Edit(nID)->GetText(), QString()) << nID;
    }
}

TEST_F(AddDialogTest, ModalOkClosesOnlyWithValidValues)
{
    SetLanguage(kLanguageEnglish);
    CTestAddDialog dlg;
    int iSteps = 0;
    QTimer::singleShot(50, [&] {
        dlg.Edit(CDialogAddDevice::kIdIp)->SetText(QStringLiteral("10.0.0.256"));
        dlg.Click(CDialogAddDevice::kIdOk);   // refused: stays open
        ++iSteps;
        dlg.Edit(CDialogAddDevice::kIdIp)->SetText(QStringLiteral("127.0.0.5"));
        dlg.Edit(CDialogAddDevice::kIdPort)->SetText(QStringLiteral("3480"));
        dlg.Edit(CDialogAddDevice::kIdUser)->SetText(QStringLiteral("admin"));
        dlg.Edit(CDialogAddDevice::kIdPassword)->SetText(QStringLiteral("0123456789abcdef"));
        dlg.Click(CDialogAddDevice::kIdOk);
        ++iSteps;
    });
    QTimer guard;
    guard.setSingleShot(true);
    // If the dialog never closes, the guard ends it with -5 after 20 s, so the test fails instead
    // of hanging.
    QObject::connect(&guard, &QTimer::timeout, [&dlg] { dlg.EndDialog(-5); });
    guard.start(20000);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(iSteps, 2);
    EXPECT_EQ(dlg.GetOption(), CDialogAddDevice::kOptionByIp);
    EXPECT_EQ(dlg.GetIp(), "127.0.0.5");
    EXPECT_EQ(dlg.GetPort(), 3480);
    EXPECT_EQ(dlg.GetUser(), "admin");
    EXPECT_EQ(dlg.GetPassword(), "0123456789abcdef");
    // In add mode the name is left empty.
    EXPECT_EQ(dlg.GetName(), "");

    // Cancel and the close box end without adding.
    for (unsigned nID : {CDialogAddDevice::kIdCancel, CDialogAddDevice::kIdClose}) {
        // A new dialog for each button; Cancel and the close box both give IDCANCEL.
        CTestAddDialog other;
        QTimer::singleShot(50, [&other, nID] { other.Click(nID); });
        EXPECT_EQ(other.DoModal(), IDCANCEL) << nID;
    }
}

TEST_F(AddDialogTest, ImportReadsTheChosenFileAndClosesOnlyOnSuccess)
{
    // Lines: a full record, one with only name and address, a blank line, and one with a
    // 17-character password, one more than the password box accepts. Two records and one skipped
    // line are expected, so the blank line is not counted as skipped.
    CTempFolder::Write(m_dir.File("cams.csv"), "a,10.0.0.1,80,u,p\r\nb,10.0.0.2\r\n\r\nbad,10.0.0.3,1,u," +
                                                   std::string(17, 'p') + "\r\n");
    CTestAddDialog& dlg = Make();
    dlg.Click(CDialogAddDevice::kIdOptionImport);

    // Nothing chosen, then a file that cannot be read: the dialog stays.
    dlg.Click(CDialogAddDevice::kIdImport);
    dlg.m_strOpenAnswer = QString::fromStdString(m_dir.File("missing.csv"));
    dlg.Click(CDialogAddDevice::kIdBrowse);
    EXPECT_EQ(dlg.GetImportPath(), dlg.m_strOpenAnswer);
    dlg.Click(CDialogAddDevice::kIdImport);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_NE(LogText().find("CDialogAddDevice::_import open file error "), std::string::npos);

    dlg.m_strOpenAnswer = QString::fromStdString(m_dir.File("cams.csv"));
    dlg.Click(CDialogAddDevice::kIdBrowse);
    // _import is called directly so the dialog stays open for checking; it returns 0 on success.
    EXPECT_EQ(dlg._import(), 0);
    EXPECT_EQ(dlg.GetImportResult().m_vecRecords.size(), 2u);
    EXPECT_EQ(dlg.GetImportResult().m_iSkipped, 1);
    EXPECT_NE(LogText().find(" succ import camera count = 2   "), std::string::npos);
}

TEST_F(AddDialogTest, ImportButtonEndsTheModalDialogWithTheRecords)
{
    // A bare LF ending and only a name and address are enough for one record.
    CTempFolder::Write(m_dir.File("cams.csv"), "a,10.0.0.1\n");
    SetLanguage(kLanguageEnglish);
    CTestAddDialog dlg;
    QTimer::singleShot(50, [&] {
        dlg.Click(CDialogAddDevice::kIdOptionImport);
        // The path is set directly, without the Browse picker.
        dlg.SetImportPath(QString::fromStdString(m_dir.File("cams.csv")));
        dlg.Click(CDialogAddDevice::kIdImport);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&dlg] { dlg.EndDialog(-5); });
    guard.start(20000);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetOption(), CDialogAddDevice::kOptionByImport);
    ASSERT_EQ(dlg.GetImportResult().m_vecRecords.size(), 1u);
    EXPECT_EQ(CameraText(dlg.GetImportResult().m_vecRecords[0].szIp), "10.0.0.1");
}

TEST_F(AddDialogTest, ExportModelCopiesTheTemplateWithoutOverwriting)
{
    CTestAddDialog& dlg = Make();
    dlg.Click(CDialogAddDevice::kIdOptionImport);

    const std::string strTarget = m_dir.File("out/my-template.csv");
    // The folder is made first so the target's parent exists.
    std::filesystem::create_directories(m_dir.File("out"));
    dlg.m_strSaveAnswer = QString::fromStdString(strTarget);
    dlg.Click(CDialogAddDevice::kIdExportModel);
    EXPECT_EQ(CTempFolder::Read(strTarget), kTemplateCsv);
    EXPECT_NE(LogText().find("bRet = 1 "), std::string::npos);

    // An existing file is kept as it is.
    CTempFolder::Write(strTarget, "mine");
    dlg.Click(CDialogAddDevice::kIdExportModel);
    EXPECT_EQ(CTempFolder::Read(strTarget), "mine");
    // A file that is already there is left as it is, and the log shows bRet = 0.
    EXPECT_NE(LogText().find("bRet = 0 "), std::string::npos);

    // Cancelled: nothing is written.
    dlg.m_strSaveAnswer.clear();
    dlg.Click(CDialogAddDevice::kIdExportModel);
    // Two exports plus the cancelled one make three requests for a path.
    EXPECT_EQ(dlg.m_iSaveAsked, 3);

    // Without the template in the current folder the copy fails.
    const std::string strCwd = std::filesystem::current_path().string();
    std::filesystem::current_path(m_dir.Path());
    EXPECT_FALSE(CDialogAddDevice::CopyTemplateFile(QString::fromStdString(m_dir.File("other.csv"))));
    // The current folder is restored before the second copy, which then finds the template again
    // and succeeds.
    std::filesystem::current_path(strCwd);
    EXPECT_TRUE(CDialogAddDevice::CopyTemplateFile(QString::fromStdString(m_dir.File("other.csv"))));
}
