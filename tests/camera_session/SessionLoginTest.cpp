// Login, liveness, logout request and the identity reads of a CameraSession.
#include "SessionFixture.h"

#include "ZOVezovAza.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class SessionLoginTest : public SessionFixture {};

TEST_F(SessionLoginTest, LoginTimeoutIsClampedTo100Through30000)
{
    const struct {
        int iAsked;
        int iPassed;
    } cases[] = {{50, 100}, {-5, 100}, {100, 100}, {500, 500}, {30000, 30000}, {60000, 30000}};
    for (const auto& c : cases) {
        auto pSession = MakeSession();
        ASSERT_EQ(pSession->LoginSdk(c.iAsked), 0);
        EXPECT_EQ(LastLoginTimeout(), c.iPassed) << "asked " << c.iAsked;
    }
}

TEST_F(SessionLoginTest, ChannelFollowsTheSessionType)
{
    const struct {
        int iType;
        int iChannel;
    } cases[] = {{MAIN_STREAM, 0}, {SUB_STREAM, 1}, {THIRD_STREAM, 2}, {FOURTH_STREAM, 3}, {COMMAND_SESSION, 5}, {7, 0}};
    for (const auto& c : cases) {
        auto pSession = MakeSession(c.iType);
        ASSERT_EQ(pSession->LoginSdk(500), 0);
        EXPECT_EQ(m_lib.Calls("SDK_LoginCamera").back().m_vecArgs.at(1), c.iChannel) << "type " << c.iType;
    }
}

TEST_F(SessionLoginTest, ResultsAndLastLoginError)
{
    auto pSession = MakeSession();
    EXPECT_EQ(pSession->getLastLoginError(), LOGIN_ERROR_INITIAL);

    CameraSession noRecord;
    // A session without a camera record returns 1 without calling the library.
    EXPECT_EQ(noRecord.LoginSdk(500), 1);

    m_world.SetLoginResult("127.0.0.10", -16);
    // A refused login returns 2, keeps the library's code as the last error and leaves no login
    // id.
    EXPECT_EQ(pSession->LoginSdk(500), 2);
    EXPECT_EQ(pSession->getLastLoginError(), -16);
    EXPECT_EQ(pSession->getLoginId(), 0);

    m_world.SetLoginResult("127.0.0.10", 1);
    EXPECT_EQ(pSession->LoginSdk(500), 0);
    // After a success, the last error changes from the library's code to
    // LOGIN_ERROR_AFTER_SUCCESS.
    EXPECT_EQ(pSession->getLastLoginError(), LOGIN_ERROR_AFTER_SUCCESS);
    EXPECT_EQ(pSession->getLoginId(), m_world.LastIdOf("127.0.0.10"));

    // Still alive: no second login.
    EXPECT_EQ(pSession->LoginSdk(500), 0);
    // Two calls: the refused login and the successful one. The third LoginSdk found the login
    // alive and did not log in.
    EXPECT_EQ(m_world.LoginCalls(), 2);
}

TEST_F(SessionLoginTest, OnlyAPositiveAliveAnswerCounts)
{
    // Zero and the negative answers all count as dead.
    for (int iDeadAnswer : {0, -1, -68}) {
        m_world.SetDeadAnswer(iDeadAnswer);
        auto pSession = MakeSession();
        ASSERT_EQ(pSession->LoginSdk(500), 0);
        const int lId = pSession->getLoginId();
        EXPECT_TRUE(pSession->IsLogined());
        m_world.Drop(lId);
        EXPECT_FALSE(pSession->IsLogined()) << "answer " << iDeadAnswer;
        EXPECT_EQ(pSession->getLoginId(), 0);
        // The dead id is no longer the login id but is kept as the stale id.
        EXPECT_EQ(pSession->getStaleLoginId(), lId);
        // A login later found dead reads as a failed connection until the next attempt.
        EXPECT_EQ(pSession->getLastLoginError(), LOGIN_ERROR_AFTER_SUCCESS);
        // The next check logs in again, with the long time-out of a session that was logged in.
        EXPECT_TRUE(pSession->IsLogined());
        EXPECT_EQ(LastLoginTimeout(), 30000);
        EXPECT_NE(pSession->getLoginId(), lId);
    }
}

TEST_F(SessionLoginTest, FirstCheckOfANewSessionUsesOneSecond)
{
    auto pSession = MakeSession();
    EXPECT_TRUE(pSession->IsLogined());
    EXPECT_EQ(LastLoginTimeout(), 1000);
    EXPECT_FALSE(CameraSession().IsLogined(false));
}

TEST_F(SessionLoginTest, RequestLogoutLogsOutAtTheNextCheckThenLogsInAgain)
{
    auto pSession = MakeSession();
    ASSERT_EQ(pSession->LoginSdk(500), 0);
    const int lId = pSession->getLoginId();
    pSession->requestLogout();
    EXPECT_EQ(pSession->getLastLoginError(), LOGIN_ERROR_LOGOUT_REQUESTED);
    EXPECT_EQ(m_lib.CountCalls("SDK_LogoutCamera"), 0) << "nothing happens before the next check";

    // The check performs the deferred logout with the old id, reports false and leaves no open
    // login.
    EXPECT_FALSE(pSession->IsLogined());
    ASSERT_EQ(m_lib.CountCalls("SDK_LogoutCamera"), 1);
    EXPECT_EQ(m_lib.Calls("SDK_LogoutCamera")[0].m_vecArgs[0], lId);
    EXPECT_EQ(pSession->getLoginId(), 0);
    EXPECT_EQ(m_world.OpenLogins(), 0);

    // The following check logs in again, with the 30000 ms time-out of a session that was logged
    // in before.
    EXPECT_TRUE(pSession->IsLogined());
    EXPECT_EQ(LastLoginTimeout(), 30000);
    EXPECT_EQ(m_world.OpenLogins(), 1);
}

TEST_F(SessionLoginTest, DeadLoginsAreGivenBackBeforeLoggingInAgain)
{
    auto pSession = MakeSession();
    for (int i = 0; i < 100; ++i) {
        // Both ways in: the monitor's check and a stream request's LoginSdk.
        // A check finds the dead login first (false) and logs in at the next one.
        if (i % 2 == 0) {
            if (!pSession->IsLogined()) {
                ASSERT_TRUE(pSession->IsLogined());
            }
        } else {
            ASSERT_EQ(pSession->LoginSdk(1000), 0);
        }
        // Every cycle drops the current login. The count check shows that each dead login was
        // logged out before a new one was opened.
        m_world.Drop(pSession->getLoginId());
        ASSERT_LE(m_world.OpenLogins(), 1) << "cycle " << i;
    }
    // Destroying the session logs its last login out.
    pSession.reset();
    EXPECT_EQ(m_world.OpenLogins(), 0);
}

TEST_F(SessionLoginTest, FullWidthUserAndPasswordArePassedExactly)
{
    // These fields are 16 bytes and are filled completely, with no terminator. The session must
    // pass exactly those 16 bytes, no more and no fewer.
    std::memcpy(m_camera.szUser, "ABCDEFGHIJKLMNOP", 16);       // no NUL
    std::memcpy(m_camera.szPassword, "0123456789abcdef", 16);   // no NUL
    SetCameraText(m_camera.szModel, std::string("MODEL-X"));
    std::memcpy(m_camera.szIp, "127.000.000.100X", 16);
    std::string strUser, strPassword, strIp;
    // This handler replaces the world's: it records the texts and returns 9 as the login id.
    m_lib.SetHandler("SDK_LoginCamera", [&](const SCameraCall& call) {
        strIp = call.m_vecTexts[0];
        strUser = call.m_vecTexts[1];
        strPassword = call.m_vecTexts[2];
        return 9;
    });
    auto pSession = MakeSession();
    EXPECT_EQ(pSession->LoginSdk(500), 0);
    EXPECT_EQ(strUser, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(strPassword, "0123456789abcdef");
    EXPECT_EQ(strIp, "127.000.000.100X");
}

TEST_F(SessionLoginTest, PasswordNeverReachesTheLog)
{
    const std::filesystem::path logPath = std::filesystem::temp_directory_path() / "vantrel_session_log_test.log";
    std::filesystem::remove(logPath);
    // The log goes to a fresh file, so the search below sees only this test's output.
    ASSERT_EQ(PrintLogSetFile(logPath.c_str()), 0);
    SetCameraText(m_camera.szPassword, std::string("Zq7SecretPw"));
    auto pSession = MakeSession();
    EXPECT_EQ(pSession->LoginSdk(500), 0);
    // After requestLogout, the first check logs out and the second attempts a login that is
    // refused. The failing login path is logged as well.
    m_world.SetLoginResult("127.0.0.10", -16);
    pSession->requestLogout();
    EXPECT_FALSE(pSession->IsLogined());
    EXPECT_FALSE(pSession->IsLogined());
    pSession.reset();
    // The log is pointed elsewhere, so this file is complete before it is read and removed.
    PrintLogSetFile((std::filesystem::temp_directory_path() / "vantrel_session_tests.log").c_str());

    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("SDK_LoginCamera {ip=127.0.0.10"), std::string::npos);
    EXPECT_EQ(text.str().find("Zq7SecretPw"), std::string::npos);
    std::filesystem::remove(logPath);
}

TEST_F(SessionLoginTest, IdentityIsReadIntoTheRecordAfterLogin)
{
    m_lib.SetOutInts("SDK_GetCameraID", {77});
    m_lib.SetOutputText("SDK_GetCameraName", "Room 101");
    // A 32-byte serial without NUL covers the serial field and the 12 bytes after it.
    m_lib.SetOutputText("SDK_GetCameraSN", "SN0123456789ABCDEFGHIJKLMNOPQRSTUV");
    m_lib.SetOutputText("SDK_GetCameraType_Ex", "QR-CAM-200");
    m_lib.SetOutputText("SDK_GetDeviceCurrentImageVersion", "V1.2.3.4567890123456");
    // The SD-card output bytes give byHasSDCard 1 and bySDRecording 0.
    m_lib.SetOutput("SDK_GetCamera_SDCardInfo", {0, 5});
    auto pSession = MakeSession(SUB_STREAM);
    ASSERT_EQ(pSession->LoginSdk(500), 0);

    EXPECT_EQ(m_camera.lCameraID, 77);
    EXPECT_EQ(CameraText(m_camera.szName), "Room 101");
    // The serial field takes 20 bytes and the next 12 land in abyReserved42, as the line below
    // checks.
    EXPECT_EQ(CameraText(m_camera.szSerial), "SN0123456789ABCDEFGH");   // 20 bytes, no NUL
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_camera.abyReserved42), 12), "IJKLMNOPQRST");
    EXPECT_EQ(CameraText(m_camera.szModel), "QR-CAM-200");
    EXPECT_EQ(CameraText(m_camera.szVersion), "V1.2.3.456789012");      // the call writes 16 bytes
    EXPECT_EQ(m_camera.byHasSDCard, 1);
    EXPECT_EQ(m_camera.bySDRecording, 0);
    // The identity reads leave the login fields alone.
    EXPECT_EQ(CameraText(m_camera.szUser), "admin");

    // A failed read leaves its field alone; the login still succeeds.
    m_lib.SetResult("SDK_GetCameraName", 0);
    m_lib.SetOutputText("SDK_GetCameraType_Ex", "OTHER");
    auto pSecond = MakeSession(THIRD_STREAM);
    ASSERT_EQ(pSecond->LoginSdk(500), 0);
    EXPECT_EQ(CameraText(m_camera.szName), "Room 101");
    EXPECT_EQ(CameraText(m_camera.szModel), "OTHER");
}

TEST_F(SessionLoginTest, NetworkRecordIsCachedWithTheDhcpAddress)
{
    NetworkSettings settings{};
    // With iKind 1, the cached record takes its address from SDK_GetIPInfo.
    settings.iKind = 1;
    m_lib.SetOutputRecord("SDK_GetNetwork", settings);
    IpInfo info{};
    std::strcpy(info.szIp, "127.0.0.77");
    m_lib.SetOutputRecord("SDK_GetIPInfo", info);
    auto pSession = MakeSession();
    NetworkSettings cached{};
    // Nothing is cached before the first login.
    EXPECT_FALSE(pSession->GetCachedNetwork(cached));
    ASSERT_EQ(pSession->LoginSdk(500), 0);
    ASSERT_TRUE(pSession->GetCachedNetwork(cached));
    EXPECT_STREQ(cached.stAddress.szIp, "127.0.0.77");

    // When the network read fails, the session caches nothing.
    m_lib.SetResult("SDK_GetNetwork", 0);
    auto pOther = MakeSession(SUB_STREAM);
    ASSERT_EQ(pOther->LoginSdk(500), 0);
    EXPECT_FALSE(pOther->GetCachedNetwork(cached));
}

TEST_F(SessionLoginTest, TryIsLoginedSkipsABusySession)
{
    auto pSession = MakeSession();
    // Each login call is held for 300 ms, so the session stays busy while the test probes it.
    m_lib.SetDelay("SDK_LoginCamera", 300);
    std::atomic<bool> bInside{false};
    std::thread ui([&] {
        bInside = true;
        pSession->LoginSdk(1000);
    });
    while (!bInside)
        std::this_thread::yield();
    // Wait until the login is under way.
    while (m_lib.CountCalls("SDK_LoginCamera") == 0)
        std::this_thread::yield();
    bool bLogined = true;
    // While the login runs, TryIsLogined returns false at once and leaves its output as it was.
    EXPECT_FALSE(pSession->TryIsLogined(bLogined));
    EXPECT_TRUE(bLogined) << "untouched while busy";
    ui.join();
    EXPECT_TRUE(pSession->TryIsLogined(bLogined));
    EXPECT_TRUE(bLogined);
    // Only one login was made, so TryIsLogined did not start a login of its own.
    EXPECT_EQ(m_world.LoginCalls(), 1);
}

}  // namespace
