// What one encoded live stream costs the virtual camera, in CPU seconds per second of stream, with
// drawing the scene apart from encoding it (x264 ultrafast, zerolatency, one thread per stream):
//
//   1. in-process: draw and encode frames back to back on this thread (thread CPU clock);
//   2. live: one camera streams to a wire client over loopback for the same time; the camera's media
//      thread counts its own CPU for drawing and for scaling/captions/encoding, and the whole process
//      (I/O threads and the reading client included) is measured with getrusage.
//
//   bench_sim_encode [--seconds S] [--size WxH] [--fps F] [--kbps K]
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "WireTestClient.h"
#include "media/Scene.h"
#include "media/VideoEncoder.h"
#include "model/StreamCaps.h"
#include "server/Log.h"
#include "server/SimHost.h"
#include "wire/Messages.h"

namespace {

using Clock = std::chrono::steady_clock;

struct COptions {
    double dSeconds = 10;
    int iWidth = 1920;
    int iHeight = 1080;
    int iFps = 30;
    int iKbps = 4096;
};

// Only this thread's CPU, so the drawing and encoding timed around it exclude every other thread.
double _thread_cpu()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// User plus system time of every thread of the process; the microsecond parts are summed, then
// scaled.
double _process_cpu()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

// Returns the first code in 1..16 whose FrameRateFps equals iFps, or 14 when none does.
int32_t _fps_code(int iFps)
{
    for (int32_t i = 1; i <= 16; ++i) {
        if (camsim::FrameRateFps(i) == iFps) {
            return i;
        }
    }
    return 14;
}

// Only an exact match among codes 0..4 counts; -1 makes _live skip.
int32_t _resolution(int w, int h)
{
    for (int32_t i = 0; i <= 4; ++i) {
        int rw = 0, rh = 0;
        if (camsim::ResolutionSize(i, rw, rh) && rw == w && rh == h) {
            return i;
        }
    }
    return -1;
}

int _in_process(const COptions& opt)
{
    camsim::WarmUpScene();
    camsim::CVideoParams params;
    params.iWidth = opt.iWidth;
    params.iHeight = opt.iHeight;
    params.iFps = opt.iFps;
    params.iKbps = opt.iKbps;
    // A key frame every iFps frames, one a second, as _live asks of the camera.
    params.iKeyInterval = opt.iFps;
    camsim::CVideoEncoder enc;
    std::string strError;
    if (enc.Open(params, strError) != 0) {
        std::fprintf(stderr, "encoder: %s\n", strError.c_str());
        return 1;
    }
    camsim::CPicture pic(opt.iWidth, opt.iHeight);
    camsim::CSceneText text;
    text.strName = "Room 101";
    // E.g. 10 s at 30 fps gives 300 measured frames; a fractional product is truncated.
    const int iFrames = static_cast<int>(opt.dSeconds * opt.iFps);
    const double dT0 = 1714644000;  // a school morning
    double dRender = 0, dEncode = 0;
    size_t nBytes = 0;
    camsim::CEncodedFrame frame;
    // Frames -10..-1 are drawn and encoded but not added, so the first frames' costs stay out of
    // the figures.
    for (int i = -10; i < iFrames; ++i) {  // ten frames of warm-up
        const double dTime = dT0 + double(i) / opt.iFps;
        const double c0 = _thread_cpu();
        camsim::RenderScene(pic, camsim::TrackingView(dTime), dTime, text);
        camsim::DrawCaptions(pic, dTime, text);
        const double c1 = _thread_cpu();
        enc.Encode(pic, false, frame);
        const double c2 = _thread_cpu();
        if (i >= 0) {
            dRender += c1 - c0;
            dEncode += c2 - c1;
            nBytes += frame.vecData.size();
        }
    }
    // Stream time comes from the frame count, not the wall clock: 300 frames at 30 fps is 10 s,
    // and kbit/s is bytes × 8 / 1000 over it.
    const double dStream = double(iFrames) / opt.iFps;
    std::printf("in-process %dx%d@%d, %d frames:\n", opt.iWidth, opt.iHeight, opt.iFps, iFrames);
    std::printf("  draw    %6.3f CPU-s per stream-s  (%5.2f ms/frame)\n", dRender / dStream, 1000 * dRender / iFrames);
    std::printf("  encode  %6.3f CPU-s per stream-s  (%5.2f ms/frame), %.0f kbit/s out\n", dEncode / dStream,
                1000 * dEncode / iFrames, double(nBytes) * 8 / 1000 / dStream);
    std::printf("  total   %6.3f CPU-s per stream-s  (encode / draw = %.2f)\n", (dRender + dEncode) / dStream,
                dRender > 0 ? dEncode / dRender : 0.0);
    return 0;
}

int _live(const COptions& opt)
{
    const int32_t iResolution = _resolution(opt.iWidth, opt.iHeight);
    if (iResolution < 0) {
        std::printf("live: %dx%d is no stream resolution, skipped\n", opt.iWidth, opt.iHeight);
        return 0;
    }
    camsim::CHostOptions hopt;
    hopt.iLogLevel = camsim::LOG_WARN;
    // The process id in the folder and the address keeps runs apart; the third byte is 1..250.
    hopt.strDir = "/tmp/vantrel-bench-sim-encode-" + std::to_string(::getpid());
    hopt.strBaseIp = "127.213." + std::to_string(1 + ::getpid() % 250) + ".2";
    hopt.uPort = 0;
    hopt.uLanPort = 0;
    hopt.uIdleMs = 600000;
    camsim::CSimHost host(hopt);
    if (host.Start() != 0) {
        std::fprintf(stderr, "live: the camera did not start\n");
        return 1;
    }
    auto cam = host.Camera(1);
    simtest::CWireClient c;
    const camsim::CCameraStatus st = cam->Status();
    int iResult = 1;
    // A failed connect or login leaves iResult 1, and the host is still stopped below.
    if (c.Connect(st.strIp, st.uPort) && c.Login("admin", "admin", 0) == 0) {
        StreamConfigRequest req{};
        req.iOperation = WIRE_OP_READ;
        StreamSettings ss{};
        // The current settings are read first, so writing them back changes only resolution, frame
        // rate, bitrate and key interval.
        c.Call(wire::MSG_CONFIG_STREAM, req, ss);
        ss.iResolution = iResolution;
        ss.iFrameRate = _fps_code(opt.iFps);
        ss.iMaxBitrate = opt.iKbps;
        ss.iKeyInterval = opt.iFps;
        req.iOperation = WIRE_OP_WRITE;
        req.stSettings = ss;
        StreamSettings applied{};
        std::vector<uint8_t> vecStart;
        wire::EncodeI32(0, vecStart);
        if (c.Call(wire::MSG_CONFIG_STREAM, req, applied) == 0 && c.Request(wire::MSG_LIVE_START, vecStart) == 0) {
            // Warm up for a second, then measure.
            wire::CFrame frame;
            const auto tWarm = Clock::now() + std::chrono::seconds(1);
            // Drains frames for a second with an empty body; it stops early if WaitPush fails.
            while (Clock::now() < tWarm && c.WaitPush(wire::MSG_LIVE_VIDEO_FRAME, frame)) {
            }
            // Counters are taken after the warm-up, so every difference covers only the measured
            // span.
            const camsim::CMediaStats s0 = cam->MediaStats();
            const double dCpu0 = _process_cpu();
            const auto t0 = Clock::now();
            size_t nFrames = 0, nBytes = 0;
            // Ends after dSeconds or when WaitPush fails; dWall is taken afterwards, so rates use
            // the real span.
            while (std::chrono::duration<double>(Clock::now() - t0).count() < opt.dSeconds &&
                   c.WaitPush(wire::MSG_LIVE_VIDEO_FRAME, frame)) {
                ++nFrames;
                nBytes += frame.vecPayload.size();
            }
            const double dWall = std::chrono::duration<double>(Clock::now() - t0).count();
            const double dCpu = _process_cpu() - dCpu0;
            const camsim::CMediaStats s1 = cam->MediaStats();
            // The camera media thread's own counters; the process figure also holds this reading
            // thread.
            const double dRender = s1.dRenderCpu - s0.dRenderCpu;
            const double dEncode = s1.dEncodeCpu - s0.dEncodeCpu;
            std::printf("live stream %dx%d@%d to a wire client, %.1f s:\n", applied.iResolution == 3 ? 1920 : opt.iWidth,
                        opt.iHeight, opt.iFps, dWall);
            std::printf("  frames  %zu received (%.1f fps), %llu drawn, %llu encoded, %.0f kbit/s\n", nFrames,
                        double(nFrames) / dWall, static_cast<unsigned long long>(s1.uRenders - s0.uRenders),
                        static_cast<unsigned long long>(s1.auEncoded[0] - s0.auEncoded[0]),
                        double(nBytes) * 8 / 1000 / dWall);
            std::printf("  draw    %6.3f CPU-s per stream-s\n", dRender / dWall);
            std::printf("  encode  %6.3f CPU-s per stream-s  (scaling, captions, x264)\n", dEncode / dWall);
            std::printf("  process %6.3f CPU-s per stream-s  (media thread, I/O threads, the reading client)\n",
                        dCpu / dWall);
            iResult = 0;
        }
    }
    if (iResult != 0) {
        std::fprintf(stderr, "live: the stream did not start\n");
    }
    c.Close();
    host.Stop();
    std::error_code ec;
    // The error_code overload does not throw if removal fails.
    std::filesystem::remove_all(hopt.strDir, ec);
    return iResult;
}

}  // namespace

int main(int argc, char** argv)
{
    COptions opt;
    // Options come in pairs; a last option with no value is ignored, and an unknown one prints the
    // usage and returns 2.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) {
            opt.dSeconds = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--size") == 0) {
            // A malformed size leaves the fields wholly or partly unchanged; the range check below
            // catches bad results.
            std::sscanf(argv[i + 1], "%dx%d", &opt.iWidth, &opt.iHeight);
        } else if (std::strcmp(argv[i], "--fps") == 0) {
            opt.iFps = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--kbps") == 0) {
            opt.iKbps = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr, "usage: bench_sim_encode [--seconds S] [--size WxH] [--fps F] [--kbps K]\n");
            return 2;
        }
    }
    // Out-of-range values end with 2, the same as bad usage.
    if (opt.dSeconds <= 0 || opt.iWidth < 16 || opt.iHeight < 16 || opt.iWidth > 3840 || opt.iHeight > 2160 ||
        opt.iFps < 1 || opt.iFps > 60 || opt.iKbps < 16) {
        std::fprintf(stderr, "bench_sim_encode: bad option value\n");
        return 2;
    }
    // The live run happens only after the in-process run succeeds; a skipped live run still
    // returns 0.
    if (_in_process(opt) != 0) {
        return 1;
    }
    return _live(opt);
}
