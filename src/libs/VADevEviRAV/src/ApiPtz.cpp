// PTZ motion and presets, tracking control, camera-side overlay.
#include <cstring>

#include "Calls.h"
#include "VADevEviRAV.h"
#include "wire/Messages.h"

using namespace vadev;

extern "C" int SDK_PTZControlEx(int lLoginID, int iCommand, int iSpeed, unsigned char byFlag, int iLens)
{
    return Guarded("SDK_PTZControlEx", SDK_ERR_INTERNAL, [&]() -> int {
        // Value-initialised, so fields not set below go out as zero.
        PtzControlRequest stRequest{};
        stRequest.iCommand = iCommand;
        stRequest.iSpeed = iSpeed;
        stRequest.byFlag = byFlag;
        stRequest.iLens = iLens;
        return SetRecordCall(lLoginID, "SDK_PTZControlEx", wire::MSG_PTZ_CONTROL, &stRequest, SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_PTZPresetEx(int lLoginID, int iCommand, int iNumber, const char* pszName, int iLens)
{
    return Guarded("SDK_PTZPresetEx", SDK_ERR_INTERNAL, [&]() -> int {
        PtzPresetRequest stRequest{};
        stRequest.iCommand = iCommand;
        stRequest.iNumber = iNumber;
        // FieldText is bounded by the name field's size; only its bytes are copied, and the rest
        // of szName stays zero from the initialiser.
        const std::string strName = FieldText(pszName, sizeof(stRequest.szName));
        std::memcpy(stRequest.szName, strName.data(), strName.size());
        stRequest.iLens = iLens;
        return SetRecordCall(lLoginID, "SDK_PTZPresetEx", wire::MSG_PTZ_PRESET, &stRequest, SDK_DEFAULT_TIMEOUT_MS);
    });
}

// The camera's answer is decoded straight into the caller's response, using the caller's timeout.
extern "C" int SDK_EtcParamControl(int lLoginID, int iCommand, const EtcParamRequest* pRequest,
                                   EtcParamResponse* pResponse, int nTimeoutMs)
{
    return Guarded("SDK_EtcParamControl", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_EtcParamControl";
        if (pRequest == nullptr || pResponse == nullptr) {
            return ArgumentError(kCall, lLoginID, "null request or response");
        }
        EtcControlRequest stControl{};
        stControl.iCommand = iCommand;
        stControl.stRequest = *pRequest;
        // The request is validated before anything is sent, so a bad command or length costs no
        // exchange with the camera.
        if (wire::ValidateRecord(stControl) != wire::WIRE_OK) {
            return ArgumentError(kCall, lLoginID, "command outside 0..4 or payload lengths out of range");
        }
        return ExchangeDecode(lLoginID, kCall, wire::MSG_ETC_CONTROL, wire::EncodeRecord(stControl), nTimeoutMs,
                              *pResponse);
    });
}

extern "C" int SDK_SetEtcOsdInfo(int lLoginID, const unsigned char* pEntries, int nLength)
{
    return Guarded("SDK_SetEtcOsdInfo", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_SetEtcOsdInfo";
        // Example: nLength 36 gives 3 entries; 30 is refused as not a multiple of the entry size;
        // 0 is accepted even with null pEntries and sends an empty list.
        constexpr int kEntry = static_cast<int>(sizeof(EtcOsdEntry));
        if (nLength < 0 || nLength > SDK_OSD_BYTES_MAX || nLength % kEntry != 0 ||
            (nLength > 0 && pEntries == nullptr)) {
            return ArgumentError(kCall, lLoginID, "length not a multiple of 12 up to 240, or null entries");
        }
        wire::OsdSet stSet;
        stSet.vecEntries.resize(static_cast<size_t>(nLength / kEntry));
        for (size_t i = 0; i < stSet.vecEntries.size(); ++i) {
            // Each entry is decoded from its own slice of the caller's bytes into the wire form
            // rather than copied raw.
            wire::DecodeRecord(pEntries + i * sizeof(EtcOsdEntry), sizeof(EtcOsdEntry), stSet.vecEntries[i]);
        }
        std::vector<uint8_t> vecPayload;
        wire::EncodePayload(stSet, vecPayload);
        return ExchangeEmpty(lLoginID, kCall, wire::MSG_OSD_SET, vecPayload, SDK_DEFAULT_TIMEOUT_MS);
    });
}
