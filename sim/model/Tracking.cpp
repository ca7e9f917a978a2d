/*
 * Builds, checks and reads the per-role tracking parameter block, and serves the direct tracking
 * messages against a CTrackingRuntime. DefaultBlock writes each role's starting bytes, CheckBlock
 * vets a block before it is stored, and PowerOnState later reads the start-up tracking state from
 * the same byte positions DefaultBlock set. HandleDirectMessage does not touch the block: it
 * changes only the runtime struct the caller owns and fills an answer buffer of at most 8 bytes.
 * CheckBlock answers 0 or a positive code, while the message handler answers 0 or a wire result
 * code.
 */
#include "model/Tracking.h"

#include <algorithm>
#include <cstring>

#include "model/ModelCatalog.h"
#include "wire/ResultCodes.h"

namespace camsim {

namespace {

// Writes v little-endian into four bytes starting at nOffset, so 0x12345678 at offset 3 puts 0x78
// in byte 3 and 0x12 in byte 6; the caller keeps nOffset + 4 within abyParams.
void _put_u32(EtcParamBlock& b, size_t nOffset, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i) {
        b.abyParams[nOffset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Sets every field of the area record, including the reserved word, so a default block carries no
// stray value there.
void _put_area(EtcAreaRecord& a, uint16_t wFlag, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    a.wFlag = wFlag;
    a.wX1 = x1;
    a.wY1 = y1;
    a.wX2 = x2;
    a.wY2 = y2;
    a.wReserved = 0;
}

// Checks only the upper bounds of a 3840 x 2160 frame; the corners are not compared with each
// other, and the unsigned fields need no lower bound.
bool _area_ok(const EtcAreaRecord& a)
{
    return a.wX1 <= 3840 && a.wX2 <= 3840 && a.wY1 <= 2160 && a.wY2 <= 2160;
}

// Zeroes all 8 answer bytes first, so every byte past the answer length is 0, then copies the
// given bytes and sets n to their count (4 or 5 at the calls here).
void _answer(uint8_t (&aby)[8], size_t& n, std::initializer_list<uint8_t> bytes)
{
    std::memset(aby, 0, sizeof(aby));
    n = 0;
    for (uint8_t b : bytes) {
        aby[n++] = b;
    }
}

}  // namespace

// A role not handled by the switch gets an all-zero block with no director record and no tracking
// area.
EtcParamBlock DefaultBlock(int iRole)
{
    EtcParamBlock b{};
    switch (iRole) {
    // The two packed words land in bytes 3..6 as 0x03, 0x80, 0x88, 0x58 and in bytes 7..10 as
    // 0x00, 0x8F, 0x00, 0x00; bit 7 of byte 8 is the bit PowerOnState tests for this role.
    case ROLE_LECTURER: {
        b.abyParams[0] = 0x02;  // 1080p25, VISCA
        b.abyParams[1] = 0x01;  // address 1, 9600 bps
        b.abyParams[2] = 0x55;  // PC sensitivity 5, PC timeout 5
        // D3: auto zoom, tilt motion, track sens. 8, pan 8, tilt 8, zoom limit 8, lost timeout 5.
        _put_u32(b, 3, 0x1u | 0x2u | (8u << 12) | (8u << 16) | (8u << 20) | (8u << 24) | (5u << 28));
        // D7: track model Normal (15), Power On State.
        _put_u32(b, 7, (15u << 8) | (1u << 15));
        break;
    }
    // Students keep single bytes instead of packed words, and byte 5 is the byte PowerOnState
    // tests for them.
    case ROLE_STUDENT:
        b.abyParams[0] = 0x02;
        b.abyParams[1] = 0x01;
        b.abyParams[2] = 0x55;
        b.abyParams[3] = 0x38;  // track sens. 8, stand-up timeout 3
        b.abyParams[4] = 0x88;  // front and back size 8
        b.abyParams[5] = 0x80;  // Power On State
        break;
    case ROLE_QRX:
        b.abyParams[0] = 0x02;
        b.abyParams[1] = 0x01;
        b.abyParams[5] = 0x80;  // track sens. 8
        b.abyParams[6] = 0x08;  // zoom sens. 8
        b.abyParams[7] = 0x80;  // zoom limit 8
        b.abyParams[8] = 0x80;  // Power On State
        break;
    // The corners are stored as little-endian 16-bit values in bytes 0..7, so 600 becomes 0x58,
    // 0x02; CheckBlock reads them back the same way for this role.
    case ROLE_QRT:
        // Blackboard area x1, y1, x2, y2.
        b.abyParams[0] = 600 & 0xFF;
        b.abyParams[1] = 600 >> 8;
        b.abyParams[2] = 200 & 0xFF;
        b.abyParams[3] = 200 >> 8;
        b.abyParams[4] = 3240 & 0xFF;
        b.abyParams[5] = 3240 >> 8;
        b.abyParams[6] = 1400 & 0xFF;
        b.abyParams[7] = 1400 >> 8;
        b.abyParams[8] = 0x85;  // track sens. 8, lost timeout 5
        break;
    case ROLE_QRP:
        b.abyParams[8] = 0x85;
        break;
    default:
        return b;
    }
    // Every role that gets this far is given the same director record, with address and port left
    // at 0.
    b.stDirector.byHost = 0;
    b.stDirector.byMode = 1;  // network
    b.stDirector.byProtocol = 0;
    b.stDirector.byAs = 0;
    b.stDirector.dwIp = 0;
    b.stDirector.dwPort = 0;
    // QRP keeps the all-zero area from the value initialization, and every other role tracks
    // across the full frame with flag 1.
    if (iRole != ROLE_QRP) {
        _put_area(b.stTrackArea, 1, 0, 0, 3840, 2160);
    }
    return b;
}

// The checks run in a fixed order and the first failure decides the result, so a block with both a
// bad port and a bad tracking area reports 21. Shield i fails as 41 + 12 * i (shield 2 gives 65)
// and rule i fails as 154 + 12 * i (rule 1 gives 166).
int CheckBlock(int iRole, const EtcParamBlock& block)
{
    // Only this role keeps an area in bytes 0..7; it is rebuilt little-endian into a record so
    // that the same bound check applies.
    if (iRole == ROLE_QRT) {
        EtcAreaRecord board{};
        board.wX1 = static_cast<uint16_t>(block.abyParams[0] | block.abyParams[1] << 8);
        board.wY1 = static_cast<uint16_t>(block.abyParams[2] | block.abyParams[3] << 8);
        board.wX2 = static_cast<uint16_t>(block.abyParams[4] | block.abyParams[5] << 8);
        board.wY2 = static_cast<uint16_t>(block.abyParams[6] | block.abyParams[7] << 8);
        if (!_area_ok(board)) {
            return 1;
        }
    }
    if (block.stDirector.dwPort > 65535) {
        return 21;
    }
    if (!_area_ok(block.stTrackArea)) {
        return 29;
    }
    for (size_t i = 0; i < WIRE_ETC_SHIELDS; ++i) {
        if (!_area_ok(block.astShield[i])) {
            return static_cast<int>(41 + 12 * i);
        }
    }
    for (size_t i = 0; i < WIRE_ETC_RULES; ++i) {
        if (block.astRule[i].byLength > WIRE_ETC_CODE_MAX) {
            return static_cast<int>(154 + 12 * i);
        }
    }
    return 0;
}

// Only the code lengths are checked, against WIRE_ETC_CODE_MAX; the code bytes themselves are not.
bool CheckCodes(const EtcCodeBlock& codes)
{
    return std::all_of(std::begin(codes.astCode), std::end(codes.astCode),
                       [](const EtcCodeRecord& c) { return c.byLength <= WIRE_ETC_CODE_MAX; });
}

uint8_t PowerOnState(int iRole, const EtcParamBlock& block)
{
    switch (iRole) {
    case ROLE_LECTURER:
    case ROLE_QRX:
        return (block.abyParams[8] & 0x80) ? 1 : 0;  // D7 bit 15 / byte 8 bit 7
    case ROLE_STUDENT:
        return (block.abyParams[5] & 0x80) ? 1 : 0;
    case ROLE_QRT:
    case ROLE_QRP:
        return 1;
    default:
        return 0;
    }
}

int HandleDirectMessage(int iRole, int iSubType, CTrackingRuntime& rt, const uint8_t* pMsg, size_t nLength,
                        uint8_t (&abyAnswer)[8], size_t& nAnswer)
{
    // The first byte must equal the whole length, so a 5-byte message starts with 5; anything
    // shorter than 3 bytes has no code or sub-command to read.
    if (pMsg == nullptr || nLength < 3 || pMsg[0] != nLength) {
        return wire::RESULT_BAD_REQUEST;
    }
    const uint8_t byCode = pMsg[1];
    const uint8_t bySub = pMsg[2];
    // Gives 0 for an index past the end, so a short message never causes a read outside pMsg; the
    // exact-length checks below still reject messages that are too short.
    auto arg = [&](size_t i) -> uint8_t { return i < nLength ? pMsg[i] : 0; };

    switch (byCode) {
    // Sub-command 1 starts tracking, 2 stops it and 3 only queries; the answer echoes the
    // sub-command and carries the state after the change.
    case ETC_MSG_TRACKING:
        if (bySub == 1) {
            rt.byState = 1;
        } else if (bySub == 2) {
            rt.byState = 0;
        } else if (bySub != 3) {
            return wire::RESULT_BAD_REQUEST;
        }
        _answer(abyAnswer, nAnswer, {ETC_MSG_TRACKING, bySub, rt.byState, 0});
        return 0;

    case ETC_MSG_CORRECTION: {
        // Only the dual-head model addresses a channel (1 PTZ 1, 2 PTZ 2, 3 AUDIO); others use 0.
        const uint8_t byChannel = (bySub == 1 || bySub == 2) ? arg(4) : 0;
        // The channel byte is read only for sub-commands 1 and 2. It must be 1..3 when iSubType is
        // 42 and exactly 0 otherwise, so it always indexes one of the four entries.
        const bool bDual = iSubType == 42;
        if (nLength != 5 || ((bySub == 1 || bySub == 2) && (bDual ? (byChannel < 1 || byChannel > 3) : byChannel != 0))) {
            return wire::RESULT_BAD_REQUEST;
        }
        // A move acts on the first active correction in channel order, or on channel 0 when none
        // is active; the choice is made before sub-command 1 or 2 changes any flag.
        CCorrection* pActive = &rt.astCorrection[0];
        for (CCorrection& c : rt.astCorrection) {
            if (c.bActive) {
                pActive = &c;
                break;
            }
        }
        switch (bySub) {
        case 1:
            rt.astCorrection[byChannel].bActive = true;
            break;
        case 2:
            rt.astCorrection[byChannel].bActive = false;
            break;
        // Each message moves the point by 8. Values 1 and 2 lower and raise Y, 3 and 4 lower and
        // raise X, and the result is clamped to the 4K frame, so direction 4 from X 3836 stops at
        // 3840.
        case 4: {
            static constexpr int kStep = 8;
            switch (arg(3)) {
            case 1: pActive->iY = std::max(0, pActive->iY - kStep); break;
            case 2: pActive->iY = std::min(2160, pActive->iY + kStep); break;
            case 3: pActive->iX = std::max(0, pActive->iX - kStep); break;
            case 4: pActive->iX = std::min(3840, pActive->iX + kStep); break;
            default: return wire::RESULT_BAD_REQUEST;
            }
            break;
        }
        case 5:
            break;
        default:
            return wire::RESULT_BAD_REQUEST;
        }
        // The correction answer is 5 bytes with the channel in byte 3; for sub-commands 4 and 5 it
        // reports channel 0.
        _answer(abyAnswer, nAnswer, {ETC_MSG_CORRECTION, bySub, 0, byChannel, 0});
        return 0;
    }

    case ETC_MSG_DEBUG:
        if (bySub == 1) {
            rt.bDebug = true;
        } else if (bySub == 2) {
            rt.bDebug = false;
        } else if (bySub != 3) {
            return wire::RESULT_BAD_REQUEST;
        }
        _answer(abyAnswer, nAnswer, {ETC_MSG_DEBUG, bySub, static_cast<uint8_t>(rt.bDebug ? 1 : 0), 0});
        return 0;

    case ETC_MSG_FACE:
        // Face height belongs to the lecturer cameras.
        if (iRole != ROLE_LECTURER) {
            return wire::RESULT_NOT_SUPPORTED;
        }
        // Sub-commands 0 and 1 both set the height from byte 4, and byte 3 is not read; the answer
        // carries the height after any change.
        if (nLength != 5) {
            return wire::RESULT_BAD_REQUEST;
        }
        if (bySub == 0 || bySub == 1) {
            if (arg(4) > 200) {
                return wire::RESULT_BAD_REQUEST;
            }
            rt.iFaceHeight = arg(4);
        } else if (bySub != 3) {
            return wire::RESULT_BAD_REQUEST;
        }
        _answer(abyAnswer, nAnswer, {ETC_MSG_FACE, bySub, 0, static_cast<uint8_t>(rt.iFaceHeight)});
        return 0;

    // This message only queries. A set iDirectorOverride takes precedence over the real status.
    case ETC_MSG_DIRECTOR:
        if (bySub != 3) {
            return wire::RESULT_BAD_REQUEST;
        }
        _answer(abyAnswer, nAnswer,
                {ETC_MSG_DIRECTOR, bySub,
                 static_cast<uint8_t>(rt.iDirectorOverride >= 0 ? rt.iDirectorOverride : rt.byDirector), 0});
        return 0;

    default:
        return wire::RESULT_NOT_SUPPORTED;
    }
}

}  // namespace camsim
