// The camera library against the virtual camera process: every call's success and failure results,
// disconnect reports, a reboot that brings the camera back, and the LAN search finding every camera.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <openssl/sha.h>

#include <filesystem>
#include <fstream>

#include "PollUntil.h"
#include "SimProcess.h"
#include "wire/RecordCodec.h"
#include "VADevEviRAV.h"
#include "ZOVezovAza.h"
#include "wire/ResultCodes.h"
#include "wire/Text.h"

using systest::CSimProcess;

namespace {

// Cameras are numbered from 1; camera kCameras + 1 has an address but no camera, which the failure
// test uses for a refused connection.
constexpr int kCameras = 3;
// How long a rebooted camera stays away; the tests that wait for a camera to come back poll for
// far longer.
constexpr unsigned kRebootMs = 800;
// The port every virtual camera listens on; ConfigPort must report it back.
constexpr int kPort = 3478;
// How far past its time-out a call may come back.
constexpr long long kTimeoutSlackMs = 100;

long long _ms_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

// Disconnect reports, per login.
std::mutex g_lock;
// Login id of every disconnect report in arrival order; the same id may appear more than once,
// which _reports counts.
std::vector<int> g_vecReports;

// Registered with SDK_Init for the whole suite; the lock keeps these appends apart from the test
// thread reading the list while it polls.
void _on_disconnect(int lLoginID, const char* /*pszIp*/, int /*nPort*/, void* /*pUser*/)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_vecReports.push_back(lLoginID);
}

// Counts the reports for one login, so a test can require exactly one report and not just at least
// one.
size_t _reports(int iLogin)
{
    std::lock_guard<std::mutex> lock(g_lock);
    size_t n = 0;
    for (int i : g_vecReports) {
        n += i == iLogin ? 1 : 0;
    }
    return n;
}

// PollUntil with a 20 ms step, used for waits of several seconds.
bool _wait_for(const std::function<bool()>& pred, int iMs)
{
    return PollUntil(pred, iMs, 20);
}

class CSimCameras : public ::testing::Test {
protected:
    // Runs once for the suite: the library's log file, library init with the disconnect callback,
    // then the simulator. A simulator that fails to start does not stop setup here; SetUp fails
    // each test instead.
    static void SetUpTestSuite()
    {
        PrintLogSetFile("test_system_camera.log");
        SDK_SetLogParam(4, 1048576, 0);
        SDK_Init(&_on_disconnect, nullptr);
        // A third octet of our own, so that system tests of other processes keep to their addresses.
        s_strBaseIp = "127.77." + std::to_string(getpid() % 200 + 20) + ".2";
        s_pSim = std::make_unique<CSimProcess>(kCameras, s_strBaseIp, kRebootMs);
    }
    // The library is cleaned up first, then the simulator process is stopped and its folder
    // removed.
    static void TearDownTestSuite()
    {
        SDK_Cleanup();
        s_pSim.reset();
    }
    // With no control channel every test fails at once and shows the simulator's start error.
    void SetUp() override { ASSERT_TRUE(s_pSim->Started()) << s_pSim->Error(); }

    // Logs in as admin to a 1-based virtual camera at its computed address; the result is a login
    // id above zero or a negative library or camera code.
    static int Login(int iCamera, int nChannel = 0, const char* pszPassword = "admin", int nTimeoutMs = 3000)
    {
        return SDK_LoginCamera(s_pSim->CameraIp(iCamera).c_str(), kPort, "admin", pszPassword, nChannel, nTimeoutMs,
                               0);
    }
    // Sends one control line and records a failure, without ending the test, unless the answer
    // starts with OK; rfind with position 0 checks only the prefix.
    static std::string Ok(const std::string& strLine)
    {
        const std::string strAnswer = s_pSim->Control(strLine);
        EXPECT_EQ(strAnswer.rfind("OK", 0), 0u) << strLine << " -> " << strAnswer;
        return strAnswer;
    }

    static std::unique_ptr<CSimProcess> s_pSim;
    static std::string s_strBaseIp;
};

std::unique_ptr<CSimProcess> CSimCameras::s_pSim;
std::string CSimCameras::s_strBaseIp;

}  // namespace

// Checks each identity call on camera 1 against the simulator's own status fields, reads and
// writes back each settings group, and ends with a logout that clears the logged-in state.
TEST_F(CSimCameras, IdentityAndSettingsCallsSucceed)
{
    const int iLogin = Login(1);
    ASSERT_GT(iLogin, 0);
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 1);

    int iId = 0;
    int iType = 0;
    char szName[SDK_CAMERA_NAME_SIZE] = {};
    char szSerial[SDK_CAMERA_SN_SIZE] = {};
    char szModel[SDK_CAMERA_MODEL_SIZE] = {};
    char szVersion[SDK_IMAGE_VERSION_SIZE] = {};
    char szIsp[SDK_ISP_VERSION_SIZE] = {};
    // Filled with 9 so that the check below shows the call really wrote abySd[0] as 0 or 1.
    unsigned char abySd[2] = {9, 9};
    EXPECT_GT(SDK_GetCameraID(iLogin, &iId), 0);
    // The id is compared as unsigned, so an id above 2^31 that the library hands back as a
    // negative int still matches the simulator's text.
    EXPECT_EQ(std::to_string(static_cast<uint32_t>(iId)), s_pSim->StatusField(1, "id"));
    EXPECT_NE(iId, 0);
    EXPECT_GT(SDK_GetCameraType(iLogin, &iType), 0);
    EXPECT_EQ(std::to_string(iType), s_pSim->StatusField(1, "type"));
    EXPECT_GT(SDK_GetCameraSN(iLogin, szSerial), 0);
    EXPECT_EQ(szSerial, s_pSim->StatusField(1, "serial"));
    EXPECT_GT(SDK_GetCameraName(iLogin, szName), 0);
    EXPECT_GT(std::strlen(szName), 0u);
    EXPECT_GT(SDK_GetCameraType_Ex(iLogin, szModel), 0);
    EXPECT_GT(std::strlen(szModel), 0u);
    EXPECT_GT(SDK_GetDeviceCurrentImageVersion(iLogin, szVersion), 0);
    EXPECT_EQ(szVersion, s_pSim->StatusField(1, "firmware"));
    EXPECT_GT(SDK_GetCameraISPVersionInfo(iLogin, szIsp), 0);
    EXPECT_GT(SDK_GetCamera_SDCardInfo(iLogin, abySd), 0);
    EXPECT_LE(abySd[0], 1);

    NetworkSettings stNet{};
    EXPECT_EQ(SDK_GetNetwork(iLogin, &stNet, 3000), 1);
    EXPECT_TRUE(stNet.iKind >= 0 && stNet.iKind <= 2);
    IpInfo stIp{};
    EXPECT_GT(SDK_GetIPInfo(iLogin, 1, &stIp, 3000), 0);

    std::vector<char> vecCapability(SDK_CAPABILITY_BUFFER_SIZE, 0);
    ASSERT_GT(SDK_GetDeviceCapability(iLogin, vecCapability.data(), 3000), 0);
    // The capability text starts after SDK_CAPABILITY_HEAD_SIZE header bytes, and the string is
    // read from there.
    EXPECT_NE(std::string(vecCapability.data() + SDK_CAPABILITY_HEAD_SIZE).find("<VideoEncoder>"), std::string::npos);

    StreamConfigRequest stStream{};
    stStream.stSettings.iStream = 0;
    // The zero-initialised request reads the settings of stream 0 into stStream; the same record
    // is then written back unchanged with WIRE_OP_WRITE.
    ASSERT_GT(SDK_ConfigSteaming(iLogin, &stStream, 1000), 0);
    EXPECT_EQ(stStream.stSettings.iStream, 0);
    EXPECT_GT(stStream.stSettings.iMaxBitrate, 0);
    stStream.iOperation = WIRE_OP_WRITE;
    EXPECT_GT(SDK_ConfigSteaming(iLogin, &stStream, 1000), 0);

    AudioSettings stAudio{};
    EXPECT_GT(SDK_ConfigAudio(iLogin, &stAudio, 3000), 0);
    // Fields in declaration order, kind first; the camera must answer with its own port, kPort.
    PortSettings stPort{WIRE_PORT_KIND_APPLICATION, 1, 0};
    EXPECT_GT(SDK_ConfigPort(iLogin, &stPort, 1000), 0);
    EXPECT_EQ(stPort.iPort, kPort);
    TimeSettings stTime{};
    stTime.iItem = WIRE_TIME_ITEM_NTP;
    EXPECT_GT(SDK_ConfigTime(iLogin, &stTime, 3000), 0);

    DeviceName stName{};
    stName.iOperation = WIRE_OP_WRITE;
    wire::WriteText(stName.szName, "Lecture Hall");
    // A name written through this login must come back on the next read.
    EXPECT_GT(SDK_SetCameraName(iLogin, &stName), 0);
    EXPECT_GT(SDK_GetCameraName(iLogin, szName), 0);
    EXPECT_STREQ(szName, "Lecture Hall");

    RtmpSettings stRtmp{};
    EXPECT_GT(SDK_RtmpSettingsGet(iLogin, &stRtmp, 3000), 0);
    EXPECT_GT(SDK_RtmpSettingsSet(iLogin, &stRtmp), 0);
    EXPECT_GT(SDK_RtmpSettingsGet_Ex(iLogin, &stRtmp, 3000), 0);
    EXPECT_GT(SDK_RtmpSettingsSet_Ex(iLogin, &stRtmp), 0);
    RtmpExSettings stRtmpEx{};
    stRtmpEx.iTarget = 1;
    EXPECT_GT(SDK_CtrlRtmpEx(iLogin, &stRtmpEx, 500), 0);
    PtzTransSettings stTrans{};
    EXPECT_GT(SDK_ConfigPtzNetTransSettings(iLogin, &stTrans, 3000), 0);

    EXPECT_GT(SDK_PTZControlEx(iLogin, 2, 40, 0, 0), 0);
    EXPECT_GT(SDK_PTZControlEx(iLogin, 0, 40, 1, 0), 0);
    EXPECT_GT(SDK_PTZPresetEx(iLogin, 0, 5, nullptr, 0), 0);
    EXPECT_GT(SDK_PTZPresetEx(iLogin, 2, 5, nullptr, 0), 0);

    EtcParamRequest stRequest{};
    EtcParamResponse stResponse{};
    // The answer's first part must be 248 bytes long; stRequest is then cleared before a four-byte
    // query whose second byte must come back first.
    ASSERT_GT(SDK_EtcParamControl(iLogin, 1, &stRequest, &stResponse, 3000), 0);
    EXPECT_EQ(stResponse.iFirstLength, 248);
    stRequest = EtcParamRequest{};
    stRequest.iFirstLength = 4;
    const uint8_t abyQuery[4] = {4, 0x11, 3, 0};
    std::memcpy(stRequest.abyFirst, abyQuery, sizeof(abyQuery));
    ASSERT_GT(SDK_EtcParamControl(iLogin, 4, &stRequest, &stResponse, 500), 0);
    EXPECT_EQ(stResponse.abyFirst[0], 0x11);
    EXPECT_GT(SDK_SetEtcOsdInfo(iLogin, nullptr, 0), 0);

    // After logout the same id no longer counts as logged in.
    EXPECT_GT(SDK_LogoutCamera(iLogin), 0);
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 0);
}

// Camera 1 gets an SD card and three record days through the control channel before the login on
// channel 5.
TEST_F(CSimCameras, SdCardAndRecordIndexCallsSucceedOnTheCommandLogin)
{
    Ok("set 1 sd-card 1");
    Ok("record 1 days 3");
    const int iLogin = Login(1, 5);
    ASSERT_GT(iLogin, 0);
    SdRecordStatus stStatus{};
    EXPECT_GT(SDK_GetSDCardRecordStatus(iLogin, &stStatus, 3000), 0);
    EXPECT_EQ(stStatus.byCard, 1);
    SdCardInfo stInfo{};
    EXPECT_GT(SDK_GetCameraSDCardInfo(iLogin, &stInfo, 3000), 0);
    EXPECT_GT(stInfo.iCapacityMb, 0);

    int iFirst = 0;
    int iLast = 0;
    ASSERT_GT(SDK_GetRecordTime(iLogin, &iFirst, &iLast, 500), 0);
    EXPECT_GE(iFirst, 1);
    EXPECT_GE(iLast, iFirst);
    int nDays = 0;
    // Room for the most days the library can report.
    std::vector<int> vecDays(SDK_RECORD_DAYS_MAX, 0);
    ASSERT_GT(SDK_GetRecordDays(iLogin, &nDays, vecDays.data(), 3000), 0);
    ASSERT_GE(nDays, 1);
    // Each day value has eight decimal digits.
    EXPECT_EQ(std::to_string(vecDays[0]).size(), 8u);
    unsigned char abyHours[24] = {};
    ASSERT_GT(SDK_GetRecordHours(iLogin, vecDays[0], abyHours, 3000), 0);
    int iHour = 0;
    // Finds the first hour flagged as recorded, which the minutes call then asks for; the day set
    // up above must have at least one.
    while (iHour < 24 && abyHours[iHour] == 0) {
        ++iHour;
    }
    ASSERT_LT(iHour, 24) << "a record day without a recorded hour";
    unsigned char abyMinutes[60] = {};
    EXPECT_GT(SDK_GetRecordMinutes(iLogin, vecDays[0], iHour, abyMinutes, 3000), 0);
    EXPECT_GT(SDK_LogoutCamera(iLogin), 0);
}

// Each failure is set up on camera 2 through the control channel and undone right after, so the
// later tests see a normal camera.
TEST_F(CSimCameras, FailuresComeBackAsTheirCodes)
{
    EXPECT_EQ(Login(2, 0, "wrong"), SDK_ERR_WRONG_ACCOUNT);
    Ok("refuse 2 -8");
    // A refusing camera's code comes back unchanged as the login result, not as a library code.
    EXPECT_EQ(Login(2), wire::RESULT_TOO_MANY_LOGINS);
    Ok("refuse 2 off");
    // One address past the last camera, where nothing listens.
    EXPECT_EQ(Login(kCameras + 1, 0, "admin", 1000), SDK_ERR_CONNECT) << "no camera at that address";
    Ok("silent 2 on");
    auto t0 = std::chrono::steady_clock::now();
    // With the camera silent the login must give up at its 500 ms time-out: not before 495 ms and
    // not after 600 ms.
    EXPECT_EQ(Login(2, 0, "admin", 500), SDK_ERR_TIMEOUT);
    EXPECT_GE(_ms_since(t0), 495);
    EXPECT_LE(_ms_since(t0), 500 + kTimeoutSlackMs);
    Ok("silent 2 off");

    const int iLogin = Login(2);
    ASSERT_GT(iLogin, 0);
    Ok("fail 2 CONFIG_AUDIO -13");
    AudioSettings stAudio{};
    // The forced code comes back as the call's result; once the failure is off, the same call
    // succeeds.
    EXPECT_EQ(SDK_ConfigAudio(iLogin, &stAudio, 3000), wire::RESULT_UPGRADING);
    Ok("fail 2 CONFIG_AUDIO off");
    EXPECT_GT(SDK_ConfigAudio(iLogin, &stAudio, 3000), 0);

    Ok("delay 2 CONFIG_STREAM 400");
    StreamConfigRequest stStream{};
    t0 = std::chrono::steady_clock::now();
    // The answer is held back 400 ms while the call waits only 100, so it must time out between 95
    // and 200 ms.
    EXPECT_EQ(SDK_ConfigSteaming(iLogin, &stStream, 100), SDK_ERR_TIMEOUT);
    EXPECT_GE(_ms_since(t0), 95);
    EXPECT_LE(_ms_since(t0), 100 + kTimeoutSlackMs);
    Ok("delay 2 CONFIG_STREAM 0");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the late answer arrives meanwhile
    // This call must get its own answer even though the late one to the timed-out request came in
    // meanwhile.
    EXPECT_GT(SDK_ConfigSteaming(iLogin, &stStream, 1000), 0);
    EXPECT_EQ(stStream.stSettings.iStream, 0);

    Ok("set 2 sd-card 0");
    int nDays = -1;
    std::vector<int> vecDays(SDK_RECORD_DAYS_MAX, 0);
    // With no SD card the call fails with the camera's code, leaves nDays at -1 and keeps the
    // login up.
    EXPECT_EQ(SDK_GetRecordDays(iLogin, &nDays, vecDays.data(), 3000), wire::RESULT_NO_SD_CARD);
    EXPECT_EQ(nDays, -1);
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 1);
    EXPECT_GT(SDK_LogoutCamera(iLogin), 0);
}

// The values that stay fixed while a connection lasts come with the login (or, from a camera that
// does not send them, are asked for) and change only with a new connection; the name is read anew.
TEST_F(CSimCameras, FixedIdentityHoldsForTheConnectionAndTheNameIsReadAnew)
{
    // Read once before the loop, so both passes compare against the same serial.
    const std::string strSerial = s_pSim->StatusField(2, "serial");
    for (const bool bAsked : {false, true}) {
        SCOPED_TRACE(bAsked ? "identity asked for" : "identity with the login");
        if (bAsked) {
            Ok("fail 2 LOGIN_PROOF_ID -3");
        }
        const int iLogin = Login(2);
        ASSERT_GT(iLogin, 0);
        int iId = 0;
        int iType = 0;
        char szSerial[SDK_CAMERA_SN_SIZE] = {};
        char szVersion[SDK_IMAGE_VERSION_SIZE] = {};
        EXPECT_GT(SDK_GetCameraID(iLogin, &iId), 0);
        EXPECT_EQ(std::to_string(static_cast<uint32_t>(iId)), s_pSim->StatusField(2, "id"));
        EXPECT_GT(SDK_GetCameraType(iLogin, &iType), 0);
        EXPECT_EQ(std::to_string(iType), s_pSim->StatusField(2, "type"));
        EXPECT_GT(SDK_GetCameraSN(iLogin, szSerial), 0);
        EXPECT_EQ(szSerial, strSerial);
        EXPECT_GT(SDK_GetDeviceCurrentImageVersion(iLogin, szVersion), 0);
        EXPECT_EQ(szVersion, s_pSim->StatusField(2, "firmware"));
        EXPECT_GT(SDK_LogoutCamera(iLogin), 0);
        // Cleared at the end of each pass; in the first pass it was never set.
        Ok("fail 2 LOGIN_PROOF_ID off");
    }

    const int iLogin = Login(2);
    // A second login on channel 1 of the same camera writes the name that the first login must
    // then read.
    const int iOther = Login(2, 1);
    ASSERT_GT(iLogin, 0);
    ASSERT_GT(iOther, 0);
    DeviceName stName{};
    stName.iOperation = WIRE_OP_WRITE;
    wire::WriteText(stName.szName, "Side Door");
    ASSERT_GT(SDK_SetCameraName(iOther, &stName), 0);
    char szName[SDK_CAMERA_NAME_SIZE] = {};
    EXPECT_GT(SDK_GetCameraName(iLogin, szName), 0);
    EXPECT_STREQ(szName, "Side Door") << "a name changed by another login";

    // A fixed value changes only with the connection: the camera ends it, the next login has the new one.
    Ok("set 2 serial SN-CHANGED-1");
    // Exactly one report for each login; the broken login then answers with SDK_ERR_CONN_BROKEN
    // and not with the old serial.
    ASSERT_TRUE(_wait_for([&] { return _reports(iLogin) == 1 && _reports(iOther) == 1; }, 10000));
    char szSerial[SDK_CAMERA_SN_SIZE] = {};
    EXPECT_EQ(SDK_GetCameraSN(iLogin, szSerial), SDK_ERR_CONN_BROKEN);
    // Broken logins are still logged out; the results are not checked.
    SDK_LogoutCamera(iLogin);
    SDK_LogoutCamera(iOther);
    const int iAgain = Login(2);
    ASSERT_GT(iAgain, 0);
    EXPECT_GT(SDK_GetCameraSN(iAgain, szSerial), 0);
    EXPECT_STREQ(szSerial, "SN-CHANGED-1");
    SDK_LogoutCamera(iAgain);
    // Puts the original serial back for the tests that follow.
    Ok("set 2 serial " + strSerial);
}

// The name and the SD flags changed on the camera itself (here through its control port) reach a
// login that keeps them from its login answer through the camera's announcement, and a login to a
// camera that does not announce changes reads them anew.
TEST_F(CSimCameras, ChangesMadeOnTheCameraReachEveryLogin)
{
    // Each pass ends with the card present and the name Hall-A, so the second pass starts from the
    // same state as the first.
    for (const bool bWatched : {true, false}) {
        SCOPED_TRACE(bWatched ? "values watched by the camera" : "values asked for");
        if (!bWatched) {
            Ok("fail 3 LOGIN_PROOF_WATCH -3");
        }
        const int iLogin = Login(3);
        ASSERT_GT(iLogin, 0);
        char szName[SDK_CAMERA_NAME_SIZE] = {};
        unsigned char abySd[2] = {};
        // Each poll calls the library again, so a value that arrives late is seen on a later poll;
        // szName keeps the last name read for the failure message.
        const auto nameIs = [&](const char* pszName) {
            return SDK_GetCameraName(iLogin, szName) > 0 && std::strcmp(szName, pszName) == 0;
        };
        const auto cardIs = [&](unsigned char byCard) {
            return SDK_GetCamera_SDCardInfo(iLogin, abySd) > 0 && abySd[1] == byCard;
        };
        EXPECT_TRUE(cardIs(1));
        Ok("set 3 name Hall-B");
        EXPECT_TRUE(_wait_for([&] { return nameIs("Hall-B"); }, 3000)) << szName;
        Ok("set 3 sd-card 0");
        EXPECT_TRUE(_wait_for([&] { return cardIs(0); }, 3000));
        Ok("set 3 sd-card 1");
        EXPECT_TRUE(_wait_for([&] { return cardIs(1); }, 3000));
        Ok("set 3 name Hall-A");
        EXPECT_TRUE(_wait_for([&] { return nameIs("Hall-A"); }, 3000)) << szName;
        EXPECT_EQ(SDK_IsCameraLogined(iLogin), 1);
        SDK_LogoutCamera(iLogin);
        Ok("fail 3 LOGIN_PROOF_WATCH off");
    }
}

// The old password is refused and the new one accepted, then the password is set back to admin for
// the other tests.
TEST_F(CSimCameras, PasswordChangeLocksOutTheOldPassword)
{
    const int iLogin = Login(2);
    ASSERT_GT(iLogin, 0);
    EXPECT_EQ(SDK_SetCameraPassword(iLogin, "wrong", "fresh", 5000), SDK_ERR_WRONG_ACCOUNT);
    ASSERT_GT(SDK_SetCameraPassword(iLogin, "admin", "fresh", 5000), 0);
    // A new login on channel 1 with the old password is now refused.
    EXPECT_EQ(Login(2, 1), SDK_ERR_WRONG_ACCOUNT);
    const int iFresh = Login(2, 1, "fresh");
    EXPECT_GT(iFresh, 0);
    EXPECT_GT(SDK_SetCameraPassword(iFresh, "fresh", "admin", 5000), 0);
    SDK_LogoutCamera(iFresh);
    SDK_LogoutCamera(iLogin);
}

// Two logins to camera 3; a reset must be reported exactly once for each.
TEST_F(CSimCameras, ResetIsReportedOncePerLogin)
{
    const int iMain = Login(3, 0);
    const int iSub = Login(3, 1);
    ASSERT_GT(iMain, 0);
    ASSERT_GT(iSub, 0);
    Ok("reset 3");
    ASSERT_TRUE(_wait_for([&] { return _reports(iMain) == 1 && _reports(iSub) == 1; }, 10000));
    // A further 300 ms gives a duplicate report time to arrive before the counts are checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(_reports(iMain), 1u);
    EXPECT_EQ(_reports(iSub), 1u);
    EXPECT_EQ(SDK_IsCameraLogined(iMain), 0);
    int iId = 0;
    EXPECT_EQ(SDK_GetCameraID(iMain, &iId), SDK_ERR_CONN_BROKEN);
    SDK_LogoutCamera(iMain);
    SDK_LogoutCamera(iSub);
}

TEST_F(CSimCameras, RebootBringsTheCameraBack)
{
    const int iLogin = Login(3);
    ASSERT_GT(iLogin, 0);
    int iIdBefore = 0;
    char szSerialBefore[SDK_CAMERA_SN_SIZE] = {};
    ASSERT_GT(SDK_GetCameraID(iLogin, &iIdBefore), 0);
    ASSERT_GT(SDK_GetCameraSN(iLogin, szSerialBefore), 0);
    EXPECT_GT(SDK_RebootCamera(iLogin), 0);
    ASSERT_TRUE(_wait_for([&] { return _reports(iLogin) == 1; }, 10000)) << "the reboot drops the login";
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 0);
    SDK_LogoutCamera(iLogin);

    int iAgain = 0;
    int nRefused = 0;
    // Retries logins with a 500 ms time-out for up to 15 s while the camera is away; a failed
    // attempt must be an error code and never 0.
    ASSERT_TRUE(_wait_for(
        [&] {
            iAgain = Login(3, 0, "admin", 500);
            if (iAgain <= 0) {
                EXPECT_NE(iAgain, 0);
                ++nRefused;
            }
            return iAgain > 0;
        },
        15000));
    int iIdAfter = 0;
    char szSerialAfter[SDK_CAMERA_SN_SIZE] = {};
    EXPECT_GT(SDK_GetCameraID(iAgain, &iIdAfter), 0);
    EXPECT_GT(SDK_GetCameraSN(iAgain, szSerialAfter), 0);
    // The camera that came back keeps its id and serial.
    EXPECT_EQ(iIdAfter, iIdBefore);
    EXPECT_STREQ(szSerialAfter, szSerialBefore);
    SDK_LogoutCamera(iAgain);
}

namespace {

// Collects upgrade progress codes; the callback gets &progress as pUser, and the lock keeps its
// appends apart from Has on the test thread.
struct CProgress {
    std::mutex lock;
    std::vector<int> vecCodes;

    static void Callback(int /*lLoginID*/, int iCode, const char* /*pszText*/, void* pUser)
    {
        auto* pSelf = static_cast<CProgress*>(pUser);
        std::lock_guard<std::mutex> guard(pSelf->lock);
        pSelf->vecCodes.push_back(iCode);
    }
    bool Has(int iCode)
    {
        std::lock_guard<std::mutex> guard(lock);
        return std::find(vecCodes.begin(), vecCodes.end(), iCode) != vecCodes.end();
    }
};

// A firmware image file with a correct checksum for the model.
std::string _write_image(const std::string& strPath, const std::string& strVersion, const std::string& strModel)
{
    // 200000 bytes in which byte i is (i * 31 + 5) mod 256.
    std::vector<uint8_t> vecBody(200000);
    for (size_t i = 0; i < vecBody.size(); ++i) {
        vecBody[i] = static_cast<uint8_t>(i * 31 + 5);
    }
    FirmwareImageHeader head{};
    std::memcpy(head.szMagic, WIRE_IMAGE_MAGIC, sizeof(head.szMagic));
    head.dwHeaderSize = WIRE_IMAGE_HEAD_SIZE;
    head.dwBodySize = static_cast<uint32_t>(vecBody.size());
    wire::WriteText(head.szVersion, strVersion);
    wire::WriteText(head.szModel, strModel);
    // The checksum is correct, so the refusal of the foreign image below comes from its model.
    SHA256(vecBody.data(), vecBody.size(), head.abySha256);
    // The header is encoded by the record codec and the body follows it directly in the file.
    const std::vector<uint8_t> vecHead = wire::EncodeRecord(head);
    std::ofstream file(strPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(vecHead.data()), static_cast<std::streamsize>(vecHead.size()));
    file.write(reinterpret_cast<const char*>(vecBody.data()), static_cast<std::streamsize>(vecBody.size()));
    return strPath;
}

}  // namespace

TEST_F(CSimCameras, UpgradeWritesTheImageAndTheCameraComesBackWithItsVersion)
{
    // A folder named after the process id, so test processes running side by side do not share
    // image files.
    const std::string strDir = std::filesystem::temp_directory_path() / ("camlib-img-" + std::to_string(getpid()));
    std::filesystem::create_directories(strDir);
    const int iLogin = Login(3);
    ASSERT_GT(iLogin, 0);
    char szModel[SDK_CAMERA_MODEL_SIZE] = {};
    ASSERT_GT(SDK_GetCameraType_Ex(iLogin, szModel), 0);
    CProgress progress;
    // Progress codes from both uploads land in the same progress object.
    ASSERT_GT(SDK_SetUpgradeCallback(iLogin, &CProgress::Callback, &progress), 0);

    // An image for another model is refused by the camera after the upload.
    ASSERT_GT(SDK_UpgradeImage(iLogin, _write_image(strDir + "/foreign.img", "3.0.1", "NOT-THIS").c_str()), 0);
    EXPECT_TRUE(_wait_for([&] { return progress.Has(WIRE_UPGRADE_ERR_IMAGE); }, 10000));
    EXPECT_EQ(SDK_IsCameraLogined(iLogin), 1);

    // The same version, now with the camera's own model read above; the camera must then report
    // the new version after it comes back.
    ASSERT_GT(SDK_UpgradeImage(iLogin, _write_image(strDir + "/good.img", "3.0.1", szModel).c_str()), 0);
    ASSERT_TRUE(_wait_for([&] { return progress.Has(WIRE_UPGRADE_DONE); }, 20000));
    EXPECT_TRUE(progress.Has(WIRE_UPGRADE_UPLOADED));
    EXPECT_TRUE(progress.Has(WIRE_UPGRADE_PERCENT));
    EXPECT_TRUE(_wait_for([&] { return _reports(iLogin) == 1; }, 10000)) << "the camera reboots after writing";
    SDK_LogoutCamera(iLogin);

    int iAgain = 0;
    // The assignment inside the predicate keeps the last login id for use after the wait.
    ASSERT_TRUE(_wait_for([&] { return (iAgain = Login(3, 0, "admin", 500)) > 0; }, 15000));
    char szVersion[SDK_IMAGE_VERSION_SIZE] = {};
    EXPECT_GT(SDK_GetDeviceCurrentImageVersion(iAgain, szVersion), 0);
    EXPECT_STREQ(szVersion, "3.0.1");
    SDK_LogoutCamera(iAgain);
    std::filesystem::remove_all(strDir);
}

namespace {

// Collects search results, network info and Wi-Fi replies from three callbacks, each given &sink
// as pUser and guarded by one lock.
struct CLanSink {
    std::mutex lock;
    std::vector<LanSearchResult> vecResults;
    std::vector<LanNetworkInfo> vecNet;
    std::vector<WifiReply> vecWifi;

    static void OnResult(const LanSearchResult* p, void* pUser)
    {
        auto* pSelf = static_cast<CLanSink*>(pUser);
        std::lock_guard<std::mutex> guard(pSelf->lock);
        pSelf->vecResults.push_back(*p);
    }
    static void OnNet(const LanNetworkInfo* p, void* pUser)
    {
        auto* pSelf = static_cast<CLanSink*>(pUser);
        std::lock_guard<std::mutex> guard(pSelf->lock);
        pSelf->vecNet.push_back(*p);
    }
    static void OnWifi(const WifiReply* p, void* pUser)
    {
        auto* pSelf = static_cast<CLanSink*>(pUser);
        std::lock_guard<std::mutex> guard(pSelf->lock);
        pSelf->vecWifi.push_back(*p);
    }
    // Serials of all results with duplicates merged, so repeated answers and their order do not
    // matter.
    std::set<std::string> Serials()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::set<std::string> set;
        for (const auto& r : vecResults) {
            set.insert(wire::ReadTextCopy(r.szSerial));
        }
        return set;
    }
};

}  // namespace

TEST_F(CSimCameras, LanSearchFindsEveryCamera)
{
    // The cameras' addresses and a few beyond them where nothing answers.
    const std::string strTargets = s_pSim->CameraIp(1) + "-" + std::to_string(2 + kCameras + 3);
    // With the base ending in .2 the range is .2 to .8: cameras at .2, .3 and .4, and four
    // addresses where nothing answers.
    setenv("VANTREL_LAN_TARGETS", strTargets.c_str(), 1);
    setenv("VANTREL_CAMERA_LIB_INI", "/nonexistent/camera-lib.ini", 1);
    std::set<std::string> setExpected;
    for (int i = 1; i <= kCameras; ++i) {
        setExpected.insert(s_pSim->StatusField(i, "serial"));
    }

    CLanSink sink;
    ASSERT_GT(SDK_LoginLAN(&CLanSink::OnResult, &sink, 3, 0), 0);
    SDK_CallbackGetNetParam(&CLanSink::OnNet, &sink);
    SDK_SetCallbackGetWifi(&CLanSink::OnWifi, &sink);
    ASSERT_GT(SDK_SendSearch(), 0);
    // Passes only when the serials found are exactly the three expected ones, so a missing camera
    // or an extra answer fails it.
    EXPECT_TRUE(_wait_for([&] { return sink.Serials() == setExpected; }, 5000));

    const std::string strSerial = s_pSim->StatusField(2, "serial");
    LanNetworkInfo stKey{};
    wire::WriteText(stKey.szSerial, strSerial);
    // Both requests are keyed by camera 2's serial; the replies arrive through OnNet and OnWifi,
    // which the wait below polls.
    ASSERT_GT(SDK_GetNetWorkInfo_UnBlock(&stKey), 0);
    WifiReply stWifiKey{};
    wire::WriteText(stWifiKey.szSerial, strSerial);
    ASSERT_GT(SDK_GetWifi_UnBlock(&stWifiKey), 0);
    EXPECT_TRUE(_wait_for(
        [&] {
            std::lock_guard<std::mutex> guard(sink.lock);
            return !sink.vecNet.empty() && !sink.vecWifi.empty();
        },
        5000));
    {
        std::lock_guard<std::mutex> guard(sink.lock);
        for (const auto& net : sink.vecNet) {
            EXPECT_EQ(wire::ReadTextCopy(net.szSerial), strSerial) << "only the addressed camera answers";
        }
        for (const auto& wifi : sink.vecWifi) {
            EXPECT_LE(wifi.dwApCount, static_cast<uint32_t>(WIRE_WIFI_AP_MAX));
        }
    }
    // The callbacks are cleared after the LAN logout, before sink goes out of scope.
    EXPECT_GT(SDK_LogoutLAN(), 0);
    SDK_CallbackGetNetParam(nullptr, nullptr);
    SDK_SetCallbackGetWifi(nullptr, nullptr);
    unsetenv("VANTREL_LAN_TARGETS");
}
