/*
 * Decodes H.264 or H.265 access units one at a time and hands each good picture to a callback. The
 * decoder opens on first use for the unit's codec and reopens whenever the codec changes. After
 * opening, after Reset and after a refused unit or damaged picture, it drops units until one holds
 * a key picture. The callback's frame is unreferenced as soon as the callback returns.
 */
#include "media/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include "media/FfmpegLog.h"
#include "media/NalUnits.h"

#include "media/DecoderParts.h"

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
    FreeDecoderParts(m_parts);
    m_iCodec = 0;
    // A zero codec makes the next Decode reopen.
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
    if (!AllocDecoderParts(pCodec, m_parts)) {
        return false;
    }
    // Live video: a picture must come out for every unit that goes in.
    m_parts.pContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // Pictures the decoder marks as corrupt are not output.
    m_parts.pContext->flags &= ~AV_CODEC_FLAG_OUTPUT_CORRUPT;
    // One thread per decoder; see the header.
    m_parts.pContext->thread_count = 1;
    // Slice threading with a single thread, so decoding stays on the caller's thread.
    m_parts.pContext->thread_type = FF_THREAD_SLICE;
    if (avcodec_open2(m_parts.pContext, pCodec, nullptr) < 0) {
        _close();
        return false;
    }
    m_iCodec = iCodec;
    m_bWaitKey = true;
    return true;
}

void CVideoDecoder::Reset()
{
    if (m_parts.pContext != nullptr) {
        avcodec_flush_buffers(m_parts.pContext);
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
    // A codec change reopens the decoder and discards all of its state.
    if (iCodec != m_iCodec && !_open(iCodec)) {
        return kNoDecoder;
    }
    if (m_bWaitKey) {
        // The unit itself must hold a key picture; the sender's key-frame flag is not enough.
        if (!HasKeyPicture(pData, nSize, iCodec)) {
            // Units dropped while waiting for a key picture are counted here.
            ++m_llSkipped;
            return kWaitingForKey;
        }
        // Flushing drops frames left from before the gap.
        avcodec_flush_buffers(m_parts.pContext);
        m_bWaitKey = false;
    }
    const int iSent = SendUnit(m_parts, pData, nSize);
    // A positive result comes only from SendUnit's own size or allocation check; the decoder keeps
    // its state and nothing is counted.
    if (iSent > 0) {
        return kRefused;
    }
    // EAGAIN means pictures are waiting, so control falls through to draining them.
    if (iSent < 0 && iSent != AVERROR(EAGAIN)) {
        ++m_llRefused;
        Reset();
        return kRefused;
    }
    return _receive(fnPicture);
}

int CVideoDecoder::_receive(const PictureFn& fnPicture)
{
    AVFrame* pFrame = m_parts.pFrame;
    for (;;) {
        const int iGot = avcodec_receive_frame(m_parts.pContext, pFrame);
        // Both codes mean nothing more is ready for this unit.
        if (iGot == AVERROR(EAGAIN) || iGot == AVERROR_EOF) {
            return kDecoded;
        }
        if (iGot < 0) {
            ++m_llRefused;
            Reset();
            return kRefused;
        }
        const bool bCorrupt = (pFrame->flags & AV_FRAME_FLAG_CORRUPT) != 0 || pFrame->decode_error_flags != 0;
        // A damaged or sizeless picture resets the decoder to wait for a key picture instead of
        // showing later pictures built on it.
        if (bCorrupt || pFrame->width <= 0 || pFrame->height <= 0) {
            av_frame_unref(pFrame);
            ++m_llRefused;
            Reset();
            return kRefused;
        }
        ++m_llPictures;
        if (fnPicture) {
            fnPicture(pFrame);
        }
        // Unreferenced after the callback so the shared frame can be reused on the next loop.
        av_frame_unref(pFrame);
    }
}

}  // namespace media
