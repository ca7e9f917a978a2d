/*
 * Produces the simulated camera's audio. AudioParamsOf maps the settings to an encoding, rate,
 * channel count and bit rate. ChimeSample synthesizes a repeating four-note chime that depends
 * only on the absolute sample index and the rate. CAudioEncoder turns a run of samples starting at
 * a given index into frames. Encoding 1 goes through the libavcodec AAC encoder, with an ADTS
 * header built here in front of each packet. Other encodings are converted by hand, 2 to A-law and
 * the rest to μ-law, at 8 kHz mono. Encode returns 2 unless Open has succeeded.
 */
#include "media/AudioEncoder.h"

#include <algorithm>
#include <cmath>

#include "media/Av.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace camsim {

namespace {

// Settings index these tables from 1; AudioParamsOf clamps out-of-range values to the nearest end.
constexpr int kSampleRates[] = {8000, 16000, 24000, 32000, 44100, 48000};
constexpr int kBitrates[] = {16, 32, 48, 64, 96, 112, 128, 144};
constexpr double kNotes[] = {523.25, 659.25, 783.99, 1046.5};
// Each note takes 0.28 s, of which 0.22 s sound. Four notes fill 1.12 s, and the rest of the 2 s
// cycle is silent.
constexpr double kNoteSeconds = 0.28;   // note plus gap
constexpr double kToneSeconds = 0.22;
constexpr double kCycleSeconds = 2.0;

// ADTS header of an AAC-LC frame of nPayload bytes.
void _adts(std::vector<uint8_t>& vec, int iRate, int iChannels, size_t nPayload)
{
    static constexpr int kFreqs[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
    // An unlisted rate falls back to index 11, the 8000 Hz entry.
    int iIndex = 11;
    for (int i = 0; i < 13; ++i) {
        if (kFreqs[i] == iRate) {
            iIndex = i;
        }
    }
    // The frame length counts the 7-byte header and is a 13-bit field spread over the next three
    // bytes.
    const size_t nLen = nPayload + 7;
    const int iProfile = 1;  // AAC LC (object type 2) - 1
    vec.push_back(0xFF);
    vec.push_back(0xF1);  // MPEG-4, layer 0, no CRC
    vec.push_back(static_cast<uint8_t>((iProfile << 6) | (iIndex << 2) | ((iChannels >> 2) & 1)));
    vec.push_back(static_cast<uint8_t>(((iChannels & 3) << 6) | ((nLen >> 11) & 3)));
    vec.push_back(static_cast<uint8_t>((nLen >> 3) & 0xFF));
    vec.push_back(static_cast<uint8_t>(((nLen & 7) << 5) | 0x1F));
    vec.push_back(0xFC);  // buffer fullness 0x7FF (variable), one raw block
}

}  // namespace

CAudioParams AudioParamsOf(const AudioSettings& st)
{
    CAudioParams p;
    p.iEncoding = (st.iEncoding >= 1 && st.iEncoding <= 3) ? st.iEncoding : 1;
    // Example: a sample-rate setting of 9 clamps to 6 and gives 48000 Hz, while 0 clamps to 1 and
    // gives 8000 Hz.
    p.iSampleRate = kSampleRates[std::clamp(st.iSampleRate, 1, 6) - 1];
    p.iChannels = st.iChannels == 2 ? 2 : 1;
    p.iKbps = kBitrates[std::clamp(st.iBitrate, 1, 8) - 1];
    // Every encoding other than 1 runs at 8 kHz mono and is reported as 64 kbps, whatever the
    // settings ask for.
    if (p.iEncoding != 1) {
        p.iSampleRate = 8000;
        p.iChannels = 1;
        p.iKbps = 64;
    }
    return p;
}

float ChimeSample(int64_t llSample, int iRate)
{
    const double t = std::fmod(static_cast<double>(llSample) / iRate, kCycleSeconds);
    // Example at 8000 Hz: sample 3000 is t = 0.375 s, which falls in note 1 (659.25 Hz) at tn =
    // 0.095 s and sounds. Sample 10000 is t = 1.25 s, note index 4, so it is silent.
    const int iNote = static_cast<int>(t / kNoteSeconds);
    if (iNote >= 4) {
        return 0;
    }
    const double tn = t - iNote * kNoteSeconds;
    if (tn >= kToneSeconds) {
        return 0;
    }
    const double f = kNotes[iNote];
    // A 5 ms rise, an exponential decay and a 10 ms fade before the gap together avoid clicks at
    // the note edges.
    const double dEnvelope = std::min(1.0, tn / 0.005) * std::exp(-tn * 6) * std::min(1.0, (kToneSeconds - tn) / 0.01);
    // The fundamental plus 0.3 of its octave, divided by 1.3 so the sum stays within ±1.
    const double d = (std::sin(2 * M_PI * f * tn) + 0.3 * std::sin(4 * M_PI * f * tn)) / 1.3;
    return static_cast<float>(d * dEnvelope);
}

uint8_t LinearToAlaw(int16_t iSample)
{
    const int iSign = iSample >= 0 ? 0x80 : 0x00;
    // The form -(x+1) keeps -32768 from overflowing and gives it a magnitude of 32767.
    int iMag = iSample >= 0 ? iSample : -(iSample + 1);
    iMag >>= 3;  // 12-bit magnitude
    int iSeg = 0;
    int iMantissa = 0;
    if (iMag < 32) {
        iMantissa = iMag >> 1;
    } else {
        int iTop = 5;
        while (iTop < 11 && (iMag >> (iTop + 1)) != 0) {
            ++iTop;
        }
        iSeg = iTop - 4;
        // Example: 1000 shifts to 125, and the top-bit search stops at 6, giving segment 2 and
        // mantissa 15. With the sign bit that is 0xAF, and XOR 0x55 yields 0xFA.
        iMantissa = (iMag >> iSeg) & 0x0F;
    }
    return static_cast<uint8_t>((iSign | (iSeg << 4) | iMantissa) ^ 0x55);
}

uint8_t LinearToUlaw(int16_t iSample)
{
    const int iSign = iSample < 0 ? 0x80 : 0x00;
    int iMag = iSample < 0 ? -(iSample + 1) : iSample;
    // Example: 1000 gives 250 + 33 = 283; the search stops at 8, giving segment 3 and mantissa 1,
    // and the inverted byte is 0xCE.
    iMag = std::min((iMag >> 2) + 33, 0x1FFF);  // 14-bit magnitude plus the bias
    int iTop = 5;
    while (iTop < 12 && (iMag >> (iTop + 1)) != 0) {
        ++iTop;
    }
    const int iSeg = iTop - 5;
    const int iMantissa = (iMag >> (iSeg + 1)) & 0x0F;
    return static_cast<uint8_t>(~(iSign | (iSeg << 4) | iMantissa));
}

CAudioEncoder::~CAudioEncoder()
{
    Close();
}

void CAudioEncoder::Close()
{
    avcodec_free_context(&m_pCtx);
    av_frame_free(&m_pFrame);
    av_packet_free(&m_pPacket);
    m_bOpen = false;
}

int CAudioEncoder::Open(const CAudioParams& params, std::string& strError)
{
    Close();
    m_params = params;
    // This path needs no codec objects; each frame is 160 samples.
    if (params.iEncoding != 1) {
        m_iFrameSamples = 160;  // 20 ms at 8 kHz
        m_iDelay = 0;
        m_bOpen = true;
        return 0;
    }
    InitAv();
    const AVCodec* pCodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (pCodec == nullptr) {
        strError = "libavcodec has no AAC encoder";
        return 1;
    }
    m_pCtx = avcodec_alloc_context3(pCodec);
    m_pFrame = av_frame_alloc();
    m_pPacket = av_packet_alloc();
    if (m_pCtx == nullptr || m_pFrame == nullptr || m_pPacket == nullptr) {
        strError = "out of memory";
        Close();
        return 2;
    }
    m_pCtx->sample_rate = params.iSampleRate;
    m_pCtx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&m_pCtx->ch_layout, params.iChannels);
    // The encoder takes at most about 6 bits per sample and channel.
    m_pCtx->bit_rate = std::min<int64_t>(int64_t(params.iKbps) * 1000, int64_t(params.iSampleRate) * params.iChannels * 6);
    m_pCtx->profile = FF_PROFILE_AAC_LOW;
    const int r = avcodec_open2(m_pCtx, pCodec, nullptr);
    if (r < 0) {
        strError = "AAC encoder refused " + std::to_string(params.iSampleRate) + " Hz: " + AvErrorText(r);
        Close();
        return 2;
    }
    // Frames take the encoder's frame_size, or 1024 if it reports none; Encode fills exactly that
    // many samples per channel.
    m_iFrameSamples = m_pCtx->frame_size > 0 ? m_pCtx->frame_size : 1024;
    // m_iDelay records the encoder's initial padding; the hand-coded path sets it to 0.
    m_iDelay = m_pCtx->initial_padding;
    m_pFrame->format = AV_SAMPLE_FMT_FLTP;
    m_pFrame->nb_samples = m_iFrameSamples;
    m_pFrame->sample_rate = params.iSampleRate;
    av_channel_layout_copy(&m_pFrame->ch_layout, &m_pCtx->ch_layout);
    if (av_frame_get_buffer(m_pFrame, 0) < 0) {
        strError = "out of memory";
        Close();
        return 2;
    }
    m_bOpen = true;
    return 0;
}

int CAudioEncoder::Encode(int64_t llFirst, int iVolume, std::vector<std::vector<uint8_t>>& vecFrames)
{
    if (!m_bOpen) {
        return 2;
    }
    // Volume 0..100 scales a peak of 0.6, so volume 50 gives a gain of 0.3.
    const double dGain = 0.6 * std::clamp(iVolume, 0, 100) / 100.0;
    const int iRate = m_params.iSampleRate;
    if (m_params.iEncoding != 1) {
        std::vector<uint8_t> vec(static_cast<size_t>(m_iFrameSamples));
        for (int i = 0; i < m_iFrameSamples; ++i) {
            // The hand-coded path yields exactly one frame of m_iFrameSamples bytes per call, one
            // byte per sample.
            const auto s = static_cast<int16_t>(std::lround(ChimeSample(llFirst + i, iRate) * dGain * 32767));
            vec[static_cast<size_t>(i)] = m_params.iEncoding == 2 ? LinearToAlaw(s) : LinearToUlaw(s);
        }
        vecFrames.push_back(std::move(vec));
        return 0;
    }
    // Making the frame writable before refilling it keeps the new samples out of buffers the
    // encoder may still reference.
    if (av_frame_make_writable(m_pFrame) < 0) {
        return 2;
    }
    for (int c = 0; c < m_params.iChannels; ++c) {
        auto* p = reinterpret_cast<float*>(m_pFrame->data[c]);
        for (int i = 0; i < m_iFrameSamples; ++i) {
            // The second channel a little quieter, so stereo is audible as such.
            p[i] = static_cast<float>(ChimeSample(llFirst + i, iRate) * dGain * (c == 0 ? 1.0 : 0.7));
        }
    }
    // The pts is the absolute index of the first sample, in sample units.
    m_pFrame->pts = llFirst;
    if (avcodec_send_frame(m_pCtx, m_pFrame) < 0) {
        return 2;
    }
    // Packets are drained until the encoder wants more input or ends, so a call may add no frame
    // or several.
    for (;;) {
        const int r = avcodec_receive_packet(m_pCtx, m_pPacket);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) {
            break;
        }
        if (r < 0) {
            return 2;
        }
        std::vector<uint8_t> vec;
        vec.reserve(static_cast<size_t>(m_pPacket->size) + 7);
        _adts(vec, iRate, m_params.iChannels, static_cast<size_t>(m_pPacket->size));
        vec.insert(vec.end(), m_pPacket->data, m_pPacket->data + m_pPacket->size);
        vecFrames.push_back(std::move(vec));
        // Unref releases the packet's data so that m_pPacket can be reused on the next pass.
        av_packet_unref(m_pPacket);
    }
    return 0;
}

}  // namespace camsim
