#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wire/Constants.h"

// A frame is a 24-byte little-endian header and a payload:
//   0 u32 magic "VTRL"   4 u16 version   6 u16 message type   8 u32 request id
//  12 u16 flags         14 u16 reserved (0)  16 i32 result     20 u32 payload length
namespace wire {

enum FrameFlags : uint16_t {
    FRAME_FLAG_ANSWER = 0x0001,  // answers the request with the same request id
    FRAME_FLAG_PUSH = 0x0002,    // sent by the camera without a request (request id 0)
};

struct CFrameHeader {
    uint16_t uVersion = kProtocolVersion;
    uint16_t uType = 0;
    uint32_t uRequestId = 0;
    uint16_t uFlags = 0;
    uint16_t uReserved = 0;
    int32_t iResult = 0;        // answers: 0 success, else a negative result code (wire/ResultCodes.h)
    uint32_t uPayloadSize = 0;

    bool IsAnswer() const { return (uFlags & FRAME_FLAG_ANSWER) != 0; }
    bool IsPush() const { return (uFlags & FRAME_FLAG_PUSH) != 0; }
};

struct CFrame {
    CFrameHeader stHeader;
    std::vector<uint8_t> vecPayload;
};

// Writes the 24 header bytes (magic included). uPayloadSize is written as given.
void EncodeFrameHeader(const CFrameHeader& header, uint8_t (&abyOut)[kFrameHeaderSize]);

// Reads a complete 24-byte header: WIRE_ERR_BAD_MAGIC, WIRE_ERR_BAD_VERSION, or WIRE_ERR_OVERSIZE
// when the payload length exceeds nMaxPayload.
int DecodeFrameHeader(const uint8_t* pData, size_t nSize, CFrameHeader& header, uint32_t nMaxPayload = kMaxPayload);

// Appends header and payload to vecOut; the header's payload length is taken from nSize.
// WIRE_ERR_OVERSIZE (nothing appended) when nSize exceeds kMaxPayload.
int EncodeFrame(CFrameHeader header, const uint8_t* pPayload, size_t nSize, std::vector<uint8_t>& vecOut);
int EncodeFrame(const CFrame& frame, std::vector<uint8_t>& vecOut);

// A datagram carries exactly one frame: no more, no less (WIRE_ERR_SHORT / WIRE_ERR_LONG otherwise).
int DecodeDatagram(const uint8_t* pData, size_t nSize, CFrame& frame, uint32_t nMaxPayload = kMaxDatagramPayload);

// Headers of the three kinds of frame.
CFrameHeader MakeRequestHeader(uint16_t uType, uint32_t uRequestId);
CFrameHeader MakeAnswerHeader(const CFrameHeader& request, int32_t iResult);
CFrameHeader MakePushHeader(uint16_t uType);

}  // namespace wire
