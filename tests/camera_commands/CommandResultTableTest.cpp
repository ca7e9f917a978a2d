// Every command's result codes in one table: success, the library's refusal, no login, a login the
// library no longer confirms; the time-out and login id the library receives; refused arguments.
#include "CommandFixture.h"

#include <functional>

namespace {

using RunFn = std::function<int(CameraSession&)>;

// Marks a row whose last call argument is not compared with a fixed time-out.
constexpr int kNoTimeout = -1;
// Its value 0 is also the success code. Such a row therefore expects the command to succeed, and
// to send its call once, even when the library no longer confirms the login.
constexpr int kCallGoesOut = 0;   // a command that does not ask the library whether the login lives

// One row per command. The same library call name may appear in several rows, for example the
// three streaming rows and the five tracking-control rows.
struct SCommandCase {
    const char* m_pszName;
    const char* m_pszCall;    // the library call that carries the command
    RunFn m_fnRun;
    int m_iLibFail;           // the library answered <= 0
    int m_iNoLogin;           // no login id
    int m_iDead;              // a login id the library no longer confirms
    int m_iTimeout;           // last integer argument of the call, or kNoTimeout
};

// Builds a playback time on one fixed year, month and day, so only the hour, minute and second
// vary between cases.
PlaybackTime _time(int h, int m, int s)
{
    return PlaybackTime{2024, 3, 15, h, m, s};
}

std::vector<SCommandCase> _cases()
{
    std::vector<SCommandCase> v;
    // The arguments follow the field order of SCommandCase: name, call, runner, then the expected
    // codes for refusal, no login, dead login and the time-out.
    auto add = [&](const char* pszName, const char* pszCall, RunFn fn, int iFail, int iNoLogin, int iDead, int iTimeout) {
        v.push_back(SCommandCase{pszName, pszCall, std::move(fn), iFail, iNoLogin, iDead, iTimeout});
    };
    // SD card and record index.
    add("GetSDCardRecordStatus", "SDK_GetSDCardRecordStatus",
        [](CameraSession& s) { SdRecordStatus r{}; return s.GetSDCardRecordStatus(r); }, 2, 1, kCallGoesOut, 3000);
    // Unlike most rows, this command reports a missing login as -1 rather than 1.
    add("setSDRecordFlag", "SDK_SetSDCardRecordFlag", [](CameraSession& s) { return s.setSDRecordFlag(1); }, 2, -1,
        kCallGoesOut, kNoTimeout);
    add("ClearSDCard", "SDK_SetSDCard_ClearData", [](CameraSession& s) { return s.ClearSDCard(); }, 2, 1, kCallGoesOut,
        kNoTimeout);
    add("GetSDCardInfo", "SDK_GetCameraSDCardInfo", [](CameraSession& s) { SdCardInfo r{}; return s.GetSDCardInfo(r); },
        2, 1, kCallGoesOut, 3000);
    add("GetRecordDays", "SDK_GetRecordDays",
        [](CameraSession& s) { int n = 0; int a[365]; return s.GetRecordDays(n, a, 365); }, 2, 1, kCallGoesOut, 3000);
    // GetRecordTime passes its own third argument through as the time-out. The 500 and 3000 rows
    // check both values, and a time-out of 0 is refused further down with 11.
    add("GetRecordTime(500)", "SDK_GetRecordTime",
        [](CameraSession& s) { int a = 0, b = 0; return s.GetRecordTime(a, b, 500); }, 2, 1, kCallGoesOut, 500);
    add("GetRecordTime(3000)", "SDK_GetRecordTime",
        [](CameraSession& s) { int a = 0, b = 0; return s.GetRecordTime(a, b, 3000); }, 2, 1, kCallGoesOut, 3000);
    // The record-hour, record-minute and playback commands use negative codes: -2 when the library
    // refuses and -1 without a login.
    add("GetRecordHours", "SDK_GetRecordHours",
        [](CameraSession& s) { unsigned char h[24]; return s.GetRecordHours(20240315, h); }, -2, -1, kCallGoesOut, 3000);
    add("GetRecordMinutes", "SDK_GetRecordMinutes",
        [](CameraSession& s) { unsigned char m[60]; return s.GetRecordMinutes(20240315, 7, m); }, -2, -1, kCallGoesOut,
        3000);
    // Playback.
    add("StartPlayBack", "SDK_StartPlayback",
        [](CameraSession& s) { return s.StartPlayBack(_time(0, 0, 0), _time(23, 59, 59)); }, -2, -1, kCallGoesOut,
        kNoTimeout);
    // Pausing is the only playback command that checks whether the login still lives. It answers
    // -2 for a dead login and -3 for a refusal.
    add("SetPausePlayback", "SDK_PausePlayback", [](CameraSession& s) { return s.SetPausePlayback(1); }, -3, -1, -2,
        kNoTimeout);
    add("SDK_SetPlaybackSpeed", "SDK_SetPlaybackSpeed", [](CameraSession& s) { return s.SDK_SetPlaybackSpeed(4); }, -2,
        -1, kCallGoesOut, kNoTimeout);
    add("SeekPlayback", "SDK_SeekPlayback", [](CameraSession& s) { return s.SeekPlayback(_time(7, 30, 0)); }, -2, -1,
        kCallGoesOut, kNoTimeout);
    // Encoder, audio, ports, network.
    add("getStreamingSettings", "SDK_ConfigSteaming",
        [](CameraSession& s) { StreamSettings r{}; r.iStream = 1; return s.getStreamingSettings(r); }, 2, 1, 1, 100);
    // The reading form of the streaming command above checks liveness and returns 1 for a dead
    // login. Both setters send their call regardless.
    add("setStreamingSettings", "SDK_ConfigSteaming",
        [](CameraSession& s) { StreamSettings r{}; r.iStream = 1; return s.setStreamingSettings(r); }, 2, 1,
        kCallGoesOut, 100);
    // iStream stays 0 here, which the argument table shows is inside the accepted range that ends
    // at 9.
    add("setStreamingSettings_const", "SDK_ConfigSteaming",
        [](CameraSession& s) { StreamSettings r{}; return s.setStreamingSettings_const(r); }, 2, 1, kCallGoesOut, 100);
    add("ctrl_audio_settings", "SDK_ConfigAudio",
        [](CameraSession& s) { AudioSettings r{}; r.iOperation = 1; return s.ctrl_audio_settings(r); }, 2, 1, 1, 3000);
    // The port read uses a 1000 time-out, while the port write below uses 3000. Kind 2 in the
    // first field is refused in the argument table.
    add("getNetworkPort", "SDK_ConfigPort",
        [](CameraSession& s) { PortSettings r{1, 1, 0}; return s.getNetworkPort(r); }, 2, 1, kCallGoesOut, 1000);
    add("setNetworkPort", "SDK_ConfigPort",
        [](CameraSession& s) { return s.setNetworkPort(PortSettings{0, 0, 554}); }, 2, 1, kCallGoesOut, 3000);
    // Only a kind of DHCP or static passes. Kinds 0 and 3 are refused with 2, while a library
    // refusal gives 3.
    add("setNetwork", "SDK_SetNetwork",
        [](CameraSession& s) { NetworkSettings r{}; r.iKind = WIRE_NET_KIND_DHCP; return s.setNetwork(r); }, 3, 1,
        kCallGoesOut, kNoTimeout);
    // Clock, name, password, reboot.
    add("ctrlCfgTime_fmt", "SDK_ConfigTime",
        [](CameraSession& s) { TimeSettings r{}; r.iItem = WIRE_TIME_ITEM_NTP; return s.ctrlCfgTime_fmt(r); }, 2, 1, 1,
        3000);
    // Reading and writing the name go to different library calls, and their refusal codes differ:
    // 3 for the read, 4 for the write.
    add("ctrlDeviceName read", "SDK_GetCameraName",
        [](CameraSession& s) { DeviceName r{}; return s.ctrlDeviceName(r); }, 3, 1, 1, kNoTimeout);
    add("ctrlDeviceName write", "SDK_SetCameraName",
        [](CameraSession& s) { DeviceName r{1, "Room 101"}; return s.ctrlDeviceName(r); }, 4, 1, 1, kNoTimeout);
    add("getCameraName", "SDK_GetCameraName",
        [](CameraSession& s) { std::string str; return s.getCameraName(str); }, 2, 1, kCallGoesOut, kNoTimeout);
    add("ModifyPassword", "SDK_SetCameraPassword", [](CameraSession& s) { return s.ModifyPassword("old1", "new22"); },
        2, 1, kCallGoesOut, 5000);
    // Reboot and the factory reset return 0 on a library refusal, the same value as on success, so
    // their result alone does not tell the two apart.
    add("Reboot", "SDK_RebootCamera", [](CameraSession& s) { return s.Reboot(); }, 0, 1, kCallGoesOut, kNoTimeout);
    add("LoadFactorySetting", "SDK_CameraLoadFactorySetting", [](CameraSession& s) { return s.LoadFactorySetting(); }, 0,
        1, kCallGoesOut, kNoTimeout);
    // RTMP.
    add("GetRtmpSettings", "SDK_RtmpSettingsGet", [](CameraSession& s) { RtmpSettings r{}; return s.GetRtmpSettings(r); },
        2, 1, kCallGoesOut, 3000);
    // The plain RTMP setter reports a missing login as -1, while its _Ex form reports it as 1.
    add("SetRtmpSettings", "SDK_RtmpSettingsSet", [](CameraSession& s) { return s.SetRtmpSettings(RtmpSettings{}); }, 2,
        -1, kCallGoesOut, kNoTimeout);
    add("GetRtmpSettings_Ex", "SDK_RtmpSettingsGet_Ex",
        [](CameraSession& s) { RtmpSettings r{}; return s.GetRtmpSettings_Ex(r); }, 2, 1, kCallGoesOut, 3000);
    add("SetRtmpSettings_Ex", "SDK_RtmpSettingsSet_Ex",
        [](CameraSession& s) { return s.SetRtmpSettings_Ex(RtmpSettings{}); }, 2, 1, kCallGoesOut, kNoTimeout);
    add("CtrlRtmpEx", "SDK_CtrlRtmpEx",
        [](CameraSession& s) { RtmpExSettings r{}; r.iTarget = 3; return s.CtrlRtmpEx(r); }, 2, 1, kCallGoesOut, 500);
    // PTZ.
    add("ctrl_ptz_net_trans_settings", "SDK_ConfigPtzNetTransSettings",
        [](CameraSession& s) { PtzTransSettings r{}; return s.ctrl_ptz_net_trans_settings(r); }, 2, 1, 1, 3000);
    add("callPtzControl", "SDK_PTZControlEx", [](CameraSession& s) { return s.callPtzControl(2, 40, 0, 0); }, 2, 1,
        kCallGoesOut, kNoTimeout);
    add("callPtzPresetControl", "SDK_PTZPresetEx", [](CameraSession& s) { return s.callPtzPresetControl(2, 95, 0); }, 2,
        1, kCallGoesOut, kNoTimeout);
    // Firmware.
    add("UpgradeImage", "SDK_UpgradeImage", [](CameraSession& s) { return s.UpgradeImage("/tmp/fw/cam.img"); }, 2, 1,
        kCallGoesOut, kNoTimeout);
    // Tracking control.
    add("etcStart", "SDK_EtcParamControl", [](CameraSession& s) { return s.etcStart(); }, 2, 1, kCallGoesOut, 3000);
    // These five rows share SDK_EtcParamControl. Each row gets a fresh session with cleared calls,
    // so OnlyCall still sees exactly one call per row.
    add("etcGetInfo", "SDK_EtcParamControl",
        [](CameraSession& s) { EtcParamResponse r{}; return s.etcGetInfo(r); }, 2, 1, kCallGoesOut, 3000);
    // A first length of 248 is accepted here, and 249 is refused in the argument table, so 248 is
    // the upper edge.
    add("etcSet", "SDK_EtcParamControl",
        [](CameraSession& s) { EtcParamRequest r{}; r.iFirstLength = 248; r.iSecondLength = 24; return s.etcSet(&r); }, 2,
        1, kCallGoesOut, 3000);
    add("etcComplete", "SDK_EtcParamControl", [](CameraSession& s) { return s.etcComplete(); }, 2, 1, kCallGoesOut, 3000);
    // This command reports both a missing login and a dead login as 12, and it is the only one
    // here with a 2000 time-out.
    add("etcOtherCtrl", "SDK_EtcParamControl",
        [](CameraSession& s) {
            EtcParamRequest r{};
            r.iFirstLength = 4;
            const unsigned char msg[] = {4, 0x16, 3, 0};
            std::memcpy(r.abyFirst, msg, sizeof(msg));
            EtcParamResponse a{};
            return s.etcOtherCtrl(&r, &a);
        },
        2, 12, 12, 2000);
    // A 24-byte overlay lies inside the lengths accepted at the end of the file: 0 with no bytes,
    // and 240. Lengths of 13 and 252 are refused.
    add("etcSetOsdInfo", "SDK_SetEtcOsdInfo",
        [](CameraSession& s) { const unsigned char e[24] = {1, 1, 2, 3}; return s.etcSetOsdInfo(e, 24); }, 2, 1,
        kCallGoesOut, kNoTimeout);
    return v;
}

// An empty subclass that only gives the fixture's tests their suite name.
class CommandResultTable : public CommandFixture {};

// No result is scripted for the command's call, so each row must reach 0 with whatever the fake
// answers by default and send exactly one call.
TEST_F(CommandResultTable, SuccessPassesTheLoginIdAndTheFixedTimeout)
{
    for (const SCommandCase& c : _cases()) {
        SCOPED_TRACE(c.m_pszName);
        auto pSession = MakeSession(true);
        EXPECT_EQ(c.m_fnRun(*pSession), 0);
        const SCameraCall call = OnlyCall(c.m_pszCall);
        // An ASSERT failure returns from the whole test body, so later rows are skipped once one
        // call carries no arguments.
        ASSERT_FALSE(call.m_vecArgs.empty());
        // The first argument must be the logged-in id and the last the fixed time-out. For
        // example, GetRecordTime(a, b, 500) must end its argument list with 500.
        EXPECT_EQ(call.m_vecArgs.front(), kLoginId);
        if (c.m_iTimeout != kNoTimeout) {
            EXPECT_EQ(call.m_vecArgs.back(), c.m_iTimeout);
        }
    }
}

// The three refusal answers are 0, -1 and the library's time-out code. All three must map to the
// same step code, with exactly one call, so a time-out is not retried.
TEST_F(CommandResultTable, LibraryRefusalGivesTheCommandsStepCode)
{
    for (const SCommandCase& c : _cases()) {
        for (int iAnswer : {0, -1, SDK_ERR_TIMEOUT}) {
            SCOPED_TRACE(std::string(c.m_pszName) + " answer " + std::to_string(iAnswer));
            auto pSession = MakeSession(true);
            m_lib.SetResult(c.m_pszCall, iAnswer);
            EXPECT_EQ(c.m_fnRun(*pSession), c.m_iLibFail);
            EXPECT_EQ(m_lib.CountCalls(c.m_pszCall), 1);
            // Resetting to 1 matters because the scripted answer outlives this session. Later rows
            // that share the call name, such as the streaming and tracking rows, would otherwise
            // start out refused.
            m_lib.SetResult(c.m_pszCall, 1);
        }
    }
}

// MakeSession(false) still clears the recorded calls, so any SDK_LoginCamera counted here could
// only come from the command itself.
TEST_F(CommandResultTable, WithoutLoginTheLibraryIsNotAsked)
{
    for (const SCommandCase& c : _cases()) {
        SCOPED_TRACE(c.m_pszName);
        auto pSession = MakeSession(false);
        EXPECT_EQ(c.m_fnRun(*pSession), c.m_iNoLogin);
        EXPECT_EQ(m_lib.CountCalls(c.m_pszCall), 0);
        EXPECT_EQ(m_lib.CountCalls("SDK_LoginCamera"), 0) << "a command never logs in";
    }
}

// For rows expecting kCallGoesOut, the command returns 0 and its call is sent once. For every
// other row, the dead-login code comes back and the command's call is never sent.
TEST_F(CommandResultTable, ALoginTheLibraryNoLongerConfirms)
{
    for (const SCommandCase& c : _cases()) {
        SCOPED_TRACE(c.m_pszName);
        auto pSession = MakeSession(true);
        // 0 and negative answers both mean "not logged in".
        for (int iAnswer : {0, -6}) {
            m_lib.SetResult("SDK_IsCameraLogined", iAnswer);
            // Calls are cleared on each answer so the count covers only this one run of the
            // command.
            m_lib.ClearCalls();
            EXPECT_EQ(c.m_fnRun(*pSession), c.m_iDead) << "alive answer " << iAnswer;
            EXPECT_EQ(m_lib.CountCalls(c.m_pszCall), c.m_iDead == kCallGoesOut ? 1 : 0);
        }
        // Restores a confirming answer before the next row builds its session.
        m_lib.SetResult("SDK_IsCameraLogined", 1);
    }
}

// ---- arguments refused before the library is asked ----

struct SArgCase {
    const char* m_pszName;
    const char* m_pszCall;
    RunFn m_fnRun;
    int m_iExpected;
};

// Within one command, 11 marks the first checked argument and 12 a later one, as the pairs below
// show (day 11 and hour 12, port kind 11 and port 12). Network kind and name operation give 2
// instead.
std::vector<SArgCase> _arg_cases()
{
    std::vector<SArgCase> v;
    auto add = [&](const char* pszName, const char* pszCall, RunFn fn, int iExpected) {
        v.push_back(SArgCase{pszName, pszCall, std::move(fn), iExpected});
    };
    // Flag 1 is accepted in the main table, and 2 is refused.
    add("flag 2", "SDK_SetSDCardRecordFlag", [](CameraSession& s) { return s.setSDRecordFlag(2); }, 11);
    // A null day array is refused even though a count is given.
    add("days null", "SDK_GetRecordDays", [](CameraSession& s) { int n = 5; return s.GetRecordDays(n, nullptr, 365); }, 11);
    add("days no room", "SDK_GetRecordDays", [](CameraSession& s) { int n = 0, a[1]; return s.GetRecordDays(n, a, 0); },
        11);
    add("time-out 0", "SDK_GetRecordTime", [](CameraSession& s) { int a, b; return s.GetRecordTime(a, b, 0); }, 11);
    // The day must be an eight-digit value. Seven digits, a negative value and nine digits are all
    // refused.
    add("hours day 7 digits", "SDK_GetRecordHours",
        [](CameraSession& s) { unsigned char h[24]; return s.GetRecordHours(2024031, h); }, 11);
    add("hours day negative", "SDK_GetRecordHours",
        [](CameraSession& s) { unsigned char h[24]; return s.GetRecordHours(-20240315, h); }, 11);
    add("minutes day", "SDK_GetRecordMinutes",
        [](CameraSession& s) { unsigned char m[60]; return s.GetRecordMinutes(100000000, 3, m); }, 11);
    // Hours outside 0 to 23 are refused with 12. The edges 0 and 23 are accepted at the end of the
    // file.
    add("minutes hour -1", "SDK_GetRecordMinutes",
        [](CameraSession& s) { unsigned char m[60]; return s.GetRecordMinutes(20240315, -1, m); }, 12);
    add("minutes hour 24", "SDK_GetRecordMinutes",
        [](CameraSession& s) { unsigned char m[60]; return s.GetRecordMinutes(20240315, 24, m); }, 12);
    // Streams outside 0 to 9 are refused, and the const form checks the same range.
    add("stream 10", "SDK_ConfigSteaming",
        [](CameraSession& s) { StreamSettings r{}; r.iStream = 10; return s.getStreamingSettings(r); }, 11);
    add("set stream -1", "SDK_ConfigSteaming",
        [](CameraSession& s) { StreamSettings r{}; r.iStream = -1; return s.setStreamingSettings(r); }, 11);
    add("const stream 10", "SDK_ConfigSteaming",
        [](CameraSession& s) { StreamSettings r{}; r.iStream = 10; return s.setStreamingSettings_const(r); }, 11);
    add("audio op 2", "SDK_ConfigAudio",
        [](CameraSession& s) { AudioSettings r{}; r.iOperation = 2; return s.ctrl_audio_settings(r); }, 11);
    add("port kind 2", "SDK_ConfigPort", [](CameraSession& s) { PortSettings r{2, 1, 0}; return s.getNetworkPort(r); },
        11);
    add("set port kind -1", "SDK_ConfigPort", [](CameraSession& s) { return s.setNetworkPort(PortSettings{-1, 0, 554}); },
        11);
    // Ports outside 1 to 65535 are refused with 12. The edge 65535 is accepted at the end of the
    // file.
    add("set port 0", "SDK_ConfigPort", [](CameraSession& s) { return s.setNetworkPort(PortSettings{1, 0, 0}); }, 12);
    add("set port 65536", "SDK_ConfigPort", [](CameraSession& s) { return s.setNetworkPort(PortSettings{1, 0, 65536}); },
        12);
    add("network kind 0", "SDK_SetNetwork",
        [](CameraSession& s) { NetworkSettings r{}; return s.setNetwork(r); }, 2);
    add("network kind 3", "SDK_SetNetwork",
        [](CameraSession& s) { NetworkSettings r{}; r.iKind = 3; return s.setNetwork(r); }, 2);
    add("static gateway without NUL", "SDK_SetNetwork",
        [](CameraSession& s) {
            NetworkSettings r{};
            r.iKind = WIRE_NET_KIND_STATIC;
            // Copies the address with its terminating NUL, so only the gateway, filled without one
            // below, can cause the refusal.
            std::memcpy(r.stAddress.szIp, "192.168.1.10", 13);
            std::memset(r.stAddress.szGateway, '1', sizeof(r.stAddress.szGateway));
            return s.setNetwork(r);
        },
        11);
    add("time item 3", "SDK_ConfigTime",
        [](CameraSession& s) { TimeSettings r{}; r.iItem = 3; return s.ctrlCfgTime_fmt(r); }, 11);
    add("time op 5", "SDK_ConfigTime",
        [](CameraSession& s) { TimeSettings r{}; r.iItem = 1; r.iOperation = 5; return s.ctrlCfgTime_fmt(r); }, 11);
    add("NTP server 32 bytes", "SDK_ConfigTime",
        [](CameraSession& s) {
            TimeSettings r{};
            r.iItem = WIRE_TIME_ITEM_NTP;
            r.iOperation = WIRE_OP_WRITE;
            // Filling the whole NTP field leaves no terminator, which the command refuses with 12
            // for a write.
            std::memset(r.szNtpServer, 'n', sizeof(r.szNtpServer));
            return s.ctrlCfgTime_fmt(r);
        },
        12);
    add("name op 2", "SDK_SetCameraName", [](CameraSession& s) { DeviceName r{2, "x"}; return s.ctrlDeviceName(r); }, 2);
    add("name of 40 bytes", "SDK_SetCameraName",
        [](CameraSession& s) {
            // A 40-byte name is refused, and 39 bytes is accepted at the end of the file.
            DeviceName r{1, {}};
            std::memset(r.szName, 'a', 40);
            return s.ctrlDeviceName(r);
        },
        11);
    add("password null", "SDK_SetCameraPassword", [](CameraSession& s) { return s.ModifyPassword(nullptr, "x"); }, 11);
    add("new password null", "SDK_SetCameraPassword",
        [](CameraSession& s) { return s.ModifyPassword("x", static_cast<const char*>(nullptr)); }, 11);
    // A 17-character new password is refused, and 16 characters on both sides is accepted at the
    // end of the file.
    add("password 17 bytes", "SDK_SetCameraPassword",
        [](CameraSession& s) { return s.ModifyPassword("old", "12345678901234567"); }, 12);
    // The URL length is checked in every entry, not only the first. Here entry 1 carries 126.
    add("RTMP URL length 126", "SDK_RtmpSettingsSet",
        [](CameraSession& s) { RtmpSettings r{}; r.astEntry[1].byUrlLength = 126; return s.SetRtmpSettings(r); }, 11);
    add("RTMP ex URL length 200", "SDK_RtmpSettingsSet_Ex",
        [](CameraSession& s) { RtmpSettings r{}; r.astEntry[0].byUrlLength = 200; return s.SetRtmpSettings_Ex(r); }, 11);
    add("RTMP ex target 5", "SDK_CtrlRtmpEx",
        [](CameraSession& s) { RtmpExSettings r{}; r.iTarget = 5; return s.CtrlRtmpEx(r); }, 11);
    add("RTMP ex op 3", "SDK_CtrlRtmpEx",
        [](CameraSession& s) { RtmpExSettings r{}; r.iOperation = 3; r.iTarget = 1; return s.CtrlRtmpEx(r); }, 11);
    // A write with a 1024-byte URL passes the target and operation checks, then fails the length
    // check with 12.
    add("RTMP ex URL 1024 bytes", "SDK_CtrlRtmpEx",
        [](CameraSession& s) {
            auto p = std::make_unique<RtmpExSettings>();
            p->iOperation = WIRE_OP_WRITE;
            p->iTarget = 3;
            p->iUrlLength = 1024;
            std::memset(p->szUrl, 'u', sizeof(p->szUrl));
            return s.CtrlRtmpEx(*p);
        },
        12);
    add("PTZ transport op 2", "SDK_ConfigPtzNetTransSettings",
        [](CameraSession& s) { PtzTransSettings r{}; r.iOperation = 2; return s.ctrl_ptz_net_trans_settings(r); }, 11);
    // The zero-initialised port makes a write fail its second check with 12.
    add("PTZ transport port 0", "SDK_ConfigPtzNetTransSettings",
        [](CameraSession& s) { PtzTransSettings r{}; r.iOperation = 1; return s.ctrl_ptz_net_trans_settings(r); }, 12);
    // PTZ commands above 14, flags above 1 and lens values above 2 are refused. The edges 14, 1
    // and 2 are accepted at the end of the file.
    add("PTZ command 15", "SDK_PTZControlEx", [](CameraSession& s) { return s.callPtzControl(15, 40, 0, 0); }, 11);
    add("PTZ flag 2", "SDK_PTZControlEx", [](CameraSession& s) { return s.callPtzControl(0, 40, 2, 0); }, 12);
    add("PTZ lens 3", "SDK_PTZControlEx", [](CameraSession& s) { return s.callPtzControl(0, 40, 0, 3); }, 12);
    // Preset numbers outside 0 to 255 are refused with 12, and command 3 is refused with 11.
    add("preset command 3", "SDK_PTZPresetEx", [](CameraSession& s) { return s.callPtzPresetControl(3, 1, 0); }, 11);
    add("preset 256", "SDK_PTZPresetEx", [](CameraSession& s) { return s.callPtzPresetControl(2, 256, 0); }, 12);
    add("preset -1", "SDK_PTZPresetEx", [](CameraSession& s) { return s.callPtzPresetControl(0, -1, 0); }, 12);
    add("etcSet null", "SDK_EtcParamControl", [](CameraSession& s) { return s.etcSet(nullptr); }, 11);
    add("etcSet first length 249", "SDK_EtcParamControl",
        [](CameraSession& s) { EtcParamRequest r{}; r.iFirstLength = 249; return s.etcSet(&r); }, 11);
    add("etcOtherCtrl null request", "SDK_EtcParamControl",
        [](CameraSession& s) { EtcParamResponse a{}; return s.etcOtherCtrl(nullptr, &a); }, 11);
    add("etcOtherCtrl null response", "SDK_EtcParamControl",
        [](CameraSession& s) { EtcParamRequest r{}; return s.etcOtherCtrl(&r, nullptr); }, 11);
    add("etcOtherCtrl length -1", "SDK_EtcParamControl",
        [](CameraSession& s) { EtcParamRequest r{}; r.iFirstLength = -1; EtcParamResponse a{}; return s.etcOtherCtrl(&r, &a); },
        11);
    // Overlay lengths of 13 and 252 are refused, as is a null pointer with length 12.
    add("overlay 13 bytes", "SDK_SetEtcOsdInfo",
        [](CameraSession& s) { const unsigned char e[13] = {}; return s.etcSetOsdInfo(e, 13); }, 11);
    add("overlay 252 bytes", "SDK_SetEtcOsdInfo",
        [](CameraSession& s) { const unsigned char e[252] = {}; return s.etcSetOsdInfo(e, 252); }, 11);
    add("overlay null bytes", "SDK_SetEtcOsdInfo", [](CameraSession& s) { return s.etcSetOsdInfo(nullptr, 12); }, 11);
    return v;
}

// A logged-in session is used so that each refusal comes from the argument check and not the login
// check. The command's library call must never be sent.
TEST_F(CommandResultTable, BadArgumentsAreRefusedWithoutAskingTheCamera)
{
    for (const SArgCase& c : _arg_cases()) {
        SCOPED_TRACE(c.m_pszName);
        auto pSession = MakeSession(true);
        EXPECT_EQ(c.m_fnRun(*pSession), c.m_iExpected);
        EXPECT_EQ(m_lib.CountCalls(c.m_pszCall), 0);
    }
}

// Each call sits on the accepted edge next to a refused value in the argument table. For example,
// stream 9 passes where 10 fails, and preset 255 passes where 256 fails.
TEST_F(CommandResultTable, EdgesOfTheArgumentRangesAreAccepted)
{
    auto pSession = MakeSession(true);
    unsigned char abyMinutes[60];
    // The smallest and largest eight-digit days are accepted, with hour 0 and hour 23.
    EXPECT_EQ(pSession->GetRecordMinutes(10000101, 0, abyMinutes), 0);
    EXPECT_EQ(pSession->GetRecordMinutes(99991231, 23, abyMinutes), 0);
    StreamSettings stream{};
    stream.iStream = 9;
    EXPECT_EQ(pSession->getStreamingSettings(stream), 0);
    EXPECT_EQ(pSession->setNetworkPort(PortSettings{1, 0, 65535}), 0);
    EXPECT_EQ(pSession->callPtzPresetControl(1, 255, 2), 0);
    // Command 14, flag 1 and lens 2 are each the largest value accepted.
    EXPECT_EQ(pSession->callPtzControl(14, 1, 1, 2), 0);
    EXPECT_EQ(pSession->ModifyPassword("1234567890123456", "abcdefghijklmnop"), 0);
    DeviceName name{1, {}};
    std::memset(name.szName, 'a', 39);
    EXPECT_EQ(pSession->ctrlDeviceName(name), 0);
    // A null pointer with length 0 is accepted, unlike a null pointer with length 12 in the
    // argument table.
    EXPECT_EQ(pSession->etcSetOsdInfo(nullptr, 0), 0) << "an empty overlay clears it";
    const unsigned char abyEntries[240] = {};
    EXPECT_EQ(pSession->etcSetOsdInfo(abyEntries, 240), 0);
}

}  // namespace
