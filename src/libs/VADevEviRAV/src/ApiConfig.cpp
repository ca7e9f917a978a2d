// Network, capability, encoder, audio, ports, clock, name, password, reboot, RTMP, PTZ transport.
#include <cstring>
#include <string>

#include "Calls.h"
#include "Library.h"
#include "VADevEviRAV.h"
#include "wire/Constants.h"
#include "wire/Login.h"
#include "wire/Messages.h"

using namespace vadev;

extern "C" int SDK_GetNetwork(int lLoginID, NetworkSettings* pSettings, int nTimeoutMs)
{
    // This call gives Guarded 0, not SDK_ERR_INTERNAL, which fits the rule below that every
    // failure here is 0.
    return Guarded("SDK_GetNetwork", 0, [&]() -> int {
        // Callers take any non-zero result as success: every failure is exactly 0 here.
        if (pSettings == nullptr) {
            ArgumentError("SDK_GetNetwork", lLoginID, "null record");
            return 0;
        }
        wire::WatchedValues values;
        int iResult = 0;
        // There are three outcomes. True means the watched network value from the login answer is
        // current, and it is copied out with no request. False with iResult still 0 means the
        // value must be asked for. False with iResult set is a failure that skips the request.
        if (CurrentWatched(lLoginID, "SDK_GetNetwork", wire::WATCHED_NETWORK, values, iResult)) {
            *pSettings = values.network;
            return SDK_OK;
        }
        if (iResult == 0) {
            iResult = GetRecordCall(lLoginID, "SDK_GetNetwork", wire::MSG_GET_NETWORK, pSettings, nTimeoutMs);
        }
        // Collapses the result to SDK_OK or 0: a positive GetRecordCall result becomes SDK_OK,
        // while a negative error or a zero result both become 0.
        return iResult > 0 ? SDK_OK : 0;
    });
}

extern "C" int SDK_GetIPInfo(int lLoginID, int iInterface, IpInfo* pInfo, int nTimeoutMs)
{
    return Guarded("SDK_GetIPInfo", SDK_ERR_INTERNAL, [&]() -> int {
        if (pInfo == nullptr) {
            return ArgumentError("SDK_GetIPInfo", lLoginID, "null record");
        }
        // The request payload is only the interface index, encoded as one i32.
        std::vector<uint8_t> vecPayload;
        wire::EncodeI32(iInterface, vecPayload);
        return ExchangeDecode(lLoginID, "SDK_GetIPInfo", wire::MSG_GET_IP_INFO, vecPayload, nTimeoutMs, *pInfo);
    });
}

extern "C" int SDK_SetNetwork(int lLoginID, const NetworkSettings* pSettings)
{
    return Guarded("SDK_SetNetwork", SDK_ERR_INTERNAL, [&]() -> int {
        // Like the other setters here, this call has no timeout parameter and uses
        // SDK_DEFAULT_TIMEOUT_MS.
        return SetRecordCall(lLoginID, "SDK_SetNetwork", wire::MSG_SET_NETWORK, pSettings, SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_GetDeviceCapability(int lLoginID, char* pBuffer, int nTimeoutMs)
{
    return Guarded("SDK_GetDeviceCapability", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_GetDeviceCapability";
        if (pBuffer == nullptr) {
            return ArgumentError(kCall, lLoginID, "null buffer");
        }
        // The caller's buffer serves as both request and answer. Its first
        // SDK_CAPABILITY_HEAD_SIZE bytes are the request head, decoded here into a
        // CapabilityRequest. The document is later written after those bytes, leaving the head
        // untouched.
        CapabilityRequest stHead{};
        wire::DecodeRecord(reinterpret_cast<const uint8_t*>(pBuffer), SDK_CAPABILITY_HEAD_SIZE, stHead);
        wire::CFrame answer;
        const int iResult =
            Exchange(lLoginID, kCall, wire::MSG_GET_CAPABILITY, wire::EncodeRecord(stHead), nTimeoutMs, &answer);
        // Any non-positive exchange result is returned as is, before the payload is touched.
        if (iResult <= 0) {
            return iResult;
        }
        std::string strXml;
        const int iWire =
            wire::DecodeText(answer.vecPayload.data(), answer.vecPayload.size(), wire::kMaxCapabilityBytes, strXml);
        if (iWire != wire::WIRE_OK) {
            LibLog(LOG_WARN, "%s login %d: document does not decode: %s", kCall, lLoginID, wire::WireErrorText(iWire));
            return SDK_ERR_BAD_ANSWER;
        }
        // The document and its NUL fit behind the head: DecodeText refused anything longer.
        static_assert(wire::kMaxCapabilityBytes + 1 <= SDK_CAPABILITY_BUFFER_SIZE - SDK_CAPABILITY_HEAD_SIZE,
                      "caller's capability buffer too small");
        char* pText = pBuffer + SDK_CAPABILITY_HEAD_SIZE;
        std::memcpy(pText, strXml.data(), strXml.size());
        // The text is NUL-terminated at its decoded length, so the caller reads it starting at
        // pBuffer + SDK_CAPABILITY_HEAD_SIZE.
        pText[strXml.size()] = '\0';
        return SDK_OK;
    });
}

extern "C" int SDK_ConfigSteaming(int lLoginID, StreamConfigRequest* pRecord, int nTimeoutMs)
{
    return Guarded("SDK_ConfigSteaming", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_ConfigSteaming";
        if (pRecord == nullptr) {
            return ArgumentError(kCall, lLoginID, "null record");
        }
        StreamSettings stAnswer{};
        // The whole request record is sent, but only a StreamSettings is decoded from the answer.
        const int iResult = ExchangeDecode(lLoginID, kCall, wire::MSG_CONFIG_STREAM, wire::EncodeRecord(*pRecord),
                                           nTimeoutMs, stAnswer);
        if (iResult <= 0) {
            return iResult;
        }
        // An answer for a different stream is refused rather than written over the caller's
        // settings. For example, asking for stream 1 and getting stream 0 yields
        // SDK_ERR_BAD_ANSWER and leaves pRecord unchanged.
        if (stAnswer.iStream != pRecord->stSettings.iStream) {
            LibLog(LOG_WARN, "%s login %d: asked for stream %d, the answer is for stream %d", kCall, lLoginID,
                   pRecord->stSettings.iStream, stAnswer.iStream);
            return SDK_ERR_BAD_ANSWER;
        }
        // Only the settings part of the record is replaced; the rest of the caller's request stays
        // as it was.
        pRecord->stSettings = stAnswer;
        return iResult;
    });
}

extern "C" int SDK_ConfigAudio(int lLoginID, AudioSettings* pSettings, int nTimeoutMs)
{
    return Guarded("SDK_ConfigAudio", SDK_ERR_INTERNAL, [&]() -> int {
        // Audio, port and time configuration all go through InOutRecordCall with the caller's
        // record and timeout, differing only in message type.
        return InOutRecordCall(lLoginID, "SDK_ConfigAudio", wire::MSG_CONFIG_AUDIO, pSettings, nTimeoutMs);
    });
}

extern "C" int SDK_ConfigPort(int lLoginID, PortSettings* pSettings, int nTimeoutMs)
{
    return Guarded("SDK_ConfigPort", SDK_ERR_INTERNAL, [&]() -> int {
        return InOutRecordCall(lLoginID, "SDK_ConfigPort", wire::MSG_CONFIG_PORT, pSettings, nTimeoutMs);
    });
}

extern "C" int SDK_ConfigTime(int lLoginID, TimeSettings* pSettings, int nTimeoutMs)
{
    return Guarded("SDK_ConfigTime", SDK_ERR_INTERNAL, [&]() -> int {
        return InOutRecordCall(lLoginID, "SDK_ConfigTime", wire::MSG_CONFIG_TIME, pSettings, nTimeoutMs);
    });
}

extern "C" int SDK_SetCameraName(int lLoginID, const DeviceName* pName)
{
    return Guarded("SDK_SetCameraName", SDK_ERR_INTERNAL, [&]() -> int {
        return SetRecordCall(lLoginID, "SDK_SetCameraName", wire::MSG_SET_CAMERA_NAME, pName, SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_SetCameraPassword(int lLoginID, const char* pszOld, const char* pszNew, int nTimeoutMs)
{
    return Guarded("SDK_SetCameraPassword", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_SetCameraPassword";
        if (pszOld == nullptr || pszNew == nullptr) {
            return ArgumentError(kCall, lLoginID, "null password");
        }
        // FindLogin reports its failure through iResult, which starts as SDK_ERR_NO_LOGIN.
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, kCall, iResult);
        if (!pConnection) {
            return iResult;
        }
        // The change is sealed under the nonce of this login, which the camera remembers for it.
        wire::PasswordChange change;
        // Both passwords go through FieldText with the same kMaxPasswordBytes bound before
        // sealing.
        const std::string strOld = FieldText(pszOld, wire::kMaxPasswordBytes);
        const std::string strNew = FieldText(pszNew, wire::kMaxPasswordBytes);
        // A sealing failure is reported as a caller argument error, and nothing is sent to the
        // camera.
        if (wire::SealPasswordChange(strOld, strNew, pConnection->LoginNonce(), change) != wire::WIRE_OK) {
            return ArgumentError(kCall, lLoginID, "new password empty or not usable");
        }
        std::vector<uint8_t> vecPayload;
        wire::EncodePayload(change, vecPayload);
        // Only the sealed change is encoded into the payload; the plain password strings are not
        // put into it.
        return ExchangeEmpty(lLoginID, kCall, wire::MSG_SET_PASSWORD, vecPayload, nTimeoutMs);
    });
}

extern "C" int SDK_RebootCamera(int lLoginID)
{
    return Guarded("SDK_RebootCamera", SDK_ERR_INTERNAL, [&]() -> int {
        // Sent with an empty payload and the default timeout.
        return ExchangeEmpty(lLoginID, "SDK_RebootCamera", wire::MSG_REBOOT, {}, SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_CameraLoadFactorySetting(int lLoginID)
{
    return Guarded("SDK_CameraLoadFactorySetting", SDK_ERR_INTERNAL, [&]() -> int {
        // Factory reset uses the same empty-payload form as reboot.
        return ExchangeEmpty(lLoginID, "SDK_CameraLoadFactorySetting", wire::MSG_FACTORY_RESET, {},
                             SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_RtmpSettingsGet(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs)
{
    return Guarded("SDK_RtmpSettingsGet", SDK_ERR_INTERNAL, [&]() -> int {
        // The plain and _Ex RTMP calls share the RtmpSettings record and differ only in the
        // message type sent.
        return GetRecordCall(lLoginID, "SDK_RtmpSettingsGet", wire::MSG_RTMP_GET, pSettings, nTimeoutMs);
    });
}

extern "C" int SDK_RtmpSettingsGet_Ex(int lLoginID, RtmpSettings* pSettings, int nTimeoutMs)
{
    return Guarded("SDK_RtmpSettingsGet_Ex", SDK_ERR_INTERNAL, [&]() -> int {
        return GetRecordCall(lLoginID, "SDK_RtmpSettingsGet_Ex", wire::MSG_RTMP_GET_EX, pSettings, nTimeoutMs);
    });
}

extern "C" int SDK_RtmpSettingsSet(int lLoginID, const RtmpSettings* pSettings)
{
    return Guarded("SDK_RtmpSettingsSet", SDK_ERR_INTERNAL, [&]() -> int {
        return SetRecordCall(lLoginID, "SDK_RtmpSettingsSet", wire::MSG_RTMP_SET, pSettings, SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_RtmpSettingsSet_Ex(int lLoginID, const RtmpSettings* pSettings)
{
    return Guarded("SDK_RtmpSettingsSet_Ex", SDK_ERR_INTERNAL, [&]() -> int {
        return SetRecordCall(lLoginID, "SDK_RtmpSettingsSet_Ex", wire::MSG_RTMP_SET_EX, pSettings,
                             SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_CtrlRtmpEx(int lLoginID, RtmpExSettings* pSettings, int nTimeoutMs)
{
    return Guarded("SDK_CtrlRtmpEx", SDK_ERR_INTERNAL, [&]() -> int {
        // The RTMP Ex control and PTZ transport calls follow the same in-out record pattern, each
        // with its own message type.
        return InOutRecordCall(lLoginID, "SDK_CtrlRtmpEx", wire::MSG_RTMP_CTRL_EX, pSettings, nTimeoutMs);
    });
}

extern "C" int SDK_ConfigPtzNetTransSettings(int lLoginID, PtzTransSettings* pSettings, int nTimeoutMs)
{
    return Guarded("SDK_ConfigPtzNetTransSettings", SDK_ERR_INTERNAL, [&]() -> int {
        return InOutRecordCall(lLoginID, "SDK_ConfigPtzNetTransSettings", wire::MSG_CONFIG_PTZ_TRANS, pSettings,
                               nTimeoutMs);
    });
}
