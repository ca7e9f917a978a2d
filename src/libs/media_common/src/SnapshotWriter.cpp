/*
 * Saves one decoded frame as a JPEG, PNG or BMP file, chosen by the path's extension.
 * WriteSnapshot picks the codec and pixel format for that extension, converts the frame to that
 * format at the same size with swscale, and encodes it as a single picture. It then writes the
 * packet's bytes through WriteFileAtomically. Each step has its own result code, and the frame,
 * packet and context it allocates are freed on the paths that follow.
 */
#include "media/SnapshotWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "media/FileUtil.h"

namespace media {

namespace {

constexpr int kJpeg = 1;
constexpr int kPng = 2;
constexpr int kBmp = 3;

struct CEncoderSetup {
    AVCodecID eCodec;
    AVPixelFormat eFormat;
};

CEncoderSetup _setup(int iFormat)
{
    switch (iFormat) {
    // MJPEG takes full-range YUVJ420P, PNG takes RGB24, and every other value falls to BMP with
    // BGR24.
    case kJpeg: return {AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P};
    case kPng: return {AV_CODEC_ID_PNG, AV_PIX_FMT_RGB24};
    default: return {AV_CODEC_ID_BMP, AV_PIX_FMT_BGR24};
    }
}

// The frame in the encoder's pixel format, at the same size. Null on failure.
AVFrame* _convert(const AVFrame* pFrame, AVPixelFormat eFormat)
{
    AVFrame* pOut = av_frame_alloc();
    if (pOut == nullptr) {
        return nullptr;
    }
    pOut->format = eFormat;
    pOut->width = pFrame->width;
    pOut->height = pFrame->height;
    if (av_frame_get_buffer(pOut, 0) < 0) {
        av_frame_free(&pOut);
        return nullptr;
    }
    SwsContext* pSws = sws_getContext(pFrame->width, pFrame->height, static_cast<AVPixelFormat>(pFrame->format),
                                      pOut->width, pOut->height, eFormat, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (pSws == nullptr) {
        av_frame_free(&pOut);
        return nullptr;
    }
    const int iRows = sws_scale(pSws, pFrame->data, pFrame->linesize, 0, pFrame->height, pOut->data, pOut->linesize);
    sws_freeContext(pSws);
    if (iRows != pOut->height) {
        av_frame_free(&pOut);
        return nullptr;
    }
    return pOut;
}

// Encodes one picture; the packet holds the whole file's bytes. 0 or the failing step.
int _encode(const AVFrame* pPicture, const CEncoderSetup& setup, AVPacket* pPacket)
{
    const AVCodec* pCodec = avcodec_find_encoder(setup.eCodec);
    if (pCodec == nullptr) {
        return kSnapshotEncode;
    }
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    if (pContext == nullptr) {
        return kSnapshotEncode;
    }
    pContext->width = pPicture->width;
    pContext->height = pPicture->height;
    pContext->pix_fmt = setup.eFormat;
    // The encoder gets a time base although only one picture is encoded.
    pContext->time_base = AVRational{1, 25};
    pContext->thread_count = 1;
    if (setup.eCodec == AV_CODEC_ID_MJPEG) {
        // Fixed quality (qscale 3 of 1..31): sharp enough for a still, a fraction of PNG's size.
        pContext->flags |= AV_CODEC_FLAG_QSCALE;
        pContext->global_quality = FF_QP2LAMBDA * 3;
        // Marks the full-range YUVJ input as full range.
        pContext->color_range = AVCOL_RANGE_JPEG;
    }
    int iResult = kSnapshotEncode;
    // Sending the frame and then null flushes the encoder, so one receive gets the finished
    // picture; a failure at any step leaves kSnapshotEncode.
    if (avcodec_open2(pContext, pCodec, nullptr) >= 0 && avcodec_send_frame(pContext, pPicture) >= 0 &&
        avcodec_send_frame(pContext, nullptr) >= 0 && avcodec_receive_packet(pContext, pPacket) >= 0 &&
        pPacket->size > 0) {
        iResult = kSnapshotOk;
    }
    avcodec_free_context(&pContext);
    return iResult;
}

}  // namespace

int SnapshotFormatOf(const char* pszPath)
{
    if (pszPath == nullptr) {
        return 0;
    }
    const char* pszDot = std::strrchr(pszPath, '.');
    const char* pszSlash = std::strrchr(pszPath, '/');
    // Only a dot after the last slash starts an extension: "dir.v2/name" has none and gives 0.
    if (pszDot == nullptr || (pszSlash != nullptr && pszDot < pszSlash)) {
        return 0;
    }
    const char* pszExt = pszDot + 1;
    if (strcasecmp(pszExt, "jpg") == 0 || strcasecmp(pszExt, "jpeg") == 0) {
        return kJpeg;
    }
    if (strcasecmp(pszExt, "png") == 0) {
        return kPng;
    }
    if (strcasecmp(pszExt, "bmp") == 0) {
        return kBmp;
    }
    return 0;
}

int WriteSnapshot(const AVFrame* pFrame, const char* pszPath)
{
    const int iFormat = SnapshotFormatOf(pszPath);
    if (iFormat == 0 || pszPath[0] == '\0') {
        return kSnapshotBadPath;
    }
    if (pFrame == nullptr || pFrame->width <= 0 || pFrame->height <= 0) {
        return kSnapshotNoPicture;
    }
    const CEncoderSetup setup = _setup(iFormat);
    AVFrame* pPicture = _convert(pFrame, setup.eFormat);
    if (pPicture == nullptr) {
        return kSnapshotConvert;
    }
    AVPacket* pPacket = av_packet_alloc();
    int iResult = pPacket != nullptr ? _encode(pPicture, setup, pPacket) : kSnapshotEncode;
    av_frame_free(&pPicture);
    // The file is written only after a successful encode, and a failed write gives kSnapshotFile.
    if (iResult == kSnapshotOk) {
        iResult = WriteFileAtomically(pszPath, pPacket->data, static_cast<size_t>(pPacket->size)) ? kSnapshotOk
                                                                                                  : kSnapshotFile;
    }
    av_packet_free(&pPacket);
    return iResult;
}

}  // namespace media
