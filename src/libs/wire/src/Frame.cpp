/*
 * Builds and parses the 24-byte frame header and whole frames. The header holds the magic,
 * version, type, request id, flags, a reserved word, the result and the payload length, all
 * little-endian through the byte writer and reader. EncodeFrame appends header and payload to a
 * vector, and DecodeDatagram takes one datagram that must hold exactly one frame. The Make*Header
 * helpers set the fields that tell a request, an answer and a push apart, and leave the payload
 * length to EncodeFrame.
 */
#include "wire/Frame.h"

#include <cstring>

#include "wire/ByteIO.h"
#include "wire/Errors.h"

namespace wire {

void EncodeFrameHeader(const CFrameHeader& header, uint8_t (&abyOut)[kFrameHeaderSize])
{
    std::vector<uint8_t> vec;
    vec.reserve(kFrameHeaderSize);
    CByteWriter w(vec);
    w.Bytes(kMagic, sizeof(kMagic));
    w.U16(header.uVersion);
    w.U16(header.uType);
    w.U32(header.uRequestId);
    w.U16(header.uFlags);
    w.U16(header.uReserved);
    w.I32(header.iResult);
    w.U32(header.uPayloadSize);
    // Assumes the writes above add up to exactly kFrameHeaderSize bytes. A new header field must
    // be added here and in the decoder alike.
    std::memcpy(abyOut, vec.data(), kFrameHeaderSize);
}

int DecodeFrameHeader(const uint8_t* pData, size_t nSize, CFrameHeader& header, uint32_t nMaxPayload)
{
    if (pData == nullptr) {
        return WIRE_ERR_ARGUMENT;
    }
    if (nSize < kFrameHeaderSize) {
        return WIRE_ERR_SHORT;
    }
    if (std::memcmp(pData, kMagic, sizeof(kMagic)) != 0) {
        return WIRE_ERR_BAD_MAGIC;
    }
    // The length check above guarantees the whole header is present, so these reads cannot fail
    // and are not tested one by one.
    CByteReader r(pData + sizeof(kMagic), kFrameHeaderSize - sizeof(kMagic));
    CFrameHeader h;
    r.U16(h.uVersion);
    r.U16(h.uType);
    r.U32(h.uRequestId);
    r.U16(h.uFlags);
    r.U16(h.uReserved);
    r.I32(h.iResult);
    r.U32(h.uPayloadSize);
    // The version is tested before the length, so a frame of another protocol version is reported
    // as such rather than as oversize.
    if (h.uVersion != kProtocolVersion) {
        return WIRE_ERR_BAD_VERSION;
    }
    if (h.uPayloadSize > nMaxPayload) {
        return WIRE_ERR_OVERSIZE;
    }
    // The caller's header is only written on success.
    header = h;
    return WIRE_OK;
}

int EncodeFrame(CFrameHeader header, const uint8_t* pPayload, size_t nSize, std::vector<uint8_t>& vecOut)
{
    if (nSize > kMaxPayload) {
        return WIRE_ERR_OVERSIZE;
    }
    if (pPayload == nullptr && nSize != 0) {
        return WIRE_ERR_ARGUMENT;
    }
    // Whatever length the caller set is replaced by the real one, which fits 32 bits after the
    // kMaxPayload check.
    header.uPayloadSize = static_cast<uint32_t>(nSize);
    uint8_t abyHeader[kFrameHeaderSize];
    EncodeFrameHeader(header, abyHeader);
    // Appends rather than replaces, so several frames can queue in one vector.
    vecOut.reserve(vecOut.size() + kFrameHeaderSize + nSize);
    vecOut.insert(vecOut.end(), abyHeader, abyHeader + kFrameHeaderSize);
    if (nSize != 0) {
        vecOut.insert(vecOut.end(), pPayload, pPayload + nSize);
    }
    return WIRE_OK;
}

int EncodeFrame(const CFrame& frame, std::vector<uint8_t>& vecOut)
{
    return EncodeFrame(frame.stHeader, frame.vecPayload.data(), frame.vecPayload.size(), vecOut);
}

int DecodeDatagram(const uint8_t* pData, size_t nSize, CFrame& frame, uint32_t nMaxPayload)
{
    CFrameHeader h;
    const int r = DecodeFrameHeader(pData, nSize, h, nMaxPayload);
    if (r != WIRE_OK) {
        return r;
    }
    // Cannot wrap, because the header decode already required a whole header. With a header
    // declaring 10 bytes, a 34-byte datagram is taken, 33 bytes gives WIRE_ERR_SHORT and 35 gives
    // WIRE_ERR_LONG.
    const size_t nBody = nSize - kFrameHeaderSize;
    if (nBody < h.uPayloadSize) {
        return WIRE_ERR_SHORT;
    }
    if (nBody > h.uPayloadSize) {
        return WIRE_ERR_LONG;
    }
    frame.stHeader = h;
    frame.vecPayload.assign(pData + kFrameHeaderSize, pData + nSize);
    return WIRE_OK;
}

CFrameHeader MakeRequestHeader(uint16_t uType, uint32_t uRequestId)
{
    CFrameHeader h;
    h.uType = uType;
    h.uRequestId = uRequestId;
    return h;
}

CFrameHeader MakeAnswerHeader(const CFrameHeader& request, int32_t iResult)
{
    CFrameHeader h;
    // Type and request id are copied so the sender of the request can pair the answer with it.
    h.uType = request.uType;
    h.uRequestId = request.uRequestId;
    h.uFlags = FRAME_FLAG_ANSWER;
    h.iResult = iResult;
    return h;
}

CFrameHeader MakePushHeader(uint16_t uType)
{
    CFrameHeader h;
    h.uType = uType;
    h.uFlags = FRAME_FLAG_PUSH;
    return h;
}

}  // namespace wire
