// bench_device_manager: the device management tab of the real main window under load.
//   (a) many virtual cameras (vantrel-camsim on loopback) listed in CameraList.dat come online:
//       time until every row shows the connected text, and the longest stall of the user-interface
//       event loop meanwhile, against the bare logins of the same cameras through the library;
//   (b) typing in the managed list's filter box with many cameras listed: time per keystroke until
//       the list is updated and painted, against a plain tree widget and an empty round trip.
//
//   bench_device_manager [--part a|b|all] [--cameras N] [--records N] [--rounds R] [--timeout S]
//                        [--base-ip A] [--lang en|cn] [--no-reference] [--each-key]
//   bench_device_manager --shot OUT.png [--cameras N] [--break K] [--base-ip A] [--lang en|cn]
#include "ConnectRun.h"
#include "FilterRun.h"

#include "platform/os/DebugOutput.h"
#include "platform/window/app/PlatformInit.h"

#include <QApplication>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace devbench;

struct SOptions {
    std::string m_strPart = "all";
    SConnectOptions m_connect;
    SFilterOptions m_filter;
};

int _usage()
{
    std::fprintf(stderr,
                 "usage: bench_device_manager [--part a|b|all] [--cameras N] [--records N] [--rounds R]\n"
                 "                            [--timeout S] [--base-ip A] [--lang en|cn] [--no-reference]\n"
                 "                            [--each-key]\n"
                 "       bench_device_manager --shot OUT.png [--cameras N] [--break K] [--base-ip A] [--lang en|cn]\n");
    return 2;
}

bool _parse(int argc, char** argv, SOptions& opt)
{
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        const bool bValue = i + 1 < argc;
        auto number = [&](int iMin, int iMax, int& iOut) {
            if (!bValue)
                return false;
            const int iValue = std::atoi(argv[++i]);
            if (iValue < iMin || iValue > iMax)
                return false;
            iOut = iValue;
            return true;
        };
        if (strArg == "--part" && bValue) {
            opt.m_strPart = argv[++i];
            if (opt.m_strPart != "a" && opt.m_strPart != "b" && opt.m_strPart != "all")
                return false;
        } else if (strArg == "--cameras") {
            if (!number(1, 1024, opt.m_connect.m_nCameras))   // one simulator process
                return false;
        } else if (strArg == "--records") {
            if (!number(1, 100000, opt.m_filter.m_nRecords))
                return false;
        } else if (strArg == "--rounds") {
            if (!number(1, 100, opt.m_filter.m_nRounds))
                return false;
        } else if (strArg == "--timeout") {
            if (!number(1, 3600, opt.m_connect.m_iTimeoutS))
                return false;
        } else if (strArg == "--base-ip" && bValue) {
            opt.m_connect.m_strBaseIp = argv[++i];
        } else if (strArg == "--lang" && bValue) {
            opt.m_connect.m_strLanguage = opt.m_filter.m_strLanguage = argv[++i];
        } else if (strArg == "--each-key") {
            opt.m_filter.m_bEachKey = true;
        } else if (strArg == "--no-reference") {
            opt.m_connect.m_bReference = false;
        } else if (strArg == "--break") {
            if (!number(1, 5000, opt.m_connect.m_iBreak))
                return false;
        } else if (strArg == "--shot" && bValue) {
            opt.m_connect.m_strShot = argv[++i];
            opt.m_connect.m_bReference = false;
            opt.m_strPart = "a";
        } else {
            return false;
        }
    }
    return true;
}

// Every camera is one connection of the client and a listener, a LAN socket and a connection of the
// simulator (which inherits the limit): the soft limit goes up to the hard one.
void _raise_file_limit()
{
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }
}

void _print_connect(const SConnectOptions& opt, const SConnectResult& r)
{
    std::printf("(a) %d cameras online in the main window (%s)\n", opt.m_nCameras,
                opt.m_bReference ? "reference: bare logins one after another" : "no reference");
    std::printf("    main window made      %8.1f ms (before its event loop runs)\n", r.m_dCreateMs);
    std::printf("    list loaded           %8.1f ms\n", r.m_dLoadedMs);
    std::printf("    every camera checked  %8.1f ms (results wait for the monitor's 5 s round)\n", r.m_dCheckedMs);
    std::printf("    first row connected   %8.1f ms\n", r.m_dFirstMs);
    std::printf("    half the rows         %8.1f ms\n", r.m_dHalfMs);
    if (r.m_dAllMs >= 0)
        std::printf("    every row connected   %8.1f ms   target <= 10000 ms: %s\n", r.m_dAllMs,
                    r.m_dAllMs <= 10000 ? "met" : "MISSED");
    else
        std::printf("    every row connected   not within %d s (%d of %d)  target <= 10000 ms: MISSED\n",
                    opt.m_iTimeoutS, r.m_nConnected, opt.m_nCameras);
    std::printf("    event loop stall max  %8.1f ms   p99 %.2f ms over %zu probes   target max <= 50 ms: %s\n",
                r.m_dStallMaxMs, r.m_dStallP99Ms, r.m_nProbeSamples, r.m_dStallMaxMs <= 50 ? "met" : "MISSED");
    if (opt.m_bReference) {
        std::printf("    reference: bare logins %8.1f ms in all, median %.2f ms each, %d failed\n", r.m_dRefTotalMs,
                    r.m_dRefMedianMs, r.m_nRefFailed);
        if (r.m_dAllMs >= 0 && r.m_dRefTotalMs > 0)
            std::printf("    ratio every-row-connected / bare logins: %.2fx\n", r.m_dAllMs / r.m_dRefTotalMs);
    }
    if (!opt.m_strShot.empty())
        std::printf("    picture %s, the broken row shows \"%s\"\n", opt.m_strShot.c_str(), r.m_strShotRow.c_str());
}

void _print_filter(const SFilterOptions& opt, const SFilterResult& r)
{
    std::printf("(b) typing \"%s\" and erasing it, %d rounds, %d rows listed (ports closed, monitor running)\n",
                opt.m_strText.c_str(), opt.m_nRounds, r.m_nRowsSeen);
    std::printf("    %-28s median %7.2f ms   max %7.2f ms   target max <= 30 ms: %s\n", "managed list",
                r.m_client.Median(), r.m_client.Max(), r.m_client.Max() <= 30 ? "met" : "MISSED");
    std::printf("    %-28s median %7.2f ms   max %7.2f ms\n", "reference: plain tree widget", r.m_plainList.Median(),
                r.m_plainList.Max());
    std::printf("    %-28s median %7.2f ms   max %7.2f ms\n", "reference: empty round trip",
                r.m_emptyRoundTrip.Median(), r.m_emptyRoundTrip.Max());
    if (r.m_plainList.Median() > 0)
        std::printf("    ratio managed list / plain tree widget: median %.2fx, max %.2fx\n",
                    r.m_client.Median() / r.m_plainList.Median(), r.m_client.Max() / r.m_plainList.Max());
    std::printf("    event loop stall max over the typing (keystrokes included) %.1f ms\n", r.m_dStallMaxMs);
    if (opt.m_bEachKey) {
        std::printf("    each keystroke of the managed list, ms:");
        for (double dMs : r.m_client.m_vecMs)
            std::printf(" %.1f", dMs);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    SOptions opt;
    if (!_parse(argc, argv, opt))
        return _usage();
    _raise_file_limit();
    auto pApp = PlatformInit(argc, argv);
    // The windows' debug lines (one per camera at shutdown) would bury the figures.
    SetDebugOutputToStderr(false);
    const SBenchPaths paths = BuildPaths();
    int iRet = 0;
    if (opt.m_strPart != "b") {
        SConnectResult result;
        iRet |= RunConnect(paths, opt.m_connect, result);
        if (iRet == 0)
            _print_connect(opt.m_connect, result);
    }
    if (opt.m_strPart != "a") {
        SFilterResult result;
        const int iFilter = RunFilter(paths, opt.m_filter, result);
        if (iFilter == 0)
            _print_filter(opt.m_filter, result);
        iRet |= iFilter;
    }
    std::fflush(stdout);
    return iRet;
}
