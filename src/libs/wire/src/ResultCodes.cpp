/*
 * Maps result codes to short English texts, and tells whether a code lies between kRefusalLowest
 * and zero, apart from two excluded codes; neither function keeps state.
 */
#include "wire/ResultCodes.h"

namespace wire {

const char* ResultText(int32_t iResult)
{
    switch (iResult) {
    case RESULT_OK: return "ok";
    case RESULT_REFUSED: return "refused";
    case RESULT_BAD_REQUEST: return "bad request";
    case RESULT_UNKNOWN_TYPE: return "unknown message type";
    case RESULT_CONNECT_FAILED: return "connection failed";
    case RESULT_TIMEOUT: return "timed out";
    case RESULT_NOT_LOGGED_IN: return "not logged in";
    case RESULT_BUSY: return "busy";
    case RESULT_TOO_MANY_LOGINS: return "too many logins";
    case RESULT_BAD_CHANNEL: return "channel not available";
    case RESULT_NOT_SUPPORTED: return "not supported";
    case RESULT_NO_SD_CARD: return "no SD card";
    case RESULT_NOT_FOUND: return "not found";
    case RESULT_UPGRADING: return "upgrade running";
    case RESULT_WRONG_ACCOUNT: return "wrong user or password";
    case RESULT_CONN_BROKEN: return "connection broken";
    // An unlisted negative code down to kRefusalLowest reads as refused; positive codes and
    // anything lower read as unknown result.
    default: return iResult < 0 && iResult >= kRefusalLowest ? "refused" : "unknown result";
    }
}

bool IsCameraResult(int32_t iResult)
{
    // These two codes are refused before the range test, so they give false whatever their values;
    // 0 and unlisted codes in the range give true.
    if (iResult == RESULT_CONNECT_FAILED || iResult == RESULT_TIMEOUT) {
        return false;
    }
    return iResult <= 0 && iResult >= kRefusalLowest;
}

}  // namespace wire
