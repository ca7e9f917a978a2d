/*
 * Wraps libavcodec's libx264 encoder for one H.264 stream of raw YUV 4:2:0 pictures. Open sets up
 * the context, frame and packet, and Close frees all three; Open calls Close first, so reopening
 * with new parameters releases the old encoder. Encode borrows each picture's planes without
 * copying them, sends the frame, then drains every packet that comes back into one access unit.
 * m_llPts counts pictures from 0 and restarts on each Close.
 */
#include "media/VideoEncoder.h"

#include <algorithm>

#include "media/Av.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

namespace camsim {

namespace {

// The picture owns its memory, so releasing the borrowed AVBuffer must not free anything.
void _no_free(void*, uint8_t*) {}

}  // namespace

CVideoEncoder::~CVideoEncoder()
{
    Close();
}

void CVideoEncoder::Close()
{
    avcodec_free_context(&m_pCtx);
    av_frame_free(&m_pFrame);
    av_packet_free(&m_pPacket);
    // A reopened encoder starts its timestamps at 0 again.
    m_llPts = 0;
}

int CVideoEncoder::Open(const CVideoParams& params, std::string& strError)
{
    InitAv();
    Close();
    const AVCodec* pCodec = avcodec_find_encoder_by_name("libx264");
    if (pCodec == nullptr) {
        strError = "libavcodec has no libx264 encoder";
        return 1;
    }
    m_params = params;
    m_pCtx = avcodec_alloc_context3(pCodec);
    m_pFrame = av_frame_alloc();
    m_pPacket = av_packet_alloc();
    if (m_pCtx == nullptr || m_pFrame == nullptr || m_pPacket == nullptr) {
        strError = "out of memory";
        Close();
        return 2;
    }
    const int iFps = std::clamp(params.iFps, 1, 120);
    // The rate is clamped before the kbit/s to bit/s conversion, for example 4096 becomes
    // 4,096,000 bits per second.
    const int64_t llBits = int64_t(std::clamp(params.iKbps, 16, 65536)) * 1000;
    m_pCtx->width = params.iWidth;
    m_pCtx->height = params.iHeight;
    m_pCtx->pix_fmt = AV_PIX_FMT_YUV420P;
    m_pCtx->color_range = AVCOL_RANGE_MPEG;
    m_pCtx->time_base = AVRational{1, iFps};
    m_pCtx->framerate = AVRational{iFps, 1};
    m_pCtx->gop_size = std::clamp(params.iKeyInterval, 1, 1000);
    // Making the minimum equal to the GOP size keeps key frames at the fixed interval unless
    // Encode asks for one.
    m_pCtx->keyint_min = m_pCtx->gop_size;
    m_pCtx->max_b_frames = 0;
    int iThreads = params.iThreads;
    if (iThreads <= 0) {
        // The threshold is 1920x1088, so a 1920x1080 picture gets one thread and a 3840x2160
        // picture gets two.
        iThreads = int64_t(params.iWidth) * params.iHeight > 1920 * 1088 ? 2 : 1;
    }
    m_pCtx->thread_count = iThreads;
    m_pCtx->thread_type = FF_THREAD_SLICE;
    std::string strX264 = "scenecut=0:repeat-headers=1:annexb=1";
    if (params.iRateControl == 0) {
        // Constant rate: the stream keeps its bit rate (filler where the picture is simple).
        m_pCtx->bit_rate = llBits;
        m_pCtx->rc_max_rate = llBits;
        m_pCtx->rc_min_rate = llBits;
        // The buffer holds one second of bits.
        m_pCtx->rc_buffer_size = static_cast<int>(llBits);
        strX264 += ":nal-hrd=cbr:force-cfr=1";
    } else {
        // For VBR at 4096 kbit/s the average is 3,072,000 bit/s with a 4,096,000 bit/s cap.
        m_pCtx->bit_rate = llBits * 3 / 4;
        m_pCtx->rc_max_rate = llBits;
        m_pCtx->rc_buffer_size = static_cast<int>(llBits);
    }
    static const char* const kProfiles[] = {"baseline", "main", "high"};
    av_opt_set(m_pCtx->priv_data, "preset", "ultrafast", 0);
    av_opt_set(m_pCtx->priv_data, "tune", "zerolatency", 0);
    av_opt_set(m_pCtx->priv_data, "profile", kProfiles[std::clamp(params.iProfile, 0, 2)], 0);
    av_opt_set_int(m_pCtx->priv_data, "forced-idr", 1, 0);
    av_opt_set(m_pCtx->priv_data, "x264-params", strX264.c_str(), 0);
    const int r = avcodec_open2(m_pCtx, pCodec, nullptr);
    if (r < 0) {
        strError = "libx264 refused " + std::to_string(params.iWidth) + "x" + std::to_string(params.iHeight) + ": " +
                   AvErrorText(r);
        Close();
        return 2;
    }
    return 0;
}

int CVideoEncoder::Encode(const CPicture& pic, bool bKey, CEncodedFrame& out)
{
    // A picture of another size than the one opened is rejected with 2, because the context's size
    // is fixed at Open.
    if (m_pCtx == nullptr || pic.Width() != m_params.iWidth || pic.Height() != m_params.iHeight) {
        return 2;
    }
    // The frame borrows the picture's memory: x264 copies its input during the call, and with
    // zerolatency libavcodec encodes inside avcodec_send_frame, so nothing keeps the pointer after.
    AVFrame* f = m_pFrame;
    f->format = AV_PIX_FMT_YUV420P;
    f->width = pic.Width();
    f->height = pic.Height();
    f->color_range = AVCOL_RANGE_MPEG;
    const uint8_t* pBase = pic.Plane(0);
    const size_t nBytes = size_t(pic.Width()) * size_t(pic.Height()) * 3 / 2;
    f->buf[0] = av_buffer_create(const_cast<uint8_t*>(pBase), nBytes, _no_free, nullptr, AV_BUFFER_FLAG_READONLY);
    if (f->buf[0] == nullptr) {
        return 2;
    }
    for (int i = 0; i < 3; ++i) {
        f->data[i] = const_cast<uint8_t*>(pic.Plane(i));
        f->linesize[i] = pic.Stride(i);
    }
    f->pts = m_llPts++;
    // NONE leaves the picture type to the encoder's own GOP rule.
    f->pict_type = bKey ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    const int rSend = avcodec_send_frame(m_pCtx, f);
    // Unreferencing drops the borrowed buffer and resets the frame's fields, so the next call
    // starts from a clean frame. Because of _no_free, the picture's own memory is untouched.
    av_frame_unref(f);
    if (rSend < 0) {
        return 2;
    }
    out.vecData.clear();
    out.bKey = false;
    bool bAny = false;
    // Drains every packet this picture produced and joins them into out. The frame is marked as a
    // key frame if any of those packets carries the key flag. EAGAIN ends the loop normally, and
    // if it comes before any packet the call returns 1.
    for (;;) {
        const int r = avcodec_receive_packet(m_pCtx, m_pPacket);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) {
            break;
        }
        if (r < 0) {
            return 2;
        }
        out.vecData.insert(out.vecData.end(), m_pPacket->data, m_pPacket->data + m_pPacket->size);
        out.bKey = out.bKey || (m_pPacket->flags & AV_PKT_FLAG_KEY) != 0;
        bAny = true;
        av_packet_unref(m_pPacket);
    }
    return bAny ? 0 : 1;
}

}  // namespace camsim
