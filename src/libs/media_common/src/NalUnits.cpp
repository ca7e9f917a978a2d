/*
 * Splits Annex B byte streams into NAL units at 00 00 01 start codes and reads each unit's type
 * from its first header byte, using the H.264 or H.265 layout. HasKeyPicture and ParameterSets
 * both work on the list that SplitNalUnits returns. Each unit points into the caller's buffer, so
 * it is valid only while that buffer lives.
 */
#include "media/NalUnits.h"

namespace media {

namespace {

// Position of the next start code (00 00 01) at or after i, or n.
size_t _next_start(const uint8_t* p, size_t n, size_t i)
{
    while (i + 3 <= n) {
        // A byte above 1 at i + 2 cannot belong to a start code beginning at i, i + 1 or i + 2, so
        // all three positions are skipped.
        if (p[i + 2] > 1) {
            i += 3;
        } else if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1) {
            return i;
        } else {
            ++i;
        }
    }
    return n;
}

int _type(const uint8_t* p, size_t n, int iCodec)
{
    if (n == 0) {
        return -1;
    }
    if (iCodec == kCodecH265) {
        // The H.265 type is bits 1 to 6 of the first byte; the H.264 type is the low 5 bits.
        return (p[0] >> 1) & 0x3F;
    }
    return p[0] & 0x1F;
}

}  // namespace

std::vector<CNalUnit> SplitNalUnits(const uint8_t* pData, size_t nSize, int iCodec, size_t nMaxUnits)
{
    std::vector<CNalUnit> vecUnits;
    // Fewer than 4 bytes cannot hold a 3-byte start code plus a header byte.
    if (pData == nullptr || nSize < 4) {
        return vecUnits;
    }
    size_t i = _next_start(pData, nSize, 0);
    while (i < nSize && vecUnits.size() < nMaxUnits) {
        const size_t nBegin = i + 3;
        const size_t nNext = _next_start(pData, nSize, nBegin);
        size_t nEnd = nNext;
        while (nEnd > nBegin && pData[nEnd - 1] == 0) {
            --nEnd;  // zero bytes before a 4-byte start code, or trailing zeros
        }
        // Two start codes in a row give an empty unit, which is dropped.
        if (nEnd > nBegin) {
            CNalUnit unit;
            unit.pData = pData + nBegin;
            unit.nSize = nEnd - nBegin;
            unit.iType = _type(unit.pData, unit.nSize, iCodec);
            vecUnits.push_back(unit);
        }
        i = nNext;
    }
    return vecUnits;
}

bool HasKeyPicture(const uint8_t* pData, size_t nSize, int iCodec)
{
    for (const CNalUnit& unit : SplitNalUnits(pData, nSize, iCodec)) {
        // H.265 types 16 to 23 are the IRAP range and H.264 type 5 is an IDR slice.
        if (iCodec == kCodecH265 ? (unit.iType >= 16 && unit.iType <= 23) : unit.iType == 5) {
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> ParameterSets(const uint8_t* pData, size_t nSize, int iCodec)
{
    static const uint8_t abyStart[4] = {0, 0, 0, 1};
    std::vector<uint8_t> vecOut;
    // Set in advance for H.264, so that only the SPS and PPS decide the result.
    bool bVps = iCodec != kCodecH265;  // H.264 has no VPS
    bool bSps = false;
    bool bPps = false;
    for (const CNalUnit& unit : SplitNalUnits(pData, nSize, iCodec)) {
        const int t = unit.iType;
        bool bTake = false;
        if (iCodec == kCodecH265) {
            // H.265 VPS, SPS and PPS are types 32, 33 and 34; H.264 SPS and PPS are 7 and 8.
            bTake = t == 32 || t == 33 || t == 34;
            bVps = bVps || t == 32;
            bSps = bSps || t == 33;
            bPps = bPps || t == 34;
        } else {
            bTake = t == 7 || t == 8;
            bSps = bSps || t == 7;
            bPps = bPps || t == 8;
        }
        if (bTake) {
            // Each set is prefixed with a 4-byte start code, so the output is itself Annex B.
            vecOut.insert(vecOut.end(), abyStart, abyStart + 4);
            vecOut.insert(vecOut.end(), unit.pData, unit.pData + unit.nSize);
        }
    }
    // All or nothing: if one kind is missing the result is empty, and _start then skips the unit.
    if (!(bVps && bSps && bPps)) {
        vecOut.clear();
    }
    return vecOut;
}

}  // namespace media
