#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/SimCamera.h"

// How a simulator process is set up: from the command line, a config file, or a test.
namespace camsim {

// Cameras one process hosts at most. They share the I/O threads; each holds two sockets while
// it listens (login TCP, LAN UDP) and one more per connection.
constexpr int kHostMaxCameras = 1024;

// File descriptors iCount cameras need just to listen, and what they should have to take about
// two connections each as well.
int ListenDescriptors(int iCount);
int ComfortableDescriptors(int iCount);

struct CHostOptions {
    std::string strDir;                  // state files, one per camera
    int iCount = 1;
    std::string strBaseIp = "127.0.0.2";
    uint16_t uPort = 3478;               // 0: any free port (tests)
    uint16_t uLanPort = 3478;            // 0: any free port (tests)
    std::vector<std::string> vecModels;  // cycled over the cameras; empty: QRA
    int iControlPort = -1;               // -1: no control channel; 0: any free port
    std::string strControlIp = "127.0.0.1";
    int iThreads = 2;
    uint32_t uRebootMs = 3000;
    size_t nMaxSessions = 64;
    uint32_t uIdleMs = 6000;
    int iLogLevel = 1;
    std::string strReplay;               // live streams loop this H.264 file instead of the scene
    double dReplayFps = 0;               // its frame rate; 0: from the file (else 25)
    // Per camera (index 1..count) settings of a camera made new.
    struct CCameraOverride {
        int iIndex = 0;
        std::string strModel;
        std::string strIp;
        int iPort = -1;
        std::string strName;
        std::string strUser;
        std::string strPassword;
        int iRecordDays = -1;
        std::vector<std::pair<int64_t, int64_t>> vecSpans;
        int iSdCard = -1;
    };
    std::vector<CCameraOverride> vecCameras;

    // The configuration of camera iIndex (1-based). Addresses count up from the base address.
    CCameraConfig CameraConfig(int iIndex) const;
};

// Parses the arguments (argv[0] skipped). 0 ok, 1 error (strError says what), 2 --help was asked.
int ParseCommandLine(int argc, const char* const* argv, CHostOptions& opt, std::string& strError);
// Reads a config file (key = value lines, [camera N] sections). 0 or 1 with strError.
int ReadConfigFile(const std::string& strPath, CHostOptions& opt, std::string& strError);

const char* UsageText();

}  // namespace camsim
