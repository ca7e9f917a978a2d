// Identity reads made after every login.
#include "Calls.h"
#include "VADevEviRAV.h"
#include "wire/Constants.h"
#include "wire/Messages.h"

using namespace vadev;

extern "C" int SDK_GetCameraID(int lLoginID, int* piCameraId)
{
    return Guarded("SDK_GetCameraID", SDK_ERR_INTERNAL, [&]() -> int {
        if (piCameraId == nullptr) {
            return ArgumentError("SDK_GetCameraID", lLoginID, "null output");
        }
        int32_t iValue = 0;
        const int iResult =
            ExchangeI32(lLoginID, "SDK_GetCameraID", wire::MSG_GET_CAMERA_ID, {}, SDK_DEFAULT_TIMEOUT_MS, iValue);
        if (iResult > 0) {
            *piCameraId = iValue;
        }
        return iResult;
    });
}

extern "C" int SDK_GetCameraType(int lLoginID, int* piType)
{
    return Guarded("SDK_GetCameraType", SDK_ERR_INTERNAL, [&]() -> int {
        if (piType == nullptr) {
            return ArgumentError("SDK_GetCameraType", lLoginID, "null output");
        }
        int32_t iValue = 0;
        const int iResult =
            ExchangeI32(lLoginID, "SDK_GetCameraType", wire::MSG_GET_CAMERA_TYPE, {}, SDK_DEFAULT_TIMEOUT_MS, iValue);
        if (iResult > 0) {
            *piType = iValue;
        }
        return iResult;
    });
}

extern "C" int SDK_GetCameraName(int lLoginID, char szName[SDK_CAMERA_NAME_SIZE])
{
    return Guarded("SDK_GetCameraName", SDK_ERR_INTERNAL, [&]() -> int {
        return ExchangeText(lLoginID, "SDK_GetCameraName", wire::MSG_GET_CAMERA_NAME, wire::kMaxNameBytes, szName,
                            SDK_CAMERA_NAME_SIZE);
    });
}

extern "C" int SDK_GetCameraSN(int lLoginID, char szSerial[SDK_CAMERA_SN_SIZE])
{
    return Guarded("SDK_GetCameraSN", SDK_ERR_INTERNAL, [&]() -> int {
        return ExchangeText(lLoginID, "SDK_GetCameraSN", wire::MSG_GET_CAMERA_SN, wire::kMaxIdentityBytes, szSerial,
                            SDK_CAMERA_SN_SIZE);
    });
}

extern "C" int SDK_GetCameraType_Ex(int lLoginID, char szModel[SDK_CAMERA_MODEL_SIZE])
{
    return Guarded("SDK_GetCameraType_Ex", SDK_ERR_INTERNAL, [&]() -> int {
        return ExchangeText(lLoginID, "SDK_GetCameraType_Ex", wire::MSG_GET_CAMERA_MODEL, wire::kMaxIdentityBytes,
                            szModel, SDK_CAMERA_MODEL_SIZE);
    });
}

extern "C" int SDK_GetDeviceCurrentImageVersion(int lLoginID, char szVersion[SDK_IMAGE_VERSION_SIZE])
{
    return Guarded("SDK_GetDeviceCurrentImageVersion", SDK_ERR_INTERNAL, [&]() -> int {
        return ExchangeText(lLoginID, "SDK_GetDeviceCurrentImageVersion", wire::MSG_GET_FIRMWARE_VERSION,
                            wire::kMaxIdentityBytes, szVersion, SDK_IMAGE_VERSION_SIZE);
    });
}

extern "C" int SDK_GetCameraISPVersionInfo(int lLoginID, char szVersion[SDK_ISP_VERSION_SIZE])
{
    return Guarded("SDK_GetCameraISPVersionInfo", SDK_ERR_INTERNAL, [&]() -> int {
        return ExchangeText(lLoginID, "SDK_GetCameraISPVersionInfo", wire::MSG_GET_ISP_VERSION, wire::kMaxIdentityBytes,
                            szVersion, SDK_ISP_VERSION_SIZE);
    });
}

extern "C" int SDK_GetCamera_SDCardInfo(int lLoginID, unsigned char abyFlags[2])
{
    return Guarded("SDK_GetCamera_SDCardInfo", SDK_ERR_INTERNAL, [&]() -> int {
        SdCardFlags stFlags{};
        if (abyFlags == nullptr) {
            return ArgumentError("SDK_GetCamera_SDCardInfo", lLoginID, "null output");
        }
        const int iResult = GetRecordCall(lLoginID, "SDK_GetCamera_SDCardInfo", wire::MSG_GET_SD_FLAGS, &stFlags,
                                          SDK_DEFAULT_TIMEOUT_MS);
        if (iResult > 0) {
            abyFlags[0] = stFlags.byRecording;
            abyFlags[1] = stFlags.byHasCard;
        }
        return iResult;
    });
}
