#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wire/Frame.h"

// An outgoing byte queue of whole frames. The owner appends frames, hands Data()/Size() to the socket
// and Consume()s what the socket took, so partial writes never split or reorder frames.
namespace wire {

class CFrameWriter {
public:
    // Appends a request / answer / push frame; WIRE_ERR_OVERSIZE (nothing queued) for a payload
    // beyond kMaxPayload.
    int Request(uint16_t uType, uint32_t uRequestId, const std::vector<uint8_t>& vecPayload);
    int Answer(const CFrameHeader& request, int32_t iResult, const std::vector<uint8_t>& vecPayload);
    int Push(uint16_t uType, const std::vector<uint8_t>& vecPayload);
    int Append(const CFrameHeader& header, const uint8_t* pPayload, size_t nSize);

    const uint8_t* Data() const { return m_vecQueue.data() + m_nSent; }
    size_t Size() const { return m_vecQueue.size() - m_nSent; }
    bool Empty() const { return Size() == 0; }
    void Consume(size_t nBytes);
    void Clear();

private:
    std::vector<uint8_t> m_vecQueue;
    size_t m_nSent = 0;
};

}  // namespace wire
