/*
 * Writes a camera's state as a text file of key=value lines and reads it back. Text values go
 * through EscapeText and UnescapeText, wire records are stored as hex of their encoded bytes, and
 * number groups as comma-separated integers. SaveStateFile writes the whole text to a hidden
 * temporary file beside the target, syncs it and renames it over the target, so the target holds
 * either the old text or the new text whole. LoadStateFile requires the marker key and the
 * identity keys, starts from factory settings for the model it finds, then applies every other
 * line in file order. Each value is checked, and a bad or unknown line is skipped with a warning
 * instead of failing the load.
 */
#include "model/StateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "model/StreamCaps.h"
#include "model/TextCodec.h"
#include "model/Tracking.h"
#include "wire/RecordCodec.h"

namespace camsim {

namespace {

// A file whose last value for this key is not 1 is not loaded.
constexpr const char* kMagicKey = "vantrel-camsim-state";
// Longer lines are skipped by the loader, not cut.
constexpr size_t kMaxLineBytes = 16384;

template <class R>
std::string _hex_record(const R& rec)
{
    // A record is stored as the hex of its wire encoding.
    const std::vector<uint8_t> vec = wire::EncodeRecord(rec);
    return HexEncode(vec.data(), vec.size());
}

template <class R>
bool _record_from_hex(const std::string& str, R& rec)
{
    // The buffer is sized to the record type and filled by HexDecode; DecodeRecord then has to
    // accept the bytes.
    std::vector<uint8_t> vec(sizeof(R));
    if (!HexDecode(str, vec.data(), vec.size())) {
        return false;
    }
    return wire::DecodeRecord(vec, rec) == wire::WIRE_OK;
}

// Splits on c into at most nMaxParts parts, the last keeping the rest with its separators.
// Example: _split("a,b,c", ',', 2) gives "a" and "b,c". Callers ask for one part more than they
// expect, so extra fields show up as a wrong count.
std::vector<std::string> _split(const std::string& str, char c, size_t nMaxParts)
{
    std::vector<std::string> vec;
    size_t nStart = 0;
    while (vec.size() + 1 < nMaxParts) {
        const size_t nPos = str.find(c, nStart);
        if (nPos == std::string::npos) {
            break;
        }
        vec.push_back(str.substr(nStart, nPos - nStart));
        nStart = nPos + 1;
    }
    vec.push_back(str.substr(nStart));
    return vec;
}

bool _ints(const std::string& str, size_t nCount, std::vector<int64_t>& vecOut)
{
    const std::vector<std::string> vecParts = _split(str, ',', nCount + 1);
    if (vecParts.size() != nCount) {
        return false;
    }
    vecOut.clear();
    for (const std::string& s : vecParts) {
        int64_t ll = 0;
        // Each value must lie in INT32_MIN..INT64_MAX/4; callers check narrower ranges themselves.
        if (!ParseInt(s, INT32_MIN, INT64_MAX / 4, ll)) {
            return false;
        }
        vecOut.push_back(ll);
    }
    return true;
}

std::string _position(const CPtzPosition& p)
{
    char sz[160];
    // Three decimals per axis, so a reloaded position can differ from the live one by less than a
    // thousandth.
    std::snprintf(sz, sizeof(sz), "%.3f,%.3f,%.3f,%.3f,%d", p.dPan, p.dTilt, p.dZoom, p.dFocus, p.iIris);
    return sz;
}

bool _parse_position(const std::string& str, CPtzPosition& p)
{
    // Asks for six parts so a sixth field makes the count wrong.
    const std::vector<std::string> v = _split(str, ',', 6);
    if (v.size() != 5) {
        return false;
    }
    CPtzPosition out;
    int64_t llIris = 0;
    // Each axis must lie in the range Update clamps to, so a loaded position is never outside the
    // head's limits.
    if (!ParseDouble(v[0], kPanMin, kPanMax, out.dPan) || !ParseDouble(v[1], kTiltMin, kTiltMax, out.dTilt) ||
        !ParseDouble(v[2], 0, kZoomMax, out.dZoom) || !ParseDouble(v[3], 0, kFocusMax, out.dFocus) ||
        !ParseInt(v[4], 0, kIrisMax, llIris)) {
        return false;
    }
    out.iIris = static_cast<int32_t>(llIris);
    // p changes only when all five parts are good.
    p = out;
    return true;
}

// Joins values with commas; bool and unsigned arguments are widened to int64_t.
std::string _ints_text(std::initializer_list<int64_t> values)
{
    std::string str;
    for (int64_t v : values) {
        str += str.empty() ? "" : ",";
        str += std::to_string(v);
    }
    return str;
}

// Keeps writing after partial writes and EINTR until every byte is out; any other error gives
// false.
bool _write_all(int fd, const std::string& str)
{
    size_t nDone = 0;
    while (nDone < str.size()) {
        const ssize_t n = ::write(fd, str.data() + nDone, str.size() - nDone);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        nDone += static_cast<size_t>(n);
    }
    return true;
}

// The loader looks keys up by name, so their order matters only where a key repeats: span and
// wifi-ap lines are applied in file order.
std::string _serialise(const CCameraState& st, int64_t llWallNow)
{
    std::ostringstream o;
    o << "# State of one virtual camera. Written by vantrel-camsim; edit only while it is stopped.\n";
    o << kMagicKey << "=1\n";
    o << "saved-at=" << llWallNow << "\n";
    o << "index=" << st.iIndex << "\n";
    o << "camera-id=" << st.uCameraId << "\n";
    o << "serial=" << EscapeText(st.strSerial) << "\n";
    o << "mac=" << HexEncode(st.abyMac.data(), st.abyMac.size()) << "\n";
    o << "model=" << EscapeText(st.strModelKey) << "\n";
    o << "home-ip=" << EscapeText(st.strHomeIp) << "\n";
    o << "home-port=" << st.uHomePort << "\n";
    o << "firmware=" << EscapeText(st.strFirmware) << "\n";
    o << "isp=" << EscapeText(st.strIsp) << "\n";
    o << "flag72=" << int(st.byFlag72) << "\nflag73=" << int(st.byFlag73) << "\n";

    o << "name=" << EscapeText(st.strName) << "\n";
    o << "name-encoding=" << st.iNameEncoding << "\n";
    o << "user=" << EscapeText(st.strUser) << "\n";
    o << "password=" << EscapeText(st.strPassword) << "\n";
    o << "ip=" << EscapeText(st.strIp) << "\n";
    o << "app-port=" << st.uAppPort << "\n";
    o << "stream-port=" << st.uStreamPort << "\n";
    o << "network=" << _hex_record(st.stNetwork) << "\n";

    o << "clock-offset=" << st.llClockOffset << "\n";
    o << "time-zone=" << st.iTimeZone << "\n";
    o << "ntp=" << (st.bNtp ? 1 : 0) << "\n";
    o << "ntp-server=" << EscapeText(st.strNtpServer) << "\n";
    o << "date-format=" << st.iDateFormat << "\n";
    o << "show-time=" << st.iShowTime << "\n";

    // One line per stream, numbered from 0; the loader takes only numbers below the stream count
    // the camera has after factory settings.
    for (size_t i = 0; i < st.vecStreams.size(); ++i) {
        const StreamSettings& s = st.vecStreams[i];
        o << "stream." << i << "="
          << _ints_text({s.iResolution, s.iRateControl, s.iMaxBitrate, s.iFrameRate, s.iKeyInterval, s.iCodingType,
                         s.iEncodeProfile, s.iVideoSource})
          << "\n";
    }
    const AudioSettings& a = st.stAudio;
    o << "audio=" << _ints_text({a.iChannels, a.iEncoding, a.iSampleRate, a.iBitrate, a.iInput, a.iVolume}) << "\n";

    o << "sd-card=" << (st.bSdCard ? 1 : 0) << "\n";
    o << "sd-capacity-mb=" << st.iCapacityMb << "\n";
    o << "recording=" << (st.bRecording ? 1 : 0) << "\n";
    o << "record-state-override=" << st.iRecordStateOverride << "\n";
    // Only closed spans are written; a running recording is written as its start under open-span.
    for (const CRecordCalendar::CSpan& s : st.calendar.Spans()) {
        o << "span=" << s.llStart << "," << s.llEnd << "\n";
    }
    if (st.calendar.IsOpen()) {
        o << "open-span=" << st.calendar.OpenStart() << "\n";
    }

    // RTMP targets are numbered 1..4 in the file, unlike streams and heads.
    for (size_t i = 0; i < st.astRtmp.size(); ++i) {
        const CRtmpTarget& t = st.astRtmp[i];
        o << "rtmp." << (i + 1) << "=" << (t.bEnable ? 1 : 0) << "," << t.iStream << "," << EscapeText(t.strUrl)
          << "\n";
    }
    o << "ptz-trans=" << _hex_record(st.stPtzTrans) << "\n";

    for (size_t h = 0; h < st.vecHeads.size(); ++h) {
        const CPtzHead& head = st.vecHeads[h];
        o << "head." << h << "=" << _position(head.m_stPos) << "\n";
        for (size_t n = 0; n < head.m_aPresets.size(); ++n) {
            if (head.m_aPresets[n]) {
                // Only set presets are written, so an absent preset stays unset on load.
                o << "preset." << h << "." << n << "=" << _position(*head.m_aPresets[n]) << "\n";
            }
        }
    }

    o << "block=" << _hex_record(st.stBlock) << "\n";
    o << "codes=" << _hex_record(st.stCodes) << "\n";
    o << "face-height=" << st.iFaceHeight << "\n";

    const CWifiState& w = st.wifi;
    // Ten integers whose meaning is their position; the loader reads them in this order.
    o << "wifi=" << _ints_text({w.bPresent, w.bEnabled, w.bDhcp, w.dwIp, w.dwMask, w.dwGateway, w.dwDns1, w.dwDns2,
                                w.byLinkQuality, w.byLinkSpeed})
      << "\n";
    o << "wifi-ssid=" << EscapeText(w.strSsid) << "\n";
    o << "wifi-key=" << EscapeText(w.strKey) << "\n";
    o << "wifi-block=" << _hex_record(w.stBlock) << "\n";
    for (const CWifiAp& ap : w.vecAps) {
        o << "wifi-ap=" << int(ap.byQuality) << "," << EscapeText(ap.strName) << "\n";
    }
    return o.str();
}

}  // namespace

int SaveStateFile(const std::string& strPath, const CCameraState& st, int64_t llWallNow)
{
    const std::string strText = _serialise(st, llWallNow);
    // The temporary name is the base name with a leading dot and ".tmp" in the same directory,
    // e.g. state/cam1 gives state/.cam1.tmp; a path without a slash uses the current directory.
    const size_t nSlash = strPath.find_last_of('/');
    const std::string strTemp = (nSlash == std::string::npos ? std::string() : strPath.substr(0, nSlash + 1)) + "." +
                                strPath.substr(nSlash == std::string::npos ? 0 : nSlash + 1) + ".tmp";
    // O_TRUNC clears a temporary left by an earlier failed save.
    const int fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return STATE_ERR_WRITE;
    }
    // The data is synced before the rename, so the target name is never given to a file whose
    // bytes are still only in memory.
    const bool bOk = _write_all(fd, strText) && ::fsync(fd) == 0;
    ::close(fd);
    // On any failure the temporary is removed and the file at strPath is left as it was.
    if (!bOk || std::rename(strTemp.c_str(), strPath.c_str()) != 0) {
        std::remove(strTemp.c_str());
        return STATE_ERR_WRITE;
    }
    return STATE_OK;
}

int LoadStateFile(const std::string& strPath, CCameraState& stOut, int64_t& llSavedAt,
                  const std::function<void(const std::string&)>& onWarning)
{
    auto warn = [&](const std::string& str) {
        if (onWarning) {
            onWarning(str);
        }
    };
    // Binary mode reads the bytes unchanged.
    std::ifstream in(strPath, std::ios::binary);
    if (!in) {
        return STATE_ERR_OPEN;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff nSize = in.tellg();
    // The size is checked before reading, so a file over kMaxStateFileBytes is never read into
    // memory.
    if (nSize < 0 || static_cast<size_t>(nSize) > kMaxStateFileBytes) {
        return STATE_ERR_SIZE;
    }
    in.seekg(0);
    std::string strAll(static_cast<size_t>(nSize), '\0');
    in.read(strAll.data(), nSize);
    if (!in) {
        return STATE_ERR_OPEN;
    }

    // key -> values in file order (a few keys repeat).
    std::vector<std::pair<std::string, std::string>> vecLines;
    // mapLast keeps the last value of each key for the identity checks; vecLines keeps every line
    // in order for the pass below.
    std::map<std::string, std::string> mapLast;
    size_t nLine = 0;
    size_t nPos = 0;
    // Lines end at '\n'; the last line needs none.
    while (nPos < strAll.size()) {
        size_t nEnd = strAll.find('\n', nPos);
        if (nEnd == std::string::npos) {
            nEnd = strAll.size();
        }
        // Blank and comment lines are counted too, so warnings give the file's own line numbers.
        ++nLine;
        std::string_view line(strAll.data() + nPos, nEnd - nPos);
        nPos = nEnd + 1;
        line = Trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const size_t nEq = line.find('=');
        // An '=' at position 0 means an empty key, which is refused.
        if (line.size() > kMaxLineBytes || nEq == std::string_view::npos || nEq == 0) {
            warn("line " + std::to_string(nLine) + ": not key=value, skipped");
            continue;
        }
        std::string strKey(Trim(line.substr(0, nEq)));
        std::string strValue(Trim(line.substr(nEq + 1)));
        mapLast[strKey] = strValue;
        vecLines.emplace_back(std::move(strKey), std::move(strValue));
    }
    // operator[] yields an empty value for a missing key, which fails this check just as a wrong
    // value does.
    if (mapLast[kMagicKey] != "1") {
        return STATE_ERR_FORMAT;
    }

    // Identity first: without it the file is useless.
    CCameraState st;
    int64_t ll = 0;
    std::string str;
    const CModelInfo* pModel = nullptr;
    // The model settles the stream and head counts and the checks for the settings below, so it is
    // needed first.
    if (UnescapeText(mapLast["model"], str)) {
        pModel = FindModel(str);
    }
    // camera-id must be 1..INT32_MAX; 0 is refused.
    if (pModel == nullptr || !ParseInt(mapLast["camera-id"], 1, INT32_MAX, ll)) {
        return STATE_ERR_FORMAT;
    }
    st.uCameraId = static_cast<uint32_t>(ll);
    st.strModelKey = pModel->pszKey;
    // A serial of 1..19 characters, a six-byte MAC, the home address and a port 0..65535 are all
    // required; any failure rejects the whole file.
    if (!UnescapeText(mapLast["serial"], st.strSerial) || st.strSerial.empty() || st.strSerial.size() > 19 ||
        !HexDecode(mapLast["mac"], st.abyMac.data(), st.abyMac.size()) ||
        !UnescapeText(mapLast["home-ip"], st.strHomeIp) || !ParseInt(mapLast["home-port"], 0, 65535, ll)) {
        return STATE_ERR_FORMAT;
    }
    st.uHomePort = static_cast<uint16_t>(ll);
    // A missing or bad index falls back to 1 instead of failing.
    st.iIndex = ParseInt(mapLast["index"], 1, 100000, ll) ? static_cast<int>(ll) : 1;
    // The stream, head and preset numbers below are checked against the vectors as
    // ApplyFactorySettings leaves them.
    ApplyFactorySettings(st, 0);

    // A missing or bad saved-at gives 0; it also ends a running recording at the bottom.
    llSavedAt = ParseInt(mapLast["saved-at"], 0, INT64_MAX / 4, ll) ? ll : 0;
    int64_t llOpenSpan = -1;
    size_t nAps = 0;
    // The first good wifi-ap line replaces the factory list and later ones append, up to
    // WIRE_WIFI_AP_MAX.
    bool bApsSeen = false;

    for (const auto& [strKey, strValue] : vecLines) {
        bool bOk = true;
        std::vector<int64_t> v;
        // Unescapes the value and takes it only when it is at most nMax bytes with no NUL;
        // otherwise the field keeps its value.
        auto text = [&](std::string& strField, size_t nMax) {
            std::string s;
            bOk = UnescapeText(strValue, s) && s.size() <= nMax && s.find('\0') == std::string::npos;
            if (bOk) {
                strField = s;
            }
        };
        // Parses within [llMin, llMax] and casts to the field's own type, so each range must fit
        // that type; a bool field gets 0 or 1.
        auto integer = [&](auto& field, int64_t llMin, int64_t llMax) {
            int64_t x = 0;
            bOk = ParseInt(strValue, llMin, llMax, x);
            if (bOk) {
                field = static_cast<std::remove_reference_t<decltype(field)>>(x);
            }
        };
        // Identity keys were already taken from mapLast; here they are only skipped.
        if (strKey == kMagicKey || strKey == "saved-at" || strKey == "camera-id" || strKey == "serial" ||
            strKey == "mac" || strKey == "model" || strKey == "home-ip" || strKey == "home-port" || strKey == "index") {
            continue;
        } else if (strKey == "firmware") {
            text(st.strFirmware, 15);
        } else if (strKey == "isp") {
            text(st.strIsp, 31);
        } else if (strKey == "flag72") {
            integer(st.byFlag72, 0, 255);
        } else if (strKey == "flag73") {
            integer(st.byFlag73, 0, 255);
        } else if (strKey == "name") {
            text(st.strName, 39);
        } else if (strKey == "name-encoding") {
            integer(st.iNameEncoding, 0, 2);
        } else if (strKey == "user") {
            text(st.strUser, 16);
        } else if (strKey == "password") {
            text(st.strPassword, 16);
        } else if (strKey == "ip") {
            uint32_t dw = 0;
            text(str, 15);
            // The listen address must be dotted IPv4 and a loopback address, or the line is
            // refused.
            bOk = bOk && ParseIpv4(str, dw) && IsLoopback(dw);
            if (bOk) {
                st.strIp = str;
            }
        } else if (strKey == "app-port") {
            integer(st.uAppPort, 0, 65535);
        } else if (strKey == "stream-port") {
            integer(st.uStreamPort, 1, 65535);
        } else if (strKey == "network") {
            bOk = _record_from_hex(strValue, st.stNetwork);
        } else if (strKey == "clock-offset") {
            integer(st.llClockOffset, -(int64_t(1) << 40), int64_t(1) << 40);
        } else if (strKey == "time-zone") {
            integer(st.iTimeZone, -720, 840);
        } else if (strKey == "ntp") {
            integer(st.bNtp, 0, 1);
        } else if (strKey == "ntp-server") {
            text(st.strNtpServer, 31);
        } else if (strKey == "date-format") {
            integer(st.iDateFormat, 0, 5);
        } else if (strKey == "show-time") {
            integer(st.iShowTime, 0, 1);
        } else if (strKey.rfind("stream.", 0) == 0) {
            int64_t llIdx = 0;
            // The number must be below the stream count: a model with 3 streams takes stream.0 to
            // stream.2.
            bOk = ParseInt(strKey.substr(7), 0, static_cast<int64_t>(st.vecStreams.size()) - 1, llIdx) &&
                  _ints(strValue, 8, v);
            if (bOk) {
                StreamSettings s{};
                s.iStream = static_cast<int32_t>(llIdx);
                s.iResolution = static_cast<int32_t>(v[0]);
                s.iRateControl = static_cast<int32_t>(v[1]);
                s.iMaxBitrate = static_cast<int32_t>(v[2]);
                s.iFrameRate = static_cast<int32_t>(v[3]);
                s.iKeyInterval = static_cast<int32_t>(v[4]);
                s.iCodingType = static_cast<int32_t>(v[5]);
                s.iEncodeProfile = static_cast<int32_t>(v[6]);
                s.iVideoSource = static_cast<int32_t>(v[7]);
                StreamSettings applied{};
                // ApplyStreamWrite must accept the values and return the same bitrate; what it
                // returns is what gets stored.
                bOk = ApplyStreamWrite(*pModel, s, applied) && applied.iMaxBitrate == s.iMaxBitrate;
                if (bOk) {
                    st.vecStreams[static_cast<size_t>(llIdx)] = applied;
                }
            }
        } else if (strKey == "audio") {
            bOk = _ints(strValue, 6, v);
            if (bOk) {
                AudioSettings a{};
                a.iChannels = static_cast<int32_t>(v[0]);
                a.iEncoding = static_cast<int32_t>(v[1]);
                a.iSampleRate = static_cast<int32_t>(v[2]);
                a.iBitrate = static_cast<int32_t>(v[3]);
                a.iInput = static_cast<int32_t>(v[4]);
                a.iVolume = static_cast<int32_t>(v[5]);
                bOk = CheckAudioWrite(*pModel, a);
                if (bOk) {
                    st.stAudio = a;
                }
            }
        } else if (strKey == "sd-card") {
            integer(st.bSdCard, 0, 1);
        } else if (strKey == "sd-capacity-mb") {
            integer(st.iCapacityMb, 1, INT32_MAX);
        } else if (strKey == "recording") {
            integer(st.bRecording, 0, 1);
        } else if (strKey == "record-state-override") {
            integer(st.iRecordStateOverride, -1, 2);
        } else if (strKey == "span") {
            // Spans go through Add, so overlaps merge and kMaxSpans holds however many span lines
            // the file has.
            bOk = _ints(strValue, 2, v) && st.calendar.Add(v[0], v[1]);
        } else if (strKey == "open-span") {
            // Only remembered here; the open span is restored after every closed span is in.
            integer(llOpenSpan, 0, INT64_MAX / 4);
        } else if (strKey.rfind("rtmp.", 0) == 0) {
            int64_t llIdx = 0;
            // Split into three so a URL containing commas stays whole.
            const std::vector<std::string> parts = _split(strValue, ',', 3);
            CRtmpTarget t;
            int64_t llEnable = 0, llStream = 0;
            // Key number 1..4 maps to array slot 0..3.
            bOk = ParseInt(strKey.substr(5), 1, 4, llIdx) && parts.size() == 3 && ParseInt(parts[0], 0, 1, llEnable) &&
                  ParseInt(parts[1], 1, 4, llStream) && UnescapeText(parts[2], t.strUrl) &&
                  t.strUrl.size() <= WIRE_RTMP_EX_URL_MAX;
            if (bOk) {
                t.bEnable = llEnable != 0;
                t.iStream = static_cast<int32_t>(llStream);
                st.astRtmp[static_cast<size_t>(llIdx - 1)] = t;
            }
        } else if (strKey == "ptz-trans") {
            bOk = _record_from_hex(strValue, st.stPtzTrans);
        } else if (strKey.rfind("head.", 0) == 0) {
            int64_t llHead = 0;
            bOk = ParseInt(strKey.substr(5), 0, static_cast<int64_t>(st.vecHeads.size()) - 1, llHead) &&
                  _parse_position(strValue, st.vecHeads[static_cast<size_t>(llHead)].m_stPos);
        } else if (strKey.rfind("preset.", 0) == 0) {
            // After "preset." the key must split into exactly two numbers, head and preset.
            const std::vector<std::string> parts = _split(strKey.substr(7), '.', 3);
            int64_t llHead = 0, llNumber = 0;
            CPtzPosition p;
            bOk = parts.size() == 2 &&
                  ParseInt(parts[0], 0, static_cast<int64_t>(st.vecHeads.size()) - 1, llHead) &&
                  ParseInt(parts[1], 0, kPresetCount - 1, llNumber) && _parse_position(strValue, p);
            if (bOk) {
                st.vecHeads[static_cast<size_t>(llHead)].m_aPresets[static_cast<size_t>(llNumber)] = p;
            }
        } else if (strKey == "block") {
            EtcParamBlock b{};
            // The block must pass CheckBlock for the model's tracking role, where 0 means
            // accepted.
            bOk = _record_from_hex(strValue, b) && CheckBlock(TypeRole(pModel->iTypeCode), b) == 0;
            if (bOk) {
                st.stBlock = b;
            }
        } else if (strKey == "codes") {
            EtcCodeBlock c{};
            bOk = _record_from_hex(strValue, c) && CheckCodes(c);
            if (bOk) {
                st.stCodes = c;
            }
        } else if (strKey == "face-height") {
            integer(st.iFaceHeight, 0, 200);
        } else if (strKey == "wifi") {
            bOk = _ints(strValue, 10, v);
            if (bOk) {
                // Parts 3..7 are IPv4 values and must fit in 32 bits, and parts 8 and 9 must fit a
                // byte; parts 0..2 are flags where any nonzero value is true.
                for (size_t i = 3; i < 8; ++i) {
                    bOk = bOk && v[i] >= 0 && v[i] <= UINT32_MAX;
                }
                bOk = bOk && v[8] >= 0 && v[8] <= 255 && v[9] >= 0 && v[9] <= 255;
            }
            if (bOk) {
                CWifiState& w = st.wifi;
                w.bPresent = v[0] != 0;
                w.bEnabled = v[1] != 0;
                w.bDhcp = v[2] != 0;
                w.dwIp = static_cast<uint32_t>(v[3]);
                w.dwMask = static_cast<uint32_t>(v[4]);
                w.dwGateway = static_cast<uint32_t>(v[5]);
                w.dwDns1 = static_cast<uint32_t>(v[6]);
                w.dwDns2 = static_cast<uint32_t>(v[7]);
                w.byLinkQuality = static_cast<uint8_t>(v[8]);
                w.byLinkSpeed = static_cast<uint8_t>(v[9]);
            }
        } else if (strKey == "wifi-ssid") {
            text(st.wifi.strSsid, 32);
        } else if (strKey == "wifi-key") {
            text(st.wifi.strKey, 63);
        } else if (strKey == "wifi-block") {
            bOk = _record_from_hex(strValue, st.wifi.stBlock);
        } else if (strKey == "wifi-ap") {
            // Split into two so a network name containing commas stays whole.
            const std::vector<std::string> parts = _split(strValue, ',', 2);
            CWifiAp ap;
            int64_t llQuality = 0;
            bOk = parts.size() == 2 && nAps < WIRE_WIFI_AP_MAX && ParseInt(parts[0], 0, 255, llQuality) &&
                  UnescapeText(parts[1], ap.strName) && ap.strName.size() <= 32;
            if (bOk) {
                if (!bApsSeen) {
                    st.wifi.vecAps.clear();
                    bApsSeen = true;
                }
                ap.byQuality = static_cast<uint8_t>(llQuality);
                st.wifi.vecAps.push_back(ap);
                ++nAps;
            }
        } else {
            // An unknown key gets its own warning and skips the bad-value warning.
            warn("unknown key '" + strKey + "' skipped");
            continue;
        }
        if (!bOk) {
            warn("bad value of '" + strKey + "' skipped");
        }
    }
    if (llOpenSpan >= 0) {
        // The recording ran until the file was written.
        st.calendar.Open(llOpenSpan);
        // When llSavedAt is at or before the start nothing is added; either way the calendar ends
        // up closed.
        st.calendar.Close(llSavedAt);
    }
    // stOut is written only here, so every earlier return leaves it as the caller passed it.
    stOut = std::move(st);
    return STATE_OK;
}

}  // namespace camsim
