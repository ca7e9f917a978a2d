// Settings over the wire: what is written is what reads back, and what a camera would refuse is
// refused with the documented code and changes nothing.
#include <cstring>

#include "SimFixture.h"
#include "model/WallClock.h"
#include "wire/Messages.h"
#include "wire/RecordCodec.h"
#include "wire/ResultCodes.h"
#include "wire/Text.h"

namespace simtest {
namespace {

using namespace camsim;

template <class R>
std::vector<uint8_t> Bytes(const R& rec)
{
    return wire::EncodeRecord(rec);
}

template <class R>
R ReadRecord(CWireClient& c, uint16_t uType, const std::vector<uint8_t>& vecReq = {})
{
    std::vector<uint8_t> vec;
    EXPECT_EQ(c.Request(uType, vecReq, &vec), 0) << wire::MessageName(uType);
    R rec{};
    EXPECT_EQ(wire::DecodeRecord(vec, rec), wire::WIRE_OK) << wire::MessageName(uType);
    return rec;
}

std::string ReadText(CWireClient& c, uint16_t uType)
{
    std::vector<uint8_t> vec;
    EXPECT_EQ(c.Request(uType, {}, &vec), 0) << wire::MessageName(uType);
    std::string str;
    EXPECT_EQ(wire::DecodeText(vec.data(), vec.size(), wire::kMaxCapabilityBytes, str), wire::WIRE_OK);
    return str;
}

StreamSettings ReadStream(CWireClient& c, int32_t iStream)
{
    StreamConfigRequest req{};
    req.iOperation = WIRE_OP_READ;
    req.stSettings.iStream = iStream;
    return ReadRecord<StreamSettings>(c, wire::MSG_CONFIG_STREAM, Bytes(req));
}

TimeSettings TimeItem(int32_t iItem, int32_t iOperation)
{
    TimeSettings t{};
    t.iItem = iItem;
    t.iOperation = iOperation;
    return t;
}

class SettingsTest : public CSimTest {};

TEST_F(SettingsTest, IdentityReadsMatchTheCamera)
{
    StartHost(Options(2, {"QRM", "QRZ"}));
    for (int i : {1, 2}) {
        CWireClient c;
        ConnectLogin(c, i);
        const CCameraStatus st = Status(i);
        EXPECT_EQ(ReadText(c, wire::MSG_GET_CAMERA_SN), st.strSerial);
        EXPECT_EQ(ReadText(c, wire::MSG_GET_CAMERA_MODEL), st.strModel);
        EXPECT_EQ(ReadText(c, wire::MSG_GET_CAMERA_NAME), st.strName);
        EXPECT_EQ(ReadText(c, wire::MSG_GET_FIRMWARE_VERSION), st.strFirmware);
        EXPECT_LE(st.strFirmware.size(), 15u);
        std::vector<uint8_t> vec;
        ASSERT_EQ(c.Request(wire::MSG_GET_CAMERA_TYPE, {}, &vec), 0);
        int32_t iType = 0;
        ASSERT_EQ(wire::DecodeI32(vec.data(), vec.size(), iType), wire::WIRE_OK);
        EXPECT_EQ(iType, i == 1 ? 51 : 90);
        const NetworkSettings net = ReadRecord<NetworkSettings>(c, wire::MSG_GET_NETWORK);
        EXPECT_EQ(net.iKind, WIRE_NET_KIND_STATIC);
        EXPECT_EQ(wire::ReadText(net.stAddress.szIp), st.strIp);
        const SdCardFlags sd = ReadRecord<SdCardFlags>(c, wire::MSG_GET_SD_FLAGS);
        EXPECT_EQ(sd.byHasCard, 1);
        EXPECT_EQ(sd.byRecording, 1);
    }
}

TEST_F(SettingsTest, WritesReadBackAsApplied)
{
    StartHost(Options(1, {"QRA"}));
    CWireClient c;
    ConnectLogin(c, 1);

    // Stream: the answer is the record in force, clamped where the camera clamps.
    StreamConfigRequest sw{};
    sw.iOperation = WIRE_OP_WRITE;
    sw.stSettings = ReadStream(c, 1);
    sw.stSettings.iResolution = 1;
    sw.stSettings.iFrameRate = 8;
    sw.stSettings.iMaxBitrate = 99999;
    StreamSettings applied{};
    ASSERT_EQ(c.Call(wire::MSG_CONFIG_STREAM, sw, applied), 0);
    EXPECT_EQ(applied.iMaxBitrate, 8192);
    EXPECT_EQ(applied.iResolution, 1);
    EXPECT_NE(std::memcmp(&applied, &sw.stSettings, sizeof(applied)), 0);
    const StreamSettings back = ReadStream(c, 1);
    EXPECT_EQ(std::memcmp(&back, &applied, sizeof(back)), 0);

    AudioSettings aw = ReadRecord<AudioSettings>(c, wire::MSG_CONFIG_AUDIO, Bytes(AudioSettings{}));
    aw.iOperation = WIRE_OP_WRITE;
    aw.iChannels = 2;
    aw.iVolume = 77;
    aw.iInput = 2;
    ASSERT_EQ(c.Request(wire::MSG_CONFIG_AUDIO, Bytes(aw)), 0);
    const AudioSettings ar = ReadRecord<AudioSettings>(c, wire::MSG_CONFIG_AUDIO, Bytes(AudioSettings{}));
    EXPECT_EQ(ar.iChannels, 2);
    EXPECT_EQ(ar.iVolume, 77);
    EXPECT_EQ(ar.iInput, 2);

    TimeSettings display = TimeItem(WIRE_TIME_ITEM_DISPLAY, WIRE_OP_WRITE);
    display.iDateFormat = 4;
    display.iShowTime = 0;
    ASSERT_EQ(c.Request(wire::MSG_CONFIG_TIME, Bytes(display)), 0);
    const TimeSettings dr = ReadRecord<TimeSettings>(c, wire::MSG_CONFIG_TIME, Bytes(TimeItem(2, WIRE_OP_READ)));
    EXPECT_EQ(dr.iDateFormat, 4);
    EXPECT_EQ(dr.iShowTime, 0);

    TimeSettings ntp = TimeItem(WIRE_TIME_ITEM_NTP, WIRE_OP_WRITE);
    ntp.iNtpEnable = 0;
    ntp.iTimeZone = -570;
    wire::WriteText(ntp.szNtpServer, "ntp.school.local");
    ASSERT_EQ(c.Request(wire::MSG_CONFIG_TIME, Bytes(ntp)), 0);
    const TimeSettings nr = ReadRecord<TimeSettings>(c, wire::MSG_CONFIG_TIME, Bytes(TimeItem(4, WIRE_OP_READ)));
    EXPECT_EQ(nr.iTimeZone, -570);
    EXPECT_EQ(wire::ReadText(nr.szNtpServer), "ntp.school.local");

    TimeSettings clock = TimeItem(WIRE_TIME_ITEM_CLOCK, WIRE_OP_WRITE);
    clock.iDateBcd = 0x230601;
    clock.iTimeBcd = 0x120000;
    ASSERT_EQ(c.Request(wire::MSG_CONFIG_TIME, Bytes(clock)), 0);
    const TimeSettings cr = ReadRecord<TimeSettings>(c, wire::MSG_CONFIG_TIME, Bytes(TimeItem(1, WIRE_OP_READ)));
    EXPECT_EQ(cr.iDateBcd, 0x230601);
    EXPECT_EQ(cr.iTimeBcd & 0xFFFF00, 0x120000);  // within the same minute

    DeviceName name{};
    name.iOperation = WIRE_OP_WRITE;
    wire::WriteText(name.szName, "Raum 204 – Bühne");
    ASSERT_EQ(c.Request(wire::MSG_SET_CAMERA_NAME, Bytes(name)), 0);
    EXPECT_EQ(ReadText(c, wire::MSG_GET_CAMERA_NAME), "Raum 204 – Bühne");

    PortSettings port{WIRE_PORT_KIND_STREAM, 0, 5000};
    ASSERT_EQ(c.Request(wire::MSG_CONFIG_PORT, Bytes(port)), 0);
    const PortSettings pr = ReadRecord<PortSettings>(c, wire::MSG_CONFIG_PORT, Bytes(PortSettings{0, 1, 0}));
    EXPECT_EQ(pr.iPort, 5000);
    EXPECT_EQ(pr.iReading, 1);
    const PortSettings app = ReadRecord<PortSettings>(c, wire::MSG_CONFIG_PORT, Bytes(PortSettings{1, 1, 0}));
    EXPECT_EQ(app.iPort, Status(1).uPort);

    PtzTransSettings trans{WIRE_OP_WRITE, 0, 1, 1, 1, (127u << 24) | 9, 6000};
    ASSERT_EQ(c.Request(wire::MSG_CONFIG_PTZ_TRANS, Bytes(trans)), 0);
    const PtzTransSettings tr = ReadRecord<PtzTransSettings>(c, wire::MSG_CONFIG_PTZ_TRANS, Bytes(PtzTransSettings{}));
    EXPECT_EQ(tr.iProtocol, 1);
    EXPECT_EQ(tr.dwPeerIp, (127u << 24) | 9);
    EXPECT_EQ(tr.iPeerPort, 6000);
}

TEST_F(SettingsTest, LongRtmpUrlsTravelInTheExtendedRecordBehindTheMarker)
{
    StartHost(Options(1));
    CWireClient c;
    ConnectLogin(c, 1);
    const std::string strShort = "rtmp://127.0.0.1/live/room1";
    const std::string strLong = "rtmp://127.0.0.1/live/" + std::string(400, 'x');

    RtmpSettings set{};
    set.astEntry[0] = RtmpEntry{1, static_cast<uint8_t>(strShort.size() + 1), {}, 2};
    wire::WriteText(set.astEntry[0].szUrl, strShort);
    set.astEntry[1] = RtmpEntry{1, 16, {}, 1};
    wire::WriteText(set.astEntry[1].szUrl, WIRE_RTMP_EX_MARKER);
    ASSERT_EQ(c.Request(wire::MSG_RTMP_SET, Bytes(set)), 0);
    RtmpExSettings ex{};
    ex.iOperation = WIRE_OP_WRITE;
    ex.iTarget = 2;
    ex.iStream = 3;
    ex.iEnable = 1;
    ex.iUrlLength = static_cast<int32_t>(strLong.size());
    std::memcpy(ex.szUrl, strLong.data(), strLong.size());
    RtmpExSettings exAnswer{};
    ASSERT_EQ(c.Call(wire::MSG_RTMP_CTRL_EX, ex, exAnswer), 0);
    EXPECT_EQ(exAnswer.iUrlLength, static_cast<int32_t>(strLong.size()));

    const RtmpSettings got = ReadRecord<RtmpSettings>(c, wire::MSG_RTMP_GET);
    EXPECT_EQ(wire::ReadText(got.astEntry[0].szUrl), strShort);
    EXPECT_EQ(got.astEntry[0].byStream, 2);
    EXPECT_EQ(wire::ReadText(got.astEntry[1].szUrl), WIRE_RTMP_EX_MARKER);
    EXPECT_EQ(got.astEntry[1].byUrlLength, 16);
    EXPECT_EQ(got.astEntry[1].byStream, 3);

    // The marker written back with the short entries keeps the long URL.
    ASSERT_EQ(c.Request(wire::MSG_RTMP_SET, Bytes(got)), 0);
    RtmpExSettings read{};
    read.iTarget = 2;
    const RtmpExSettings back = ReadRecord<RtmpExSettings>(c, wire::MSG_RTMP_CTRL_EX, Bytes(read));
    EXPECT_EQ(std::string(back.szUrl, static_cast<size_t>(back.iUrlLength)), strLong);
    EXPECT_EQ(ReadRecord<RtmpSettings>(c, wire::MSG_RTMP_GET_EX).astEntry[0].byEnable, 0);
}

TEST_F(SettingsTest, RefusedWritesAnswerTheirCodeAndChangeNothing)
{
    StartHost(Options(1, {"QRA"}));
    CWireClient c;
    ConnectLogin(c, 1);
    const StreamSettings main0 = ReadStream(c, 0);

    auto stream = [&](auto fn) {
        StreamConfigRequest r{};
        r.iOperation = WIRE_OP_WRITE;
        r.stSettings = main0;
        fn(r);
        return Bytes(r);
    };
    auto audio = [&](auto fn) {
        AudioSettings a = ReadRecord<AudioSettings>(c, wire::MSG_CONFIG_AUDIO, Bytes(AudioSettings{}));
        a.iOperation = WIRE_OP_WRITE;
        fn(a);
        return Bytes(a);
    };
    auto time = [](int32_t iItem, auto fn) {
        TimeSettings t = TimeItem(iItem, WIRE_OP_WRITE);
        fn(t);
        return Bytes(t);
    };
    DeviceName longName{1, {}};
    std::memset(longName.szName, 'n', 40);
    struct Case {
        const char* pszWhat;
        uint16_t uType;
        std::vector<uint8_t> vecPayload;
        int32_t iExpected;
    };
    const std::vector<Case> cases = {
        {"stream operation 2", wire::MSG_CONFIG_STREAM, stream([](auto& r) { r.iOperation = 2; }), wire::RESULT_BAD_REQUEST},
        {"stream 5", wire::MSG_CONFIG_STREAM, stream([](auto& r) { r.stSettings.iStream = 5; }), wire::RESULT_BAD_REQUEST},
        {"4K main on QRA", wire::MSG_CONFIG_STREAM, stream([](auto& r) { r.stSettings.iResolution = 4; }), wire::RESULT_BAD_REQUEST},
        {"frame rate 2", wire::MSG_CONFIG_STREAM, stream([](auto& r) { r.stSettings.iFrameRate = 2; }), wire::RESULT_BAD_REQUEST},
        {"H.266", wire::MSG_CONFIG_STREAM, stream([](auto& r) { r.stSettings.iCodingType = 3; }), wire::RESULT_BAD_REQUEST},
        {"negative bit rate", wire::MSG_CONFIG_STREAM, stream([](auto& r) { r.stSettings.iMaxBitrate = -5; }), wire::RESULT_BAD_REQUEST},
        {"sample rate 7", wire::MSG_CONFIG_AUDIO, audio([](auto& a) { a.iSampleRate = 7; }), wire::RESULT_BAD_REQUEST},
        {"volume 101", wire::MSG_CONFIG_AUDIO, audio([](auto& a) { a.iVolume = 101; }), wire::RESULT_BAD_REQUEST},
        {"audio encoding 4", wire::MSG_CONFIG_AUDIO, audio([](auto& a) { a.iEncoding = 4; }), wire::RESULT_BAD_REQUEST},
        {"time item 3", wire::MSG_CONFIG_TIME, time(3, [](auto&) {}), wire::RESULT_BAD_REQUEST},
        {"date format 6", wire::MSG_CONFIG_TIME, time(2, [](auto& t) { t.iDateFormat = 6; }), wire::RESULT_BAD_REQUEST},
        {"zone +15:00", wire::MSG_CONFIG_TIME, time(4, [](auto& t) { t.iTimeZone = 900; }), wire::RESULT_BAD_REQUEST},
        {"31 June", wire::MSG_CONFIG_TIME, time(1, [](auto& t) { t.iDateBcd = 0x230631; }), wire::RESULT_BAD_REQUEST},
        {"empty name", wire::MSG_SET_CAMERA_NAME, Bytes(DeviceName{1, {}}), wire::RESULT_BAD_REQUEST},
        {"40-byte name", wire::MSG_SET_CAMERA_NAME, Bytes(longName), wire::RESULT_BAD_REQUEST},
        {"port kind 2", wire::MSG_CONFIG_PORT, Bytes(PortSettings{2, 0, 4000}), wire::RESULT_BAD_REQUEST},
        {"login port 80", wire::MSG_CONFIG_PORT, Bytes(PortSettings{1, 0, 80}), wire::RESULT_BAD_REQUEST},
        {"stream port 0", wire::MSG_CONFIG_PORT, Bytes(PortSettings{0, 0, 0}), wire::RESULT_BAD_REQUEST},
        {"RTMP target 5", wire::MSG_RTMP_CTRL_EX, Bytes(RtmpExSettings{0, 5, 1, 0, 0, {}}), wire::RESULT_BAD_REQUEST},
        {"RTMP URL 2000", wire::MSG_RTMP_CTRL_EX, Bytes(RtmpExSettings{1, 1, 1, 1, 2000, {}}), wire::RESULT_BAD_REQUEST},
        {"RTMP stream 0", wire::MSG_RTMP_SET, Bytes(RtmpSettings{}), wire::RESULT_BAD_REQUEST},
        {"PTZ transport UDP+1", wire::MSG_CONFIG_PTZ_TRANS, Bytes(PtzTransSettings{1, 0, 1, 2, 0, 0, 80}), wire::RESULT_BAD_REQUEST},
        {"interface 3", wire::MSG_GET_IP_INFO, {3, 0, 0, 0}, wire::RESULT_BAD_REQUEST},
        {"hours of 13/2024", wire::MSG_RECORD_HOURS, {0x8C, 0x14, 0x35, 0x01}, wire::RESULT_BAD_REQUEST},
        {"record flag 2", wire::MSG_SD_SET_RECORD_FLAG, {2}, wire::RESULT_BAD_REQUEST},
        {"clear while recording", wire::MSG_SD_CLEAR, {}, wire::RESULT_BUSY},
        {"static 10.0.0.5", wire::MSG_SET_NETWORK, [] {
             NetworkSettings n{};
             n.iKind = WIRE_NET_KIND_STATIC;
             wire::WriteText(n.stAddress.szIp, "10.0.0.5");
             wire::WriteText(n.stAddress.szMask, "255.0.0.0");
             wire::WriteText(n.stAddress.szGateway, "10.0.0.1");
             return Bytes(n);
         }(), wire::RESULT_REFUSED},
        {"static with a bad mask", wire::MSG_SET_NETWORK, [] {
             NetworkSettings n{};
             n.iKind = WIRE_NET_KIND_STATIC;
             wire::WriteText(n.stAddress.szIp, "127.0.0.9");
             wire::WriteText(n.stAddress.szMask, "255.0.0.01");
             wire::WriteText(n.stAddress.szGateway, "127.0.0.1");
             return Bytes(n);
         }(), wire::RESULT_BAD_REQUEST},
        {"network kind 3", wire::MSG_SET_NETWORK, [] {
             NetworkSettings n{};
             n.iKind = 3;
             return Bytes(n);
         }(), wire::RESULT_BAD_REQUEST},
    };
    const CCameraStatus before = Status(1);
    for (const Case& k : cases) {
        EXPECT_EQ(c.Request(k.uType, k.vecPayload), k.iExpected) << k.pszWhat;
    }
    const StreamSettings after = ReadStream(c, 0);
    EXPECT_EQ(std::memcmp(&after, &main0, sizeof(after)), 0);
    EXPECT_EQ(ReadText(c, wire::MSG_GET_CAMERA_NAME), before.strName);
    EXPECT_EQ(Status(1).strIp, before.strIp);
    EXPECT_EQ(Status(1).uPort, before.uPort);
    EXPECT_EQ(c.Request(wire::MSG_KEEPALIVE, {}), 0);
}

TEST_F(SettingsTest, CapabilityDocumentFollowsLanguageAndVariant)
{
    StartHost(Options(1, {"QRW"}));
    CWireClient c;
    ConnectLogin(c, 1);
    auto capability = [&](int32_t iLanguage, std::string& strXml) {
        CapabilityRequest req{iLanguage, {0, 0}};
        std::vector<uint8_t> vec;
        const int32_t r = c.Request(wire::MSG_GET_CAPABILITY, Bytes(req), &vec);
        if (r == 0) {
            EXPECT_EQ(wire::DecodeText(vec.data(), vec.size(), wire::kMaxCapabilityBytes, strXml), wire::WIRE_OK);
        }
        return r;
    };
    std::string strEn, strZh;
    ASSERT_EQ(capability(0, strEn), 0);
    ASSERT_EQ(capability(1, strZh), 0);
    EXPECT_NE(strEn.find("<Name>Main Stream</Name>"), std::string::npos);
    EXPECT_NE(strZh.find("<Name>主码流</Name>"), std::string::npos);
    EXPECT_NE(strEn.find("<ChannelNum>4</ChannelNum>"), std::string::npos);
    EXPECT_NE(strEn.find("4K(3840*2160)"), std::string::npos);

    EXPECT_EQ(Host().Execute("capability 1 none"), "OK");
    EXPECT_EQ(capability(0, strEn), wire::RESULT_NOT_SUPPORTED);
    EXPECT_EQ(Host().Execute("capability 1 channelnum-11"), "OK");
    ASSERT_EQ(capability(0, strEn), 0);
    EXPECT_NE(strEn.find("<ChannelNum>11</ChannelNum>"), std::string::npos);
}

TEST_F(SettingsTest, RecordingIndexFollowsTheCalendarAndTheCard)
{
    CHostOptions opt = Options(3);
    CHostOptions::CCameraOverride noCard;
    noCard.iIndex = 2;
    noCard.iSdCard = 0;
    opt.vecCameras.push_back(noCard);
    CHostOptions::CCameraOverride configured;
    configured.iIndex = 3;
    configured.iRecordDays = 0;
    configured.vecSpans = {{Compose(CWallTime{2024, 5, 2, 9, 15, 0}), Compose(CWallTime{2024, 5, 2, 9, 20, 0})}};
    opt.vecCameras.push_back(configured);
    StartHost(opt);
    // Camera 1 gets a calendar of its own: recording stopped, then two spans with gaps.
    EXPECT_EQ(Host().Execute("set 1 recording 0"), "OK");
    EXPECT_EQ(Host().Execute("record 1 clear"), "OK");
    EXPECT_EQ(Host().Execute("record 1 add 2024-05-02T09:15 2024-05-02T09:20"), "OK");
    EXPECT_EQ(Host().Execute("record 1 add 2024-05-06T23:59:00 2024-05-07T00:01:00"), "OK");
    EXPECT_EQ(Host().Execute("record 1 add 2024-05-07T00:01 2024-05-07T00:00"), "ERR record CAM clear | days N | add "
                                                                                 "YYYY-MM-DDTHH:MM[:SS] "
                                                                                 "YYYY-MM-DDTHH:MM[:SS]");

    CWireClient configuredLogin;
    ConnectLogin(configuredLogin, 3, 5);
    wire::RecordDays configuredDays;
    ASSERT_EQ(configuredLogin.Call(wire::MSG_RECORD_DAYS, wire::RecordDaysRequest{365}, configuredDays), 0);
    ASSERT_GE(configuredDays.vecDays.size(), 1u);
    EXPECT_EQ(configuredDays.vecDays.front(), 20240502);  // then today's recording

    CWireClient c;
    ConnectLogin(c, 1, 5);
    wire::RecordDays days;
    ASSERT_EQ(c.Call(wire::MSG_RECORD_DAYS, wire::RecordDaysRequest{365}, days), 0);
    EXPECT_EQ(days.vecDays, (std::vector<int32_t>{20240502, 20240506, 20240507}));
    wire::RecordDays one;
    ASSERT_EQ(c.Call(wire::MSG_RECORD_DAYS, wire::RecordDaysRequest{1}, one), 0);
    EXPECT_EQ(one.vecDays, (std::vector<int32_t>{20240507}));

    wire::RecordHours hours;
    std::vector<uint8_t> vecDay;
    wire::EncodeI32(20240502, vecDay);
    std::vector<uint8_t> vec;
    ASSERT_EQ(c.Request(wire::MSG_RECORD_HOURS, vecDay, &vec), 0);
    ASSERT_EQ(wire::DecodePayload(vec.data(), vec.size(), hours), wire::WIRE_OK);
    for (size_t h = 0; h < 24; ++h) {
        EXPECT_EQ(hours.abyFlags[h] != 0, h == 9) << h;
    }
    wire::RecordMinutes minutes;
    ASSERT_EQ(c.Call(wire::MSG_RECORD_MINUTES, wire::RecordMinutesRequest{20240502, 9}, minutes), 0);
    for (size_t m = 0; m < 60; ++m) {
        EXPECT_EQ(minutes.abyFlags[m] != 0, m >= 15 && m < 20) << m;
    }
    wire::RecordTime range;
    ASSERT_EQ(c.Request(wire::MSG_RECORD_TIME, {}, &vec), 0);
    ASSERT_EQ(wire::DecodePayload(vec.data(), vec.size(), range), wire::WIRE_OK);
    EXPECT_EQ(range.llFirst, Compose(CWallTime{2024, 5, 2, 9, 15, 0}));
    EXPECT_EQ(range.llLast, Compose(CWallTime{2024, 5, 7, 0, 0, 59}));

    // Cleared while not recording: nothing left, first < 1.
    ASSERT_EQ(c.Request(wire::MSG_SD_CLEAR, {}), 0);
    ASSERT_EQ(c.Request(wire::MSG_RECORD_TIME, {}, &vec), 0);
    ASSERT_EQ(wire::DecodePayload(vec.data(), vec.size(), range), wire::WIRE_OK);
    EXPECT_LT(range.llFirst, 1);
    const SdCardInfo info = ReadRecord<SdCardInfo>(c, wire::MSG_SD_CARD_INFO);
    EXPECT_GT(info.iCapacityMb, 0);
    EXPECT_EQ(info.iUsedMb, 0);

    CWireClient noSd;
    ConnectLogin(noSd, 2, 5);
    EXPECT_EQ(noSd.Call(wire::MSG_RECORD_DAYS, wire::RecordDaysRequest{365}, days), wire::RESULT_NO_SD_CARD);
    EXPECT_EQ(noSd.Request(wire::MSG_SD_SET_RECORD_FLAG, {1}), wire::RESULT_NO_SD_CARD);
    EXPECT_EQ(ReadRecord<SdRecordStatus>(noSd, wire::MSG_SD_RECORD_STATUS).byCard, 0);
    EXPECT_EQ(ReadRecord<SdCardFlags>(noSd, wire::MSG_GET_SD_FLAGS).byHasCard, 0);
}

TEST_F(SettingsTest, RecordingSwitchAndTheFullCardState)
{
    StartHost(Options(1));
    CWireClient c;
    ConnectLogin(c, 1);
    EXPECT_EQ(ReadRecord<SdRecordStatus>(c, wire::MSG_SD_RECORD_STATUS).byRecording, 1);
    ASSERT_EQ(c.Request(wire::MSG_SD_SET_RECORD_FLAG, {0}), 0);
    EXPECT_EQ(ReadRecord<SdRecordStatus>(c, wire::MSG_SD_RECORD_STATUS).byRecording, 0);
    EXPECT_EQ(ReadRecord<SdCardFlags>(c, wire::MSG_GET_SD_FLAGS).byRecording, 0);
    ASSERT_EQ(c.Request(wire::MSG_SD_SET_RECORD_FLAG, {1}), 0);
    // A full card stops recording: the third state.
    EXPECT_EQ(Host().Execute("set 1 sd-capacity 1"), "OK");
    EXPECT_EQ(ReadRecord<SdRecordStatus>(c, wire::MSG_SD_RECORD_STATUS).byRecording, 2);
    EXPECT_EQ(c.Request(wire::MSG_SD_CLEAR, {}), 0);
}

}  // namespace
}  // namespace simtest
