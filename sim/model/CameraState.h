#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/ModelCatalog.h"
#include "model/Ptz.h"
#include "model/RecordCalendar.h"
#include "wire/Payloads.h"
#include "wire/Records.h"

// Everything one virtual camera keeps across restarts (its state file holds exactly this).
namespace camsim {

struct CRtmpTarget {
    bool bEnable = false;
    int32_t iStream = 1;    // 1 main .. 4 fourth
    std::string strUrl;     // up to 1024 bytes
};

struct CWifiAp {
    std::string strName;    // up to 32 bytes
    uint8_t byQuality = 0;
};

struct CWifiState {
    bool bPresent = false;
    bool bEnabled = false;
    std::string strSsid;     // connected network
    std::string strKey;
    bool bDhcp = true;
    uint32_t dwIp = 0, dwMask = 0, dwGateway = 0, dwDns1 = 0, dwDns2 = 0;
    uint8_t byLinkQuality = 0;
    uint8_t byLinkSpeed = 0;  // Mbit/s / 4
    WifiBlock stBlock{};  // the block as last written, echoed back (radio constants included)
    std::vector<CWifiAp> vecAps;  // at most 60
};

struct CCameraState {
    // Identity (kept by a factory reset).
    int iIndex = 1;
    uint32_t uCameraId = 0;
    std::string strSerial;             // up to 19 characters
    std::array<uint8_t, 6> abyMac{};
    std::string strModelKey;           // catalogue key
    std::string strHomeIp;             // address and port the camera was made with
    uint16_t uHomePort = 0;
    std::string strFirmware;           // up to 15 characters
    std::string strIsp;
    uint8_t byFlag72 = 1;
    uint8_t byFlag73 = 0;

    // Settings (restored by a factory reset).
    std::string strName;               // up to 39 bytes
    int32_t iNameEncoding = WIRE_NAME_ENCODING_UTF8;
    std::string strUser;
    std::string strPassword;

    std::string strIp;                 // address the camera listens on
    uint16_t uAppPort = 0;             // login port (0: any free port, tests)
    uint16_t uStreamPort = 554;
    NetworkSettings stNetwork{}; // as last written; the address part follows strIp

    int64_t llClockOffset = 0;         // wall clock minus system UTC, seconds
    int32_t iTimeZone = 480;           // minutes east of UTC
    bool bNtp = false;
    std::string strNtpServer;
    int32_t iDateFormat = 0;
    int32_t iShowTime = 1;

    std::vector<StreamSettings> vecStreams;
    AudioSettings stAudio{};

    bool bSdCard = true;
    int32_t iCapacityMb = 121856;
    bool bRecording = true;            // the "Enable Record" switch
    int32_t iRecordStateOverride = -1; // fault: fixed recording state 0/1/2
    CRecordCalendar calendar;

    std::array<CRtmpTarget, 4> astRtmp{};
    PtzTransSettings stPtzTrans{};

    std::vector<CPtzHead> vecHeads;

    EtcParamBlock stBlock{};
    EtcCodeBlock stCodes{};
    int32_t iFaceHeight = 200;

    CWifiState wifi;
};

const CModelInfo& ModelOf(const CCameraState& st);
// The name, SD flags and network record as GET_CAMERA_NAME, GET_SD_FLAGS and GET_NETWORK answer them.
wire::WatchedValues WatchedValuesOf(const CCameraState& st);

// A new camera: identity from the arguments (serial, id and MAC drawn at random unless given) and
// factory settings.
CCameraState MakeNewCamera(int iIndex, const CModelInfo& model, const std::string& strIp, uint16_t uPort,
                           int64_t llWallNow);

// Restores every setting to its factory value; identity, firmware and the recordings stay.
void ApplyFactorySettings(CCameraState& st, int64_t llWallNow);

// The SD card's used space (grows with the recorded time) and the recording state 0/1/2.
int32_t UsedMb(const CCameraState& st, int64_t llWallNow);
uint8_t RecordingState(const CCameraState& st, int64_t llWallNow);

// Dotted text <-> a.b.c.d = a<<24 | b<<16 | c<<8 | d. Parsing is strict: four decimal parts 0..255
// without leading zeros.
bool ParseIpv4(const std::string& strText, uint32_t& dwOut);
std::string FormatIpv4(uint32_t dwIp);
bool IsLoopback(uint32_t dwIp);

}  // namespace camsim
