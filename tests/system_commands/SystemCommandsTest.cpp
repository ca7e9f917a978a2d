// Session commands end to end: CameraSession over the camera library against one virtual camera —
// stream settings, clock and time zone, name, PTZ presets, SD card, and the recording index on the
// command session.
#include "PollUntil.h"
#include "SimProcess.h"

#include "camera/ICameraLib.h"
#include "camera/session/CameraSession.h"
#include "registry/model/CameraInfo.h"

#include "ZOVezovAza.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using systest::CSimProcess;

namespace {

constexpr int kPort = 3478;

// Polls pred through PollUntil for up to iMs milliseconds and returns whether it came true. The
// tests use it to wait for the camera's state to change.
bool _wait_for(const std::function<bool()>& pred, int iMs)
{
    return PollUntil(pred, iMs, 20);
}

class SystemCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PrintLogSetFile("test_system_commands.log");
        // If this assertion fails, s_pSim stays null, so each test then fails in SetUp with the
        // message "no simulator".
        ASSERT_TRUE(CameraLibIsReal());
        GetCameraLib()->SDK_Init(nullptr, nullptr);
        // A third octet of our own, apart from the other system tests' addresses.
        const std::string strBaseIp = "127.78." + std::to_string(getpid() % 200 + 20) + ".2";
        // getpid() % 200 + 20 keeps the octet within 20 to 219. Process 12345, for example, gives
        // 127.78.165.2.
        s_pSim = std::make_unique<CSimProcess>(1, strBaseIp, 800);
    }

    static void TearDownTestSuite()
    {
        s_pSim.reset();
        PrintLogSetFile(nullptr);
    }

    void SetUp() override
    {
        // Every test needs the running simulator. Error() explains why it did not start.
        ASSERT_TRUE(s_pSim && s_pSim->Started()) << (s_pSim ? s_pSim->Error() : std::string("no simulator"));
        InitCameraInfo(m_camera);
        SetCameraText(m_camera.szIp, s_pSim->CameraIp(1));
        m_camera.wPort = kPort;
        SetCameraText(m_camera.szUser, std::string("admin"));
        SetCameraText(m_camera.szPassword, std::string("admin"));
    }

    // The session keeps a pointer to m_camera, so the fixture must outlive it, which it does for
    // each test's local session. EXPECT is used instead of ASSERT because gtest's fatal assertions
    // only work in functions returning void. A failed login still hands back the session.
    std::unique_ptr<CameraSession> Login(int iType)
    {
        auto pSession = std::make_unique<CameraSession>();
        pSession->setSessionType(iType);
        pSession->setCamera(&m_camera);
        EXPECT_EQ(pSession->LoginSdk(5000), 0);
        return pSession;
    }

    // Pan of the camera's head in centidegrees, as its status line shows it.
    static double Pan()
    {
        const std::string strPan = s_pSim->StatusField(1, "pan");
        // A missing field gives -1e9, far from any pan the head reports, so a comparison with a
        // stored pan fails.
        return strPan.empty() ? -1e9 : std::stod(strPan);
    }

    // One simulator serves the whole suite, so settings one test writes stay on the camera for the
    // next.
    static std::unique_ptr<CSimProcess> s_pSim;
    CameraInfo m_camera{};
};

std::unique_ptr<CSimProcess> SystemCommands::s_pSim;

TEST_F(SystemCommands, StreamSettingsRoundTrip)
{
    auto pSession = Login(MAIN_STREAM);
    StreamSettings before{};
    before.iStream = 0;
    ASSERT_EQ(pSession->getStreamingSettings(before), 0);
    EXPECT_EQ(before.iStream, 0);
    EXPECT_GT(before.iMaxBitrate, 0);

    StreamSettings wanted = before;
    // Each new value differs from the current one, so the write always changes something. A
    // bitrate of 4096 becomes 3072, and 3072 becomes 2048.
    wanted.iMaxBitrate = before.iMaxBitrate == 3072 ? 2048 : 3072;
    wanted.iKeyInterval = before.iKeyInterval == 30 ? 50 : 30;
    // setStreamingSettings writes the applied settings back into its argument, so a separate copy
    // keeps wanted for comparison.
    StreamSettings applied = wanted;
    ASSERT_EQ(pSession->setStreamingSettings(applied), 0);
    EXPECT_EQ(applied.iMaxBitrate, wanted.iMaxBitrate);
    EXPECT_EQ(applied.iKeyInterval, wanted.iKeyInterval);

    StreamSettings after{};
    ASSERT_EQ(pSession->getStreamingSettings(after), 0);
    // The read-back must match what the set returned in every byte of the struct.
    EXPECT_EQ(std::memcmp(&after, &applied, sizeof(after)), 0);

    // A bit rate beyond the camera's range comes back as the value it applied.
    StreamSettings tooFast = after;
    tooFast.iMaxBitrate = 99999;
    ASSERT_EQ(pSession->setStreamingSettings(tooFast), 0);
    EXPECT_LE(tooFast.iMaxBitrate, 16384);
    // The original settings go back so that later tests on the shared camera start from them.
    ASSERT_EQ(pSession->setStreamingSettings_const(before), 0);
}

TEST_F(SystemCommands, ClockDisplayAndTimeZone)
{
    auto pSession = Login(MAIN_STREAM);
    TimeSettings ntp{};
    ntp.iItem = WIRE_TIME_ITEM_NTP;
    ntp.iOperation = WIRE_OP_WRITE;
    ntp.iNtpEnable = 0;
    ntp.iTimeZone = -570;
    std::strcpy(ntp.szNtpServer, "ntp.lan");
    ASSERT_EQ(pSession->ctrlCfgTime_fmt(ntp), 0);

    TimeSettings read{};
    read.iItem = WIRE_TIME_ITEM_NTP;
    read.iOperation = WIRE_OP_READ;
    // A fresh zeroed struct shows that the values came from the camera and not from the write's
    // struct.
    ASSERT_EQ(pSession->ctrlCfgTime_fmt(read), 0);
    EXPECT_EQ(read.iTimeZone, -570);
    EXPECT_EQ(read.iNtpEnable, 0);
    EXPECT_STREQ(read.szNtpServer, "ntp.lan");

    TimeSettings display{};
    display.iItem = WIRE_TIME_ITEM_DISPLAY;
    display.iOperation = WIRE_OP_WRITE;
    display.iDateFormat = 4;
    display.iShowTime = 1;
    ASSERT_EQ(pSession->ctrlCfgTime_fmt(display), 0);
    TimeSettings displayRead{};
    displayRead.iItem = WIRE_TIME_ITEM_DISPLAY;
    ASSERT_EQ(pSession->ctrlCfgTime_fmt(displayRead), 0);
    EXPECT_EQ(displayRead.iDateFormat, 4);
    EXPECT_EQ(displayRead.iShowTime, 1);

    // The clock: 2024-05-02 09:15:30 in packed BCD.
    TimeSettings clock{};
    clock.iItem = WIRE_TIME_ITEM_CLOCK;
    clock.iOperation = WIRE_OP_WRITE;
    clock.iTimeBcd = 0x091530;
    clock.iDateBcd = 0x240502;
    ASSERT_EQ(pSession->ctrlCfgTime_fmt(clock), 0);
}

TEST_F(SystemCommands, DeviceNameWrittenAndRead)
{
    auto pSession = Login(MAIN_STREAM);
    DeviceName name{WIRE_OP_WRITE, "Lecture Hall 3"};
    ASSERT_EQ(pSession->ctrlDeviceName(name), 0);
    DeviceName read{WIRE_OP_READ, {}};
    ASSERT_EQ(pSession->ctrlDeviceName(read), 0);
    EXPECT_STREQ(read.szName, "Lecture Hall 3");
    std::string strName;
    // The name is checked through a second accessor and then in the simulator's own status line,
    // which percent-encodes each space as %20.
    ASSERT_EQ(pSession->getCameraName(strName), 0);
    EXPECT_EQ(strName, "Lecture Hall 3");
    EXPECT_EQ(s_pSim->StatusField(1, "name"), "Lecture%20Hall%203");
}

TEST_F(SystemCommands, PresetStoredAndRecalled)
{
    auto pSession = Login(MAIN_STREAM);
    // Pan right for a moment, stop, store preset 7.
    ASSERT_EQ(pSession->callPtzControl(2, 60, 0, 0), 0);
    // The pause lets the head travel before the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(pSession->callPtzControl(0, 40, WIRE_PTZ_FLAG_STOP, 0), 0);
    // The pan is read after the stop, so it is the position the preset stores.
    const double dStored = Pan();
    ASSERT_EQ(pSession->callPtzPresetControl(WIRE_PRESET_SET, 7, 0), 0);

    // Elsewhere, then back by the preset.
    ASSERT_EQ(pSession->callPtzControl(0, 99, 0, 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(pSession->callPtzControl(0, 40, WIRE_PTZ_FLAG_STOP, 0), 0);
    // Without a real move away, recalling the preset would prove nothing.
    ASSERT_NE(Pan(), dStored);
    ASSERT_EQ(pSession->callPtzPresetControl(WIRE_PRESET_CALL, 7, 0), 0);
    // Moving back takes time, so the pan is polled for up to 3000 ms until it equals the stored
    // value exactly.
    EXPECT_TRUE(_wait_for([&] { return Pan() == dStored; }, 3000)) << "pan " << Pan() << " wanted " << dStored;

    // A cleared preset can no longer be called.
    ASSERT_EQ(pSession->callPtzPresetControl(WIRE_PRESET_CLEAR, 7, 0), 0);
    EXPECT_EQ(pSession->callPtzPresetControl(WIRE_PRESET_CALL, 7, 0), 2);
}

TEST_F(SystemCommands, SdCardFigures)
{
    auto pSession = Login(MAIN_STREAM);
    SdCardInfo info{};
    ASSERT_EQ(pSession->GetSDCardInfo(info), 0);
    EXPECT_GT(info.iCapacityMb, 0);
    EXPECT_GE(info.iUsedMb, 0);
    EXPECT_LE(info.iUsedMb, info.iCapacityMb);
    SdRecordStatus status{};
    ASSERT_EQ(pSession->GetSDCardRecordStatus(status), 0);
    EXPECT_EQ(status.byCard, 1);
}

TEST_F(SystemCommands, RecordIndexOnTheCommandSession)
{
    // The record index is queried on a command session, not a stream session.
    auto pSession = Login(COMMAND_SESSION);
    int iFirst = 0;
    int iLast = 0;
    ASSERT_EQ(pSession->GetRecordTime(iFirst, iLast, 500), 0);
    EXPECT_GT(iFirst, 0);
    EXPECT_GE(iLast, iFirst);

    int aiDays[WIRE_RECORD_DAYS_MAX] = {};
    int iCount = 0;
    ASSERT_EQ(pSession->GetRecordDays(iCount, aiDays), 0);
    // At least one day is needed, because the hour and minute queries below use aiDays[0].
    ASSERT_GT(iCount, 0);
    for (int i = 0; i < iCount; ++i) {
        EXPECT_GE(aiDays[i], 10000101) << i;
        EXPECT_LE(aiDays[i], 99991231) << i;
    }

    unsigned char abyHours[WIRE_RECORD_HOURS] = {};
    ASSERT_EQ(pSession->GetRecordHours(aiDays[0], abyHours), 0);
    int iHour = -1;
    // The loop condition stops at the first hour with a nonzero entry, so iHour is the earliest
    // recorded hour of that day.
    for (int h = 0; h < WIRE_RECORD_HOURS && iHour < 0; ++h) {
        if (abyHours[h])
            iHour = h;
    }
    ASSERT_GE(iHour, 0) << "a record day has a recorded hour";
    unsigned char abyMinutes[WIRE_RECORD_MINUTES] = {};
    ASSERT_EQ(pSession->GetRecordMinutes(aiDays[0], iHour, abyMinutes), 0);
    int iMarked = 0;
    // Counts the minutes of that hour that carry a nonzero mark. A recorded hour must have at
    // least one.
    for (unsigned char by : abyMinutes)
        iMarked += by ? 1 : 0;
    EXPECT_GT(iMarked, 0);
}

TEST_F(SystemCommands, CameraRefusalsAndLoginLossGiveTheirCodes)
{
    auto pSession = Login(MAIN_STREAM);
    // Makes the simulator answer CONFIG_TIME on camera 1 with -7. rfind("OK", 0) == 0 checks that
    // its reply starts with OK.
    ASSERT_EQ(s_pSim->Control("fail 1 CONFIG_TIME -7").rfind("OK", 0), 0u);
    TimeSettings read{};
    read.iItem = WIRE_TIME_ITEM_NTP;
    // The session reports the camera's -7 refusal as 2.
    EXPECT_EQ(pSession->ctrlCfgTime_fmt(read), 2);
    ASSERT_EQ(s_pSim->Control("fail 1 CONFIG_TIME off").rfind("OK", 0), 0u);

    // The camera drops the connection: commands that ask whether the login lives refuse with 1.
    ASSERT_EQ(s_pSim->Control("reset 1").rfind("OK", 0), 0u);
    // The session notices the lost connection on its own, so the test waits up to 5000 ms for
    // HasConfirmedLogin to turn false before sending commands.
    ASSERT_TRUE(_wait_for([&] { return !pSession->HasConfirmedLogin(); }, 5000));
    StreamSettings stream{};
    EXPECT_EQ(pSession->getStreamingSettings(stream), 1);
    EXPECT_EQ(pSession->ctrlCfgTime_fmt(read), 1);
}

}  // namespace
