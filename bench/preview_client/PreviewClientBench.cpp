// What the whole client costs while it shows four live 1080p30 cameras in the preview grid.
//
// The client runs in this process, offscreen (--display: on the environment's window system), as the
// program builds it (main window, device manager, preview tab), in a working folder of its own whose
// CameraList.dat lists the cameras.
// vantrel-camsim runs the cameras in a child process on loopback addresses and replays the
// benchmark clip (bench/support) on every live stream at 30 fps. Once the cameras are online the
// preview tab is shown and each camera's main stream is opened by a double-click on its row in the
// preview device list; when every cell has painted a picture the run is measured for --seconds:
//
//   - the process's CPU time (getrusage; the cameras are another process) per second of run, as a
//     ratio to decoding the same clip with plain libavcodec, paced like the live streams (one thread
//     per stream, 30 frames a second each), measured in the same run; the back-to-back decode figure
//     is printed beside it;
//   - pictures per second per cell, as the cells' render surfaces count them (presented by the
//     decoders, painted on the user-interface thread), beside the frames each camera sent;
//   - paint events per second of every window that repainted, and the user-interface thread's CPU.
//
// With --shots DIR it takes the documentation's screenshots instead (see README.md).
#include "BenchClip.h"
#include "BenchClock.h"
#include "BenchOptions.h"
#include "ChildProcess.h"
#include "ClientDriver.h"
#include "DecodeReference.h"
#include "PaintCounter.h"
#include "SimControl.h"
#include "WorkFolder.h"

#include "platform/window/app/PlatformInit.h"
#include "skin/ConfigIni.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The benchmark's own complaints; the client's log lines (stderr) go to a file in the working folder.
FILE* g_pErr = stderr;

constexpr double kTargetCpuRatio = 1.5;
constexpr double kTargetFps = 29.0;
constexpr int kStreamFps = 30;
constexpr int kOnlineTimeoutMs = 60000;
constexpr int kOpenTimeoutMs = 15000;
constexpr int kPictureTimeoutMs = 30000;
// The demo's camera models, one of each kind first.
constexpr const char* kShotModels = "QRA,QRW,QRC,QRM,QRP,QRZ";

std::string _base_ip(const SBenchOptions& opt)
{
    if (!opt.strBaseIp.empty())
        return opt.strBaseIp;
    // Away from the demo's and the tests' 127.0.0.2..: a host part from the process id.
    return "127.0.0." + std::to_string(100 + ::getpid() % 120);
}

std::string _or(const std::string& str, const char* pszDefault)
{
    return str.empty() ? std::string(pszDefault) : str;
}

// The cameras: one child process, started before the client.
int _start_cameras(const SBenchOptions& opt, const bench::CWorkFolder& work, const std::string& strBaseIp,
                   const std::string& strClip, bench::CChildProcess& sim, int& iControlPort)
{
    std::vector<std::string> vecArgs = {"--dir", work.CamerasPath(), "--count", std::to_string(opt.nCameras),
                                        "--base-ip", strBaseIp, "--port", std::to_string(opt.iPort),
                                        "--lan-port", "0", "--control", "0", "--log-level", "warn"};
    if (opt.bReplay) {
        vecArgs.insert(vecArgs.end(),
                       {"--models", "QRA", "--replay", strClip, "--replay-fps", std::to_string(kStreamFps)});
    } else {
        vecArgs.insert(vecArgs.end(), {"--models", kShotModels});
    }
    std::string strLine;
    const int iResult =
        sim.Start(_or(opt.strCamsim, VANTREL_CAMSIM_PATH), vecArgs, work.File("camsim.log"), 20000, strLine);
    if (iResult != 0) {
        std::fprintf(g_pErr, "the virtual cameras did not start (%s); see %s\n", strLine.c_str(),
                     work.File("camsim.log").c_str());
        return 1;
    }
    std::printf("%s\n", strLine.c_str());
    iControlPort = bench::ControlPortFromStartLine(strLine);
    return 0;
}

// Frames each camera sent (and dropped at its socket) so far; empty when the cameras do not say.
std::vector<bench::SSimMediaCount> _sent(int iControlPort)
{
    std::string strAnswer;
    if (iControlPort <= 0 || bench::SimQuery(iControlPort, "media all", 3000, strAnswer) != 0)
        return {};
    return bench::ParseMediaAnswer(strAnswer);
}

// The client's surroundings: its working folder as the current directory, its state and its log lines
// there too, the offscreen screen.
void _enter_work_folder(const bench::CWorkFolder& work, bool bOffscreen)
{
    const int iLog = ::open(work.File("client.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (iLog >= 0) {
        if (FILE* p = ::fdopen(::dup(STDERR_FILENO), "w"))
            g_pErr = p;
        ::dup2(iLog, STDERR_FILENO);
        ::close(iLog);
    }
    if (::chdir(work.Path().c_str()) != 0)
        std::fprintf(g_pErr, "cannot enter %s\n", work.Path().c_str());
    ::setenv("XDG_STATE_HOME", work.File("state").c_str(), 1);
    if (bOffscreen) {
        const std::string strPlatform = "offscreen:configfile=" + work.ScreenConfigPath();
        ::setenv("QT_QPA_PLATFORM", strPlatform.c_str(), 1);
    }
    SetConfigIniPath(work.ConfigPath());
}

bool _save(const QImage& img, const std::string& strDir, const char* pszName)
{
    const std::string strPath = strDir + "/" + pszName;
    if (img.isNull() || !img.save(QString::fromStdString(strPath), "PNG")) {
        std::fprintf(g_pErr, "could not save %s\n", strPath.c_str());
        return false;
    }
    std::printf("%s: %dx%d\n", strPath.c_str(), img.width(), img.height());
    return true;
}

// ---- screenshots

// Four different views for the four cells: the first camera keeps following the lecturer, the others
// stop tracking and are steered as a user would with the PTZ buttons.
void _vary_views(CClientDriver& client, int iControlPort)
{
    constexpr int kLeft = 0, kRight = 2, kZoomOut = 9;
    struct SMove {
        int iCell;
        int iCommand;
        int iMs;
    };
    static constexpr SMove kMoves[] = {{1, kZoomOut, 2500}, {2, kLeft, 1800}, {2, kZoomOut, 1200},
                                       {3, kRight, 1200}, {3, kZoomOut, 600}};
    std::string strAnswer;
    for (int iCamera = 2; iCamera <= 4; ++iCamera)
        bench::SimQuery(iControlPort, "set " + std::to_string(iCamera) + " tracking 0", 3000, strAnswer);
    for (const SMove& move : kMoves) {
        if (client.MoveHead(move.iCell, move.iCommand, move.iMs) != 0)
            std::fprintf(g_pErr, "cell %d: the camera did not move\n", move.iCell);
    }
}

int _take_shots(const SBenchOptions& opt, CClientDriver& client, int iControlPort)
{
    QDir().mkpath(QString::fromStdString(opt.strShots));
    const std::string strDir = QDir(QString::fromStdString(opt.strShots)).absolutePath().toStdString();
    if (!client.WaitRows(opt.nCameras, kOnlineTimeoutMs)) {
        std::fprintf(g_pErr, "only %d of %d cameras came online\n", client.RowCount(), opt.nCameras);
        return 1;
    }
    // The device manager's rows show their states on its next refresh.
    CClientDriver::Pump(3000);
    bool bOk = _save(client.GrabMain(), strDir, ("device-manager-" + opt.strLang + ".png").c_str());

    client.ShowTab(2);
    constexpr int nCells = 4;
    if (client.OpenRows(nCells, kOpenTimeoutMs) < nCells || !client.WaitPictures(nCells, kPictureTimeoutMs)) {
        std::fprintf(g_pErr, "the four cells did not all show pictures\n");
        return 1;
    }
    _vary_views(client, iControlPort);
    // Pictures fitted to the cells and the streams past their first key frames.
    CClientDriver::Pump(3000);
    bOk &= _save(client.GrabMain(), strDir, "preview-4-live.png");

    client.MaximiseRow(0);
    CClientDriver::Pump(2000);
    bOk &= _save(client.GrabMain(), strDir, "preview-maximised.png");
    client.RestoreGrid();
    CClientDriver::Pump(1000);

    // The second camera's wide view of the room over the whole screen.
    client.FocusRow(1);
    if (!client.FullScreen(kPictureTimeoutMs)) {
        std::fprintf(g_pErr, "the full-screen window showed no picture\n");
        return 1;
    }
    CClientDriver::Pump(2000);
    bOk &= _save(client.GrabFullScreen(), strDir, "preview-fullscreen.png");
    client.LeaveFullScreen();
    CClientDriver::Pump(500);
    return bOk ? 0 : 1;
}

// ---- measuring

struct SRun {
    double dWall = 0;
    double dCpu = 0;
    double dUiCpu = 0;   // the user-interface thread's part
    std::vector<CClientDriver::SCellCount> vecCells;
    std::vector<bench::SSimMediaCount> vecSent;   // per camera, during the run; empty when unknown
    std::multimap<long long, std::string, std::greater<>> mapPaints;   // most painted windows
};

int _measure(const SBenchOptions& opt, CClientDriver& client, int iControlPort, SRun& run)
{
    const int nCells = opt.nCameras;
    if (!client.WaitRows(nCells, kOnlineTimeoutMs)) {
        std::fprintf(g_pErr, "only %d of %d cameras came online\n", client.RowCount(), nCells);
        return 1;
    }
    client.ShowTab(2);
    const int nOpen = client.OpenRows(nCells, kOpenTimeoutMs);
    if (nOpen < nCells || !client.WaitPictures(nCells, kPictureTimeoutMs)) {
        std::fprintf(g_pErr, "%d of %d cells opened, not all of them show pictures\n", nOpen, nCells);
        return 1;
    }
    CPaintCounter paints;
    const std::vector<bench::SSimMediaCount> vecSent0 = _sent(iControlPort);
    const std::vector<CClientDriver::SCellCount> vecStart = client.CellCounts(nCells);
    const std::map<std::string, long long> mapPaints0 = paints.Counts();
    const double dCpu0 = bench::ProcessCpuSeconds();
    const double dUiCpu0 = bench::ThreadCpuSeconds();
    const int64_t llT0 = bench::NowNs();
    CClientDriver::Pump(opt.iSeconds * 1000);
    run.dUiCpu = bench::ThreadCpuSeconds() - dUiCpu0;
    run.dCpu = bench::ProcessCpuSeconds() - dCpu0;
    run.dWall = static_cast<double>(bench::NowNs() - llT0) / 1e9;
    run.vecCells = client.CellCounts(nCells);
    run.mapPaints = PaintDifference(mapPaints0, paints.Counts(), 6);
    run.vecSent = _sent(iControlPort);
    if (run.vecSent.size() == vecSent0.size()) {
        for (size_t i = 0; i < run.vecSent.size(); ++i) {
            run.vecSent[i].ullReplayed -= vecSent0[i].ullReplayed;
            run.vecSent[i].ullDropped -= vecSent0[i].ullDropped;
        }
    } else {
        run.vecSent.clear();
    }
    for (size_t i = 0; i < run.vecCells.size(); ++i) {
        run.vecCells[i].llPresented -= vecStart[i].llPresented;
        run.vecCells[i].llPainted -= vecStart[i].llPainted;
    }
    return 0;
}

int _report(const SRun& run, const bench::CDecodeReference& backToBack,
            const bench::CDecodeReference& paced)
{
    const int nCells = static_cast<int>(run.vecCells.size());
    const double dCpuPerSecond = run.dWall > 0 ? run.dCpu / run.dWall : 0;
    // Decode-only CPU per second for as many 30 fps streams as there are cells.
    const double dPacedPerSecond = paced.dCpuPerFrame * kStreamFps * nCells;
    const double dBackPerSecond = backToBack.dCpuPerFrame * kStreamFps * nCells;
    const double dRatio = dPacedPerSecond > 0 ? dCpuPerSecond / dPacedPerSecond : 0;
    std::printf("\n%d cells, %.1f s measured\n", nCells, run.dWall);
    double dMinFps = 1e9;
    for (int i = 0; i < nCells; ++i) {
        const auto& c = run.vecCells[static_cast<size_t>(i)];
        const double dPresented = static_cast<double>(c.llPresented) / run.dWall;
        const double dPainted = static_cast<double>(c.llPainted) / run.dWall;
        dMinFps = std::min(dMinFps, std::min(dPresented, dPainted));
        std::printf("  cell %d: presented %.1f fps, painted %.1f fps\n", i, dPresented, dPainted);
    }
    for (size_t i = 0; i < run.vecSent.size(); ++i) {
        std::printf("  camera %zu: sent %.1f fps, dropped %llu at its socket\n", i + 1,
                    static_cast<double>(run.vecSent[i].ullReplayed) / run.dWall, run.vecSent[i].ullDropped);
    }
    std::printf("  paint events per second:");
    for (const auto& [llCount, strWhat] : run.mapPaints)
        std::printf(" %s %.1f;", strWhat.c_str(), static_cast<double>(llCount) / run.dWall);
    std::printf("\n");
    std::printf("  client CPU %.2f s = %.2f CPU s per s (%.0f%% of one core), user-interface thread %.3f CPU s per s\n",
                run.dCpu, dCpuPerSecond, 100.0 * dCpuPerSecond, run.dUiCpu / run.dWall);
    std::printf("  decode-only, paced, %d threads x %d fps: %.2f ms per frame = %.2f CPU s per s\n", nCells,
                kStreamFps, paced.dCpuPerFrame * 1e3, dPacedPerSecond);
    std::printf("  decode-only, back to back, 1 thread: %.2f ms per frame = %.2f CPU s per s for %d streams\n",
                backToBack.dCpuPerFrame * 1e3, dBackPerSecond, nCells);
    std::printf("  CPU / decode-only paced: %.2fx (target <= %.1fx)  %s\n", dRatio, kTargetCpuRatio,
                dRatio <= kTargetCpuRatio ? "met" : "MISSED");
    std::printf("  CPU / decode-only back to back: %.2fx\n", dBackPerSecond > 0 ? dCpuPerSecond / dBackPerSecond : 0.0);
    std::printf("  slowest cell: %.1f fps (target >= %.0f)  %s\n", dMinFps, kTargetFps,
                dMinFps >= kTargetFps ? "met" : "MISSED");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    SBenchOptions opt;
    std::string strError;
    const int iParse = ParseBenchOptions(argc, argv, opt, strError);
    if (iParse != 0) {
        if (iParse == 1)
            std::fprintf(g_pErr, "%s\n", strError.c_str());
        std::fprintf(iParse == 1 ? stderr : stdout, "%s", BenchUsage());
        return iParse == 1 ? 1 : 0;
    }
    const bool bShots = !opt.strShots.empty();
    if (bShots)
        opt.strShots = QDir(QString::fromStdString(opt.strShots)).absolutePath().toStdString();

    std::vector<mediatest::CEncodedFrame> vecClip;
    if (opt.bReplay) {
        vecClip = bench::LoadOrMakeClip(opt.nFrames);
        if (vecClip.empty()) {
            std::fprintf(g_pErr, "no clip\n");
            return 1;
        }
        std::printf("clip: %zu frames %dx%d, %.2f Mbit/s at %d fps\n", vecClip.size(), bench::kClipWidth,
                    bench::kClipHeight, bench::ClipMbps(vecClip), bench::kClipFps);
    }

    bench::CWorkFolder work;
    const std::string strBaseIp = _base_ip(opt);
    const std::string strClip = work.Make(opt.strWorkParent) == 0 ? work.File("clip.h264") : std::string();
    if (strClip.empty() || work.LinkSkin(_or(opt.strSkinDir, VANTREL_SKIN_ART_DIR "/img3")) != 0 ||
        work.WriteConfig(opt.strLang) != 0 || work.WriteScreenConfig(opt.iScreenWidth, opt.iScreenHeight) != 0 ||
        work.WriteCameraList(_or(opt.strCamlist, VANTREL_CAMLIST_PATH), strBaseIp, opt.nCameras, opt.iPort) != 0 ||
        (opt.bReplay && !bench::WriteAnnexB(strClip, vecClip))) {
        std::fprintf(g_pErr, "could not set up the working folder %s\n", work.Path().c_str());
        return 1;
    }
    if (opt.bKeep) {
        work.Keep();
        std::printf("working folder: %s\n", work.Path().c_str());
    }

    bench::CChildProcess sim;
    int iControlPort = 0;
    if (_start_cameras(opt, work, strBaseIp, strClip, sim, iControlPort) != 0)
        return 1;
    _enter_work_folder(work, !opt.bDisplay);

    int iResult = 0;
    SRun run;
    {
        int argcQt = 1;
        auto pApp = PlatformInit(argcQt, argv);
        CClientDriver client;
        if (client.Start() != 0) {
            std::fprintf(g_pErr, "the main window could not be made\n");
            iResult = 1;
        } else {
            iResult = bShots ? _take_shots(opt, client, iControlPort) : _measure(opt, client, iControlPort, run);
        }
        client.Close();
    }
    sim.Stop();
    if (iResult != 0 || bShots)
        return iResult;

    // The references, on a machine as quiet as during the run (client and cameras gone).
    const bench::CDecodeReference backToBack = bench::DecodeOnly(vecClip, vecClip.size() * 2, 0, 1);
    const bench::CDecodeReference paced =
        bench::DecodeOnly(vecClip, static_cast<size_t>(opt.iSeconds) * kStreamFps, kStreamFps, opt.nCameras);
    return _report(run, backToBack, paced);
}
