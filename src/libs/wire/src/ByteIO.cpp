/*
 * Reads and writes little-endian integers and raw bytes. CByteWriter appends to the vector it was
 * built on, and PatchU32 rewrites bytes already written. CByteReader walks a fixed buffer with a
 * position and a sticky failure flag, so a decoder may chain reads and check once with Finish,
 * which tells a short input from one with bytes left over.
 */
#include "wire/ByteIO.h"

#include <cstring>

#include "wire/Errors.h"

namespace wire {

void CByteWriter::U16(uint16_t v)
{
    // Low byte first: 0x1234 goes out as 0x34, 0x12.
    const uint8_t ab[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    m_vecOut.insert(m_vecOut.end(), ab, ab + 2);
}

void CByteWriter::U32(uint32_t v)
{
    const uint8_t ab[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 24)};
    m_vecOut.insert(m_vecOut.end(), ab, ab + 4);
}

void CByteWriter::U64(uint64_t v)
{
    // Low word first keeps the eight bytes in the same little-endian order as the shorter writes.
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
}

void CByteWriter::Bytes(const void* pData, size_t nSize)
{
    // A zero-size write returns before pData is touched.
    if (nSize == 0) {
        return;
    }
    const auto* p = static_cast<const uint8_t*>(pData);
    m_vecOut.insert(m_vecOut.end(), p, p + nSize);
}

void CByteWriter::PatchU32(size_t nPos, uint32_t v)
{
    // Does nothing unless all four bytes at nPos already exist. Written as a subtraction so a huge
    // nPos cannot wrap: with 10 bytes written, nPos 6 is patched and nPos 7 is ignored.
    if (nPos > m_vecOut.size() || m_vecOut.size() - nPos < 4) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        m_vecOut[nPos + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

bool CByteReader::_take(size_t nSize, const uint8_t*& p)
{
    // After one failed read every later read fails and the position stays put. Comparing against
    // the remaining count avoids overflowing m_nPos + nSize.
    if (m_bFailed || nSize > m_nSize - m_nPos) {
        m_bFailed = true;
        return false;
    }
    p = m_pData + m_nPos;
    m_nPos += nSize;
    return true;
}

bool CByteReader::U8(uint8_t& v)
{
    const uint8_t* p = nullptr;
    if (!_take(1, p)) {
        return false;
    }
    v = p[0];
    return true;
}

bool CByteReader::U16(uint16_t& v)
{
    const uint8_t* p = nullptr;
    if (!_take(2, p)) {
        return false;
    }
    v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    return true;
}

bool CByteReader::U32(uint32_t& v)
{
    const uint8_t* p = nullptr;
    if (!_take(4, p)) {
        return false;
    }
    v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
        (static_cast<uint32_t>(p[3]) << 24);
    return true;
}

bool CByteReader::U64(uint64_t& v)
{
    // Checked up front so that with 5 bytes left the low word is not consumed before the read
    // fails.
    if (m_bFailed || Remaining() < 8) {
        m_bFailed = true;
        return false;
    }
    uint32_t uLow = 0;
    uint32_t uHigh = 0;
    U32(uLow);
    U32(uHigh);
    v = (static_cast<uint64_t>(uHigh) << 32) | uLow;
    return true;
}

bool CByteReader::I32(int32_t& v)
{
    uint32_t u = 0;
    if (!U32(u)) {
        return false;
    }
    // The bits are kept as they are: 0xFFFFFFFF reads as -1.
    v = static_cast<int32_t>(u);
    return true;
}

bool CByteReader::I64(int64_t& v)
{
    uint64_t u = 0;
    if (!U64(u)) {
        return false;
    }
    v = static_cast<int64_t>(u);
    return true;
}

bool CByteReader::Bytes(void* pOut, size_t nSize)
{
    const uint8_t* p = nullptr;
    if (!_take(nSize, p)) {
        return false;
    }
    if (nSize != 0) {
        std::memcpy(pOut, p, nSize);
    }
    return true;
}

bool CByteReader::View(const uint8_t*& pOut, size_t nSize)
{
    return _take(nSize, pOut);
}

bool CByteReader::Skip(size_t nSize)
{
    const uint8_t* p = nullptr;
    return _take(nSize, p);
}

int CByteReader::Finish() const
{
    if (m_bFailed) {
        return WIRE_ERR_SHORT;
    }
    // A failed read wins over leftovers. A clean U32 read from a 6-byte buffer leaves 2 bytes and
    // gives WIRE_ERR_LONG.
    return Remaining() == 0 ? WIRE_OK : WIRE_ERR_LONG;
}

}  // namespace wire
