#include "media/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <cstring>

#include "media/FfmpegLog.h"
#include "media/NalUnits.h"

namespace media {

namespace {

// The protocol's largest payload; nothing bigger is a sane access unit.
constexpr size_t kMaxUnitBytes = 8u * 1024u * 1024u;

}  // namespace

CVideoDecoder::CVideoDecoder()
{
    QuietFfmpegLog();
}

CVideoDecoder::~CVideoDecoder()
{
    _close();
}

void CVideoDecoder::_close()
{
    avcodec_free_context(&m_pContext);
    av_frame_free(&m_pFrame);
    av_packet_free(&m_pPacket);
    m_iCodec = 0;
    m_bWaitKey = true;
}

bool CVideoDecoder::_open(int iCodec)
{
    _close();
    const AVCodecID eId = iCodec == kCodecH265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264;
    const AVCodec* pCodec = avcodec_find_decoder(eId);
    if (pCodec == nullptr) {
        return false;
    }
    m_pContext = avcodec_alloc_context3(pCodec);
    m_pFrame = av_frame_alloc();
    m_pPacket = av_packet_alloc();
    if (m_pContext == nullptr || m_pFrame == nullptr || m_pPacket == nullptr) {
        _close();
        return false;
    }
    // Live video: a picture must come out for every unit that goes in.
    m_pContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
    m_pContext->flags &= ~AV_CODEC_FLAG_OUTPUT_CORRUPT;
    // One thread per decoder; see the header.
    m_pContext->thread_count = 1;
    m_pContext->thread_type = FF_THREAD_SLICE;
    if (avcodec_open2(m_pContext, pCodec, nullptr) < 0) {
        _close();
        return false;
    }
    m_iCodec = iCodec;
    m_bWaitKey = true;
    return true;
}

void CVideoDecoder::Reset()
{
    if (m_pContext != nullptr) {
        avcodec_flush_buffers(m_pContext);
    }
    m_bWaitKey = true;
}

int CVideoDecoder::Decode(const uint8_t* pData, size_t nSize, int iCodec, const PictureFn& fnPicture)
{
    if (pData == nullptr || nSize == 0 || nSize > kMaxUnitBytes) {
        return kBadInput;
    }
    if (iCodec != kCodecH264 && iCodec != kCodecH265) {
        return kNoDecoder;
    }
    if (iCodec != m_iCodec && !_open(iCodec)) {
        return kNoDecoder;
    }
    if (m_bWaitKey) {
        // The unit itself must hold a key picture; the sender's key-frame flag is not enough.
        if (!HasKeyPicture(pData, nSize, iCodec)) {
            ++m_llSkipped;
            return kWaitingForKey;
        }
        avcodec_flush_buffers(m_pContext);
        m_bWaitKey = false;
    }
    if (av_new_packet(m_pPacket, static_cast<int>(nSize)) < 0) {
        return kRefused;
    }
    std::memcpy(m_pPacket->data, pData, nSize);
    const int iSent = avcodec_send_packet(m_pContext, m_pPacket);
    av_packet_unref(m_pPacket);
    if (iSent < 0 && iSent != AVERROR(EAGAIN)) {
        ++m_llRefused;
        Reset();
        return kRefused;
    }
    return _receive(fnPicture);
}

int CVideoDecoder::_receive(const PictureFn& fnPicture)
{
    for (;;) {
        const int iGot = avcodec_receive_frame(m_pContext, m_pFrame);
        if (iGot == AVERROR(EAGAIN) || iGot == AVERROR_EOF) {
            return kDecoded;
        }
        if (iGot < 0) {
            ++m_llRefused;
            Reset();
            return kRefused;
        }
        const bool bCorrupt = (m_pFrame->flags & AV_FRAME_FLAG_CORRUPT) != 0 || m_pFrame->decode_error_flags != 0;
        if (bCorrupt || m_pFrame->width <= 0 || m_pFrame->height <= 0) {
            av_frame_unref(m_pFrame);
            ++m_llRefused;
            Reset();
            return kRefused;
        }
        ++m_llPictures;
        if (fnPicture) {
            fnPicture(m_pFrame);
        }
        av_frame_unref(m_pFrame);
    }
}

}  // namespace media
