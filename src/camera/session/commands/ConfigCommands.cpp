// Configuration on the main session: encoder streams, audio, ports and network, clock and time
// display, device name, password, reboot and factory settings.
#include "camera/ICameraLib.h"
#include "camera/session/CameraSession.h"
#include "camera/session/commands/CommandSupport.h"

#include "ZOVezovAza.h"

#include <cstring>

using namespace session_cmd;

namespace {

// Timeouts in milliseconds passed to the library calls; stream configuration gets only 100 ms for
// both reading and writing.
constexpr int kStreamTimeoutMs = 100;
constexpr int kAudioTimeoutMs = 3000;
constexpr int kPortReadTimeoutMs = 1000;
constexpr int kPortWriteTimeoutMs = 3000;
constexpr int kTimeTimeoutMs = 3000;
constexpr int kPasswordTimeoutMs = 5000;
// The three stream methods accept indexes 0..9 and answer 11 for anything else, before any login
// check.
constexpr int kStreamIndexMax = 9;

// Only reading and writing are valid operations; any other value is refused with 11, or 2 in
// ctrlDeviceName.
bool _is_operation(int iOperation)
{
    return iOperation == WIRE_OP_READ || iOperation == WIRE_OP_WRITE;
}

bool _is_port_kind(int iKind)
{
    return iKind == WIRE_PORT_KIND_STREAM || iKind == WIRE_PORT_KIND_APPLICATION;
}

// The eight words after the stream index, as the camera answered them.
void _take_stream_values(StreamSettings& to, const StreamSettings& from)
{
    // The whole answer is copied, so the caller's index is saved and restored; a request for
    // stream 2 stays stream 2 whatever index the camera put in its answer.
    const int iStream = to.iStream;
    to = from;
    to.iStream = iStream;
}

// A text the camera sent in a fixed field: when it fills the field without its NUL the last byte
// becomes the NUL, so nobody reads past the field.
template <size_t N>
void _terminate_answer(char (&field)[N], const char* pszOp, const char* pszField)
{
    // For an N-byte field the text keeps at most N-1 bytes after this.
    if (!HasTerminator(field, N)) {
        PrintLog(2, "CameraSession.%s answer %s without NUL, cut to %d bytes", pszOp, pszField, static_cast<int>(N - 1));
        field[N - 1] = '\0';
    }
}

}  // namespace

// ---- encoder streams and audio ----

int CameraSession::getStreamingSettings(StreamSettings& settings)
{
    if (settings.iStream < 0 || settings.iStream > kStreamIndexMax) {
        LogArgument("getStreamingSettings", 11, "stream", settings.iStream);
        return 11;
    }
    // Reading asks the library whether the login is alive, while the set variants check only the
    // stored id.
    const int lId = LiveLoginIdOrLog(*this, "getStreamingSettings", 1);
    if (lId == 0)
        return 1;
    PrintLog(4, "CameraSession.getStreamingSettings > in {id=%d, stream=%d}", lId, settings.iStream);
    // The request is zeroed and only the stream index is set; the camera fills in the rest.
    StreamConfigRequest request{};
    request.iOperation = WIRE_OP_READ;
    request.stSettings.iStream = settings.iStream;
    const int iRet = GetCameraLib()->SDK_ConfigSteaming(lId, &request, kStreamTimeoutMs);
    // A library result of 0 or less is a failure, and the caller's settings stay as they were.
    if (iRet <= 0) {
        LogSdkFailure("SDK_ConfigSteaming", "getStreamingSettings", 2, lId, iRet);
        return 2;
    }
    _take_stream_values(settings, request.stSettings);
    const StreamSettings& s = settings;
    PrintLog(3, "CameraSession.getStreamingSettings {stream=%d r=%d rt=%d m=%d f=%d k=%d ct=%d ep=%d lens=%d}", s.iStream,
             s.iResolution, s.iRateControl, s.iMaxBitrate, s.iFrameRate, s.iKeyInterval, s.iCodingType,
             s.iEncodeProfile, s.iVideoSource);
    return 0;
}

int CameraSession::setStreamingSettings(StreamSettings& settings)
{
    if (settings.iStream < 0 || settings.iStream > kStreamIndexMax) {
        LogArgument("setStreamingSettings", 11, "stream", settings.iStream);
        return 11;
    }
    // Only the stored login id is checked here; the library is not asked whether it is still
    // alive.
    const int lId = LoginIdOrLog(*this, "setStreamingSettings", 1);
    if (lId == 0)
        return 1;
    const StreamSettings& s = settings;
    PrintLog(4, "CameraSession.setStreamingSettings > in {id=%d, stream=%d r=%d rt=%d m=%d f=%d k=%d ct=%d ep=%d lens=%d}",
             lId, s.iStream, s.iResolution, s.iRateControl, s.iMaxBitrate, s.iFrameRate, s.iKeyInterval, s.iCodingType,
             s.iEncodeProfile, s.iVideoSource);
    StreamConfigRequest request{};
    request.iOperation = WIRE_OP_WRITE;
    // The caller's settings are sent as they are, including the stream index.
    request.stSettings = settings;
    const int iRet = GetCameraLib()->SDK_ConfigSteaming(lId, &request, kStreamTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_ConfigSteaming", "setStreamingSettings", 2, lId, iRet);
        return 2;
    }
    // The camera answers with the values it applied.
    _take_stream_values(settings, request.stSettings);
    return 0;
}

// Sends the same write request as setStreamingSettings, but the applied values the camera answers
// with are dropped and the caller's struct is not touched.
int CameraSession::setStreamingSettings_const(const StreamSettings& settings)
{
    if (settings.iStream < 0 || settings.iStream > kStreamIndexMax) {
        LogArgument("setStreamingSettings_const", 11, "stream", settings.iStream);
        return 11;
    }
    const int lId = LoginIdOrLog(*this, "setStreamingSettings_const", 1);
    if (lId == 0)
        return 1;
    PrintLog(4, "CameraSession.setStreamingSettings_const > in {id=%d, stream=%d}", lId, settings.iStream);
    StreamConfigRequest request{};
    request.iOperation = WIRE_OP_WRITE;
    request.stSettings = settings;
    const int iRet = GetCameraLib()->SDK_ConfigSteaming(lId, &request, kStreamTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_ConfigSteaming", "setStreamingSettings_const", 2, lId, iRet);
        return 2;
    }
    return 0;
}

int CameraSession::ctrl_audio_settings(AudioSettings& settings)
{
    // The operation is checked before the login, so a bad operation gives 11 even without a login.
    if (!_is_operation(settings.iOperation)) {
        LogArgument("ctrl_audio_settings", 11, "operation", settings.iOperation);
        return 11;
    }
    const int lId = LiveLoginIdOrLog(*this, "ctrl_audio_settings", 1);
    if (lId == 0)
        return 1;
    PrintLog(4, "CameraSession.ctrl_audio_settings > in {id=%d, op=%d}", lId, settings.iOperation);
    // The call works on a copy, so on failure the caller keeps its own values; on success the
    // whole answer replaces them.
    AudioSettings answer = settings;
    const int iRet = GetCameraLib()->SDK_ConfigAudio(lId, &answer, kAudioTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_ConfigAudio", "ctrl_audio_settings", 2, lId, iRet);
        return 2;
    }
    settings = answer;
    return 0;
}

// ---- ports and network ----

int CameraSession::getNetworkPort(PortSettings& settings)
{
    if (!_is_port_kind(settings.iKind)) {
        LogArgument("getNetworkPort", 11, "kind", settings.iKind);
        return 11;
    }
    const int lId = LoginIdOrLog(*this, "getNetworkPort", 1);
    if (lId == 0)
        return 1;
    PrintLog(4, "CameraSession.getNetworkPort > in {id=%d, kind=%d}", lId, settings.iKind);
    // A fresh request carries only the kind and iReading, with the port zeroed for the camera to
    // fill in.
    PortSettings request{};
    request.iKind = settings.iKind;
    request.iReading = settings.iReading;
    request.iPort = 0;
    const int iRet = GetCameraLib()->SDK_ConfigPort(lId, &request, kPortReadTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_ConfigPort", "getNetworkPort", 2, lId, iRet);
        return 2;
    }
    // The whole answer replaces the caller's settings, the kind included.
    settings = request;
    return 0;
}

int CameraSession::setNetworkPort(const PortSettings& settings)
{
    if (!_is_port_kind(settings.iKind)) {
        LogArgument("setNetworkPort", 11, "kind", settings.iKind);
        return 11;
    }
    // Checks run in the order kind (11), port (12), login (1); port 0 and anything above 65535 are
    // refused.
    if (settings.iPort < 1 || settings.iPort > 65535) {
        LogArgument("setNetworkPort", 12, "port", settings.iPort);
        return 12;
    }
    const int lId = LoginIdOrLog(*this, "setNetworkPort", 1);
    if (lId == 0)
        return 1;
    PrintLog(4, "CameraSession.setNetworkPort > in {id=%d, kind=%d, port=%d}", lId, settings.iKind, settings.iPort);
    // settings is const, so the library gets a local copy, and whatever it writes back is dropped.
    PortSettings request = settings;
    const int iRet = GetCameraLib()->SDK_ConfigPort(lId, &request, kPortWriteTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_ConfigPort", "setNetworkPort", 2, lId, iRet);
        return 2;
    }
    return 0;
}

int CameraSession::getNetwork(NetworkSettings& settings)
{
    // No library call is made: the answer comes from GetCachedNetwork, and when that holds
    // nothing, 1 is returned with settings untouched.
    NetworkSettings cached{};
    if (!GetCachedNetwork(cached)) {
        PrintLog(1, "CameraSession.getNetwork err 1 {nothing read at login}");
        return 1;
    }
    settings.iKind = cached.iKind;
    // Only the part matching the kind is copied; for any other kind only iKind changes, and the
    // caller's address fields keep their old contents.
    if (cached.iKind == WIRE_NET_KIND_OTHER)
        std::memcpy(settings.abyKindOther, cached.abyKindOther, sizeof(settings.abyKindOther));
    else if (cached.iKind == WIRE_NET_KIND_DHCP || cached.iKind == WIRE_NET_KIND_STATIC)
        settings.stAddress = cached.stAddress;
    return 0;
}

int CameraSession::setNetwork(const NetworkSettings& settings)
{
    // Here the login is checked before the kind, so without a login even a bad kind gives 1.
    const int lId = LoginIdOrLog(*this, "setNetwork", 1);
    if (lId == 0)
        return 1;
    // Only DHCP or static settings can be written; the other kind is refused with 2.
    if (settings.iKind != WIRE_NET_KIND_DHCP && settings.iKind != WIRE_NET_KIND_STATIC) {
        LogArgument("setNetwork", 2, "kind", settings.iKind);
        return 2;
    }
    if (settings.iKind == WIRE_NET_KIND_STATIC) {
        const IpInfo& a = settings.stAddress;
        // Static settings need a NUL in each of the five address texts, each checked over
        // sizeof(szIp) bytes; the logged value is the failing text's byte offset within settings.
        const char* apszText[] = {a.szIp, a.szMask, a.szGateway, a.szDns1, a.szDns2};
        for (const char* pszText : apszText) {
            if (!HasTerminator(pszText, sizeof(a.szIp))) {
                LogArgument("setNetwork", 11, "address text without NUL at offset",
                            static_cast<long long>(pszText - reinterpret_cast<const char*>(&settings)));
                return 11;
            }
        }
    }
    PrintLog(4, "CameraSession.setNetwork > in {id=%d, kind=%d, ip=%s}", lId, settings.iKind,
             BoundedText(settings.stAddress.szIp).c_str());
    const int iRet = GetCameraLib()->SDK_SetNetwork(lId, &settings);
    if (iRet <= 0) {
        LogSdkFailure("SDK_SetNetwork", "setNetwork", 3, lId, iRet);
        return 3;
    }
    // The stored copy is replaced only after the library accepted the settings, and under
    // m_mtxNetwork.
    std::lock_guard<std::mutex> lock(m_mtxNetwork);
    m_stNetwork = settings;
    m_bNetworkValid = true;
    return 0;
}

// ---- clock, name, password, reboot ----

int CameraSession::ctrlCfgTime_fmt(TimeSettings& settings)
{
    const int iItem = settings.iItem;
    if ((iItem != WIRE_TIME_ITEM_CLOCK && iItem != WIRE_TIME_ITEM_DISPLAY && iItem != WIRE_TIME_ITEM_NTP) ||
        !_is_operation(settings.iOperation)) {
        // Item and operation are logged as one number, item*100+operation, e.g. item 7 with
        // operation 1 logs as 701.
        LogArgument("ctrlCfgTime_fmt", 11, "item/operation", static_cast<long long>(iItem) * 100 + settings.iOperation);
        return 11;
    }
    // The NTP server text must end within its field only when it is written; on a read the
    // camera's answer replaces it.
    if (iItem == WIRE_TIME_ITEM_NTP && settings.iOperation == WIRE_OP_WRITE &&
        !HasTerminator(settings.szNtpServer, sizeof(settings.szNtpServer))) {
        LogArgument("ctrlCfgTime_fmt", 12, "NTP server bytes without NUL", sizeof(settings.szNtpServer));
        return 12;
    }
    const int lId = LiveLoginIdOrLog(*this, "ctrlCfgTime_fmt", 1);
    if (lId == 0)
        return 1;
    PrintLog(4, "CameraSession.ctrlCfgTime_fmt > in {id=%d, item=%d, op=%d}", lId, iItem, settings.iOperation);
    // The caller's settings change only after the library succeeds, and then from the answer copy.
    TimeSettings answer = settings;
    const int iRet = GetCameraLib()->SDK_ConfigTime(lId, &answer, kTimeTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_ConfigTime", "ctrlCfgTime_fmt", 2, lId, iRet);
        return 2;
    }
    // The answer's NTP field is terminated for every item, not only for NTP.
    _terminate_answer(answer.szNtpServer, "ctrlCfgTime_fmt", "NTP server");
    settings = answer;
    return 0;
}

int CameraSession::ctrlDeviceName(DeviceName& name)
{
    // Unlike most commands here, the login is checked before the operation.
    const int lId = LiveLoginIdOrLog(*this, "ctrlDeviceName", 1);
    if (lId == 0)
        return 1;
    if (!_is_operation(name.iOperation)) {
        LogArgument("ctrlDeviceName", 2, "operation", name.iOperation);
        return 2;
    }
    ICameraLib* pLib = GetCameraLib();
    if (name.iOperation == WIRE_OP_READ) {
        LogIn("ctrlDeviceName", lId);
        char szName[SDK_CAMERA_NAME_SIZE] = {};
        // The caller's name is cleared before the library call, so a failed read leaves an empty
        // name.
        std::memset(name.szName, 0, sizeof(name.szName));
        const int iRet = pLib->SDK_GetCameraName(lId, szName);
        if (iRet <= 0) {
            LogSdkFailure("SDK_GetCameraName", "ctrlDeviceName", 3, lId, iRet);
            return 3;
        }
        // The name field is 40 bytes and needs no NUL when full; the record's 64 bytes keep one.
        const std::string strName = BoundedText(szName);
        // The copy carries no NUL; the clearing above supplies it.
        std::memcpy(name.szName, strName.data(), strName.size());
        return 0;
    }
    // A NUL must occur within the library's name size, not just within the record, so a longer
    // name is refused with 11; the logged value is its length counted up to the record size.
    if (!HasTerminator(name.szName, SDK_CAMERA_NAME_SIZE)) {
        LogArgument("ctrlDeviceName", 11, "name bytes", static_cast<long long>(strnlen(name.szName, sizeof(name.szName))));
        return 11;
    }
    PrintLog(4, "CameraSession.ctrlDeviceName > in {id=%d, write \"%s\"}", lId, BoundedText(name.szName).c_str());
    // The whole record goes to the library, the operation field included.
    const int iRet = pLib->SDK_SetCameraName(lId, &name);
    if (iRet <= 0) {
        LogSdkFailure("SDK_SetCameraName", "ctrlDeviceName", 4, lId, iRet);
        return 4;
    }
    return 0;
}

int CameraSession::getCameraName(std::string& strName)
{
    // Cleared first, so every failure returns an empty string.
    strName.clear();
    const int lId = LoginIdOrLog(*this, "getCameraName", 1);
    if (lId == 0)
        return 1;
    LogIn("getCameraName", lId);
    char szName[SDK_CAMERA_NAME_SIZE] = {};
    const int iRet = GetCameraLib()->SDK_GetCameraName(lId, szName);
    if (iRet <= 0) {
        LogSdkFailure("SDK_GetCameraName", "getCameraName", 2, lId, iRet);
        return 2;
    }
    strName = BoundedText(szName);
    return 0;
}

int CameraSession::ModifyPassword(const char* pszOld, const char* pszNew)
{
    if (!pszOld || !pszNew) {
        // The logged value is 1 when the old password is null and 2 when only the new one is.
        LogArgument("ModifyPassword", 11, "null argument", pszOld ? 2 : 1);
        return 11;
    }
    // A longer password would be cut by the camera's field: the account could not be used again.
    const size_t nOld = strnlen(pszOld, kPasswordMax + 1);
    // The count stops at 17 bytes: a 16-byte password passes, while a 20-byte one counts as 17 and
    // is refused with 12.
    const size_t nNew = strnlen(pszNew, kPasswordMax + 1);
    if (nOld > static_cast<size_t>(kPasswordMax) || nNew > static_cast<size_t>(kPasswordMax)) {
        LogArgument("ModifyPassword", 12, "password longer than bytes", kPasswordMax);
        return 12;
    }
    const int lId = LoginIdOrLog(*this, "ModifyPassword", 1);
    if (lId == 0)
        return 1;
    LogIn("ModifyPassword", lId);
    const int iRet = GetCameraLib()->SDK_SetCameraPassword(lId, pszOld, pszNew, kPasswordTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_SetCameraPassword", "ModifyPassword", 2, lId, iRet);
        return 2;
    }
    return 0;
}

int CameraSession::ModifyPassword(const QString& strOld, const QString& strNew)
{
    QByteArray narrowOld;
    QByteArray narrowNew;
    // Both texts must convert exactly into at most 16 system code-page bytes; constData then hands
    // NUL-terminated bytes to the char overload, whose length check they pass.
    if (!NarrowText(strOld, kPasswordMax, narrowOld) || !NarrowText(strNew, kPasswordMax, narrowNew)) {
        LogArgument("ModifyPassword", 12, "password not convertible within bytes", kPasswordMax);
        return 12;
    }
    return ModifyPassword(narrowOld.constData(), narrowNew.constData());
}

int CameraSession::Reboot()
{
    const int lId = LoginIdOrLog(*this, "Reboot", 1);
    if (lId == 0)
        return 1;
    // The library's result is only logged; 0 is returned whenever a login id exists, whatever iRet
    // is.
    const int iRet = GetCameraLib()->SDK_RebootCamera(lId);
    PrintLog(3, "CameraSession.Reboot {id=%d, ret=%d}", lId, iRet);
    return 0;
}

int CameraSession::LoadFactorySetting()
{
    const int lId = LoginIdOrLog(*this, "LoadFactorySetting", 1);
    if (lId == 0)
        return 1;
    // As with Reboot, iRet is logged but never changes the result.
    const int iRet = GetCameraLib()->SDK_CameraLoadFactorySetting(lId);
    PrintLog(3, "CameraSession.LoadFactorySetting {id=%d, ret=%d}", lId, iRet);
    return 0;
}
