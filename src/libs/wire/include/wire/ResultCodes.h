#pragma once
#include <cstdint>

// The result word of an answer frame, and the codes the camera library returns for failures it sees
// itself. 0 is success; failures are negative and keep to the ranges the client reads:
//   -4, -5      connection failed (library only: refused/unreachable, no answer within the time-out)
//   -16         wrong user or password
//   -68         broken connection (library only)
//   -1 .. -24   any other refusal by the camera
// A failed login is never reported as 0.
namespace wire {

enum CameraResult : int32_t {
    RESULT_OK = 0,
    RESULT_REFUSED = -1,          // the camera will not do it (generic)
    RESULT_BAD_REQUEST = -2,      // the request payload did not decode or holds values out of range
    RESULT_UNKNOWN_TYPE = -3,     // a message type the camera does not know
    RESULT_CONNECT_FAILED = -4,   // library: TCP connect refused or address unreachable
    RESULT_TIMEOUT = -5,          // library: no answer within the caller's time-out
    RESULT_NOT_LOGGED_IN = -6,    // a command before the login completed
    RESULT_BUSY = -7,             // another operation of the same kind is running
    RESULT_TOO_MANY_LOGINS = -8,
    RESULT_BAD_CHANNEL = -9,      // login channel not available
    RESULT_NOT_SUPPORTED = -10,   // e.g. tracking commands on a camera without tracking
    RESULT_NO_SD_CARD = -11,
    RESULT_NOT_FOUND = -12,       // no recording at that time, no such preset or target
    RESULT_UPGRADING = -13,       // refused while a firmware upgrade runs
    RESULT_WRONG_ACCOUNT = -16,   // login or password change with a wrong user or password
    RESULT_CONN_BROKEN = -68,     // library: the connection broke (also the client's own logout marker)
};

inline constexpr int32_t kRefusalLowest = -24;

// Short English text for logs, never null.
const char* ResultText(int32_t iResult);

// True for the codes a camera may put into an answer (0 and -1..-24 except the library-only ones).
bool IsCameraResult(int32_t iResult);

}  // namespace wire
