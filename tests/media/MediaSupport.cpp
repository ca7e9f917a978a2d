/*
 * Builds H.264 test streams with libx264 from a synthetic moving picture, decodes them back to one
 * luma checksum per picture, and inspects MP4 files and still images through libavformat and
 * libavcodec. EncodeH264 fills each frame with _fill_picture and collects every packet the encoder
 * returns. DecodeChecksums feeds those packets one at a time to a new H.264 decoder and hashes
 * each picture it returns with _checksum. ProbeMp4 and ProbeImage open a file, decode what they
 * find and report counts and sizes; they leave the default fields when a step fails. TempDir gives
 * each test a per-process folder, and FileSize reports 0 for a missing file.
 */
#include "MediaSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mediatest {

namespace {

// Writes frame i of the test picture in place into a YUV420P frame: a diagonal luma ramp that
// shifts by 3 per frame, optional noise, a bright moving box and flat chroma. The same i, iSeed
// and bNoise always give the same bytes, so encodes can be repeated.
void _fill_picture(AVFrame* pFrame, int i, int iSeed, bool bNoise)
{
    const int w = pFrame->width;
    const int h = pFrame->height;
    for (int y = 0; y < h; ++y) {
        uint8_t* pRow = pFrame->data[0] + static_cast<ptrdiff_t>(y) * pFrame->linesize[0];
        for (int x = 0; x < w; ++x) {
            // Example: x=10, y=5, i=2 and iSeed=4 give 10+10+6+160=186; the & 0xFF wraps larger
            // sums back into a byte.
            pRow[x] = static_cast<uint8_t>((x + 2 * y + 3 * i + iSeed * 40) & 0xFF);
        }
        if (bNoise) {
            // The seed depends only on the row and the frame, so the noise can be repeated. Each
            // pixel takes one linear congruential step and adds the top 4 bits (0..15) to the
            // halved ramp plus 64, clamped to 16..235.
            uint32_t u = static_cast<uint32_t>(y * 7919 + i * 104729 + 1);
            for (int x = 0; x < w; ++x) {
                u = u * 1664525u + 1013904223u;
                pRow[x] = static_cast<uint8_t>(std::clamp(pRow[x] / 2 + 64 + static_cast<int>(u >> 28), 16, 235));
            }
        }
    }
    // A bright box that moves, so motion search has something to find.
    const int iBox = std::max(8, w / 8);
    // The box side is w/8 with a floor of 8. The moduli keep the box inside the picture, and
    // max(1, ...) keeps them nonzero for tiny pictures. Example: w=320, h=240, i=2 and iSeed=4
    // give a side of 40, x0=66 % 280=66 and y0=6 % 200=6.
    const int x0 = (i * 7 + iSeed * 13) % std::max(1, w - iBox);
    const int y0 = (i * 3) % std::max(1, h - iBox);
    for (int y = y0; y < y0 + iBox && y < h; ++y) {
        std::memset(pFrame->data[0] + static_cast<ptrdiff_t>(y) * pFrame->linesize[0] + x0, 235,
                    static_cast<size_t>(std::min(iBox, w - x0)));
    }
    // Planes 1 and 2 are half size, rounded up (160x120 for 320x240). Plane 1 varies with iSeed
    // (iSeed=4 gives 90+40=130), and plane 2 stays at 160.
    for (int p = 1; p <= 2; ++p) {
        for (int y = 0; y < (h + 1) / 2; ++y) {
            std::memset(pFrame->data[p] + static_cast<ptrdiff_t>(y) * pFrame->linesize[p],
                        p == 1 ? 90 + (iSeed * 30) % 80 : 160, static_cast<size_t>((w + 1) / 2));
        }
    }
}

// Hashes only the visible width x height luma bytes, row by row through linesize, so padding and
// chroma never change the result. Each byte is xored in and then multiplied (FNV-1a).
uint64_t _checksum(const AVFrame* pFrame)
{
    uint64_t u = 1469598103934665603ull;
    for (int y = 0; y < pFrame->height; ++y) {
        const uint8_t* pRow = pFrame->data[0] + static_cast<ptrdiff_t>(y) * pFrame->linesize[0];
        for (int x = 0; x < pFrame->width; ++x) {
            u = (u ^ pRow[x]) * 1099511628211ull;
        }
    }
    return u;
}

}  // namespace

std::vector<CEncodedFrame> EncodeH264(int iWidth, int iHeight, int nFrames, int iFps, int iGop, int iSeed,
                                      const CEncodeOptions& options)
{
    // Only fatal FFmpeg messages reach the test output.
    av_log_set_level(AV_LOG_FATAL);
    const AVCodec* pCodec = avcodec_find_encoder_by_name("libx264");
    if (pCodec == nullptr) {
        throw std::runtime_error("no libx264 encoder");
    }
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    pContext->width = iWidth;
    pContext->height = iHeight;
    // One tick per frame: pts i is frame i at iFps.
    pContext->time_base = AVRational{1, iFps};
    pContext->framerate = AVRational{iFps, 1};
    pContext->pix_fmt = AV_PIX_FMT_YUV420P;
    // gop_size and keyint_min are both iGop, with no B-frames and zerolatency, so packets come out
    // in input order and key frames fall every iGop frames.
    pContext->gop_size = iGop;
    pContext->keyint_min = iGop;
    pContext->max_b_frames = 0;
    pContext->thread_count = options.iThreads;
    av_opt_set(pContext->priv_data, "preset", options.pszPreset, 0);
    av_opt_set(pContext->priv_data, "tune", "zerolatency", 0);
    // Bitrate mode caps the peak at the average with a one-second buffer: 2000 kbps gives
    // 2,000,000 bit/s and a 2,000,000-bit buffer. Otherwise the encoder uses constant quality at
    // crf 30.
    if (options.iBitrateKbps > 0) {
        pContext->bit_rate = static_cast<int64_t>(options.iBitrateKbps) * 1000;
        pContext->rc_max_rate = pContext->bit_rate;
        pContext->rc_buffer_size = static_cast<int>(pContext->bit_rate);
    } else {
        av_opt_set(pContext->priv_data, "crf", "30", 0);
    }
    if (avcodec_open2(pContext, pCodec, nullptr) < 0) {
        avcodec_free_context(&pContext);
        throw std::runtime_error("libx264 does not open");
    }
    AVFrame* pFrame = av_frame_alloc();
    pFrame->format = AV_PIX_FMT_YUV420P;
    pFrame->width = iWidth;
    pFrame->height = iHeight;
    av_frame_get_buffer(pFrame, 0);
    AVPacket* pPacket = av_packet_alloc();
    std::vector<CEncodedFrame> vecOut;
    // Copies each packet's bytes before unref because the packet is reused. Width and height come
    // from the arguments, not from the packet.
    auto drain = [&] {
        while (avcodec_receive_packet(pContext, pPacket) >= 0) {
            CEncodedFrame frame;
            frame.vecData.assign(pPacket->data, pPacket->data + pPacket->size);
            frame.bKey = (pPacket->flags & AV_PKT_FLAG_KEY) != 0;
            frame.iWidth = iWidth;
            frame.iHeight = iHeight;
            vecOut.push_back(std::move(frame));
            av_packet_unref(pPacket);
        }
    };
    for (int i = 0; i < nFrames; ++i) {
        // The encoder may still hold a reference to the buffer from the last send; making it
        // writable first keeps that picture's bytes intact.
        av_frame_make_writable(pFrame);
        _fill_picture(pFrame, i, iSeed, options.bNoise);
        pFrame->pts = i;
        pFrame->pict_type = i % iGop == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        avcodec_send_frame(pContext, pFrame);
        drain();
    }
    // A null frame flushes the encoder, so the last buffered packets are collected too.
    avcodec_send_frame(pContext, nullptr);
    drain();
    av_packet_free(&pPacket);
    av_frame_free(&pFrame);
    avcodec_free_context(&pContext);
    return vecOut;
}

std::vector<uint64_t> DecodeChecksums(const std::vector<CEncodedFrame>& vecFrames)
{
    const AVCodec* pCodec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    pContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
    pContext->thread_count = 1;
    avcodec_open2(pContext, pCodec, nullptr);
    AVFrame* pFrame = av_frame_alloc();
    AVPacket* pPacket = av_packet_alloc();
    std::vector<uint64_t> vecSums;
    for (const CEncodedFrame& f : vecFrames) {
        // The packet holds its own copy of the unit, so the caller's vector is untouched; the
        // unref after sending frees the packet for the next unit.
        av_new_packet(pPacket, static_cast<int>(f.vecData.size()));
        std::memcpy(pPacket->data, f.vecData.data(), f.vecData.size());
        avcodec_send_packet(pContext, pPacket);
        av_packet_unref(pPacket);
        while (avcodec_receive_frame(pContext, pFrame) >= 0) {
            vecSums.push_back(_checksum(pFrame));
            av_frame_unref(pFrame);
        }
    }
    av_packet_free(&pPacket);
    av_frame_free(&pFrame);
    avcodec_free_context(&pContext);
    return vecSums;
}

// Returns a default CMp4Info (bOpened false, all counts 0) when the file does not open, has no
// readable stream info or has no video stream.
CMp4Info ProbeMp4(const std::string& strPath)
{
    CMp4Info info;
    AVFormatContext* pFormat = nullptr;
    if (avformat_open_input(&pFormat, strPath.c_str(), nullptr, nullptr) < 0) {
        return info;
    }
    if (avformat_find_stream_info(pFormat, nullptr) < 0) {
        avformat_close_input(&pFormat);
        return info;
    }
    const int iStream = av_find_best_stream(pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (iStream < 0) {
        avformat_close_input(&pFormat);
        return info;
    }
    AVStream* pStream = pFormat->streams[iStream];
    info.bOpened = true;
    info.iCodecId = pStream->codecpar->codec_id;
    info.iWidth = pStream->codecpar->width;
    info.iHeight = pStream->codecpar->height;
    // Duration stays 0 when the stream does not report one.
    if (pStream->duration != AV_NOPTS_VALUE) {
        info.dDurationSec = static_cast<double>(pStream->duration) * av_q2d(pStream->time_base);
    }
    const AVCodec* pCodec = avcodec_find_decoder(pStream->codecpar->codec_id);
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    avcodec_parameters_to_context(pContext, pStream->codecpar);
    pContext->thread_count = 1;
    avcodec_open2(pContext, pCodec, nullptr);
    AVPacket* pPacket = av_packet_alloc();
    AVFrame* pFrame = av_frame_alloc();
    while (av_read_frame(pFormat, pPacket) >= 0) {
        // Packets from other streams are skipped but still unreferenced below.
        if (pPacket->stream_index == iStream) {
            ++info.nPackets;
            if ((pPacket->flags & AV_PKT_FLAG_KEY) != 0) {
                ++info.nKeyPackets;
            }
            // Converts pts from stream ticks to ms: pts 512 in a 1/12800 time base gives 40.
            info.vecPtsMs.push_back(av_rescale_q(pPacket->pts, pStream->time_base, AVRational{1, 1000}));
            if (avcodec_send_packet(pContext, pPacket) >= 0) {
                while (avcodec_receive_frame(pContext, pFrame) >= 0) {
                    ++info.nDecoded;
                    av_frame_unref(pFrame);
                }
            }
        }
        av_packet_unref(pPacket);
    }
    // A null packet drains the pictures the decoder still holds, so nDecoded counts every picture
    // in the file.
    avcodec_send_packet(pContext, nullptr);
    while (avcodec_receive_frame(pContext, pFrame) >= 0) {
        ++info.nDecoded;
        av_frame_unref(pFrame);
    }
    av_frame_free(&pFrame);
    av_packet_free(&pPacket);
    avcodec_free_context(&pContext);
    avformat_close_input(&pFormat);
    return info;
}

// Reads the whole file into memory. Fewer than 8 bytes or an unknown signature leaves bDecoded
// false and strCodec empty.
CImageInfo ProbeImage(const std::string& strPath)
{
    CImageInfo info;
    std::ifstream file(strPath, std::ios::binary);
    std::vector<uint8_t> vecBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (vecBytes.size() < 8) {
        return info;
    }
    AVCodecID eId = AV_CODEC_ID_NONE;
    // The JPEG, PNG and BMP file signatures choose the decoder.
    if (vecBytes[0] == 0xFF && vecBytes[1] == 0xD8) {
        eId = AV_CODEC_ID_MJPEG;
    } else if (vecBytes[0] == 0x89 && vecBytes[1] == 'P' && vecBytes[2] == 'N' && vecBytes[3] == 'G') {
        eId = AV_CODEC_ID_PNG;
    } else if (vecBytes[0] == 'B' && vecBytes[1] == 'M') {
        eId = AV_CODEC_ID_BMP;
    } else {
        return info;
    }
    const AVCodec* pCodec = avcodec_find_decoder(eId);
    // strCodec is set once a signature matches, even if decoding then fails.
    info.strCodec = pCodec->name;
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    avcodec_open2(pContext, pCodec, nullptr);
    AVPacket* pPacket = av_packet_alloc();
    AVFrame* pFrame = av_frame_alloc();
    av_new_packet(pPacket, static_cast<int>(vecBytes.size()));
    std::memcpy(pPacket->data, vecBytes.data(), vecBytes.size());
    // Sends the only packet, flushes, then takes the single picture.
    if (avcodec_send_packet(pContext, pPacket) >= 0) {
        avcodec_send_packet(pContext, nullptr);
        if (avcodec_receive_frame(pContext, pFrame) >= 0) {
            info.bDecoded = true;
            info.iWidth = pFrame->width;
            info.iHeight = pFrame->height;
        }
    }
    av_frame_free(&pFrame);
    av_packet_free(&pPacket);
    avcodec_free_context(&pContext);
    return info;
}

std::string TempDir(const std::string& strName)
{
    // The folder is relative to the working directory and includes the process id, so concurrent
    // test processes do not share it. A second call with the same name in one process wipes the
    // first folder.
    const std::string strDir = "media_test_files/" + strName + "_" + std::to_string(::getpid());
    std::string strCmd = "rm -rf '" + strDir + "' && mkdir -p '" + strDir + "'";
    if (std::system(strCmd.c_str()) != 0) {
        throw std::runtime_error("can not make " + strDir);
    }
    return strDir;
}

size_t FileSize(const std::string& strPath)
{
    struct stat st {};
    // A missing file and an empty one both give 0.
    return ::stat(strPath.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

}  // namespace mediatest
