// Identity reads made after every login. The values that stay fixed while a connection lasts (camera
// id, type code, serial number, model, firmware and ISP versions) come from the login answer when the
// camera sent them with it. The name and the SD flags, which the camera or another client may change
// at any time, come from the login answer too while the camera watches them for this login and has
// announced no change; else they are asked for.
#include "Calls.h"
#include "VADevEviRAV.h"
#include "wire/Constants.h"
#include "wire/Messages.h"

using namespace vadev;

namespace {

// The login's fixed identity from its login answer. Null with iResult 0 when the camera did not send
// one (the value is asked for); null with the failure for a login that can not be called.
const wire::LoginIdentity* _fixed_identity(int iLoginId, const char* pszCall, std::shared_ptr<CConnection>& pHold,
                                           int& iResult)
{
    pHold = FindCallable(iLoginId, pszCall, iResult);
    return pHold ? pHold->FixedIdentity() : nullptr;
}

// An i32 of the fixed identity: from the login answer when it carried one, else asked for.
int _identity_i32(int iLoginId, const char* pszCall, uint16_t uType, int32_t wire::LoginIdentity::*pValue, int* pOut)
{
    if (pOut == nullptr) {
        return ArgumentError(pszCall, iLoginId, "null output");
    }
    std::shared_ptr<CConnection> pHold;
    int iResult = 0;
    if (const wire::LoginIdentity* pIdentity = _fixed_identity(iLoginId, pszCall, pHold, iResult)) {
        *pOut = pIdentity->*pValue;
        return SDK_OK;
    }
    if (iResult != 0) {
        return iResult;
    }
    int32_t iValue = 0;
    iResult = ExchangeI32(iLoginId, pszCall, uType, {}, SDK_DEFAULT_TIMEOUT_MS, iValue);
    if (iResult > 0) {
        *pOut = iValue;
    }
    return iResult;
}

// A text of the fixed identity, the same way.
int _identity_text(int iLoginId, const char* pszCall, uint16_t uType, std::string wire::LoginIdentity::*pValue,
                   char* pszOut, size_t nOutSize)
{
    if (pszOut == nullptr) {
        return ArgumentError(pszCall, iLoginId, "null buffer");
    }
    std::shared_ptr<CConnection> pHold;
    int iResult = 0;
    if (const wire::LoginIdentity* pIdentity = _fixed_identity(iLoginId, pszCall, pHold, iResult)) {
        return CopyText(iLoginId, pszCall, pIdentity->*pValue, pszOut, nOutSize);
    }
    if (iResult != 0) {
        return iResult;
    }
    return ExchangeText(iLoginId, pszCall, uType, wire::kMaxIdentityBytes, pszOut, nOutSize);
}

}  // namespace

extern "C" int SDK_GetCameraID(int lLoginID, int* piCameraId)
{
    return Guarded("SDK_GetCameraID", SDK_ERR_INTERNAL, [&]() -> int {
        return _identity_i32(lLoginID, "SDK_GetCameraID", wire::MSG_GET_CAMERA_ID, &wire::LoginIdentity::iCameraId,
                             piCameraId);
    });
}

extern "C" int SDK_GetCameraType(int lLoginID, int* piType)
{
    return Guarded("SDK_GetCameraType", SDK_ERR_INTERNAL, [&]() -> int {
        return _identity_i32(lLoginID, "SDK_GetCameraType", wire::MSG_GET_CAMERA_TYPE, &wire::LoginIdentity::iTypeCode,
                             piType);
    });
}

extern "C" int SDK_GetCameraName(int lLoginID, char szName[SDK_CAMERA_NAME_SIZE])
{
    return Guarded("SDK_GetCameraName", SDK_ERR_INTERNAL, [&]() -> int {
        if (szName == nullptr) {
            return ArgumentError("SDK_GetCameraName", lLoginID, "null buffer");
        }
        wire::WatchedValues values;
        int iResult = 0;
        if (CurrentWatched(lLoginID, "SDK_GetCameraName", wire::WATCHED_NAME, values, iResult)) {
            return CopyText(lLoginID, "SDK_GetCameraName", values.strName, szName, SDK_CAMERA_NAME_SIZE);
        }
        if (iResult != 0) {
            return iResult;
        }
        return ExchangeText(lLoginID, "SDK_GetCameraName", wire::MSG_GET_CAMERA_NAME, wire::kMaxNameBytes, szName,
                            SDK_CAMERA_NAME_SIZE);
    });
}

extern "C" int SDK_GetCameraSN(int lLoginID, char szSerial[SDK_CAMERA_SN_SIZE])
{
    return Guarded("SDK_GetCameraSN", SDK_ERR_INTERNAL, [&]() -> int {
        return _identity_text(lLoginID, "SDK_GetCameraSN", wire::MSG_GET_CAMERA_SN, &wire::LoginIdentity::strSerial,
                              szSerial, SDK_CAMERA_SN_SIZE);
    });
}

extern "C" int SDK_GetCameraType_Ex(int lLoginID, char szModel[SDK_CAMERA_MODEL_SIZE])
{
    return Guarded("SDK_GetCameraType_Ex", SDK_ERR_INTERNAL, [&]() -> int {
        return _identity_text(lLoginID, "SDK_GetCameraType_Ex", wire::MSG_GET_CAMERA_MODEL,
                              &wire::LoginIdentity::strModel, szModel, SDK_CAMERA_MODEL_SIZE);
    });
}

extern "C" int SDK_GetDeviceCurrentImageVersion(int lLoginID, char szVersion[SDK_IMAGE_VERSION_SIZE])
{
    return Guarded("SDK_GetDeviceCurrentImageVersion", SDK_ERR_INTERNAL, [&]() -> int {
        return _identity_text(lLoginID, "SDK_GetDeviceCurrentImageVersion", wire::MSG_GET_FIRMWARE_VERSION,
                              &wire::LoginIdentity::strFirmware, szVersion, SDK_IMAGE_VERSION_SIZE);
    });
}

extern "C" int SDK_GetCameraISPVersionInfo(int lLoginID, char szVersion[SDK_ISP_VERSION_SIZE])
{
    return Guarded("SDK_GetCameraISPVersionInfo", SDK_ERR_INTERNAL, [&]() -> int {
        return _identity_text(lLoginID, "SDK_GetCameraISPVersionInfo", wire::MSG_GET_ISP_VERSION,
                              &wire::LoginIdentity::strIsp, szVersion, SDK_ISP_VERSION_SIZE);
    });
}

extern "C" int SDK_GetCamera_SDCardInfo(int lLoginID, unsigned char abyFlags[2])
{
    return Guarded("SDK_GetCamera_SDCardInfo", SDK_ERR_INTERNAL, [&]() -> int {
        SdCardFlags stFlags{};
        if (abyFlags == nullptr) {
            return ArgumentError("SDK_GetCamera_SDCardInfo", lLoginID, "null output");
        }
        wire::WatchedValues values;
        int iResult = 0;
        if (CurrentWatched(lLoginID, "SDK_GetCamera_SDCardInfo", wire::WATCHED_SD_FLAGS, values, iResult)) {
            stFlags = values.sdFlags;
            iResult = SDK_OK;
        } else if (iResult == 0) {
            iResult = GetRecordCall(lLoginID, "SDK_GetCamera_SDCardInfo", wire::MSG_GET_SD_FLAGS, &stFlags,
                                    SDK_DEFAULT_TIMEOUT_MS);
        }
        if (iResult > 0) {
            abyFlags[0] = stFlags.byRecording;
            abyFlags[1] = stFlags.byHasCard;
        }
        return iResult;
    });
}
