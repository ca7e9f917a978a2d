#pragma once
// Part (a): many cameras listed in CameraList.dat come online in the client's main window, while
// a probe measures how late the user-interface thread's event loop comes round. The reference in
// the same run: the bare logins of the same cameras through the camera library, one after another.
// With a screenshot path it also takes one camera offline once all are shown connected, waits for
// its row to show the broken connection and for the counts to follow, and saves the main window as
// a PNG.
#include "BenchClient.h"

#include <string>

namespace devbench {

struct SConnectOptions {
    int m_nCameras = 500;
    std::string m_strBaseIp = "127.90.0.2";
    std::string m_strLanguage = "en";
    int m_iProbeMs = 2;
    int m_iTimeoutS = 60;
    bool m_bReference = true;
    std::string m_strShot;   // PNG of the main window with one camera broken; empty: none
    int m_iBreak = 0;        // the camera (1-based) taken offline for the picture; 0: the last one
};

struct SConnectResult {
    double m_dCreateMs = 0;     // main window made (before its event loop runs)
    double m_dLoadedMs = -1;    // the list loaded
    double m_dCheckedMs = -1;   // every camera checked, its result waiting for the monitor's round
    double m_dFirstMs = -1;     // the first row connected
    double m_dHalfMs = -1;      // half the rows connected
    double m_dAllMs = -1;       // every row connected (-1: not within the time-out)
    int m_nConnected = 0;       // rows connected at the end
    double m_dStallMaxMs = 0;
    double m_dStallP99Ms = 0;
    size_t m_nProbeSamples = 0;
    double m_dRefTotalMs = 0;   // the bare logins, one after another
    double m_dRefMedianMs = 0;
    int m_nRefFailed = 0;
    std::string m_strShotRow;   // the broken row's status text when the picture was taken
};

// 0 measured; 1 set-up failed (the reason on stderr).
int RunConnect(const SBenchPaths& paths, const SConnectOptions& opt, SConnectResult& result);

}  // namespace devbench
