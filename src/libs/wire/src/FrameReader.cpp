#include "wire/FrameReader.h"

#include <algorithm>
#include <cstring>

namespace wire {

namespace {
// First allocation for a payload; larger payloads grow geometrically up to their declared length, so a
// peer that announces a big frame and sends little makes us hold little.
constexpr size_t kFirstPayloadChunk = 64 * 1024;
}  // namespace

CFrameReader::CFrameReader(uint32_t nMaxPayload) : m_nMaxPayload(nMaxPayload) {}

void CFrameReader::Reset()
{
    m_nHeaderFill = 0;
    m_bFrameReady = false;
    m_iError = WIRE_OK;
    m_frame = CFrame{};
}

int CFrameReader::_check_header_prefix()
{
    // Magic byte by byte, so a wrong stream is refused at its first wrong byte.
    const size_t nMagic = std::min(m_nHeaderFill, sizeof(kMagic));
    if (std::memcmp(m_abyHeader, kMagic, nMagic) != 0) {
        return WIRE_ERR_BAD_MAGIC;
    }
    if (m_nHeaderFill >= 6) {
        const uint16_t uVersion = static_cast<uint16_t>(m_abyHeader[4] | (m_abyHeader[5] << 8));
        if (uVersion != kProtocolVersion) {
            return WIRE_ERR_BAD_VERSION;
        }
    }
    if (m_nHeaderFill == kFrameHeaderSize) {
        return DecodeFrameHeader(m_abyHeader, kFrameHeaderSize, m_frame.stHeader, m_nMaxPayload);
    }
    return WIRE_OK;
}

void CFrameReader::_grow_payload(size_t nNeeded)
{
    std::vector<uint8_t>& vec = m_frame.vecPayload;
    if (nNeeded <= vec.capacity()) {
        return;
    }
    const size_t nDeclared = m_frame.stHeader.uPayloadSize;
    const size_t nWanted = std::max({nNeeded, vec.capacity() * 2, std::min(nDeclared, kFirstPayloadChunk)});
    vec.reserve(std::min(nWanted, nDeclared));
}

int CFrameReader::Feed(const uint8_t* pData, size_t nSize, size_t* pnUsed)
{
    if (pnUsed == nullptr || (pData == nullptr && nSize != 0)) {
        return WIRE_ERR_ARGUMENT;
    }
    *pnUsed = 0;
    if (m_iError != WIRE_OK) {
        return m_iError;
    }
    if (m_bFrameReady) {
        return WIRE_ERR_STATE;
    }
    size_t nPos = 0;
    while (nPos < nSize) {
        if (m_nHeaderFill < kFrameHeaderSize) {
            // Header bytes one at a time: cheap (24 bytes) and lets the checks fire at the first bad byte.
            m_abyHeader[m_nHeaderFill++] = pData[nPos++];
            const int r = _check_header_prefix();
            if (r != WIRE_OK) {
                m_iError = r;
                *pnUsed = nPos;
                return r;
            }
            if (m_nHeaderFill == kFrameHeaderSize && m_frame.stHeader.uPayloadSize == 0) {
                m_bFrameReady = true;
                break;
            }
            continue;
        }
        std::vector<uint8_t>& vec = m_frame.vecPayload;
        const size_t nMissing = m_frame.stHeader.uPayloadSize - vec.size();
        const size_t nTake = std::min(nMissing, nSize - nPos);
        _grow_payload(vec.size() + nTake);
        vec.insert(vec.end(), pData + nPos, pData + nPos + nTake);
        nPos += nTake;
        if (vec.size() == m_frame.stHeader.uPayloadSize) {
            m_bFrameReady = true;
            break;
        }
    }
    *pnUsed = nPos;
    return WIRE_OK;
}

CFrame CFrameReader::TakeFrame()
{
    if (!m_bFrameReady) {
        return CFrame{};
    }
    CFrame frame = std::move(m_frame);
    m_frame = CFrame{};
    m_nHeaderFill = 0;
    m_bFrameReady = false;
    return frame;
}

}  // namespace wire
