/*
 * Measures part (a). In a fresh working folder one simulator process hosts every camera, the
 * camera list is written, and optionally each camera is logged in once through the library as a
 * reference. Then the main window is made and the event loop is pumped while a loop probe watches
 * for stalls. Meanwhile it records when the list loaded, when every camera was checked, and when
 * the first, half and all rows showed connected. When a picture is requested and every row
 * connected, one camera is taken offline and the window is grabbed.
 */
#include "ConnectRun.h"

#include "ChildProcess.h"
#include "SimControl.h"
#include "LoopProbe.h"

#include "app/KestroDlg.h"
#include "camera/ICameraLib.h"
#include "platform/window/MessageQueue.h"
#include "registry/DialogDeviceManager.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace devbench {

namespace {

constexpr int kCameraPort = 3478;
constexpr int kLoginTimeoutMs = 3000;

double _ms(int64_t iFromNs, int64_t iToNs) { return static_cast<double>(iToNs - iFromNs) / 1e6; }

// Every camera logged in through the library, one after another, then all logged out again.
void _bare_logins(const SConnectOptions& opt, SConnectResult& result)
{
    // The reference uses the same library and the account written to the camera list. Every login,
    // failed ones included, adds its time to the median, and logouts happen only after the total
    // is taken.
    ICameraLib* pLib = GetCameraLib();
    pLib->SDK_Init(nullptr, nullptr);
    std::vector<int> vecIds;
    std::vector<double> vecMs;
    const int64_t iStart = NowNs();
    for (int i = 0; i < opt.m_nCameras; ++i) {
        const std::string strIp = bench::Ipv4After(opt.m_strBaseIp, i);
        const int64_t t0 = NowNs();
        const int lId = pLib->SDK_LoginCamera(strIp.c_str(), kCameraPort, "admin", "admin", 0, kLoginTimeoutMs, 0);
        vecMs.push_back(_ms(t0, NowNs()));
        if (lId > 0)
            vecIds.push_back(lId);
        else
            ++result.m_nRefFailed;
    }
    result.m_dRefTotalMs = _ms(iStart, NowNs());
    result.m_dRefMedianMs = Percentile(vecMs, 0.5);
    for (int lId : vecIds)
        pLib->SDK_LogoutCamera(lId);
}

// Runs the event loop until fnDone or the time-out; false at the time-out.
bool _run_until(const std::function<bool()>& fnDone, int iTimeoutMs)
{
    return WaitPumping(fnDone, 10, iTimeoutMs);
}

int _row_of_ip(CDialogDeviceManager& page, const std::string& strIp)
{
    CSkinListCtrl& list = page.GetManagedList();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (list.GetItemText(i, MGR_COL_IP).toStdString() == strIp)
            return i;
    }
    return -1;
}

// One camera goes offline; the picture is taken once its row shows the broken connection and the
// counts (a 1 s timer) have followed, well before the next 5 s round shows the failed re-login.
void _shoot_broken(int iControlPort, CClientWindow& client, const SConnectOptions& opt, SConnectResult& result)
{
    CDialogDeviceManager& page = *client.Page();
    // A --break outside 1..nCameras falls back to the last camera: with 100 cameras and 0, camera
    // 100 at the base address plus 99 is broken.
    const int iBreak = opt.m_iBreak >= 1 && opt.m_iBreak <= opt.m_nCameras ? opt.m_iBreak : opt.m_nCameras;
    const std::string strIp = bench::Ipv4After(opt.m_strBaseIp, iBreak - 1);
    const std::string strBroken = page.StatusText(KVSDK_ERROR_CONN_BROKEN).toStdString();
    std::string strAnswer;
    bench::SimQuery(iControlPort, "offline " + std::to_string(iBreak) + " 60", 10000, strAnswer);
    // An answer that does not start with OK is only reported; the wait and the picture still go
    // ahead.
    if (strAnswer.rfind("OK", 0) != 0)
        std::fprintf(stderr, "offline command: '%s'\n", strAnswer.c_str());
    _run_until([&] { return RowStatus(page, _row_of_ip(page, strIp)) == strBroken; }, 10000);
    // This wait never succeeds, so it just pumps events for 1.2 s, letting the 1 s count timer
    // fire at least once.
    _run_until([] { return false; }, 1200);
    result.m_strShotRow = RowStatus(page, _row_of_ip(page, strIp));
    const QImage image = client.Window().GetWidget()->grab().toImage();
    if (!image.save(QString::fromStdString(opt.m_strShot), "PNG"))
        std::fprintf(stderr, "could not save %s\n", opt.m_strShot.c_str());
}

}  // namespace

int RunConnect(const SBenchPaths& paths, const SConnectOptions& opt, SConnectResult& result)
{
    CClientFolder work(paths, opt.m_strLanguage);
    if (!work.Ok()) {
        std::fprintf(stderr, "no working folder\n");
        return 1;
    }
    // Every camera in one simulator process.
    bench::CChildProcess sim;
    std::string strLine;
    const std::string strSimLog = work.Work().File("camsim.log");
    if (sim.Start(paths.m_strCamsim,
                  {"--dir", work.Work().CamerasPath(), "--count", std::to_string(opt.m_nCameras), "--base-ip",
                   opt.m_strBaseIp, "--control", "0", "--log-level", "warn"},
                  strSimLog, 30000, strLine) != 0) {
        std::fprintf(stderr, "the virtual cameras did not start (%s); see %s\n", strLine.c_str(), strSimLog.c_str());
        return 1;
    }
    const int iControlPort = bench::ControlPortFromStartLine(strLine);
    if (work.WriteCameraList(opt.m_nCameras, opt.m_strBaseIp) != 0) {
        std::fprintf(stderr, "vantrel-camlist failed\n");
        return 1;
    }
    if (opt.m_bReference)
        _bare_logins(opt, result);

    // The start time is taken before the window is made, so every milestone below includes window
    // creation.
    const int64_t iStart = NowNs();
    CClientWindow client;
    result.m_dCreateMs = _ms(iStart, NowNs());
    if (!client.Ok()) {
        std::fprintf(stderr, "the main window was not made\n");
        return 1;
    }
    CDialogDeviceManager& page = *client.Page();
    CLoopProbe probe(opt.m_iProbeMs);
    probe.Start();
    // Each milestone is written only while it is still negative, so the first moment its condition
    // holds is the one kept. Nothing after loading is checked until the page reports IsLoaded.
    _run_until(
        [&] {
            const int64_t iNow = NowNs();
            if (result.m_dLoadedMs < 0 && page.IsLoaded())
                result.m_dLoadedMs = _ms(iStart, iNow);
            if (result.m_dLoadedMs < 0)
                return false;
            CDeviceMonitor* pMonitor = page.GetMonitor();
            if (result.m_dCheckedMs < 0 && pMonitor &&
                pMonitor->PendingResultCount() >= static_cast<size_t>(opt.m_nCameras))
                result.m_dCheckedMs = _ms(iStart, iNow);
            const int iConnected = ConnectedRows(page);
            if (result.m_dFirstMs < 0 && iConnected > 0)
                result.m_dFirstMs = _ms(iStart, iNow);
            // Half means at least half: with 7 cameras, 4 rows are enough, since 8 >= 7.
            if (result.m_dHalfMs < 0 && iConnected * 2 >= opt.m_nCameras)
                result.m_dHalfMs = _ms(iStart, iNow);
            if (iConnected < opt.m_nCameras)
                return false;
            result.m_dAllMs = _ms(iStart, iNow);
            return true;
        },
        opt.m_iTimeoutS * 1000);
    // At the time-out m_dAllMs stays unset and the run still returns 0; the connected count taken
    // here shows how far it got.
    probe.Stop();
    result.m_nConnected = ConnectedRows(page);
    result.m_dStallMaxMs = probe.MaxLateMs();
    result.m_dStallP99Ms = probe.LateMs(0.99);
    result.m_nProbeSamples = probe.Samples();
    // The picture is taken only once every row has connected, so it is skipped after a time-out.
    if (!opt.m_strShot.empty() && result.m_dAllMs >= 0)
        _shoot_broken(iControlPort, client, opt, result);
    return 0;
}

}  // namespace devbench
