// The main window: header layout in both languages and both window modes, tab switching with the
// playback pause notification, the load indicators, the help picture, closing and the order in
// which the pages go.
#include "AppFixture.h"

#include "app/log/AppLog.h"
#include "bus/NotifyIds.h"
#include "platform/os/Ini.h"
#include "platform/window/shell/Screen.h"
#include "playback/DlgPlayBack.h"
#include "preview/DialogMainPreview.h"
#include "registry/DialogDeviceManager.h"
#include "skin/DlgMassage.h"
#include "skin/SkinPaths.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

// Helpers read the main window's controls by ID, and each one tolerates a missing control instead
// of crashing.
class MainWindowTest : public AppFixture {
protected:
    QRect ItemRect(unsigned nID) const
    {
        CWnd* p = m_pMain->GetDlgItem(nID);
        // A missing control gives an empty rectangle, so its position check fails against (0, 0)
        // rather than crashing.
        return p && p->GetWidget() ? p->GetWidget()->geometry() : QRect();
    }
    bool ItemVisible(unsigned nID) const
    {
        CWnd* p = m_pMain->GetDlgItem(nID);
        return p && p->IsWindowVisible();
    }
    std::string SkinOf(unsigned nID) const
    {
        auto* p = dynamic_cast<CButtonST*>(m_pMain->GetDlgItem(nID));
        // Controls that are not CButtonST give "", which no EndsWith check with a non-empty tail
        // accepts.
        return p ? p->GetSkinPath() : std::string();
    }
    static bool EndsWith(const std::string& s, const std::string& tail)
    {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

// Header positions for a window of width W and height H.
void ExpectHeaderLayout(const std::function<QRect(unsigned)>& rectOf, bool bEnglish, int W, int H)
{
    struct SPos {
        unsigned nID;
        int x;
        int y;
    };
    // For W = 1024, control 1036 sits at x 891; English moves 1046 and 1047 right by 59 pixels,
    // from 125 to 184 and from 246 to 305.
    const SPos aPos[] = {
        {1039, 5, 5},         {1036, W - 133, 1},   {1037, W - 105, 1},   {1051, W - 78, 1},
        {1038, W - 51, 1},    {1041, W - 193, 9},   {1040, W - 169, 9},   {1042, W - 145, 9},
        {1184, 130, 15},      {1045, 5, 32},        {1046, bEnglish ? 184 : 125, 32},
        {1047, bEnglish ? 305 : 246, 32},           {1049, 464, 32},      {1048, 627, 32},
        {1050, W - 85, 32},   {133, 5, 70},         {144, 5, 70},         {167, 5, 70},
    };
    for (const SPos& p : aPos) {
        SCOPED_TRACE(testing::Message() << "control " << p.nID);
        EXPECT_EQ(rectOf(p.nID).topLeft(), QPoint(p.x, p.y));
    }
    EXPECT_EQ(rectOf(1184).size(), QSize(200, 15));
    // The clock sits left of the load indicators (at W - 113 it would be under the caption buttons).
    EXPECT_EQ(rectOf(1043), QRect(W - 259, 11, 60, 16));
    // With 1024 x 734 the first two pages are 1014 x 659; the third page is one pixel shorter.
    EXPECT_EQ(rectOf(133).size(), QSize(W - 10, H - 75));
    EXPECT_EQ(rectOf(144).size(), QSize(W - 10, H - 75));
    EXPECT_EQ(rectOf(167).size(), QSize(W - 10, H - 76));
}

TEST_F(MainWindowTest, LayoutInBothLanguagesAndBothModes)
{
    for (const char* pszLang : {"en", "cn"}) {
        SCOPED_TRACE(pszLang);
        const bool bEnglish = std::string(pszLang) == "en";
        // Config.ini is written before the window is built because the language is read when the
        // window is made.
        WriteIni(std::string("[General]\nlanguage=") + pszLang + "\n");
        CkestroDlg& dlg = MakeMain();
        const QRect rcWork = GetWorkArea();
        auto rectOf = [this](unsigned nID) { return ItemRect(nID); };

        // Normal: 1024 x 734 centred in the work area, dragged by its top 34 pixels.
        EXPECT_EQ(dlg.GetWindowRect(), QRect((rcWork.width() - 1024) / 2 + rcWork.x(),
                                             (rcWork.height() - 734) / 2 + rcWork.y(), 1024, 734));
        EXPECT_EQ(dlg.GetDragStrip(), 34);
        ExpectHeaderLayout(rectOf, bEnglish, 1024, 734);
        EXPECT_FALSE(ItemVisible(1049));
        EXPECT_FALSE(ItemVisible(1048));
        // Shows that 1051 is the maximise/restore button: its face switches to
        // maximize_restore.jpg below.
        EXPECT_TRUE(EndsWith(SkinOf(1051), "maximize.jpg"));

        // Maximised: exactly the work area, no dragging.
        ClickItem(CkestroDlg::kIdMaximize);
        EXPECT_EQ(dlg.GetWndMode(), CkestroDlg::kModeMaximized);
        EXPECT_EQ(dlg.GetWindowRect(), rcWork);
        EXPECT_EQ(dlg.GetDragStrip(), 0);
        EXPECT_TRUE(dlg.IsWindowVisible());
        ExpectHeaderLayout(rectOf, bEnglish, rcWork.width(), rcWork.height());
        EXPECT_TRUE(EndsWith(SkinOf(1051), "maximize_restore.jpg"));
        EXPECT_TRUE(ItemVisible(133));
        EXPECT_FALSE(ItemVisible(144));

        // And back.
        ClickItem(CkestroDlg::kIdMaximize);
        EXPECT_EQ(dlg.GetWndMode(), CkestroDlg::kModeNormal);
        EXPECT_EQ(dlg.GetWindowRect().size(), QSize(1024, 734));
        EXPECT_EQ(dlg.GetDragStrip(), 34);
        ExpectHeaderLayout(rectOf, bEnglish, 1024, 734);
        EXPECT_EQ(dlg.GetWindowText(), QStringLiteral("Vantrel"));
        // Destroys this window before the next language builds another, so both never exist at
        // once.
        m_pMain.reset();
    }
}

TEST_F(MainWindowTest, TabsPauseAndResumePlaybackAndShowOnePage)
{
    WriteIni("[General]\nlanguage=en\n");
    CkestroDlg& dlg = MakeMain();
    CRecordingSink sink(N__PLAYBACK__PAUSE);
    // Tab 1 with page 133 is the start-up state, matching the 1045 step below.
    EXPECT_EQ(dlg.GetCurTab(), 1);
    EXPECT_TRUE(ItemVisible(133));
    EXPECT_FALSE(ItemVisible(144));
    EXPECT_FALSE(ItemVisible(167));
    EXPECT_TRUE(EndsWith(SkinOf(1045), "devices-management-selected-en.jpg"));

    struct SStep {
        unsigned nButton;
        int iTab;
        NotifyParam expected;
        unsigned nVisiblePage;
        const char* pszSelectedFace;
    };
    // Entering the playback tab (1047, tab 3) is expected to send 0, and choosing any other tab to
    // send 1; clicking the current tab 1046 again still sends exactly one notification.
    const SStep aSteps[] = {
        {1047, 3, 0, 167, "sel_remote_playback.jpg"},
        {1045, 1, 1, 133, "devices-management-selected-en.jpg"},
        {1047, 3, 0, 167, "sel_remote_playback.jpg"},
        {1046, 2, 1, 144, "main-view-selected-en.jpg"},
        {1046, 2, 1, 144, "main-view-selected-en.jpg"},
    };
    for (const SStep& s : aSteps) {
        SCOPED_TRACE(testing::Message() << "button " << s.nButton);
        // Cleared per step so the size check counts only this click's notifications.
        sink.m_vecReceived.clear();
        ClickItem(s.nButton);
        EXPECT_EQ(dlg.GetCurTab(), s.iTab);
        ASSERT_EQ(sink.m_vecReceived.size(), 1u);
        EXPECT_EQ(sink.m_vecReceived[0].second, s.expected);
        for (unsigned nPage : {133u, 144u, 167u})
            EXPECT_EQ(ItemVisible(nPage), nPage == s.nVisiblePage) << "page " << nPage;
        EXPECT_TRUE(EndsWith(SkinOf(s.nButton), s.pszSelectedFace));
    }
    EXPECT_TRUE(EndsWith(SkinOf(1045), "devices-management-unselected-en.jpg"));
    EXPECT_TRUE(EndsWith(SkinOf(1047), "unsel_remote_playback.jpg"));

    // The hidden tabs 4 and 5 send nothing and show no page.
    sink.m_vecReceived.clear();
    // Tab 4 has no visible button, so the command is sent directly.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CkestroDlg::kIdTab4, BN_CLICKED), 0);
    EXPECT_EQ(dlg.GetCurTab(), 4);
    EXPECT_TRUE(sink.m_vecReceived.empty());
    for (unsigned nPage : {133u, 144u, 167u})
        EXPECT_FALSE(ItemVisible(nPage)) << "page " << nPage;
}

TEST_F(MainWindowTest, LoadIndicatorsShowTheLevelsOfTheFigures)
{
    CTempFolder stats;
    SStatsPaths paths;
    paths.m_strProcStat = stats.File("stat");
    paths.m_strMemInfo = stats.File("meminfo");
    paths.m_strNetDev = stats.File("net_dev");
    paths.m_strSysClassNet = stats.File("class_net");
    // CPU starts at 200 busy out of 1000 jiffies.
    CTempFolder::Write(paths.m_strProcStat, "cpu  100 0 100 800 0 0 0 0\n");
    CTempFolder::Write(paths.m_strMemInfo, "MemTotal: 1000 kB\nMemAvailable: 450 kB\n");
    // Receive and transmit byte counters both start at 1000.
    CTempFolder::Write(paths.m_strNetDev, "Inter-|\n face |\n  eth0: 1000 0 0 0 0 0 0 0 1000 0 0 0 0 0 0 0\n");
    CTempFolder::Write(paths.m_strSysClassNet + "/eth0/ifindex", "2\n");
    CTempFolder::Write(paths.m_strSysClassNet + "/eth0/speed", "100\n");

    CkestroDlg& dlg = MakeMain(&paths);
    auto frameOf = [this](unsigned nID) {
        auto* p = dynamic_cast<CImageButton*>(m_pMain->GetDlgItem(nID));
        return p ? p->GetFrameIndex() : -1;
    };
    ASSERT_EQ(dynamic_cast<CImageButton*>(dlg.GetDlgItem(CkestroDlg::kIdCpu))->GetFrameCount(), 5);

    // CPU busy 75 % since start-up, memory 55 % used, network: first sample.
    CTempFolder::Write(paths.m_strProcStat, "cpu  400 0 400 1000 0 0 0 0\n");
    // The header timer is driven by hand so each sample happens exactly when the test wants.
    dlg.SendMessage(WM_TIMER, CkestroDlg::kTimerHeader, 0);
    // From 200/1000 to 800/1800 the CPU was busy 600 of 800 jiffies, 75 %, shown as frame 3 of 5.
    EXPECT_EQ(frameOf(CkestroDlg::kIdCpu), 3);
    // 450 kB available out of 1000 leaves 55 % used, frame 2.
    EXPECT_EQ(frameOf(CkestroDlg::kIdMemory), 2);
    EXPECT_EQ(frameOf(CkestroDlg::kIdNet), 0);
    const QString strClock = dynamic_cast<CTransText*>(dlg.GetDlgItem(CkestroDlg::kIdClock))->GetText();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$")).match(strClock).hasMatch())
        << strClock.toStdString();

    // 50 Mbit over a 100 Mbit link: 50 %; the CPU stood still; memory full.
    CTempFolder::Write(paths.m_strNetDev, "Inter-|\n face |\n  eth0: 3126000 0 0 0 0 0 0 0 3126000 0 0 0 0 0 0 0\n");
    // Both byte counters now grow by 3,125,000; memory drops to 0 kB available.
    CTempFolder::Write(paths.m_strMemInfo, "MemTotal: 1000 kB\nMemAvailable: 0 kB\n");
    dlg.SendMessage(WM_TIMER, CkestroDlg::kTimerHeader, 0);
    // The CPU counters did not change, so that load reads as frame 0.
    EXPECT_EQ(frameOf(CkestroDlg::kIdNet), 2);
    EXPECT_EQ(frameOf(CkestroDlg::kIdCpu), 0);
    EXPECT_EQ(frameOf(CkestroDlg::kIdMemory), 4);
}

TEST_F(MainWindowTest, HelpPictureNeverOpensInEnglish)
{
    WriteIni("[General]\nlanguage=en\nhelp_info=auto\n");
    CkestroDlg& dlg = MakeMain();
    // Fires the automatic-help timer by hand; in English neither it nor the help button may create
    // the window.
    dlg.SendMessage(WM_TIMER, CkestroDlg::kTimerHelp, 0);
    ClickItem(CkestroDlg::kIdHelp);
    EXPECT_EQ(dlg.GetHelpWnd(), nullptr);
}

TEST_F(MainWindowTest, HelpPictureOpensByItselfInChinese)
{
    WriteIni("[General]\nlanguage=cn\nhelp_info=auto\n");
    CkestroDlg& dlg = MakeMain();
    EXPECT_EQ(dlg.GetHelpWnd(), nullptr);
    // Events are pumped until the help window exists and is visible, with no timer fired by hand.
    EXPECT_TRUE(WaitPumping([&dlg] { return dlg.GetHelpWnd() && dlg.GetHelpWnd()->IsWindowVisible(); }, 20, 15000));
    CDlgMassage* pHelp = dlg.GetHelpWnd();
    ASSERT_NE(pHelp, nullptr);
    EXPECT_TRUE(pHelp->IsPictureMode());
    EXPECT_TRUE(pHelp->GetCheck());
    // Placed at the main window's corner, inside the work area.
    const QRect rcHelp = pHelp->GetWindowRect();
    // Expected position: the main window's top-left corner, pushed inside the work area by
    // KeepInside.
    EXPECT_EQ(rcHelp, CDlgMassage::KeepInside(QRect(dlg.GetWindowRect().topLeft(), rcHelp.size()), GetWorkArea()));
}

TEST_F(MainWindowTest, HelpCheckBoxWritesTheSettingAndTellsTheMainWindow)
{
    WriteIni("[General]\nlanguage=cn\n");
    CkestroDlg& dlg = MakeMain();
    // Without help_info in the file, automatic help is off.
    EXPECT_EQ(dlg.GetHelpAuto(), 0);
    ClickItem(CkestroDlg::kIdHelp);
    CDlgMassage* pHelp = dlg.GetHelpWnd();
    ASSERT_NE(pHelp, nullptr);
    ASSERT_TRUE(pHelp->IsWindowVisible());
    EXPECT_FALSE(pHelp->GetCheck());
    // Registered after the help window opens, so only the check box's notifications are recorded.
    CRecordingSink sink(N__HELP_AUTO_POPUP);

    auto helpInfo = [this] {
        std::string strValue;
        IniReadString(IniPath(), "General", "help_info", "", strValue, 15);
        return strValue;
    };
    Click(pHelp->GetDlgItem(CDlgMassage::kIdCheck));
    EXPECT_EQ(helpInfo(), "auto");
    // The sink stores (id, param), so 21 must be N__HELP_AUTO_POPUP's value.
    EXPECT_EQ(sink.m_vecReceived, (std::vector<std::pair<int, NotifyParam>>{{21, 1}}));
    EXPECT_EQ(dlg.GetHelpAuto(), 1);
    EXPECT_NE(CTempFolder::Read(IniPath()).find("language=cn"), std::string::npos);   // the rest stays

    Click(pHelp->GetDlgItem(CDlgMassage::kIdCheck));
    EXPECT_EQ(helpInfo(), "nil");
    EXPECT_EQ(sink.m_vecReceived.back(), (std::pair<int, NotifyParam>{21, 0}));
    EXPECT_EQ(dlg.GetHelpAuto(), 0);

    // A settings file that cannot be written: the box says so on the debug output channel only.
    std::filesystem::create_directories(m_dir.File("blocked"));
    // Pointing the settings path at a folder makes the next write fail; TearDown resets the path.
    SetConfigIniPath(m_dir.File("blocked"));
    Click(pHelp->GetDlgItem(CDlgMassage::kIdCheck));
    // The state still flips from 0 to 1 even though the file could not be written.
    EXPECT_EQ(dlg.GetHelpAuto(), 1);
    EXPECT_NE(DebugText().find("_ctrl_ini err write \n"), std::string::npos);

    // A click on the picture puts it away; the help button brings it back.
    Click(pHelp);
    EXPECT_FALSE(pHelp->IsWindowVisible());
    ClickItem(CkestroDlg::kIdHelp);
    // The same help window object is reused, not rebuilt, and it keeps its checked state.
    EXPECT_EQ(dlg.GetHelpWnd(), pHelp);
    EXPECT_TRUE(pHelp->IsWindowVisible());
    EXPECT_TRUE(pHelp->GetCheck());
}

TEST_F(MainWindowTest, EscapeDoesNotCloseTheWindowTheCloseButtonDoes)
{
    // Built directly and run modally, not through MakeMain, so the close button's real result
    // comes back from DoModal.
    CkestroDlg dlg;
    bool bOpenAfterEscape = false;
    // The timers fire inside DoModal's loop: Escape first, then 50 ms later a visibility check and
    // the close click.
    QTimer::singleShot(50, [&dlg, &bOpenAfterEscape] {
        QTest::keyClick(dlg.GetWidget(), Qt::Key_Escape);
        QTimer::singleShot(50, [&dlg, &bOpenAfterEscape] {
            bOpenAfterEscape = dlg.GetWidget() && dlg.IsWindowVisible();
            Click(dlg.GetDlgItem(CkestroDlg::kIdClose));
        });
    });
    QTimer guard;
    guard.setSingleShot(true);
    // If the dialog never closes, it ends with -5 after two minutes, which fails the IDOK check
    // instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, [&dlg] { dlg.EndDialog(-5); });   // hang guard
    guard.start(120000);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bOpenAfterEscape);
}

TEST_F(MainWindowTest, ShutdownDestroysPagesInOrderAndUnregisters)
{
    CkestroDlg& dlg = MakeMain();
    // The window registers itself as the log target while it exists.
    EXPECT_EQ(GetAppLogTarget(), &dlg);
    dlg.DestroyWindow();

    const std::string strLog = LogText();
    const size_t nDevMgr = strLog.find("CDialogDeviceManager::OnDestroy");
    const size_t nPreview = strLog.find("CDialogMainPreview::OnDestroy");
    const size_t nPlayBack = strLog.find("CDlgPlayBack::OnDestroy");
    ASSERT_NE(nDevMgr, std::string::npos);
    ASSERT_NE(nPreview, std::string::npos);
    ASSERT_NE(nPlayBack, std::string::npos);
    // Destruction order is read from where each page's OnDestroy line appears in the log: device
    // manager, then preview, then playback.
    EXPECT_LT(nDevMgr, nPreview);
    EXPECT_LT(nPreview, nPlayBack);
    EXPECT_EQ(dlg.GetDeviceManagerPage(), nullptr);
    EXPECT_EQ(dlg.GetPlayBackPage(), nullptr);

    // After destruction the window must no longer be on the bus, so this notification leaves its
    // state at 0.
    GetNotifyManager()->Notify(N__HELP_AUTO_POPUP, 1);
    EXPECT_EQ(dlg.GetHelpAuto(), 0);
    EXPECT_EQ(GetAppLogTarget(), nullptr);
}

}  // namespace
