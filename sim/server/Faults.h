#pragma once
#include <cstdint>
#include <map>

#include "model/Capability.h"

// Faults a camera is told to show (control channel or the C++ API). Guarded by the camera's mutex;
// the silent switch is also mirrored in an atomic for the hot path.
namespace camsim {

struct CFaults {
    bool bSilent = false;                     // reads everything, answers nothing, never closes
    int32_t iLoginRefusal = 0;                // non-zero: every login is refused with this code
    std::map<uint16_t, uint32_t> mapDelayMs;  // message type -> answer delay
    std::map<uint16_t, int32_t> mapFail;      // message type -> result code answered instead
    bool bLanDuplicate = false;               // every LAN search answer is sent twice
    bool bZeroMac = false;                    // LAN search answers carry an all-zero MAC
    ECapVariant eCapability = ECapVariant::kNormal;
};

}  // namespace camsim
