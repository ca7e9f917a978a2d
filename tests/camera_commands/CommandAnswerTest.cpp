// What the commands send and what they take from the camera's answers: the records passed, the
// words copied back, answers with lengths or texts beyond their fields, and outputs after a failure.
#include "CommandFixture.h"

#include <algorithm>

namespace {

class CommandAnswer : public CommandFixture {};

// ---- records sent and taken back ----

TEST_F(CommandAnswer, StreamReadSendsOnlyTheIndexAndKeepsIt)
{
    auto pSession = MakeSession(true);
    StreamConfigRequest reply{};
    reply.iOperation = 0;
    // The reply names stream 7 while the request below asks for stream 2.
    reply.stSettings = StreamSettings{7, 3, 1, 4096, 13, 50, 2, 1, 1};   // a camera naming another stream
    m_lib.SetOutputRecord("SDK_ConfigSteaming", reply);

    StreamSettings settings{2, 9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_EQ(pSession->getStreamingSettings(settings), 0);
    // A read sends the operation and the stream index; other fields, such as resolution and video
    // source, go out as 0 even though the caller filled them with 9.
    const auto sent = RecordOf<StreamConfigRequest>(OnlyCall("SDK_ConfigSteaming"));
    EXPECT_EQ(sent.iOperation, WIRE_OP_READ);
    EXPECT_EQ(sent.stSettings.iStream, 2);
    EXPECT_EQ(sent.stSettings.iResolution, 0);
    EXPECT_EQ(sent.stSettings.iVideoSource, 0);
    // The caller keeps its own stream index 2, while every other field is taken from the camera's
    // reply.
    const StreamSettings expected{2, 3, 1, 4096, 13, 50, 2, 1, 1};
    EXPECT_EQ(BytesOf(settings), BytesOf(expected));
}

TEST_F(CommandAnswer, StreamWritesSendTheWholeRecordAndOnlyOneTakesTheReply)
{
    StreamConfigRequest reply{};
    reply.stSettings = StreamSettings{1, 2, 0, 2048, 13, 25, 1, 0, 0};
    m_lib.SetOutputRecord("SDK_ConfigSteaming", reply);
    // 99999 and 16 differ from the reply's 2048 and 13, so the record sent and the record copied
    // back can be told apart.
    const StreamSettings wanted{1, 2, 0, 99999, 16, 25, 1, 0, 0};

    auto pSession = MakeSession(true);
    StreamSettings settings = wanted;
    ASSERT_EQ(pSession->setStreamingSettings(settings), 0);
    auto sent = RecordOf<StreamConfigRequest>(OnlyCall("SDK_ConfigSteaming"));
    EXPECT_EQ(sent.iOperation, WIRE_OP_WRITE);
    EXPECT_EQ(BytesOf(sent.stSettings), BytesOf(wanted));
    EXPECT_EQ(BytesOf(settings), BytesOf(reply.stSettings)) << "the camera's applied values come back";

    m_lib.ClearCalls();
    const StreamSettings constant = wanted;
    // The const variant sends the same write but cannot take the reply back into its argument.
    ASSERT_EQ(pSession->setStreamingSettings_const(constant), 0);
    sent = RecordOf<StreamConfigRequest>(OnlyCall("SDK_ConfigSteaming"));
    EXPECT_EQ(sent.iOperation, WIRE_OP_WRITE);
    EXPECT_EQ(BytesOf(sent.stSettings), BytesOf(wanted));
}

TEST_F(CommandAnswer, PortReadAndWriteWords)
{
    auto pSession = MakeSession(true);
    m_lib.SetOutputRecord("SDK_ConfigPort", PortSettings{1, 1, 5000});
    // On a read the caller's port 777 is not sent, only the kind and the reading flag; the reply's
    // 5000 comes back.
    PortSettings read{WIRE_PORT_KIND_APPLICATION, 1, 777};
    ASSERT_EQ(pSession->getNetworkPort(read), 0);
    auto sent = RecordOf<PortSettings>(OnlyCall("SDK_ConfigPort"));
    EXPECT_EQ(sent.iKind, 1);
    EXPECT_EQ(sent.iReading, 1);
    EXPECT_EQ(sent.iPort, 0);
    EXPECT_EQ(read.iPort, 5000);

    m_lib.ClearCalls();
    // A write passes the caller's record as it is, with the reading flag 0.
    ASSERT_EQ(pSession->setNetworkPort(PortSettings{WIRE_PORT_KIND_STREAM, 0, 554}), 0);
    sent = RecordOf<PortSettings>(OnlyCall("SDK_ConfigPort"));
    EXPECT_EQ(sent.iKind, 0);
    EXPECT_EQ(sent.iReading, 0);
    EXPECT_EQ(sent.iPort, 554);
}

TEST_F(CommandAnswer, NetworkComesFromTheLoginsRecordByKind)
{
    struct {
        int iKind;
        bool bOther;     // the 64 bytes at 4 are copied
        bool bAddress;   // the 80 bytes at 101 are copied
    } const cases[] = {{0, true, false}, {1, false, true}, {2, false, true}, {7, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iKind);
        NetworkSettings atLogin{};
        atLogin.iKind = c.iKind;
        std::memset(atLogin.abyKindOther, 0x44, sizeof(atLogin.abyKindOther));
        std::memset(atLogin.abyOpaque68, 0x55, sizeof(atLogin.abyOpaque68));
        std::memcpy(atLogin.stAddress.szIp, "10.1.2.3", 9);
        m_lib.SetOutputRecord("SDK_GetNetwork", atLogin);
        m_lib.SetOutputRecord("SDK_GetIPInfo", atLogin.stAddress);   // asked for DHCP
        // Each pass makes a new session after the outputs are set, so it starts from that pass's
        // login record.
        auto pSession = MakeSession(true);

        NetworkSettings mine{};
        // Filling with 0xEE marks every byte the command leaves alone.
        std::memset(&mine, 0xEE, sizeof(mine));
        ASSERT_EQ(pSession->getNetwork(mine), 0);
        EXPECT_EQ(mine.iKind, c.iKind);
        EXPECT_EQ(mine.abyKindOther[10], c.bOther ? 0x44 : 0xEE);
        EXPECT_EQ(mine.abyOpaque68[0], 0xEE) << "bytes not named stay the caller's";
        EXPECT_EQ(std::string(mine.stAddress.szIp, 8), c.bAddress ? "10.1.2.3" : std::string(8, '\xEE'));
    }
    // When SDK_GetNetwork returns 0, getNetwork gives 1.
    m_lib.SetResult("SDK_GetNetwork", 0);
    auto pSession = MakeSession(true);
    NetworkSettings none{};
    EXPECT_EQ(pSession->getNetwork(none), 1);
}

TEST_F(CommandAnswer, AcceptedNetworkReplacesTheLoginsRecord)
{
    auto pSession = MakeSession(true);
    NetworkSettings wanted{};
    wanted.iKind = WIRE_NET_KIND_STATIC;
    std::memcpy(wanted.stAddress.szIp, "127.0.0.99", 11);
    std::memset(wanted.stAddress.szMask, '9', 15);   // 15 bytes and the NUL fill the field
    m_lib.SetResult("SDK_SetNetwork", 0);
    // A library result of 0 counts as a refusal and gives 3, and the stored record keeps its old
    // address.
    EXPECT_EQ(pSession->setNetwork(wanted), 3);
    NetworkSettings now{};
    ASSERT_EQ(pSession->getNetwork(now), 0);
    EXPECT_STRNE(now.stAddress.szIp, "127.0.0.99") << "a refused write changes nothing";

    m_lib.SetResult("SDK_SetNetwork", 1);
    ASSERT_EQ(pSession->setNetwork(wanted), 0);
    // A result of 1 is acceptance: the whole record is sent byte for byte and replaces the stored
    // one, so a later getNetwork returns the new address.
    EXPECT_EQ(m_lib.Calls("SDK_SetNetwork").back().m_vecBytes, BytesOf(wanted));
    ASSERT_EQ(pSession->getNetwork(now), 0);
    EXPECT_STREQ(now.stAddress.szIp, "127.0.0.99");
}

TEST_F(CommandAnswer, PtzSpeedIsClampedAndPresetNamesAreEmpty)
{
    const struct {
        int iAsked;
        int iPassed;
    } cases[] = {{150, 99}, {100, 99}, {99, 99}, {40, 40}, {1, 1}, {0, 1}, {-5, 1}};
    auto pSession = MakeSession(true);
    for (const auto& c : cases) {
        m_lib.ClearCalls();
        ASSERT_EQ(pSession->callPtzControl(3, c.iAsked, 1, 2), 0);
        const auto args = OnlyCall("SDK_PTZControlEx").m_vecArgs;
        EXPECT_EQ(args, (std::vector<long long>{kLoginId, 3, c.iPassed, 1, 2})) << "speed " << c.iAsked;
    }
    m_lib.ClearCalls();
    ASSERT_EQ(pSession->callPtzPresetControl(WIRE_PRESET_CALL, 95, 1), 0);
    const SCameraCall preset = OnlyCall("SDK_PTZPresetEx");
    // WIRE_PRESET_CALL goes out as 2, and the name text sent is empty.
    EXPECT_EQ(preset.m_vecArgs, (std::vector<long long>{kLoginId, 2, 95, 1}));
    EXPECT_EQ(preset.m_vecTexts, (std::vector<std::string>{""}));
}

TEST_F(CommandAnswer, DirectControlTimeoutAndClearedSecondLength)
{
    const struct {
        unsigned char byCode;
        unsigned char bySub;
        int iTimeout;
    } cases[] = {{0x11, 3, 500}, {0x11, 1, 2000}, {0x11, 2, 2000}, {0x16, 3, 2000}, {0x18, 3, 2000}};
    auto pSession = MakeSession(true);
    for (const auto& c : cases) {
        m_lib.ClearCalls();
        EtcParamRequest request{};
        request.iFirstLength = 4;
        request.iSecondLength = 24;   // left over from a block write
        request.abyFirst[0] = 4;
        request.abyFirst[1] = c.byCode;
        request.abyFirst[2] = c.bySub;
        EtcParamResponse response{};
        ASSERT_EQ(pSession->etcOtherCtrl(&request, &response), 0);
        const SCameraCall call = OnlyCall("SDK_EtcParamControl");
        EXPECT_EQ(call.m_vecArgs, (std::vector<long long>{kLoginId, WIRE_ETC_OTHER_CTRL, c.iTimeout}));
        const auto sent = RecordOf<EtcParamRequest>(call);
        EXPECT_EQ(sent.iFirstLength, 4);
        // The second length is cleared before sending, while the first length and payload pass
        // unchanged.
        EXPECT_EQ(sent.iSecondLength, 0);
        EXPECT_EQ(sent.abyFirst[1], c.byCode);
    }
}

TEST_F(CommandAnswer, BlockCommandsSendZeroedFramesAndTheCallersRequest)
{
    auto pSession = MakeSession(true);
    ASSERT_EQ(pSession->etcStart(), 0);
    ASSERT_EQ(pSession->etcComplete(), 0);
    EtcParamRequest block{};
    block.iFirstLength = 248;
    block.iSecondLength = 24;
    std::memset(block.abyFirst, 0x5A, 248);
    ASSERT_EQ(pSession->etcSet(&block), 0);
    const auto calls = m_lib.Calls("SDK_EtcParamControl");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].m_vecArgs[1], WIRE_ETC_START);
    // Start sends an all-zero request record.
    EXPECT_EQ(calls[0].m_vecBytes, std::vector<unsigned char>(sizeof(EtcParamRequest), 0));
    EXPECT_EQ(calls[1].m_vecArgs[1], WIRE_ETC_COMPLETE);
    EXPECT_EQ(calls[2].m_vecArgs[1], WIRE_ETC_SET);
    // Set sends the caller's block unchanged, both lengths included.
    EXPECT_EQ(calls[2].m_vecBytes, BytesOf(block));
}

// ---- hostile answers ----

TEST_F(CommandAnswer, DirectControlAnswerLengthIsBoundedToThePayload)
{
    const struct {
        int iCameraLength;
        int iCopied;
    } cases[] = {{-1, 0}, {0, 0}, {4, 4}, {5, 5}, {248, 248}, {249, 248}, {0x7FFFFFFF, 248}, {INT32_MIN, 0}};
    auto pSession = MakeSession(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iCameraLength);
        EtcParamResponse answer{};
        answer.iStatus = 0;
        answer.iFirstLength = c.iCameraLength;
        answer.iSecondLength = 0x7FFFFFFF;
        std::memset(answer.abyFirst, 0xA5, sizeof(answer.abyFirst));
        std::memset(answer.abySecond, 0xB6, sizeof(answer.abySecond));
        m_lib.SetOutputRecord("SDK_EtcParamControl", answer);

        // The guard bytes right after the response would show any write that runs past its end.
        struct {
            EtcParamResponse response;
            unsigned char abyGuard[64];
        } out{};
        std::memset(out.abyGuard, 0xCC, sizeof(out.abyGuard));
        EtcParamRequest request{};
        request.iFirstLength = 4;
        const unsigned char query[] = {4, 0x11, 3, 0};
        std::memcpy(request.abyFirst, query, sizeof(query));
        ASSERT_EQ(pSession->etcOtherCtrl(&request, &out.response), 0);
        EXPECT_EQ(out.response.iFirstLength, c.iCopied);
        // Bytes past the copied length stay 0 rather than taking the camera's 0xA5.
        for (int i = 0; i < WIRE_ETC_FIRST_MAX; ++i)
            ASSERT_EQ(out.response.abyFirst[i], i < c.iCopied ? 0xA5 : 0) << "byte " << i;
        // The second length and payload are not taken here, even with the largest reported length.
        EXPECT_EQ(out.response.iSecondLength, 0);
        EXPECT_EQ(out.response.abySecond[0], 0) << "only the first payload is taken";
        EXPECT_EQ(out.abyGuard[0], 0xCC);
        EXPECT_EQ(out.abyGuard[63], 0xCC);
    }
}

TEST_F(CommandAnswer, DirectControlFailureGivesAZeroedResponseWithStatusOne)
{
    auto pSession = MakeSession(true);
    EtcParamResponse stale{};
    stale.iFirstLength = 5;
    std::memset(stale.abyFirst, 0x77, sizeof(stale.abyFirst));
    m_lib.SetOutputRecord("SDK_EtcParamControl", stale);   // what a failing library left behind
    // A timeout gives 2, and the response is zeroed except for iStatus set to 1, so nothing of the
    // stale answer comes through.
    m_lib.SetResult("SDK_EtcParamControl", SDK_ERR_TIMEOUT);
    EtcParamRequest request{};
    request.iFirstLength = 4;
    EtcParamResponse response{};
    std::memset(&response, 0x33, sizeof(response));
    EXPECT_EQ(pSession->etcOtherCtrl(&request, &response), 2);
    EtcParamResponse expected{};
    expected.iStatus = 1;
    EXPECT_EQ(BytesOf(response), BytesOf(expected));

    // The dead login gives the same picture.
    m_lib.SetResult("SDK_IsCameraLogined", 0);
    std::memset(&response, 0x33, sizeof(response));
    // The result differs, 12 rather than 2.
    EXPECT_EQ(pSession->etcOtherCtrl(&request, &response), 12);
    EXPECT_EQ(BytesOf(response), BytesOf(expected));
}

TEST_F(CommandAnswer, BlockReadBoundsBothLengths)
{
    auto pSession = MakeSession(true);
    EtcParamResponse answer{};
    // 1000 is clamped to the maximum and the negative second length to 0; the first payload is
    // copied up to its last byte, 247.
    answer.iFirstLength = 1000;
    answer.iSecondLength = -24;
    std::memset(answer.abyFirst, 0x11, sizeof(answer.abyFirst));
    m_lib.SetOutputRecord("SDK_EtcParamControl", answer);
    EtcParamResponse response{};
    ASSERT_EQ(pSession->etcGetInfo(response), 0);
    EXPECT_EQ(response.iFirstLength, WIRE_ETC_FIRST_MAX);
    EXPECT_EQ(response.iSecondLength, 0);
    EXPECT_EQ(response.abyFirst[247], 0x11);

    answer.iFirstLength = 248;
    answer.iSecondLength = 24;
    m_lib.SetOutputRecord("SDK_EtcParamControl", answer);
    ASSERT_EQ(pSession->etcGetInfo(response), 0);
    EXPECT_EQ(BytesOf(response), BytesOf(answer)) << "a sound answer is copied whole";
}

TEST_F(CommandAnswer, NamesWithoutTerminatorAreReadWithinTheirFields)
{
    auto pSession = MakeSession(true);
    // A name that fills the library's buffer with no NUL must come back as 40 characters, with the
    // 64-byte field ending in NUL.
    m_lib.SetOutput("SDK_GetCameraName", std::vector<unsigned char>(SDK_CAMERA_NAME_SIZE, 'N'));
    DeviceName name{WIRE_OP_READ, {}};
    std::memset(name.szName, 'x', sizeof(name.szName));
    ASSERT_EQ(pSession->ctrlDeviceName(name), 0);
    EXPECT_EQ(std::string(name.szName), std::string(40, 'N'));
    EXPECT_EQ(name.szName[63], 0);

    std::string strName;
    // getCameraName reads the same bounded name into a std::string.
    ASSERT_EQ(pSession->getCameraName(strName), 0);
    EXPECT_EQ(strName, std::string(40, 'N'));

    m_lib.SetResult("SDK_GetCameraName", 0);
    std::memset(name.szName, 'x', sizeof(name.szName));
    // With the library returning 0, ctrlDeviceName gives 3 and getCameraName 2, and both leave an
    // empty output.
    EXPECT_EQ(pSession->ctrlDeviceName(name), 3);
    EXPECT_EQ(BytesOf(name.szName), std::vector<unsigned char>(64, 0)) << "a failed read leaves the name empty";
    EXPECT_EQ(pSession->getCameraName(strName), 2);
    EXPECT_TRUE(strName.empty());
}

TEST_F(CommandAnswer, VersionsWithoutTerminatorAreBounded)
{
    auto pSession = MakeSession(true);
    m_lib.SetOutput("SDK_GetDeviceCurrentImageVersion", std::vector<unsigned char>(40, 'v'));
    m_lib.SetOutput("SDK_GetCameraISPVersionInfo", std::vector<unsigned char>(40, 'i'));
    m_lib.SetOutput("SDK_GetFileImageVersion", std::vector<unsigned char>(40, 'f'));
    // Unterminated answers are cut to 16 characters for the current image version and to 32 for
    // the ISP and file versions.
    EXPECT_EQ(pSession->GetCurrentImageVersion(), QString(16, QChar('v')));
    EXPECT_EQ(pSession->GetIspVersion(), QString(32, QChar('i')));
    EXPECT_EQ(CameraSession::GetFileImageVersion("/tmp/fw/a.img"), QString(32, QChar('f')));

    // A terminated text comes back as it is.
    m_lib.SetOutputText("SDK_GetDeviceCurrentImageVersion", "V2.1.7");
    EXPECT_EQ(pSession->GetCurrentImageVersion(), QString("V2.1.7"));
    m_lib.SetResult("SDK_IsCameraLogined", 0);
    EXPECT_TRUE(pSession->GetCurrentImageVersion().isEmpty());
    EXPECT_TRUE(pSession->GetIspVersion().isEmpty());
    // Once the login is gone, the ISP version is not asked of the library again; the one recorded
    // call is the earlier one.
    EXPECT_EQ(m_lib.CountCalls("SDK_GetCameraISPVersionInfo"), 1);
    EXPECT_EQ(CameraSession::GetFileImageVersion("/tmp/fw/a.img"), QString(32, QChar('f'))) << "needs no login";
}

TEST_F(CommandAnswer, NtpServerAnswerFillingItsFieldIsTerminated)
{
    auto pSession = MakeSession(true);
    TimeSettings answer{};
    answer.iItem = WIRE_TIME_ITEM_NTP;
    answer.iTimeZone = -570;
    // An NTP server name that fills its field comes back as 31 characters and a NUL, while the
    // time zone is copied as given.
    std::memset(answer.szNtpServer, 's', sizeof(answer.szNtpServer));
    m_lib.SetOutputRecord("SDK_ConfigTime", answer);
    TimeSettings settings{};
    settings.iItem = WIRE_TIME_ITEM_NTP;
    ASSERT_EQ(pSession->ctrlCfgTime_fmt(settings), 0);
    EXPECT_EQ(settings.iTimeZone, -570);
    EXPECT_EQ(std::string(settings.szNtpServer), std::string(31, 's'));
}

TEST_F(CommandAnswer, RtmpUrlLengthsAreBoundedToTheirFields)
{
    auto pSession = MakeSession(true);
    RtmpSettings answer{};
    // A length of 200 is clamped to WIRE_RTMP_URL_MAX, while the second entry's 16 and its marker
    // URL pass unchanged through both the plain and the _Ex read.
    answer.astEntry[0].byUrlLength = 200;
    answer.astEntry[1].byUrlLength = 16;
    std::memcpy(answer.astEntry[1].szUrl, WIRE_RTMP_EX_MARKER, sizeof(WIRE_RTMP_EX_MARKER));
    m_lib.SetOutputRecord("SDK_RtmpSettingsGet", answer);
    m_lib.SetOutputRecord("SDK_RtmpSettingsGet_Ex", answer);
    for (bool bEx : {false, true}) {
        RtmpSettings settings{};
        ASSERT_EQ(bEx ? pSession->GetRtmpSettings_Ex(settings) : pSession->GetRtmpSettings(settings), 0);
        EXPECT_EQ(settings.astEntry[0].byUrlLength, WIRE_RTMP_URL_MAX);
        EXPECT_EQ(settings.astEntry[1].byUrlLength, 16);
        EXPECT_STREQ(settings.astEntry[1].szUrl, WIRE_RTMP_EX_MARKER);
    }

    for (int iLength : {5000, -3, 1024}) {
        auto pAnswer = std::make_unique<RtmpExSettings>();
        pAnswer->iTarget = 3;
        pAnswer->iUrlLength = iLength;
        std::memset(pAnswer->szUrl, 'u', sizeof(pAnswer->szUrl));
        m_lib.SetOutputRecord("SDK_CtrlRtmpEx", *pAnswer);
        auto pSettings = std::make_unique<RtmpExSettings>();
        pSettings->iTarget = 3;
        ASSERT_EQ(pSession->CtrlRtmpEx(*pSettings), 0);
        // The URL length is clamped to 0..1024: 5000 becomes 1024 and -3 becomes 0.
        EXPECT_EQ(pSettings->iUrlLength, std::clamp(iLength, 0, 1024)) << iLength;
    }
}

TEST_F(CommandAnswer, RecordDayCountIsBoundedToTheRoom)
{
    const struct {
        int iReported;
        int iCount;
    } cases[] = {{0, 0}, {3, 3}, {365, 365}, {366, 365}, {10000, 365}, {-1, 0}};
    auto pSession = MakeSession(true, COMMAND_SESSION);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iReported);
        std::vector<int> answer{c.iReported};
        // 400 dates are supplied, so the answer always holds more days than the room.
        for (int i = 0; i < 400; ++i)
            answer.push_back(20240101 + i);
        m_lib.SetOutInts("SDK_GetRecordDays", answer);
        m_lib.ClearCalls();
        struct {
            int aiDays[365];
            int aiGuard[8];
        } out{};
        std::fill(std::begin(out.aiGuard), std::end(out.aiGuard), 77);
        int iCount = -5;
        ASSERT_EQ(pSession->GetRecordDays(iCount, out.aiDays, 365), 0);
        EXPECT_EQ(iCount, c.iCount);
        EXPECT_EQ(OnlyCall("SDK_GetRecordDays").m_vecArgs.at(1), 365) << "the room is passed on";
        for (int i = 0; i < 365; ++i)
            ASSERT_EQ(out.aiDays[i], i < c.iCount ? 20240101 + i : 0) << "day " << i;
        EXPECT_EQ(out.aiGuard[0], 77);
    }
}

// ---- outputs only from calls that succeeded ----

TEST_F(CommandAnswer, FailedReadsLeaveNothingTheCameraDidNotSay)
{
    auto pSession = MakeSession(true);
    // Every library call fails by default, but the login check succeeds, so each read below
    // reaches its own call and fails there.
    m_lib.SetDefaultResult(0);
    m_lib.SetResult("SDK_IsCameraLogined", 1);

    m_lib.SetOutput("SDK_GetSDCardRecordStatus", {1, 1, 0, 0});
    SdRecordStatus status{};
    status.byRecording = 1;
    EXPECT_EQ(pSession->GetSDCardRecordStatus(status), 2);
    EXPECT_EQ(status.byRecording, 0) << "a failed status read must not look like a recording";
    EXPECT_EQ(status.byCard, 0);

    m_lib.SetOutputRecord("SDK_GetCameraSDCardInfo", SdCardInfo{0, 32000, 0, 100, 0});
    SdCardInfo info{1, 2, 3, 4, 5};
    // A failed card info read zeroes the whole record, wiping the caller's 1..5.
    EXPECT_EQ(pSession->GetSDCardInfo(info), 2);
    EXPECT_EQ(BytesOf(info), BytesOf(SdCardInfo{}));

    m_lib.SetOutInts("SDK_GetRecordTime", {1700000000, 1700003600});
    int iFirst = 9;
    int iLast = 9;
    // Times and counts from a failed call are set to 0, not left at the caller's 9.
    EXPECT_EQ(pSession->GetRecordTime(iFirst, iLast, 500), 2);
    EXPECT_EQ(iFirst, 0);
    EXPECT_EQ(iLast, 0);

    m_lib.SetOutInts("SDK_GetRecordDays", {2, 20240101, 20240102});
    int aiDays[365];
    int iCount = 9;
    EXPECT_EQ(pSession->GetRecordDays(iCount, aiDays, 365), 2);
    EXPECT_EQ(iCount, 0);
    EXPECT_EQ(aiDays[0], 0);

    m_lib.SetOutput("SDK_GetRecordHours", std::vector<unsigned char>(24, 1));
    unsigned char abyHours[24];
    std::memset(abyHours, 9, sizeof(abyHours));
    // The hour and minute reads report failure as -2 rather than 2 and zero their whole buffers.
    EXPECT_EQ(pSession->GetRecordHours(20240101, abyHours), -2);
    EXPECT_EQ(BytesOf(abyHours), std::vector<unsigned char>(24, 0));

    m_lib.SetOutput("SDK_GetRecordMinutes", std::vector<unsigned char>(60, 1));
    unsigned char abyMinutes[60];
    std::memset(abyMinutes, 9, sizeof(abyMinutes));
    EXPECT_EQ(pSession->GetRecordMinutes(20240101, 5, abyMinutes), -2);
    EXPECT_EQ(BytesOf(abyMinutes), std::vector<unsigned char>(60, 0));

    m_lib.SetOutputRecord("SDK_RtmpSettingsGet", RtmpSettings{{{1, 5, "rtmp", 1}, {}}});
    RtmpSettings rtmp{};
    rtmp.astEntry[0].byEnable = 1;
    EXPECT_EQ(pSession->GetRtmpSettings(rtmp), 2);
    // Even with an answer staged, a failed RTMP read leaves an all-zero record.
    EXPECT_EQ(BytesOf(rtmp), BytesOf(RtmpSettings{}));
}

TEST_F(CommandAnswer, FailedInOutCommandsKeepTheCallersRecord)
{
    auto pSession = MakeSession(true);
    m_lib.SetDefaultResult(0);
    m_lib.SetResult("SDK_IsCameraLogined", 1);

    // The staged answers are 0x6B filler, so any copy from a failed call would show in the byte
    // comparisons.
    StreamConfigRequest garbage{};
    std::memset(&garbage, 0x6B, sizeof(garbage));
    m_lib.SetOutputRecord("SDK_ConfigSteaming", garbage);
    const StreamSettings original{1, 2, 0, 2048, 13, 25, 1, 0, 0};
    StreamSettings stream = original;
    EXPECT_EQ(pSession->getStreamingSettings(stream), 2);
    EXPECT_EQ(BytesOf(stream), BytesOf(original));
    // The write also keeps the caller's record when the call fails.
    EXPECT_EQ(pSession->setStreamingSettings(stream), 2);
    EXPECT_EQ(BytesOf(stream), BytesOf(original));

    m_lib.SetOutput("SDK_ConfigAudio", std::vector<unsigned char>(32, 0x6B));
    const AudioSettings audio0{0, 0, 1, 1, 5, 4, 1, 80};
    AudioSettings audio = audio0;
    EXPECT_EQ(pSession->ctrl_audio_settings(audio), 2);
    EXPECT_EQ(BytesOf(audio), BytesOf(audio0));

    m_lib.SetOutput("SDK_ConfigTime", std::vector<unsigned char>(96, 0x6B));
    TimeSettings time{};
    time.iItem = WIRE_TIME_ITEM_DISPLAY;
    time.iDateFormat = 3;
    const TimeSettings time0 = time;
    EXPECT_EQ(pSession->ctrlCfgTime_fmt(time), 2);
    EXPECT_EQ(BytesOf(time), BytesOf(time0));

    m_lib.SetOutput("SDK_ConfigPort", std::vector<unsigned char>(12, 0x6B));
    PortSettings port{1, 1, 0};
    EXPECT_EQ(pSession->getNetworkPort(port), 2);
    EXPECT_EQ(port.iPort, 0);

    m_lib.SetOutput("SDK_ConfigPtzNetTransSettings", std::vector<unsigned char>(28, 0x6B));
    PtzTransSettings trans{0, 0, 1, 0, 1, 0x7F000001u, 9005};
    const PtzTransSettings trans0 = trans;
    EXPECT_EQ(pSession->ctrl_ptz_net_trans_settings(trans), 2);
    EXPECT_EQ(BytesOf(trans), BytesOf(trans0));

    EtcParamResponse response{};
    response.iStatus = 42;
    m_lib.SetOutput("SDK_EtcParamControl", std::vector<unsigned char>(sizeof(EtcParamResponse), 0x6B));
    // A failed block read leaves even iStatus as the caller set it, 42, unlike the direct control,
    // which zeroes its response.
    EXPECT_EQ(pSession->etcGetInfo(response), 2);
    EXPECT_EQ(response.iStatus, 42);
}

TEST_F(CommandAnswer, RebootAndFactorySettingIgnoreTheLibrarysAnswer)
{
    auto pSession = MakeSession(true);
    m_lib.SetResult("SDK_RebootCamera", -68);
    m_lib.SetResult("SDK_CameraLoadFactorySetting", 0);
    // Reboot and factory setting return 0 whatever the library answers, -68 and 0 here, and reboot
    // passes only the login id.
    EXPECT_EQ(pSession->Reboot(), 0);
    EXPECT_EQ(pSession->LoadFactorySetting(), 0);
    EXPECT_EQ(OnlyCall("SDK_RebootCamera").m_vecArgs, (std::vector<long long>{kLoginId}));
}

}  // namespace
