#include "wire/FrameWriter.h"

#include <algorithm>

#include "wire/Errors.h"

namespace wire {

int CFrameWriter::Append(const CFrameHeader& header, const uint8_t* pPayload, size_t nSize)
{
    // Drop what the socket already took before the queue grows again.
    if (m_nSent > 0 && m_nSent == m_vecQueue.size()) {
        Clear();
    }
    return EncodeFrame(header, pPayload, nSize, m_vecQueue);
}

int CFrameWriter::Request(uint16_t uType, uint32_t uRequestId, const std::vector<uint8_t>& vecPayload)
{
    return Append(MakeRequestHeader(uType, uRequestId), vecPayload.data(), vecPayload.size());
}

int CFrameWriter::Answer(const CFrameHeader& request, int32_t iResult, const std::vector<uint8_t>& vecPayload)
{
    return Append(MakeAnswerHeader(request, iResult), vecPayload.data(), vecPayload.size());
}

int CFrameWriter::Push(uint16_t uType, const std::vector<uint8_t>& vecPayload)
{
    return Append(MakePushHeader(uType), vecPayload.data(), vecPayload.size());
}

void CFrameWriter::Consume(size_t nBytes)
{
    m_nSent += std::min(nBytes, Size());
    if (m_nSent == m_vecQueue.size()) {
        Clear();
    } else if (m_nSent > 64 * 1024 && m_nSent * 2 > m_vecQueue.size()) {
        // Compact once the sent part dominates, so a long-lived queue does not keep its history.
        m_vecQueue.erase(m_vecQueue.begin(), m_vecQueue.begin() + static_cast<std::ptrdiff_t>(m_nSent));
        m_nSent = 0;
    }
}

void CFrameWriter::Clear()
{
    m_vecQueue.clear();
    m_nSent = 0;
}

}  // namespace wire
