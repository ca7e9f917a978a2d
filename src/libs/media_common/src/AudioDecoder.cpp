/*
 * Decodes compressed audio units (AAC, G.711 A-law or mu-law) one at a time with libavcodec and
 * hands every decoded frame to the caller as interleaved signed 16-bit PCM. Decode checks the
 * input, reopens the decoder whenever the codec, sample rate or channel count differs from the
 * open one, sends the unit through SendUnit and then drains every ready frame. _to_s16 converts
 * each frame into m_vecPcm, which is reused, so the pointer given to the callback is only good
 * until the next frame is converted.
 */
#include "media/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>

#include "media/FfmpegLog.h"

#include "media/DecoderParts.h"

namespace media {

namespace {

constexpr size_t kMaxFrameBytes = 64 * 1024;
constexpr int kMaxChannels = 8;

int16_t _from_float(float f)
{
    // Clamping before scaling keeps out-of-range floats inside int16; e.g. 0.5 gives 16383.5,
    // which lrint rounds to 16384.
    const float fScaled = std::clamp(f, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lrint(fScaled));
}

int16_t _from_s32(int32_t i)
{
    // Keeps the high 16 bits, e.g. 0x12345678 becomes 0x1234.
    return static_cast<int16_t>(i >> 16);
}

// Reads one sample of a plane as signed 16 bits; null for a format the decoder does not convert.
using SampleReader = int16_t (*)(const uint8_t* pPlane, int iIndex);
// Takes the packed form of the format, so a planar format and its packed twin share one reader;
// the caller picks the plane and the index.
SampleReader _sample_reader(AVSampleFormat ePacked)
{
    switch (ePacked) {
    case AV_SAMPLE_FMT_S16:
        return [](const uint8_t* p, int i) -> int16_t { return reinterpret_cast<const int16_t*>(p)[i]; };
    case AV_SAMPLE_FMT_S32:
        return [](const uint8_t* p, int i) { return _from_s32(reinterpret_cast<const int32_t*>(p)[i]); };
    case AV_SAMPLE_FMT_FLT:
        return [](const uint8_t* p, int i) { return _from_float(reinterpret_cast<const float*>(p)[i]); };
    case AV_SAMPLE_FMT_DBL:
        return [](const uint8_t* p, int i) {
            return _from_float(static_cast<float>(reinterpret_cast<const double*>(p)[i]));
        };
    case AV_SAMPLE_FMT_U8:
        // Unsigned 8-bit samples are centred on 128: 255 gives 32512, 0 gives -32768.
        return [](const uint8_t* p, int i) { return static_cast<int16_t>((p[i] - 128) << 8); };
    default:
        return nullptr;
    }
}

}  // namespace

CAudioDecoder::CAudioDecoder()
{
    QuietFfmpegLog();
}

CAudioDecoder::~CAudioDecoder()
{
    _close();
}

void CAudioDecoder::_close()
{
    FreeDecoderParts(m_parts);
    m_iCodec = 0;
    m_iSampleRate = 0;
    m_iChannels = 0;
}

bool CAudioDecoder::_open(int iCodec, int iSampleRate, int iChannels)
{
    _close();
    AVCodecID eId = AV_CODEC_ID_NONE;
    switch (iCodec) {
    case kAudioAac: eId = AV_CODEC_ID_AAC; break;
    case kAudioG711A: eId = AV_CODEC_ID_PCM_ALAW; break;
    case kAudioG711U: eId = AV_CODEC_ID_PCM_MULAW; break;
    default: return false;
    }
    const AVCodec* pCodec = avcodec_find_decoder(eId);
    if (pCodec == nullptr) {
        return false;
    }
    if (!AllocDecoderParts(pCodec, m_parts)) {
        return false;
    }
    // Rate and channel layout go into the context before avcodec_open2 reads them.
    m_parts.pContext->sample_rate = iSampleRate;
    av_channel_layout_default(&m_parts.pContext->ch_layout, iChannels);
    m_parts.pContext->thread_count = 1;
    if (avcodec_open2(m_parts.pContext, pCodec, nullptr) < 0) {
        _close();
        return false;
    }
    m_iCodec = iCodec;
    m_iSampleRate = iSampleRate;
    m_iChannels = iChannels;
    return true;
}

int CAudioDecoder::Decode(const uint8_t* pData, size_t nSize, int iCodec, int iSampleRate, int iChannels,
                          const PcmFn& fnPcm)
{
    // Limits are 64 KiB per unit, 1000 to 192000 Hz and 1 to 8 channels.
    if (pData == nullptr || nSize == 0 || nSize > kMaxFrameBytes || iSampleRate < 1000 || iSampleRate > 192000 ||
        iChannels < 1 || iChannels > kMaxChannels) {
        return 1;
    }
    const bool bSame = iCodec == m_iCodec && iSampleRate == m_iSampleRate && iChannels == m_iChannels;
    // A failed open leaves the parts freed and m_iCodec 0, so the next call tries to open again.
    if ((m_parts.pContext == nullptr || !bSame) && !_open(iCodec, iSampleRate, iChannels)) {
        return 1;
    }
    const int iSent = SendUnit(m_parts, pData, nSize);
    // EAGAIN from sending is not an error: the frames already queued are still drained below.
    if (iSent != 0 && iSent != AVERROR(EAGAIN)) {
        return 2;
    }
    AVFrame* pFrame = m_parts.pFrame;
    for (;;) {
        const int iGot = avcodec_receive_frame(m_parts.pContext, pFrame);
        if (iGot < 0) {
            // EAGAIN or EOF ends a normal drain with 0; any other error gives 2.
            return iGot == AVERROR(EAGAIN) || iGot == AVERROR_EOF ? 0 : 2;
        }
        // A frame the converter rejects is dropped, but it is still unreferenced below.
        if (_to_s16(pFrame) && fnPcm) {
            fnPcm(m_vecPcm.data(), pFrame->nb_samples, pFrame->sample_rate, pFrame->ch_layout.nb_channels);
        }
        av_frame_unref(pFrame);
    }
}

bool CAudioDecoder::_to_s16(const AVFrame* pFrame)
{
    const int nChannels = pFrame->ch_layout.nb_channels;
    const int nSamples = pFrame->nb_samples;
    if (nChannels < 1 || nChannels > kMaxChannels || nSamples <= 0) {
        return false;
    }
    const auto eFormat = static_cast<AVSampleFormat>(pFrame->format);
    const SampleReader pfnRead = _sample_reader(av_get_packed_sample_fmt(eFormat));
    if (pfnRead == nullptr) {
        return false;
    }
    // Sample s of channel c goes to s * nChannels + c; 1024 stereo samples fill 2048 values.
    m_vecPcm.resize(static_cast<size_t>(nSamples) * static_cast<size_t>(nChannels));
    const bool bPlanar = av_sample_fmt_is_planar(eFormat) != 0;
    for (int s = 0; s < nSamples; ++s) {
        for (int c = 0; c < nChannels; ++c) {
            // Planar frames keep one plane per channel indexed by s; packed frames hold every
            // channel interleaved in plane 0.
            const uint8_t* pPlane = pFrame->extended_data[bPlanar ? c : 0];
            const int iIndex = bPlanar ? s : s * nChannels + c;
            m_vecPcm[static_cast<size_t>(s) * static_cast<size_t>(nChannels) + static_cast<size_t>(c)] =
                pfnRead(pPlane, iIndex);
        }
    }
    return true;
}

}  // namespace media
