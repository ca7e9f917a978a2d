/*
 * Creates and resets the state of a simulated camera and derives values from it. MakeNewCamera
 * fills in the identity (random id, serial and MAC) and the home address, then hands over to
 * ApplyFactorySettings, which reads the model key, index and home IP and port. For that reason
 * those fields must be set before it runs. UsedMb and RecordingState work out the SD card's fill
 * and recording state from the recording calendar. The IPv4 helpers convert between dotted text
 * and a host-order 32-bit value.
 */
#include "model/CameraState.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/StreamCaps.h"
#include "model/Tracking.h"
#include "wire/Text.h"

namespace camsim {

namespace {

uint32_t _random_u32()
{
    uint32_t v = 0;
    // If OpenSSL cannot supply random bytes, std::rand takes over so creation still succeeds.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof(v)) != 1) {
        v = static_cast<uint32_t>(std::rand());
    }
    return v;
}

void _default_wifi(CWifiState& w, bool bPresent, int iIndex)
{
    w = CWifiState{};
    w.bPresent = bPresent;
    w.bEnabled = false;
    w.bDhcp = true;
    w.byLinkQuality = 0;
    w.byLinkSpeed = 0;
    static const char* const kNames[] = {"Classroom-A", "Classroom-B", "Staff", "Library", "Lab-2G", "Lab-5G",
                                         "Guest", "Hall"};
    for (size_t i = 0; i < std::size(kNames); ++i) {
        // Each access point gets a link quality of 20 + (7i + index) mod 45, which stays within
        // 20..64. For example, camera 3's third AP has 20 + (14 + 3) mod 45 = 37.
        w.vecAps.push_back(CWifiAp{kNames[i], static_cast<uint8_t>(20 + (7 * i + static_cast<size_t>(iIndex)) % 45)});
    }
    WifiBlock& b = w.stBlock;
    b = WifiBlock{};
    b.byOne = 1;
    b.abyRadio216[0] = 7;
    b.abyRadio216[1] = 4;
    b.abyRadio223[0] = 2;
    b.abyRadio223[1] = 1;
    b.abyRadio223[2] = 11;
    b.wRadio228 = 2347;
    b.wRadio230 = 2346;
}

}  // namespace

wire::WatchedValues WatchedValuesOf(const CCameraState& st)
{
    wire::WatchedValues values;
    values.strName = std::string(wire::TruncateUtf8(st.strName, wire::kMaxNameBytes));
    values.sdFlags.byHasCard = st.bSdCard ? 1 : 0;
    // Recording is reported only while a card is present.
    values.sdFlags.byRecording = (st.bSdCard && st.bRecording) ? 1 : 0;
    values.network = st.stNetwork;
    // The network block is copied from the settings, and then its IP is replaced by the camera's
    // current strIp.
    wire::WriteText(values.network.stAddress.szIp, st.strIp);
    return values;
}

const CModelInfo& ModelOf(const CCameraState& st)
{
    const CModelInfo* p = FindModel(st.strModelKey);
    // An unknown model key falls back to the first catalog entry, so callers always get a model.
    return p ? *p : ModelCatalog().front();
}

CCameraState MakeNewCamera(int iIndex, const CModelInfo& model, const std::string& strIp, uint16_t uPort,
                           int64_t llWallNow)
{
    CCameraState st;
    st.iIndex = iIndex;
    // Masking to 31 bits and rejecting 0 keeps the id in 1..0x7FFFFFFF.
    do {
        st.uCameraId = _random_u32() & 0x7FFFFFFFu;
    } while (st.uCameraId == 0);
    char sz[32];
    // The serial is VT, eight random hex digits and the index modulo 100, so index 105 ends in 05.
    std::snprintf(sz, sizeof(sz), "VT%08X%02d", _random_u32(), iIndex % 100);
    st.strSerial = sz;
    // Locally administered, unicast MAC; the last byte is the index so cameras of one host differ.
    const uint32_t r = _random_u32();
    st.abyMac = {0x02, 0x56, static_cast<uint8_t>(r >> 16), static_cast<uint8_t>(r >> 8), static_cast<uint8_t>(r),
                 static_cast<uint8_t>(iIndex)};
    st.strModelKey = model.pszKey;
    st.strHomeIp = strIp;
    st.uHomePort = uPort;
    st.strFirmware = "2.6.14";
    st.strIsp = "ISP-3.1.07";
    ApplyFactorySettings(st, llWallNow);
    // The calendar pattern is generated before Open, and Open runs only when factory settings left
    // recording on.
    st.calendar.GeneratePattern(4, llWallNow);
    if (st.bRecording) {
        st.calendar.Open(llWallNow);
    }
    return st;
}

void ApplyFactorySettings(CCameraState& st, int64_t llWallNow)
{
    const CModelInfo& model = ModelOf(st);
    char sz[48];
    std::snprintf(sz, sizeof(sz), "%s-%02d", model.pszModel, st.iIndex);
    st.strName = sz;
    st.iNameEncoding = WIRE_NAME_ENCODING_UTF8;
    st.strUser = "admin";
    st.strPassword = "admin";

    // A reset puts the address and application port back to the home values given at creation.
    st.strIp = st.strHomeIp;
    st.uAppPort = st.uHomePort;
    st.uStreamPort = 554;
    st.stNetwork = NetworkSettings{};
    st.stNetwork.iKind = WIRE_NET_KIND_STATIC;
    wire::WriteText(st.stNetwork.stAddress.szIp, st.strIp);
    wire::WriteText(st.stNetwork.stAddress.szMask, "255.0.0.0");
    wire::WriteText(st.stNetwork.stAddress.szGateway, "127.0.0.1");
    wire::WriteText(st.stNetwork.stAddress.szDns1, "127.0.0.1");
    wire::WriteText(st.stNetwork.stAddress.szDns2, "0.0.0.0");

    st.iTimeZone = 480;
    st.bNtp = false;
    st.strNtpServer = "time.example.org";
    st.iDateFormat = 0;
    st.iShowTime = 1;
    (void)llWallNow;  // the clock itself keeps running through a reset

    st.vecStreams.clear();
    // The stream list is rebuilt from the model, one default stream per stream the model has.
    for (int i = 0; i < model.iStreams; ++i) {
        st.vecStreams.push_back(DefaultStream(model, i));
    }
    st.stAudio = DefaultAudio();

    st.bSdCard = true;
    st.iRecordStateOverride = -1;

    for (CRtmpTarget& t : st.astRtmp) {
        t = CRtmpTarget{};
    }
    st.stPtzTrans = PtzTransSettings{};
    st.stPtzTrans.iPeerPort = 5678;

    // At least one PTZ head exists even if the model reports none.
    st.vecHeads.assign(static_cast<size_t>(std::max(1, model.iHeads)), CPtzHead{});

    const int iRole = TypeRole(model.iTypeCode);
    st.stBlock = DefaultBlock(iRole);
    st.stCodes = EtcCodeBlock{};
    st.iFaceHeight = 200;

    _default_wifi(st.wifi, model.bWifi, st.iIndex);
}

int32_t UsedMb(const CCameraState& st, int64_t llWallNow)
{
    if (!st.bSdCard) {
        return 0;
    }
    // The main stream's bit rate decides how fast the card fills.
    const int64_t llKbps = st.vecStreams.empty() ? 4096 : std::max(1, st.vecStreams.front().iMaxBitrate);
    // Megabytes are recorded seconds × kbit/s / 8 / 1024. For example, one hour at 4096 kbit/s
    // gives 3600 × 4096 / 8 / 1024 = 1800 MB, and the result is capped at the card's capacity.
    const int64_t llMb = st.calendar.TotalSeconds(llWallNow) * llKbps / 8 / 1024;
    return static_cast<int32_t>(std::min<int64_t>(llMb, st.iCapacityMb));
}

uint8_t RecordingState(const CCameraState& st, int64_t llWallNow)
{
    // A non-negative override wins over the derived state. Otherwise the state is 0 off, 1
    // recording or 2 card full.
    if (st.iRecordStateOverride >= 0) {
        return static_cast<uint8_t>(st.iRecordStateOverride);
    }
    if (!st.bSdCard || !st.bRecording) {
        return 0;
    }
    // A full card stops recording: the third state.
    return UsedMb(st, llWallNow) >= st.iCapacityMb ? 2 : 1;
}

bool ParseIpv4(const std::string& strText, uint32_t& dwOut)
{
    uint32_t dw = 0;
    size_t nPos = 0;
    for (int iPart = 0; iPart < 4; ++iPart) {
        if (iPart > 0) {
            if (nPos >= strText.size() || strText[nPos] != '.') {
                return false;
            }
            ++nPos;
        }
        const size_t nStart = nPos;
        uint32_t v = 0;
        while (nPos < strText.size() && strText[nPos] >= '0' && strText[nPos] <= '9' && nPos - nStart < 3) {
            v = v * 10 + static_cast<uint32_t>(strText[nPos] - '0');
            ++nPos;
        }
        const size_t nDigits = nPos - nStart;
        if (nDigits == 0 || v > 255 || (nDigits > 1 && strText[nStart] == '0')) {
            return false;
        }
        dw = (dw << 8) | v;
    }
    if (nPos != strText.size()) {
        return false;
    }
    dwOut = dw;
    return true;
}

std::string FormatIpv4(uint32_t dwIp)
{
    char sz[20];
    // This is the inverse of ParseIpv4, taking the high byte first. The longest output, 15
    // characters, fits the buffer.
    std::snprintf(sz, sizeof(sz), "%u.%u.%u.%u", dwIp >> 24, (dwIp >> 16) & 0xFF, (dwIp >> 8) & 0xFF, dwIp & 0xFF);
    return sz;
}

bool IsLoopback(uint32_t dwIp)
{
    return (dwIp >> 24) == 127;
}

}  // namespace camsim
