/*
 * Measures the CPU cost of decoding the clip's units with libavcodec alone. DecodeOnly starts one
 * thread per requested stream; each runs _decode_frames with its own decoder and reports its
 * thread CPU time and picture count, which DecodeOnly sums after joining them all.
 */
#include "DecodeReference.h"

#include "BenchClock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <chrono>
#include <cstring>
#include <thread>

namespace bench {

namespace {

// One thread's result: thread CPU seconds spent decoding and pictures received.
struct CThreadResult {
    double dCpu = 0;
    long long nDecoded = 0;
};

CThreadResult _decode_frames(const std::vector<mediatest::CEncodedFrame>& vecFrames, size_t nCount, int iPaceFps)
{
    CThreadResult result;
    const AVCodec* pCodec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* pContext = pCodec != nullptr ? avcodec_alloc_context3(pCodec) : nullptr;
    if (pContext == nullptr) {
        return result;
    }
    pContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
    pContext->thread_count = 1;
    pContext->thread_type = FF_THREAD_SLICE;
    AVFrame* pFrame = av_frame_alloc();
    AVPacket* pPacket = av_packet_alloc();
    if (avcodec_open2(pContext, pCodec, nullptr) == 0 && pFrame != nullptr && pPacket != nullptr) {
        // Thread CPU time leaves out the pacing sleeps, and decoder setup happens before the start
        // mark.
        const double dStart = ThreadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < nCount; ++i) {
            if (iPaceFps > 0) {
                // Unit i is due at i/iPaceFps seconds after start: at 30 fps unit 45 waits until
                // 1.5 s.
                std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000LL * static_cast<long long>(i) /
                                                                             iPaceFps));
            }
            // The clip repeats when nCount exceeds it: 90 units of a 30-unit clip plays it three
            // times.
            const mediatest::CEncodedFrame& f = vecFrames[i % vecFrames.size()];
            if (av_new_packet(pPacket, static_cast<int>(f.vecData.size())) != 0) {
                break;
            }
            std::memcpy(pPacket->data, f.vecData.data(), f.vecData.size());
            avcodec_send_packet(pContext, pPacket);
            av_packet_unref(pPacket);
            // Only pictures returned after each packet are counted; no end-of-stream packet is
            // sent.
            while (avcodec_receive_frame(pContext, pFrame) >= 0) {
                ++result.nDecoded;
                av_frame_unref(pFrame);
            }
        }
        result.dCpu = ThreadCpuSeconds() - dStart;
    }
    av_packet_free(&pPacket);
    av_frame_free(&pFrame);
    avcodec_free_context(&pContext);
    return result;
}

}  // namespace

CDecodeReference DecodeOnly(const std::vector<mediatest::CEncodedFrame>& vecFrames, size_t nCount, int iPaceFps,
                            int nThreads)
{
    CDecodeReference ref;
    // No units or no threads gives all zeros.
    if (vecFrames.empty() || nThreads <= 0) {
        return ref;
    }
    std::vector<CThreadResult> vecResults(static_cast<size_t>(nThreads));
    std::vector<std::thread> vecThreads;
    for (size_t t = 0; t < vecResults.size(); ++t) {
        // Each thread writes only its own slot, and every thread is joined before the slots are
        // read, so no lock is used.
        vecThreads.emplace_back([&, t] { vecResults[t] = _decode_frames(vecFrames, nCount, iPaceFps); });
    }
    for (std::thread& thread : vecThreads) {
        thread.join();
    }
    for (const CThreadResult& r : vecResults) {
        ref.dCpuSeconds += r.dCpu;
        ref.nDecoded += r.nDecoded;
    }
    // Two threads with 3.0 s in all and 600 pictures give 0.005 s per picture.
    ref.dCpuPerFrame = ref.nDecoded > 0 ? ref.dCpuSeconds / static_cast<double>(ref.nDecoded) : 0;
    return ref;
}

}  // namespace bench
