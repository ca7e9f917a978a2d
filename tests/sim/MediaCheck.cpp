/*
 * Helpers that turn pushed media frames and encoded data into things tests can check: owned frame
 * copies, H.264 NAL unit types, decoded YUV pictures and float audio samples, luma differences,
 * PPM dumps and a written H.264 clip. Decoding uses FFmpeg's libavcodec. CDecoder owns one codec
 * context, frame and packet for its whole life. Each DecodeVideo or DecodeAudio call sends one
 * packet and then drains every frame the decoder has ready. Failures add to an error count that
 * tests assert is zero.
 */
#include "MediaCheck.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include "MediaSupport.h"
#include "wire/Messages.h"

namespace simtest {

// The payload is copied out of the view, so the result does not depend on the frame's buffer.
bool ParseMediaFrame(const wire::CFrame& frame, CMediaFrame& out)
{
    wire::MediaFrameView view;
    if (wire::DecodePayload(frame.vecPayload.data(), frame.vecPayload.size(), view) != wire::WIRE_OK) {
        return false;
    }
    out.uType = frame.stHeader.uType;
    out.uStreamId = view.uStreamId;
    out.stInfo = view.stInfo;
    out.vecData.assign(view.pData, view.pData + view.nSize);
    return true;
}

// Finds each 00 00 01 start code and reports the low five bits of the byte after it. A four-byte
// start code matches on its last three bytes; for example, 00 00 00 01 67 yields type 7. After a
// match, scanning resumes at the header byte.
std::vector<int> NalTypes(const std::vector<uint8_t>& vec)
{
    std::vector<int> out;
    for (size_t i = 0; i + 3 < vec.size(); ++i) {
        if (vec[i] == 0 && vec[i + 1] == 0 && vec[i + 2] == 1) {
            out.push_back(vec[i + 3] & 0x1F);
            i += 2;
        }
    }
    return out;
}

CDecoder::CDecoder(bool bVideo, int iAudioCodec, int iRate, int iChannels)
{
    // Audio code 1 selects AAC, 2 selects A-law, and any other value selects µ-law.
    AVCodecID id = AV_CODEC_ID_H264;
    if (!bVideo) {
        id = iAudioCodec == 1 ? AV_CODEC_ID_AAC : (iAudioCodec == 2 ? AV_CODEC_ID_PCM_ALAW : AV_CODEC_ID_PCM_MULAW);
    }
    const AVCodec* pCodec = avcodec_find_decoder(id);
    m_pCtx = avcodec_alloc_context3(pCodec);
    m_pFrame = av_frame_alloc();
    m_pPacket = av_packet_alloc();
    // If allocation fails, or opening fails and the context is freed, the context is left null.
    // Every later send then counts an error instead of decoding.
    if (m_pCtx == nullptr) {
        return;
    }
    // One thread and low delay make each access unit yield its picture without frame-threading
    // lag.
    m_pCtx->thread_count = 1;
    if (bVideo) {
        m_pCtx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    } else {
        // G.711 data carries no rate or layout, so both are set before opening.
        m_pCtx->sample_rate = iRate;
        av_channel_layout_default(&m_pCtx->ch_layout, iChannels);
    }
    if (avcodec_open2(m_pCtx, pCodec, nullptr) < 0) {
        avcodec_free_context(&m_pCtx);
    }
}

CDecoder::~CDecoder()
{
    // These libavcodec free functions accept null and reset the pointer, so a decoder that failed
    // to open is also released cleanly.
    avcodec_free_context(&m_pCtx);
    av_frame_free(&m_pFrame);
    av_packet_free(&m_pPacket);
}

bool CDecoder::_send(const std::vector<uint8_t>& vecData)
{
    // The data is copied into a fresh packet of the exact size. The packet is unreferenced after
    // sending so that it can be reused on the next call. A missing context, a failed allocation
    // and a refused packet each count one error.
    if (m_pCtx == nullptr || av_new_packet(m_pPacket, static_cast<int>(vecData.size())) < 0) {
        ++m_iErrors;
        return false;
    }
    std::copy(vecData.begin(), vecData.end(), m_pPacket->data);
    const int rSend = avcodec_send_packet(m_pCtx, m_pPacket);
    av_packet_unref(m_pPacket);
    if (rSend < 0) {
        ++m_iErrors;
        return false;
    }
    return true;
}

bool CDecoder::DecodeVideo(const std::vector<uint8_t>& vecAu, CPictureYuv& pic)
{
    if (!_send(vecAu)) {
        return false;
    }
    bool bGot = false;
    // One packet may give zero or several frames. The last one wins, and the function returns true
    // if any arrived.
    while (avcodec_receive_frame(m_pCtx, m_pFrame) == 0) {
        if (m_pFrame->decode_error_flags != 0) {
            ++m_iErrors;
        }
        const int w = m_pFrame->width, h = m_pFrame->height;
        pic.iWidth = w;
        pic.iHeight = h;
        // The frame is treated as 4:2:0, with chroma halved on both axes; 320x240 gives a Y plane
        // of 76800 and U and V planes of 19200 each. Rows are copied one at a time because
        // linesize may exceed the width.
        pic.vecY.resize(static_cast<size_t>(w * h));
        pic.vecU.resize(static_cast<size_t>((w / 2) * (h / 2)));
        pic.vecV.resize(pic.vecU.size());
        for (int y = 0; y < h; ++y) {
            std::copy_n(m_pFrame->data[0] + y * m_pFrame->linesize[0], w, pic.vecY.data() + y * w);
        }
        for (int y = 0; y < h / 2; ++y) {
            std::copy_n(m_pFrame->data[1] + y * m_pFrame->linesize[1], w / 2, pic.vecU.data() + y * (w / 2));
            std::copy_n(m_pFrame->data[2] + y * m_pFrame->linesize[2], w / 2, pic.vecV.data() + y * (w / 2));
        }
        av_frame_unref(m_pFrame);
        bGot = true;
    }
    return bGot;
}

bool CDecoder::DecodeAudio(const std::vector<uint8_t>& vecData, std::vector<float>& vecSamples, int& iRate,
                           int& iChannels)
{
    if (!_send(vecData)) {
        return false;
    }
    bool bGot = false;
    while (avcodec_receive_frame(m_pCtx, m_pFrame) == 0) {
        // The rate and channel count come from the last frame drained.
        iRate = m_pFrame->sample_rate;
        iChannels = m_pFrame->ch_layout.nb_channels;
        const int n = m_pFrame->nb_samples;
        for (int i = 0; i < n; ++i) {
            float f = 0;
            switch (m_pFrame->format) {
            // From planar float only plane 0, the first channel, is read. From interleaved S16 the
            // step of iChannels also picks the first channel, scaled into [-1, 1). Any other
            // format counts an error and adds a zero sample.
            case AV_SAMPLE_FMT_FLTP: f = reinterpret_cast<const float*>(m_pFrame->data[0])[i]; break;
            case AV_SAMPLE_FMT_S16: f = reinterpret_cast<const int16_t*>(m_pFrame->data[0])[i * iChannels] / 32768.0f; break;
            default: ++m_iErrors; break;
            }
            vecSamples.push_back(f);
        }
        av_frame_unref(m_pFrame);
        bGot = true;
    }
    return bGot;
}

double MeanLumaDiff(const CPictureYuv& a, const CPictureYuv& b)
{
    // A size mismatch or an empty picture returns 255, the largest possible mean, so a "differs"
    // check passes and a "similar" check fails.
    if (a.iWidth != b.iWidth || a.iHeight != b.iHeight || a.vecY.empty()) {
        return 255;
    }
    double d = 0;
    for (size_t i = 0; i < a.vecY.size(); ++i) {
        d += std::abs(int(a.vecY[i]) - int(b.vecY[i]));
    }
    return d / static_cast<double>(a.vecY.size());
}

void DumpPicture(const CPictureYuv& pic, const std::string& strName)
{
    const char* pszDir = std::getenv("VANTREL_SIM_FRAME_DIR");
    // Nothing is written unless the frame directory variable is set.
    if (pszDir == nullptr || pic.vecY.empty()) {
        return;
    }
    const std::string strPath = std::string(pszDir) + "/" + strName + ".ppm";
    std::FILE* f = std::fopen(strPath.c_str(), "wb");
    if (f == nullptr) {
        return;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", pic.iWidth, pic.iHeight);
    auto clamp = [](double d) { return static_cast<unsigned char>(d < 0 ? 0 : (d > 255 ? 255 : d)); };
    for (int y = 0; y < pic.iHeight; ++y) {
        for (int x = 0; x < pic.iWidth; ++x) {
            // Limited-range BT.601 YUV to RGB. Each chroma sample covers a 2x2 block of luma, and
            // values are clamped to 0..255.
            const double yy = 1.164 * (pic.Y(x, y) - 16);
            const size_t c = static_cast<size_t>((y / 2) * (pic.iWidth / 2) + x / 2);
            const double u = pic.vecU[c] - 128, v = pic.vecV[c] - 128;
            const unsigned char rgb[3] = {clamp(yy + 1.596 * v), clamp(yy - 0.392 * u - 0.813 * v), clamp(yy + 2.017 * u)};
            std::fwrite(rgb, 1, 3, f);
        }
    }
    std::fclose(f);
}

bool WriteTestClip(const std::string& strPath, int iWidth, int iHeight, int iFrames, int iGop,
                   std::vector<std::vector<uint8_t>>& vecUnits, std::vector<bool>& vecKey)
{
    std::FILE* f = std::fopen(strPath.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool bOk = true;
    // Encodes at 25 fps with the given GOP and writes the units back to back. Each unit and its
    // key flag are also returned in order.
    for (mediatest::CEncodedFrame& frame : mediatest::EncodeH264(iWidth, iHeight, iFrames, 25, iGop)) {
        bOk = bOk && std::fwrite(frame.vecData.data(), 1, frame.vecData.size(), f) == frame.vecData.size();
        vecKey.push_back(frame.bKey);
        vecUnits.push_back(std::move(frame.vecData));
    }
    // False if any write was short or the close failed. The vectors are filled either way.
    return std::fclose(f) == 0 && bOk;
}

}  // namespace simtest
