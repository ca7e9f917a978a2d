#pragma once

// Results of the wire layer's own checks: 0 success, small positive numbers for what was wrong.
// (The result word of an answer frame is a different thing: see wire/ResultCodes.h.)
namespace wire {

enum WireResult : int {
    WIRE_OK = 0,
    WIRE_ERR_SHORT = 1,        // input ends before the record, field or frame does
    WIRE_ERR_LONG = 2,         // bytes left over after the record or payload
    WIRE_ERR_OVERSIZE = 3,     // a declared length beyond the hard maximum
    WIRE_ERR_COUNT = 4,        // a count beyond its cap or not matching the bytes present
    WIRE_ERR_BAD_MAGIC = 5,    // the stream does not start with the frame magic
    WIRE_ERR_BAD_VERSION = 6,  // a protocol version this side does not speak
    WIRE_ERR_VALUE = 7,        // a field outside its allowed values
    WIRE_ERR_TEXT = 8,         // a text too long for its field, or with a NUL inside
    WIRE_ERR_STATE = 9,        // the object is in its failed state, or the call is out of order
    WIRE_ERR_CRYPTO = 10,      // libcrypto refused
    WIRE_ERR_ARGUMENT = 11,    // null pointer or impossible argument
};

// Short English text for logs, never null.
const char* WireErrorText(int iResult);

}  // namespace wire
