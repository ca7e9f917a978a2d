// Tracking control on the main session: parameter mode, block read and write, direct control
// messages and the camera-side overlay. The lengths in the camera's answers are bounded by the
// payload areas before anybody copies by them.
#include "camera/ICameraLib.h"
#include "camera/session/CameraSession.h"
#include "camera/session/commands/CommandSupport.h"

#include "ZOVezovAza.h"

#include <cstring>

using namespace session_cmd;

namespace {

// Time-outs in milliseconds passed to SDK_EtcParamControl: 3000 for the block commands and etcSet,
// 500 for the tracking-state query, 2000 for every other direct control message.
constexpr int kEtcTimeoutMs = 3000;
constexpr int kEtcStateQueryTimeoutMs = 500;
constexpr int kEtcOtherTimeoutMs = 2000;
// Direct control message: code 0x11 (tracking state), sub-command 3 (query).
constexpr unsigned char kEtcStateCode = 0x11;
constexpr unsigned char kEtcQuerySub = 3;

// True when both request lengths lie in 0..their area's maximum, ends included; a negative length
// is refused as well, so no negative byte count reaches the library.
bool _request_lengths_fit(const EtcParamRequest& request)
{
    return request.iFirstLength >= 0 && request.iFirstLength <= WIRE_ETC_FIRST_MAX && request.iSecondLength >= 0 &&
           request.iSecondLength <= WIRE_ETC_SECOND_MAX;
}

// Limits the answer's payload lengths to their areas (a hostile length is logged).
void _bound_response(EtcParamResponse& response, const char* pszOp)
{
    if (response.iFirstLength < 0 || response.iFirstLength > WIRE_ETC_FIRST_MAX) {
        PrintLog(2, "CameraSession.%s answer first length %d out of 0..%d", pszOp, response.iFirstLength,
                 WIRE_ETC_FIRST_MAX);
        // Clamp pulls the value onto the nearest end: -5 becomes 0 and WIRE_ETC_FIRST_MAX + 1
        // becomes WIRE_ETC_FIRST_MAX, so a later copy of that many bytes stays inside abyFirst.
        response.iFirstLength = Clamp(response.iFirstLength, 0, WIRE_ETC_FIRST_MAX);
    }
    if (response.iSecondLength < 0 || response.iSecondLength > WIRE_ETC_SECOND_MAX) {
        PrintLog(2, "CameraSession.%s answer second length %d out of 0..%d", pszOp, response.iSecondLength,
                 WIRE_ETC_SECOND_MAX);
        response.iSecondLength = Clamp(response.iSecondLength, 0, WIRE_ETC_SECOND_MAX);
    }
}

// One block command with a zeroed request and response: 0; 1 no login; 2 refused.
int _etc_plain(const CameraSession& session, const char* pszOp, int iCommand, EtcParamResponse* pOut)
{
    const int lId = LoginIdOrLog(session, pszOp, 1);
    if (lId == 0)
        return 1;
    LogIn(pszOp, lId);
    EtcParamRequest request{};
    EtcParamResponse response{};
    const int iRet = GetCameraLib()->SDK_EtcParamControl(lId, iCommand, &request, &response, kEtcTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_EtcParamControl", pszOp, 2, lId, iRet);
        return 2;
    }
    // With pOut null the answer is dropped unchecked; otherwise its lengths are bounded before the
    // caller sees the record.
    if (pOut) {
        _bound_response(response, pszOp);
        *pOut = response;
    }
    return 0;
}

}  // namespace

int CameraSession::etcStart()
{
    return _etc_plain(*this, "etcStart", WIRE_ETC_START, nullptr);
}

int CameraSession::etcGetInfo(EtcParamResponse& response)
{
    // The answer lands in a local first, so the caller's record is left untouched when the call
    // fails with 1 or 2.
    EtcParamResponse answer{};
    const int iResult = _etc_plain(*this, "etcGetInfo", WIRE_ETC_GET_INFO, &answer);
    if (iResult == 0)
        response = answer;
    return iResult;
}

int CameraSession::etcComplete()
{
    return _etc_plain(*this, "etcComplete", WIRE_ETC_COMPLETE, nullptr);
}

int CameraSession::etcSet(const EtcParamRequest* pRequest)
{
    if (!pRequest) {
        PrintLog(1, "CameraSession etcSet, input param invalid");
        return 11;
    }
    // The logged value packs both lengths: first 300 and second 5 log as 3000005.
    if (!_request_lengths_fit(*pRequest)) {
        LogArgument("etcSet", 11, "lengths", static_cast<long long>(pRequest->iFirstLength) * 10000 + pRequest->iSecondLength);
        return 11;
    }
    const int lId = LoginIdOrLog(*this, "etcSet", 1);
    if (lId == 0)
        return 1;
    PrintLog(4, "CameraSession.etcSet > in {id=%d, lengths %d %d}", lId, pRequest->iFirstLength, pRequest->iSecondLength);
    EtcParamResponse response{};
    const int iRet = GetCameraLib()->SDK_EtcParamControl(lId, WIRE_ETC_SET, pRequest, &response, kEtcTimeoutMs);
    if (iRet <= 0) {
        LogSdkFailure("SDK_EtcParamControl", "etcSet", 2, lId, iRet);
        return 2;
    }
    return 0;
}

int CameraSession::etcOtherCtrl(const EtcParamRequest* pRequest, EtcParamResponse* pResponse)
{
    // Runs once a second per grid window (tracking-state query): only failures are logged.
    if (!pRequest || !pResponse) {
        // Every failure path leaves a non-null response zeroed with status 1, so a polling caller
        // never reads a stale answer.
        if (pResponse) {
            std::memset(pResponse, 0, sizeof(*pResponse));
            pResponse->iStatus = 1;
        }
        PrintLog(1, "CameraSession.etcOtherCtrl err 11 {null %s}", pRequest ? "response" : "request");
        return 11;
    }
    if (!_request_lengths_fit(*pRequest)) {
        std::memset(pResponse, 0, sizeof(*pResponse));
        pResponse->iStatus = 1;
        LogArgument("etcOtherCtrl", 11, "lengths",
                    static_cast<long long>(pRequest->iFirstLength) * 10000 + pRequest->iSecondLength);
        return 11;
    }
    // The login id is read directly and checked with SDK_IsCameraLogined, which answers from the
    // library's state without a round trip; a missing or dead login returns 12 rather than the 1
    // of the other commands.
    const int lId = m_lSdkLoginId.load();
    ICameraLib* pLib = GetCameraLib();
    const int iAlive = lId != 0 ? pLib->SDK_IsCameraLogined(lId) : 0;
    if (iAlive <= 0) {
        std::memset(pResponse, 0, sizeof(*pResponse));
        pResponse->iStatus = 1;
        PrintLog(1, "CameraSession.etcOtherCtrl err 12 {login dead, id=%d, ret=%d}", lId, iAlive);
        return 12;
    }
    // A copy is sent so clearing the second length does not change the caller's request.
    EtcParamRequest request = *pRequest;
    // A direct control message carries no second payload.
    request.iSecondLength = 0;
    // Bytes 1 and 2 of the first payload select the time-out: 0x11 then 3 is the state query and
    // waits 500 ms, anything else waits 2000 ms.
    const bool bStateQuery = request.abyFirst[1] == kEtcStateCode && request.abyFirst[2] == kEtcQuerySub;
    const int iTimeout = bStateQuery ? kEtcStateQueryTimeoutMs : kEtcOtherTimeoutMs;
    EtcParamResponse answer{};
    const int iRet = pLib->SDK_EtcParamControl(lId, WIRE_ETC_OTHER_CTRL, &request, &answer, iTimeout);
    // The response is zeroed before either outcome, so only the fields set below carry data; the
    // second payload and its length stay zero.
    std::memset(pResponse, 0, sizeof(*pResponse));
    if (iRet <= 0) {
        pResponse->iStatus = 1;
        LogSdkFailure("SDK_EtcParamControl", "etcOtherCtrl", 2, lId, iRet);
        return 2;
    }
    // Status, the first payload's length (bounded to its area) and that many bytes of it.
    _bound_response(answer, "etcOtherCtrl");
    pResponse->iStatus = answer.iStatus;
    pResponse->iFirstLength = answer.iFirstLength;
    std::memcpy(pResponse->abyFirst, answer.abyFirst, static_cast<size_t>(answer.iFirstLength));
    return 0;
}

int CameraSession::etcSetOsdInfo(const unsigned char* pEntries, int iLength)
{
    // The overlay length must be 0..SDK_OSD_BYTES_MAX and a whole number of EtcOsdEntry records; a
    // null pointer passes only with length 0, which the library takes as clearing the overlay.
    if (iLength < 0 || iLength > SDK_OSD_BYTES_MAX || iLength % static_cast<int>(sizeof(EtcOsdEntry)) != 0 ||
        (iLength > 0 && !pEntries)) {
        LogArgument("etcSetOsdInfo", 11, "length", iLength);
        return 11;
    }
    const int lId = LoginIdOrLog(*this, "etcSetOsdInfo", 1);
    if (lId == 0)
        return 1;
    const int iRet = GetCameraLib()->SDK_SetEtcOsdInfo(lId, pEntries, iLength);
    if (iRet <= 0) {
        LogSdkFailure("SDK_SetEtcOsdInfo", "etcSetOsdInfo", 2, lId, iRet);
        return 2;
    }
    return 0;
}
