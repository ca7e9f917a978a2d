#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "wire/RecordsTracking.h"

// Tracking on the camera side: the parameter block of each role, its checks, the "Power On State"
// bit, and the direct control messages (0x11 state, 0x15 position correction, 0x16 debug display,
// 0x17 face height, 0x18 director connection).
namespace camsim {

// Codes of the direct messages.
enum : uint8_t {
    ETC_MSG_TRACKING = 0x11,
    ETC_MSG_CORRECTION = 0x15,
    ETC_MSG_DEBUG = 0x16,
    ETC_MSG_FACE = 0x17,
    ETC_MSG_DIRECTOR = 0x18,
};

// Director connection indicator: 0 yellow (not connected yet), 1 red (failed), 2 green (connected).
enum EDirectorStatus : uint8_t { DIRECTOR_PENDING = 0, DIRECTOR_FAILED = 1, DIRECTOR_CONNECTED = 2 };

struct CCorrection {
    bool bActive = false;
    int32_t iX = 1920;  // correction point, 4K reference coordinates
    int32_t iY = 1080;
};

// What tracking holds while the camera runs (not kept across reboots except through the block).
struct CTrackingRuntime {
    uint8_t byState = 0;          // 0 not tracking, 1 tracking
    bool bParamMode = false;      // between etcStart and etcComplete
    bool bDebug = false;
    int32_t iFaceHeight = 200;    // 0..200
    std::array<CCorrection, 4> astCorrection{};  // channel 0 (single head), 1 PTZ 1, 2 PTZ 2, 3 AUDIO
    uint8_t byDirector = DIRECTOR_PENDING;
    int iDirectorOverride = -1;   // fault: fixed indicator value, -1 none
};

EtcParamBlock DefaultBlock(int iRole);

// 0 when the block may be stored, else the offset of the first bad field plus one (areas outside
// 3840 x 2160, code lengths above 10, a port above 65535).
int CheckBlock(int iRole, const EtcParamBlock& block);
bool CheckCodes(const EtcCodeBlock& codes);

// Tracking state after power-on: the block's Power On State bit (roles 1, 2, 4); roles 3 and 5 track.
uint8_t PowerOnState(int iRole, const EtcParamBlock& block);

// Handles one direct message (pMsg[0] = its length, [1] code, [2] sub-command, then arguments).
// Writes the answer (4 or 5 bytes) and returns 0, or returns a negative camera result for a message
// the camera refuses. iSubType decides which messages a camera takes.
int HandleDirectMessage(int iRole, int iSubType, CTrackingRuntime& rt, const uint8_t* pMsg, size_t nLength,
                        uint8_t (&abyAnswer)[8], size_t& nAnswer);

}  // namespace camsim
