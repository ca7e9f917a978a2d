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
// The benchmark clip (bench/support: 1920x1080, 30 fps, a key frame a second, 4 Mbit/s, made once
// beside the executable) is replayed by fake cameras in a child process, so the CPU time measured here (getrusage of this process) is the client's alone. Prints per run:
// CPU per frame and its ratio to decode-only, frames sent / received by the callback / presented,
// frames dropped, and the send-to-present latency (median, p99; CLOCK_MONOTONIC across the two
// processes).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchClip.h"
#include "BenchClock.h"
#include "DecodeReference.h"
#include "MediaCamera.h"
#include "MediaSupport.h"
#include "VADevEviRAV.h"
#include "ZOVezovAza.h"
#include "media/CountingSurface.h"

using namespace mediatest;

namespace {

using Clock = std::chrono::steady_clock;

// The defaults. _options clamps whatever the command line gives, except the cell size.
struct COptions {
    std::vector<int> vecStreams = {1, 4};
    int iSeconds = 10;
    int iCellWidth = 960;
    int iCellHeight = 540;
    int nFrames = 300;
};

// ---- The cameras' process

bool _write_all(int iFd, const void* p, size_t n)
{
    // Repeats writes until all n bytes are out. An error or a zero-byte write returns false, and
    // part of the data may already have been sent.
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

// read returning 0 means the other end closed, so a camera process that exits before reporting all
// its ports makes this return false.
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

// Written to the log as raw bytes by the child and read back the same way by the parent. Both come
// from the same forked program, so their layouts match.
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
    // Space reserved for 2000 send records per stream.
    vecSent.reserve(static_cast<size_t>(nStreams) * 2000);
    for (int s = 0; s < nStreams; ++s) {
        auto p = std::make_unique<CMediaCamera>();
        p->SetLiveFrames(vecFrames, 30, true);
        // Called from the cameras' sending threads, hence the lock. The stream index s is captured
        // by value, so each record names its camera.
        p->SetSendObserver([&lock, &vecSent, s](int iSeq) {
            std::lock_guard<std::mutex> guard(lock);
            vecSent.push_back(CSent{s, iSeq, bench::NowNs()});
        });
        // Raw uint16 in host byte order. The parent reads the ports in the same stream order,
        // which pairs each login with its camera.
        const uint16_t wPort = p->Port();
        _write_all(iOut, &wPort, sizeof(wPort));
        vecCameras.push_back(std::move(p));
    }
    char c = 0;
    // Blocks until the parent closes its write end (read returns 0) or the read fails. This is the
    // parent's only signal to stop.
    while (::read(iIn, &c, 1) > 0) {
    }
    for (auto& p : vecCameras) {
        // Sending stops before the log is written.
        p->StopLive();
    }
    {
        // The lock is held during the write, so no observer call can append while the vector is
        // being written.
        std::lock_guard<std::mutex> guard(lock);
        std::ofstream file(strLog, std::ios::binary);
        file.write(reinterpret_cast<const char*>(vecSent.data()),
                   static_cast<std::streamsize>(vecSent.size() * sizeof(CSent)));
    }
    vecCameras.clear();
    // _Exit leaves without running atexit handlers or flushing stdio buffers inherited from the
    // parent.
    std::_Exit(0);
}

// ---- The client

struct CStreamState {
    // One per stream. llReceived is atomic because the frame callback increments it from the
    // library's thread. vecPresented is guarded by lock because the surface observer appends to it
    // while the totals are read after the run.
    media::CCountingSurface surface;
    std::atomic<long long> llReceived{0};
    std::mutex lock;
    std::vector<std::pair<int, int64_t>> vecPresented;  // sequence, steady ns
};

// pUser is the stream's CStreamState given at registration. Only frames with iFrameType 0 are
// counted as received.
void _on_frame(int, const unsigned char*, int, const SDK_FrameInfo* pInfo, void* pUser)
{
    if (pInfo != nullptr && pInfo->stFrame.iFrameType == 0) {
        static_cast<CStreamState*>(pUser)->llReceived.fetch_add(1);
    }
}

int _run(const std::vector<CEncodedFrame>& vecFrames, int nStreams, const COptions& options, double dRefCpuPerFrame,
         double dPacedRefCpuPerFrame)
{
    // Two pipes. aiToParent carries the ports from child to parent, and closing aiToChild tells
    // the child to finish.
    int aiToParent[2];
    int aiToChild[2];
    if (::pipe(aiToParent) != 0 || ::pipe(aiToChild) != 0) {
        std::perror("pipe");
        return 1;
    }
    // The file name carries the parent's pid, so separate runs do not share a log.
    const std::string strLog = "bench_media_sent_" + std::to_string(::getpid()) + ".bin";
    // Flushing before fork keeps pending stdout text from being copied into the child's buffer.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    // The child closes the ends it does not use. If it kept the write end of aiToChild open, its
    // own read loop would never see the end of file.
    if (pid == 0) {
        ::close(aiToParent[0]);
        ::close(aiToChild[1]);
        _camera_process(vecFrames, nStreams, aiToParent[1], aiToChild[0], strLog);
    }
    ::close(aiToParent[1]);
    ::close(aiToChild[0]);
    std::vector<uint16_t> vecPorts(static_cast<size_t>(nStreams));
    for (auto& wPort : vecPorts) {
        // Fails if the camera process exits or closes its pipe before reporting every port.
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
            const int64_t llNow = bench::NowNs();
            std::lock_guard<std::mutex> lock(p->lock);
            p->vecPresented.emplace_back(picture.iSequence, llNow);
        });
        // A made-up handle, distinct for each stream (0xB000 + 16·s, e.g. 0xB020 for stream 2).
        // The same value goes into SDK_PlayInfo below, which ties each stream to its counting
        // surface.
        void* hWnd = reinterpret_cast<void*>(static_cast<uintptr_t>(0xB000 + s * 16));
        vecRegs.push_back(std::make_unique<media::CCountingSurface::CRegistration>(&pState->surface, hWnd));
        const int iLogin = SDK_LoginCamera("127.0.0.1", vecPorts[static_cast<size_t>(s)], "admin", "secret", 0, 3000, 0);
        // Any non-positive login result aborts the run.
        if (iLogin <= 0) {
            std::fprintf(stderr, "login %d failed: %d\n", s, iLogin);
            return 1;
        }
        vecLogins.push_back(iLogin);
        vecStates.push_back(std::move(pState));
    }

    // CPU and wall time start after every login, so login cost is not charged to the frames.
    const double dCpu0 = bench::ProcessCpuSeconds();
    const auto t0 = Clock::now();
    for (int s = 0; s < nStreams; ++s) {
        SDK_PlayInfo stInfo{reinterpret_cast<void*>(static_cast<uintptr_t>(0xB000 + s * 16)), 1, 1, options.iCellWidth,
                            options.iCellHeight};
        if (SDK_RealPlay(vecLogins[static_cast<size_t>(s)], &stInfo, 0) <= 0) {
            std::fprintf(stderr, "stream %d did not start\n", s);
            return 1;
        }
        // The callback is set after RealPlay returns, so frames that arrive before that may go
        // uncounted in llReceived.
        SDK_SetRealDataCallback(vecLogins[static_cast<size_t>(s)], &_on_frame, vecStates[static_cast<size_t>(s)].get());
    }
    std::this_thread::sleep_for(std::chrono::seconds(options.iSeconds));
    for (int iLogin : vecLogins) {
        SDK_StopRealPlay(iLogin, 5000);
    }
    // The wall time includes stopping the streams. Logout comes after the CPU reading and is not
    // counted.
    const double dWall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double dCpu = bench::ProcessCpuSeconds() - dCpu0;
    for (int iLogin : vecLogins) {
        SDK_LogoutCamera(iLogin);
    }
    vecRegs.clear();
    ::close(aiToChild[1]);
    // Waiting for the child ensures it has seen the closed pipe and finished writing the log
    // before it is read.
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    ::close(aiToParent[0]);

    // Send times of the cameras.
    std::vector<CSent> vecSent;
    {
        // Opened at the end, so tellg gives the file size. The division drops any trailing partial
        // record.
        std::ifstream file(strLog, std::ios::binary | std::ios::ate);
        const auto nBytes = static_cast<size_t>(file.tellg());
        vecSent.resize(nBytes / sizeof(CSent));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(vecSent.data()), static_cast<std::streamsize>(vecSent.size() * sizeof(CSent)));
    }
    std::remove(strLog.c_str());
    // Per stream, sequence number mapped to send time. A repeated sequence keeps the later time,
    // and records with a stream index out of range are ignored.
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
        // Latency is counted only for presented frames whose sequence has a send time. Both sides
        // use bench::NowNs, so the times share one clock.
        for (const auto& [iSeq, llNs] : state.vecPresented) {
            auto it = vecSendTimes[static_cast<size_t>(s)].find(iSeq);
            if (it != vecSendTimes[static_cast<size_t>(s)].end()) {
                vecLatencyMs.push_back(static_cast<double>(llNs - it->second) / 1e6);
            }
        }
    }
    // CPU per received frame, e.g. 2.0 s over 1200 frames gives 1.67 ms. It is 0 when nothing
    // arrived.
    const double dCpuPerFrame = llReceived > 0 ? dCpu / static_cast<double>(llReceived) : 0;
    std::printf("\n%d x 1080p30 live -> %dx%d cells, %.1f s\n", nStreams, options.iCellWidth, options.iCellHeight,
                dWall);
    // Dropped means sent minus presented, e.g. 1200 sent and 1188 presented gives 12, or 1.00%.
    std::printf("  frames sent %lld, received %lld, presented %lld, dropped %lld (%.2f%%)\n", llSent, llReceived,
                llPresented, llSent - llPresented,
                llSent > 0 ? 100.0 * static_cast<double>(llSent - llPresented) / static_cast<double>(llSent) : 0.0);
    // Share of one core, e.g. 5 s of CPU over 10 s of wall time prints 50%.
    std::printf("  client CPU %.2f s = %.1f%% of one core; per frame %.2f ms\n", dCpu, 100.0 * dCpu / dWall,
                dCpuPerFrame * 1e3);
    // A zero reference prints a ratio of 0 instead of dividing by zero.
    std::printf("  CPU per frame / decode-only back to back (%.2f ms): %.2fx (target <= 1.30x)\n", dRefCpuPerFrame * 1e3,
                dRefCpuPerFrame > 0 ? dCpuPerFrame / dRefCpuPerFrame : 0.0);
    std::printf("  CPU per frame / decode-only paced, %d thread(s) (%.2f ms): %.2fx\n", nStreams,
                dPacedRefCpuPerFrame * 1e3, dPacedRefCpuPerFrame > 0 ? dCpuPerFrame / dPacedRefCpuPerFrame : 0.0);
    std::printf("  send-to-present latency: median %.1f ms, p99 %.1f ms (%zu frames)\n",
                bench::Percentile(vecLatencyMs, 0.5), bench::Percentile(vecLatencyMs, 0.99), vecLatencyMs.size());
    return 0;
}

// Reads key and value pairs. A key without a following value, and any unknown key, are ignored.
// atoi turns a non-number into 0, which is then clamped up to the minimum.
COptions _options(int argc, char** argv)
{
    COptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string strKey = argv[i];
        const std::string strValue = argv[i + 1];
        if (strKey == "--streams") {
            options.vecStreams.clear();
            size_t nPos = 0;
            // Each comma-separated count is clamped to 1..16, e.g. "1,4,32" gives {1, 4, 16}. An
            // empty value leaves no stream counts, so no live run happens.
            while (nPos < strValue.size()) {
                const size_t nComma = strValue.find(',', nPos);
                options.vecStreams.push_back(std::max(1, std::min(16, std::atoi(strValue.substr(nPos, nComma - nPos).c_str()))));
                // With no further comma, the substring runs to the end and the loop ends.
                nPos = nComma == std::string::npos ? strValue.size() : nComma + 1;
            }
        } else if (strKey == "--seconds") {
            options.iSeconds = std::max(1, std::min(600, std::atoi(strValue.c_str())));
        } else if (strKey == "--cell") {
            // Not range-checked. A field that fails to parse keeps its earlier value.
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
    const std::vector<CEncodedFrame> vecFrames = bench::LoadOrMakeClip(options.nFrames);
    if (vecFrames.empty()) {
        std::fprintf(stderr, "no clip\n");
        return 1;
    }
    std::printf("clip: %zu frames 1920x1080, %.2f Mbit/s at 30 fps\n", vecFrames.size(), bench::ClipMbps(vecFrames));
    // The back-to-back reference decodes twice the clip's frame count, unpaced on one thread.
    const double dRef = bench::DecodeOnly(vecFrames, vecFrames.size() * 2, 0, 1).dCpuPerFrame;
    std::printf("decode-only (libavcodec, low delay, 1 thread), back to back: %.2f ms CPU per frame\n", dRef * 1e3);
    PrintLogSetFile("bench_media_decode.log");
    SDK_SetLogParam(2, 1048576, 0);
    int iResult = 0;
    for (int nStreams : options.vecStreams) {
        // The paced reference runs as long as the live run, with as many decoders.
        const double dPaced =
            bench::DecodeOnly(vecFrames, static_cast<size_t>(options.iSeconds) * 30, 30, nStreams).dCpuPerFrame;
        // Results are ORed, so any failed run makes the exit status 1 while the remaining counts
        // still run.
        iResult |= _run(vecFrames, nStreams, options, dRef, dPaced);
    }
    SDK_Cleanup();
    return iResult;
}
