#pragma once
#include <cstdint>

#include "wire/Frame.h"

// What an answer frame means to the request that waited for it, checked before anything of it is used.
namespace vadev {

// 0 when the answer is the asked type with result 0 and a payload that decodes as that message's
// answer; the camera's own negative result; or SDK_ERR_BAD_ANSWER (another type, a positive result,
// a payload that does not decode), logged with pszWho ("login 7", "login 127.0.0.2:3478").
int CheckAnswer(const wire::CFrame& answer, uint16_t uAskedType, const char* pszWho);

}  // namespace vadev
