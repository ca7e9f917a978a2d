// Calls on a login: time-outs and late answers, answers that must be refused, text cut to the caller's
// buffer, the record calls, and ids that are not (or no longer) logged in.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "TestSupport.h"
#include "wire/ByteIO.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/ResultCodes.h"

using namespace camtest;

namespace {

// Builds the payload a camera sends for stream settings, with the given stream number and maximum
// bitrate and every other field zero.
std::vector<uint8_t> _stream_answer(int32_t iStream, int32_t iBitrate)
{
    StreamSettings st{};
    st.iStream = iStream;
    st.iMaxBitrate = iBitrate;
    std::vector<uint8_t> vec;
    wire::EncodePayload(st, vec);
    return vec;
}

// A read request for one stream, with all other settings zero. An iMaxBitrate still at 0
// afterwards shows that a call left the record alone.
StreamConfigRequest _stream_read(int32_t iStream)
{
    StreamConfigRequest st{};
    st.iOperation = WIRE_OP_READ;
    st.stSettings.iStream = iStream;
    return st;
}

class CLoggedIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT_GT in SetUp stops the test before its body if the login fails. A positive id
        // means success.
        m_iLogin = LoginTo(m_camera);
        ASSERT_GT(m_iLogin, 0);
    }
    void TearDown() override { Logout(m_iLogin); }

    // The login still works after a refused answer.
    void ExpectStillUsable()
    {
        int iId = 0;
        EXPECT_EQ(SDK_IsCameraLogined(m_iLogin), 1);
        EXPECT_GT(SDK_GetCameraID(m_iLogin, &iId), 0);
        EXPECT_EQ(iId, CFakeCamera::kCameraId);
    }

    CFakeCamera m_camera;
    int m_iLogin = 0;
};

}  // namespace

TEST_F(CLoggedIn, CallPastItsTimeOutFailsInTimeAndItsLateAnswerIsDropped)
{
    std::atomic<int> nCalls{0};
    // The first request is answered after 1000 ms with bitrate 1111, and every later one at once
    // with 2222. A 1111 seen later would be the late answer delivered to the wrong call.
    m_camera.SetHandler(wire::MSG_CONFIG_STREAM, [&nCalls](const wire::CFrame&) {
        CReply r;
        const bool bFirst = nCalls.fetch_add(1) == 0;
        r.vecPayload = _stream_answer(0, bFirst ? 1111 : 2222);
        r.iDelayMs = bFirst ? 1000 : 0;
        return r;
    });
    StreamConfigRequest stRecord = _stream_read(0);
    const auto t0 = TestClock::now();
    EXPECT_EQ(SDK_ConfigSteaming(m_iLogin, &stRecord, 100), SDK_ERR_TIMEOUT);
    const long long llMs = MsSince(t0);
    // The call fails after about its own 100 ms time-out, not after the 1000 ms delay of the
    // answer.
    EXPECT_GE(llMs, 95);
    EXPECT_LE(llMs, 100 + kTimeoutSlackMs);
    EXPECT_EQ(stRecord.stSettings.iMaxBitrate, 0) << "a failed call touched the record";

    // The next call gets its own answer, both before and after the late one arrives.
    EXPECT_GT(SDK_ConfigSteaming(m_iLogin, &stRecord, 3000), 0);
    EXPECT_EQ(stRecord.stSettings.iMaxBitrate, 2222);
    // By now the first answer, sent 1000 ms after its request, has arrived. The call below must
    // still get its own 2222.
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    stRecord = _stream_read(0);
    EXPECT_GT(SDK_ConfigSteaming(m_iLogin, &stRecord, 3000), 0);
    EXPECT_EQ(stRecord.stSettings.iMaxBitrate, 2222);
    ExpectStillUsable();
}

TEST_F(CLoggedIn, MalformedAnswersFailAndLeaveTheCallersBufferUntouched)
{
    struct CCase {
        const char* pszName;
        uint16_t uType;
        std::function<CReply()> reply;
        std::function<void(int iLogin)> call;  // makes the call and checks result and buffer
    };
    auto payload = [](std::vector<uint8_t> vec) {
        return [vec] {
            CReply r;
            r.vecPayload = vec;
            return r;
        };
    };
    // The length prefix says 1000, but only four text bytes follow.
    std::vector<uint8_t> vecLongText;
    wire::CByteWriter(vecLongText).U32(1000);
    vecLongText.insert(vecLongText.end(), {'a', 'b', 'c', 'd'});
    // A complete list of 400 days (4 + 1600 bytes), so the count matches the days sent and is
    // still refused.
    std::vector<uint8_t> vecTooManyDays;
    wire::CByteWriter(vecTooManyDays).U32(400);
    vecTooManyDays.resize(4 + 400 * 4, 0);
    // The count is 3, but the bytes after it hold only two days (4 + 2 × 4 = 12 bytes).
    std::vector<uint8_t> vecShortDays;
    wire::CByteWriter(vecShortDays).U32(3);
    vecShortDays.resize(4 + 2 * 4, 0);
    // A response with a first length of 300, the same value that
    // RequestsOutsideTheirRangesAreRefusedBeforeSending refuses in a request.
    EtcParamResponse stBadEtc{};
    stBadEtc.iFirstLength = 300;
    std::vector<uint8_t> vecBadEtc = wire::EncodeRecord(stBadEtc);
    std::vector<uint8_t> vecNameTooLong;
    // The encoder's own limit is 1000, so the text is well formed and only its 65-byte length is
    // refused.
    wire::EncodeText(std::string(65, 'n'), 1000, vecNameTooLong);
    std::vector<uint8_t> vecFarTime;
    // Both i64 times are above INT32_MAX (2147483647), so they cannot fit the caller's int
    // outputs.
    wire::CByteWriter w(vecFarTime);
    w.I64(4102444800LL);  // 2100-01-01
    w.I64(4102444801LL);

    const std::vector<CCase> vecCases = {
        {"network record of 10 bytes", wire::MSG_GET_NETWORK, payload(std::vector<uint8_t>(10, 7)),
         [](int iLogin) {
             NetworkSettings st;
             std::memset(&st, 0x5A, sizeof(st));
             // SDK_GetNetwork reports this failure as 0, not as SDK_ERR_BAD_ANSWER. The unchanged
             // 0x5A pattern shows nothing was copied.
             EXPECT_EQ(SDK_GetNetwork(iLogin, &st, 3000), 0);
             EXPECT_EQ(st.iKind, 0x5A5A5A5A);
         }},
        {"text whose length runs past the payload", wire::MSG_GET_CAMERA_NAME, payload(vecLongText),
         [](int iLogin) {
             char sz[SDK_CAMERA_NAME_SIZE];
             std::memset(sz, 'Z', sizeof(sz));
             EXPECT_EQ(SDK_GetCameraName(iLogin, sz), SDK_ERR_BAD_ANSWER);
             EXPECT_EQ(sz[0], 'Z');
         }},
        {"name longer than the protocol allows", wire::MSG_GET_CAMERA_NAME, payload(vecNameTooLong),
         [](int iLogin) {
             char sz[SDK_CAMERA_NAME_SIZE];
             std::memset(sz, 'Z', sizeof(sz));
             EXPECT_EQ(SDK_GetCameraName(iLogin, sz), SDK_ERR_BAD_ANSWER);
             EXPECT_EQ(sz[0], 'Z');
         }},
        {"400 record days", wire::MSG_RECORD_DAYS, payload(vecTooManyDays),
         [](int iLogin) {
             int nCount = -1;
             std::vector<int> vecDays(SDK_RECORD_DAYS_MAX, -1);
             EXPECT_EQ(SDK_GetRecordDays(iLogin, &nCount, vecDays.data(), 3000), SDK_ERR_BAD_ANSWER);
             EXPECT_EQ(nCount, -1);
             EXPECT_EQ(vecDays[0], -1);
         }},
        {"day count above the days sent", wire::MSG_RECORD_DAYS, payload(vecShortDays),
         [](int iLogin) {
             int nCount = -1;
             std::vector<int> vecDays(SDK_RECORD_DAYS_MAX, -1);
             EXPECT_EQ(SDK_GetRecordDays(iLogin, &nCount, vecDays.data(), 3000), SDK_ERR_BAD_ANSWER);
             EXPECT_EQ(nCount, -1);
         }},
        {"tracking response with a first length of 300", wire::MSG_ETC_CONTROL, payload(vecBadEtc),
         [](int iLogin) {
             EtcParamRequest stRequest{};
             EtcParamResponse stResponse{};
             stResponse.iStatus = 77;
             EXPECT_EQ(SDK_EtcParamControl(iLogin, 1, &stRequest, &stResponse, 3000), SDK_ERR_BAD_ANSWER);
             EXPECT_EQ(stResponse.iStatus, 77);
         }},
        {"stream settings of another stream", wire::MSG_CONFIG_STREAM, payload(_stream_answer(3, 999)),
         [](int iLogin) {
             // The request asks for stream 1 and the answer names stream 3. The answer is refused,
             // and the record keeps stream 1 and bitrate 0.
             StreamConfigRequest st = _stream_read(1);
             EXPECT_EQ(SDK_ConfigSteaming(iLogin, &st, 100 * 10), SDK_ERR_BAD_ANSWER);
             EXPECT_EQ(st.stSettings.iStream, 1);
             EXPECT_EQ(st.stSettings.iMaxBitrate, 0);
         }},
        {"answer of another type", wire::MSG_GET_SD_FLAGS,
         [] {
             CReply r;
             // Answers an SD flags request with another message type, so the type check alone must
             // refuse it.
             r.uAnswerType = wire::MSG_SD_RECORD_STATUS;
             r.vecPayload = {1, 1};
             return r;
         },
         [](int iLogin) {
             unsigned char abyFlags[2] = {7, 7};
             EXPECT_EQ(SDK_GetCamera_SDCardInfo(iLogin, abyFlags), SDK_ERR_BAD_ANSWER);
             EXPECT_EQ(abyFlags[0], 7);
         }},
        {"positive result word", wire::MSG_GET_SD_FLAGS,
         [] {
             CReply r;
             // A result word above zero is refused even with no payload.
             r.iResult = 3;
             return r;
         },
         [](int iLogin) {
             unsigned char abyFlags[2] = {7, 7};
             EXPECT_EQ(SDK_GetCamera_SDCardInfo(iLogin, abyFlags), SDK_ERR_BAD_ANSWER);
             EXPECT_EQ(abyFlags[0], 7);
         }},
        {"recording times beyond 32 bits", wire::MSG_RECORD_TIME, payload(vecFarTime),
         [](int iLogin) {
             int iFirst = -1;
             int iLast = -1;
             EXPECT_EQ(SDK_GetRecordTime(iLogin, &iFirst, &iLast, 500), SDK_ERR_BAD_ANSWER);
             EXPECT_EQ(iFirst, -1);
         }},
        {"camera refusal passed on", wire::MSG_REBOOT,
         [] {
             CReply r;
             r.iResult = wire::RESULT_UPGRADING;
             return r;
         },
         [](int iLogin) { EXPECT_EQ(SDK_RebootCamera(iLogin), wire::RESULT_UPGRADING); }},
    };
    for (const auto& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        // Each case installs the handler for its own message type, and ExpectStillUsable after
        // each refusal shows the login was not dropped.
        m_camera.SetHandler(c.uType, [&c](const wire::CFrame&) { return c.reply(); });
        c.call(m_iLogin);
        ExpectStillUsable();
    }
}

// A camera that does not send its identity with the login is asked for it; those answers are checked
// like every other.
TEST(CameraCalls, IdentityAskedForIsCheckedBeforeUse)
{
    struct CCase {
        const char* pszName;
        std::function<CReply()> reply;
    };
    const CCase cases[] = {
        {"answer of another type",
         [] {
             CReply r;
             r.uAnswerType = wire::MSG_GET_CAMERA_ID;
             r.vecPayload = {1, 0, 0, 0};
             return r;
         }},
        {"positive result word",
         [] {
             CReply r;
             r.iResult = 3;
             return r;
         }},
        {"i32 of three bytes",
         [] {
             CReply r;
             r.vecPayload = {1, 0, 0};
             return r;
         }},
    };
    CFakeCamera camera;
    // The login answer carries no identity, so the library must ask for the camera type
    // separately. That is the answer each case spoils.
    AnswerLoginWithoutIdentity(camera, wire::RESULT_UNKNOWN_TYPE);
    const int iLogin = LoginTo(camera);
    ASSERT_GT(iLogin, 0);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        camera.SetHandler(wire::MSG_GET_CAMERA_TYPE, [&c](const wire::CFrame&) { return c.reply(); });
        int iType = -1;
        // Each spoiled answer is refused and leaves iType at -1, while the camera id below is
        // still returned.
        EXPECT_EQ(SDK_GetCameraType(iLogin, &iType), SDK_ERR_BAD_ANSWER);
        EXPECT_EQ(iType, -1);
        int iId = 0;
        EXPECT_GT(SDK_GetCameraID(iLogin, &iId), 0);
        EXPECT_EQ(iId, CFakeCamera::kCameraId);
    }
    Logout(iLogin);
}

TEST_F(CLoggedIn, TextAnswersAreCutToTheCallersBufferAtACharacterBoundary)
{
    // 13 three-byte characters and a tail: 39 bytes of whole characters fit into the 40-byte name.
    std::string strName;
    // 13 × 3 = 39 bytes of whole characters, plus the four bytes of "Room", makes 43 bytes, more
    // than the name buffer holds.
    for (int i = 0; i < 13; ++i) {
        strName += "\xE6\x95\x99";
    }
    strName += "Room";
    m_camera.SetHandler(wire::MSG_GET_CAMERA_NAME, [&strName](const wire::CFrame&) {
        CReply r;
        // Encoded with a limit of 64, so the 43-byte name is valid on the wire and only the copy
        // into the caller's buffer is cut.
        wire::EncodeText(strName, 64, r.vecPayload);
        return r;
    });
    // The canary directly after the buffer shows that no byte is written past it.
    struct {
        char szName[SDK_CAMERA_NAME_SIZE];
        char szCanary[8];
    } stName;
    std::memset(&stName, 'C', sizeof(stName));
    ASSERT_GT(SDK_GetCameraName(m_iLogin, stName.szName), 0);
    // The 39 bytes and the NUL fill all 40 bytes, so not even one byte of "Room" fits.
    EXPECT_EQ(std::strlen(stName.szName), 39u);
    EXPECT_EQ(std::string(stName.szName), strName.substr(0, 39));
    EXPECT_EQ(std::string(stName.szCanary, 8), std::string(8, 'C'));
}

TEST(CameraCalls, IdentityTextsAreCutToTheCallersBuffer)
{
    // The firmware version fills a 16-byte buffer, whether it came with the login or was asked for.
    for (const bool bWithLogin : {true, false}) {
        SCOPED_TRACE(bWithLogin ? "identity with the login" : "identity asked for");
        CFakeCamera camera;
        // The version text has 21 characters, more than the 16-byte buffer can hold.
        wire::LoginIdentity identity{CFakeCamera::kCameraId, CFakeCamera::kCameraType, CFakeCamera::kSerial,
                                     CFakeCamera::kModel,    "1.2.3-beta-build-2024",  CFakeCamera::kIspVersion};
        camera.SetIdentity(identity);
        if (!bWithLogin) {
            AnswerLoginWithoutIdentity(camera, wire::RESULT_UNKNOWN_TYPE);
        }
        const int iLogin = LoginTo(camera);
        ASSERT_GT(iLogin, 0);
        struct {
            char szVersion[SDK_IMAGE_VERSION_SIZE];
            char szCanary[8];
        } stVersion;
        std::memset(&stVersion, 'C', sizeof(stVersion));
        ASSERT_GT(SDK_GetDeviceCurrentImageVersion(iLogin, stVersion.szVersion), 0);
        // 15 characters and the NUL fill the 16-byte buffer.
        EXPECT_STREQ(stVersion.szVersion, "1.2.3-beta-buil");
        EXPECT_EQ(std::string(stVersion.szCanary, 8), std::string(8, 'C'));
        // An identity sent with the login needs no firmware version request, while a login without
        // it causes exactly one.
        EXPECT_EQ(camera.Answered(wire::MSG_GET_FIRMWARE_VERSION), bWithLogin ? 0 : 1);
        Logout(iLogin);
    }
}

TEST_F(CLoggedIn, RecordCallsCarryTheRecordsBothWays)
{
    StreamConfigRequest stStream = _stream_read(2);
    // The fake reports bitrate 4098 for stream 2. Writing 9000 returns 8192, the value the camera
    // says it applied.
    ASSERT_GT(SDK_ConfigSteaming(m_iLogin, &stStream, 100 * 10), 0);
    EXPECT_EQ(stStream.stSettings.iStream, 2);
    EXPECT_EQ(stStream.stSettings.iMaxBitrate, 4098);
    stStream.iOperation = WIRE_OP_WRITE;
    stStream.stSettings.iMaxBitrate = 9000;
    ASSERT_GT(SDK_ConfigSteaming(m_iLogin, &stStream, 1000), 0);
    EXPECT_EQ(stStream.stSettings.iMaxBitrate, 8192) << "the camera's applied value comes back";

    AudioSettings stAudio{};
    ASSERT_GT(SDK_ConfigAudio(m_iLogin, &stAudio, 3000), 0);
    EXPECT_EQ(stAudio.iVolume, 50);

    int nCount = 0;
    std::vector<int> vecDays(SDK_RECORD_DAYS_MAX, 0);
    ASSERT_GT(SDK_GetRecordDays(m_iLogin, &nCount, vecDays.data(), 3000), 0);
    ASSERT_EQ(nCount, 2);
    EXPECT_EQ(vecDays[0], 20240301);
    EXPECT_EQ(vecDays[1], 20240302);
    int iFirst = 0;
    int iLast = 0;
    ASSERT_GT(SDK_GetRecordTime(m_iLogin, &iFirst, &iLast, 500), 0);
    EXPECT_EQ(iFirst, 1709251200);
    EXPECT_EQ(iLast, 1709337599);

    // Bytes past the head are filled with 'Q', so EXPECT_STREQ passes only if the library wrote a
    // terminator after the text.
    std::vector<char> vecCapability(SDK_CAPABILITY_BUFFER_SIZE, 'Q');
    std::memset(vecCapability.data(), 0, SDK_CAPABILITY_HEAD_SIZE);  // language flag 0: English
    ASSERT_GT(SDK_GetDeviceCapability(m_iLogin, vecCapability.data(), 3000), 0);
    EXPECT_STREQ(vecCapability.data() + SDK_CAPABILITY_HEAD_SIZE,
                 "<Capability><Model><Name>QRA</Name></Model></Capability>");

    EtcParamRequest stRequest{};
    stRequest.iFirstLength = 4;
    stRequest.abyFirst[0] = 4;
    stRequest.abyFirst[1] = 0x11;
    stRequest.abyFirst[2] = 3;
    EtcParamResponse stResponse{};
    // With type 4, the first bytes sent come back unchanged in the response, including the length
    // of 4.
    ASSERT_GT(SDK_EtcParamControl(m_iLogin, 4, &stRequest, &stResponse, 500), 0);
    EXPECT_EQ(stResponse.iFirstLength, 4);
    EXPECT_EQ(stResponse.abyFirst[0], 4);
    EXPECT_EQ(stResponse.abyFirst[1], 0x11);
    EXPECT_EQ(stResponse.abyFirst[2], 3);
}

TEST_F(CLoggedIn, RequestsOutsideTheirRangesAreRefusedBeforeSending)
{
    // The answer counts taken here must be unchanged after the refused calls, which shows nothing
    // was sent.
    const int nEtcBefore = m_camera.Answered(wire::MSG_ETC_CONTROL);
    const int nOsdBefore = m_camera.Answered(wire::MSG_OSD_SET);
    EtcParamRequest stRequest{};
    EtcParamResponse stResponse{};
    // Type 5 is refused, while 1 and 4 are accepted elsewhere. A first length of 300 and a null
    // request are also refused.
    EXPECT_EQ(SDK_EtcParamControl(m_iLogin, 5, &stRequest, &stResponse, 500), SDK_ERR_ARGUMENT);
    stRequest.iFirstLength = 300;
    EXPECT_EQ(SDK_EtcParamControl(m_iLogin, 1, &stRequest, &stResponse, 500), SDK_ERR_ARGUMENT);
    EXPECT_EQ(SDK_EtcParamControl(m_iLogin, 1, nullptr, &stResponse, 500), SDK_ERR_ARGUMENT);

    unsigned char abyOsd[SDK_OSD_BYTES_MAX + 12] = {};
    // Lengths 13 and SDK_OSD_BYTES_MAX + 12 are refused, as is a null record with length 12. A
    // null record of length 0 and a record of 132 bytes are accepted.
    EXPECT_EQ(SDK_SetEtcOsdInfo(m_iLogin, abyOsd, 13), SDK_ERR_ARGUMENT);
    EXPECT_EQ(SDK_SetEtcOsdInfo(m_iLogin, abyOsd, SDK_OSD_BYTES_MAX + 12), SDK_ERR_ARGUMENT);
    EXPECT_EQ(SDK_SetEtcOsdInfo(m_iLogin, nullptr, 12), SDK_ERR_ARGUMENT);
    EXPECT_EQ(m_camera.Answered(wire::MSG_ETC_CONTROL), nEtcBefore);
    EXPECT_EQ(m_camera.Answered(wire::MSG_OSD_SET), nOsdBefore);

    EXPECT_GT(SDK_SetEtcOsdInfo(m_iLogin, nullptr, 0), 0) << "an empty record clears the overlay";
    EXPECT_GT(SDK_SetEtcOsdInfo(m_iLogin, abyOsd, 132), 0);
    // These arguments are refused with SDK_ERR_ARGUMENT, without waiting for the 3000 ms time-out.
    EXPECT_EQ(SDK_GetRecordMinutes(m_iLogin, 20240301, 24, abyOsd, 3000), SDK_ERR_ARGUMENT);
}

TEST(CameraCalls, IdsThatAreNotLoggedInFailQuietly)
{
    CFakeCamera camera;
    const int iGone = LoginTo(camera);
    ASSERT_GT(iGone, 0);
    Logout(iGone);
    // Zero, a negative id, an id never issued, and an id that was logged out.
    for (const int iLogin : {0, -3, 987654321, iGone}) {
        SCOPED_TRACE(iLogin);
        EXPECT_EQ(SDK_IsCameraLogined(iLogin), 0);
        NetworkSettings stNet{};
        EXPECT_EQ(SDK_GetNetwork(iLogin, &stNet, 3000), 0);
        int iId = -1;
        // Each call fails with zero or below and leaves the caller's output as it was.
        EXPECT_LE(SDK_GetCameraID(iLogin, &iId), 0);
        EXPECT_EQ(iId, -1);
        char szName[SDK_CAMERA_NAME_SIZE] = "untouched";
        EXPECT_LE(SDK_GetCameraName(iLogin, szName), 0);
        EXPECT_STREQ(szName, "untouched");
        StreamConfigRequest stStream = _stream_read(0);
        EXPECT_LE(SDK_ConfigSteaming(iLogin, &stStream, 100), 0);
        EtcParamRequest stRequest{};
        EtcParamResponse stResponse{};
        EXPECT_LE(SDK_EtcParamControl(iLogin, 4, &stRequest, &stResponse, 500), 0);
        EXPECT_LE(SDK_StopRealPlay(iLogin, 100), 0);
        EXPECT_LE(SDK_SetRealDataCallback(iLogin, nullptr, nullptr), 0);
        EXPECT_LE(SDK_SetUpgradeCallback(iLogin, nullptr, nullptr), 0);
        EXPECT_LE(SDK_UpgradeImage(iLogin, "/nonexistent.img"), 0);
        EXPECT_LE(SDK_LogoutCamera(iLogin), 0);
    }
    // Neither the logout nor the calls made afterwards left a disconnect record for iGone.
    EXPECT_TRUE(CDisconnectRecorder::Get().For(iGone).empty());
}

TEST_F(CLoggedIn, StreamCallsPassTheCameraRefusalOnAndLeaveNoStream)
{
    // This camera knows no stream messages: it refuses them (-10), and the library keeps nothing.
    SDK_PlayInfo stInfo{nullptr, 1, 1, 640, 360};
    // The refusal is passed on and no stream is kept, so the window, snapshot and record calls
    // report SDK_ERR_NO_STREAM.
    EXPECT_EQ(SDK_RealPlay(m_iLogin, &stInfo, 0), wire::RESULT_NOT_SUPPORTED);
    EXPECT_EQ(SDK_MoveWindow(m_iLogin, 0, 0, 10, 10), SDK_ERR_NO_STREAM);
    EXPECT_EQ(SDK_GetSnapShot(m_iLogin, "x.jpg"), SDK_ERR_NO_STREAM);
    EXPECT_EQ(SDK_RecordMP4(m_iLogin, "x.mp4"), SDK_ERR_NO_STREAM);
    int bPlaying = -1;
    // The sound query still succeeds without a stream and reports 0.
    EXPECT_GT(SDK_IsPlayingSound(m_iLogin, &bPlaying), 0);
    EXPECT_EQ(bPlaying, 0);
    PlaybackTime stStart{2024, 3, 1, 0, 0, 0};
    EXPECT_EQ(SDK_StartPlayback(m_iLogin, &stStart, &stStart), wire::RESULT_NOT_SUPPORTED);
    // Closing the speaker and clearing the data and playback callbacks succeed without any stream.
    EXPECT_GT(SDK_CloseClientSpeaker(), 0);
    EXPECT_GT(SDK_SetRealDataCallback(m_iLogin, nullptr, nullptr), 0);
    EXPECT_GT(SDK_SetPlaybackCallback(m_iLogin, nullptr, nullptr), 0);
}
