#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Little-endian writing into a growing buffer and bounded reading from a byte range. The reader never
// touches a byte outside its range: a read that does not fit fails, leaves the target unchanged and
// puts the reader into its failed state, so a codec can read a whole record and check once.
namespace wire {

class CByteWriter {
public:
    explicit CByteWriter(std::vector<uint8_t>& vecOut) : m_vecOut(vecOut) {}

    void U8(uint8_t v) { m_vecOut.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void U64(uint64_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
    void Bytes(const void* pData, size_t nSize);
    void Zeros(size_t nSize) { m_vecOut.insert(m_vecOut.end(), nSize, 0); }
    // Overwrites four bytes written earlier (a length known only at the end).
    void PatchU32(size_t nPos, uint32_t v);
    size_t Size() const { return m_vecOut.size(); }

private:
    std::vector<uint8_t>& m_vecOut;
};

class CByteReader {
public:
    CByteReader(const uint8_t* pData, size_t nSize) : m_pData(pData), m_nSize(pData ? nSize : 0) {}

    bool U8(uint8_t& v);
    bool U16(uint16_t& v);
    bool U32(uint32_t& v);
    bool U64(uint64_t& v);
    bool I32(int32_t& v);
    bool I64(int64_t& v);
    bool Bytes(void* pOut, size_t nSize);
    // Points into the input instead of copying; the view lives as long as the input does.
    bool View(const uint8_t*& pOut, size_t nSize);
    bool Skip(size_t nSize);

    size_t Remaining() const { return m_nSize - m_nPos; }
    size_t Position() const { return m_nPos; }
    bool Failed() const { return m_bFailed; }
    // WIRE_OK when every read fitted and nothing is left, else WIRE_ERR_SHORT / WIRE_ERR_LONG.
    int Finish() const;

private:
    bool _take(size_t nSize, const uint8_t*& p);

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bFailed = false;
};

}  // namespace wire
