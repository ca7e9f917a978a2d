/*
 * Fills CHostOptions from the command line and from config files, and derives each camera's
 * CCameraConfig from it. Options are applied in the order given, so a later one overwrites an
 * earlier value. --config reads its file at that point: lines before any section go through the
 * same global setter as command-line options, and lines after a [camera N] header fill an override
 * for that camera. CameraConfig then merges the global values and the overrides for one 1-based
 * camera index. The setters return 0 on success, 1 with a message, or 3 for an unknown key, and
 * the public parsers turn these into 0, 1 or, for help, 2.
 */
#include "server/HostOptions.h"

#include <algorithm>
#include <fstream>

#include "model/ModelCatalog.h"
#include "model/TextCodec.h"
#include "model/WallClock.h"

namespace camsim {

namespace {

// This limit applies both to --count and to the N of a [camera N] section.
constexpr int kMaxCameras = kHostMaxCameras;
constexpr size_t kMaxConfigBytes = 1024 * 1024;

// Accepts an address only when ParseIpv4 succeeds and IsLoopback reports true for it.
bool _loopback(const std::string& strIp)
{
    uint32_t dw = 0;
    return ParseIpv4(strIp, dw) && IsLoopback(dw);
}

// "all", in any letter case, expands to every catalog key. Otherwise the list is split at commas
// and each trimmed item must be a known model. The loop runs while nStart <= size, so an empty
// list or a trailing comma still yields an empty item that is looked up. The catalog's own key
// string is stored, and vecOut is replaced only when every item is known.
bool _models(const std::string& strList, std::vector<std::string>& vecOut, std::string& strError)
{
    std::vector<std::string> vec;
    if (Lower(strList) == "all") {
        for (const CModelInfo& m : ModelCatalog()) {
            vec.push_back(m.pszKey);
        }
    } else {
        size_t nStart = 0;
        while (nStart <= strList.size()) {
            size_t nEnd = strList.find(',', nStart);
            if (nEnd == std::string::npos) {
                nEnd = strList.size();
            }
            const std::string strKey(Trim(std::string_view(strList).substr(nStart, nEnd - nStart)));
            const CModelInfo* p = FindModel(strKey);
            if (p == nullptr) {
                strError = "unknown model '" + strKey + "' (known: " + ModelKeyList() + ", or all)";
                return false;
            }
            vec.push_back(p->pszKey);
            nStart = nEnd + 1;
        }
    }
    vecOut = std::move(vec);
    return true;
}

bool _spans(const std::string& strList, std::vector<std::pair<int64_t, int64_t>>& vecOut, std::string& strError)
{
    std::vector<std::pair<int64_t, int64_t>> vec;
    // Input is split at spaces or tabs and then at commas, with empty pieces skipped. A span must
    // therefore use the 'T' form: "YYYY-MM-DD HH:MM/..." splits into words, and the first word has
    // no slash.
    for (const std::string& strItem : SplitWords(strList)) {
        for (size_t nStart = 0; nStart < strItem.size();) {
            size_t nEnd = strItem.find(',', nStart);
            if (nEnd == std::string::npos) {
                nEnd = strItem.size();
            }
            const std::string strSpan = strItem.substr(nStart, nEnd - nStart);
            nStart = nEnd + 1;
            if (strSpan.empty()) {
                continue;
            }
            const size_t nSlash = strSpan.find('/');
            CWallTime a, b;
            // Each span is start/end, and end must be strictly later, so equal times are refused;
            // both are stored as second counts from Compose.
            if (nSlash == std::string::npos || !ParseWallTime(strSpan.substr(0, nSlash), a) ||
                !ParseWallTime(strSpan.substr(nSlash + 1), b) || Compose(b) <= Compose(a)) {
                strError = "bad recording span '" + strSpan + "' (want YYYY-MM-DDTHH:MM[:SS]/YYYY-MM-DDTHH:MM[:SS])";
                return false;
            }
            vec.emplace_back(Compose(a), Compose(b));
        }
    }
    vecOut = std::move(vec);
    return true;
}

// Maps a level name, in any letter case, to 0..3, and anything else to -1.
int _level(const std::string& str)
{
    const std::string s = Lower(str);
    if (s == "debug") return 0;
    if (s == "info") return 1;
    if (s == "warn") return 2;
    if (s == "error") return 3;
    return -1;
}

// One global setting; strKey without leading dashes. 0 ok, 1 error, 3 unknown key.
int _set_global(CHostOptions& opt, const std::string& strKey, const std::string& strValue, std::string& strError)
{
    int64_t ll = 0;
    // Parses strValue into ll within the given range; on failure it sets a message that names the
    // key and the range.
    auto number = [&](int64_t llMin, int64_t llMax) {
        if (!ParseInt(strValue, llMin, llMax, ll)) {
            strError = strKey + ": want a number " + std::to_string(llMin) + ".." + std::to_string(llMax);
            return false;
        }
        return true;
    };
    if (strKey == "dir") {
        if (strValue.empty()) {
            strError = "dir: empty";
            return 1;
        }
        opt.strDir = strValue;
    } else if (strKey == "count") {
        if (!number(1, kMaxCameras)) return 1;
        opt.iCount = static_cast<int>(ll);
    } else if (strKey == "base-ip") {
        if (!_loopback(strValue)) {
            strError = "base-ip: want a loopback address 127.x.y.z";
            return 1;
        }
        opt.strBaseIp = strValue;
    } else if (strKey == "port") {
        if (!number(0, 65535)) return 1;
        opt.uPort = static_cast<uint16_t>(ll);
    } else if (strKey == "lan-port") {
        if (!number(0, 65535)) return 1;
        opt.uLanPort = static_cast<uint16_t>(ll);
    } else if (strKey == "models") {
        if (!_models(strValue, opt.vecModels, strError)) return 1;
    } else if (strKey == "control") {
        if (!number(0, 65535)) return 1;
        opt.iControlPort = static_cast<int>(ll);
    } else if (strKey == "control-ip") {
        if (!_loopback(strValue)) {
            strError = "control-ip: want a loopback address";
            return 1;
        }
        opt.strControlIp = strValue;
    } else if (strKey == "threads") {
        if (!number(1, 16)) return 1;
        opt.iThreads = static_cast<int>(ll);
    } else if (strKey == "reboot-ms") {
        if (!number(0, 600000)) return 1;
        opt.uRebootMs = static_cast<uint32_t>(ll);
    } else if (strKey == "max-sessions") {
        if (!number(1, 4096)) return 1;
        opt.nMaxSessions = static_cast<size_t>(ll);
    } else if (strKey == "idle-ms") {
        if (!number(100, 3600000)) return 1;
        opt.uIdleMs = static_cast<uint32_t>(ll);
    } else if (strKey == "replay") {
        if (strValue.empty()) {
            strError = "replay: empty";
            return 1;
        }
        opt.strReplay = strValue;
    } else if (strKey == "replay-fps") {
        // Only whole numbers are accepted; the value is then stored as a double.
        if (!number(0, 120)) return 1;
        opt.dReplayFps = static_cast<double>(ll);
    } else if (strKey == "log-level") {
        const int i = _level(strValue);
        if (i < 0) {
            strError = "log-level: want debug, info, warn or error";
            return 1;
        }
        opt.iLogLevel = i;
    } else {
        // Returning 3 lets each caller word its own message: an option name on the command line, a
        // key with its file position in a config file.
        return 3;
    }
    return 0;
}

// Applies one key of a [camera N] section, using the same return codes as _set_global.
int _set_camera(CHostOptions::CCameraOverride& cam, const std::string& strKey, const std::string& strValue,
                std::string& strError)
{
    int64_t ll = 0;
    if (strKey == "model") {
        const CModelInfo* p = FindModel(strValue);
        if (p == nullptr) {
            strError = "unknown model '" + strValue + "'";
            return 1;
        }
        cam.strModel = p->pszKey;
    } else if (strKey == "ip") {
        if (!_loopback(strValue)) {
            strError = "ip: want a loopback address";
            return 1;
        }
        cam.strIp = strValue;
    } else if (strKey == "port") {
        // The port is kept as an int because CameraConfig applies it only when it is >= 0.
        if (!ParseInt(strValue, 0, 65535, ll)) {
            strError = "port: want 0..65535";
            return 1;
        }
        cam.iPort = static_cast<int>(ll);
    } else if (strKey == "name") {
        if (strValue.size() > 39) {
            strError = "name: at most 39 bytes";
            return 1;
        }
        cam.strName = strValue;
    } else if (strKey == "user" || strKey == "password") {
        // User and password must each be 1..16 bytes; the conditional picks which field receives
        // the value.
        if (strValue.empty() || strValue.size() > 16) {
            strError = strKey + ": 1..16 bytes";
            return 1;
        }
        (strKey == "user" ? cam.strUser : cam.strPassword) = strValue;
    } else if (strKey == "record-days") {
        if (!ParseInt(strValue, 0, 3650, ll)) {
            strError = "record-days: want 0..3650";
            return 1;
        }
        cam.iRecordDays = static_cast<int>(ll);
    } else if (strKey == "recordings") {
        if (!_spans(strValue, cam.vecSpans, strError)) {
            return 1;
        }
    } else if (strKey == "sd-card") {
        if (!ParseInt(strValue, 0, 1, ll)) {
            strError = "sd-card: want 0 or 1";
            return 1;
        }
        cam.iSdCard = static_cast<int>(ll);
    } else {
        return 3;
    }
    return 0;
}

}  // namespace

// Camera indexes start at 1, and models rotate through the list: with QRA,QRB,QRC, camera 4 gets
// QRA again. With no models listed, every camera is QRA.
CCameraConfig CHostOptions::CameraConfig(int iIndex) const
{
    CCameraConfig cfg;
    cfg.iIndex = iIndex;
    cfg.strModelKey = vecModels.empty() ? "QRA" : vecModels[static_cast<size_t>(iIndex - 1) % vecModels.size()];
    uint32_t dwBase = 0;
    // The parse result is not checked, so dwBase stays 0 if the text does not parse.
    ParseIpv4(strBaseIp, dwBase);
    cfg.strIp = FormatIpv4(dwBase + static_cast<uint32_t>(iIndex - 1));
    cfg.uPort = uPort;
    cfg.uLanPort = uLanPort;
    char sz[32];
    std::snprintf(sz, sizeof(sz), "/camera-%02d.state", iIndex);
    // For example, index 3 gives DIR/camera-03.state; without a dir the state path is empty.
    cfg.strStatePath = strDir.empty() ? std::string() : strDir + sz;
    cfg.uRebootMs = uRebootMs;
    cfg.nMaxSessions = nMaxSessions;
    cfg.uIdleMs = uIdleMs;
    // Every section with this index is applied in file order. Model, IP and port are taken only
    // when set, but the other fields are copied as they stand, so a later section for the same
    // index replaces them even if it left them at their defaults.
    for (const CCameraOverride& o : vecCameras) {
        if (o.iIndex != iIndex) {
            continue;
        }
        if (!o.strModel.empty()) cfg.strModelKey = o.strModel;
        if (!o.strIp.empty()) cfg.strIp = o.strIp;
        if (o.iPort >= 0) cfg.uPort = static_cast<uint16_t>(o.iPort);
        cfg.strName = o.strName;
        cfg.strUser = o.strUser;
        cfg.strPassword = o.strPassword;
        cfg.iRecordDays = o.iRecordDays;
        cfg.vecSpans = o.vecSpans;
        cfg.iSdCard = o.iSdCard;
    }
    return cfg;
}

const char* UsageText()
{
    return "usage: vantrel-camsim --dir DIR [--count N] [--base-ip 127.0.0.2] [--port 3478] [--lan-port 3478]\n"
           "                      [--models QRA,QRB,...|all] [--control PORT] [--config FILE] [--threads N]\n"
           "                      [--reboot-ms MS] [--max-sessions N] [--idle-ms MS]\n"
           "                      [--replay FILE.h264] [--replay-fps N] [--log-level debug|info|warn|error]\n"
           "       vantrel-camsim --snapshot OUT.ppm [--size WxH] [--view ptz|tracking|wide|recording]\n"
           "                      [--ptz PAN,TILT,ZOOM] [--time YYYY-MM-DDTHH:MM:SS] [--name TEXT] [--debug]\n";
}

// Each option takes either "--key=value" or "--key value", and every option needs a value; --help
// or -h returns 2 at once, before later arguments are read.
int ParseCommandLine(int argc, const char* const* argv, CHostOptions& opt, std::string& strError)
{
    for (int i = 1; i < argc; ++i) {
        // A null argv entry becomes an empty string, which then fails the "--" test.
        const std::string strArg = argv[i] ? argv[i] : "";
        if (strArg == "--help" || strArg == "-h") {
            return 2;
        }
        if (strArg.rfind("--", 0) != 0) {
            strError = "unexpected argument '" + strArg + "'";
            return 1;
        }
        std::string strKey = strArg.substr(2);
        std::string strValue;
        const size_t nEq = strKey.find('=');
        if (nEq != std::string::npos) {
            strValue = strKey.substr(nEq + 1);
            strKey.resize(nEq);
        } else if (i + 1 < argc && argv[i + 1] != nullptr) {
            strValue = argv[++i];
        } else {
            strError = "--" + strKey + " needs a value";
            return 1;
        }
        // The file is read at its place in the order, so later options override its values and its
        // values override earlier options; inside a file "config" is an unknown key.
        if (strKey == "config") {
            if (ReadConfigFile(strValue, opt, strError) != 0) {
                return 1;
            }
            continue;
        }
        const int r = _set_global(opt, strKey, strValue, strError);
        if (r == 3) {
            strError = "unknown option --" + strKey;
        }
        if (r != 0) {
            return 1;
        }
    }
    // These checks run after the loop, so the order of --dir, --count and --base-ip does not
    // matter.
    if (opt.strDir.empty()) {
        strError = "--dir is required";
        return 1;
    }
    uint32_t dwBase = 0;
    ParseIpv4(opt.strBaseIp, dwBase);
    if (((dwBase + static_cast<uint32_t>(opt.iCount - 1)) >> 24) != 127) {
        strError = "--count leaves the loopback network from --base-ip";
        return 1;
    }
    return 0;
}

int ReadConfigFile(const std::string& strPath, CHostOptions& opt, std::string& strError)
{
    std::ifstream in(strPath);
    if (!in) {
        strError = "can not read " + strPath;
        return 1;
    }
    std::string strLine;
    size_t nLine = 0;
    size_t nBytes = 0;
    // pCam points into vecCameras. emplace_back may move the vector, but pCam is reset right after
    // each new section, so it is only ever used for the newest element.
    CHostOptions::CCameraOverride* pCam = nullptr;
    while (std::getline(in, strLine)) {
        ++nLine;
        // Each line is counted with its line break, so the 1 MiB limit applies to what has been
        // read so far, and the error names the line where it was crossed.
        nBytes += strLine.size() + 1;
        const std::string strWhere = strPath + ":" + std::to_string(nLine) + ": ";
        if (nBytes > kMaxConfigBytes) {
            strError = strWhere + "file too large";
            return 1;
        }
        const std::string_view line = Trim(strLine);
        // After trimming, blank lines and lines starting with '#' or ';' are skipped.
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // The text between the brackets is split into words, so "[camera 3]" and "[ camera  3
            // ]" both select camera 3; the closing ']' is checked separately.
            const std::vector<std::string> vec = SplitWords(line.substr(1, line.size() > 1 ? line.size() - 2 : 0));
            int64_t ll = 0;
            if (line.back() != ']' || vec.size() != 2 || vec[0] != "camera" || !ParseInt(vec[1], 1, kMaxCameras, ll)) {
                strError = strWhere + "want a section [camera N]";
                return 1;
            }
            opt.vecCameras.emplace_back();
            pCam = &opt.vecCameras.back();
            pCam->iIndex = static_cast<int>(ll);
            continue;
        }
        // The key ends at the first '=', so a value may itself contain '='.
        const size_t nEq = line.find('=');
        if (nEq == std::string_view::npos) {
            strError = strWhere + "want key = value";
            return 1;
        }
        const std::string strKey(Trim(line.substr(0, nEq)));
        const std::string strValue(Trim(line.substr(nEq + 1)));
        std::string strWhy;
        // Keys before any section set global options; after a section header, keys apply only to
        // that camera until the next header, and there is no way back to global keys.
        const int r = pCam ? _set_camera(*pCam, strKey, strValue, strWhy) : _set_global(opt, strKey, strValue, strWhy);
        if (r == 3) {
            strError = strWhere + "unknown key '" + strKey + "'";
            return 1;
        }
        if (r != 0) {
            strError = strWhere + strWhy;
            return 1;
        }
    }
    return 0;
}

// For example, 10 cameras need 68 descriptors.
int ListenDescriptors(int iCount)
{
    // Two sockets per camera, the control channel and its clients, the event queue, the standard
    // streams, state files being written and replay clips being read.
    return 2 * std::max(iCount, 0) + 48;
}

// Adds two more per camera on top of ListenDescriptors, so 10 cameras give 88; a negative count
// counts as 0.
int ComfortableDescriptors(int iCount)
{
    return ListenDescriptors(iCount) + 2 * std::max(iCount, 0);
}

}  // namespace camsim
