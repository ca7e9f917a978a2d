// Config.ini at start-up: language, help picture, log thresholds, the marker lines on the debug
// output channel, and the order of the library calls the main window makes.
#include "AppFixture.h"

#include "app/log/AppLog.h"
#include "skin/SkinPaths.h"

#include <thread>

namespace {

// One Config.ini case: the text to write, and the language, help flag, application log threshold
// and library log level the main dialog is expected to end up with.
struct SSettingsCase {
    const char* pszName;
    const char* pszIni;   // null: no Config.ini at all
    int iLanguage;
    int iHelpAuto;
    int iThreshold;
    int iSdkLevel;
};

// The cases set the parsing rules: language and help_info match only in lower case, and any other
// value leaves Chinese and 0; level is clamped to 1..4 with default 4, sdk_level to 0..10 with
// default 0; section and key names match in any case, as [log] and LEVEL show.
const SSettingsCase kCases[] = {
    {"missing file", nullptr, kLanguageChinese, 0, 4, 0},
    {"empty file", "", kLanguageChinese, 0, 4, 0},
    {"upper-case EN", "[General]\nlanguage=EN\n", kLanguageChinese, 0, 4, 0},
    {"en", "[General]\nlanguage=en\n", kLanguageEnglish, 0, 4, 0},
    {"cn", "[General]\nlanguage=cn\n", kLanguageChinese, 0, 4, 0},
    {"help auto", "[General]\nhelp_info=auto\n", kLanguageChinese, 1, 4, 0},
    {"help AUTO", "[General]\nhelp_info=AUTO\n", kLanguageChinese, 0, 4, 0},
    {"help nil", "[General]\nhelp_info=nil\n", kLanguageChinese, 0, 4, 0},
    {"low levels clamped", "[Log]\nlevel=0\nsdk_level=-3\n", kLanguageChinese, 0, 1, 0},
    {"high levels clamped", "[Log]\nlevel=9\nsdk_level=25\n", kLanguageChinese, 0, 4, 10},
    {"levels in range", "[log]\nLEVEL=2\nsdk_level=7\n", kLanguageChinese, 0, 2, 7},
    {"all set", "[General]\nlanguage=en\nhelp_info=auto\n[Log]\nlevel=3\nsdk_level=10\n", kLanguageEnglish, 1, 3, 10},
};

class SettingsTest : public AppFixture {};

TEST_F(SettingsTest, ConfigIniCases)
{
    for (const SSettingsCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // The file is removed on each pass so no earlier case's settings carry over; a null pszIni
        // leaves it absent.
        std::filesystem::remove(IniPath());
        if (c.pszIni)
            WriteIni(c.pszIni);
        // Presetting the opposite language proves the dialog set the language itself, including
        // the default Chinese when the file is missing.
        SetLanguage(c.iLanguage == kLanguageChinese ? kLanguageEnglish : kLanguageChinese);   // the opposite
        // Clearing the recorded calls lets exactly one SDK_SetLogParam from this dialog's
        // construction be counted.
        m_lib.ClearCalls();

        CkestroDlg dlg;
        EXPECT_EQ(GetLanguage(), c.iLanguage);
        EXPECT_EQ(dlg.GetHelpAuto(), c.iHelpAuto);
        EXPECT_EQ(dlg.GetLogThreshold(), c.iThreshold);
        const std::vector<SCameraCall> calls = m_lib.Calls("SDK_SetLogParam");
        ASSERT_EQ(calls.size(), 1u);
        // Only the level varies between cases; the other two arguments are the same in every case.
        EXPECT_EQ(calls[0].m_vecArgs, (std::vector<long long>{c.iSdkLevel, 1048576, 0}));
    }
}

TEST_F(SettingsTest, ThresholdFiltersTheApplicationLog)
{
    WriteIni("[Log]\nlevel=1\n");
    CkestroDlg dlg;
    // nBefore marks the debug output already written during construction, so only what AppLog
    // writes here is compared.
    const size_t nBefore = DebugText().size();
    AppLog(2, QStringLiteral("a warning"));
    // With threshold 1, a level 2 message is dropped, while level 1 passes with an [ERROR] prefix.
    EXPECT_EQ(DebugText().size(), nBefore);
    AppLog(1, QStringLiteral("an error"));
    EXPECT_EQ(DebugText().substr(nBefore), "[ERROR]an error\n");
}

TEST_F(SettingsTest, MarkerLinesAroundTheSettingsPath)
{
    WriteIni("[General]\nlanguage=en\n");
    CkestroDlg dlg;
    const std::string strMarker = "GetPrivateProfileString======================";
    // Construction is expected to write exactly this: the marker, the ini path and the marker
    // again, each followed by a blank line.
    EXPECT_EQ(DebugText(), strMarker + "\n\n" + IniPath() + "\n\n" + strMarker + "\n\n");
}

TEST_F(SettingsTest, SettingsFileLivesBesideTheExecutable)
{
    // An empty path makes GetConfigIniPath fall back to Config.ini in the directory of the running
    // executable, found through /proc/self/exe.
    SetConfigIniPath(std::string());
    const std::string strPath = GetConfigIniPath();
    EXPECT_EQ(strPath, std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/Config.ini");
}

TEST_F(SettingsTest, LibrariesInitialisedInOrder)
{
    WriteIni("[Log]\nsdk_level=5\n");
    CkestroDlg& dlg = MakeMain();
    std::vector<SCameraCall> startCalls;
    for (const SCameraCall& c : m_lib.Calls()) {
        // Only the four start-up calls are kept, so other library calls in between do not disturb
        // the order check.
        if (c.m_strName == "SDK_SetLogParam" || c.m_strName == "SDK_Init" || c.m_strName == "SDK_SetReconnect" ||
            c.m_strName == "KVPlay_Init")
            startCalls.push_back(c);
    }
    ASSERT_EQ(startCalls.size(), 4u);
    EXPECT_EQ(startCalls[0].m_strName, "SDK_SetLogParam");
    EXPECT_EQ(startCalls[0].m_vecArgs, (std::vector<long long>{5, 1048576, 0}));
    EXPECT_EQ(startCalls[1].m_strName, "SDK_Init");
    ASSERT_EQ(startCalls[1].m_vecArgs.size(), 2u);
    EXPECT_NE(startCalls[1].m_vecArgs[0], 0);   // the disconnect callback
    // The dialog itself is registered with SDK_Init, passed as its address.
    EXPECT_EQ(startCalls[1].m_vecArgs[1], static_cast<long long>(reinterpret_cast<intptr_t>(&dlg)));
    EXPECT_EQ(startCalls[2].m_strName, "SDK_SetReconnect");
    EXPECT_EQ(startCalls[2].m_vecArgs, (std::vector<long long>{30000, 0}));
    EXPECT_EQ(startCalls[3].m_strName, "KVPlay_Init");
    // The pages exist before the library is started.
    EXPECT_NE(dlg.GetDeviceManagerPage(), nullptr);
    EXPECT_NE(dlg.GetMainPreviewPage(), nullptr);
    EXPECT_NE(dlg.GetPlayBackPage(), nullptr);
}

TEST_F(SettingsTest, DisconnectForwardedToTheDeviceManagerAndLiveDataDetached)
{
    CkestroDlg& dlg = MakeMain();
    // The report is fired from a separate thread, as the library would, and the callback must
    // answer 0.
    std::thread library([this] { EXPECT_EQ(m_lib.FireDisconnect(7, "127.0.0.9", 3478), 0); });
    library.join();
    std::vector<SCameraCall> detach = m_lib.Calls("SDK_SetRealDataCallback");
    ASSERT_EQ(detach.size(), 1u);
    // Live data for login 7 is detached by passing 0 for the other two arguments.
    EXPECT_EQ(detach[0].m_vecArgs, (std::vector<long long>{7, 0, 0}));
    EXPECT_NE(LogText().find("CDialogDeviceManager::DisConnect {login-id:7,ip:127.0.0.9,port:3478 }"),
              std::string::npos);
    // A login no managed camera holds is only logged; nothing reaches the user-interface thread.
    EXPECT_NE(LogText().find("DisConnect<Not Found>{login-id:7,ip:127.0.0.9,port:3478 }"), std::string::npos);

    // Once the window is gone a late report reaches no page, and live data is still detached.
    dlg.DestroyWindow();
    // A report with a null address and port 0 must still be accepted after the window is
    // destroyed.
    std::thread late([this] { EXPECT_EQ(m_lib.FireDisconnect(8, nullptr, 0), 0); });
    late.join();
    detach = m_lib.Calls("SDK_SetRealDataCallback");
    ASSERT_EQ(detach.size(), 2u);
    EXPECT_EQ(detach[1].m_vecArgs, (std::vector<long long>{8, 0, 0}));
    EXPECT_EQ(LogText().find("login-id:8,ip"), std::string::npos);
}

}  // namespace
