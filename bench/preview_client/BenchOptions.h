#pragma once
// The command line of bench_preview_client.
#include <string>

struct SBenchOptions {
    int iSeconds = 10;          // measured run after every cell shows pictures
    int nCameras = 4;           // cameras listed and opened (measuring); listed (screenshots: 4 opened)
    int nFrames = 300;          // frames of the clip
    std::string strLang = "cn";
    int iScreenWidth = 1280;    // the offscreen screen
    int iScreenHeight = 800;
    std::string strBaseIp;      // empty: 127.0.0.N with N from the process id
    int iPort = 3478;
    std::string strShots;       // screenshot mode: the folder the pictures go to
    bool bReplay = true;        // the cameras replay the clip (screenshots: the scene unless --replay)
    bool bKeep = false;         // keep the working folder
    bool bDisplay = false;      // the window system of the environment (e.g. X under Xvfb), not offscreen
    std::string strWorkParent;  // where the working folder is made (empty: the temporary folder)
    std::string strCamsim;
    std::string strCamlist;
    std::string strSkinDir;
};

// 0 parsed; 1 bad or unknown option (strError says which); 2 --help.
int ParseBenchOptions(int argc, char** argv, SBenchOptions& opt, std::string& strError);
const char* BenchUsage();
