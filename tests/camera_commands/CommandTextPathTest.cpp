// Passwords and paths as the library takes them (never cut, never logged), and the upgrade
// progress messages that reach the upgrade page's sink.
#include "CommandFixture.h"

#include "camera/session/commands/UpgradeProgressText.h"
#include "skin/SkinPaths.h"

#include "ZOVezovAza.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

constexpr const char* kLogFile = "camera_commands_test.log";

class CLogEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Removing the file left by an earlier run first means that a search of the log finds only
        // lines written by this run.
        std::remove(kLogFile);
        PrintLogSetFile(kLogFile);
    }
    // After the last test, nullptr is passed so that kLogFile is no longer where the log is
    // written.
    void TearDown() override { PrintLogSetFile(nullptr); }
};

// Registered during static initialisation, before the tests run. googletest takes ownership of the
// environment, so it is never deleted here.
[[maybe_unused]] ::testing::Environment* const g_pLogEnvironment =
    ::testing::AddGlobalTestEnvironment(new CLogEnvironment);

// Reads the whole log file as raw bytes. If the file cannot be opened, the result is empty, so a
// find on it reports npos.
std::string _log_text()
{
    std::ifstream in(kLogFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text of n characters c.
QString _chars(int n, QChar c)
{
    return QString(n, c);
}

class CommandTextPath : public CommandFixture {};

TEST_F(CommandTextPath, PasswordsAreNeverCut)
{
    const QChar cjk(0x4E2D);   // three bytes in UTF-8
    // The cases show a limit of 16 UTF-8 bytes for each password. 16 ASCII, or 5 CJK plus one
    // ASCII (15 + 1), pass with 0. 17 bytes, or 6 CJK (18), are refused with 12, for the old
    // password as well as the new. An unpaired surrogate or an embedded NUL is also refused, and
    // empty texts go through.
    const struct {
        QString strOld;
        QString strNew;
        int iExpected;
        const char* pszWhy;
    } cases[] = {
        {"old", _chars(16, 'a'), 0, "16 ASCII"},
        {"old", _chars(17, 'a'), 12, "17 ASCII"},
        {_chars(17, 'o'), "new", 12, "old of 17"},
        {"old", _chars(5, cjk), 0, "5 CJK = 15 bytes"},
        {"old", _chars(5, cjk) + "x", 0, "16 bytes"},
        {"old", _chars(6, cjk), 12, "6 CJK = 18 bytes"},
        {"old", QString("ab") + QChar(0xD800) + "c", 12, "a character no code page holds"},
        {"old", QString("ab") + QChar(0) + "cd", 12, "a NUL inside"},
        {"", "", 0, "empty passwords are the camera's business"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        auto pSession = MakeSession(true);
        EXPECT_EQ(pSession->ModifyPassword(c.strOld, c.strNew), c.iExpected);
        const auto calls = m_lib.Calls("SDK_SetCameraPassword");
        // A refused password must never reach SDK_SetCameraPassword. An accepted one is passed as
        // exactly one call, with the old text first and the new text second.
        if (c.iExpected != 0) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        // toStdString yields UTF-8, so this compares the exact bytes the library received.
        EXPECT_EQ(calls[0].m_vecTexts.at(0), c.strOld.toStdString());
        EXPECT_EQ(calls[0].m_vecTexts.at(1), c.strNew.toStdString());
    }
}

TEST_F(CommandTextPath, PasswordsStayOutOfTheLog)
{
    auto pSession = MakeSession(true);
    ASSERT_EQ(pSession->ModifyPassword("Secret-Old-77", "Secret-New-88"), 0);
    // A library failure of -16 comes back from the session as 2. The last call's new password is
    // 24 bytes and is refused with 12. Each of the three paths is then checked for leaking the
    // secret.
    m_lib.SetResult("SDK_SetCameraPassword", -16);
    ASSERT_EQ(pSession->ModifyPassword("Secret-Old-77", "Secret-New-88"), 2);
    ASSERT_EQ(pSession->ModifyPassword("Secret-Old-77", "Secret-New-8899-too-long"), 12);
    const std::string strLog = _log_text();
    // This search first proves that the log was written, so the check for "Secret-" cannot pass
    // just because the file is empty.
    EXPECT_NE(strLog.find("CameraSession.ModifyPassword"), std::string::npos) << "the log was written";
    EXPECT_EQ(strLog.find("Secret-"), std::string::npos);
}

TEST_F(CommandTextPath, UpgradePathsAreNeverCut)
{
    // The directory is 5 bytes, which is why each case subtracts 5 to reach its stated total.
    const QString strDir = "/tmp/";
    // 259 bytes pass and 260 are refused. The CJK cases follow the same rule: 5 + 84 × 3 + 2 = 259
    // bytes passes, and one more ASCII makes 260, which is refused.
    const struct {
        QString strPath;
        bool bPassed;
        const char* pszWhy;
    } cases[] = {
        {strDir + _chars(200 - 5, 'p'), true, "200 bytes"},
        {strDir + _chars(259 - 5, 'p'), true, "259 bytes and the NUL fill the buffer"},
        {strDir + _chars(260 - 5, 'p'), false, "260 bytes"},
        {strDir + _chars(400 - 5, 'p'), false, "400 bytes"},
        {strDir + _chars(84, QChar(0x4E2D)) + "ab", true, "91 characters, 259 bytes"},
        {strDir + _chars(84, QChar(0x4E2D)) + "abc", false, "92 characters, 260 bytes"},
        {strDir + "fw" + QChar(0xDC00) + ".img", false, "a character no code page holds"},
        {QString(), false, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        auto pSession = MakeSession(true);
        // A refused path returns 2 and never calls SDK_UpgradeImage. An accepted path is passed
        // unchanged as UTF-8.
        EXPECT_EQ(pSession->UpgradeImage(c.strPath), c.bPassed ? 0 : 2);
        const auto calls = m_lib.Calls("SDK_UpgradeImage");
        ASSERT_EQ(calls.size(), c.bPassed ? 1u : 0u);
        if (c.bPassed) {
            EXPECT_EQ(calls[0].m_vecTexts.at(0), c.strPath.toStdString());
        }

        // Clearing here drops this case's SDK_UpgradeImage call, so the next case's count of 1 or
        // 0 covers only its own call. The count below also sees only GetFileImageVersion.
        m_lib.ClearCalls();
        // The fake answers with a version text, so an accepted path gives a non-empty result. An
        // empty result therefore means the path was refused before the library was called.
        m_lib.SetOutputText("SDK_GetFileImageVersion", "V3.0.1");
        EXPECT_EQ(CameraSession::GetFileImageVersion(c.strPath).isEmpty(), !c.bPassed);
        EXPECT_EQ(m_lib.CountCalls("SDK_GetFileImageVersion"), c.bPassed ? 1 : 0);
    }
}

// ---- upgrade progress ----

class CUpgradeSink : public IUpgradeWndSink {
public:
    void OnUpgradeMessage(const QString& strMessage) override
    {
        // Adding a message and reading the list in Messages share one mutex, so calls from
        // different threads never overlap.
        std::lock_guard<std::mutex> lock(m_mtx);
        m_vecMessages.push_back(strMessage);
    }
    std::vector<QString> Messages()
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        // Returns a copy taken under the lock, so the caller can inspect it while more messages
        // arrive.
        return m_vecMessages;
    }

private:
    std::mutex m_mtx;
    std::vector<QString> m_vecMessages;
};

TEST(UpgradeProgressText, MessagesByCodeAndLanguage)
{
    // A percent text is one byte. The expected messages show it read as a signed number: 75 here,
    // 0xFF as -1, and a null text as 0.
    const char szPercent75[] = {0x4B, 0};
    const char szPercentFF[] = {static_cast<char>(0xFF), 0};
    // In English, each message is a Status line and a Detail line with the caller's text in the
    // detail, except code 8, which puts the percent there. Codes 2 and -7 share the exception
    // form, showing their code. Chinese messages carry only a status text followed by a space and
    // a newline.
    const struct {
        int iLanguage;
        int iCode;
        const char* pszText;
        const char* pszMessage;   // UTF-8
    } cases[] = {
        {kLanguageEnglish, 8, szPercent75, "Status:{Writing image percent};\nDetail:{write percent 75%};"},
        {kLanguageEnglish, 8, szPercentFF, "Status:{Writing image percent};\nDetail:{write percent -1%};"},
        {kLanguageEnglish, 8, nullptr, "Status:{Writing image percent};\nDetail:{write percent 0%};"},
        {kLanguageChinese, 8, szPercent75, "正在写入 \n"},
        {kLanguageEnglish, 2, "transfer broken", "Status:{Exception happened:err_code 2};\nDetail:{transfer broken};"},
        {kLanguageChinese, 2, "transfer broken", "升级过程发生异常：错误码2 \n"},
        {kLanguageEnglish, -7, "", "Status:{Exception happened:err_code -7};\nDetail:{};"},
        {kLanguageEnglish, 0, "ok", "Status:{Writing image complate,reboot};\nDetail:{ok};"},
        {kLanguageEnglish, 3, "", "Status:{Ready to upgrade};\nDetail:{};"},
        {kLanguageChinese, 4, "", "准备升级 \n"},
        {kLanguageEnglish, 5, "", "Status:{Uploading image data};\nDetail:{};"},
        {kLanguageEnglish, 6, "", "Status:{Upload image data complate};\nDetail:{};"},
        {kLanguageChinese, 7, "", "写入固件信息 \n"},
        {kLanguageChinese, 0, "", "升级完成，准备重启 \n"},
        {kLanguageChinese, 5, "", "正在上传升级文件 \n"},
        {kLanguageChinese, 6, "", "上传完成 \n"},
        {9, 6, "", "上传完成 \n"},   // any language value but English is Chinese
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpgradeProgressMessage(c.iLanguage, c.iCode, c.pszText), QString::fromUtf8(c.pszMessage))
            << c.iLanguage << "/" << c.iCode;
    }
    // A text without its NUL is read no further than the bound.
    const std::string strLong(kUpgradeTextMax + 50, 'z');
    const QString strMessage = UpgradeProgressMessage(kLanguageEnglish, 9, strLong.c_str());
    // The message holds exactly kUpgradeTextMax 'z' followed at once by "};", which shows the
    // detail stops at the bound even though 50 more 'z' come before the NUL.
    EXPECT_TRUE(strMessage.contains(QString(kUpgradeTextMax, QChar('z')) + "};"));
}

TEST_F(CommandTextPath, ProgressReachesTheSinkUntilItIsCleared)
{
    // The language is global state that other tests also read, so it is saved here and restored at
    // the end.
    const int iLanguage = GetLanguage();
    SetLanguage(kLanguageEnglish);
    auto pSession = MakeSession(true);
    CUpgradeSink sink;
    pSession->setUpgradeSink(&sink);
    ASSERT_EQ(pSession->UpgradeImage("/tmp/fw/cam.img"), 0);
    // The callback's user argument is the session itself. The order check below shows the callback
    // is registered before SDK_UpgradeImage, so progress from the start of the upgrade has
    // somewhere to go.
    const SCameraCall callback = OnlyCall("SDK_SetUpgradeCallback");
    EXPECT_EQ(callback.m_vecArgs.at(2), reinterpret_cast<intptr_t>(pSession.get()));
    const auto order = m_lib.CallNames();
    EXPECT_EQ(order, (std::vector<std::string>{"SDK_SetUpgradeCallback", "SDK_UpgradeImage"}));

    // The expectation below shows this byte read as 50.
    const char szPercent[] = {0x32, 0};
    ASSERT_EQ(m_lib.FireUpgrade(kLoginId, 8, szPercent), 0);
    ASSERT_EQ(m_lib.FireUpgrade(kLoginId, 0, ""), 0);
    // Once the sink is cleared, code 7 still fires successfully but is dropped, so only the first
    // two messages reach the sink.
    pSession->setUpgradeSink(nullptr);
    ASSERT_EQ(m_lib.FireUpgrade(kLoginId, 7, ""), 0);
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], QString("Status:{Writing image percent};\nDetail:{write percent 50%};"));
    EXPECT_EQ(messages[1], QString("Status:{Writing image complate,reboot};\nDetail:{};"));
    SetLanguage(iLanguage);
}

TEST_F(CommandTextPath, UpgradeWithoutLoginTouchesNothing)
{
    auto pSession = MakeSession(false);
    // Without a login the session returns 1 and makes no library call, but it still logs the
    // refusal.
    EXPECT_EQ(pSession->UpgradeImage("/tmp/fw/cam.img"), 1);
    EXPECT_TRUE(m_lib.Calls().empty());
    EXPECT_NE(_log_text().find("CameraSession UpgradeImage login id is invalid"), std::string::npos);
}

}  // namespace
