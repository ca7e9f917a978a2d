/*
 * Allocates, frees and feeds the codec context, frame and packet that a decoder keeps together in
 * one CDecoderParts. Allocation first frees any set already held and rolls back a partial
 * allocation. SendUnit copies one encoded unit into the shared packet and hands it to the decoder.
 */
#include "media/DecoderParts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <climits>
#include <cstring>

namespace media {

bool AllocDecoderParts(const AVCodec* pCodec, CDecoderParts& parts)
{
    FreeDecoderParts(parts);
    parts.pContext = avcodec_alloc_context3(pCodec);
    parts.pFrame = av_frame_alloc();
    parts.pPacket = av_packet_alloc();
    if (parts.pContext == nullptr || parts.pFrame == nullptr || parts.pPacket == nullptr) {
        FreeDecoderParts(parts);
        return false;
    }
    return true;
}

void FreeDecoderParts(CDecoderParts& parts)
{
    avcodec_free_context(&parts.pContext);
    av_frame_free(&parts.pFrame);
    av_packet_free(&parts.pPacket);
}

int SendUnit(CDecoderParts& parts, const uint8_t* pData, size_t nSize)
{
    // Returns 1 when the size does not fit an int or the packet cannot be allocated, so callers
    // can tell this apart from FFmpeg's negative error codes.
    if (nSize > static_cast<size_t>(INT_MAX) || av_new_packet(parts.pPacket, static_cast<int>(nSize)) < 0) {
        return 1;
    }
    std::memcpy(parts.pPacket->data, pData, nSize);
    const int iSent = avcodec_send_packet(parts.pContext, parts.pPacket);
    // Releasing the packet's data here lets the same packet be reused for the next unit.
    av_packet_unref(parts.pPacket);
    return iSent;
}

}  // namespace media
