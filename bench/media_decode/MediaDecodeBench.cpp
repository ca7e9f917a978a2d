// What showing live video costs: N live 1080p30 streams through the camera library (login, stream,
// frame callback, decoding, scaling to a 2x2 grid cell, presenting) onto counting surfaces, compared
// with plain libavcodec decoding of the same frames with the same decoder settings, in the same run.
//
//   bench_media_decode [--streams 1,4] [--seconds 10] [--cell 960x540] [--frames 300]
//
// Two references: decoding back to back (the tightest figure), and decoding paced at 30 fps on as
// many threads as there are streams (what the live decoding meets: cold caches after every sleep,
// cores that slow down when idle).
//
// The H.264 file (1920x1080, 30 fps, a key frame a second, 4 Mbit/s, libx264 "veryfast", no
// B-frames; a moving picture with sensor-like noise, so the bit rate is really spent) is made once beside the executable and replayed by fake cameras in a child process, so
// the CPU time measured here (getrusage of this process) is the client's alone. Prints per run:
// CPU per frame and its ratio to decode-only, frames sent / received by the callback / presented,
// frames dropped, and the send-to-present latency (median, p99; CLOCK_MONOTONIC across the two
// processes).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MediaCamera.h"
#include "MediaSupport.h"
#include "VADevEviRAV.h"
#include "ZOVezovAza.h"
#include "media/CountingSurface.h"

using namespace mediatest;

namespace {

using Clock = std::chrono::steady_clock;

struct COptions {
    std::vector<int> vecStreams = {1, 4};
    int iSeconds = 10;
    int iCellWidth = 960;
    int iCellHeight = 540;
    int nFrames = 300;
};

int64_t _now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double _cpu_seconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

double _thread_cpu_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// ---- The H.264 file: "VMB1", u32 count, then per frame u8 key, u32 length, bytes.

bool _load(const std::string& strPath, std::vector<CEncodedFrame>& vecFrames)
{
    std::ifstream file(strPath, std::ios::binary);
    char abyMagic[4] = {};
    uint32_t nCount = 0;
    if (!file.read(abyMagic, 4) || std::memcmp(abyMagic, "VMB1", 4) != 0 ||
        !file.read(reinterpret_cast<char*>(&nCount), 4) || nCount == 0 || nCount > 100000) {
        return false;
    }
    vecFrames.clear();
    for (uint32_t i = 0; i < nCount; ++i) {
        uint8_t byKey = 0;
        uint32_t nLength = 0;
        if (!file.read(reinterpret_cast<char*>(&byKey), 1) || !file.read(reinterpret_cast<char*>(&nLength), 4) ||
            nLength == 0 || nLength > 8u * 1024u * 1024u) {
            return false;
        }
        CEncodedFrame frame;
        frame.bKey = byKey != 0;
        frame.iWidth = 1920;
        frame.iHeight = 1080;
        frame.vecData.resize(nLength);
        if (!file.read(reinterpret_cast<char*>(frame.vecData.data()), nLength)) {
            return false;
        }
        vecFrames.push_back(std::move(frame));
    }
    return true;
}

void _save(const std::string& strPath, const std::vector<CEncodedFrame>& vecFrames)
{
    std::ofstream file(strPath, std::ios::binary);
    const uint32_t nCount = static_cast<uint32_t>(vecFrames.size());
    file.write("VMB1", 4);
    file.write(reinterpret_cast<const char*>(&nCount), 4);
    for (const CEncodedFrame& f : vecFrames) {
        const uint8_t byKey = f.bKey ? 1 : 0;
        const uint32_t nLength = static_cast<uint32_t>(f.vecData.size());
        file.write(reinterpret_cast<const char*>(&byKey), 1);
        file.write(reinterpret_cast<const char*>(&nLength), 4);
        file.write(reinterpret_cast<const char*>(f.vecData.data()), nLength);
    }
}

std::vector<CEncodedFrame> _clip(int nFrames)
{
    const std::string strPath = "bench_media_1080p30_noise_" + std::to_string(nFrames) + ".vmb";
    std::vector<CEncodedFrame> vecFrames;
    if (_load(strPath, vecFrames) && static_cast<int>(vecFrames.size()) == nFrames) {
        return vecFrames;
    }
    std::printf("making %s (libx264, once) ...\n", strPath.c_str());
    std::fflush(stdout);
    CEncodeOptions options;
    options.pszPreset = "veryfast";
    options.iBitrateKbps = 4000;
    options.iThreads = 2;
    options.bNoise = true;
    vecFrames = EncodeH264(1920, 1080, nFrames, 30, 30, 0, options);
    _save(strPath, vecFrames);
    return vecFrames;
}

// ---- Reference: decode only, same decoder settings as the library (low delay, one thread). Either
// back to back, or paced like a live stream (one frame every 1/30 s, sleeping in between) on
// nStreams threads at once, which is what the live streams' decoding meets: cold caches after every
// sleep and cores that slow down when they idle.

double _decode_frames(const std::vector<CEncodedFrame>& vecFrames, size_t nCount, int iPaceFps, long long& nDecoded)
{
    const AVCodec* pCodec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    pContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
    pContext->thread_count = 1;
    pContext->thread_type = FF_THREAD_SLICE;
    avcodec_open2(pContext, pCodec, nullptr);
    AVFrame* pFrame = av_frame_alloc();
    AVPacket* pPacket = av_packet_alloc();
    const double dStart = _thread_cpu_seconds();
    const auto t0 = Clock::now();
    for (size_t i = 0; i < nCount; ++i) {
        if (iPaceFps > 0) {
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000LL * static_cast<long long>(i) / iPaceFps));
        }
        const CEncodedFrame& f = vecFrames[i % vecFrames.size()];
        av_new_packet(pPacket, static_cast<int>(f.vecData.size()));
        std::memcpy(pPacket->data, f.vecData.data(), f.vecData.size());
        avcodec_send_packet(pContext, pPacket);
        av_packet_unref(pPacket);
        while (avcodec_receive_frame(pContext, pFrame) >= 0) {
            ++nDecoded;
            av_frame_unref(pFrame);
        }
    }
    const double dCpu = _thread_cpu_seconds() - dStart;
    av_packet_free(&pPacket);
    av_frame_free(&pFrame);
    avcodec_free_context(&pContext);
    return dCpu;
}

double _decode_only_cpu_per_frame(const std::vector<CEncodedFrame>& vecFrames, size_t nCount, int iPaceFps,
                                  int nThreads)
{
    std::vector<std::thread> vecThreads;
    std::vector<double> vecCpu(static_cast<size_t>(nThreads), 0);
    std::vector<long long> vecDecoded(static_cast<size_t>(nThreads), 0);
    for (int t = 0; t < nThreads; ++t) {
        vecThreads.emplace_back([&, t] {
            vecCpu[static_cast<size_t>(t)] = _decode_frames(vecFrames, nCount, iPaceFps, vecDecoded[static_cast<size_t>(t)]);
        });
    }
    double dCpu = 0;
    long long nDecoded = 0;
    for (int t = 0; t < nThreads; ++t) {
        vecThreads[static_cast<size_t>(t)].join();
        dCpu += vecCpu[static_cast<size_t>(t)];
        nDecoded += vecDecoded[static_cast<size_t>(t)];
    }
    return nDecoded > 0 ? dCpu / static_cast<double>(nDecoded) : 0;
}

// ---- The cameras' process

bool _write_all(int iFd, const void* p, size_t n)
{
    const char* pc = static_cast<const char*>(p);
    while (n > 0) {
        const ssize_t k = ::write(iFd, pc, n);
        if (k <= 0) {
            return false;
        }
        pc += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

bool _read_all(int iFd, void* p, size_t n)
{
    char* pc = static_cast<char*>(p);
    while (n > 0) {
        const ssize_t k = ::read(iFd, pc, n);
        if (k <= 0) {
            return false;
        }
        pc += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

struct CSent {
    int iStream;
    int iSequence;
    int64_t llNs;
};

// Runs nStreams cameras; reports their ports on iOut, waits for iIn to close, then writes the send
// times (CSent records) to strLog.
[[noreturn]] void _camera_process(const std::vector<CEncodedFrame>& vecFrames, int nStreams, int iOut, int iIn,
                                  const std::string& strLog)
{
    std::vector<std::unique_ptr<CMediaCamera>> vecCameras;
    std::mutex lock;
    std::vector<CSent> vecSent;
    vecSent.reserve(static_cast<size_t>(nStreams) * 2000);
    for (int s = 0; s < nStreams; ++s) {
        auto p = std::make_unique<CMediaCamera>();
        p->SetLiveFrames(vecFrames, 30, true);
        p->SetSendObserver([&lock, &vecSent, s](int iSeq) {
            std::lock_guard<std::mutex> guard(lock);
            vecSent.push_back(CSent{s, iSeq, _now_ns()});
        });
        const uint16_t wPort = p->Port();
        _write_all(iOut, &wPort, sizeof(wPort));
        vecCameras.push_back(std::move(p));
    }
    char c = 0;
    while (::read(iIn, &c, 1) > 0) {
    }
    for (auto& p : vecCameras) {
        p->StopLive();
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        std::ofstream file(strLog, std::ios::binary);
        file.write(reinterpret_cast<const char*>(vecSent.data()),
                   static_cast<std::streamsize>(vecSent.size() * sizeof(CSent)));
    }
    vecCameras.clear();
    std::_Exit(0);
}

// ---- The client

struct CStreamState {
    media::CCountingSurface surface;
    std::atomic<long long> llReceived{0};
    std::mutex lock;
    std::vector<std::pair<int, int64_t>> vecPresented;  // sequence, steady ns
};

void _on_frame(int, const unsigned char*, int, const SDK_FrameInfo* pInfo, void* pUser)
{
    if (pInfo != nullptr && pInfo->stFrame.iFrameType == 0) {
        static_cast<CStreamState*>(pUser)->llReceived.fetch_add(1);
    }
}

double _percentile(std::vector<double> vec, double dP)
{
    if (vec.empty()) {
        return 0;
    }
    std::sort(vec.begin(), vec.end());
    const size_t i = std::min(vec.size() - 1, static_cast<size_t>(dP * static_cast<double>(vec.size() - 1) + 0.5));
    return vec[i];
}

int _run(const std::vector<CEncodedFrame>& vecFrames, int nStreams, const COptions& options, double dRefCpuPerFrame,
         double dPacedRefCpuPerFrame)
{
    int aiToParent[2];
    int aiToChild[2];
    if (::pipe(aiToParent) != 0 || ::pipe(aiToChild) != 0) {
        std::perror("pipe");
        return 1;
    }
    const std::string strLog = "bench_media_sent_" + std::to_string(::getpid()) + ".bin";
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(aiToParent[0]);
        ::close(aiToChild[1]);
        _camera_process(vecFrames, nStreams, aiToParent[1], aiToChild[0], strLog);
    }
    ::close(aiToParent[1]);
    ::close(aiToChild[0]);
    std::vector<uint16_t> vecPorts(static_cast<size_t>(nStreams));
    for (auto& wPort : vecPorts) {
        if (!_read_all(aiToParent[0], &wPort, sizeof(wPort))) {
            std::fprintf(stderr, "the camera process did not start\n");
            return 1;
        }
    }

    std::vector<std::unique_ptr<CStreamState>> vecStates;
    std::vector<int> vecLogins;
    std::vector<std::unique_ptr<media::CCountingSurface::CRegistration>> vecRegs;
    for (int s = 0; s < nStreams; ++s) {
        auto pState = std::make_unique<CStreamState>();
        pState->surface.SetSize(options.iCellWidth, options.iCellHeight);
        CStreamState* p = pState.get();
        pState->surface.SetObserver([p](const media::CVideoPicture& picture) {
            const int64_t llNow = _now_ns();
            std::lock_guard<std::mutex> lock(p->lock);
            p->vecPresented.emplace_back(picture.iSequence, llNow);
        });
        void* hWnd = reinterpret_cast<void*>(static_cast<uintptr_t>(0xB000 + s * 16));
        vecRegs.push_back(std::make_unique<media::CCountingSurface::CRegistration>(&pState->surface, hWnd));
        const int iLogin = SDK_LoginCamera("127.0.0.1", vecPorts[static_cast<size_t>(s)], "admin", "secret", 0, 3000, 0);
        if (iLogin <= 0) {
            std::fprintf(stderr, "login %d failed: %d\n", s, iLogin);
            return 1;
        }
        vecLogins.push_back(iLogin);
        vecStates.push_back(std::move(pState));
    }

    const double dCpu0 = _cpu_seconds();
    const auto t0 = Clock::now();
    for (int s = 0; s < nStreams; ++s) {
        SDK_PlayInfo stInfo{reinterpret_cast<void*>(static_cast<uintptr_t>(0xB000 + s * 16)), 1, 1, options.iCellWidth,
                            options.iCellHeight};
        if (SDK_RealPlay(vecLogins[static_cast<size_t>(s)], &stInfo, 0) <= 0) {
            std::fprintf(stderr, "stream %d did not start\n", s);
            return 1;
        }
        SDK_SetRealDataCallback(vecLogins[static_cast<size_t>(s)], &_on_frame, vecStates[static_cast<size_t>(s)].get());
    }
    std::this_thread::sleep_for(std::chrono::seconds(options.iSeconds));
    for (int iLogin : vecLogins) {
        SDK_StopRealPlay(iLogin, 5000);
    }
    const double dWall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double dCpu = _cpu_seconds() - dCpu0;
    for (int iLogin : vecLogins) {
        SDK_LogoutCamera(iLogin);
    }
    vecRegs.clear();
    ::close(aiToChild[1]);
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    ::close(aiToParent[0]);

    // Send times of the cameras.
    std::vector<CSent> vecSent;
    {
        std::ifstream file(strLog, std::ios::binary | std::ios::ate);
        const auto nBytes = static_cast<size_t>(file.tellg());
        vecSent.resize(nBytes / sizeof(CSent));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(vecSent.data()), static_cast<std::streamsize>(vecSent.size() * sizeof(CSent)));
    }
    std::remove(strLog.c_str());
    std::vector<std::map<int, int64_t>> vecSendTimes(static_cast<size_t>(nStreams));
    for (const CSent& sent : vecSent) {
        if (sent.iStream >= 0 && sent.iStream < nStreams) {
            vecSendTimes[static_cast<size_t>(sent.iStream)][sent.iSequence] = sent.llNs;
        }
    }

    long long llSent = 0;
    long long llReceived = 0;
    long long llPresented = 0;
    std::vector<double> vecLatencyMs;
    for (int s = 0; s < nStreams; ++s) {
        CStreamState& state = *vecStates[static_cast<size_t>(s)];
        llSent += static_cast<long long>(vecSendTimes[static_cast<size_t>(s)].size());
        llReceived += state.llReceived.load();
        std::lock_guard<std::mutex> lock(state.lock);
        llPresented += static_cast<long long>(state.vecPresented.size());
        for (const auto& [iSeq, llNs] : state.vecPresented) {
            auto it = vecSendTimes[static_cast<size_t>(s)].find(iSeq);
            if (it != vecSendTimes[static_cast<size_t>(s)].end()) {
                vecLatencyMs.push_back(static_cast<double>(llNs - it->second) / 1e6);
            }
        }
    }
    const double dCpuPerFrame = llReceived > 0 ? dCpu / static_cast<double>(llReceived) : 0;
    std::printf("\n%d x 1080p30 live -> %dx%d cells, %.1f s\n", nStreams, options.iCellWidth, options.iCellHeight,
                dWall);
    std::printf("  frames sent %lld, received %lld, presented %lld, dropped %lld (%.2f%%)\n", llSent, llReceived,
                llPresented, llSent - llPresented,
                llSent > 0 ? 100.0 * static_cast<double>(llSent - llPresented) / static_cast<double>(llSent) : 0.0);
    std::printf("  client CPU %.2f s = %.1f%% of one core; per frame %.2f ms\n", dCpu, 100.0 * dCpu / dWall,
                dCpuPerFrame * 1e3);
    std::printf("  CPU per frame / decode-only back to back (%.2f ms): %.2fx (target <= 1.30x)\n", dRefCpuPerFrame * 1e3,
                dRefCpuPerFrame > 0 ? dCpuPerFrame / dRefCpuPerFrame : 0.0);
    std::printf("  CPU per frame / decode-only paced, %d thread(s) (%.2f ms): %.2fx\n", nStreams,
                dPacedRefCpuPerFrame * 1e3, dPacedRefCpuPerFrame > 0 ? dCpuPerFrame / dPacedRefCpuPerFrame : 0.0);
    std::printf("  send-to-present latency: median %.1f ms, p99 %.1f ms (%zu frames)\n",
                _percentile(vecLatencyMs, 0.5), _percentile(vecLatencyMs, 0.99), vecLatencyMs.size());
    return 0;
}

COptions _options(int argc, char** argv)
{
    COptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string strKey = argv[i];
        const std::string strValue = argv[i + 1];
        if (strKey == "--streams") {
            options.vecStreams.clear();
            size_t nPos = 0;
            while (nPos < strValue.size()) {
                const size_t nComma = strValue.find(',', nPos);
                options.vecStreams.push_back(std::max(1, std::min(16, std::atoi(strValue.substr(nPos, nComma - nPos).c_str()))));
                nPos = nComma == std::string::npos ? strValue.size() : nComma + 1;
            }
        } else if (strKey == "--seconds") {
            options.iSeconds = std::max(1, std::min(600, std::atoi(strValue.c_str())));
        } else if (strKey == "--cell") {
            std::sscanf(strValue.c_str(), "%dx%d", &options.iCellWidth, &options.iCellHeight);
        } else if (strKey == "--frames") {
            options.nFrames = std::max(30, std::min(3000, std::atoi(strValue.c_str())));
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    const COptions options = _options(argc, argv);
    const std::vector<CEncodedFrame> vecFrames = _clip(options.nFrames);
    size_t nBytes = 0;
    for (const auto& f : vecFrames) {
        nBytes += f.vecData.size();
    }
    std::printf("clip: %zu frames 1920x1080, %.2f Mbit/s at 30 fps\n", vecFrames.size(),
                static_cast<double>(nBytes) * 8.0 * 30.0 / static_cast<double>(vecFrames.size()) / 1e6);
    const double dRef = _decode_only_cpu_per_frame(vecFrames, vecFrames.size() * 2, 0, 1);
    std::printf("decode-only (libavcodec, low delay, 1 thread), back to back: %.2f ms CPU per frame\n", dRef * 1e3);
    PrintLogSetFile("bench_media_decode.log");
    SDK_SetLogParam(2, 1048576, 0);
    int iResult = 0;
    for (int nStreams : options.vecStreams) {
        // The paced reference runs as long as the live run, with as many decoders.
        const double dPaced =
            _decode_only_cpu_per_frame(vecFrames, static_cast<size_t>(options.iSeconds) * 30, 30, nStreams);
        iResult |= _run(vecFrames, nStreams, options, dRef, dPaced);
    }
    SDK_Cleanup();
    return iResult;
}
