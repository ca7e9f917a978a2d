/*
 * Checks an answer frame against the request that waited for it, in a fixed order: message type
 * first, then the sign of the result code, then payload decoding. Only an answer that passes all
 * three yields 0.
 */
#include "AnswerCheck.h"

#include "LibLog.h"
#include "VADevEviRAV.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"

namespace vadev {

int CheckAnswer(const wire::CFrame& answer, uint16_t uAskedType, const char* pszWho)
{
    const wire::CFrameHeader& h = answer.stHeader;
    if (h.uType != uAskedType) {
        LibLog(LOG_WARN, "%s: answer #%u is a %s, the request was a %s; refused", pszWho, h.uRequestId,
               wire::MessageName(h.uType), wire::MessageName(uAskedType));
        return SDK_ERR_BAD_ANSWER;
    }
    if (h.iResult > 0) {
        LibLog(LOG_WARN, "%s: answer %s carries result %d, not a result code; refused", pszWho,
               wire::MessageName(h.uType), h.iResult);
        return SDK_ERR_BAD_ANSWER;
    }
    // A negative result is the camera's own error. It is passed back without a log line, and its
    // payload is never decoded.
    if (h.iResult < 0) {
        return h.iResult;
    }
    const int iCheck = wire::CheckFramePayload(answer);
    if (iCheck != wire::WIRE_OK) {
        LibLog(LOG_WARN, "%s: answer %s (%u bytes) does not decode: %s", pszWho, wire::MessageName(h.uType),
               h.uPayloadSize, wire::WireErrorText(iCheck));
        return SDK_ERR_BAD_ANSWER;
    }
    return 0;
}

}  // namespace vadev
