// SD card and the recording index.
#include <limits>

#include "Calls.h"
#include "VADevEviRAV.h"
#include "wire/Messages.h"

using namespace vadev;

extern "C" int SDK_GetSDCardRecordStatus(int lLoginID, SdRecordStatus* pStatus, int nTimeoutMs)
{
    return Guarded("SDK_GetSDCardRecordStatus", SDK_ERR_INTERNAL, [&]() -> int {
        // GetRecordCall fills the caller's status record from the camera's answer.
        return GetRecordCall(lLoginID, "SDK_GetSDCardRecordStatus", wire::MSG_SD_RECORD_STATUS, pStatus, nTimeoutMs);
    });
}

extern "C" int SDK_SetSDCardRecordFlag(int lLoginID, unsigned char byFlag)
{
    return Guarded("SDK_SetSDCardRecordFlag", SDK_ERR_INTERNAL, [&]() -> int {
        std::vector<uint8_t> vecPayload;
        // The flag byte is sent exactly as given.
        wire::EncodeU8(byFlag, vecPayload);
        return ExchangeEmpty(lLoginID, "SDK_SetSDCardRecordFlag", wire::MSG_SD_SET_RECORD_FLAG, vecPayload,
                             SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_SetSDCard_ClearData(int lLoginID)
{
    return Guarded("SDK_SetSDCard_ClearData", SDK_ERR_INTERNAL, [&]() -> int {
        // Sends an empty request and returns the exchange result unchanged.
        return ExchangeEmpty(lLoginID, "SDK_SetSDCard_ClearData", wire::MSG_SD_CLEAR, {}, SDK_DEFAULT_TIMEOUT_MS);
    });
}

extern "C" int SDK_GetCameraSDCardInfo(int lLoginID, SdCardInfo* pInfo, int nTimeoutMs)
{
    return Guarded("SDK_GetCameraSDCardInfo", SDK_ERR_INTERNAL, [&]() -> int {
        // Fills the caller's card info record from the camera's answer, with the caller's timeout.
        return GetRecordCall(lLoginID, "SDK_GetCameraSDCardInfo", wire::MSG_SD_CARD_INFO, pInfo, nTimeoutMs);
    });
}

extern "C" int SDK_GetRecordDays(int lLoginID, int* pnCount, int* piDays, int nTimeoutMs)
{
    return Guarded("SDK_GetRecordDays", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_GetRecordDays";
        if (pnCount == nullptr || piDays == nullptr) {
            return ArgumentError(kCall, lLoginID, "null output");
        }
        // The caller's array has room for SDK_RECORD_DAYS_MAX days; the camera is told so and the answer
        // is refused when it holds more.
        wire::RecordDaysRequest request;
        request.uMaxDays = SDK_RECORD_DAYS_MAX;
        std::vector<uint8_t> vecPayload;
        wire::EncodePayload(request, vecPayload);
        wire::RecordDays days;
        const int iResult = ExchangeDecode(lLoginID, kCall, wire::MSG_RECORD_DAYS, vecPayload, nTimeoutMs, days);
        if (iResult <= 0) {
            return iResult;
        }
        // The wire decoder refuses more than WIRE_RECORD_DAYS_MAX days.
        static_assert(WIRE_RECORD_DAYS_MAX <= SDK_RECORD_DAYS_MAX, "caller's day array too small");
        // The static_assert above guarantees that the decoded count fits the caller's array. On
        // failure neither output is touched.
        for (size_t i = 0; i < days.vecDays.size(); ++i) {
            piDays[i] = days.vecDays[i];
        }
        *pnCount = static_cast<int>(days.vecDays.size());
        return iResult;
    });
}

extern "C" int SDK_GetRecordHours(int lLoginID, int iDay, unsigned char abyHours[24], int nTimeoutMs)
{
    return Guarded("SDK_GetRecordHours", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_GetRecordHours";
        if (abyHours == nullptr) {
            return ArgumentError(kCall, lLoginID, "null output");
        }
        std::vector<uint8_t> vecPayload;
        // The day is sent as a signed 32-bit value with no check here.
        wire::EncodeI32(iDay, vecPayload);
        wire::RecordHours hours;
        const int iResult = ExchangeDecode(lLoginID, kCall, wire::MSG_RECORD_HOURS, vecPayload, nTimeoutMs, hours);
        if (iResult > 0) {
            // The caller's array is written only on success, with as many flags as the decoded
            // answer holds.
            for (size_t i = 0; i < hours.abyFlags.size(); ++i) {
                abyHours[i] = hours.abyFlags[i];
            }
        }
        return iResult;
    });
}

extern "C" int SDK_GetRecordMinutes(int lLoginID, int iDay, int iHour, unsigned char abyMinutes[60], int nTimeoutMs)
{
    return Guarded("SDK_GetRecordMinutes", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_GetRecordMinutes";
        if (abyMinutes == nullptr) {
            return ArgumentError(kCall, lLoginID, "null output");
        }
        wire::RecordMinutesRequest request;
        request.iDay = iDay;
        request.iHour = iHour;
        std::vector<uint8_t> vecPayload;
        // Encoding refuses an hour outside 0..23, so such a request fails before anything is sent.
        if (wire::EncodePayload(request, vecPayload) != wire::WIRE_OK) {
            return ArgumentError(kCall, lLoginID, "hour outside 0..23");
        }
        wire::RecordMinutes minutes;
        const int iResult = ExchangeDecode(lLoginID, kCall, wire::MSG_RECORD_MINUTES, vecPayload, nTimeoutMs, minutes);
        // The minute flags are copied only on success, with as many entries as the decoded answer
        // holds.
        if (iResult > 0) {
            for (size_t i = 0; i < minutes.abyFlags.size(); ++i) {
                abyMinutes[i] = minutes.abyFlags[i];
            }
        }
        return iResult;
    });
}

extern "C" int SDK_GetRecordTime(int lLoginID, int* piFirst, int* piLast, int nTimeoutMs)
{
    return Guarded("SDK_GetRecordTime", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_GetRecordTime";
        if (piFirst == nullptr || piLast == nullptr) {
            return ArgumentError(kCall, lLoginID, "null output");
        }
        wire::RecordTime times;
        const int iResult = ExchangeDecode(lLoginID, kCall, wire::MSG_RECORD_TIME, {}, nTimeoutMs, times);
        if (iResult <= 0) {
            return iResult;
        }
        constexpr int64_t kMin = std::numeric_limits<int>::min();
        constexpr int64_t kMax = std::numeric_limits<int>::max();
        // The wire carries 64-bit times but the caller takes int. Example: a first time of
        // 5000000000 exceeds 2147483647 and gives SDK_ERR_BAD_ANSWER with both outputs untouched.
        if (times.llFirst < kMin || times.llFirst > kMax || times.llLast < kMin || times.llLast > kMax) {
            LibLog(LOG_WARN, "%s login %d: times %lld / %lld do not fit 32 bits", kCall, lLoginID,
                   static_cast<long long>(times.llFirst), static_cast<long long>(times.llLast));
            return SDK_ERR_BAD_ANSWER;
        }
        *piFirst = static_cast<int>(times.llFirst);
        *piLast = static_cast<int>(times.llLast);
        return iResult;
    });
}
