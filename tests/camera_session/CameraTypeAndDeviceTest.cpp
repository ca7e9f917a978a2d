// The camera model table and the Device that owns a camera's five sessions.
#include "SessionFixture.h"

#include "camera/session/CameraTypeTable.h"
#include "registry/model/Device.h"

#include <cstring>

namespace {

// The code alone decides the model name, the role and the sub type. A code can have a known role
// but an UNKNOWN name, as 25, 38, 200 and 201 do.
TEST(CameraTypeTable, EveryCodeMapsToItsModelRoleAndSubType)
{
    const struct {
        int iCode;
        const char* pszModel;
        int iRole;
        int iSubType;
    } cases[] = {
        {23, "QRB", 1, 12},     {24, "QRC", 2, 22},     {25, "UNKNOWN", 3, 30}, {28, "QRA", 1, 10},
        {38, "UNKNOWN", 2, 20}, {41, "QRX-QRK", 4, 40}, {44, "QRX-QRL", 4, 41}, {46, "QRE", 2, 21},
        {47, "QRD", 1, 11},     {48, "QRG", 1, 13},     {51, "QRX-QRM", 4, 42}, {52, "QRJ", 2, 23},
        {53, "QRH", 1, 14},     {54, "QRX-QRN", 4, 43}, {55, "QRP", 5, 50},     {200, "UNKNOWN", 1, 12},
        {201, "UNKNOWN", 2, 22}, {99, "UNKNOWN", 0, 0}, {0, "UNKNOWN", 0, 0},   {-1, "UNKNOWN", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CameraModelName(c.iCode), QString(c.pszModel)) << c.iCode;
        EXPECT_EQ(CameraEtcRole(c.iCode), c.iRole) << c.iCode;
        EXPECT_EQ(CameraSubType(c.iCode), c.iSubType) << c.iCode;
        // Codes without a role (99, 0, -1) have sub type 0 and are skipped. For the rest, the role
        // is the sub type divided by 10; for example, code 41 has sub type 40 and role 4.
        if (c.iRole != 0) {
            EXPECT_EQ(c.iSubType / 10, c.iRole) << "the sub type's tens digit is the role";
        }
    }
}

class SessionTypeQueries : public SessionFixture {};

TEST_F(SessionTypeQueries, RoleAndSubTypeComeFromTheCameraTypeQuery)
{
    auto pSession = MakeSession();
    QString strModel;
    // Before login the type query returns 1 and the role query returns 2. Each query has its own
    // failure code.
    EXPECT_EQ(pSession->getCameraType(strModel), 1) << "not logged in";
    int iValue = -1;
    EXPECT_EQ(pSession->getCameraEtcRole(iValue), 2);
    ASSERT_EQ(pSession->LoginSdk(500), 0);

    // The faked SDK_GetCameraType reports code 38, which the table maps to UNKNOWN, role 2 and sub
    // type 20.
    m_lib.SetOutInts("SDK_GetCameraType", {38});
    EXPECT_EQ(pSession->getCameraType(strModel), 0);
    EXPECT_EQ(strModel, "UNKNOWN");
    EXPECT_EQ(pSession->getCameraEtcRole(iValue), 0);
    EXPECT_EQ(iValue, 2);
    EXPECT_EQ(pSession->getCameraSubType(iValue), 0);
    EXPECT_EQ(iValue, 20);

    auto pOther = MakeSession(SUB_STREAM);
    ASSERT_EQ(pOther->LoginSdk(500), 0);
    // Code 99 has role 0 and sub type 0. The session reports that as failure code 3 instead of
    // handing out a zero.
    m_lib.SetOutInts("SDK_GetCameraType", {99});
    EXPECT_EQ(pOther->getCameraEtcRole(iValue), 3);
    EXPECT_EQ(pOther->getCameraSubType(iValue), 3);

    auto pRefused = MakeSession(THIRD_STREAM);
    ASSERT_EQ(pRefused->LoginSdk(500), 0);
    // A library result of 0 means the call failed, and both queries then return 2.
    m_lib.SetResult("SDK_GetCameraType", 0);
    EXPECT_EQ(pRefused->getCameraType(strModel), 2);
    EXPECT_EQ(pRefused->getCameraSubType(iValue), 2);
}

class DeviceTest : public SessionFixture {
protected:
    void SetUp() override
    {
        // The base SetUp fills m_camera before setCamera stores it in the device.
        SessionFixture::SetUp();
        ASSERT_EQ(m_device.GetCreateResult(), 0);
        ASSERT_EQ(m_device.setCamera(&m_camera), 0);
    }
    Device m_device;
};

TEST_F(DeviceTest, SessionsHaveTheirTypesAndShareTheRecord)
{
    const int aTypes[4] = {MAIN_STREAM, SUB_STREAM, THIRD_STREAM, FOURTH_STREAM};
    // Session indexes 1 to 4 map in order to the main, sub, third and fourth stream. All four
    // share the fixture's camera record and point back to the device.
    for (int i = 1; i <= 4; ++i) {
        CameraSession* pSession = m_device.GetSession(i);
        ASSERT_NE(pSession, nullptr);
        EXPECT_EQ(pSession->getSessionType(), aTypes[i - 1]);
        EXPECT_EQ(pSession->getCamera(), &m_camera);
        EXPECT_EQ(pSession->getDevice(), &m_device);
    }
    // Indexes 0, 5 and 26 give no session.
    EXPECT_EQ(m_device.GetSession(0), nullptr);
    EXPECT_EQ(m_device.GetSession(5), nullptr);
    EXPECT_EQ(m_device.GetSession(26), nullptr);
    EXPECT_EQ(m_device.setCamera(nullptr), 1);
}

TEST_F(DeviceTest, CommandSessionOnlyWhileLoggedIn)
{
    // With the login refused (-4), the command session is not handed out at all.
    m_world.SetLoginResult("127.0.0.10", -4);
    EXPECT_EQ(m_device.GetSession(SESSION_SELECTOR_COMMAND), nullptr);
    m_world.SetLoginResult("127.0.0.10", 1);
    CameraSession* pCmd = m_device.GetSession(SESSION_SELECTOR_COMMAND);
    ASSERT_NE(pCmd, nullptr);
    EXPECT_EQ(pCmd->getSessionType(), COMMAND_SESSION);
    // The command session logs in on channel 5, the second argument of SDK_LoginCamera.
    EXPECT_EQ(m_lib.Calls("SDK_LoginCamera").back().m_vecArgs.at(1), 5);
    // A dead login is dropped by the first question and logged in again by the second.
    m_world.Drop(pCmd->getLoginId());
    // The same session object comes back after the re-login; only its login changes.
    EXPECT_EQ(m_device.GetSession(SESSION_SELECTOR_COMMAND), pCmd);
    EXPECT_TRUE(m_device.IsLogined(SESSION_INDEX_COMMAND));
    EXPECT_FALSE(m_device.IsLogined(5));
}

TEST_F(DeviceTest, SetStatusIgnoresIdsOutsideOneToTen)
{
    // Ids 0 and 11 must leave the whole status block byte-for-byte unchanged.
    const DeviceStatus before = m_device.getStatus();
    m_device.setStatus(0, STATUS_PUSH_STREAM);
    m_device.setStatus(11, STATUS_PUSH_STREAM);
    const DeviceStatus after = m_device.getStatus();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(DeviceStatus)), 0);

    // Id 7 maps to slot 6, which is id minus one.
    m_device.setStatus(7, STATUS_PUSH_STREAM);
    EXPECT_EQ(m_device.getStatus().iStreamArr[6], STATUS_PUSH_STREAM);
    // Setting the value 5 leaves STATUS_NO_STREAM in the slot.
    m_device.setStatus(7, 5);
    EXPECT_EQ(m_device.getStatus().iStreamArr[6], STATUS_NO_STREAM);
}

TEST_F(DeviceTest, PullAndStopStreamsKeepTheStatusBlock)
{
    // Stream 5 is refused with 11 and stopping stream 0 with 1. Neither touches the status block.
    EXPECT_EQ(m_device.PullStream(5, nullptr, QRect(0, 0, 10, 10)), 11);
    EXPECT_EQ(m_device.StopStream(0), 1);
    // For streams 1 to 4, a pull and a stop set both iStream and iStreamArr at index i − 1.
    for (int i = STREAM_1; i <= STREAM_4; ++i) {
        ASSERT_EQ(m_device.PullStream(i, nullptr, QRect(0, 0, 10, 10)), 0);
        EXPECT_EQ(m_device.getStatus().iStream[i - 1], STATUS_PUSH_STREAM);
        EXPECT_EQ(m_device.getStatus().iStreamArr[i - 1], STATUS_PUSH_STREAM);
        EXPECT_EQ(m_device.StopStream(i), 0);
        EXPECT_EQ(m_device.getStatus().iStream[i - 1], STATUS_NO_STREAM);
        EXPECT_EQ(m_device.getStatus().iStreamArr[i - 1], STATUS_NO_STREAM);
    }
    // Only the next SDK_RealPlay call returns 0 (failure), so the main-stream pull returns 2 and
    // its status stays STATUS_NO_STREAM.
    m_lib.QueueResult("SDK_RealPlay", 0);
    EXPECT_EQ(m_device.PullMainStream(nullptr, QRect(0, 0, 10, 10)), 2);
    EXPECT_EQ(m_device.getStatus().iStream[0], STATUS_NO_STREAM);
}

TEST_F(DeviceTest, LastLoginErrorIsTheMainSessions)
{
    EXPECT_EQ(m_device.GetLastLoginError(), LOGIN_ERROR_INITIAL);
    m_world.SetLoginResult("127.0.0.10", -16);
    // The failed attempt to log in the main session stores -16. The device reports that session's
    // error as its own.
    EXPECT_FALSE(m_device.IsMainOrSubLogined(true));
    EXPECT_EQ(m_device.GetLastLoginError(), -16);
}

TEST_F(DeviceTest, RemoteSettingsGoToTheMainSession)
{
    NetworkSettings settings{};
    // Nothing is logged in yet, so there is no record to read and the call returns 1.
    EXPECT_EQ(m_device.ReadNetwork(settings), 1) << "no login yet: no record";
    NetworkSettings cameraSide{};
    cameraSide.iKind = 2;
    std::strcpy(cameraSide.stAddress.szIp, "127.0.0.50");
    m_lib.SetOutputRecord("SDK_GetNetwork", cameraSide);
    // The check logs the main session in, and the login reads the faked network record into it.
    ASSERT_TRUE(m_device.IsLogined(STREAM_1));
    EXPECT_EQ(m_device.ReadNetwork(settings), 0);
    EXPECT_STREQ(settings.stAddress.szIp, "127.0.0.50");
    // The call log is cleared, so the count below covers only the write.
    m_lib.ClearCalls();
    EXPECT_EQ(m_device.WriteNetwork(settings), 0);
    ASSERT_EQ(m_lib.CountCalls("SDK_SetNetwork"), 1);
    // The write uses the main session's login id as its first argument.
    EXPECT_EQ(m_lib.Calls("SDK_SetNetwork")[0].m_vecArgs.at(0), m_device.GetSession(STREAM_1)->getLoginId());
}

TEST_F(DeviceTest, DestructionLogsEverySessionOut)
{
    // Each check logs its session in. With the command session, that makes five open logins.
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(m_device.IsLogined(i));
    ASSERT_NE(m_device.GetSession(SESSION_SELECTOR_COMMAND), nullptr);
    EXPECT_EQ(m_world.OpenLogins(), 5);
    {
        // A second device on the same camera adds exactly one login, and its destructor gives that
        // login back.
        Device other;
        other.setCamera(&m_camera);
        ASSERT_TRUE(other.IsLogined(1));
        EXPECT_EQ(m_world.OpenLogins(), 6);
    }
    EXPECT_EQ(m_world.OpenLogins(), 5);
}

}  // namespace
