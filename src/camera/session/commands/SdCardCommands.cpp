// SD card state and the recording index: the SD recording page asks on the main session, the
// playback panel and the download dialog on the command session.
#include "camera/ICameraLib.h"
#include "camera/session/CameraSession.h"
#include "camera/session/commands/CommandSupport.h"

#include "ZOVezovAza.h"

#include <algorithm>
#include <cstring>

using namespace session_cmd;

namespace {

// Timeouts in milliseconds for the SD state and recording index calls.
constexpr int kSdTimeoutMs = 3000;
constexpr int kIndexTimeoutMs = 3000;

// A record day has exactly eight digits, YYYYMMDD.
bool _is_record_day(int iDay)
{
    // A range check only, with no month or day validation, so a value such as 12349999 passes.
    return iDay >= 10000101 && iDay <= 99991231;
}

}  // namespace

int CameraSession::GetSDCardRecordStatus(SdRecordStatus& status)
{
    // Asked once a second while the settings window is open: no entry line.
    std::memset(&status, 0, sizeof(status));
    // The structure is zeroed first, so the returns 1 and 2 both leave it all zeros.
    const int lId = LoginIdOrLog(*this, "GetSDCardRecordStatus", 1);
    if (lId == 0)
        return 1;
    SdRecordStatus answer{};
    const int iRet = GetCameraLib()->SDK_GetSDCardRecordStatus(lId, &answer, kSdTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_GetSDCardRecordStatus", "GetSDCardRecordStatus", 2, lId, iRet);
        return 2;
    }
    status = answer;
    return 0;
}

int CameraSession::setSDRecordFlag(int iFlag)
{
    // Only 0 and 1 are accepted. A missing login returns -1, while a library failure returns 2.
    if (iFlag != 0 && iFlag != 1) {
        LogArgument("setSDRecordFlag", 11, "flag", iFlag);
        return 11;
    }
    const int lId = LoginIdOrLog(*this, "setSDRecordFlag", -1);
    if (lId == 0)
        return -1;
    LogIn("setSDRecordFlag", lId);
    const int iRet = GetCameraLib()->SDK_SetSDCardRecordFlag(lId, static_cast<unsigned char>(iFlag));
    if (iRet <= 0) {
        LogSdkFailure("SDK_SetSDCardRecordFlag", "setSDRecordFlag", 2, lId, iRet);
        return 2;
    }
    return 0;
}

// Erases the SD card data in one call. This method asks for no confirmation.
int CameraSession::ClearSDCard()
{
    const int lId = LoginIdOrLog(*this, "ClearSDCard", 1);
    if (lId == 0)
        return 1;
    LogIn("ClearSDCard", lId);
    const int iRet = GetCameraLib()->SDK_SetSDCard_ClearData(lId);
    if (iRet <= 0) {
        LogSdkFailure("SDK_SetSDCard_ClearData", "ClearSDCard", 2, lId, iRet);
        return 2;
    }
    return 0;
}

int CameraSession::GetSDCardInfo(SdCardInfo& info)
{
    // Zeroed first; the answer replaces it only after a successful call.
    std::memset(&info, 0, sizeof(info));
    const int lId = LoginIdOrLog(*this, "GetSDCardInfo", 1);
    if (lId == 0)
        return 1;
    LogIn("GetSDCardInfo", lId);
    SdCardInfo answer{};
    const int iRet = GetCameraLib()->SDK_GetCameraSDCardInfo(lId, &answer, kSdTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_GetCameraSDCardInfo", "GetSDCardInfo", 2, lId, iRet);
        return 2;
    }
    info = answer;
    return 0;
}

int CameraSession::GetRecordDays(int& iCount, int* piDays, int iCapacity)
{
    iCount = 0;
    // A null buffer is logged as capacity -1 so it can be told apart from a bad size.
    if (!piDays || iCapacity < 1) {
        LogArgument("GetRecordDays", 11, "capacity", piDays ? iCapacity : -1);
        return 11;
    }
    // The buffer is zeroed before the call and again on failure, so the caller never sees days
    // from a failed call.
    std::fill(piDays, piDays + iCapacity, 0);
    const int lId = LoginIdOrLog(*this, "GetRecordDays", 1);
    if (lId == 0)
        return 1;
    LogIn("GetRecordDays", lId);
    // The adapter writes at most the capacity given in nCount and reports the camera's own count.
    int nCount = iCapacity;
    const int iRet = GetCameraLib()->SDK_GetRecordDays(lId, &nCount, piDays, kIndexTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_GetRecordDays", "GetRecordDays", 2, lId, iRet);
        std::fill(piDays, piDays + iCapacity, 0);
        return 2;
    }
    // The count is clamped to the room given; for example, with capacity 10 a reported 15 becomes
    // 10, and -2 becomes 0.
    if (nCount < 0 || nCount > iCapacity) {
        PrintLog(2, "CameraSession.GetRecordDays count out of range {count=%d, room=%d}", nCount, iCapacity);
        nCount = Clamp(nCount, 0, iCapacity);
    }
    // Places past the reported count hold nothing the camera said.
    std::fill(piDays + nCount, piDays + iCapacity, 0);
    iCount = nCount;
    return 0;
}

int CameraSession::GetRecordTime(int& iFirst, int& iLast, int iTimeoutMs)
{
    // Both outputs stay zero unless the call succeeds. The caller supplies the timeout, which must
    // be at least 1.
    iFirst = 0;
    iLast = 0;
    if (iTimeoutMs < 1) {
        LogArgument("GetRecordTime", 11, "timeout", iTimeoutMs);
        return 11;
    }
    const int lId = LoginIdOrLog(*this, "GetRecordTime", 1);
    if (lId == 0)
        return 1;
    LogIn("GetRecordTime", lId);
    int iA = 0;
    int iB = 0;
    const int iRet = GetCameraLib()->SDK_GetRecordTime(lId, &iA, &iB, iTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_GetRecordTime", "GetRecordTime", 2, lId, iRet);
        return 2;
    }
    // The values are copied exactly as the library returned them.
    iFirst = iA;
    iLast = iB;
    return 0;
}

int CameraSession::GetRecordHours(int iDay, unsigned char (&abyHours)[WIRE_RECORD_HOURS])
{
    // Zeroed first. A bad day gives 11, a missing login -1 and a library failure -2.
    std::memset(abyHours, 0, sizeof(abyHours));
    if (!_is_record_day(iDay)) {
        LogArgument("GetRecordHours", 11, "day", iDay);
        return 11;
    }
    const int lId = LoginIdOrLog(*this, "GetRecordHours", -1);
    if (lId == 0)
        return -1;
    LogIn("GetRecordHours", lId);
    unsigned char abyAnswer[WIRE_RECORD_HOURS] = {};
    const int iRet = GetCameraLib()->SDK_GetRecordHours(lId, iDay, abyAnswer, kIndexTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_GetRecordHours", "GetRecordHours", -2, lId, iRet);
        return -2;
    }
    // The library fills a local array, which is copied out only after success.
    std::memcpy(abyHours, abyAnswer, sizeof(abyHours));
    return 0;
}

int CameraSession::GetRecordMinutes(int iDay, int iHour, unsigned char (&abyMinutes)[WIRE_RECORD_MINUTES])
{
    std::memset(abyMinutes, 0, sizeof(abyMinutes));
    if (!_is_record_day(iDay)) {
        LogArgument("GetRecordMinutes", 11, "day", iDay);
        return 11;
    }
    // Valid hours are 0 to WIRE_RECORD_HOURS minus 1; any other hour returns 12 before the login
    // is checked.
    if (iHour < 0 || iHour >= WIRE_RECORD_HOURS) {
        LogArgument("GetRecordMinutes", 12, "hour", iHour);
        return 12;
    }
    const int lId = LoginIdOrLog(*this, "GetRecordMinutes", -1);
    if (lId == 0)
        return -1;
    LogIn("GetRecordMinutes", lId);
    unsigned char abyAnswer[WIRE_RECORD_MINUTES] = {};
    const int iRet = GetCameraLib()->SDK_GetRecordMinutes(lId, iDay, iHour, abyAnswer, kIndexTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_GetRecordMinutes", "GetRecordMinutes", -2, lId, iRet);
        return -2;
    }
    // The minutes are copied out only when the call succeeded; otherwise the caller's array stays
    // zeroed.
    std::memcpy(abyMinutes, abyAnswer, sizeof(abyMinutes));
    return 0;
}
