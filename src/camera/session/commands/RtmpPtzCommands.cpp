// RTMP publishing targets, PTZ network transport, PTZ motion and presets.
#include "camera/ICameraLib.h"
#include "camera/session/CameraSession.h"
#include "camera/session/commands/CommandSupport.h"

#include "ZOVezovAza.h"

#include <cstring>

using namespace session_cmd;

namespace {

// Timeouts in milliseconds for the library calls. The extended RTMP control waits 500 ms; the
// other calls wait 3000 ms.
constexpr int kRtmpTimeoutMs = 3000;
constexpr int kRtmpExTimeoutMs = 500;
constexpr int kPtzTransTimeoutMs = 3000;
// PTZ commands 0 to 14 and lenses 0 to 2 are accepted; both bounds are inclusive.
constexpr int kPtzCommandMax = 14;
constexpr int kLensMax = 2;

// URL lengths the camera reports are byte counts bounded by their fields.
void _bound_rtmp_answer(RtmpSettings& settings, const char* pszOp)
{
    // Clamps each entry's URL length in place to WIRE_RTMP_URL_MAX and logs each entry it cuts.
    for (RtmpEntry& entry : settings.astEntry) {
        if (entry.byUrlLength > WIRE_RTMP_URL_MAX) {
            PrintLog(2, "CameraSession.%s answer URL length %d cut to %d", pszOp, entry.byUrlLength, WIRE_RTMP_URL_MAX);
            entry.byUrlLength = WIRE_RTMP_URL_MAX;
        }
    }
}

// Used before sending. Any single entry over the maximum rejects the whole set, whereas answers
// from the camera are clamped instead.
bool _rtmp_lengths_fit(const RtmpSettings& settings)
{
    for (const RtmpEntry& entry : settings.astEntry) {
        if (entry.byUrlLength > WIRE_RTMP_URL_MAX)
            return false;
    }
    return true;
}

// Shared by both RTMP getters, with bEx choosing the calls and log names. It returns 0, 1 without
// a login, or 2 on library failure.
int _get_rtmp(const CameraSession& session, bool bEx, RtmpSettings& settings)
{
    const char* pszOp = bEx ? "GetRtmpSettings_Ex" : "GetRtmpSettings";
    // Zeroed first so every early return hands back an all-zero structure. The answer is copied in
    // only after success and clamping.
    std::memset(&settings, 0, sizeof(settings));
    const int lId = LoginIdOrLog(session, pszOp, 1);
    if (lId == 0)
        return 1;
    LogIn(pszOp, lId);
    RtmpSettings answer{};
    ICameraLib* pLib = GetCameraLib();
    const int iRet = bEx ? pLib->SDK_RtmpSettingsGet_Ex(lId, &answer, kRtmpTimeoutMs)
                         : pLib->SDK_RtmpSettingsGet(lId, &answer, kRtmpTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure(bEx ? "SDK_RtmpSettingsGet_Ex" : "SDK_RtmpSettingsGet", pszOp, 2, lId, iRet);
        return 2;
    }
    _bound_rtmp_answer(answer, pszOp);
    settings = answer;
    return 0;
}

}  // namespace

// ---- RTMP ----

int CameraSession::GetRtmpSettings(RtmpSettings& settings)
{
    return _get_rtmp(*this, false, settings);
}

int CameraSession::GetRtmpSettings_Ex(RtmpSettings& settings)
{
    return _get_rtmp(*this, true, settings);
}

// Lengths are checked before the login, giving 11. Without a login this method returns -1, while
// SetRtmpSettings_Ex returns 1.
int CameraSession::SetRtmpSettings(const RtmpSettings& settings)
{
    if (!_rtmp_lengths_fit(settings)) {
        LogArgument("SetRtmpSettings", 11, "URL length over", WIRE_RTMP_URL_MAX);
        return 11;
    }
    const int lId = LoginIdOrLog(*this, "SetRtmpSettings", -1);
    if (lId == 0)
        return -1;
    LogIn("SetRtmpSettings", lId);
    const int iRet = GetCameraLib()->SDK_RtmpSettingsSet(lId, &settings);
    if (iRet <= 0) {
        LogSdkFailure("SDK_RtmpSettingsSet", "SetRtmpSettings", 2, lId, iRet);
        return 2;
    }
    return 0;
}

int CameraSession::SetRtmpSettings_Ex(const RtmpSettings& settings)
{
    if (!_rtmp_lengths_fit(settings)) {
        LogArgument("SetRtmpSettings_Ex", 11, "URL length over", WIRE_RTMP_URL_MAX);
        return 11;
    }
    const int lId = LoginIdOrLog(*this, "SetRtmpSettings_Ex", 1);
    if (lId == 0)
        return 1;
    LogIn("SetRtmpSettings_Ex", lId);
    const int iRet = GetCameraLib()->SDK_RtmpSettingsSet_Ex(lId, &settings);
    if (iRet <= 0) {
        LogSdkFailure("SDK_RtmpSettingsSet_Ex", "SetRtmpSettings_Ex", 2, lId, iRet);
        return 2;
    }
    return 0;
}

int CameraSession::CtrlRtmpEx(RtmpExSettings& settings)
{
    // Only read or write operations on targets 1 to 4 are accepted. The log packs both values as
    // operation times 100 plus target, so operation 2 with target 5 logs 205.
    if ((settings.iOperation != WIRE_OP_READ && settings.iOperation != WIRE_OP_WRITE) || settings.iTarget < 1 ||
        settings.iTarget > 4) {
        LogArgument("CtrlRtmpEx", 11, "operation/target",
                    static_cast<long long>(settings.iOperation) * 100 + settings.iTarget);
        return 11;
    }
    // For a write, iUrlLength must lie in 0 to WIRE_RTMP_EX_URL_MAX minus 1, and szUrl must hold a
    // terminator within its size. Reads skip this check.
    if (settings.iOperation == WIRE_OP_WRITE &&
        (settings.iUrlLength < 0 || settings.iUrlLength >= WIRE_RTMP_EX_URL_MAX ||
         !HasTerminator(settings.szUrl, sizeof(settings.szUrl)))) {
        LogArgument("CtrlRtmpEx", 12, "URL length", settings.iUrlLength);
        return 12;
    }
    const int lId = LoginIdOrLog(*this, "CtrlRtmpEx", 1);
    if (lId == 0)
        return 1;
    PrintLog(4, "CameraSession.CtrlRtmpEx > in {id=%d, op=%d, target=%d}", lId, settings.iOperation,
             settings.iTarget);
    // The library works on a copy, so the caller's settings are unchanged when the call fails.
    RtmpExSettings answer = settings;
    const int iRet = GetCameraLib()->SDK_CtrlRtmpEx(lId, &answer, kRtmpExTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_CtrlRtmpEx", "CtrlRtmpEx", 2, lId, iRet);
        return 2;
    }
    // An answer may reach WIRE_RTMP_EX_URL_MAX itself, one more than a write allows. Values
    // outside that range are clamped; for example, -3 becomes 0.
    if (answer.iUrlLength < 0 || answer.iUrlLength > WIRE_RTMP_EX_URL_MAX) {
        PrintLog(2, "CameraSession.CtrlRtmpEx answer URL length %d out of 0..%d", answer.iUrlLength,
                 WIRE_RTMP_EX_URL_MAX);
        answer.iUrlLength = Clamp(answer.iUrlLength, 0, WIRE_RTMP_EX_URL_MAX);
    }
    settings = answer;
    return 0;
}

// ---- PTZ ----

int CameraSession::ctrl_ptz_net_trans_settings(PtzTransSettings& settings)
{
    // Reads or writes the PTZ network transport settings. A write needs a peer port from 1 to
    // 65535.
    if (settings.iOperation != WIRE_OP_READ && settings.iOperation != WIRE_OP_WRITE) {
        LogArgument("ctrl_ptz_net_trans_settings", 11, "operation", settings.iOperation);
        return 11;
    }
    if (settings.iOperation == WIRE_OP_WRITE && (settings.iPeerPort < 1 || settings.iPeerPort > 65535)) {
        LogArgument("ctrl_ptz_net_trans_settings", 12, "port", settings.iPeerPort);
        return 12;
    }
    // Uses LiveLoginIdOrLog rather than LoginIdOrLog; a zero result stops with 1.
    const int lId = LiveLoginIdOrLog(*this, "ctrl_ptz_net_trans_settings", 1);
    if (lId == 0)
        return 1;
    PrintLog(4, "CameraSession.ctrl_ptz_net_trans_settings > in {id=%d, op=%d}", lId, settings.iOperation);
    // Works on a copy, which replaces settings only after a successful call.
    PtzTransSettings answer = settings;
    const int iRet = GetCameraLib()->SDK_ConfigPtzNetTransSettings(lId, &answer, kPtzTransTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_ConfigPtzNetTransSettings", "ctrl_ptz_net_trans_settings", 2, lId, iRet);
        return 2;
    }
    settings = answer;
    return 0;
}

int CameraSession::callPtzControl(int iCommand, int iSpeed, int iStartFlag, int iLens)
{
    // The command and the flag or lens are rejected with 11 and 12. An out-of-range speed is
    // clamped instead of rejected.
    if (iCommand < 0 || iCommand > kPtzCommandMax) {
        LogArgument("callPtzControl", 11, "command", iCommand);
        return 11;
    }
    if ((iStartFlag != 0 && iStartFlag != WIRE_PTZ_FLAG_STOP) || iLens < 0 || iLens > kLensMax) {
        // Logged as flag times 100 plus lens; for example, flag 3 with lens 1 logs 301.
        LogArgument("callPtzControl", 12, "flag/lens", static_cast<long long>(iStartFlag) * 100 + iLens);
        return 12;
    }
    const int lId = LoginIdOrLog(*this, "callPtzControl", 1);
    if (lId == 0)
        return 1;
    // For example, a speed below WIRE_PTZ_SPEED_MIN is sent and logged as WIRE_PTZ_SPEED_MIN.
    const int iPassed = Clamp(iSpeed, WIRE_PTZ_SPEED_MIN, WIRE_PTZ_SPEED_MAX);
    PrintLog(4, "CameraSession.callPtzControl > in {id=%d, cmd=%d, speed=%d, flag=%d, lens=%d}", lId, iCommand, iPassed,
             iStartFlag, iLens);
    const int iRet =
        GetCameraLib()->SDK_PTZControlEx(lId, iCommand, iPassed, static_cast<unsigned char>(iStartFlag), iLens);
    if (iRet <= 0) {
        LogSdkFailure("SDK_PTZControlEx", "callPtzControl", 2, lId, iRet);
        return 2;
    }
    return 0;
}

int CameraSession::callPtzPresetControl(int iCommand, int iNumber, int iLens)
{
    // Only the set, clear and call preset commands are accepted. The preset number may range from
    // 0 to WIRE_PRESET_MAX inclusive.
    if (iCommand != WIRE_PRESET_SET && iCommand != WIRE_PRESET_CLEAR && iCommand != WIRE_PRESET_CALL) {
        LogArgument("callPtzPresetControl", 11, "command", iCommand);
        return 11;
    }
    if (iNumber < 0 || iNumber > WIRE_PRESET_MAX || iLens < 0 || iLens > kLensMax) {
        LogArgument("callPtzPresetControl", 12, "number/lens", static_cast<long long>(iNumber) * 100 + iLens);
        return 12;
    }
    const int lId = LoginIdOrLog(*this, "callPtzPresetControl", 1);
    if (lId == 0)
        return 1;
    PrintLog(4, "CameraSession.callPtzPresetControl > in {id=%d, cmd=%d, number=%d, lens=%d}", lId, iCommand, iNumber,
             iLens);
    // The preset name is always an empty 16-byte buffer.
    const char szName[16] = {};
    const int iRet = GetCameraLib()->SDK_PTZPresetEx(lId, iCommand, iNumber, szName, iLens);
    if (iRet <= 0) {
        LogSdkFailure("SDK_PTZPresetEx", "callPtzPresetControl", 2, lId, iRet);
        return 2;
    }
    return 0;
}
