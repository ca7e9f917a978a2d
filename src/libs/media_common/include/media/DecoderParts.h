#pragma once
// What the video and the sound decoder share: a decoder's context, frame and packet, and sending one
// unit of caller bytes to it.

#include <cstddef>
#include <cstdint>

struct AVCodec;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace media {

struct CDecoderParts {
    AVCodecContext* pContext = nullptr;
    AVFrame* pFrame = nullptr;
    AVPacket* pPacket = nullptr;
};

// Allocates all three for pCodec (not opened yet); false with all three null when one fails.
bool AllocDecoderParts(const AVCodec* pCodec, CDecoderParts& parts);
// Frees what is allocated; all three null afterwards.
void FreeDecoderParts(CDecoderParts& parts);
// Copies nSize bytes into the packet (padded as the decoders need it) and sends it: the result of
// avcodec_send_packet (0 or a negative error), or 1 when the packet can not be made.
int SendUnit(CDecoderParts& parts, const uint8_t* pData, size_t nSize);

}  // namespace media
