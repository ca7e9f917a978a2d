/*
 * Maps the wire library's own result codes to short English texts for logs. A code not in the list
 * still gets a fixed text, so the result is never null and may be printed directly.
 */
#include "wire/Errors.h"

namespace wire {

const char* WireErrorText(int iResult)
{
    switch (iResult) {
    case WIRE_OK: return "ok";
    case WIRE_ERR_SHORT: return "input too short";
    case WIRE_ERR_LONG: return "input too long";
    case WIRE_ERR_OVERSIZE: return "declared length above the maximum";
    case WIRE_ERR_COUNT: return "count out of range or not matching the bytes";
    case WIRE_ERR_BAD_MAGIC: return "bad frame magic";
    case WIRE_ERR_BAD_VERSION: return "unsupported protocol version";
    case WIRE_ERR_VALUE: return "field value out of range";
    case WIRE_ERR_TEXT: return "text does not fit its field";
    case WIRE_ERR_STATE: return "wrong state";
    case WIRE_ERR_CRYPTO: return "crypto failure";
    case WIRE_ERR_ARGUMENT: return "bad argument";
    default: return "unknown wire error";
    }
}

}  // namespace wire
